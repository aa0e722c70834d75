// The Mandelbrot and Julia sets: z -> z^2 + c with c the pixel or the parameter.
// The per-image set-ups choose the fast routine when no option needs the general loop.
#include "engine/calc.h"
#include "engine/colouring.h"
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
    return 1;
}

// Mandel start: c is the pixel, the orbit starts at the pixel (or the fixed initial orbit)
// plus the perturbation parameters. The bof inside modes start at the perturbation parameter
// one iteration earlier, unless "nobof" is set.
int mandel_start() {
    Complex z = calc.pixel_c;
    if (fractal_opts.initorbit_mode == 1) z = {fractal_opts.initorbit[0], fractal_opts.initorbit[1]};
    calc.orbit_c = calc.pixel_c;
    const int inside = fractal_opts.inside;
    if ((inside == INSIDE_BOF60 || inside == INSIDE_BOF61) && fractal_opts.nobof == 0) {
        calc.z_old = calc.c_param;
        calc.iter = -1;
    } else {
        calc.z_old = z + calc.c_param;
    }
    calc.w = calc.orbit_c;
    calc.z_re_sq = calc.z_old.x * calc.z_old.x;
    calc.z_im_sq = calc.z_old.y * calc.z_old.y;
    return 1;
}

// Julia start: the orbit starts at the pixel.
int julia_start() {
    calc.z_old = calc.pixel_c;
    calc.w = calc.z_old;
    calc.z_re_sq = calc.z_old.x * calc.z_old.x;
    calc.z_im_sq = calc.z_old.y * calc.z_old.y;
    return 1;
}

// Uses the squares left by the previous bailout test.
int mandel_step() {
    calc.z_new.x = calc.z_re_sq - calc.z_im_sq + calc.orbit_c.x;
    calc.z_new.y = 2.0 * calc.z_old.x * calc.z_old.y + calc.orbit_c.y;
    return calc.bailout_test();
}

}  // namespace fractals
