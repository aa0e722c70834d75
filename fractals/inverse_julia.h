// The inverse Julia set's method and point queue (on the disk-video store), for its driver and
// its tests.
#pragma once

#include <cstdint>

#include "engine/complex.h"

namespace fractals {

enum MiimMethod : int { MIIM_BREADTH = 0, MIIM_DEPTH = 1, MIIM_WALK = 2, MIIM_RUN = 3 };
enum MiimSide : int { MIIM_LEFT = 0, MIIM_RIGHT = 1 };

constexpr long QUEUE_CAPACITY = 32768;   // points; halved while the half stays above 1024

struct InverseJulia {
    int method = MIIM_BREADTH;     // the "miim" method in effect
    int side = MIIM_LEFT;
    bool fixed = false;            // the fixed-point variant: queue entries in fixed point
    long capacity = 0;             // points the queue holds, 0 without a queue
    long head = 0, tail = 0, count = 0;  // ring (breadth first) or stack (depth first, count)
    engine::Complex point{};       // the walk's current point
    long countdown = 0;            // random run: steps until the next mode
    int run_mode = 0;              // 0 keep the root, 1 take its negative, 2 random sign
    uint32_t random_state = 1;
    long unplotted = 0;            // queue steps since a pixel was last plotted
};
// Queue steps without a plot after which the queued methods end the image: every point left
// circles outside the image (a window off the set, or an image too narrow to hold a pixel the
// test accepts), and none will come in. Points outside are queued again one for one, so this
// many passes over the queue, after a floor long enough for the points to wander into a small
// window on the set.
constexpr long UNPLOTTED_PASSES = 64, UNPLOTTED_FLOOR = 1L << 20;
extern InverseJulia inverse;

// 0 with a queue of the largest capacity that could be had, -1 with none.
int queue_start();
void queue_end();
bool queue_push(engine::Complex z);
bool queue_pop(engine::Complex& z);
// Test hook: every queue allocation fails.
extern bool queue_simulate_no_memory;

}  // namespace fractals
