// The integer fixed-point forms of the function table's entries, with F fraction bits
// (engine::geom.fixed_shift at call time): native 16.16 trigonometry, the guarded
// divisions, and the forms that go through floating point.
#include <cmath>
#include <cstdint>

#include "engine/calc.h"
#include "engine/geometry.h"
#include "engine/settings.h"
#include "fractals/function_routines.h"

namespace fractals {

// Each table function rewrites its operand in place, and most work in one of two ways. The
// trigonometric ones convert the parts to 16.16, combine real sines and hyperbolic sines, and
// scale the products or quotients back to F bits; others go through the floating-point routine and
// convert its result. Failed guards leave the operand unchanged, so callers learn of a failure
// only from the shared overflow flag, where it is set. This variable is a side result: sqr_fixed
// leaves the squared modulus in its x.
FixedComplex last_sqr_fixed{0, 0};

// The product is formed in double, so it cannot overflow an int. With n = 16, 98304 (1.5) times
// 131072 (2.0) gives 196608 (3.0).
int32_t fixed_mul(int32_t a, int32_t b, int n) {
    return fixed_from_double(static_cast<double>(a) * b / std::ldexp(1.0, n));
}

int32_t fixed_div(int32_t a, int32_t b, int n) {
    // A zero divisor goes on as NaN or a signed infinity, so fixed_from_double decides the result.
    if (b == 0) return fixed_from_double(a == 0 ? NAN : (a > 0 ? INFINITY : -INFINITY));
    return fixed_from_double(static_cast<double>(a) / b * std::ldexp(1.0, n));
}

// The 64-bit argument leaves room for the doubled angles of the tangent family.
int32_t sin16(int64_t a) { return fixed_from_double(std::sin(a / 65536.0) * 65536.0); }
int32_t cos16(int64_t a) { return fixed_from_double(std::cos(a / 65536.0) * 65536.0); }
int32_t sinh16(int64_t a) { return fixed_from_double(std::sinh(a / 65536.0) * 65536.0); }
int32_t cosh16(int64_t a) { return fixed_from_double(std::cosh(a / 65536.0) * 65536.0); }

namespace {

int shift() { return engine::geom.fixed_shift; }

// A part with F fraction bits as 16.16 (arithmetic shift).
int64_t to16(int32_t v) {
    // With F = 24 the low 8 bits are dropped; with F = 12 the value moves up 4 bits, widened first
    // so that it cannot overflow.
    const int f = shift();
    return f >= 16 ? static_cast<int64_t>(v) >> (f - 16) : static_cast<int64_t>(v) << (16 - f);
}

// Two 16.16 factors to a product with F fraction bits.
int32_t mul16(int32_t p, int32_t q) { return fixed_mul(p, q, 32 - shift()); }

int32_t clamp64(int64_t v) { return fixed_from_double(static_cast<double>(v)); }

// The integer denominator guard of recip, tan, tanh, cotan and cotanh: true when the
// operand is to be left unchanged. Release 1920 and before never set the flag here.
bool fixed_guard_fails(int32_t denominator, bool recip) {
    auto& calc = engine::calc;
    if (engine::fractal_opts.image_release > engine::LAST_OLD_DIVIDE_OVERFLOW) {
        // A flag already set also fails the guard, even when the denominator is not zero.
        if (denominator == 0 || calc.overflow) {
            calc.overflow = true;
            return true;
        }
        return false;
    }
    return recip ? denominator <= 0 : denominator == 0;
}

// The circular values of one doubled part and the hyperbolic values of the other.
struct DoubledTrig {
    int32_t sin_c, cos_c, sinh_h, cosh_h;
};
DoubledTrig doubled_trig(int32_t circular, int32_t hyperbolic) {
    // Doubling happens after widening, so a large operand does not wrap.
    const int64_t c = 2 * to16(circular), h = 2 * to16(hyperbolic);
    return {sin16(c), cos16(c), sinh16(h), cosh16(h)};
}

// The inputs are all 16.16, so their scales cancel and the quotient takes its F bits from the
// division: 65536 / 131072 becomes 0.5 in F bits.
void divide_parts(FixedComplex& z, int32_t re, int32_t im, int32_t denominator, bool negate_im) {
    const int f = shift();
    const int32_t x = fixed_div(re, denominator, f);
    const int32_t y = fixed_div(im, denominator, f);
    z = {x, negate_im ? -y : y};
}

// Through floating point: the result must fit the fixed-point range, else only the flag
// is set and the operand is left as it was.
void through_float(FixedComplex& z, FloatFunction fn) {
    const double scale = std::ldexp(1.0, shift());
    engine::Complex w{z.x / scale, z.y / scale};
    fn(w);
    const double limit = 2147483647.0 / scale;
    // Written as a negated comparison so that NaN is rejected as well, before the casts below.
    if (!(std::fabs(w.x) < limit) || !(std::fabs(w.y) < limit)) {
        engine::calc.overflow = true;
        return;
    }
    z = {static_cast<int32_t>(w.x * scale), static_cast<int32_t>(w.y * scale)};
}

int64_t floor_part(int64_t v) {
    const int f = shift();
    // The arithmetic shift rounds toward minus infinity: with F = 16, -98304 (-1.5) shifts to -2
    // and returns -131072.
    return (v >> f) * (int64_t{1} << f);
}

}  // namespace

void sin_fixed(FixedComplex& z) {
    // Both parts are copied first, since each result needs both of them.
    const int64_t x = to16(z.x), y = to16(z.y);
    z = {mul16(sin16(x), cosh16(y)), mul16(cos16(x), sinh16(y))};
}

// The conjugate of the cosine: only the sign of the imaginary part differs from cos_fixed.
void cosxx_fixed(FixedComplex& z) {
    cos_fixed(z);
    z.y = -z.y;
}

void sinh_fixed(FixedComplex& z) {
    const int64_t x = to16(z.x), y = to16(z.y);
    z = {mul16(sinh16(x), cos16(y)), mul16(cosh16(x), sin16(y))};
}

void cosh_fixed(FixedComplex& z) {
    const int64_t x = to16(z.x), y = to16(z.y);
    z = {mul16(cosh16(x), cos16(y)), mul16(sinh16(x), sin16(y))};
}

void exp_fixed(FixedComplex& z) { through_float(z, exp_fp); }
void log_fixed(FixedComplex& z) { through_float(z, log_fp); }

void sqr_fixed(FixedComplex& z) {
    const int f = shift();
    const int32_t xx = fixed_mul(z.x, z.x, f), yy = fixed_mul(z.y, z.y, f);
    const int32_t xy = fixed_mul(z.x, z.y, f);
    last_sqr_fixed = {clamp64(int64_t{xx} + yy), 0};
    // The doubling is done in 64 bits, because 2xy can exceed the 32-bit range when xy itself
    // fits.
    z = {clamp64(int64_t{xx} - yy), clamp64(2 * int64_t{xy})};
}

// Computes the conjugate over the squared modulus; the guard must come before either division.
void recip_fixed(FixedComplex& z) {
    const int f = shift();
    const int32_t d = clamp64(int64_t{fixed_mul(z.x, z.x, f)} + fixed_mul(z.y, z.y, f));
    if (fixed_guard_fails(d, true)) return;
    z = {fixed_div(z.x, d, f), -fixed_div(z.y, d, f)};
}

void ident_fixed(FixedComplex&) {}

void cos_fixed(FixedComplex& z) {
    const int64_t x = to16(z.x), y = to16(z.y);
    z = {mul16(cos16(x), cosh16(y)), -mul16(sin16(x), sinh16(y))};
}

// Uses the double-angle form: sin 2x and sinh 2y over cos 2x + cosh 2y, which needs a single real
// denominator.
void tan_fixed(FixedComplex& z) {
    const DoubledTrig t = doubled_trig(z.x, z.y);
    const int32_t d = clamp64(int64_t{t.cos_c} + t.cosh_h);
    if (fixed_guard_fails(d, false)) return;
    divide_parts(z, t.sin_c, t.sinh_h, d, false);
}

void tanh_fixed(FixedComplex& z) {
    // The parts are swapped against tan_fixed: here y is the circular angle and x the hyperbolic
    // one.
    const DoubledTrig t = doubled_trig(z.y, z.x);
    const int32_t d = clamp64(int64_t{t.cosh_h} + t.cos_c);
    if (fixed_guard_fails(d, false)) return;
    divide_parts(z, t.sinh_h, t.sin_c, d, false);
}

void cotan_fixed(FixedComplex& z) {
    const DoubledTrig t = doubled_trig(z.x, z.y);
    // At z = 0 both terms are 1.0 and the denominator is 0, which the guard catches.
    const int32_t d = clamp64(int64_t{t.cosh_h} - t.cos_c);
    if (fixed_guard_fails(d, false)) return;
    divide_parts(z, t.sin_c, t.sinh_h, d, true);
}

void cotanh_fixed(FixedComplex& z) {
    const DoubledTrig t = doubled_trig(z.y, z.x);
    const int32_t d = clamp64(int64_t{t.cosh_h} - t.cos_c);
    if (fixed_guard_fails(d, false)) return;
    divide_parts(z, t.sinh_h, t.sin_c, d, true);
}

void flip_fixed(FixedComplex& z) { z = {z.y, z.x}; }
void conj_fixed(FixedComplex& z) { z.y = clamp64(-int64_t{z.y}); }
void zero_fixed(FixedComplex& z) { z = {0, 0}; }

void asin_fixed(FixedComplex& z) { through_float(z, asin_fp); }
void asinh_fixed(FixedComplex& z) { through_float(z, asinh_fp); }
void acos_fixed(FixedComplex& z) { through_float(z, acos_fp); }
void acosh_fixed(FixedComplex& z) { through_float(z, acosh_fp); }
void atan_fixed(FixedComplex& z) { through_float(z, atan_fp); }
void atanh_fixed(FixedComplex& z) { through_float(z, atanh_fp); }
void cabs_fixed(FixedComplex& z) { through_float(z, cabs_fp); }

void abs_fixed(FixedComplex& z) {
    // Widened first, since the size of the most negative int32_t does not fit in 32 bits.
    z = {clamp64(std::abs(int64_t{z.x})), clamp64(std::abs(int64_t{z.y}))};
}

// Halves the angle and takes the root of the modulus, as the fourth root of xx + yy. For z = 4 the
// squared modulus is 16, r is 2 and the angle 0, giving 2. The halved angle lies within a quarter
// turn of zero, which selects the root on the right-hand side.
void sqrt_fixed(FixedComplex& z) {
    const int f = shift();
    const double scale = std::ldexp(1.0, f);
    const int32_t xx = fixed_mul(z.x, z.x, f), yy = fixed_mul(z.y, z.y, f);
    const double theta = std::atan2(z.y / scale, z.x / scale) / 2;
    const int64_t theta16 = static_cast<int64_t>(theta * 65536.0);
    const int32_t r = fixed_from_double(std::sqrt(std::sqrt((double(xx) + yy) / scale)) * scale);
    // The cosine and sine come back as 16.16 and must be brought to F bits before the
    // multiplication by r.
    const int32_t c = clamp64(f >= 16 ? int64_t{cos16(theta16)} << (f - 16) : cos16(theta16) >> (16 - f));
    const int32_t s = clamp64(f >= 16 ? int64_t{sin16(theta16)} << (f - 16) : sin16(theta16) >> (16 - f));
    z = {fixed_mul(c, r, f), fixed_mul(s, r, f)};
}

void floor_fixed(FixedComplex& z) { z = {clamp64(floor_part(z.x)), clamp64(floor_part(z.y))}; }

void ceil_fixed(FixedComplex& z) {
    // Ceiling is the negated floor of the negated value: 1.25 becomes -1.25, floors to -2 and
    // returns 2.
    z = {clamp64(-floor_part(-int64_t{z.x})), clamp64(-floor_part(-int64_t{z.y}))};
}

void trunc_fixed(FixedComplex& z) {
    const int f = shift();
    auto part = [f](int32_t v) {
        const int64_t sign = (v > 0) - (v < 0);
        // The size is cut and the sign put back, so -1.5 gives -1 where floor_fixed gives -2.
        return clamp64(sign * ((std::abs(int64_t{v}) >> f) << f));
    };
    z = {part(z.x), part(z.y)};
}

// Halves round upward: 1.5 gives 2 and -1.5 gives -1. The shift must be at least 1.
void round_fixed(FixedComplex& z) {
    const int64_t half = int64_t{1} << (shift() - 1);
    z = {clamp64(floor_part(z.x + half)), clamp64(floor_part(z.y + half))};
}

void one_fixed(FixedComplex& z) { z = {clamp64(int64_t{1} << shift()), 0}; }

}  // namespace fractals
