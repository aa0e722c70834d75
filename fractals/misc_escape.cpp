// Escape-time types of their own kind: unity, tetrate, circle, volterra-lotka and
// escher_julia.
#include <cmath>

#include "engine/calc.h"
#include "engine/colouring.h"
#include "engine/geometry.h"
#include "engine/image.h"
#include "engine/settings.h"
#include "fractals/fractal_routines.h"
#include "fractals/escape_state.h"

namespace fractals {

using namespace engine;
using namespace escape_math;

int unity_setup() {
    calc.periodicity = 0;
    return 1;
}

// Ends on leaving the disc of |z|^2 = 2 or on reaching the unit circle; otherwise, with
// b = 2 - |z|^2, y becomes b x and x becomes b times that.
int unity_step() {
    Calc& c = calc;
    const double r = c.z_old.x * c.z_old.x + c.z_old.y * c.z_old.y;
    if (r > 2.0 || std::fabs(r - 1.0) < geom.min_pixel_step) {
        c.z_new = c.z_old;
        return 1;
    }
    const double b = 2.0 - r;
    c.z_old.y = b * c.z_old.x;
    c.z_old.x = b * c.z_old.y;
    c.z_new = c.z_old;
    return 0;
}

// c^z.
int tetrate_step() {
    Calc& c = calc;
    c.z_new = cpow(c.orbit_c, c.z_old);
    if (!finite(c.z_new)) c.overflow = true;
    return c.bailout_test();
}

int circle_setup() {
    if (fractal_opts.inside == INSIDE_STARTRAIL) fractal_opts.inside = 0;
    return julia_type_setup();
}

// Rings: the colour is trunc(|z|^2 p1) mod colours, at once.
int circle_step() {
    Calc& c = calc;
    const double v = std::trunc((c.z_re_sq + c.z_im_sq) * fractal_opts.params[0]);
    const double m = std::isfinite(v) ? std::fmod(v, (double)image.colours) : 0;
    c.iter = (int)m;
    c.z_new = c.z_old;
    return 1;
}

// h and p are fractions of a step.
int volterra_setup() {
    for (int i = 0; i < 2; i++) {
        double& p = fractal_opts.params[i];
        p = p < 0 ? 0 : p > 1 ? 1 : p;
    }
    calc.c_param = {fractal_opts.params[0], fractal_opts.params[1]};
    return 1;
}

// One step of the predator-prey model with step h and parameter p.
int volterra_step() {
    Calc& c = calc;
    const double h = fractal_opts.params[0] / 2.0, p = fractal_opts.params[1];
    const double x = c.z_old.x, y = c.z_old.y, d = x * y;
    const double a = x + p * (x - d), b = y + p * (d - y);
    c.z_new = {x + h * (x - d + a - a * b), y + h * (d - y + a * b - b)};
    return c.bailout_test();
}

int escher_setup() {
    calc.orbit_c = calc.c_param;
    return 1;
}

// z^2; a point whose scaled value 15 z^2 lies in the Julia set of c = (p1, p2) stops at
// once in a level-set colour.
int escher_step() {
    Calc& c = calc;
    c.z_new = {c.z_re_sq - c.z_im_sq, 2.0 * c.z_old.x * c.z_old.y};
    Complex t = {c.z_new.x * 15.0, c.z_new.y * 15.0};
    double tx2 = t.x * t.x, ty2 = t.y * t.y, size = 0;
    for (int n = 0; size <= c.escape_limit && n < c.maxit; n++) {
        const Complex next = {tx2 - ty2 + c.orbit_c.x, 2.0 * t.x * t.y + c.orbit_c.y};
        tx2 = next.x * next.x;
        ty2 = next.y * next.y;
        size = tx2 + ty2;
        t = next;
    }
    if (size > c.escape_limit) return c.bailout_test();
    c.iter = (int)((3LL * c.iter) % 255) + 1;
    return 1;
}

}  // namespace fractals
