// The phoenix types: z^2 + a + b z_prev and their degree variants, with real coefficients
// (phoenix, mandphoenix) or complex ones (phoenixcplx, mandphoenixclx).
#include <iterator>

#include "engine/calc.h"
#include "engine/settings.h"
#include "engine/symmetry_codes.h"
#include "engine/type_table.h"
#include "fractals/fractal_routines.h"
#include "fractals/escape_state.h"
#include "fractals/standard_loop.h"

namespace fractals {

using namespace engine;
using namespace escape_math;

namespace {

// The orbit steps are templates on the orbit state (calc, or the specialised loops' locals)
// and the bailout test (the image's through calc, or one compiled in). The previous orbit
// value stays in escape.z_prev.

// The real-coefficient steps: a = orbit_c.x is added to the real part, b = orbit_c.y is a
// real factor of the previous value.
template <class Test, class S> int finish_real(S& s, Complex zn) {
    s.z_new = {zn.x + s.orbit_c.y * escape.z_prev.x, zn.y + s.orbit_c.y * escape.z_prev.y};
    escape.z_prev = s.z_old;
    return Test::run(s);
}

// The complex-coefficient steps: c1 = orbit_c, c2 = p3 + i p4.
template <class Test, class S> int finish_complex(S& s, Complex zn) {
    s.z_new = zn + s.c_param2 * escape.z_prev;
    escape.z_prev = s.z_old;
    return Test::run(s);
}

// Degree 0: z^2 + a + b z_prev.
struct PhoenixOrbit {
    template <class Test, class S> static int step(S& s) {
        return finish_real<Test>(s, {s.z_re_sq - s.z_im_sq + s.orbit_c.x, 2.0 * s.z_old.x * s.z_old.y});
    }
};

struct PhoenixPlusOrbit {
    template <class Test, class S> static int step(S& s) {
        const Complex z = s.z_old;
        return finish_real<Test>(s, cpower_multiplied(z, escape.degree) * Complex{z.x + s.orbit_c.x, z.y});
    }
};

struct PhoenixMinusOrbit {
    template <class Test, class S> static int step(S& s) {
        const Complex z = s.z_old;
        const Complex z2 = csqr(z);
        return finish_real<Test>(s, cpower_multiplied(z, escape.degree) * Complex{z2.x + s.orbit_c.x, z2.y});
    }
};

// Degree 0: z^2 + c1 + c2 z_prev.
struct PhoenixCplxOrbit {
    template <class Test, class S> static int step(S& s) {
        return finish_complex<Test>(
            s, {s.z_re_sq - s.z_im_sq + s.orbit_c.x, 2.0 * s.z_old.x * s.z_old.y + s.orbit_c.y});
    }
};

struct PhoenixCplxPlusOrbit {
    template <class Test, class S> static int step(S& s) {
        const Complex z = s.z_old;
        return finish_complex<Test>(s, cpower_multiplied(z, escape.degree) * (z + s.orbit_c));
    }
};

struct PhoenixCplxMinusOrbit {
    template <class Test, class S> static int step(S& s) {
        const Complex z = s.z_old;
        return finish_complex<Test>(s, cpower_multiplied(z, escape.degree) * (csqr(z) + s.orbit_c));
    }
};

int phoenix_plus_step() { return PhoenixPlusOrbit::step<TableBailout>(calc); }
int phoenix_minus_step() { return PhoenixMinusOrbit::step<TableBailout>(calc); }
int phoenixcplx_plus_step() { return PhoenixCplxPlusOrbit::step<TableBailout>(calc); }
int phoenixcplx_minus_step() { return PhoenixCplxMinusOrbit::step<TableBailout>(calc); }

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

int phoenix_step() { return PhoenixOrbit::step<TableBailout>(calc); }
int phoenixcplx_step() { return PhoenixCplxOrbit::step<TableBailout>(calc); }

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

static const LoopRow rows[] = {
    loops_per_test<PhoenixOrbit>(phoenix_step),
    loops_per_test<PhoenixPlusOrbit>(phoenix_plus_step),
    loops_per_test<PhoenixMinusOrbit>(phoenix_minus_step),
    loops_per_test<PhoenixCplxOrbit>(phoenixcplx_step),
    loops_per_test<PhoenixCplxPlusOrbit>(phoenixcplx_plus_step),
    loops_per_test<PhoenixCplxMinusOrbit>(phoenixcplx_minus_step),
};
const LoopTable phoenix_loops = {rows, (int)std::size(rows)};

}  // namespace fractals
