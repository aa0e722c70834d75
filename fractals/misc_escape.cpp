// Escape-time types of their own kind: unity, tetrate, circle, volterra-lotka and
// escher_julia.
#include <cmath>
#include <iterator>

#include "engine/calc.h"
#include "engine/colouring.h"
#include "engine/geometry.h"
#include "engine/image.h"
#include "engine/settings.h"
#include "fractals/fractal_routines.h"
#include "fractals/escape_state.h"
#include "fractals/standard_loop.h"

namespace fractals {

using namespace engine;
using namespace escape_math;

int unity_setup() {
    calc.periodicity = 0;
    return 1;
}

// The orbit steps are templates on the orbit state (calc, or the specialised loops' locals)
// and the bailout test (the image's through calc, or one compiled in).
namespace {

// Ends on leaving the disc of |z|^2 = 2 or on reaching the unit circle; otherwise, with
// b = 2 - |z|^2, y becomes b x and x becomes b times that.
struct UnityOrbit {
    template <class Test, class S> static int step(S& s) {
        const double r = s.z_old.x * s.z_old.x + s.z_old.y * s.z_old.y;
        if (r > 2.0 || std::fabs(r - 1.0) < geom.min_pixel_step) {
            s.z_new = s.z_old;
            return 1;
        }
        const double b = 2.0 - r;
        s.z_old.y = b * s.z_old.x;
        s.z_old.x = b * s.z_old.y;
        s.z_new = s.z_old;
        return 0;
    }
};

// c^z.
struct TetrateOrbit {
    template <class Test, class S> static int step(S& s) {
        s.z_new = cpow(s.orbit_c, s.z_old);
        if (!finite(s.z_new)) s.overflow = true;
        return Test::run(s);
    }
};

// Rings: the colour is trunc(|z|^2 p1) mod colours, at once.
struct CircleOrbit {
    template <class Test, class S> static int step(S& s) {
        const double v = std::trunc((s.z_re_sq + s.z_im_sq) * fractal_opts.params[0]);
        const double m = std::isfinite(v) ? std::fmod(v, (double)image.colours) : 0;
        s.iter = (int)m;
        s.z_new = s.z_old;
        return 1;
    }
};

// One step of the predator-prey model with step h and parameter p.
struct VolterraOrbit {
    template <class Test, class S> static int step(S& s) {
        const double h = fractal_opts.params[0] / 2.0, p = fractal_opts.params[1];
        const double x = s.z_old.x, y = s.z_old.y, d = x * y;
        const double a = x + p * (x - d), b = y + p * (d - y);
        s.z_new = {x + h * (x - d + a - a * b), y + h * (d - y + a * b - b)};
        return Test::run(s);
    }
};

// z^2; a point whose scaled value 15 z^2 lies in the Julia set of c = (p1, p2) stops at
// once in a level-set colour.
struct EscherOrbit {
    template <class Test, class S> static int step(S& s) {
        s.z_new = {s.z_re_sq - s.z_im_sq, 2.0 * s.z_old.x * s.z_old.y};
        Complex t = {s.z_new.x * 15.0, s.z_new.y * 15.0};
        double tx2 = t.x * t.x, ty2 = t.y * t.y, size = 0;
        const int maxit = calc.maxit;
        for (int n = 0; size <= s.escape_limit && n < maxit; n++) {
            const Complex next = {tx2 - ty2 + s.orbit_c.x, 2.0 * t.x * t.y + s.orbit_c.y};
            tx2 = next.x * next.x;
            ty2 = next.y * next.y;
            size = tx2 + ty2;
            t = next;
        }
        if (size > s.escape_limit) return Test::run(s);
        s.iter = (int)((3LL * s.iter) % 255) + 1;
        return 1;
    }
};

}  // namespace

int unity_step() { return UnityOrbit::step<OwnEscapeTest>(calc); }
int tetrate_step() { return TetrateOrbit::step<TableBailout>(calc); }

int circle_setup() {
    if (fractal_opts.inside == INSIDE_STARTRAIL) fractal_opts.inside = 0;
    return julia_type_setup();
}

int circle_step() { return CircleOrbit::step<OwnEscapeTest>(calc); }

// h and p are fractions of a step.
int volterra_setup() {
    for (int i = 0; i < 2; i++) {
        double& p = fractal_opts.params[i];
        p = p < 0 ? 0 : p > 1 ? 1 : p;
    }
    calc.c_param = {fractal_opts.params[0], fractal_opts.params[1]};
    return 1;
}

int volterra_step() { return VolterraOrbit::step<TableBailout>(calc); }

int escher_setup() {
    calc.orbit_c = calc.c_param;
    return 1;
}

int escher_step() { return EscherOrbit::step<TableBailout>(calc); }

static const LoopRow rows[] = {
    loop_any_test<UnityOrbit>(unity_step),          loops_per_test<TetrateOrbit>(tetrate_step),
    loop_any_test<CircleOrbit>(circle_step),        loops_per_test<VolterraOrbit>(volterra_step),
    loops_per_test<EscherOrbit>(escher_step),
};
const LoopTable other_escape_loops = {rows, (int)std::size(rows)};

}  // namespace fractals
