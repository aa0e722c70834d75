// The truncated products on AVX-512 IFMA: the magnitudes as 32-bit digits, eight columns at a
// time summed in 64-bit lanes by 52-bit multiply-adds, then one pass of carries. The whole file
// is built for those instructions and only called when the processor has them; the headers
// come first, so that no inline code shared with other files is built for them.
#if defined(__x86_64__)
#include <immintrin.h>

#include <cstring>

#include "engine/big_limbs.h"

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx512f,avx512ifma"))), apply_to = function)
#else
#pragma GCC target("avx512f,avx512ifma")
#endif

namespace engine::limbs {

namespace {

constexpr int PAD = 8;            // zero digits on either side of b, for the windows at its ends
constexpr int MAX_DIGITS = MAX_LIMBS + 2;  // 32-bit digits of the longest magnitude (MAX_LIMBS / 2 + 1 limbs)

}  // namespace

// The kept part is the exact sum of the terms a[i] * b[j] (64-bit limbs) with i + j >= m, m the
// column below the first kept one. In 32-bit digits (limb i is digits 2i and 2i + 1) a digit
// term p, q belongs to it when p / 2 + q / 2 >= m: every digit column from 2m + 1 on, and of
// column 2m the terms with p even. A lane sums one digit column: the low 52 bits of its
// products in one register and the bits above in another, so that no lane can overflow
// (products are below 2^65, a column has at most 2n terms).
namespace {

// The digits of a limb, each in a 64-bit lane: 2 * n of them into d[0 ..).
inline void spread_digits(std::uint64_t* d, const std::uint64_t* a, int n) {
    int i = 0;
    for (; i + 4 <= n; i += 4)
        _mm512_storeu_si512(d + 2 * i, _mm512_maskz_cvtepu32_epi64(0xFF, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(a + i))));
    for (; i < n; i++) {
        d[2 * i] = static_cast<std::uint32_t>(a[i]);
        d[2 * i + 1] = a[i] >> 32;
    }
}

struct Sums {
    __m512i lo[4], hi[4];
};

inline void add_term(__m512i& lo, __m512i& hi, const std::uint64_t* x, const std::uint64_t* w, int p, __mmask8 k) {
    const __m512i v = _mm512_loadu_si512(w - p), s = _mm512_set1_epi64(static_cast<long long>(x[p]));
    lo = _mm512_mask_madd52lo_epu64(lo, k, v, s);
    hi = _mm512_mask_madd52hi_epu64(hi, k, v, s);
}

// The terms of digits p .. end of x against the windows w - p, in four sums so that each
// multiply-add waits only for the one before it in its own sum. ODD_OFF leaves lane 0 out for
// odd p (column 2m, in the first group).
template <bool ODD_OFF>
inline void add_terms(Sums& t, const std::uint64_t* x, const std::uint64_t* w, int p, int end) {
    const __mmask8 k0 = ODD_OFF && (p & 1) ? 0xFE : 0xFF, k1 = ODD_OFF && !(p & 1) ? 0xFE : 0xFF;
    for (; p + 3 <= end; p += 4) {
        add_term(t.lo[0], t.hi[0], x, w, p, k0);
        add_term(t.lo[1], t.hi[1], x, w, p + 1, k1);
        add_term(t.lo[2], t.hi[2], x, w, p + 2, k0);
        add_term(t.lo[3], t.hi[3], x, w, p + 3, k1);
    }
    for (; p <= end; p++) add_term(t.lo[0], t.hi[0], x, w, p, ODD_OFF && (p & 1) ? 0xFE : 0xFF);
}

// A square takes each cross term p < q once, with digit p doubled (33 bits still fit the
// multiply-adds), and the squares of the digits pass with the carries.
template <bool SQUARE>
void product_lanes(std::uint64_t* out, const std::uint64_t* a, const std::uint64_t* b, int n, int from) {
    const int m = from > 0 ? from - 1 : 0;
    const int digits = 2 * n;
    alignas(64) std::uint64_t x[MAX_DIGITS + 8];
    alignas(64) std::uint64_t y[MAX_DIGITS + 2 * PAD];
    alignas(64) std::uint64_t diagonal[MAX_DIGITS + 8];
    spread_digits(y + PAD, b, n);
    std::memset(y, 0, 8 * PAD);
    std::memset(y + PAD + digits, 0, 8 * PAD);
    if (SQUARE) {
        // The square of digit p weighs 2^(64p): it joins the carries at limb p.
        for (int i = 0; i < digits; i += 8) {
            const __m512i v = _mm512_load_si512(y + PAD + i);
            _mm512_storeu_si512(x + i, _mm512_add_epi64(v, v));
            _mm512_store_si512(diagonal + i, _mm512_maskz_mul_epu32(0xFF, v, v));
        }
    } else {
        spread_digits(x, a, n);
    }

    // Digit columns 2m .. 2 * digits - 1, eight at a time; the window w - p of a group holds
    // the digits of b that meet digit p of a in its eight columns. Each column's sum with the
    // high bits of the one below (2^52 is 2^20 in the column above) goes to col.
    const int first = 2 * m, columns = 2 * digits - first;
    alignas(64) std::uint64_t col[2 * MAX_DIGITS + 8];
    __m512i below = _mm512_setzero_si512();
    for (int g = 0; g < columns; g += 8) {
        const int c0 = first + g;
        const int p_lo = c0 - (digits - 1) > 0 ? c0 - (digits - 1) : 0;
        const int p_hi = c0 + 7 < digits - 1 ? c0 + 7 : digits - 1;
        const std::uint64_t* w = y + PAD + c0;
        Sums t;
        for (int u = 0; u < 4; u++) t.lo[u] = t.hi[u] = _mm512_setzero_si512();
        if (!SQUARE) {
            if (g == 0) add_terms<true>(t, x, w, p_lo, p_hi);
            else add_terms<false>(t, x, w, p_lo, p_hi);
        } else {
            // Every lane has p < q up to p = (c0 - 1) / 2; above that lane l only while 2p < c0 + l.
            const int whole = (c0 - 1) >> 1;
            if (g == 0) add_terms<true>(t, x, w, p_lo, whole < p_hi ? whole : p_hi);
            else add_terms<false>(t, x, w, p_lo, whole < p_hi ? whole : p_hi);
            const int part_lo = whole + 1 > p_lo ? whole + 1 : p_lo, part_hi = (c0 + 6) >> 1;
            for (int p = part_lo; p <= part_hi && p <= p_hi; p++) {
                __mmask8 k = static_cast<__mmask8>(0xFF << (2 * p - c0 + 1));
                if (g == 0 && (p & 1)) k &= 0xFE;
                add_term(t.lo[1], t.hi[1], x, w, p, k);
            }
        }
        const __m512i lo = _mm512_add_epi64(_mm512_add_epi64(t.lo[0], t.lo[1]), _mm512_add_epi64(t.lo[2], t.lo[3]));
        const __m512i hi = _mm512_add_epi64(_mm512_add_epi64(t.hi[0], t.hi[1]), _mm512_add_epi64(t.hi[2], t.hi[3]));
        const __m512i raised = _mm512_maskz_slli_epi64(0xFF, _mm512_maskz_alignr_epi64(0xFF, hi, below, 7), 20);
        _mm512_store_si512(col + g, _mm512_add_epi64(lo, raised));
        below = hi;
    }

    // The carries, two digit columns (one limb) at a time: the limb's part below 2^64 and the
    // few bits above it (which join the limb above), then one chain of carries over the limbs.
    // Column 2m's digit square counts only when m is even.
    const int limbs = columns / 2, skip = from - m;
    unsigned char cf = 0;
    std::uint64_t up = 0;
    for (int k = 0; k < limbs; k++) {
        const std::uint64_t even = col[2 * k], odd = col[2 * k + 1];
        std::uint64_t lo = even + (odd << 32), hi = (odd >> 32) + (lo < even);
        if (SQUARE && (k > 0 || (m & 1) == 0)) {
            const std::uint64_t d = diagonal[m + k];
            lo += d;
            hi += lo < d;
        }
        unsigned long long r;
        cf = _addcarry_u64(cf, lo, up, &r);
        up = hi;
        if (k >= skip) out[k - skip] = r;
    }
}

}  // namespace

void mul_top64_lanes(std::uint64_t* out, const std::uint64_t* a, const std::uint64_t* b, int n, int from) {
    product_lanes<false>(out, a, b, n, from);
}

void square_top64_lanes(std::uint64_t* out, const std::uint64_t* a, int n, int from) {
    product_lanes<true>(out, a, a, n, from);
}

}  // namespace engine::limbs

#if defined(__clang__)
#pragma clang attribute pop
#endif

#else

#include "engine/big_limbs.h"

namespace engine::limbs {

void mul_top64_lanes(std::uint64_t* out, const std::uint64_t* a, const std::uint64_t* b, int n, int from) {
    mul_top64_columns(out, a, b, n, from);
}
void square_top64_lanes(std::uint64_t* out, const std::uint64_t* a, int n, int from) { square_top64_columns(out, a, n, from); }

}  // namespace engine::limbs

#endif
