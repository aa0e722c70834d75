// The three Barnsley types (their parameter-plane and Julia forms share the steps) and the
// Sierpinski gasket as an escape-time set.
#include <iterator>

#include "engine/calc.h"
#include "fractals/fractal_routines.h"
#include "fractals/standard_loop.h"

namespace fractals {

using namespace engine;

// The orbit steps are templates on the orbit state (calc, or the specialised loops' locals)
// and the bailout test (the image's through calc, or one compiled in).
namespace {

// (z - 1) c when x >= 0, else (z + 1) c.
struct Barnsley1Orbit {
    template <class Test, class S> static int step(S& s) {
        const Complex z = s.z_old;
        s.z_new = (z.x >= 0 ? Complex{z.x - 1, z.y} : Complex{z.x + 1, z.y}) * s.orbit_c;
        return Test::run(s);
    }
};

// As barnsley1, with the side chosen by x c.y + y c.x.
struct Barnsley2Orbit {
    template <class Test, class S> static int step(S& s) {
        const Complex z = s.z_old;
        const bool right = z.x * s.orbit_c.y + z.y * s.orbit_c.x >= 0;
        s.z_new = (right ? Complex{z.x - 1, z.y} : Complex{z.x + 1, z.y}) * s.orbit_c;
        return Test::run(s);
    }
};

// z^2 - 1, plus c x on the left half-plane.
struct Barnsley3Orbit {
    template <class Test, class S> static int step(S& s) {
        const Complex z = s.z_old;
        const double x2 = z.x * z.x, y2 = z.y * z.y, xy = z.x * z.y;
        if (z.x > 0)
            s.z_new = {x2 - y2 - 1.0, xy * 2};
        else
            s.z_new = {x2 - y2 - 1.0 + s.orbit_c.x * z.x, xy * 2 + s.orbit_c.y * z.x};
        return Test::run(s);
    }
};

// 2z, less i in the upper part, else less 1 in the right part.
struct SierpinskiOrbit {
    template <class Test, class S> static int step(S& s) {
        const Complex z = s.z_old;
        s.z_new = {z.x + z.x, z.y + z.y};
        if (z.y > 0.5)
            s.z_new.y -= 1;
        else if (z.x > 0.5)
            s.z_new.x -= 1;
        return Test::run(s);
    }
};

}  // namespace

int barnsley1_step() { return Barnsley1Orbit::step<TableBailout>(calc); }
int barnsley2_step() { return Barnsley2Orbit::step<TableBailout>(calc); }
int barnsley3_step() { return Barnsley3Orbit::step<TableBailout>(calc); }

int sierpinski_setup() {
    calc.periodicity = 0;
    return 1;
}

int sierpinski_step() { return SierpinskiOrbit::step<TableBailout>(calc); }

static const LoopRow rows[] = {
    loops_per_test<Barnsley1Orbit>(barnsley1_step), loops_per_test<Barnsley2Orbit>(barnsley2_step),
    loops_per_test<Barnsley3Orbit>(barnsley3_step), loops_per_test<SierpinskiOrbit>(sierpinski_step),
};
const LoopTable barnsley_loops = {rows, (int)std::size(rows)};

}  // namespace fractals
