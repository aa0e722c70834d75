// The inverse Julia set of z^2 + c: points pulled back by z -> +-sqrt(z - c), by breadth first
// or depth first through a point queue on the disk-video store, by a random walk or by random
// runs; each pixel is hit at most a limited number of times.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/calc.h"
#include "engine/disk_video.h"
#include "engine/events.h"
#include "engine/geometry.h"
#include "engine/image.h"
#include "engine/messages.h"
#include "engine/random15.h"
#include "engine/settings.h"
#include "engine/type_table.h"
#include "fractals/function_routines.h"
#include "fractals/inverse_julia.h"
#include "fractals/orbit.h"

namespace fractals {

using namespace engine;

InverseJulia inverse;
bool queue_simulate_no_memory = false;

// The 15-bit random source.
static int random15() {
    return engine::random15_step(inverse.random_state);
}

int inverse_julia_setup() {
    Orbits& o = orbits;
    double* p = fractal_opts.params;
    const int top = image.colours - 1 < 1 ? 1 : image.colours - 1;
    int hits = static_cast<int>(p[2]);
    hits = hits < 1 ? 1 : hits > top ? top : hits;
    p[2] = hits;
    o.max_hits = hits;
    o.run_length = p[3] < 1 ? 1 : static_cast<long>(p[3]);
    o.cx = p[0], o.cy = p[1];
    return 1;
}

// ---- The point queue ------------------------------------------------------------------------

int queue_start() {
    inverse.capacity = 0;
    inverse.head = inverse.tail = inverse.count = 0;
    for (long size = QUEUE_CAPACITY; size > 1024; size /= 2) {
        if (!queue_simulate_no_memory && files::start_queue_disk(size) == 0) {
            inverse.capacity = size;
            return 0;
        }
    }
    return -1;
}

void queue_end() {
    if (inverse.capacity > 0) files::end_disk();
    inverse.capacity = 0;
}

static void store(long slot, const uint8_t bytes[8]) { files::copy_to_disk(slot * 8, 8, bytes); }
static void fetch(long slot, uint8_t bytes[8]) { files::copy_from_disk(slot * 8, 8, bytes); }

static void encode(Complex z, uint8_t bytes[8]) {
    if (inverse.fixed) {
        const int32_t v[2] = {to_fixed(z.x), to_fixed(z.y)};
        std::memcpy(bytes, v, 8);
    } else {
        const float v[2] = {static_cast<float>(z.x), static_cast<float>(z.y)};
        std::memcpy(bytes, v, 8);
    }
}

static Complex decode(const uint8_t bytes[8]) {
    if (inverse.fixed) {
        int32_t v[2];
        std::memcpy(v, bytes, 8);
        return {v[0] / geom.fixed_scale, v[1] / geom.fixed_scale};
    }
    float v[2];
    std::memcpy(v, bytes, 8);
    return {v[0], v[1]};
}

// A full queue drops the point.
bool queue_push(Complex z) {
    if (inverse.count >= inverse.capacity) return false;
    uint8_t bytes[8];
    encode(z, bytes);
    if (inverse.method == MIIM_BREADTH) {
        store(inverse.tail, bytes);
        inverse.tail = (inverse.tail + 1) % inverse.capacity;
    } else {
        store(inverse.count, bytes);
    }
    inverse.count++;
    return true;
}

// Breadth first takes the oldest point, depth first the newest.
bool queue_pop(Complex& z) {
    if (inverse.count == 0) return false;
    uint8_t bytes[8];
    inverse.count--;
    if (inverse.method == MIIM_BREADTH) {
        fetch(inverse.head, bytes);
        inverse.head = (inverse.head + 1) % inverse.capacity;
    } else {
        fetch(inverse.count, bytes);
    }
    z = decode(bytes);
    return true;
}

// ---- The drawing ----------------------------------------------------------------------------

static Complex root(Complex z) {
    Complex w{z.x - orbits.cx, z.y - orbits.cy};
    sqrt_fp(w);
    return w;
}

static Complex negate(Complex z) { return {-z.x, -z.y}; }

// Queue both roots: the root first, its negative first for depth first on the right side.
static void queue_pair(Complex w) {
    if (inverse.method == MIIM_DEPTH && inverse.side == MIIM_RIGHT) {
        queue_push(negate(w));
        queue_push(w);
    } else {
        queue_push(w);
        queue_push(negate(w));
    }
}

// The pixel of a point; false when it lies outside (column or row below 1 counts as outside).
static bool pixel_of(Complex z, long* col, long* row) {
    if (!orbit_screen_position(z.x, z.y, col, row)) return false;
    return *col >= 1 && *row >= 1 && *col < image.width && *row < image.height;
}

// One step: 0 go on, 1 the queue is empty or nothing plotted for a long while (the image is
// complete).
static int queue_step() {
    Complex z;
    if (!queue_pop(z)) return 1;
    if (++inverse.unplotted > UNPLOTTED_FLOOR + UNPLOTTED_PASSES * inverse.count) return 1;
    // The root with a random sign: the principal roots alone would draw half the set.
    Complex w = root(z);
    if (random15() & 1) w = negate(w);
    // The floating variant plots the new root, the fixed one the point it took.
    const Complex shown = inverse.fixed ? z : w;
    long col = 0, row = 0;
    if (!pixel_of(shown, &col, &row)) {
        queue_push(w);
        return 0;
    }
    const int k = get_pixel(col, row);
    if (k < orbits.max_hits) {
        calc.plot(col, row, k + 1);
        inverse.unplotted = 0;
        queue_pair(w);
    }
    return 0;
}

static int walk_step() {
    const Complex z = inverse.point;
    Complex w = root(z);
    if (inverse.method == MIIM_RUN) {
        if (--inverse.countdown <= 0) {
            inverse.countdown = random15() % orbits.run_length;
            inverse.run_mode = random15() % 3;
        }
        if (inverse.run_mode == 1) w = negate(w);
        else if (inverse.run_mode == 2 && (random15() & 1)) w = negate(w);
    } else if (random15() & 1) {
        w = negate(w);
    }
    const Complex shown = inverse.fixed ? z : w;
    inverse.point = w;
    long col = 0, row = 0;
    if (!pixel_of(shown, &col, &row)) return 0;
    const int k = get_pixel(col, row);
    if (k < image.colours - 1) calc.plot(col, row, k + 1);
    return 0;
}

static int run_inverse_julia(bool fixed) {
    inverse.fixed = fixed;
    inverse.method = fractal_opts.miim_method;
    inverse.side = fractal_opts.miim_side;
    inverse.random_state = static_cast<uint32_t>(fractal_opts.rseed);
    inverse.countdown = 0;
    inverse.run_mode = 0;
    inverse.unplotted = 0;
    if (inverse.method < MIIM_BREADTH || inverse.method > MIIM_RUN) inverse.method = MIIM_BREADTH;
    const bool queued = inverse.method == MIIM_BREADTH || inverse.method == MIIM_DEPTH;
    if (queued && queue_start() != 0) {
        stop_message(0, "Not enough memory: switching to random walk.\n");
        inverse.method = MIIM_WALK;
    }
    // The fixed points (1 + s)/2 and (1 - s)/2 of z^2 + c, s = sqrt(1 - 4c).
    Complex s{1 - 4 * orbits.cx, -4 * orbits.cy};
    sqrt_fp(s);
    const Complex plus{(1 + s.x) / 2, s.y / 2}, minus{(1 - s.x) / 2, -s.y / 2};
    if (inverse.method == MIIM_BREADTH || inverse.method == MIIM_DEPTH) {
        // Breadth first and left first queue (1 + s)/2 first.
        const bool plus_first = inverse.method == MIIM_BREADTH || inverse.side == MIIM_LEFT;
        queue_push(plus_first ? plus : minus);
        queue_push(plus_first ? minus : plus);
    }
    inverse.point = plus;
    // The walks never run dry: they have the orbit types' point budget.
    const bool no_budget = calc.maxit > 2097151;
    const long limit = static_cast<long>(calc.maxit) * 1024;
    long steps = 0;
    int result = 0;
    for (;;) {
        if ((steps & 255) == 0 && check_interrupt() != 0) {
            result = -1;
            break;
        }
        steps++;
        if (inverse.method == MIIM_BREADTH || inverse.method == MIIM_DEPTH) {
            if (queue_step() != 0) break;
        } else {
            if (!no_budget && steps > limit + 1) break;
            walk_step();
        }
    }
    queue_end();
    return result;
}

int inverse_julia() { return run_inverse_julia(false); }
int inverse_julia_fixed() { return run_inverse_julia(true); }

}  // namespace fractals
