// Decimal text to and from big floats: digits are gathered exactly four at a time, scaled by
// the power of ten in steps of 10^4; the printed form follows the plain/scientific rules.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/big_limbs.h"
#include "engine/big_numbers.h"

namespace engine {

namespace {

// Turns decimal text into a big float and back. Reading builds all the digits as one integer,
// counts those after the point and applies the power of ten once at the end. Printing first scales
// the number so that one digit stands before the point, then peels digits off the unit byte. Both
// keep their temporaries in local arrays, not on the work-area stack, and need the precision
// lengths set beforehand.
constexpr int MAX_DECIMAL_EXPONENT = 80000;  // beyond 256^32767 either way

// r *= 10^x in steps of at most 10^4.
void scale_by_ten(bf_t r, long x) {
    // 10^4 is the largest power of ten an int16_t multiplier holds. For x = -7 the number is
    // divided by 10000, then by 1000.
    static const std::int16_t up[5] = {1, 10, 100, 1000, 10000};
    while (x > 0) {
        const int k = x >= 4 ? 4 : static_cast<int>(x);
        bf_mul_int_in(r, up[k]);
        x -= k;
    }
    while (x < 0) {
        const int k = -x >= 4 ? 4 : static_cast<int>(-x);
        bf_div_int_in(r, static_cast<std::uint16_t>(up[k]));
        x += k;
    }
}

}  // namespace

int text_to_bf(bf_t r, const char* text) {
    bf_clear(r);
    if (!text) return -1;
    const char* p = text;
    while (*p == ' ' || *p == '\t') p++;
    bool neg = false;
    if (*p == '+' || *p == '-') neg = *p++ == '-';
    std::uint8_t digit[limbs::MAX_BYTES + 8];
    long frac_digits = 0;
    int digits = 0, chunk = 0, chunk_len = 0;
    bool point = false;
    static const std::int16_t tens[5] = {1, 10, 100, 1000, 10000};
    for (;; p++) {
        if (*p == '.' && !point) {
            point = true;
            continue;
        }
        if (*p < '0' || *p > '9') break;
        digits++;
        if (point) frac_digits++;
        chunk = chunk * 10 + (*p - '0');
        // For "123.45" the chunk 1234 goes in first, then the leftover 5 as r * 10 + 5 = 12345;
        // with two fraction digits the final scale is 10^-2.
        if (++chunk_len == 4) {
            bf_mul_int_in(r, tens[4]);
            int_to_bf(digit, chunk);
            bf_add_in(r, digit);
            chunk = chunk_len = 0;
        }
    }
    if (chunk_len) {
        bf_mul_int_in(r, tens[chunk_len]);
        int_to_bf(digit, chunk);
        bf_add_in(r, digit);
    }
    if (digits == 0) {
        bf_clear(r);
        return -1;
    }
    long exponent = 0;
    if (*p == 'e' || *p == 'E') {
        p++;
        bool eneg = false;
        if (*p == '+' || *p == '-') eneg = *p++ == '-';
        if (*p < '0' || *p > '9') {
            bf_clear(r);
            return -1;
        }
        // Further exponent digits are consumed but no longer added, so a very long exponent cannot
        // overflow and still lands beyond the range limit.
        for (; *p >= '0' && *p <= '9'; p++)
            if (exponent < 10L * MAX_DECIMAL_EXPONENT) exponent = exponent * 10 + (*p - '0');
        if (eneg) exponent = -exponent;
    }
    while (*p == ' ' || *p == '\t') p++;
    if (*p) {
        bf_clear(r);
        return -1;
    }
    const long x = exponent - frac_digits;
    if (bf_not_zero(r)) {
        // r is an integer of up to `digits` digits here, so the lower bound is widened by that
        // count: a long fraction with a large negative x may still be representable.
        if (x > MAX_DECIMAL_EXPONENT) bf_max(r);
        else if (x < -MAX_DECIMAL_EXPONENT - digits) bf_clear(r);
        else scale_by_ten(r, x);
    }
    if (neg) bf_neg_in(r);
    return 0;
}

char* bf_to_text(char* out, int size, const_bf a, int n) {
    if (size <= 0) return out;
    out[0] = 0;
    if (!bf_not_zero(a)) {
        std::snprintf(out, static_cast<std::size_t>(size), "0.0");
        return out;
    }
    if (n <= 0) n = big.bf_decimals;
    // Keeps 32 characters for the sign, point, leading zeros, exponent and terminator.
    if (n > size - 32) n = size - 32;
    if (n < 1) n = 1;
    std::uint8_t v[limbs::MAX_BYTES + 8], ten[limbs::MAX_BYTES + 8];
    bf_abs(v, a);
    const int L = big.bf_length;
    // Decimal exponent from the unit byte down and the exponent of 256.
    double top = 0;
    for (int i = 0; i < 6 && L - 2 - i >= 0; i++) top += std::ldexp(v[L - 2 - i], -8 * i);
    // The estimate can be one off near a power of ten: 1000 is 3.90625 * 256, whose logarithm may
    // floor to 2 or 3. The two loops below correct v and x together.
    long x = static_cast<long>(std::floor(std::log10(top) + bf_exponent(v) * 2.4082399653118496));
    scale_by_ten(v, -x);
    int_to_bf(ten, 10);
    for (int guard = 0; guard < 4 && bf_cmp(v, ten) >= 0; guard++) {
        bf_div_int_in(v, 10);
        x++;
    }
    for (int guard = 0; guard < 4 && bf_exponent(v) < 0; guard++) {
        bf_mul_int_in(v, 10);
        x--;
    }
    // With n = 20, x = -5 leaves 15 and x = -15 leaves 8.
    if (x < 0 && n > 8) n = n + static_cast<int>(x) < 8 ? 8 : n + static_cast<int>(x);
    // n + 1 digits and one more for rounding.
    const int count = n + 1;
    char d[limbs::MAX_BYTES * 3 + 40];
    if (count + 1 > static_cast<int>(sizeof d)) return out;
    for (int i = 0; i <= count; i++) {
        int digit = 0;
        // A negative exponent means v is below 1, so the digit is 0. Normalising after the
        // subtraction keeps this test valid for the next digit.
        if (bf_not_zero(v) && bf_exponent(v) == 0) {
            digit = v[L - 2];
            if (digit > 9) digit = 9;
            v[L - 2] = static_cast<std::uint8_t>(v[L - 2] - digit);
            bf_normalise(v);
        }
        d[i] = static_cast<char>('0' + digit);
        bf_mul_int_in(v, 10);
    }
    if (d[count] >= '5') {
        int i = count - 1;
        for (; i >= 0 && d[i] == '9'; i--) d[i] = '0';
        if (i >= 0) {
            d[i]++;
        } else {
            // All nines carried over: 9.99 becomes 10.0, written as 1 with the exponent one
            // higher.
            d[0] = '1';
            x++;
        }
    }
    d[count] = 0;
    // Trailing zeros go; the first digit always stays.
    int last = count - 1;
    while (last > 0 && d[last] == '0') last--;
    const bool neg = bf_is_neg(a);
    int at = 0;
    auto put = [&](char c) {
        if (at < size - 1) out[at++] = c;
    };
    if (neg) put('-');
    // Tested after rounding, since a carry can move x from 5 to 6.
    if (x < -3 || x > 5) {
        put(d[0]);
        put('.');
        if (last == 0) put('0');
        for (int i = 1; i <= last; i++) put(d[i]);
        char e[16];
        std::snprintf(e, sizeof e, "e%ld", x);
        for (const char* q = e; *q; q++) put(*q);
    } else if (x >= 0) {
        // Digits 15 with x = 3 print as 1500.0, the removed zeros being put back.
        for (int i = 0; i <= x; i++) put(i <= last ? d[i] : '0');
        put('.');
        if (last <= x) put('0');
        for (int i = static_cast<int>(x) + 1; i <= last; i++) put(d[i]);
    } else {
        put('0');
        put('.');
        for (long i = 0; i < -x - 1; i++) put('0');
        for (int i = 0; i <= last; i++) put(d[i]);
    }
    out[at] = 0;
    return out;
}

}  // namespace engine
