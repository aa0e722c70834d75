// Polynomial escape-time types: lambda, mandel4/julia4, manowar, spider, the marks types,
// the integer and complex power types and z^z + z^n.
#include <cmath>

#include "engine/calc.h"
#include "engine/debug_values.h"
#include "engine/settings.h"
#include "engine/symmetry_codes.h"
#include "engine/type_index.h"
#include "engine/type_table.h"
#include "fractals/fractal_routines.h"
#include "fractals/escape_state.h"

namespace fractals {

using namespace engine;
using namespace escape_math;

// The lambda set has two critical points worth following: 0 and 0.5.
int lambda_setup() {
    calc.orbit_c = calc.c_param;
    find_attractor({0, 0});
    find_attractor({0.5, 0});
    return 1;
}

// c (z - z^2), that is c z (1 - z).
int lambda_step() {
    const Calc& c = calc;
    const Complex t = {c.z_old.x - c.z_re_sq + c.z_im_sq, c.z_old.y - 2.0 * c.z_old.x * c.z_old.y};
    calc.z_new = c.orbit_c * t;
    return calc.bailout_test();
}

// z^4 + c as (z^2)^2 + c, with the bailout test on z^2 as well.
int mandel4_step() {
    calc.z_new = {calc.z_re_sq - calc.z_im_sq, 2.0 * calc.z_old.x * calc.z_old.y};
    if (calc.bailout_test() != 0) return 1;
    calc.z_new = {calc.z_re_sq - calc.z_im_sq + calc.orbit_c.x, 2.0 * calc.z_old.x * calc.z_old.y + calc.orbit_c.y};
    return calc.bailout_test();
}

// z^2 + w + c, w the previous orbit value.
int manowar_step() {
    Calc& c = calc;
    c.z_new = {c.z_re_sq - c.z_im_sq + c.w.x + c.orbit_c.x, 2.0 * c.z_old.x * c.z_old.y + c.w.y + c.orbit_c.y};
    c.w = c.z_old;
    return c.bailout_test();
}

// Spider's cycles are tight: the default tolerance exponent 1 becomes 4.
int spider_setup() {
    if (calc.periodicity == 1) calc.periodicity = 4;
    return 1;
}

// z^2 + w, then w = w/2 + the new z (w starts at the pixel).
int spider_step() {
    Calc& c = calc;
    c.z_new = {c.z_re_sq - c.z_im_sq + c.w.x, 2.0 * c.z_old.x * c.z_old.y + c.w.y};
    c.w = {c.w.x / 2 + c.z_new.x, c.w.y / 2 + c.z_new.y};
    return c.bailout_test();
}

// z^(n-1) for the marks types: 1 below 2, z, z^2, else by repeated squaring.
static Complex marks_power(Complex z, int n) {
    if (n < 2) return {1, 0};
    if (n == 2) return z;
    if (n == 3) return csqr(z);
    return cpower(z, n - 1);
}

static int marks_exponent() {
    if (fractal_opts.params[2] < 1) fractal_opts.params[2] = 1;
    calc.c_param2.x = fractal_opts.params[2];
    return whole(fractal_opts.params[2]);
}

int marksmandel_setup() {
    escape.power = marks_exponent();
    calc.symmetry_code = (escape.power & 1) ? XAXIS_NOPARM : XYAXIS_NOPARM;
    return 1;
}

int marksmandel_start() {
    other_mandel_start();
    calc.z_re_sq = calc.z_old.x * calc.z_old.x;
    calc.z_im_sq = calc.z_old.y * calc.z_old.y;
    escape.coefficient = marks_power(calc.z_old, escape.power);
    return 1;
}

int marksjulia_setup() {
    escape.power = marks_exponent();
    escape.coefficient = marks_power(calc.c_param, escape.power);
    return julia_type_setup();
}

// The complex-exponent marks types: k = base^((p3 - 1) + i p4).
static Complex cmplx_marks_exponent() { return {fractal_opts.params[2] - 1, fractal_opts.params[3]}; }

int cmplxmarksmand_start() {
    calc.orbit_c = calc.pixel_c;
    calc.z_old = calc.pixel_c + calc.c_param;
    calc.z_re_sq = calc.z_old.x * calc.z_old.x;
    calc.z_im_sq = calc.z_old.y * calc.z_old.y;
    escape.coefficient = cpow(calc.pixel_c, cmplx_marks_exponent());
    return 1;
}

int cmplxmarksjul_setup() {
    escape.coefficient = cpow(calc.c_param, cmplx_marks_exponent());
    return julia_type_setup();
}

// k z^2 + c.
int marks_step() {
    Calc& c = calc;
    const Complex z2 = {c.z_re_sq - c.z_im_sq, 2.0 * c.z_old.x * c.z_old.y};
    c.z_new = escape.coefficient * z2 + c.orbit_c;
    return c.bailout_test();
}

// The complex power z^(p3 + i p4) + c, used for a complex or fractional exponent.
static int complex_zpower_step() {
    Calc& c = calc;
    c.z_new = cpow(c.z_old, c.c_param2) + c.orbit_c;
    if (!finite(c.z_new)) c.overflow = true;
    return c.bailout_test();
}

int zpower_step() {
    calc.z_new = cpower(calc.z_old, escape.power) + calc.orbit_c;
    return calc.bailout_test();
}

// The exponent; true when the complex power is needed.
static bool zpower_exponent() {
    const double p3 = fractal_opts.params[2], p4 = fractal_opts.params[3];
    escape.power = whole(p3);
    const bool complex_power = p4 != 0 || (double)escape.power != p3 || run_opts.debugflag == DEBUG_COMPLEX_POWER;
    current_record.orbit_step = complex_power ? complex_zpower_step : zpower_step;
    return complex_power;
}

int manzpower_setup() {
    zpower_exponent();
    const double p3 = fractal_opts.params[2];
    if ((double)escape.power == p3 && (escape.power & 1)) calc.symmetry_code = XAXIS_NOPARM;
    if (fractal_opts.params[3] != 0) calc.symmetry_code = NOSYM;
    return 1;
}

int julzpower_setup() {
    zpower_exponent();
    const double p3 = fractal_opts.params[2];
    if ((escape.power & 1) || fractal_opts.params[3] != 0 || (double)escape.power != p3) calc.symmetry_code = NOSYM;
    calc.orbit_c = calc.c_param;
    find_attractor({fractal_opts.params[0], fractal_opts.params[1]});
    return 1;
}

int manzzpwr_setup() {
    escape.power = whole(fractal_opts.params[2]);
    return 1;
}

int julzzpwr_setup() {
    escape.power = whole(fractal_opts.params[2]);
    return julia_type_setup();
}

// z^z + z^n + c.
int zzpower_step() {
    Calc& c = calc;
    c.z_new = cpower(c.z_old, escape.power) + cpow(c.z_old, c.z_old) + c.orbit_c;
    if (!finite(c.z_new)) c.overflow = true;
    return c.bailout_test();
}

}  // namespace fractals
