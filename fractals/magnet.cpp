// The magnet types: the squared Moebius-like maps of the magnetism renormalisation models,
// in the parameter plane (magnet1m, magnet2m) and as Julia sets (magnet1j, magnet2j).
#include <iterator>

#include "engine/calc.h"
#include "engine/type_index.h"
#include "engine/type_table.h"
#include "fractals/fractal_routines.h"
#include "fractals/escape_state.h"
#include "fractals/standard_loop.h"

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

// The orbit steps are templates on the orbit state (calc, or the specialised loops' locals)
// and the bailout test (the image's through calc, or one compiled in).
namespace {

// Squares the quotient; a vanishing denominator escapes.
template <class Test, class S> int finish_magnet(S& s, Complex top, Complex bottom) {
    const double d = bottom.x * bottom.x + bottom.y * bottom.y;
    if (d < TINY_DIVISOR) {
        s.z_new = s.z_old;
        return 1;
    }
    s.z_new = csqr(cdiv(top, bottom));
    return Test::run(s);
}

// ((z^2 + c - 1) / (2z + c - 2))^2.
struct Magnet1Orbit {
    template <class Test, class S> static int step(S& s) {
        const Complex z = s.z_old, c = s.orbit_c;
        const Complex top = {z.x * z.x - z.y * z.y + c.x - 1, 2 * z.x * z.y + c.y};
        const Complex bottom = {z.x + z.x + c.x - 2, z.y + z.y + c.y};
        return finish_magnet<Test>(s, top, bottom);
    }
};

// ((z^3 + 3(c-1)z + (c-1)(c-2)) / (3z^2 + 3(c-2)z + (c-1)(c-2) + 1))^2.
struct Magnet2Orbit {
    template <class Test, class S> static int step(S& s) {
        const Complex z = s.z_old;
        const Complex z2 = csqr(z);
        const Complex top = z2 * z + escape.cm1x3 * z + escape.cm1cm2;
        const Complex bottom = 3.0 * z2 + escape.cm2x3 * z + escape.cm1cm2 + Complex{1, 0};
        return finish_magnet<Test>(s, top, bottom);
    }
};

}  // namespace

int magnet1_step() { return Magnet1Orbit::step<TableBailout>(calc); }
int magnet2_step() { return Magnet2Orbit::step<TableBailout>(calc); }

static const LoopRow rows[] = {loops_per_test<Magnet1Orbit>(magnet1_step), loops_per_test<Magnet2Orbit>(magnet2_step)};
const LoopTable magnet_loops = {rows, (int)std::size(rows)};

}  // namespace fractals
