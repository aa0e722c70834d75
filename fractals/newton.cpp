// Root finders: Newton's method for z^d = 1 (newton, and newtbasin colouring by root),
// for z^D = R with complex D and R (complexnewton, complexbasin), and Halley's method.
#include <cmath>
#include <cstdlib>
#include <iterator>

#include "engine/calc.h"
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

bool newton_simulate_no_memory = false;

constexpr double PI = 3.14159265358979323846;
constexpr int MAX_ROOT_TABLE = 1 << 20;  // larger tables are not attempted

namespace {

void free_roots() {
    if (escape.roots != nullptr && escape.roots != escape.static_roots) std::free(escape.roots);
    escape.roots = escape.static_roots;
}

// The roots of z^d = 1 on the unit circle; above 16 in an allocated table, or the degree
// is cut to 16 when that cannot be had.
int make_roots(int degree) {
    free_roots();
    if (degree > STATIC_ROOTS) {
        void* p = newton_simulate_no_memory || degree > MAX_ROOT_TABLE ? nullptr : std::malloc(sizeof(Complex) * degree);
        if (p == nullptr)
            degree = STATIC_ROOTS;
        else
            escape.roots = static_cast<Complex*>(p);
    }
    for (int k = 0; k < degree; k++)
        escape.roots[k] = {std::cos(k * 2 * PI / degree), std::sin(k * 2 * PI / degree)};
    escape.roots_count = degree;
    return degree;
}

// The orbit steps are templates on the orbit state (calc, or the specialised loops' locals);
// they have their own convergence tests.

// Newton's step for z^d = 1 with the convergence test; `Basin` colours by the root.
template <bool Basin> struct NewtonOrbit {
    template <class Test, class S> static int step(S& s) {
        const Complex z = s.z_old;
        const Complex u = cpower(z, escape.roots_count - 1);
        const Complex v = u * z;
        s.z_new = v;
        const double dx = 1.0 - v.x;
        if (dx * dx + v.y * v.y < escape.threshold) {
            if (Basin) {
                int colour = 0;
                for (int k = 0; k < escape.roots_count; k++) {
                    const double rx = escape.roots[k].x - z.x, ry = escape.roots[k].y - z.y;
                    if (rx * rx + ry * ry < escape.threshold) {
                        colour = escape.stripes ? 1 + (k & 7) + ((s.iter & 1) << 3) : k + 1;
                        break;
                    }
                }
                s.iter = colour;
            }
            return 1;
        }
        const Complex top = {escape.d1overd * v.x + escape.roverd, escape.d1overd * v.y};
        const double d = u.x * u.x + u.y * u.y;
        if (d < TINY_DIVISOR) return 1;
        s.z_old = cdiv(top, u);
        s.z_new = s.z_old;
        return 0;
    }
};

// Complex Newton: (D - 1) v + R over D u, with u = z^(D-1), v = u z.
template <bool Basin> struct ComplexNewtonOrbit {
    template <class Test, class S> static int step(S& s) {
        const Complex d1 = {escape.cdegree.x - 1.0, escape.cdegree.y};
        const Complex u = cpow(s.z_old, d1);
        const Complex v = u * s.z_old;
        s.z_new = v;
        const Complex diff = v - escape.croot;
        if (diff.x * diff.x + diff.y * diff.y < escape.threshold) {
            if (Basin) {
                Complex z = s.z_old;
                if (std::fabs(z.y) < 0.01) z.y = 0.0;
                const double m = (clog(z) * escape.cdegree).y / (2 * PI);
                // Far-out values (a huge degree) are held where the colour arithmetic stays exact.
                int n = std::isfinite(m) && std::fabs(m) < 1.0e9 ? whole(m) : 0;
                if (std::fabs(m - n) > 0.5) n += m < 0.0 ? -1 : 1;
                n += 2;
                if (n < 0) n += 128;
                s.iter = n;
            }
            return 1;
        }
        const Complex top = v * d1 + escape.croot;
        const Complex bottom = u * escape.cdegree;
        if (bottom.x * bottom.x + bottom.y * bottom.y < TINY_DIVISOR) return 1;
        s.z_old = cdiv(top, bottom);
        s.z_new = s.z_old;
        return 0;
    }
};

int newtbasin_step() { return NewtonOrbit<true>::step<OwnEscapeTest>(calc); }
int complex_basin_step() { return ComplexNewtonOrbit<true>::step<OwnEscapeTest>(calc); }

}  // namespace

