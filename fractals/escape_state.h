// Values the orbit functions keep between their set-up, their pixel start and their steps,
// and the complex arithmetic they share (powers, logarithm, exponential, division).
#pragma once

#include <climits>
#include <cmath>

#include "engine/complex.h"

namespace fractals {

using engine::Complex;

struct PixelLoop;
using OrbitLoop = int (*)(PixelLoop&);

// The standard loop chosen for an orbit step and bailout test (standard_pixel finds it again
// when either changes, or the table-driven loop is asked for).
struct ChosenLoop {
    int (*step)() = nullptr;
    int (*test)() = nullptr;
    bool table = false;
    OrbitLoop loop = nullptr;
};
// The calling thread's cache (worker threads run the standard loop too).
ChosenLoop& chosen_loop_cache();

constexpr int STATIC_ROOTS = 16;   // Newton roots held without an allocation
constexpr double TINY_DIVISOR = 1.1754943508222875e-38;  // 2^-126: smaller divisors escape

struct EscapeState {
    // Power and polynomial types.
    int power = 2;                 // n = trunc(p3)
    Complex coefficient{};         // k of the marks types
    // Phoenix types.
    int degree = 0;                // 0, the power z^(d-1) (d >= 2) or z^(|d|-2) (d <= -3)
    int degree_kind = 0;           // 0, +1 (d >= 2), -1 (d <= -3)
    Complex z_prev{};              // the previous orbit value
    // Newton and Halley.
    int roots_count = 0;           // entries of roots (the degree)
    Complex* roots = nullptr;      // static_roots or an allocated table
    Complex static_roots[STATIC_ROOTS]{};
    bool stripes = false;          // newtbasin: alternate shades by iteration
    double threshold = 0;          // convergence distance (squared)
    double d1overd = 0, roverd = 0;
    Complex cdegree{}, croot{};    // complexnewton's degree and root
    Complex relax{};               // halley's relaxation coefficient
    double epsilon = 0;            // halley's convergence limit
    // Magnet 2 constants: 3(c - 1), 3(c - 2), (c - 1)(c - 2).
    Complex cm1x3{}, cm2x3{}, cm1cm2{};
    // Quaternion and hypercomplex: the j and k parts of the orbit, the constant.
    double qj = 0, qk = 0;
    double qc[4] = {0, 0, 0, 0};
    // Popcorn: the step plots its orbit points (the popcorn plotter).
    bool popcorn_plots = false;
    // fn+fn: the second term (fn2, or z^2 for sqr).
    Complex (*second_term)(Complex) = nullptr;
};
extern EscapeState escape;

// Complex arithmetic of the orbit functions, kept apart from other complex helpers.
namespace escape_math {

// A parameter taken as a whole number: truncated toward zero, held within int.
inline int whole(double v) {
    if (!(v == v)) return 0;
    if (v >= (double)INT_MAX) return INT_MAX;
    if (v <= (double)INT_MIN) return INT_MIN;
    return (int)v;
}

inline Complex csqr(Complex z) { return {z.x * z.x - z.y * z.y, 2.0 * z.x * z.y}; }

// a / b; the caller guards a tiny divisor.
inline Complex cdiv(Complex a, Complex b) {
    const double d = b.x * b.x + b.y * b.y;
    return {(a.x * b.x + a.y * b.y) / d, (a.y * b.x - a.x * b.y) / d};
}

// z^n by repeated squaring; a negative n gives the reciprocal (0 for z = 0).
inline Complex cpower(Complex z, int n) {
    if (n < 0) {
        Complex r = cpower(z, n == INT_MIN ? INT_MAX : -n);
        const double d = r.x * r.x + r.y * r.y;
        if (d == 0) return {0, 0};
        return {r.x / d, -r.y / d};
    }
    Complex result = (n & 1) ? z : Complex{1, 0};
    Complex t = z;
    unsigned e = (unsigned)n >> 1;
    while (e) {
        t = csqr(t);
        if (e & 1) result = result * t;
        e >>= 1;
    }
    return result;
}

// z^n by repeated multiplication for the small degrees, by squaring above.
inline Complex cpower_multiplied(Complex z, int n) {
    if (n > 64) return cpower(z, n);
    Complex r = {1, 0};
    for (int i = 0; i < n; i++) r = r * z;
    return r;
}

inline Complex clog(Complex z) { return {0.5 * std::log(z.x * z.x + z.y * z.y), std::atan2(z.y, z.x)}; }

inline Complex cexp(Complex z) {
    const double e = std::exp(z.x);
    return {e * std::cos(z.y), e * std::sin(z.y)};
}

// z^w = e^(w log z); 0 for z = 0.
inline Complex cpow(Complex z, Complex w) {
    if (z.x == 0 && z.y == 0) return {0, 0};
    return cexp(w * clog(z));
}

inline bool finite(Complex z) { return std::isfinite(z.x) && std::isfinite(z.y); }

}  // namespace escape_math
}  // namespace fractals
