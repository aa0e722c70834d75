// The value arithmetic of formula operations in floating point and fixed point, shared by the
// operation-list interpreter (executor.cpp) and the compiled form (compiled_formula.cpp), so
// that both compute every result with the same expressions in the same order.
#pragma once

#include <cmath>
#include <cstdint>

#include "engine/calc.h"
#include "formula/machine.h"

namespace formula::arith {

using engine::Complex;

// ---- Floating point ------------------------------------------------------------------------

inline Complex f_add(Complex a, Complex b) { return a + b; }
inline Complex f_sub(Complex a, Complex b) { return a - b; }
inline Complex f_neg(Complex a) { return {-a.x, -a.y}; }
inline Complex f_mul(Complex a, Complex b) { return {a.x * b.x - a.y * b.y, a.y * b.x + a.x * b.y}; }
inline Complex f_div(Complex a, Complex b) {
    const double mod = b.x * b.x + b.y * b.y;
    return {(a.x * b.x + a.y * b.y) / mod, (a.y * b.x - a.x * b.y) / mod};
}
inline Complex complex_power(Complex base, Complex exponent, bool zero_shortcut) {
    if (zero_shortcut && base.x == 0 && base.y == 0) return {0, 0};
    const double lx = std::log(std::sqrt(base.x * base.x + base.y * base.y)), ly = std::atan2(base.y, base.x);
    const double ex = exponent.x * lx - exponent.y * ly, ey = exponent.x * ly + exponent.y * lx;
    const double r = std::exp(ex);
    return {r * std::cos(ey), r * std::sin(ey)};
}
inline Complex f_power(Complex a, Complex b) { return complex_power(a, b, !machine.compat_power); }
inline Complex f_modulus(Complex a) { return {a.x * a.x + a.y * a.y, 0}; }
inline Complex f_truth(bool result) { return {result ? 1.0 : 0.0, 0}; }

// ---- Fixed point ---------------------------------------------------------------------------

// Additions wrap like the 32-bit registers they model.
inline int32_t wrap_add(int32_t a, int32_t b) { return (int32_t)((uint32_t)a + (uint32_t)b); }
inline int32_t wrap_sub(int32_t a, int32_t b) { return (int32_t)((uint32_t)a - (uint32_t)b); }
inline int32_t wrap_neg(int32_t a) { return (int32_t)(0u - (uint32_t)a); }
// fractals::fixed_mul with the scale kept in the machine: the same double product, the same
// truncation and overflow rule, without recomputing 2^F on every call.
inline int32_t mul(int32_t a, int32_t b) {
    return fractals::fixed_from_double(static_cast<double>(a) * b * machine.inverse_fudge);
}

inline FixedComplex l_add(FixedComplex a, FixedComplex b) { return {wrap_add(a.x, b.x), wrap_add(a.y, b.y)}; }
inline FixedComplex l_sub(FixedComplex a, FixedComplex b) { return {wrap_sub(a.x, b.x), wrap_sub(a.y, b.y)}; }
inline FixedComplex l_neg(FixedComplex a) { return {wrap_neg(a.x), wrap_neg(a.y)}; }
inline FixedComplex l_mul(FixedComplex a, FixedComplex b) {
    return {wrap_sub(mul(a.x, b.x), mul(a.y, b.y)), wrap_add(mul(a.y, b.x), mul(a.x, b.y))};
}
// The quotient from 64-bit products: the divisor's squared modulus would overflow 32 bits
// for any divisor beyond the square root of the fixed-point range.
inline FixedComplex l_div(FixedComplex a, FixedComplex b) {
    const int64_t mod = (int64_t)b.x * b.x + (int64_t)b.y * b.y;
    if (mod == 0) {
        engine::calc.overflow = true;  // a zero divisor: the orbit ends
        return {0, 0};
    }
    const long double re = (long double)((int64_t)a.x * b.x) + (long double)((int64_t)a.y * b.y);
    const long double im = (long double)((int64_t)a.y * b.x) - (long double)((int64_t)a.x * b.y);
    const long double x = re * machine.fudge / mod, y = im * machine.fudge / mod;
    if (!(std::fabs(x) < 2147483647.0L && std::fabs(y) < 2147483647.0L)) {
        engine::calc.overflow = true;
        return {0, 0};
    }
    return {(int32_t)x, (int32_t)y};
}
inline FixedComplex l_power(FixedComplex a, FixedComplex b) {
    const Machine& m = machine;
    const Complex base{from_fudged(a.x), from_fudged(a.y)};
    const Complex exponent{from_fudged(b.x), from_fudged(b.y)};
    const Complex r = complex_power(base, exponent, !m.compat_power);
    if (!(std::fabs(r.x) < m.fudge_limit && std::fabs(r.y) < m.fudge_limit)) {
        engine::calc.overflow = true;
        return {0, 0};
    }
    return {(int32_t)(r.x * m.fudge), (int32_t)(r.y * m.fudge)};
}
inline FixedComplex l_modulus(FixedComplex a) {
    const int32_t r = wrap_add(mul(a.x, a.x), mul(a.y, a.y));
    if (r < 0) engine::calc.overflow = true;
    return {r, 0};
}
// Old images: the product of the two arguments' parts.
inline FixedComplex l_old_modulus(FixedComplex second, FixedComplex top) {
    const int32_t r = wrap_add(mul(second.x, top.x), mul(second.y, top.y));
    if (r < 0) engine::calc.overflow = true;
    return {r, 0};
}
inline FixedComplex l_truth(bool result) { return {result ? (int32_t)machine.fudge : 0, 0}; }

}  // namespace formula::arith
