// The quaternion and hypercomplex types: four-component orbits (x, y, j, k) whose first two
// components are the pixel; the Julia forms also start j and k from parameters 5 and 6.
#include "engine/calc.h"
#include "engine/settings.h"
#include "engine/symmetry_codes.h"
#include "engine/type_table.h"
#include "fractals/fractal_routines.h"
#include "fractals/function_table.h"
#include "fractals/escape_state.h"

namespace fractals {

using namespace engine;
using namespace escape_math;

namespace {

void quaternion_common() {
    calc.periodicity = 0;
    calc.attractor_count = 0;
}

void julia_constant() {
    const double* p = fractal_opts.params;
    for (int i = 0; i < 4; i++) escape.qc[i] = p[i];
    if (p[4] != 0 || p[5] != 0) calc.symmetry_code = NOSYM;
}

}  // namespace

int quat_setup() {
    quaternion_common();
    return 1;
}

int hypercomplex_setup() {
    quaternion_common();
    // abs, floor and ceil do not take the mirror point to the mirror value.
    const int f = fn_slots.index[0];
    if (f == FN_FLIP || f == FN_ABS || f == FN_FLOOR || f == FN_CEIL) calc.symmetry_code = NOSYM;
    return 1;
}

int quatjul_setup() {
    quaternion_common();
    julia_constant();
    return 1;
}

int hypercomplexj_setup() {
    quaternion_common();
    julia_constant();
    if (fn_slots.index[0] != FN_SQR) calc.symmetry_code = NOSYM;
    return 1;
}

// The orbit starts at 0; the constant is (pixel, p3, p4).
int quat_start() {
    calc.z_old = {0, 0};
    escape.qj = escape.qk = 0;
    escape.qc[0] = calc.pixel_c.x;
    escape.qc[1] = calc.pixel_c.y;
    escape.qc[2] = fractal_opts.params[2];
    escape.qc[3] = fractal_opts.params[3];
    return 1;
}

// The orbit starts at (pixel, zj, zk).
int quatjul_start() {
    calc.z_old = calc.pixel_c;
    escape.qj = fractal_opts.params[4];
    escape.qk = fractal_opts.params[5];
    return 1;
}

// q^2 + c, tested on the value before the step.
int quat_step() {
    Calc& c = calc;
    const double a0 = c.z_old.x, a1 = c.z_old.y, a2 = escape.qj, a3 = escape.qk;
    c.z_magnitude = a0 * a0 + a1 * a1 + a2 * a2 + a3 * a3;
    if (c.z_magnitude > c.escape_limit) {
        c.z_new = c.z_old;
        return 1;
    }
    c.z_new = {a0 * a0 - a1 * a1 - a2 * a2 - a3 * a3 + escape.qc[0], 2 * a0 * a1 + escape.qc[1]};
    escape.qj = 2 * a0 * a2 + escape.qc[2];
    escape.qk = 2 * a0 * a3 + escape.qc[3];
    c.z_old = c.z_new;
    return 0;
}

// fn1 of the hypercomplex value through its two complex (duplex) parts, plus c; tested
// after the step.
int hypercomplex_step() {
    Calc& c = calc;
    const double x = c.z_old.x, y = c.z_old.y, j = escape.qj, k = escape.qk;
    const Complex a = fn1({x - k, y + j});
    const Complex b = fn1({x + k, y - j});
    c.z_new = {(a.x + b.x) / 2 + escape.qc[0], (a.y + b.y) / 2 + escape.qc[1]};
    escape.qj = (a.y - b.y) / 2 + escape.qc[2];
    escape.qk = (b.x - a.x) / 2 + escape.qc[3];
    c.z_old = c.z_new;
    c.z_magnitude = c.z_new.x * c.z_new.x + c.z_new.y * c.z_new.y + escape.qj * escape.qj + escape.qk * escape.qk;
    return c.z_magnitude > c.escape_limit ? 1 : 0;
}

}  // namespace fractals
