// Polynomial escape-time types: lambda, mandel4/julia4, manowar, spider, the marks types,
// the integer and complex power types and z^z + z^n.
#include <cmath>
#include <iterator>

#include "engine/calc.h"
#include "engine/debug_values.h"
#include "engine/settings.h"
#include "engine/symmetry_codes.h"
#include "engine/type_index.h"
#include "engine/type_table.h"
#include "fractals/fractal_routines.h"
#include "fractals/escape_state.h"
#include "fractals/standard_loop.h"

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

// The orbit steps are templates on the orbit state (calc, or the specialised loops' locals)
// and the bailout test (the image's through calc, or one compiled in).
namespace {

// c (z - z^2), that is c z (1 - z).
struct LambdaOrbit {
    template <class Test, class S> static int step(S& s) {
        const Complex t = {s.z_old.x - s.z_re_sq + s.z_im_sq, s.z_old.y - 2.0 * s.z_old.x * s.z_old.y};
        s.z_new = s.orbit_c * t;
        return Test::run(s);
    }
};

// z^4 + c as (z^2)^2 + c, with the bailout test on z^2 as well.
struct Mandel4Orbit {
    template <class Test, class S> static int step(S& s) {
        s.z_new = {s.z_re_sq - s.z_im_sq, 2.0 * s.z_old.x * s.z_old.y};
        if (Test::run(s) != 0) return 1;
        s.z_new = {s.z_re_sq - s.z_im_sq + s.orbit_c.x, 2.0 * s.z_old.x * s.z_old.y + s.orbit_c.y};
        return Test::run(s);
    }
};

// z^2 + w + c, w the previous orbit value.
struct ManowarOrbit {
    template <class Test, class S> static int step(S& s) {
        s.z_new = {s.z_re_sq - s.z_im_sq + s.w.x + s.orbit_c.x, 2.0 * s.z_old.x * s.z_old.y + s.w.y + s.orbit_c.y};
        s.w = s.z_old;
        return Test::run(s);
    }
};

// z^2 + w, then w = w/2 + the new z (w starts at the pixel).
struct SpiderOrbit {
    template <class Test, class S> static int step(S& s) {
        s.z_new = {s.z_re_sq - s.z_im_sq + s.w.x, 2.0 * s.z_old.x * s.z_old.y + s.w.y};
        s.w = {s.w.x / 2 + s.z_new.x, s.w.y / 2 + s.z_new.y};
        return Test::run(s);
    }
};

// k z^2 + c.
struct MarksOrbit {
    template <class Test, class S> static int step(S& s) {
        const Complex z2 = {s.z_re_sq - s.z_im_sq, 2.0 * s.z_old.x * s.z_old.y};
        s.z_new = escape.coefficient * z2 + s.orbit_c;
        return Test::run(s);
    }
};

// The complex power z^(p3 + i p4) + c, used for a complex or fractional exponent.
struct ComplexPowerOrbit {
    template <class Test, class S> static int step(S& s) {
        s.z_new = cpow(s.z_old, s.c_param2) + s.orbit_c;
        if (!finite(s.z_new)) s.overflow = true;
        return Test::run(s);
    }
};

struct PowerOrbit {
    template <class Test, class S> static int step(S& s) {
        s.z_new = cpower(s.z_old, escape.power) + s.orbit_c;
        return Test::run(s);
    }
};

// z^z + z^n + c.
struct PowerPowerOrbit {
    template <class Test, class S> static int step(S& s) {
        s.z_new = cpower(s.z_old, escape.power) + cpow(s.z_old, s.z_old) + s.orbit_c;
        if (!finite(s.z_new)) s.overflow = true;
        return Test::run(s);
    }
};

}  // namespace

int lambda_step() { return LambdaOrbit::step<TableBailout>(calc); }
int mandel4_step() { return Mandel4Orbit::step<TableBailout>(calc); }
int manowar_step() { return ManowarOrbit::step<TableBailout>(calc); }

// Spider's cycles are tight: the default tolerance exponent 1 becomes 4.
int spider_setup() {
    if (calc.periodicity == 1) calc.periodicity = 4;
    return 1;
}

int spider_step() { return SpiderOrbit::step<TableBailout>(calc); }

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

int marks_step() { return MarksOrbit::step<TableBailout>(calc); }
static int complex_zpower_step() { return ComplexPowerOrbit::step<TableBailout>(calc); }
int zpower_step() { return PowerOrbit::step<TableBailout>(calc); }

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

int zzpower_step() { return PowerPowerOrbit::step<TableBailout>(calc); }

static const LoopRow rows[] = {
    loops_per_test<LambdaOrbit>(lambda_step),         loops_per_test<Mandel4Orbit>(mandel4_step),
    loops_per_test<ManowarOrbit>(manowar_step),       loops_per_test<SpiderOrbit>(spider_step),
    loops_per_test<MarksOrbit>(marks_step),           loops_per_test<ComplexPowerOrbit>(complex_zpower_step),
    loops_per_test<PowerOrbit>(zpower_step),          loops_per_test<PowerPowerOrbit>(zzpower_step),
};
const LoopTable polynomial_loops = {rows, (int)std::size(rows)};

}  // namespace fractals
