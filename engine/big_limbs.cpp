// The truncated products of magnitudes under the big numbers, forming only the columns that
// reach the kept part: column sums of 128-bit products (192 bits each), the longer lengths two
// or three columns in one pass; and the choice between them and the vector form.
#include "engine/big_limbs.h"

namespace engine::limbs {

using u128 = unsigned __int128;

void mul_top(std::uint32_t* out, const std::uint32_t* a, const std::uint32_t* b, int n, int from) {
    u128 acc = 0;
    const int start = from > 0 ? from - 1 : 0;
    for (int k = start; k < 2 * n; k++) {
        const int lo = k - (n - 1) > 0 ? k - (n - 1) : 0;
        const int hi = k < n - 1 ? k : n - 1;
        for (int i = lo; i <= hi; i++) acc += static_cast<std::uint64_t>(a[i]) * b[k - i];
        if (k >= from) out[k - from] = static_cast<std::uint32_t>(acc);
        acc >>= 32;
    }
}

void square_top(std::uint32_t* out, const std::uint32_t* a, int n, int from) {
    u128 acc = 0;
    const int start = from > 0 ? from - 1 : 0;
    for (int k = start; k < 2 * n; k++) {
        const int lo = k - (n - 1) > 0 ? k - (n - 1) : 0;
        u128 cross = 0;
        int i = lo, j = k - lo;
        for (; i < j; i++, j--) cross += static_cast<std::uint64_t>(a[i]) * a[j];
        acc += cross << 1;
        if (i == j) acc += static_cast<std::uint64_t>(a[i]) * a[i];
        if (k >= from) out[k - from] = static_cast<std::uint32_t>(acc);
        acc >>= 32;
    }
}

namespace {

// The column loops with the limb count known at compile time for the common lengths (up to
// 150 digits), so that the compiler unrolls them; N = 0 is the general loop.
template <int N>
inline void mul_columns(std::uint64_t* out, const std::uint64_t* a, const std::uint64_t* b, int n_run, int from) {
    const int n = N ? N : n_run;
    u128 lo = 0;
    std::uint64_t hi = 0;  // the column sum is hi:lo
    const int start = from > 0 ? from - 1 : 0;
    for (int k = start; k < 2 * n; k++) {
        const int first = k - (n - 1) > 0 ? k - (n - 1) : 0;
        const int last = k < n - 1 ? k : n - 1;
        for (int i = first; i <= last; i++) {
            const u128 p = static_cast<u128>(a[i]) * b[k - i];
            lo += p;
            hi += lo < p;
        }
        if (k >= from) out[k - from] = static_cast<std::uint64_t>(lo);
        lo = (lo >> 64) | (static_cast<u128>(hi) << 64);
        hi = 0;
    }
}

template <int N>
inline void square_columns(std::uint64_t* out, const std::uint64_t* a, int n_run, int from) {
    const int n = N ? N : n_run;
    u128 lo = 0;
    std::uint64_t hi = 0;
    const int start = from > 0 ? from - 1 : 0;
    for (int k = start; k < 2 * n; k++) {
        const int first = k - (n - 1) > 0 ? k - (n - 1) : 0;
        u128 clo = 0;
        std::uint64_t chi = 0;
        int i = first, j = k - first;
        for (; i < j; i++, j--) {
            const u128 p = static_cast<u128>(a[i]) * a[j];
            clo += p;
            chi += clo < p;
        }
        // Twice the cross products, then the square on the diagonal.
        chi = (chi << 1) | static_cast<std::uint64_t>(clo >> 127);
        clo <<= 1;
        lo += clo;
        hi += chi + (lo < clo);
        if (i == j) {
            const u128 p = static_cast<u128>(a[i]) * a[i];
            lo += p;
            hi += lo < p;
        }
        if (k >= from) out[k - from] = static_cast<std::uint64_t>(lo);
        lo = (lo >> 64) | (static_cast<u128>(hi) << 64);
        hi = 0;
    }
}

// Column sums for the longer lengths, two columns at a time: each a[i] meets two limbs of b in
// one pass, so the loop over i runs (and ends, which the branch predictor misses) once for two
// columns, and the two sums are independent chains. The columns below n - 1 go one at a time.
struct Sum {
    u128 lo = 0;
    std::uint64_t hi = 0;  // the sum is hi:lo
    void add(u128 p) {
        lo += p;
        hi += lo < p;
    }
};

inline u128 product(std::uint64_t x, std::uint64_t y) { return static_cast<u128>(x) * y; }

// Adds the running carry to the column sum s, writes the column when it is kept, and leaves the
// carry into the next column.
inline void close_column(Sum s, Sum& carry, std::uint64_t* out, int k, int from) {
    s.add(carry.lo);
    s.hi += carry.hi;
    if (k >= from) out[k - from] = static_cast<std::uint64_t>(s.lo);
    carry.lo = (s.lo >> 64) | (static_cast<u128>(s.hi) << 64);
    carry.hi = 0;
}

void mul_columns_long(std::uint64_t* out, const std::uint64_t* a, const std::uint64_t* b, int n, int from) {
    Sum carry;
    int k = from > 0 ? from - 1 : 0;
    for (; k < n - 1; k++) {
        Sum s;
        for (int i = 0; i <= k; i++) s.add(product(a[i], b[k - i]));
        close_column(s, carry, out, k, from);
    }
    // From column n - 1 on, column m takes i = m - n + 1 .. n - 1: column k + 1 has the range
    // of column k without its first term, column k + 2 without its first two.
    for (; k + 2 < 2 * n; k += 3) {
        const int f = k - n + 1;
        Sum s0, s1, s2;
        s0.add(product(a[f], b[n - 1]));
        if (f + 1 < n) {
            s0.add(product(a[f + 1], b[n - 2]));
            s1.add(product(a[f + 1], b[n - 1]));
        }
        for (int i = f + 2; i < n; i++) {
            const std::uint64_t x = a[i];
            const std::uint64_t* y = b + (k - i);
            s0.add(product(x, y[0]));
            s1.add(product(x, y[1]));
            s2.add(product(x, y[2]));
        }
        close_column(s0, carry, out, k, from);
        close_column(s1, carry, out, k + 1, from);
        close_column(s2, carry, out, k + 2, from);
    }
    for (; k < 2 * n - 1; k++) {
        Sum s;
        for (int i = k - n + 1; i < n; i++) s.add(product(a[i], b[k - i]));
        close_column(s, carry, out, k, from);
    }
    if (k < 2 * n) close_column(Sum(), carry, out, k, from);  // the top column has no terms
}

// Column m of a square: twice the cross products a[i] * a[m - i] for i < m - i, plus the
// diagonal square when m is even.
inline void close_square_column(Sum cross, const std::uint64_t* a, Sum& carry, std::uint64_t* out, int m, int from) {
    Sum s;
    s.hi = (cross.hi << 1) | static_cast<std::uint64_t>(cross.lo >> 127);
    s.lo = cross.lo << 1;
    if ((m & 1) == 0) s.add(product(a[m / 2], a[m / 2]));
    close_column(s, carry, out, m, from);
}

void square_columns_long(std::uint64_t* out, const std::uint64_t* a, int n, int from) {
    Sum carry;
    int k = from > 0 ? from - 1 : 0;
    // One at a time below n - 1, and up to an odd column.
    for (; k < 2 * n && (k < n - 1 || (k & 1) == 0); k++) {
        const int first = k - (n - 1) > 0 ? k - (n - 1) : 0;
        Sum s;
        for (int i = first; i < k - i; i++) s.add(product(a[i], a[k - i]));
        close_square_column(s, a, carry, out, k, from);
    }
    // An odd column k and the even one above it have their cross products up to the same
    // i = (k - 1) / 2; column k + 1 starts one later.
    for (; k + 1 < 2 * n; k += 2) {
        const int f = k - n + 1, last = (k - 1) / 2;
        Sum s0, s1;
        if (f <= last) s0.add(product(a[f], a[n - 1]));
        for (int i = f + 1; i <= last; i++) {
            const std::uint64_t* y = a + (k - i);
            const std::uint64_t x = a[i];
            s0.add(product(x, y[0]));
            s1.add(product(x, y[1]));
        }
        close_square_column(s0, a, carry, out, k, from);
        close_square_column(s1, a, carry, out, k + 1, from);
    }
    if (k < 2 * n) close_square_column(Sum(), a, carry, out, k, from);
}

// The column sums by length: the unrolled loops for the short ones.
[[gnu::always_inline]] inline void mul_by_length(std::uint64_t* out, const std::uint64_t* a, const std::uint64_t* b, int n, int from) {
    switch (n) {
    case 1: mul_columns<1>(out, a, b, n, from); break;
    case 2: mul_columns<2>(out, a, b, n, from); break;
    case 3: mul_columns<3>(out, a, b, n, from); break;
    case 4: mul_columns<4>(out, a, b, n, from); break;
    case 5: mul_columns<5>(out, a, b, n, from); break;
    case 6: mul_columns<6>(out, a, b, n, from); break;
    case 7: mul_columns<7>(out, a, b, n, from); break;
    case 8: mul_columns<8>(out, a, b, n, from); break;
    default: mul_columns_long(out, a, b, n, from); break;
    }
}

[[gnu::always_inline]] inline void square_by_length(std::uint64_t* out, const std::uint64_t* a, int n, int from) {
    switch (n) {
    case 1: square_columns<1>(out, a, n, from); break;
    case 2: square_columns<2>(out, a, n, from); break;
    case 3: square_columns<3>(out, a, n, from); break;
    case 4: square_columns<4>(out, a, n, from); break;
    case 5: square_columns<5>(out, a, n, from); break;
    case 6: square_columns<6>(out, a, n, from); break;
    case 7: square_columns<7>(out, a, n, from); break;
    case 8: square_columns<8>(out, a, n, from); break;
    default:
        // Below about 20 limbs the cross products of a column are too few for two columns a pass
        // to pay for its set-up.
        if (n < 20) square_columns<0>(out, a, n, from);
        else square_columns_long(out, a, n, from);
        break;
    }
}

}  // namespace

void mul_top64_columns(std::uint64_t* out, const std::uint64_t* a, const std::uint64_t* b, int n, int from) {
    mul_by_length(out, a, b, n, from);
}

void square_top64_columns(std::uint64_t* out, const std::uint64_t* a, int n, int from) { square_by_length(out, a, n, from); }

// The products in AVX-512 IFMA lanes (engine/big_limbs_ifma.cpp) where the processor has them
// and the length pays for their set-up.
bool lanes_available() {
#if defined(__x86_64__)
    static const bool have = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512ifma");
    return have;
#else
    return false;
#endif
}

void mul_top64(std::uint64_t* out, const std::uint64_t* a, const std::uint64_t* b, int n, int from) {
    if (n >= MUL_LANES_FROM && lanes_available()) mul_top64_lanes(out, a, b, n, from);
    else mul_by_length(out, a, b, n, from);
}

void square_top64(std::uint64_t* out, const std::uint64_t* a, int n, int from) {
    if (n >= SQUARE_LANES_FROM && lanes_available()) square_top64_lanes(out, a, n, from);
    else square_by_length(out, a, n, from);
}

}  // namespace engine::limbs
