// Fixed-point big numbers: bn_length bytes, two's complement, int_length integer bytes at the top.
// The sums, shifts and products work on 64-bit words and a last 32-bit half word (bn_length is a
// multiple of 4), the small-integer products and quotients on 32-bit limbs; none takes stack space.
#include <cmath>
#include <cstring>

#include "engine/big_limbs.h"
#include "engine/big_numbers.h"

namespace engine {

using limbs::load;
using limbs::store;

namespace {

inline int limb_count() { return big.bn_length / 4; }

}  // namespace

void bn_clear(bn_t r) { std::memset(r, 0, static_cast<std::size_t>(big.bn_length)); }

void bn_max(bn_t r) {
    std::memset(r, 0xFF, static_cast<std::size_t>(big.bn_length - 1));
    r[big.bn_length - 1] = 0x7F;
}

void bn_copy(bn_t r, const_bn a) {
    if (r != a) std::memmove(r, a, static_cast<std::size_t>(big.bn_length));
}

int bn_cmp(const_bn a, const_bn b) {
    const int top = big.bn_length - 1;
    if (a[top] != b[top])
        return static_cast<std::int8_t>(a[top]) > static_cast<std::int8_t>(b[top]) ? top + 1 : -(top + 1);
    for (int i = top - 1; i >= 0; i--)
        if (a[i] != b[i]) return a[i] > b[i] ? i + 1 : -(i + 1);
    return 0;
}

bool bn_is_neg(const_bn a) { return limbs::negative(a, big.bn_length); }

bool bn_not_zero(const_bn a) {
    for (int i = 0; i < big.bn_length; i++)
        if (a[i]) return true;
    return false;
}

// The sums, differences and shifts go over 64-bit words, then the half word of a length that is
// 4 mod 8; the short lengths (up to 70 digits) have their own copies with the length fixed, so
// that the loops unroll.
#define BIG_BY_LENGTH(body, ...)                                      \
    switch (big.bn_length) {                                          \
    case 8: body<8>(__VA_ARGS__, 8); break;                           \
    case 12: body<12>(__VA_ARGS__, 12); break;                        \
    case 16: body<16>(__VA_ARGS__, 16); break;                        \
    case 20: body<20>(__VA_ARGS__, 20); break;                        \
    case 24: body<24>(__VA_ARGS__, 24); break;                        \
    case 28: body<28>(__VA_ARGS__, 28); break;                        \
    case 32: body<32>(__VA_ARGS__, 32); break;                        \
    default: body<0>(__VA_ARGS__, big.bn_length); break;              \
    }

template <int LEN>
inline void bn_add_body(bn_t r, const_bn a, const_bn b, int run) {
    const int L = LEN ? LEN : run, words = L / 8;
    std::uint64_t carry = 0;
    for (int i = 0; i < words; i++) {
        const unsigned __int128 s = static_cast<unsigned __int128>(limbs::load64(a, i)) + limbs::load64(b, i) + carry;
        limbs::store64(r, i, static_cast<std::uint64_t>(s));
        carry = static_cast<std::uint64_t>(s >> 64);
    }
    if (L & 4) store(r, 2 * words, static_cast<std::uint32_t>(load(a, 2 * words) + load(b, 2 * words) + carry));
}
void bn_add(bn_t r, const_bn a, const_bn b) { BIG_BY_LENGTH(bn_add_body, r, a, b); }
void bn_add_in(bn_t r, const_bn a) { bn_add(r, r, a); }

template <int LEN>
inline void bn_sub_body(bn_t r, const_bn a, const_bn b, int run) {
    const int L = LEN ? LEN : run, words = L / 8;
    std::uint64_t borrow = 0;
    for (int i = 0; i < words; i++) {
        const unsigned __int128 d = static_cast<unsigned __int128>(limbs::load64(a, i)) - limbs::load64(b, i) - borrow;
        limbs::store64(r, i, static_cast<std::uint64_t>(d));
        borrow = static_cast<std::uint64_t>(d >> 64) & 1;
    }
    if (L & 4) store(r, 2 * words, static_cast<std::uint32_t>(load(a, 2 * words) - load(b, 2 * words) - borrow));
}
void bn_sub(bn_t r, const_bn a, const_bn b) { BIG_BY_LENGTH(bn_sub_body, r, a, b); }
void bn_sub_in(bn_t r, const_bn a) { bn_sub(r, r, a); }

void bn_neg(bn_t r, const_bn a) {
    const int L = big.bn_length, words = L / 8;
    std::uint64_t carry = 1;
    for (int i = 0; i < words; i++) {
        const std::uint64_t v = ~limbs::load64(a, i) + carry;
        carry = v < carry;
        limbs::store64(r, i, v);
    }
    if (L & 4) store(r, 2 * words, static_cast<std::uint32_t>(~load(a, 2 * words) + carry));
}
void bn_neg_in(bn_t r) { bn_neg(r, r); }

template <int LEN>
inline void bn_double_body(bn_t r, const_bn a, int run) {
    const int L = LEN ? LEN : run, words = L / 8;
    std::uint64_t in = 0;
    for (int i = 0; i < words; i++) {
        const std::uint64_t v = limbs::load64(a, i);
        limbs::store64(r, i, (v << 1) | in);
        in = v >> 63;
    }
    if (L & 4) store(r, 2 * words, (load(a, 2 * words) << 1) | static_cast<std::uint32_t>(in));
}
void bn_double(bn_t r, const_bn a) { BIG_BY_LENGTH(bn_double_body, r, a); }
void bn_double_in(bn_t r) { bn_double(r, r); }

void bn_half(bn_t r, const_bn a) {
    const int L = big.bn_length, words = L / 8;
    // The sign shifts in at the top.
    std::uint64_t in = (a[L - 1] & 0x80) ? 1 : 0;
    if (L & 4) {
        const std::uint32_t v = load(a, 2 * words);
        store(r, 2 * words, (v >> 1) | static_cast<std::uint32_t>(in << 31));
        in = v & 1;
    }
    for (int i = words - 1; i >= 0; i--) {
        const std::uint64_t v = limbs::load64(a, i);
        limbs::store64(r, i, (v >> 1) | (in << 63));
        in = v & 1;
    }
}
void bn_half_in(bn_t r) { bn_half(r, r); }

void bn_abs(bn_t r, const_bn a) {
    if (bn_is_neg(a)) bn_neg(r, a);
    else bn_copy(r, a);
}

namespace {

// |a| * |b| (or |a|^2 when b is null) in 64-bit limbs, from the column the kept bytes need:
// prod holds the product from byte 8 * (from limb) on; *offset is where the fixed-point result
// (the product's bytes from bn_length - int_length on) starts in it. True when negative.
template <int LEN>
inline bool product_top_body(std::uint64_t* prod, int* offset, const_bn a, const_bn b, int run) {
    const int L = LEN ? LEN : run, n = (L + 7) / 8;
    std::uint64_t ma[limbs::MAX_LIMBS / 2 + 1], mb[limbs::MAX_LIMBS / 2 + 1];
    bool neg = limbs::load_magnitude64(ma, a, L);
    // The columns from where the guard bytes under the result begin.
    const int first_byte = L - big.guard;
    const int from = first_byte / 8;
    if (b) {
        neg ^= limbs::load_magnitude64(mb, b, L);
        limbs::mul_top64(prod, ma, mb, n, from);
    } else {
        limbs::square_top64(prod, ma, n, from);
        neg = false;
    }
    *offset = L - big.int_length - 8 * from;
    return neg;
}
bool product_top(std::uint64_t* prod, int* offset, const_bn a, const_bn b) {
    bool neg = false;
    BIG_BY_LENGTH(neg = product_top_body, prod, offset, a, b);
    return neg;
}

// The kept bytes of a magnitude product, rounded to nearest by the byte below them (an
// unbiased error: truncation would pull every orbit value the same way), with the sign. One
// pass: -(m + 1) is ~m and -m is ~m + 1, so the rounding and the negation share one carry.
template <int LEN>
inline void product_to_bn_body(bn_t r, const std::uint64_t* prod, int offset, bool neg, int run) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(prod) + offset;
    const int L = LEN ? LEN : run, words = L / 8;
    const std::uint64_t round = offset > 0 && p[-1] >= 0x80 ? 1 : 0;
    const std::uint64_t flip = neg ? ~0ull : 0;
    std::uint64_t carry = neg ? 1 - round : round;
    for (int i = 0; i < words; i++) {
        const std::uint64_t v = (limbs::load64(p, i) ^ flip) + carry;
        carry = v < carry;
        limbs::store64(r, i, v);
    }
    if (L & 4) store(r, 2 * words, (load(p, 2 * words) ^ static_cast<std::uint32_t>(flip)) + static_cast<std::uint32_t>(carry));
}
void product_to_bn(bn_t r, const std::uint64_t* prod, int offset, bool neg) { BIG_BY_LENGTH(product_to_bn_body, r, prod, offset, neg); }

}  // namespace

