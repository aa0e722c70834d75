// The Mandelbrot and Julia sets: z -> z^2 + c with c the pixel or the parameter.
// The per-image set-ups choose the fast routine when no option needs the general loop.
#include "engine/calc.h"
#include "engine/geometry.h"
#include "engine/settings.h"
#include "engine/type_table.h"
#include "fractals/fractal_routines.h"

namespace fractals {

using namespace engine;

int mandel_setup() {
    calc.pixel_routine = fast_path_allowed(false) ? fast_pixel : current_record.draw_routine;
    return 1;
}

int julia_setup() {
    calc.pixel_routine = fast_path_allowed(true) ? fast_pixel : current_record.draw_routine;
    calc.orbit_c = calc.c_param;
    find_attractor({0, 0});
    return 1;
}

// Uses the squares left by the previous bailout test.
int mandel_step() {
    calc.z_new.x = calc.z_re_sq - calc.z_im_sq + calc.orbit_c.x;
    calc.z_new.y = 2.0 * calc.z_old.x * calc.z_old.y + calc.orbit_c.y;
    return calc.bailout_test();
}

}  // namespace fractals
