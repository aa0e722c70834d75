// Escape-time types built on the user-selectable functions fn1..fn4: mandelfn/lambdafn,
// fn+z^2, fn+e^z, fn(z)+fn(pix), sqr(fn), sqr(1/fn), fn(z*z), fn*fn, fn+fn, fn*z+z, the
// (fn||fn) types, marksmandelpwr, tim's_error and popcorn; with their symmetry choices.
//
// [SECTION] Symmetry helpers
// [SECTION] The orbit steps
// [SECTION] mandelfn and lambdafn
// [SECTION] Sums and products of functions
// [SECTION] The (fn||fn) types
// [SECTION] marksmandelpwr and tim's_error
// [SECTION] Popcorn
// [SECTION] The specialised standard loops of these steps

#include <cmath>
#include <iterator>

#include "engine/calc.h"
#include "engine/debug_values.h"
#include "engine/geometry.h"
#include "engine/image.h"
#include "engine/settings.h"
#include "engine/symmetry_codes.h"
#include "engine/type_index.h"
#include "engine/type_table.h"
#include "fractals/fractal_routines.h"
#include "fractals/function_table.h"
#include "fractals/escape_state.h"
#include "fractals/standard_loop.h"

namespace fractals {

using namespace engine;
using namespace escape_math;

//-----------------------------------------------------------------------------
// [SECTION] Symmetry helpers
//-----------------------------------------------------------------------------

namespace {

int fn_index(int position) { return fn_slots.index[position]; }
bool either_is(int f) { return fn_index(0) == f || fn_index(1) == f; }
bool is_sin_like(int f) { return f == FN_SIN || f == FN_COSXX || f == FN_COS; }
bool real_params() { return fractal_opts.params[1] == 0 && fractal_opts.params[3] == 0; }

// Symmetry of fn1 x fn2, both among the first seven functions (sin, cosxx, sinh, cosh, exp,
// log, sqr, in FunctionIndex order). 5 PI_SYM, 3 XYAXIS, 2 YAXIS, 1 XAXIS, 0 NOSYM.
// Mirroring in the y axis needs a map that is even or odd: exp is neither, so a sum or
// product with exp keeps only the x axis.
constexpr int FN_TABLE_SIZE = 7;
constexpr signed char fn_plus_fn_symmetry[FN_TABLE_SIZE][FN_TABLE_SIZE] = {
    {5, 1, 3, 1, 1, 1, 1},  // sin
    {1, 5, 1, 3, 1, 1, 1},  // cosxx
    {3, 1, 3, 1, 1, 1, 1},  // sinh
    {1, 3, 1, 3, 1, 1, 1},  // cosh
    {1, 1, 1, 1, 1, 1, 1},  // exp
    {1, 1, 1, 1, 1, 1, 1},  // log
    {1, 1, 1, 1, 1, 1, 3},  // sqr
};
constexpr signed char fn_times_fn_symmetry[FN_TABLE_SIZE][FN_TABLE_SIZE] = {
    {5, 2, 3, 3, 1, 0, 3},  // sin
    {2, 5, 3, 3, 1, 0, 3},  // cosxx
    {3, 3, 3, 3, 1, 0, 3},  // sinh
    {3, 3, 3, 3, 1, 0, 3},  // cosh
    {1, 1, 1, 1, 1, 0, 1},  // exp
    {0, 0, 0, 0, 0, 1, 0},  // log
    {3, 3, 3, 3, 1, 0, 3},  // sqr
};
static_assert(FN_SIN == 0 && FN_SQR == 6 && std::size(fn_plus_fn_symmetry) == FN_TABLE_SIZE);
static_assert(std::size(fn_times_fn_symmetry) == FN_TABLE_SIZE);

bool in_fn_table(int f) { return f >= 0 && f < FN_TABLE_SIZE; }

// Functions whose value at the mirror point z* is not the mirror of their value (floor and
// ceil round both parts down or up, abs folds the lower half onto the upper, acos of z* is
// -(acos z)*): a sum or product with one of them is not symmetric about the x axis.
bool breaks_x_mirror(int f) { return f == FN_ABS || f == FN_FLOOR || f == FN_CEIL || f == FN_ACOS; }

// Functions that are neither even nor odd: a map built on one is in general not mirrored in
// the y axis and not symmetric about the origin.
bool lacks_parity(int f) {
    return f == FN_EXP || f == FN_LOG || f == FN_ACOS || f == FN_ACOSH || f == FN_SQRT || f == FN_FLOOR ||
           f == FN_CEIL;
}

bool has_x_mirror(int code) {
    return code == XAXIS || code == XAXIS_NOPARM || code == XAXIS_NOREAL || code == XAXIS_NOIMAG ||
           code == XYAXIS || code == XYAXIS_NOPARM || code == PI_SYM || code == PI_SYM_NOPARM;
}
bool has_y_mirror(int code) {
    return code == YAXIS || code == YAXIS_NOPARM || code == XYAXIS || code == XYAXIS_NOPARM || code == ORIGIN ||
           code == ORIGIN_NOPARM || code == PI_SYM || code == PI_SYM_NOPARM;
}

// Drops from the symmetry code the part that the type's user functions cannot give: the x
// axis with a function that breaks its mirror, the y axis and the origin with one that is
// neither even nor odd. What is left holds.
void keep_what_the_functions_allow() {
    const int used = (int)((current_record.flags & FUNCTION_BITS) >> 6);
    bool x_holds = true, y_holds = true;
    for (int i = 0; i < used && i < 4; i++) {
        x_holds = x_holds && !breaks_x_mirror(fn_index(i));
        y_holds = y_holds && !lacks_parity(fn_index(i));
    }
    int& code = calc.symmetry_code;
    if (!x_holds && has_x_mirror(code))
        code = code == XYAXIS ? YAXIS : code == XYAXIS_NOPARM ? YAXIS_NOPARM : NOSYM;
    if (!y_holds && has_y_mirror(code))
        code = code == XYAXIS ? XAXIS : code == XYAXIS_NOPARM ? XAXIS_NOPARM : NOSYM;
}

void set_fn_plus_fn_symmetry() {
    const int f1 = fn_index(0), f2 = fn_index(1);
    if (!real_params()) {
        calc.symmetry_code = NOSYM;
        return;
    }
    if (in_fn_table(f1) && in_fn_table(f2)) calc.symmetry_code = fn_plus_fn_symmetry[f1][f2];
    if (either_is(FN_FLIP) || breaks_x_mirror(f1) || breaks_x_mirror(f2)) calc.symmetry_code = NOSYM;
}

// The squared term of fn+fn and fn*z+z when fn2 is sqr.
Complex square_term(Complex z) { return csqr(z); }
Complex fn2_term(Complex z) { return fn2(z); }

}  // namespace

//-----------------------------------------------------------------------------
// [SECTION] The orbit steps
//-----------------------------------------------------------------------------

// The orbit steps are templates on the orbit state (calc, or the specialised loops' locals)
// and the bailout test (the image's through calc, or one compiled in); the lambdafn steps
// have their own escape tests.
namespace {

// c fn1(z) after the escape test on both parts against the root of the limit.
struct LambdaFnOrbit {
    template <class Test, class S> static int step(S& s) {
        s.z_new = s.z_old;  // what the colouring sees when the test ends the orbit
        if (std::fabs(s.z_old.x) >= s.escape_limit_root || std::fabs(s.z_old.y) >= s.escape_limit_root) return 1;
        s.z_new = s.orbit_c * fn1(s.z_old);
        s.z_old = s.z_new;
        return 0;
    }
};

// For the periodic functions only the imaginary part can run away.
struct LambdaFnYOrbit {
    template <class Test, class S> static int step(S& s) {
        s.z_new = s.z_old;
        if (std::fabs(s.z_old.y) >= s.escape_limit_root) return 1;
        s.z_new = s.orbit_c * fn1(s.z_old);
        s.z_old = s.z_new;
        return 0;
    }
};

// c e^z with the domain tests of the exponential.
struct LambdaExpOrbit {
    template <class Test, class S> static int step(S& s) {
        const Complex z = s.z_old;
        s.z_new = z;
        if (std::fabs(z.y) >= 1.0e8 || std::fabs(z.x) >= 640) return 1;
        const double cosy = std::cos(z.y), siny = std::sin(z.y);
        if (z.x >= s.escape_limit && cosy >= 0.0) return 1;
        const double e = std::exp(z.x);
        s.z_new = s.orbit_c * Complex{e * cosy, e * siny};
        s.z_old = s.z_new;
        return 0;
    }
};

// fn1(z) + z^2 + c.
struct FnPlusSquareOrbit {
    template <class Test, class S> static int step(S& s) {
        const Complex f = fn1(s.z_old);
        s.z_new = {f.x + s.z_re_sq - s.z_im_sq + s.orbit_c.x, f.y + 2.0 * s.z_old.x * s.z_old.y + s.orbit_c.y};
        return Test::run(s);
    }
};

// fn1(z) + e^z + c.
struct FnPlusExpOrbit {
    template <class Test, class S> static int step(S& s) {
        s.z_new = s.z_old;
        if (std::fabs(s.z_old.x) >= 640) return 1;
        const double e = std::exp(s.z_old.x);
        const Complex f = fn1(s.z_old);
        s.z_new = {f.x + e * std::cos(s.z_old.y) + s.orbit_c.x, f.y + e * std::sin(s.z_old.y) + s.orbit_c.y};
        return Test::run(s);
    }
};

// fn1(z) + w, w = (p3 + i p4) fn2(pixel).
struct FnPlusPixelOrbit {
    template <class Test, class S> static int step(S& s) {
        s.z_new = fn1(s.z_old) + s.w;
        return Test::run(s);
    }
};

struct SquareFnOrbit {
    template <class Test, class S> static int step(S& s) {
        s.z_new = csqr(fn1(s.z_old));
        return Test::run(s);
    }
};

// (1 / fn1(z))^2; a vanishing fn1 gives a value far outside.
struct SquareRecipFnOrbit {
    template <class Test, class S> static int step(S& s) {
        const Complex u = fn1(s.z_old);
        const double d = u.x * u.x + u.y * u.y;
        const Complex r = d < TINY_DIVISOR ? Complex{1.0e10, 1.0e10} : Complex{u.x / d, -u.y / d};
        s.z_new = csqr(r);
        return Test::run(s);
    }
};

// fn1(z^2).
struct FnOfSquareOrbit {
    template <class Test, class S> static int step(S& s) {
        s.z_new = fn1({s.z_re_sq - s.z_im_sq, 2.0 * s.z_old.x * s.z_old.y});
        return Test::run(s);
    }
};

struct FnTimesFnOrbit {
    template <class Test, class S> static int step(S& s) {
        s.z_new = fn1(s.z_old) * fn2(s.z_old);
        return Test::run(s);
    }
};

// c1 fn1(z) + c2 g(z), g = fn2 or z^2; and the plain sum and difference.
struct FnPlusFnOrbit {
    template <class Test, class S> static int step(S& s) {
        s.z_new = s.c_param * fn1(s.z_old) + s.c_param2 * escape.second_term(s.z_old);
        return Test::run(s);
    }
};

struct FnPlusFnSumOrbit {
    template <class Test, class S> static int step(S& s) {
        s.z_new = fn1(s.z_old) + escape.second_term(s.z_old);
        return Test::run(s);
    }
};

struct FnPlusFnDifferenceOrbit {
    template <class Test, class S> static int step(S& s) {
        s.z_new = fn1(s.z_old) - escape.second_term(s.z_old);
        return Test::run(s);
    }
};

// c1 fn1(z) z + c2 z; and the plain sum and difference.
struct FnZPlusZOrbit {
    template <class Test, class S> static int step(S& s) {
        s.z_new = s.c_param * fn1(s.z_old) * s.z_old + s.c_param2 * s.z_old;
        return Test::run(s);
    }
};

struct FnZPlusZSumOrbit {
    template <class Test, class S> static int step(S& s) {
        s.z_new = fn1(s.z_old) * s.z_old + s.z_old;
        return Test::run(s);
    }
};

struct FnZPlusZDifferenceOrbit {
    template <class Test, class S> static int step(S& s) {
        s.z_new = fn1(s.z_old) * s.z_old - s.z_old;
        return Test::run(s);
    }
};

// fn1 inside |z|^2 < p3, fn2 outside.
Complex either_fn(Complex z) { return magnitude_sq(z) < fractal_opts.params[2] ? fn1(z) : fn2(z); }

struct LambdaFnFnOrbit {
    template <class Test, class S> static int step(S& s) {
        s.z_new = s.orbit_c * either_fn(s.z_old);
        return Test::run(s);
    }
};

struct JuliaFnFnOrbit {
    template <class Test, class S> static int step(S& s) {
        s.z_new = either_fn(s.z_old) + s.orbit_c;
        return Test::run(s);
    }
};

// fn1(z) k + c.
struct MarksPowerOrbit {
    template <class Test, class S> static int step(S& s) {
        s.z_new = fn1(s.z_old) * escape.coefficient + s.orbit_c;
        if (!finite(s.z_new)) s.overflow = true;
        return Test::run(s);
    }
};

// As marksmandelpwr, but the imaginary part reuses the new real part.
struct TimsErrorOrbit {
    template <class Test, class S> static int step(S& s) {
        const Complex f = fn1(s.z_old), k = escape.coefficient;
        const double r = f.x * k.x - f.y * k.y;
        s.z_new = {r + s.orbit_c.x, k.y * r - k.x * f.y + s.orbit_c.y};
        if (!finite(s.z_new)) s.overflow = true;
        return Test::run(s);
    }
};

}  // namespace

//-----------------------------------------------------------------------------
// [SECTION] mandelfn and lambdafn
//-----------------------------------------------------------------------------

int lambdafn_step() { return LambdaFnOrbit::step<OwnEscapeTest>(calc); }
static int lambdafn_y_step() { return LambdaFnYOrbit::step<OwnEscapeTest>(calc); }
static int lambda_exp_step() { return LambdaExpOrbit::step<OwnEscapeTest>(calc); }

int mandelfn_setup() {
    const int f = fn_index(0);
    calc.symmetry_code = (f == FN_EXP || f == FN_LOG) ? XAXIS_NOPARM : XYAXIS_NOPARM;
    current_record.orbit_step = f == FN_EXP                        ? lambda_exp_step
                                : (f == FN_SIN || f == FN_COSXX) ? lambdafn_y_step
                                                                  : lambdafn_step;
    keep_what_the_functions_allow();
    return 1;
}

int lambdafn_setup() {
    const int f = fn_index(0);
    if (is_sin_like(f))
        calc.symmetry_code = PI_SYM;
    else if (f == FN_EXP || f == FN_LOG)
        calc.symmetry_code = NOSYM;
    else
        calc.symmetry_code = ORIGIN;
    current_record.orbit_step = f == FN_EXP ? lambda_exp_step : is_sin_like(f) ? lambdafn_y_step : lambdafn_step;
    keep_what_the_functions_allow();
    return julia_type_setup();
}

//-----------------------------------------------------------------------------
// [SECTION] Sums and products of functions
//-----------------------------------------------------------------------------

// XAXIS for real parameters, NOSYM for a complex one or fn1 log or flip.
static void set_fn_plus_square_symmetry() {
    const int f = fn_index(0);
    calc.symmetry_code = (fractal_opts.params[1] != 0 || f == FN_LOG || f == FN_FLIP) ? NOSYM : XAXIS;
}

int manfn_zsqrd_setup() {
    set_fn_plus_square_symmetry();
    keep_what_the_functions_allow();
    return 1;
}

int julfn_zsqrd_setup() {
    set_fn_plus_square_symmetry();
    keep_what_the_functions_allow();
    return julia_type_setup();
}

int fn_zsqrd_step() { return FnPlusSquareOrbit::step<TableBailout>(calc); }

int manfn_exp_setup() { return manfn_zsqrd_setup(); }
int julfn_exp_setup() { return julfn_zsqrd_setup(); }

int fn_exp_step() { return FnPlusExpOrbit::step<TableBailout>(calc); }

// w = (p3 + i p4) fn2(pixel), fixed for the pixel.
int fn_pix_start() {
    other_mandel_start();
    calc.w = calc.c_param2 * fn2(calc.pixel_c);
    return 1;
}

int fn_pix_step() { return FnPlusPixelOrbit::step<TableBailout>(calc); }

int sqr_fn_setup() {
    if (is_sin_like(fn_index(0))) calc.symmetry_code = PI_SYM;
    keep_what_the_functions_allow();
    return julia_type_setup();
}

int sqr_fn_step() { return SquareFnOrbit::step<TableBailout>(calc); }
int sqr_recip_fn_step() { return SquareRecipFnOrbit::step<TableBailout>(calc); }

// fn1(z^2) is even whatever fn1 is, so the origin symmetry always holds; both mirrors take
// z^2 to its conjugate, so they need a function that keeps the mirror.
int fn_zz_setup() {
    if (breaks_x_mirror(fn_index(0)) && calc.symmetry_code == XYAXIS) calc.symmetry_code = ORIGIN;
    return julia_type_setup();
}

int fn_zz_step() { return FnOfSquareOrbit::step<TableBailout>(calc); }

int fn_times_fn_setup() {
    const int f1 = fn_index(0), f2 = fn_index(1);
    if (in_fn_table(f1) && in_fn_table(f2)) {
        calc.symmetry_code = fn_times_fn_symmetry[f1][f2];
    } else if (either_is(FN_LOG) || breaks_x_mirror(f1) || breaks_x_mirror(f2) ||
               (f1 == FN_FLIP && lacks_parity(f2)) || (f2 == FN_FLIP && lacks_parity(f1))) {
        // flip(z*) = -(flip z)*: the mirror comes back only through a partner that is even
        // or odd.
        calc.symmetry_code = NOSYM;
    } else if ((f1 == FN_COS && (f2 == FN_SIN || f2 == FN_COSXX || f2 == FN_COS)) ||
               (f2 == FN_COS && (f1 == FN_SIN || f1 == FN_COSXX))) {
        calc.symmetry_code = PI_SYM;
    }
    keep_what_the_functions_allow();
    return julia_type_setup();
}

int fn_times_fn_step() { return FnTimesFnOrbit::step<TableBailout>(calc); }
int fn_plus_fn_step() { return FnPlusFnOrbit::step<TableBailout>(calc); }
static int fn_plus_fn_sum_step() { return FnPlusFnSumOrbit::step<TableBailout>(calc); }
static int fn_plus_fn_difference_step() { return FnPlusFnDifferenceOrbit::step<TableBailout>(calc); }

// 0 general, 1 the plain sum, -1 the difference: the special cases of p1 = 1 with real
// coefficients and p3 = +-1.
static int sum_or_difference() {
    const double* p = fractal_opts.params;
    const int debug = run_opts.debugflag;
    if (debug == DEBUG_NO_FAST_ROUTINES || debug == DEBUG_TABLE_LOOP || p[1] != 0 || p[3] != 0 || p[0] != 1) return 0;
    return p[2] == 1 ? 1 : p[2] == -1 ? -1 : 0;
}

int fn_plus_fn_setup() {
    set_fn_plus_fn_symmetry();
    escape.second_term = fn_index(1) == FN_SQR ? square_term : fn2_term;
    const int special = sum_or_difference();
    current_record.orbit_step = special == 1 ? fn_plus_fn_sum_step
                                : special == -1 ? fn_plus_fn_difference_step
                                                : fn_plus_fn_step;
    keep_what_the_functions_allow();
    return julia_type_setup();
}

int fn_z_plus_z_step() { return FnZPlusZOrbit::step<TableBailout>(calc); }
static int fn_z_plus_z_sum_step() { return FnZPlusZSumOrbit::step<TableBailout>(calc); }
static int fn_z_plus_z_difference_step() { return FnZPlusZDifferenceOrbit::step<TableBailout>(calc); }

int fn_z_plus_z_setup() {
    const int f = fn_index(0);
    const bool even = f == FN_COSXX || f == FN_COSH || f == FN_SQR || f == FN_COS;
    if (!real_params())
        calc.symmetry_code = even ? ORIGIN : NOSYM;
    else
        calc.symmetry_code = even ? XYAXIS : f == FN_LOG ? NOSYM : f == FN_FLIP ? YAXIS : XAXIS;
    const int special = sum_or_difference();
    current_record.orbit_step = special == 1 ? fn_z_plus_z_sum_step
                                : special == -1 ? fn_z_plus_z_difference_step
                                                : fn_z_plus_z_step;
    keep_what_the_functions_allow();
    return julia_type_setup();
}

//-----------------------------------------------------------------------------
// [SECTION] The (fn||fn) types
//-----------------------------------------------------------------------------

int lambda_fnfn_setup() {
    if (either_is(FN_EXP)) calc.symmetry_code = NOSYM;
    // The x axis needs a real parameter: c fn(z*) is the mirror of c fn(z) only then.
    if (either_is(FN_LOG)) calc.symmetry_code = fractal_opts.params[1] == 0 ? XAXIS : NOSYM;
    keep_what_the_functions_allow();
    return julia_type_setup();
}

int manlam_fnfn_setup() {
    if (fn_index(0) == FN_SQR || either_is(FN_LOG)) calc.symmetry_code = NOSYM;
    keep_what_the_functions_allow();
    return 1;
}

int lambda_fnfn_step() { return LambdaFnFnOrbit::step<TableBailout>(calc); }

int julia_fnfn_setup() {
    if (fractal_opts.params[1] != 0 || either_is(FN_FLIP)) calc.symmetry_code = NOSYM;
    keep_what_the_functions_allow();
    return julia_type_setup();
}

int mandel_fnfn_setup() {
    if (either_is(FN_FLIP)) calc.symmetry_code = NOSYM;
    keep_what_the_functions_allow();
    return 1;
}

int julia_fnfn_step() { return JuliaFnFnOrbit::step<TableBailout>(calc); }

//-----------------------------------------------------------------------------
// [SECTION] marksmandelpwr and tim's_error
//-----------------------------------------------------------------------------

int marksmandelpwr_setup() {
    if (fn_index(0) == FN_FLIP) calc.symmetry_code = NOSYM;
    keep_what_the_functions_allow();
    return 1;
}

// The Mandel start, then k = z0^(z0 - 1).
int marksmandelpwr_start() {
    mandel_start();
    escape.coefficient = cpow(calc.z_old, {calc.z_old.x - 1, calc.z_old.y});
    return 1;
}

int marksmandelpwr_step() { return MarksPowerOrbit::step<TableBailout>(calc); }
int tims_error_step() { return TimsErrorOrbit::step<TableBailout>(calc); }

//-----------------------------------------------------------------------------
// [SECTION] Popcorn
//-----------------------------------------------------------------------------

// The popcorn plotter shows every orbit point in the colour of the pixel's row (the last
// row of each round of colours wraps onto 1 rather than past the palette).
static void plot_popcorn_point() {
    int col, row;
    if (escape.popcorn_plots && plane_to_pixel(calc.z_new.x, calc.z_new.y, &col, &row))
        calc.plot(col, row, reduce_colour((calc.cur_row % image.colours) + 1));
}

// Ends the step: the magnitude test, and with the extra test on each part.
static int popcorn_escape(bool parts_too) {
    Calc& c = calc;
    c.z_re_sq = c.z_new.x * c.z_new.x;
    c.z_im_sq = c.z_new.y * c.z_new.y;
    c.z_magnitude = c.z_re_sq + c.z_im_sq;
    if (c.z_magnitude >= c.escape_limit) return 1;
    if (parts_too && (std::fabs(c.z_new.x) > c.escape_limit_root || std::fabs(c.z_new.y) > c.escape_limit_root))
        return 1;
    c.z_old = c.z_new;
    return 0;
}

// x' = x - h sin(y + tan 3y), y' = y - h sin(x + tan 3x).
static void classic_popcorn() {
    const Complex z = calc.z_old;
    const double h = calc.c_param.x;
    calc.z_new = {z.x - h * std::sin(z.y + std::tan(3 * z.y)), z.y - h * std::sin(z.x + std::tan(3 * z.x))};
    plot_popcorn_point();
}

static int popcorn_old_step() {
    classic_popcorn();
    return popcorn_escape(false);
}

static int popcorn_classic_step() {
    classic_popcorn();
    return popcorn_escape(true);
}

// The general step with h = p1 + i p2, K = p3 + i p4 and the four functions.
int popcorn_step() {
    Calc& c = calc;
    const Complex z = c.z_old, h = c.c_param, k = c.c_param2;
    Complex a = fn2(z.y * k);
    a.x += z.y;
    a = fn1(a) * h;
    Complex b = fn4(z.x * k);
    b.x += z.x;
    b = fn3(b) * h;
    c.z_new = {z.x - a.x - b.y, z.y - b.x - a.y};
    plot_popcorn_point();
    return popcorn_escape(true);
}

int popcorn_setup() {
    const double* p = fractal_opts.params;
    const bool classic = fn_index(0) == FN_SIN && fn_index(1) == FN_TAN && fn_index(2) == FN_SIN &&
                         fn_index(3) == FN_TAN && std::fabs(p[2] - 3.0) < 0.0001 && p[3] == 0 && p[1] == 0;
    escape.popcorn_plots = current_record.family == FAMILY_POPCORN;
    if (fractal_opts.image_release <= LAST_OLD_POPCORN)
        current_record.orbit_step = popcorn_old_step;
    else if (classic && run_opts.debugflag == DEBUG_FORMULA_TRACE)
        current_record.orbit_step = popcorn_classic_step;
    else
        current_record.orbit_step = popcorn_step;
    if (classic && (current_type == T_POPCORNJUL || current_type == T_POPCORNJUL_FP)) calc.symmetry_code = ORIGIN;
    // The attractor search runs the orbit without plotting it.
    const bool plots = escape.popcorn_plots;
    escape.popcorn_plots = false;
    find_attractor({0, 0});
    escape.popcorn_plots = plots;
    return 1;
}

//-----------------------------------------------------------------------------
// [SECTION] The specialised standard loops of these steps
//-----------------------------------------------------------------------------

static const LoopRow rows[] = {
    loop_any_test<LambdaFnOrbit>(lambdafn_step),
    loop_any_test<LambdaFnYOrbit>(lambdafn_y_step),
    loop_any_test<LambdaExpOrbit>(lambda_exp_step),
    loops_per_test<FnPlusSquareOrbit>(fn_zsqrd_step),
    loops_per_test<FnPlusExpOrbit>(fn_exp_step),
    loops_per_test<FnPlusPixelOrbit>(fn_pix_step),
    loops_per_test<SquareFnOrbit>(sqr_fn_step),
    loops_per_test<SquareRecipFnOrbit>(sqr_recip_fn_step),
    loops_per_test<FnOfSquareOrbit>(fn_zz_step),
    loops_per_test<FnTimesFnOrbit>(fn_times_fn_step),
    loops_per_test<FnPlusFnOrbit>(fn_plus_fn_step),
    loops_per_test<FnPlusFnSumOrbit>(fn_plus_fn_sum_step),
    loops_per_test<FnPlusFnDifferenceOrbit>(fn_plus_fn_difference_step),
    loops_per_test<FnZPlusZOrbit>(fn_z_plus_z_step),
    loops_per_test<FnZPlusZSumOrbit>(fn_z_plus_z_sum_step),
    loops_per_test<FnZPlusZDifferenceOrbit>(fn_z_plus_z_difference_step),
    loops_per_test<LambdaFnFnOrbit>(lambda_fnfn_step),
    loops_per_test<JuliaFnFnOrbit>(julia_fnfn_step),
    loops_per_test<MarksPowerOrbit>(marksmandelpwr_step),
    loops_per_test<TimsErrorOrbit>(tims_error_step),
};
const LoopTable function_type_loops = {rows, (int)std::size(rows)};

}  // namespace fractals
