// The Mandelbrot and Julia sets: z -> z^2 + c with c the pixel or the parameter.
// The per-image set-ups choose the fast routine when no option needs the general loop.
#include <iterator>

#include "engine/calc.h"
#include "engine/debug_values.h"
#include "engine/geometry.h"
#include "engine/settings.h"
#include "engine/type_table.h"
#include "fractals/fractal_routines.h"
#include "fractals/standard_loop.h"

namespace fractals {

using namespace engine;

// The table-driven loop is asked for as the general loop is: no fast routine either.
static bool fast_routine(bool is_julia) {
    return fast_path_allowed(is_julia) && run_opts.debugflag != DEBUG_TABLE_LOOP;
}

int mandel_setup() {
    calc.pixel_routine = fast_routine(false) ? fast_pixel : current_record.draw_routine;
    return 1;
}

int julia_setup() {
    calc.pixel_routine = fast_routine(true) ? fast_pixel : current_record.draw_routine;
    calc.orbit_c = calc.c_param;
    find_attractor({0, 0});
    return 1;
}

namespace {

// Uses the squares left by the previous bailout test.
struct MandelOrbit {
    template <class Test, class S> static int step(S& s) {
        s.z_new.x = s.z_re_sq - s.z_im_sq + s.orbit_c.x;
        s.z_new.y = 2.0 * s.z_old.x * s.z_old.y + s.orbit_c.y;
        return Test::run(s);
    }
};

}  // namespace

int mandel_step() { return MandelOrbit::step<TableBailout>(calc); }

static const LoopRow rows[] = {loops_per_test<MandelOrbit>(mandel_step)};
const LoopTable mandel_julia_loops = {rows, (int)std::size(rows)};

}  // namespace fractals
