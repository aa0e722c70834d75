// Big floats: a bf_length-byte mantissa (fixed point with 2 integer bytes, normalised so that
// its unit byte is significant and the top byte only the sign) and a 16-bit exponent of 256.
// Results are formed from magnitudes in local scratch and normalised by one routine.
#include <cmath>
#include <cstring>

#include "engine/big_limbs.h"
#include "engine/big_numbers.h"

namespace engine {

using limbs::MAX_BYTES;
using limbs::MAX_LIMBS;

namespace {

// The exponent is stored as a signed 16-bit number. Results above this range become the largest
// big float with their sign, and results below it become zero.
constexpr int EXP_MAX = 32767, EXP_MIN = -32768;

inline int mant_bytes() { return big.bf_length; }
inline int mant_limbs() { return big.bf_length / 4; }

inline int get_exp(const_bf a) {
    std::int16_t e;
    std::memcpy(&e, a + big.bf_length, 2);
    return e;
}
// The value is narrowed to 16 bits without a check, so callers pass an exponent already known to
// be in range. memcpy is used because the field sits at byte bf_length of a plain byte buffer.
inline void set_exp(bf_t r, int e) {
    const auto v = static_cast<std::int16_t>(e);
    std::memcpy(r + big.bf_length, &v, 2);
}

// Changes the mantissa bytes and leaves the exponent alone. It does not renormalise, so bf_neg_in
// checks the top byte afterwards.
void negate_mantissa(bf_t r) {
    std::uint32_t m[MAX_LIMBS];
    const int n = mant_limbs();
    std::memcpy(m, r, static_cast<std::size_t>(4 * n));
    limbs::negate(m, m, n);
    std::memcpy(r, m, static_cast<std::size_t>(4 * n));
}

// r = (neg ? -1 : 1) * buf * 256^x, buf a K-byte magnitude: the normalised big float of its
// top bf_length - 1 bytes (truncated below).
void from_magnitude(bf_t r, const std::uint8_t* buf, int k, int x, bool neg) {
    // buf must not overlap r, which is written while buf is still being read; callers pass local
    // scratch. That is also why r may be one of their operands. Example: buf = {0x00, 0x05}, k =
    // 2, x = 0 is 1280; t becomes 1, so the exponent is 1 and the unit byte r[L - 2] is 5.
    const int L = mant_bytes();
    int t = k - 1;
    while (t >= 0 && buf[t] == 0) t--;
    if (t < 0) {
        bf_clear(r);
        return;
    }
    const long e = static_cast<long>(t) + x;
    if (e > EXP_MAX) {
        bf_max(r);
        if (neg) bf_neg_in(r);
        return;
    }
    if (e < EXP_MIN) {
        bf_clear(r);
        return;
    }
    r[L - 1] = 0;
    // r[L - 2 - j] = buf[t - j] for j = 0 .. L - 2.
    const int count = t + 1 < L - 1 ? t + 1 : L - 1;
    // The bytes go in against the unit byte. A value with fewer than L - 1 significant bytes
    // leaves the low end to be zeroed on the next line, since r may still hold an old mantissa.
    std::memcpy(r + (L - 1 - count), buf + (t + 1 - count), static_cast<std::size_t>(count));
    if (count < L - 1) std::memset(r, 0, static_cast<std::size_t>(L - 1 - count));
    set_exp(r, static_cast<int>(e));
    if (neg) negate_mantissa(r);
}

// The magnitude of a's mantissa into m (bf_length / 4 limbs); true when negative.
inline bool mantissa_magnitude(std::uint32_t* m, const_bf a) { return limbs::load_magnitude(m, a, mant_limbs()); }

}  // namespace

void bf_clear(bf_t r) { std::memset(r, 0, static_cast<std::size_t>(big.bf_length + 2)); }

// All bytes below the sign byte are 0xFF with the highest exponent, a value just under 256^32768.
// It stands in for overflow, infinity and division by zero.
void bf_max(bf_t r) {
    const int L = mant_bytes();
    std::memset(r, 0xFF, static_cast<std::size_t>(L - 1));
    r[L - 1] = 0;
    set_exp(r, EXP_MAX);
}

void bf_copy(bf_t r, const_bf a) {
    if (r != a) std::memmove(r, a, static_cast<std::size_t>(big.bf_length + 2));
}

bool bf_is_neg(const_bf a) { return limbs::negative(a, big.bf_length); }

// Looks at the mantissa alone, so a zero mantissa counts as zero whatever its exponent.
bool bf_not_zero(const_bf a) {
    for (int i = 0; i < big.bf_length; i++)
        if (a[i]) return true;
    return false;
}

int bf_exponent(const_bf a) { return get_exp(a); }

// Both numbers must be normalised, because different exponents decide the order without a look at
// the mantissas. The result is just -1, 0 or 1, not a byte position as in bn_cmp.
int bf_cmp(const_bf a, const_bf b) {
    const int sa = bf_is_neg(a) ? -1 : (bf_not_zero(a) ? 1 : 0);
    const int sb = bf_is_neg(b) ? -1 : (bf_not_zero(b) ? 1 : 0);
    if (sa != sb) return sa > sb ? 1 : -1;
    if (sa == 0) return 0;
    const int ea = get_exp(a), eb = get_exp(b);
    // Among negative numbers the larger exponent is the smaller value: -256 (exponent 1) against
    // -1 (exponent 0) gives sa = -1.
    if (ea != eb) return ea > eb ? sa : -sa;
    const int top = big.bf_length - 1;
    if (a[top] != b[top])
        return static_cast<std::int8_t>(a[top]) > static_cast<std::int8_t>(b[top]) ? 1 : -1;
    for (int i = top - 1; i >= 0; i--)
        if (a[i] != b[i]) return a[i] > b[i] ? 1 : -1;
    return 0;
}

void bf_normalise(bf_t r) {
    std::uint32_t m[MAX_LIMBS];
    const bool neg = mantissa_magnitude(m, r);
    from_magnitude(r, reinterpret_cast<const std::uint8_t*>(m), mant_bytes(), get_exp(r) - (mant_bytes() - 2), neg);
}

// Works in place on whichever number has the smaller exponent: its mantissa moves right with sign
// fill and its low bytes are lost. It is left unnormalised, so it no longer suits bf_cmp until
// bf_normalise has run.
void bf_align(bf_t a, bf_t b) {
    const int ea = get_exp(a), eb = get_exp(b);
    if (ea == eb) return;
    bf_t s = ea < eb ? a : b;
    const int d = ea < eb ? eb - ea : ea - eb;
    const int L = mant_bytes();
    const std::uint8_t fill = bf_is_neg(s) ? 0xFF : 0x00;
    if (d >= L) {
        std::memset(s, 0, static_cast<std::size_t>(L));
    } else {
        std::memmove(s, s + d, static_cast<std::size_t>(L - d));
        std::memset(s + L - d, fill, static_cast<std::size_t>(d));
    }
    set_exp(s, ea < eb ? eb : ea);
}

void bf_add(bf_t r, const_bf a, const_bf b) {
    // A zero from bf_clear has exponent 0. Without this shortcut, adding it to something like
    // 256^-100 would align the tiny number to exponent 0 and could shift it out entirely.
    if (!bf_not_zero(a)) {
        bf_copy(r, b);
        return;
    }
    if (!bf_not_zero(b)) {
        bf_copy(r, a);
        return;
    }
    constexpr int G = 4;  // extra low bytes kept while adding
    const int L = mant_bytes(), K = L + G;
    int ea = get_exp(a), eb = get_exp(b);
    if (ea < eb) {
        // From here a has the larger exponent and stays in place, while b is shifted right by d
        // bytes. Only the local pointers swap, and r is written last, so r may be a or b.
        std::swap(a, b);
        std::swap(ea, eb);
    }
    const int d = ea - eb;
    std::uint32_t x[MAX_LIMBS + 2], y[MAX_LIMBS + 2];
    auto* xb = reinterpret_cast<std::uint8_t*>(x);
    auto* yb = reinterpret_cast<std::uint8_t*>(y);
    std::memset(xb, 0, G);
    std::memcpy(xb + G, a, static_cast<std::size_t>(L));
    const int n = K / 4;
    if (d >= K) {
        std::memset(yb, 0, static_cast<std::size_t>(K));
    } else {
        // With d = 2, b starts at byte 2 of y, below two zero bytes, and two sign bytes fill the
        // top. With d = 6, start is -2, so b's two lowest bytes fall off and six sign bytes fill
        // the top.
        const int start = G - d;           // where b's byte 0 lands
        const int j0 = start < 0 ? -start : 0;
        if (start > 0) std::memset(yb, 0, static_cast<std::size_t>(start));
        std::memcpy(yb + start + j0, b + j0, static_cast<std::size_t>(L - j0));
        std::memset(yb + start + L, bf_is_neg(b) ? 0xFF : 0x00, static_cast<std::size_t>(d));
    }
    std::uint64_t carry = 0;
    // The carry out of the last limb is dropped, as two's complement requires. The sum cannot
    // overflow: each normalised mantissa is below 256 units, and the two top bytes hold a signed
    // number up to 32767.
    for (int i = 0; i < n; i++) {
        carry += static_cast<std::uint64_t>(x[i]) + y[i];
        x[i] = static_cast<std::uint32_t>(carry);
        carry >>= 32;
    }
    const bool neg = (x[n - 1] & 0x80000000u) != 0;
    if (neg) limbs::negate(x, x, n);
    // Byte L - 2 + G of x is worth 256^ea, so byte 0 is worth 256^(ea - (L - 2) - G). Cancelled
    // leading bytes are removed here, and a full cancellation gives a cleared zero.
    from_magnitude(r, xb, K, ea - (L - 2) - G, neg);
}
void bf_add_in(bf_t r, const_bf a) { bf_add(r, r, a); }

void bf_sub(bf_t r, const_bf a, const_bf b) {
    std::uint8_t nb[MAX_BYTES + 8];
    bf_neg(nb, b);
    bf_add(r, a, nb);
}
void bf_sub_in(bf_t r, const_bf a) { bf_sub(r, r, a); }

void bf_neg(bf_t r, const_bf a) {
    bf_copy(r, a);
    bf_neg_in(r);
}
void bf_neg_in(bf_t r) {
    if (!bf_not_zero(r)) return;
    negate_mantissa(r);
    // -(-256^k) has a top byte beyond the sign: one byte to the right.
    if (r[big.bf_length - 1] != 0 && r[big.bf_length - 1] != 0xFF) bf_normalise(r);
}

void bf_abs(bf_t r, const_bf a) {
    bf_copy(r, a);
    if (bf_is_neg(r)) bf_neg_in(r);
}

namespace {

// A null b means a squared. Both magnitudes and exponents are read before r is written, so r may
// be an operand.
void product(bf_t r, const_bf a, const_bf b) {
    if (!bf_not_zero(a) || (b && !bf_not_zero(b))) {
        bf_clear(r);
        return;
    }
    const int L = mant_bytes(), n = (L + 7) / 8;
    std::uint64_t ma[MAX_LIMBS / 2 + 1], mb[MAX_LIMBS / 2 + 1], out[MAX_LIMBS + 2];
    bool neg = limbs::load_magnitude64(ma, a, L);
    // The kept columns: the top bf_length - 1 bytes of the product start near byte L - 2;
    // columns below the guard bytes under that are dropped.
    int from = (L - 2 - big.guard) / 8 - 1;
    if (from < 0) from = 0;
    const int eb = b ? get_exp(b) : get_exp(a);
    if (b) {
        neg ^= limbs::load_magnitude64(mb, b, L);
        limbs::mul_top64(out, ma, mb, n, from);
    } else {
        limbs::square_top64(out, ma, n, from);
        neg = false;
    }
    // out[0] is byte 8 * from of the full product, hence the added 8 * from; each mantissa's
    // lowest byte lies L - 2 bytes under its unit. For 2 * 3 with exponents 0, the 6 lands at
    // product byte 2 * (L - 2), and the exponent comes out as 0.
    from_magnitude(r, reinterpret_cast<const std::uint8_t*>(out), 8 * (2 * n - from),
                   8 * from + get_exp(a) + eb - 2 * (L - 2), neg);
}

}  // namespace

void bf_mul(bf_t r, const_bf a, const_bf b) { product(r, a, b); }
void bf_square(bf_t r, const_bf a) { product(r, a, nullptr); }

void bf_mul_int(bf_t r, const_bf a, std::int16_t k) {
    const int n = mant_limbs();
    std::uint32_t m[MAX_LIMBS + 1];
    bool neg = mantissa_magnitude(m, a);
    if (k < 0) neg = !neg;
    const std::uint32_t f = static_cast<std::uint32_t>(k < 0 ? -k : k);
    std::uint64_t carry = 0;
    for (int i = 0; i < n; i++) {
        carry += static_cast<std::uint64_t>(m[i]) * f;
        m[i] = static_cast<std::uint32_t>(carry);
        carry >>= 32;
    }
    // The extra limb takes the carry, and from_magnitude moves the exponent to suit: 200 * 2 = 400
    // is 0x190, so the unit byte becomes 1 and the exponent 1.
    m[n] = static_cast<std::uint32_t>(carry);
    from_magnitude(r, reinterpret_cast<const std::uint8_t*>(m), 4 * (n + 1), get_exp(a) - (mant_bytes() - 2), neg);
}
void bf_mul_int_in(bf_t r, std::int16_t k) { bf_mul_int(r, r, k); }

void bf_div_int(bf_t r, const_bf a, std::uint16_t k) {
    if (k == 0) {
        bf_max(r);
        return;
    }
    const int n = mant_limbs();
    std::uint32_t m[MAX_LIMBS + 2];
    m[0] = m[1] = 0;  // two limbs below the mantissa keep the quotient's low bytes
    const bool neg = mantissa_magnitude(m + 2, a);
    std::uint64_t rem = 0;
    // Long division from the top limb down. rem stays below k, so each quotient digit fits in 32
    // bits. For 1 / 3 the leading byte 0x55 falls one byte lower, and the extra limbs supply the
    // low byte that the normalised result then needs.
    for (int i = n + 1; i >= 0; i--) {
        rem = (rem << 32) | m[i];
        m[i] = static_cast<std::uint32_t>(rem / k);
        rem %= k;
    }
    from_magnitude(r, reinterpret_cast<const std::uint8_t*>(m), 4 * (n + 2), get_exp(a) - (mant_bytes() - 2) - 8, neg);
}
void bf_div_int_in(bf_t r, std::uint16_t k) { bf_div_int(r, r, k); }

void bf_double(bf_t r, const_bf a) { bf_mul_int(r, a, 2); }
void bf_double_in(bf_t r) { bf_mul_int(r, r, 2); }
// Halving can empty the unit byte, so it goes through the normalising division: 1 / 2 becomes unit
// byte 0x80 with exponent -1.
void bf_half(bf_t r, const_bf a) { bf_div_int(r, a, 2); }
void bf_half_in(bf_t r) { bf_div_int(r, r, 2); }

// Multiplies by 256^n through the exponent alone, leaving the mantissa untouched. Zero returns
// early and keeps its exponent.
void bf_scale_256(bf_t r, int n) {
    if (!bf_not_zero(r)) return;
    const long e = static_cast<long>(get_exp(r)) + n;
    if (e > EXP_MAX) {
        const bool neg = bf_is_neg(r);
        bf_max(r);
        if (neg) bf_neg_in(r);
    } else if (e < EXP_MIN) {
        bf_clear(r);
    } else {
        set_exp(r, static_cast<int>(e));
    }
}

// ---- Conversions ----------------------------------------------------------------------------

namespace {

// r = sign * mag * 2^p for a 64-bit magnitude.
void from_bits(bf_t r, std::uint64_t mag, int p, bool neg) {
    // The division rounds down for negative p too, so that s is a left shift and loses no bits.
    // For 1.0, mag = 2^52 and p = -52 give x = -7 and s = 4; the shifted value is 2^56, byte 7 is
    // 1, and the exponent is 7 - 7 = 0.
    const int x = p >= 0 ? p / 8 : -((-p + 7) / 8);  // floor(p / 8)
    const int s = p - 8 * x;                          // 0 .. 7
    // 64 bits shifted by up to 7 need 71 bits, hence nine bytes.
    std::uint8_t buf[9];
    const unsigned __int128 v = static_cast<unsigned __int128>(mag) << s;
    for (int i = 0; i < 9; i++) buf[i] = static_cast<std::uint8_t>(v >> (8 * i));
    from_magnitude(r, buf, 9, x, neg);
}

template <typename F>
F mantissa_value(const_bf a) {
    std::uint32_t m[MAX_LIMBS];
    const bool neg = mantissa_magnitude(m, a);
    const int n = mant_limbs();
    int top = n - 1;
    while (top >= 0 && m[top] == 0) top--;
    if (top < 0) return 0;
    F v = 0;
    // Three limbs give at least 65 significant bits, as the top one is not zero. They are summed
    // relative to the top limb, so the large exponent enters once, in the ldexp below, where a
    // value beyond F's range becomes infinity or runs down to zero.
    for (int i = top; i >= 0 && i > top - 3; i--) v += std::ldexp(static_cast<F>(m[i]), 32 * (i - top));
    v = std::ldexp(v, 32 * top + 8 * (get_exp(a) - (mant_bytes() - 2)));
    return neg ? -v : v;
}

}  // namespace

void double_to_bf(bf_t r, double v) {
    // NaN becomes zero as well, since big floats have no form for it.
    if (!(v == v) || v == 0) {
        bf_clear(r);
        return;
    }
    if (std::isinf(v)) {
        bf_max(r);
        if (v < 0) bf_neg_in(r);
        return;
    }
    int e = 0;
    const double m = std::frexp(std::fabs(v), &e);
    from_bits(r, static_cast<std::uint64_t>(std::ldexp(m, 53)), e - 53, v < 0);
}

double bf_to_double(const_bf a) { return mantissa_value<double>(a); }
long double bf_to_long_double(const_bf a) { return mantissa_value<long double>(a); }

void int_to_bf(bf_t r, long v) {
    // Negating as unsigned gives the right magnitude even for the most negative long, which has no
    // positive counterpart.
    const std::uint64_t mag = v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    from_bits(r, mag, 0, v < 0);
}

void bn_to_bf(bf_t r, const_bn a) {
    std::uint32_t m[MAX_LIMBS];
    const bool neg = limbs::load_magnitude(m, a, big.bn_length / 4);
    // Byte 0 of the fixed-point number is worth 256^-(bn_length - int_length), which is the
    // exponent passed for buf.
    from_magnitude(r, reinterpret_cast<const std::uint8_t*>(m), big.bn_length, -(big.bn_length - big.int_length), neg);
}

void bf_to_bn(bn_t r, const_bf a) {
    // r is cleared before a is read, so the two must not share storage.
    bn_clear(r);
    if (!bf_not_zero(a)) return;
    std::uint32_t m[MAX_LIMBS];
    const bool neg = mantissa_magnitude(m, a);
    const auto* mb = reinterpret_cast<const std::uint8_t*>(m);
    const int L = mant_bytes();
    // Byte i of the fixed-point number is byte i - d of the mantissa magnitude.
    const long d = static_cast<long>(get_exp(a)) - (L - 2) + (big.bn_length - big.int_length);
    int top = L - 1;
    while (top >= 0 && mb[top] == 0) top--;
    const long high = top + d;  // where the most significant byte lands
    // A top byte of 0x80 or more in the last place would run into the sign bit, so such values are
    // held at the largest magnitude, and the sign follows below.
    if (high > big.bn_length - 1 || (high == big.bn_length - 1 && mb[top] >= 0x80)) {
        bn_max(r);
    } else {
        // Bytes under the fixed-point range are dropped from the magnitude, which rounds towards
        // zero; a number too small for the range leaves r zero.
        for (long i = top + d; i >= 0 && i - d >= 0; i--) r[i] = mb[i - d];
    }
    if (neg) bn_neg_in(r);
}

// Takes explicit lengths, so it does not depend on the current bf_length. The top bytes are kept,
// and a longer result gets zeros at the low end. The unit byte is second from the top at either
// length, so the exponent carries over unchanged. Building in tmp lets r and a be the same buffer.
void bf_convert_length(bf_t r, int r_length, const_bf a, int a_length) {
    const int count = r_length < a_length ? r_length : a_length;
    std::uint8_t tmp[MAX_BYTES + 8];
    std::memset(tmp, 0, static_cast<std::size_t>(r_length));
    std::memcpy(tmp + r_length - count, a + a_length - count, static_cast<std::size_t>(count));
    std::memcpy(tmp + r_length, a + a_length, 2);
    std::memcpy(r, tmp, static_cast<std::size_t>(r_length + 2));
}

}  // namespace engine
