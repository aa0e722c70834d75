// Functions of big floats: reciprocal and division (Newton from a double start), the natural
// logarithm (Newton on the exponential), the exponential (powers of 2 split off, a halved
// argument's series, squarings), sine and cosine together, the two-argument arc tangent,
// and the complex logarithm, product and power built on them.
#include <cmath>
#include <cstring>

#include "engine/big_limbs.h"
#include "engine/big_numbers.h"

namespace engine {

namespace {

// Temporaries from the work-area stack, released when the holder goes.
struct Temps {
    int mark;
    Temps() : mark(stack_mark()) {}
    ~Temps() { stack_release(mark); }
    Temps(const Temps&) = delete;
    Temps& operator=(const Temps&) = delete;
    bf_t get() { return alloc_bf(); }
};

// Newton steps from a double's 50 bits to the whole mantissa, with one to spare.
int newton_steps() {
    const int bits = 8 * (big.bf_length - 2);
    int steps = 1;
    for (int b = 48; b < bits; b *= 2) steps++;
    return steps;
}

// Value of a as mantissa_double * 256^exponent, for starting values beyond the double range.
double split(const_bf a, int* exponent) {
    *exponent = bf_exponent(a);
    const int L = big.bf_length;
    std::uint8_t t[limbs::MAX_BYTES + 8];
    std::memcpy(t, a, static_cast<std::size_t>(L));
    const std::int16_t zero = 0;
    std::memcpy(t + L, &zero, 2);
    return bf_to_double(t);
}

// Cached constants, computed again when the length changes.
struct Constant {
    std::uint8_t value[limbs::MAX_BYTES + 8];
    int length = 0;
};
Constant ln2_cache, pi_cache;

// atan(1/n) = sum (-1)^k / ((2k+1) n^(2k+1)), for n*n below 65536.
void atan_inverse(bf_t r, int n, bf_t power, bf_t term) {
    int_to_bf(power, 1);
    bf_div_int_in(power, static_cast<std::uint16_t>(n));
    bf_copy(r, power);
    const int floor_exp = bf_exponent(power) - big.bf_length;
    for (int k = 1; k < 60000; k++) {
        bf_div_int_in(power, static_cast<std::uint16_t>(n * n));
        if (!bf_not_zero(power) || bf_exponent(power) < floor_exp) break;
        bf_div_int(term, power, static_cast<std::uint16_t>(2 * k + 1));
        if (k & 1) bf_sub_in(r, term);
        else bf_add_in(r, term);
    }
}

}  // namespace

const_bf bf_ln2() {
    if (ln2_cache.length != big.bf_length) {
        Temps t;
        bf_t power = t.get(), term = t.get();
        // ln 2 = 2 atanh(1/3) = 2 sum 1 / ((2k+1) 3^(2k+1)).
        bf_t r = ln2_cache.value;
        int_to_bf(power, 1);
        bf_div_int_in(power, 3);
        bf_copy(r, power);
        const int floor_exp = -big.bf_length;
        for (int k = 1; k < 60000; k++) {
            bf_div_int_in(power, 9);
            if (!bf_not_zero(power) || bf_exponent(power) < floor_exp) break;
            bf_div_int(term, power, static_cast<std::uint16_t>(2 * k + 1));
            bf_add_in(r, term);
        }
        bf_double_in(r);
        ln2_cache.length = big.bf_length;
    }
    return ln2_cache.value;
}

const_bf bf_pi() {
    if (pi_cache.length != big.bf_length) {
        Temps t;
        bf_t a = t.get(), b = t.get(), power = t.get(), term = t.get();
        // pi = 16 atan(1/5) - 4 atan(1/239).
        atan_inverse(a, 5, power, term);
        atan_inverse(b, 239, power, term);
        bf_mul_int_in(a, 16);
        bf_mul_int_in(b, 4);
        bf_sub(pi_cache.value, a, b);
        pi_cache.length = big.bf_length;
    }
    return pi_cache.value;
}

void bf_reciprocal(bf_t r, const_bf a) {
    if (!bf_not_zero(a)) {
        bf_max(r);
        return;
    }
    Temps t;
    bf_t y = t.get(), e = t.get(), u = t.get();
    int ex = 0;
    const double m = split(a, &ex);
    double_to_bf(y, 1.0 / m);
    bf_scale_256(y, -ex);
    int_to_bf(u, 1);
    for (int i = newton_steps(); i > 0; i--) {
        // y += y (1 - a y)
        bf_mul(e, a, y);
        bf_sub(e, u, e);
        bf_mul(e, e, y);
        bf_add_in(y, e);
    }
    bf_copy(r, y);
}

void bf_div(bf_t r, const_bf a, const_bf b) {
    if (!bf_not_zero(b)) {
        bf_max(r);
        if (bf_is_neg(a)) bf_neg_in(r);
        return;
    }
    Temps t;
    bf_t q = t.get();
    bf_reciprocal(q, b);
    bf_mul(r, a, q);
}

void bf_exp(bf_t r, const_bf a) {
    Temps t;
    bf_t x = t.get(), term = t.get(), sum = t.get(), k_bf = t.get();
    const double approx = bf_to_double(a) / 0.6931471805599453;
    if (!bf_not_zero(a)) {
        int_to_bf(r, 1);
        return;
    }
    if (approx > 8.0 * 32700 || !std::isfinite(approx)) {
        if (approx > 0) bf_max(r);
        else bf_clear(r);
        return;
    }
    if (approx < -8.0 * 32700) {
        bf_clear(r);
        return;
    }
    // a = k ln 2 + x, |x| <= ln 2 / 2.
    const long k = std::lround(approx);
    int_to_bf(k_bf, k);
    bf_mul(x, k_bf, bf_ln2());
    bf_sub(x, a, x);
    // exp(x) = exp(x / 2^16)^(2^16).
    constexpr int HALVINGS = 16;
    bf_div_int_in(x, 256);
    bf_div_int_in(x, 256);
    int_to_bf(sum, 1);
    bf_copy(term, x);
    const int floor_exp = -big.bf_length;
    for (int n = 2; n < 100000 && bf_not_zero(term) && bf_exponent(term) >= floor_exp; n++) {
        bf_add_in(sum, term);
        bf_mul(term, term, x);
        bf_div_int_in(term, static_cast<std::uint16_t>(n));
    }
    for (int i = 0; i < HALVINGS; i++) bf_square(sum, sum);
    // Times 2^k = 256^floor(k/8) * 2^(k mod 8).
    const long whole = k >= 0 ? k / 8 : -((-k + 7) / 8);
    const int rest = static_cast<int>(k - 8 * whole);
    if (rest) bf_mul_int_in(sum, static_cast<std::int16_t>(1 << rest));
    bf_scale_256(sum, static_cast<int>(whole));
    bf_copy(r, sum);
}

void bf_ln(bf_t r, const_bf a) {
    if (!bf_not_zero(a)) {
        bf_max(r);
        bf_neg_in(r);
        return;
    }
    Temps t;
    bf_t x = t.get(), y = t.get(), e = t.get(), one = t.get();
    bf_abs(x, a);
    int ex = 0;
    const double m = split(x, &ex);
    double_to_bf(y, std::log(m) + ex * 5.545177444479562);  // 8 ln 2 per byte of exponent
    int_to_bf(one, 1);
    for (int i = newton_steps(); i > 0; i--) {
        // y += x exp(-y) - 1
        bf_neg(e, y);
        bf_exp(e, e);
        bf_mul(e, e, x);
        bf_sub_in(e, one);
        bf_add_in(y, e);
    }
    bf_copy(r, y);
}

void bf_sincos(bf_t s, bf_t c, const_bf a) {
    Temps t;
    bf_t x = t.get(), k_bf = t.get(), x2 = t.get(), term = t.get(), sn = t.get(), cs = t.get(), u = t.get();
    // x = a - 2 pi round(a / 2 pi).
    const double turns = bf_to_double(a) / 6.283185307179586;
    bf_copy(x, a);
    if (std::fabs(turns) > 0.5 && std::isfinite(turns) && std::fabs(turns) < 1e15) {
        int_to_bf(k_bf, std::lround(turns));
        bf_mul(u, k_bf, bf_pi());
        bf_double_in(u);
        bf_sub_in(x, u);
    }
    constexpr int HALVINGS = 8;
    bf_div_int_in(x, 256);
    bf_square(x2, x);
    // sin x = x - x^3/3! + ..., cos x = 1 - x^2/2! + ...
    bf_copy(sn, x);
    int_to_bf(cs, 1);
    const int floor_exp = -big.bf_length;
    bf_copy(term, x);
    for (int n = 2; n < 100000; n += 2) {
        // term: x^(n-1)/(n-1)!  ->  cos term x^n/n!, then sin term x^(n+1)/(n+1)!
        bf_mul(term, term, x);
        bf_div_int_in(term, static_cast<std::uint16_t>(n));
        if (!bf_not_zero(term) || bf_exponent(term) < floor_exp) break;
        if (n & 2) bf_sub_in(cs, term);
        else bf_add_in(cs, term);
        bf_mul(term, term, x);
        bf_div_int_in(term, static_cast<std::uint16_t>(n + 1));
        if (n & 2) bf_sub_in(sn, term);
        else bf_add_in(sn, term);
    }
    // Double the angle back: sin 2x = 2 sin x cos x, cos 2x = cos^2 x - sin^2 x.
    for (int i = 0; i < HALVINGS; i++) {
        bf_mul(u, sn, cs);
        bf_square(cs, cs);
        bf_square(sn, sn);
        bf_sub(cs, cs, sn);
        bf_double(sn, u);
    }
    if (s) bf_copy(s, sn);
    if (c) bf_copy(c, cs);
}

void bf_atan2(bf_t r, const_bf y, const_bf x) {
    if (!bf_not_zero(x) && !bf_not_zero(y)) {
        bf_clear(r);
        return;
    }
    Temps t;
    bf_t th = t.get(), s = t.get(), c = t.get(), num = t.get(), den = t.get(), u = t.get();
    // A double start from the two scaled to a common exponent.
    int ex = 0, ey = 0;
    double mx = split(x, &ex), my = split(y, &ey);
    if (!bf_not_zero(x)) ex = ey;
    if (!bf_not_zero(y)) ey = ex;
    const int top = ex > ey ? ex : ey;
    mx = std::ldexp(mx, 8 * (ex - top > -120 ? ex - top : -960));
    my = std::ldexp(my, 8 * (ey - top > -120 ? ey - top : -960));
    double_to_bf(th, std::atan2(my, mx));
    for (int i = newton_steps(); i > 0; i--) {
        // th += (y cos th - x sin th) / (x cos th + y sin th)
        bf_sincos(s, c, th);
        bf_mul(num, y, c);
        bf_mul(u, x, s);
        bf_sub_in(num, u);
        bf_mul(den, x, c);
        bf_mul(u, y, s);
        bf_add_in(den, u);
        if (!bf_not_zero(den)) break;
        bf_div(u, num, den);
        bf_add_in(th, u);
    }
    bf_copy(r, th);
}

void bf_complex_log(bf_t re, bf_t im, const_bf x, const_bf y) {
    Temps t;
    bf_t m = t.get(), u = t.get(), angle = t.get();
    bf_square(m, x);
    bf_square(u, y);
    bf_add_in(m, u);
    bf_atan2(angle, y, x);
    bf_ln(m, m);
    bf_half(re, m);
    bf_copy(im, angle);
}

void bf_complex_mul(bf_t rx, bf_t ry, const_bf ax, const_bf ay, const_bf bx, const_bf by) {
    Temps t;
    bf_t p = t.get(), q = t.get(), u = t.get(), v = t.get();
    bf_mul(p, ax, bx);
    bf_mul(q, ay, by);
    bf_mul(u, ax, by);
    bf_mul(v, ay, bx);
    bf_sub(rx, p, q);
    bf_add(ry, u, v);
}

void bf_complex_power(bf_t rx, bf_t ry, const_bf x, const_bf y, const_bf wx, const_bf wy) {
    if (!bf_not_zero(x) && !bf_not_zero(y)) {
        bf_clear(rx);
        bf_clear(ry);
        return;
    }
    Temps t;
    bf_t lr = t.get(), li = t.get(), tr = t.get(), ti = t.get(), e = t.get(), s = t.get(), c = t.get();
    // z^w = exp(w log z).
    bf_complex_log(lr, li, x, y);
    bf_complex_mul(tr, ti, wx, wy, lr, li);
    bf_exp(e, tr);
    bf_sincos(s, c, ti);
    bf_mul(rx, e, c);
    bf_mul(ry, e, s);
}

}  // namespace engine
