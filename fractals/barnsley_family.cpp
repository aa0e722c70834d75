// The three Barnsley types (their parameter-plane and Julia forms share the steps) and the
// Sierpinski gasket as an escape-time set.
#include "engine/calc.h"
#include "fractals/fractal_routines.h"

namespace fractals {

using namespace engine;

// (z - 1) c when x >= 0, else (z + 1) c.
int barnsley1_step() {
    Calc& c = calc;
    const Complex z = c.z_old;
    c.z_new = (z.x >= 0 ? Complex{z.x - 1, z.y} : Complex{z.x + 1, z.y}) * c.orbit_c;
    return c.bailout_test();
}

// As barnsley1, with the side chosen by x c.y + y c.x.
int barnsley2_step() {
    Calc& c = calc;
    const Complex z = c.z_old;
    const bool right = z.x * c.orbit_c.y + z.y * c.orbit_c.x >= 0;
    c.z_new = (right ? Complex{z.x - 1, z.y} : Complex{z.x + 1, z.y}) * c.orbit_c;
    return c.bailout_test();
}

// z^2 - 1, plus c x on the left half-plane.
int barnsley3_step() {
    Calc& c = calc;
    const Complex z = c.z_old;
    const double x2 = z.x * z.x, y2 = z.y * z.y, xy = z.x * z.y;
    if (z.x > 0)
        c.z_new = {x2 - y2 - 1.0, xy * 2};
    else
        c.z_new = {x2 - y2 - 1.0 + c.orbit_c.x * z.x, xy * 2 + c.orbit_c.y * z.x};
    return c.bailout_test();
}

int sierpinski_setup() {
    calc.periodicity = 0;
    return 1;
}

// 2z, less i in the upper part, else less 1 in the right part.
int sierpinski_step() {
    Calc& c = calc;
    const Complex z = c.z_old;
    c.z_new = {z.x + z.x, z.y + z.y};
    if (z.y > 0.5)
        c.z_new.y -= 1;
    else if (z.x > 0.5)
        c.z_new.x -= 1;
    return c.bailout_test();
}

}  // namespace fractals
