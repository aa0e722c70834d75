// The orbit types' set-ups and steps: the constants of each attractor from its parameters,
// the driver settings (connect, waste, projection, start point), and one step of each map in
// floating point and, for the twins, in fixed point.
//
// [SECTION] Set-ups
// [SECTION] Floating-point steps
// [SECTION] Fixed-point steps

#include <cmath>
#include <cstdint>

#include "engine/calc.h"
#include "engine/geometry.h"
#include "engine/image.h"
#include "engine/settings.h"
#include "engine/type_index.h"
#include "engine/type_table.h"
#include "fractals/function_table.h"
#include "fractals/orbit.h"

namespace fractals {

using namespace engine;

// The file runs the orbit types from one global state that the set-ups fill and the steps advance.
// A set-up loads the shared defaults, lets the type override them, and for the fixed-point twins
// converts the result; that order matters, because each stage works on what the previous one left.
// A step then moves the current point by one iteration in place, reading only the constants and
// that point. It returns 0 to go on, and the kamtorus steps return 1 once their last orbit is
// done.
Orbits orbits;

//-----------------------------------------------------------------------------
// [SECTION] Set-ups
//-----------------------------------------------------------------------------

static int32_t fixed(double v) { return to_fixed(v); }

static int32_t mul(int32_t a, int32_t b) { return fixed_mul(a, b, geom.fixed_shift); }

// Sums of fixed-point values saturate instead of wrapping round (the orbit then runs far off).
static int32_t sum(int64_t v) { return v > INT32_MAX ? INT32_MAX : v < -INT32_MAX ? -INT32_MAX : static_cast<int32_t>(v); }

// What every orbit set-up does first: the driver defaults and the constants a..d, dt.
static void common_setup() {
    Orbits& o = orbits;
    const double* p = fractal_opts.params;
    o.step = current_record.orbit_step;
    o.connect = true;
    o.waste = 100;
    o.projection = 2;
    o.init[0] = o.init[1] = o.init[2] = 1;
    o.unlimited = false;
    o.density = false;
    o.dt = p[0], o.a = p[1], o.b = p[2], o.c = p[3];
    // These products are formed before type_constants runs, so they hold only for types that keep
    // the layout dt, a, b, c. A type that rereads a to d from p[0] on does not refresh them, and
    // its step must not use them.
    o.adt = o.a * o.dt, o.bdt = o.b * o.dt, o.cdt = o.c * o.dt;
}

// Kamtorus: angle, step size, stop value, points per orbit.
static void kamtorus_constants() {
    Orbits& o = orbits;
    const double* p = fractal_opts.params;
    o.sin_angle = std::sin(p[0]);
    o.cos_angle = std::cos(p[0]);
    // A zero or negative step would never carry orbit_value up to the stop value, so it becomes
    // 0.01.
    o.kam_step = p[1] <= 0 ? 0.01 : p[1];
    o.stop_value = p[2];
    // A count below 1 would never start a new orbit, and the kamtorus types have no budget.
    o.points_per_orbit = p[3] < 1 ? 1 : static_cast<long>(p[3]);
    // The counter starts full, so the very first step call opens an orbit. As orbit_value is
    // raised before use, that first orbit has the value kam_step, not 0.
    o.point_counter = o.points_per_orbit;
    o.orbit_value = 0;
    o.unlimited = true;
    o.connect = false;
}

// The settings and constants that depend on the type, for both arithmetics.
static void type_constants() {
    Orbits& o = orbits;
    const double* p = fractal_opts.params;
    switch (current_type) {
    case T_LORENZ: case T_LORENZ_FP:
        o.projection = 1;
        break;
    case T_LORENZ3D: case T_LORENZ3D_FP:
        break;
    case T_LORENZ3D1: case T_LORENZ3D3: case T_LORENZ3D4:
        o.waste = 750;
        break;
    case T_ROSSLER3D: case T_ROSSLER3D_FP:
        o.waste = 500;
        break;
    case T_HENON: case T_HENON_FP:
    case T_PICKOVER:
        // Here p[0] is a, not dt, so all four constants are read again over the values from
        // common_setup.
        o.a = p[0], o.b = p[1], o.c = p[2], o.d = p[3];
        o.connect = false;
        break;
    case T_GINGERBREADMAN:
        o.init[0] = p[0], o.init[1] = p[1];
        o.connect = false;
        break;
    case T_KAMTORUS: case T_KAMTORUS_FP: case T_KAMTORUS3D: case T_KAMTORUS3D_FP:
        kamtorus_constants();
        break;
    case T_HOPALONG: case T_MARTIN: case T_CHIP: case T_QUADRUPTWO: case T_THREEPLY:
        o.a = p[0], o.b = p[1], o.c = p[2], o.d = p[3];
        o.init[0] = o.init[1] = o.init[2] = 0;
        o.connect = false;
        // Only threeply_step reads these two; they depend on the parameters alone, so they are
        // worked out once rather than at every point.
        o.cos_b = std::cos(o.b);
        o.sin_sum = std::sin(o.a + o.b + o.c);
        break;
    case T_ICONS: case T_ICONS3D:
        o.lambda = p[0], o.alpha = p[1], o.beta = p[2], o.gamma = p[3], o.omega = p[4];
        o.degree = static_cast<int>(p[5]);
        o.init[0] = 0.01, o.init[1] = 0.003, o.init[2] = 1;
        o.waste = 2000;
        o.connect = false;
        // The 3D form shares all the other settings but leaves density off.
        o.density = current_type == T_ICONS;
        break;
    case T_LATOOCARFIAN:
        // Its attractor lives with sine: the default functions would throw it far off at once.
        if (!fractal_opts.functions_given)
            for (int i = 0; i < 4; i++) select_function(i, "sin");
        o.a = p[0], o.b = p[1], o.c = p[2], o.d = p[3];
        o.connect = false;
        o.density = true;
        break;
    default:
        break;
    }
}

// The fixed-point copies of the constants: parameters x 2^F, products with dt in fixed point.
static void fixed_constants() {
    Orbits& o = orbits;
    o.lone = fixed(1.0);
    o.ldt = fixed(o.dt);
    // The conversion takes whatever type_constants left in a to d, so it has to come after it. The
    // dt products below are then built from the rounded fixed-point factors, not from adt, bdt and
    // cdt.
    o.la = fixed(o.a), o.lb = fixed(o.b), o.lc = fixed(o.c), o.ld = fixed(o.d);
    o.ladt = mul(o.la, o.ldt), o.lbdt = mul(o.lb, o.ldt), o.lcdt = mul(o.lc, o.ldt);
    o.lsin_angle = fixed(o.sin_angle), o.lcos_angle = fixed(o.cos_angle);
    o.lkam_step = fixed(o.kam_step), o.lstop_value = fixed(o.stop_value), o.lorbit_value = 0;
    for (int i = 0; i < 3; i++) o.linit[i] = fixed(o.init[i]);
}

int orbit_2d_setup() {
    common_setup();
    type_constants();
    return 1;
}

int orbit_2d_fixed_setup() {
    common_setup();
    type_constants();
    fixed_constants();
    return 1;
}

// The 3D set-ups differ from the 2D ones only in also naming the driver, which must match the
// arithmetic: orbit_3d goes with x, y, z and its fixed-point twin with lx, ly, lz.
int orbit_3d_setup() {
    common_setup();
    type_constants();
    orbits.driver_3d = orbit_3d;
    return 1;
}

int orbit_3d_fixed_setup() {
    common_setup();
    type_constants();
    fixed_constants();
    orbits.driver_3d = orbit_3d_fixed;
    return 1;
}

//-----------------------------------------------------------------------------
// [SECTION] Floating-point steps
//-----------------------------------------------------------------------------

static double sign(double v) { return v < 0 ? -1.0 : v > 0 ? 1.0 : 0.0; }

// One Euler step: all three increments are taken from the old point before any coordinate changes.
// With dt = 0.02, a = 5, b = 15, c = 1 the point (1, 1, 1) gives dx = 0, dy = 0.3 - 0.02 - 0.02 =
// 0.26 and dz = 0, so it moves to (1, 1.26, 1).
int lorenz_step() {
    Orbits& o = orbits;
    const double xdt = o.x * o.dt, ydt = o.y * o.dt;
    const double dx = o.adt * (o.y - o.x);
    const double dy = o.bdt * o.x - xdt * o.z - ydt;
    const double dz = xdt * o.y - o.cdt * o.z;
    o.x += dx, o.y += dy, o.z += dz;
    return 0;
}

int lorenz3d1_step() {
    Orbits& o = orbits;
    const double x = o.x, y = o.y, z = o.z, dt = o.dt, a = o.a, b = o.b;
    const double r = std::sqrt(x * x + y * y);
    const double dx = (a - b) * dt * y + (1 - a) * dt * r - (1 + a) * dt * x + dt * y * z;
    const double dy = (a + b - z) * dt * r + (b - a) * dt * x - dt * x * z - (1 + a) * dt * y;
    const double dz = dt * y / 2 - o.c * dt * z;
    o.x += dx, o.y += dy, o.z += dz;
    return 0;
}

int lorenz3d3_step() {
    Orbits& o = orbits;
    const double x = o.x, y = o.y, z = o.z, dt = o.dt, a = o.a, b = o.b;
    // r3 is a divisor and is zero where x = y = 0; the default start (1, 1, 1) gives about 4.24.
    const double g = (a + b - z) * dt, r3 = 3 * std::sqrt(x * x + y * y);
    const double x2y2 = x * x - y * y;
    const double dx = (2 * x * y * g + x2y2 * (1 - a) * dt) / r3 + ((z - b + a) * dt * y - (1 + a) * dt * x) / 3;
    const double dy = (2 * x * y * (a - 1) * dt + x2y2 * g) / r3 + ((b - z - a) * dt * x - (1 + a) * dt * y) / 3;
    const double dz = dt * y * (3 * x * x - y * y) / 2 - o.c * dt * z;
    o.x += dx, o.y += dy, o.z += dz;
    return 0;
}

int lorenz3d4_step() {
    Orbits& o = orbits;
    const double x = o.x, y = o.y, z = o.z, dt = o.dt, a = o.a, b = o.b;
    // Unlike r3 in lorenz3d3_step, r2 holds the squared distance from the z axis, doubled, with no
    // root taken.
    const double g = (a - 2) * dt, r2 = 2 * (x * x + y * y);
    const double dx = (x * (y * (x * (2 * a - z + b) * dt + g * y) - a * dt * x * x) + (z - b) * dt * y * y * y) / r2;
    const double dy = (y * (x * (y * (z - 2 * a - b) * dt + g * x) - a * dt * y * y) + (b - z) * dt * x * x * x) / r2;
    const double dz = 2 * dt * x * y * (x * x - y * y) - o.c * dt * z;
    o.x += dx, o.y += dy, o.z += dz;
    return 0;
}

int rossler_step() {
    Orbits& o = orbits;
    // The copies are needed because o.x is overwritten first, while the y and z lines still need
    // the old x.
    const double x = o.x, y = o.y, z = o.z;
    o.x = x - o.dt * (y + z);
    o.y = y + o.dt * (x + o.a * y);
    o.z = z + o.dt * (o.b + z * (x - o.c));
    return 0;
}

int henon_step() {
    Orbits& o = orbits;
    // The old x feeds both lines. With a = 1.4 and b = 0.3 the point (1, 1) goes to (0.6, 0.3).
    const double x = o.x;
    o.x = 1 + o.y - o.a * x * x;
    o.y = o.b * x;
    return 0;
}

// The new z is a sine and the start z is 1, so z stays within -1 to 1 and, from the first step on,
// x and y stay within -2 to 2.
int pickover_step() {
    Orbits& o = orbits;
    const double x = o.x, y = o.y, z = o.z;
    o.x = std::sin(o.a * y) - z * std::cos(o.b * x);
    o.y = z * std::sin(o.c * x) - std::cos(o.d * y);
    o.z = std::sin(x);
    return 0;
}

int gingerbread_step() {
    Orbits& o = orbits;
    const double x = o.x;
    // The start point is this map's only parameter. From (-0.1, 0) it gives x = 1 - 0 + 0.1 = 1.1
    // and y = -0.1.
    o.x = 1 - o.y + std::fabs(x);
    o.y = x;
    return 0;
}

int kamtorus_step() {
    Orbits& o = orbits;
    if (o.point_counter == o.points_per_orbit) {
        o.point_counter = 0;
        o.orbit_value += o.kam_step;
        o.x = o.y = o.orbit_value / 3;
        o.z = o.orbit_value;
        // The test comes after the increment and is strict, so an orbit exactly at the stop value
        // is still drawn. With step 0.5 and stop 1 the orbits are 0.5 and 1, and 1.5 ends the run.
        if (o.orbit_value > o.stop_value) return 1;
    }
    o.point_counter++;
    // t must be taken before y is replaced. The pair (x, t) is then rotated by the angle, while z
    // keeps the orbit's value until the next orbit opens.
    const double t = o.y - o.x * o.x;
    const double x = o.x;
    o.y = x * o.sin_angle + t * o.cos_angle;
    o.x = x * o.cos_angle - t * o.sin_angle;
    return 0;
}

int hopalong_step() {
    Orbits& o = orbits;
    const double x = o.x;
    // sign gives 0 at x = 0, so the root drops out there, and fabs keeps its argument from going
    // negative. With a = 0.4, b = 1, c = 0 the origin goes to (0, 0.4), then (0.4, 0.4), then
    // about (-0.232, 0).
    o.x = o.y - sign(x) * std::sqrt(std::fabs(o.b * x - o.c));
    o.y = o.a - x;
    return 0;
}

int martin_step() {
    Orbits& o = orbits;
    const double x = o.x;
    o.x = o.y - std::sin(x);
    o.y = o.a - x;
    return 0;
}

static double sqr(double v) { return v * v; }

int chip_step() {
    Orbits& o = orbits;
    const double x = o.x;
    // For finite logarithms the cosine is at most 1 and the arctangent below pi/2 in size, so the
    // new x lies within pi/2 of the old y.
    o.x = o.y - sign(x) * std::cos(sqr(std::log(std::fabs(o.b * x - o.c)))) *
                    std::atan(sqr(std::log(std::fabs(o.c * x - o.b))));
    o.y = o.a - x;
    return 0;
}

int quadruptwo_step() {
    Orbits& o = orbits;
    const double x = o.x;
    // As in chip_step, but the first factor is the sine of the plain logarithm, not the cosine of
    // its square.
    o.x = o.y - sign(x) * std::sin(std::log(std::fabs(o.b * x - o.c))) *
                    std::atan(sqr(std::log(std::fabs(o.c * x - o.b))));
    o.y = o.a - x;
    return 0;
}

int threeply_step() {
    Orbits& o = orbits;
    const double x = o.x;
    o.x = o.y - sign(x) * std::fabs(std::sin(x) * o.cos_b + o.c - x * o.sin_sum);
    o.y = o.a - x;
    return 0;
}

int icons_step() {
    Orbits& o = orbits;
    const double x = o.x, y = o.y;
    const double zz = x * x + y * y;
    // w = (x + iy)^(degree - 1) by repeated multiplication.
    double wx = x, wy = y;
    // w starts as z itself, so degree - 2 products are enough: degree 5 takes three and ends at
    // z^4. For degree 2 or less the loop does not run and w stays z.
    for (int i = 0; i < o.degree - 2; i++) {
        const double t = wx * x - wy * y;
        wy = wx * y + wy * x;
        wx = t;
    }
    // The last bracket is the real part of w times z, that is of z^degree when degree is at least
    // 2.
    const double p = o.lambda + o.alpha * zz + o.beta * (wx * x - wy * y);
    o.x = p * x + o.gamma * wx - o.omega * y;
    o.y = p * y - o.gamma * wy + o.omega * x;
    // z is an output only, the squared radius of the old point; the step never reads it back.
    o.z = zz;
    return 0;
}

int latoo_step() {
    Orbits& o = orbits;
    const double x = o.x, y = o.y;
    // Each function gets a real argument and only its real part is kept. With sine in all four
    // this is sin(b y) + c sin(b x), and the next line is sin(a x) + d sin(a y).
    o.x = fn1({o.b * y, 0}).x + o.c * fn2({o.b * x, 0}).x;
    o.y = fn3({o.a * x, 0}).x + o.d * fn4({o.a * y, 0}).x;
    return 0;
}

//-----------------------------------------------------------------------------
// [SECTION] Fixed-point steps
//-----------------------------------------------------------------------------

int lorenz_fixed_step() {
    Orbits& o = orbits;
    const int32_t xdt = mul(o.lx, o.ldt), ydt = mul(o.ly, o.ldt);
    // The cast makes the subtraction 64-bit, so it cannot wrap before sum clamps it; the other
    // fixed-point steps rely on the same pattern.
    const int32_t dx = sum((int64_t)mul(o.ladt, o.ly) - mul(o.ladt, o.lx));
    const int32_t dy = sum((int64_t)mul(o.lbdt, o.lx) - mul(xdt, o.lz) - ydt);
    const int32_t dz = sum((int64_t)mul(xdt, o.ly) - mul(o.lcdt, o.lz));
    o.lx = sum((int64_t)o.lx + dx), o.ly = sum((int64_t)o.ly + dy), o.lz = sum((int64_t)o.lz + dz);
    return 0;
}

int rossler_fixed_step() {
    Orbits& o = orbits;
    const int32_t x = o.lx, y = o.ly, z = o.lz;
    const int32_t zdt = mul(z, o.ldt);
    o.lx = sum((int64_t)x - mul(y, o.ldt) - zdt);
    o.ly = sum((int64_t)y + mul(x, o.ldt) + mul(o.ladt, y));
    // z dt is multiplied by (x - c), whereas rossler_step multiplies by dt last, so the two can
    // round differently. The inner difference is clamped first because mul takes 32-bit operands.
    o.lz = sum((int64_t)z + o.lbdt + mul(zdt, sum((int64_t)x - o.lc)));
    return 0;
}

int henon_fixed_step() {
    Orbits& o = orbits;
    const int32_t x = o.lx;
    // The 1 of the formula has to be lone, which is 1.0 in fixed point; a plain 1 would be only
    // the smallest fraction.
    o.lx = sum((int64_t)o.lone + o.ly - mul(o.la, mul(x, x)));
    o.ly = mul(o.lb, x);
    return 0;
}

int kamtorus_fixed_step() {
    Orbits& o = orbits;
    if (o.point_counter == o.points_per_orbit) {
        o.point_counter = 0;
        o.lorbit_value = sum((int64_t)o.lorbit_value + o.lkam_step);
        // This integer division drops the remainder, so x and y can start just under a third of z.
        o.lx = o.ly = o.lorbit_value / 3;
        o.lz = o.lorbit_value;
        if (o.lorbit_value > o.lstop_value) return 1;
    }
    o.point_counter++;
    const int32_t t = sum((int64_t)o.ly - mul(o.lx, o.lx));
    // x is saved before ly and lx are written, as both lines of the rotation need the old value.
    const int32_t x = o.lx;
    o.ly = sum((int64_t)mul(x, o.lsin_angle) + mul(t, o.lcos_angle));
    o.lx = sum((int64_t)mul(x, o.lcos_angle) - mul(t, o.lsin_angle));
    return 0;
}

}  // namespace fractals
