// The magnet types: the squared Moebius-like maps of the magnetism renormalisation models,
// in the parameter plane (magnet1m, magnet2m) and as Julia sets (magnet1j, magnet2j).
#include "engine/calc.h"
#include "engine/type_index.h"
#include "engine/type_table.h"
#include "fractals/fractal_routines.h"
#include "fractals/escape_state.h"

namespace fractals {

using namespace engine;
using namespace escape_math;

// Both maps have the fixed point 1 as an attractor.
int magnet_m_setup() {
    add_attractor({1, 0}, 1);
    return 1;
}

int magnet_j_setup() {
    calc.orbit_c = calc.c_param;
    if (current_type == T_MAGNET2J) magnet2_constants(calc.c_param);
    add_attractor({1, 0}, 1);
    find_attractor({0, 0});
    return 1;
}

void magnet2_constants(Complex c) {
    const Complex cm1 = {c.x - 1.0, c.y}, cm2 = {c.x - 2.0, c.y};
    escape.cm1cm2 = cm1 * cm2;
    escape.cm1x3 = 3.0 * cm1;
    escape.cm2x3 = 3.0 * cm2;
}

// Squares the quotient; a vanishing denominator escapes.
static int finish_magnet(Complex top, Complex bottom) {
    const double d = bottom.x * bottom.x + bottom.y * bottom.y;
    if (d < TINY_DIVISOR) {
        calc.z_new = calc.z_old;
        return 1;
    }
    calc.z_new = csqr(cdiv(top, bottom));
    return calc.bailout_test();
}

// ((z^2 + c - 1) / (2z + c - 2))^2.
int magnet1_step() {
    const Complex z = calc.z_old, c = calc.orbit_c;
    const Complex top = {z.x * z.x - z.y * z.y + c.x - 1, 2 * z.x * z.y + c.y};
    const Complex bottom = {z.x + z.x + c.x - 2, z.y + z.y + c.y};
    return finish_magnet(top, bottom);
}

// ((z^3 + 3(c-1)z + (c-1)(c-2)) / (3z^2 + 3(c-2)z + (c-1)(c-2) + 1))^2.
int magnet2_step() {
    const Complex z = calc.z_old;
    const Complex z2 = csqr(z);
    const Complex top = z2 * z + escape.cm1x3 * z + escape.cm1cm2;
    const Complex bottom = 3.0 * z2 + escape.cm2x3 * z + escape.cm1cm2 + Complex{1, 0};
    return finish_magnet(top, bottom);
}

}  // namespace fractals