int newton_step() { return NewtonOrbit<false>::step<OwnEscapeTest>(calc); }
int complex_newton_step() { return ComplexNewtonOrbit<false>::step<OwnEscapeTest>(calc); }

// Choosing the visible newton or newtbasin makes the hidden record current.
int newton_setup() {
    if (current_type == T_NEWTON) set_current_type(T_NEWTON_FP);
    if (current_type == T_NEWTBASIN) set_current_type(T_NEWTBASIN_FP);
    const bool basin = current_type == T_NEWTBASIN_FP;

    int d = whole(fractal_opts.params[0]);
    if (d < 2) d = 3;
    fractal_opts.params[0] = d;
    calc.c_param.x = d;
    escape.stripes = fractal_opts.params[1] != 0;
    // Only the basin colouring needs the roots; the plain type keeps its degree.
    if (basin) d = make_roots(d);
    escape.roots_count = d;
    escape.roverd = 1.0 / d;
    escape.d1overd = (double)(d - 1) / d;
    escape.threshold = 0.3 * PI / d;
    current_record.orbit_step = basin ? newtbasin_step : newton_step;
    // Mirrored basins belong to mirrored roots: the basin plotters recolour them by the
    // degree and the stripes.
    calc.basin_degree = basin ? d : 0;
    calc.basin_stripes = basin && escape.stripes;
    calc.symmetry_code = d % 4 == 0 ? XYAXIS : XAXIS;
    return 1;
}

int complex_newton_setup() {
    const double* p = fractal_opts.params;
    escape.cdegree = {p[0], p[1]};
    escape.croot = {p[2], p[3]};
    escape.threshold = 0.001;
    calc.periodicity = 0;
    current_record.orbit_step = current_type == T_COMPLEXBASIN ? complex_basin_step : complex_newton_step;
    return 1;
}

// Halley's method for z (z^n - 1) = 0 with relaxation R = p2 + i p4.
int halley_step() {
    Calc& c = calc;
    const int n = escape.degree;
    const Complex z = c.z_old;
    c.z_new = z;
    const Complex zn1 = cpower_multiplied(z, n - 1);  // z^(n-1)
    const Complex zn = zn1 * z;
    const Complex f = zn * z - z;                    // z^(n+1) - z
    const double n1 = n + 1.0;
    const Complex f1 = {n1 * zn.x - 1.0, n1 * zn.y};
    const Complex f2 = (n * n1) * zn1;
    const Complex twice_f1 = 2.0 * f1;
    if (magnitude_sq(twice_f1) < TINY_DIVISOR) return 1;
    const Complex denominator = f1 - cdiv(f2 * f, twice_f1);
    if (magnitude_sq(denominator) < TINY_DIVISOR) return 1;
    c.z_new = z - escape.relax * cdiv(f, denominator);
    if (std::fabs(magnitude_sq(c.z_new) - magnitude_sq(z)) < escape.epsilon) return 1;
    c.z_old = c.z_new;
    return 0;
}

int halley_setup() {
    if (current_type == T_HALLEY) set_current_type(T_HALLEY_FP);
    int n = whole(fractal_opts.params[0]);
    if (n < 2) n = 2;
    fractal_opts.params[0] = n;
    calc.c_param.x = n;
    escape.degree = n;
    escape.relax = {fractal_opts.params[1], fractal_opts.params[3]};
    escape.epsilon = fractal_opts.params[2];
    calc.periodicity = 0;
    // A complex relaxation loses the x axis; an even order still maps -z to -z'.
    if (escape.relax.y == 0)
        calc.symmetry_code = (n & 1) ? XAXIS : XYAXIS;
    else
        calc.symmetry_code = (n & 1) ? NOSYM : ORIGIN;
    return 1;
}

static const LoopRow rows[] = {
    loop_any_test<NewtonOrbit<false>>(newton_step),
    loop_any_test<NewtonOrbit<true>>(newtbasin_step),
    loop_any_test<ComplexNewtonOrbit<false>>(complex_newton_step),
    loop_any_test<ComplexNewtonOrbit<true>>(complex_basin_step),
};
const LoopTable newton_loops = {rows, (int)std::size(rows)};

}  // namespace fractals