void bn_mul(bn_t r, const_bn a, const_bn b) {
    std::uint64_t prod[limbs::MAX_LIMBS + 2];
    int offset = 0;
    const bool neg = product_top(prod, &offset, a, b);
    product_to_bn(r, prod, offset, neg);
}

void bn_square(bn_t r, const_bn a) {
    std::uint64_t prod[limbs::MAX_LIMBS + 2];
    int offset = 0;
    product_top(prod, &offset, a, nullptr);
    product_to_bn(r, prod, offset, false);
}

void bn_mul_full(bn_t r, const_bn a, const_bn b) {
    std::uint64_t prod[limbs::MAX_LIMBS + 2];
    int offset = 0;
    const bool neg = product_top(prod, &offset, a, b);
    // The r_length bytes start shift_factor bytes before the fixed-point result.
    std::uint8_t bytes[limbs::MAX_BYTES + 16];
    std::memcpy(bytes, reinterpret_cast<const std::uint8_t*>(prod) + offset - big.shift_factor,
                static_cast<std::size_t>(big.r_length));
    if (neg) {
        unsigned carry = 1;
        for (int i = 0; i < big.r_length; i++) {
            const unsigned v = static_cast<std::uint8_t>(~bytes[i]) + carry;
            bytes[i] = static_cast<std::uint8_t>(v);
            carry = v >> 8;
        }
    }
    std::memcpy(r, bytes, static_cast<std::size_t>(big.r_length));
}

