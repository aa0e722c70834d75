// The phoenix types: z^2 + a + b z_prev and their degree variants, with real coefficients
// (phoenix, mandphoenix) or complex ones (phoenixcplx, mandphoenixclx).
#include "engine/calc.h"
#include "engine/settings.h"
#include "engine/symmetry_codes.h"
#include "engine/type_table.h"
#include "fractals/fractal_routines.h"
#include "fractals/escape_state.h"

namespace fractals {

using namespace engine;
using namespace escape_math;

namespace {

// The real-coefficient steps: a = orbit_c.x is added to the real part, b = orbit_c.y is a
// real factor of the previous value.
int finish_real(Complex zn) {
    Calc& c = calc;
    c.z_new = {zn.x + c.orbit_c.y * escape.z_prev.x, zn.y + c.orbit_c.y * escape.z_prev.y};
    escape.z_prev = c.z_old;
    return c.bailout_test();
}

int phoenix_plus_step() {
    const Complex z = calc.z_old;
    return finish_real(cpower_multiplied(z, escape.degree) * Complex{z.x + calc.orbit_c.x, z.y});
}

int phoenix_minus_step() {
    const Complex z = calc.z_old;
    const Complex z2 = csqr(z);
    return finish_real(cpower_multiplied(z, escape.degree) * Complex{z2.x + calc.orbit_c.x, z2.y});
}

// The complex-coefficient steps: c1 = orbit_c, c2 = p3 + i p4.
int finish_complex(Complex zn) {
    Calc& c = calc;
    c.z_new = zn + c.c_param2 * escape.z_prev;
    escape.z_prev = c.z_old;
    return c.bailout_test();
}

int phoenixcplx_plus_step() {
    const Complex z = calc.z_old;
    return finish_complex(cpower_multiplied(z, escape.degree) * (z + calc.orbit_c));
}

int phoenixcplx_minus_step() {
    const Complex z = calc.z_old;
    return finish_complex(cpower_multiplied(z, escape.degree) * (csqr(z) + calc.orbit_c));
}

// The degree from parameter `index`: -2..1 count as 0, and the parameter takes the
// counted value. Chooses the step for the degree.
void choose_degree(int index, Routine zero, Routine plus, Routine minus) {
    int d = whole(fractal_opts.params[index]);
    if (d < 2 && d > -3) d = 0;
    fractal_opts.params[index] = d;
    if (index == 2) calc.c_param2.x = d;
    escape.degree_kind = d == 0 ? 0 : d > 0 ? 1 : -1;
    escape.degree = d >= 2 ? d - 1 : d <= -3 ? -(d + 2) : 0;
    current_record.orbit_step = d == 0 ? zero : d > 0 ? plus : minus;
}

}  // namespace

// Degree 0: z^2 + a + b z_prev.
int phoenix_step() {
    const Calc& c = calc;
    return finish_real({c.z_re_sq - c.z_im_sq + c.orbit_c.x, 2.0 * c.z_old.x * c.z_old.y});
}

// Degree 0: z^2 + c1 + c2 z_prev.
int phoenixcplx_step() {
    const Calc& c = calc;
    return finish_complex({c.z_re_sq - c.z_im_sq + c.orbit_c.x, 2.0 * c.z_old.x * c.z_old.y + c.orbit_c.y});
}

int phoenix_start() {
    other_julia_start();
    calc.z_re_sq = calc.z_old.x * calc.z_old.x;
    calc.z_im_sq = calc.z_old.y * calc.z_old.y;
    escape.z_prev = {0, 0};
    return 1;
}

int mandphoenix_start() {
    other_mandel_start();
    calc.z_re_sq = calc.z_old.x * calc.z_old.x;
    calc.z_im_sq = calc.z_old.y * calc.z_old.y;
    escape.z_prev = {0, 0};
    return 1;
}

int phoenix_setup() {
    calc.orbit_c = calc.c_param;
    choose_degree(2, phoenix_step, phoenix_plus_step, phoenix_minus_step);
    return 1;
}

int mandphoenix_setup() {
    choose_degree(2, phoenix_step, phoenix_plus_step, phoenix_minus_step);
    return 1;
}

int phoenixcplx_setup() {
    const double* p = fractal_opts.params;
    calc.orbit_c = calc.c_param;
    choose_degree(4, phoenixcplx_step, phoenixcplx_plus_step, phoenixcplx_minus_step);
    if (p[1] == 0 && p[3] == 0)
        calc.symmetry_code = XAXIS;
    else if (escape.degree_kind == 0 && p[2] == 0 && p[3] == 0)
        calc.symmetry_code = ORIGIN;
    else
        calc.symmetry_code = NOSYM;
    return 1;
}

int mandphoenixclx_setup() {
    choose_degree(4, phoenixcplx_step, phoenixcplx_plus_step, phoenixcplx_minus_step);
    if (fractal_opts.params[1] != 0 || fractal_opts.params[3] != 0) calc.symmetry_code = NOSYM;
    return 1;
}

}  // namespace fractals
