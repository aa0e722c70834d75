// The floating-point forms of the function table's entries: each works in place on a
// double-precision complex value; trouble is signalled only through the overflow flag.
#include <cfloat>
#include <cmath>
#include <cstdint>

#include "engine/calc.h"
#include "engine/settings.h"
#include "fractals/function_routines.h"

namespace fractals {

using engine::Complex;

// Complex elementary functions are built here from real sin, cosh, log and atan2 on the two parts.
// The inverse functions go through the logarithm and mostly the square root, using by-value
// wrappers so that the calls nest in one expression. Reciprocal and the tangent family check their
// denominator before dividing, while atan and atanh settle operands on the axes first, atan
// passing imaginary ones on to atanh. Squaring also leaves a value in last_sqr, which the next
// squaring overwrites.
engine::Complex last_sqr{0, 0};

namespace {

// Release 1920 and before left the overflow flag alone when a denominator vanished.
bool guard_fails(double denominator) {
    // The test is written as "greater than", so a NaN denominator fails it too, as do denormal
    // values.
    if (std::fabs(denominator) > DBL_MIN) return false;
    if (engine::fractal_opts.image_release > engine::LAST_OLD_DIVIDE_OVERFLOW) engine::calc.overflow = true;
    return true;
}

// Multiplies by the conjugate of b over |b|^2, with no check for zero. The callers filter out the
// exact zero divisors first: z = 1 in atanh and z = i in atan.
Complex divide(Complex a, Complex b) {
    const double d = b.x * b.x + b.y * b.y;
    return {(a.x * b.x + a.y * b.y) / d, (a.y * b.x - a.x * b.y) / d};
}

Complex complex_log(Complex z) { log_fp(z); return z; }
Complex complex_sqrt(Complex z) { sqrt_fp(z); return z; }
Complex times_minus_i(Complex z) { return {z.y, -z.x}; }
Complex times_i(Complex z) { return {-z.y, z.x}; }

// A part truncated toward zero through a 32-bit integer; outside that range it is clamped.
double trunc32(double v) {
    // Converting NaN or an out-of-range double to int32_t is undefined in C++, so these cases are
    // settled before the cast. The overflow flag is not touched.
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return 2147483647.0;
    if (v <= -2147483648.0) return -2147483648.0;
    return static_cast<double>(static_cast<int32_t>(v));
}

}  // namespace

void sin_fp(Complex& z) {
    const double x = z.x, y = z.y;
    z = {std::sin(x) * std::cosh(y), std::cos(x) * std::sinh(y)};
}

void cosxx_fp(Complex& z) {
    const double x = z.x, y = z.y;
    // The imaginary part has the opposite sign to cos_fp, so the result is the conjugate of the
    // cosine.
    z = {std::cos(x) * std::cosh(y), std::sin(x) * std::sinh(y)};
}

void sinh_fp(Complex& z) {
    const double x = z.x, y = z.y;
    z = {std::sinh(x) * std::cos(y), std::cosh(x) * std::sin(y)};
}

void cosh_fp(Complex& z) {
    const double x = z.x, y = z.y;
    z = {std::cosh(x) * std::cos(y), std::sinh(x) * std::sin(y)};
}

void exp_fp(Complex& z) {
    const double e = std::exp(z.x), y = z.y;
    z = {e * std::cos(y), e * std::sin(y)};
}

void log_fp(Complex& z) {
    const double x = z.x, y = z.y;
    // Zero gives a real part of minus infinity and an imaginary part of 0, without setting the
    // overflow flag. The angle lies between -pi and pi.
    z = {std::log(std::sqrt(x * x + y * y)), std::atan2(y, x)};
}

void sqr_fp(Complex& z) {
    const double x = z.x, y = z.y, xx = x * x, yy = y * y;
    // Keeps |z|^2 of the operand, not of the result: 3+4i stores 25 and becomes -7+24i.
    last_sqr = {xx + yy, 0};
    z = {xx - yy, 2 * x * y};
}

void recip_fp(Complex& z) {
    const double d = z.x * z.x + z.y * z.y;
    // A vanishing denominator leaves z as it was.
    if (guard_fails(d)) return;
    z = {z.x / d, -z.y / d};
}

void ident_fp(Complex&) {}

void cos_fp(Complex& z) {
    const double x = z.x, y = z.y;
    z = {std::cos(x) * std::cosh(y), -std::sin(x) * std::sinh(y)};
}

// tan, tanh, cotan and cotanh double the operand first; a failed guard leaves it doubled.
void tan_fp(Complex& z) {
    z.x *= 2, z.y *= 2;
    const double d = std::cos(z.x) + std::cosh(z.y);
    if (guard_fails(d)) return;
    z = {std::sin(z.x) / d, std::sinh(z.y) / d};
}

void tanh_fp(Complex& z) {
    z.x *= 2, z.y *= 2;
    const double d = std::cosh(z.x) + std::cos(z.y);
    if (guard_fails(d)) return;
    z = {std::sinh(z.x) / d, std::sin(z.y) / d};
}

void cotan_fp(Complex& z) {
    z.x *= 2, z.y *= 2;
    // At z = 0 this is 1 - 1 = 0, so the guard fails and z stays 0.
    const double d = std::cosh(z.y) - std::cos(z.x);
    if (guard_fails(d)) return;
    z = {std::sin(z.x) / d, -std::sinh(z.y) / d};
}

void cotanh_fp(Complex& z) {
    z.x *= 2, z.y *= 2;
    const double d = std::cosh(z.x) - std::cos(z.y);
    if (guard_fails(d)) return;
    z = {std::sinh(z.x) / d, -std::sin(z.y) / d};
}

void flip_fp(Complex& z) { z = {z.y, z.x}; }
void conj_fp(Complex& z) { z.y = -z.y; }
void zero_fp(Complex& z) { z = {0, 0}; }

void asin_fp(Complex& z) {
    const Complex one_minus_sq = Complex{1, 0} - z * z;
    // Evaluates -i log(iz + sqrt(1 - z^2)).
    z = times_minus_i(complex_log(times_i(z) + complex_sqrt(one_minus_sq)));
}

void asinh_fp(Complex& z) {
    z = complex_log(z + complex_sqrt(z * z + Complex{1, 0}));
}

void acos_fp(Complex& z) {
    // The same logarithm as acosh_fp, turned by -i.
    z = times_minus_i(complex_log(z + complex_sqrt(z * z - Complex{1, 0})));
}

void acosh_fp(Complex& z) {
    z = complex_log(z + complex_sqrt(z * z - Complex{1, 0}));
}

void atan_fp(Complex& z) {
    if (z.x == 0 && z.y == 0) return;
    if (z.y == 0) {
        z.x = std::atan(z.x);
        return;
    }
    if (z.x == 0) {
        // On the imaginary axis atan(iy) = i atanh(y), so the real atanh branches apply. At y = 1
        // or -1 atanh returns its operand, and z comes back unchanged.
        Complex w{z.y, 0};
        atanh_fp(w);
        z = times_i(w);
        return;
    }
    const Complex iz = times_i(z);
    const Complex q = complex_log(divide(Complex{1, 0} - iz, Complex{1, 0} + iz));
    // Multiplies the logarithm by i/2, which swaps the parts and negates the new real one.
    z = {-q.y / 2, q.x / 2};
}

void atanh_fp(Complex& z) {
    if (z.x == 0) {
        z = {0, std::atan(z.y)};
        return;
    }
    if (z.y == 0) {
        // At the poles 1 and -1 the operand is returned unchanged, before either division below
        // could meet a zero.
        if (std::fabs(z.x) == 1) return;
        if (std::fabs(z.x) < 1) {
            z.x = 0.5 * std::log((1 + z.x) / (1 - z.x));
            return;
        }
    }
    // Real operands beyond 1 in size also arrive here, because their quotient is negative and
    // needs the complex logarithm: z = 2 gives -3, hence a real part of ln(3)/2, about 0.549.
    const Complex q = complex_log(divide(Complex{1, 0} + z, Complex{1, 0} - z));
    z = 0.5 * q;
}

void cabs_fp(Complex& z) { z = {std::sqrt(z.x * z.x + z.y * z.y), 0}; }
void abs_fp(Complex& z) { z = {std::fabs(z.x), std::fabs(z.y)}; }

void sqrt_fp(Complex& z) {
    if (z.x == 0 && z.y == 0) return;
    // Two roots give the square root of |z|, and the angle is halved: -4 has r = 2 and theta =
    // pi/2, giving 2i up to rounding.
    const double r = std::sqrt(std::sqrt(z.x * z.x + z.y * z.y));
    const double theta = std::atan2(z.y, z.x) / 2;
    z = {r * std::cos(theta), r * std::sin(theta)};
}

void floor_fp(Complex& z) { z = {std::floor(z.x), std::floor(z.y)}; }
void ceil_fp(Complex& z) { z = {std::ceil(z.x), std::ceil(z.y)}; }
void trunc_fp(Complex& z) { z = {trunc32(z.x), trunc32(z.y)}; }
// Halves go upward, not away from zero: 2.5 becomes 3 and -2.5 becomes -2.
void round_fp(Complex& z) { z = {std::floor(z.x + 0.5), std::floor(z.y + 0.5)}; }
void one_fp(Complex& z) { z = {1, 0}; }

}  // namespace fractals