void bn_mul_int(bn_t r, const_bn a, std::int16_t n) {
    const int count = limb_count();
    std::uint32_t m[limbs::MAX_LIMBS];
    bool neg = limbs::load_magnitude(m, a, count);
    const std::uint32_t k = static_cast<std::uint32_t>(n < 0 ? -n : n);
    if (n < 0) neg = !neg;
    std::uint64_t carry = 0;
    for (int i = 0; i < count; i++) {
        carry += static_cast<std::uint64_t>(m[i]) * k;
        m[i] = static_cast<std::uint32_t>(carry);
        carry >>= 32;
    }
    if (neg) limbs::negate(m, m, count);
    std::memcpy(r, m, static_cast<std::size_t>(big.bn_length));
}
void bn_mul_int_in(bn_t r, std::int16_t n) { bn_mul_int(r, r, n); }

void bn_div_int(bn_t r, const_bn a, std::uint16_t n) {
    if (n == 0) {
        bn_max(r);
        return;
    }
    const int count = limb_count();
    std::uint32_t m[limbs::MAX_LIMBS];
    const bool neg = limbs::load_magnitude(m, a, count);
    std::uint64_t rem = 0;
    for (int i = count - 1; i >= 0; i--) {
        rem = (rem << 32) | m[i];
        m[i] = static_cast<std::uint32_t>(rem / n);
        rem %= n;
    }
    if (neg) limbs::negate(m, m, count);
    std::memcpy(r, m, static_cast<std::size_t>(big.bn_length));
}
void bn_div_int_in(bn_t r, std::uint16_t n) { bn_div_int(r, r, n); }

// ---- Conversions ----------------------------------------------------------------------------

namespace {

// r = magnitude m (an unsigned 64-bit integer) shifted left by `shift` bits (right when negative).
void place_bits(bn_t r, std::uint64_t m, int shift) {
    bn_clear(r);
    if (shift <= -64) return;
    if (shift < 0) {
        m >>= -shift;
        shift = 0;
    }
    const int bits = big.bn_length * 8;
    for (int b = 0; b < 64; b += 8) {
        const int at = shift + b;  // bit position of this byte of m
        if (at >= bits) break;
        const unsigned byte = static_cast<unsigned>((m >> b) & 0xFF);
        if (!byte) continue;
        const int i = at / 8, s = at % 8;
        const unsigned v = byte << s;
        r[i] |= static_cast<std::uint8_t>(v);
        if (i + 1 < big.bn_length) r[i + 1] |= static_cast<std::uint8_t>(v >> 8);
    }
}

}  // namespace

void double_to_bn(bn_t r, double v) {
    if (!(v == v) || v == 0) {
        bn_clear(r);
        return;
    }
    int e = 0;
    const double m = std::frexp(std::fabs(v), &e);  // |v| = m * 2^e, m in [0.5, 1)
    const auto mant = static_cast<std::uint64_t>(std::ldexp(m, 53));
    const int frac_bits = (big.bn_length - big.int_length) * 8;
    const int shift = e - 53 + frac_bits;
    if (std::isinf(v) || shift + 53 > big.bn_length * 8 - 1) {
        bn_max(r);
    } else {
        place_bits(r, mant, shift);
    }
    if (v < 0) bn_neg_in(r);
}

double bn_to_double(const_bn a) {
    // From the highest limb that is more than sign fill, three limbs read as a signed number:
    // no copy and no negation of the whole number.
    const int n = limb_count();
    const std::uint32_t fill = bn_is_neg(a) ? 0xFFFFFFFFu : 0;
    int top = n - 1;
    while (top > 0 && load(a, top) == fill) top--;
    // The limb below keeps the sign when the top one has lost it.
    if (top < n - 1 && ((load(a, top) ^ fill) & 0x80000000u)) top++;
    double v = static_cast<double>(static_cast<std::int32_t>(load(a, top)));
    for (int i = top - 1; i >= 0 && i > top - 3; i--) v = v * 4294967296.0 + load(a, i);
    const int low = top - 2 > 0 ? top - 2 : 0;
    return std::ldexp(v, 32 * low - 8 * (big.bn_length - big.int_length));
}

void int_to_bn(bn_t r, long v) {
    const std::uint64_t mag = v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    place_bits(r, mag, (big.bn_length - big.int_length) * 8);
    if (v < 0) bn_neg_in(r);
}

long bn_int_part(const_bn a) {
    long v = static_cast<std::int8_t>(a[big.bn_length - 1]);
    for (int i = big.bn_length - 2; i >= big.bn_length - big.int_length; i--) v = v * 256 + a[i];
    return v;
}

}  // namespace engine
