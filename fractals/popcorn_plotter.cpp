// Popcorn drawn as its orbits: every pixel of every row runs the standard loop, whose orbit
// step plots the points itself; the pixels' own colours go nowhere.
#include <cstdint>

#include "engine/calc.h"
#include "engine/image.h"
#include "engine/loop_state.h"
#include "engine/resume.h"
#include "fractals/image_generators.h"

namespace fractals {

using namespace engine;

namespace {

constexpr int POPCORN_RESUME_VERSION = 1;
constexpr int POPCORN_RESUME_SIZE = 10;

void plot_nothing(int, int, int) {}

}  // namespace

int popcorn_draw() {
    Calc& c = calc;
    int32_t start_row = 0;
    if (c.is_resuming) {
        if (resume_begin_read() == POPCORN_RESUME_VERSION) resume_read(4, &start_row, 0);
        resume_close();
        if (start_row < 0 || start_row > c.yystop) start_row = 0;
    }
    c.poll_countdown = POLL_RELOAD;
    c.symmetry_plot = plot_nothing;
    for (int row = start_row; row <= c.yystop; row++) {
        // Each row starts away from the last pixel: periodicity starts afresh.
        c.periodicity_reset = true;
        for (int col = 0; col <= c.xxstop; col++) {
            c.cur_col = col, c.cur_row = row;
            const int result = standard_pixel();
            c.periodicity_reset = false;
            if (result == -1) {
                const int32_t r = row;
                if (resume_open(POPCORN_RESUME_SIZE, POPCORN_RESUME_VERSION) == 0) resume_write(4, &r, 0);
                return -1;
            }
        }
    }
    loop.calc_state = CALC_COMPLETE;
    return 0;
}

}  // namespace fractals
