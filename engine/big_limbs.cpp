// The truncated products of magnitudes under the big numbers: column by column, with a 128-bit
// column sum, forming only the columns that reach the kept part.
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

}  // namespace

void mul_top64(std::uint64_t* out, const std::uint64_t* a, const std::uint64_t* b, int n, int from) {
    switch (n) {
    case 1: mul_columns<1>(out, a, b, n, from); break;
    case 2: mul_columns<2>(out, a, b, n, from); break;
    case 3: mul_columns<3>(out, a, b, n, from); break;
    case 4: mul_columns<4>(out, a, b, n, from); break;
    case 5: mul_columns<5>(out, a, b, n, from); break;
    case 6: mul_columns<6>(out, a, b, n, from); break;
    case 7: mul_columns<7>(out, a, b, n, from); break;
    case 8: mul_columns<8>(out, a, b, n, from); break;
    default: mul_columns<0>(out, a, b, n, from); break;
    }
}

void square_top64(std::uint64_t* out, const std::uint64_t* a, int n, int from) {
    switch (n) {
    case 1: square_columns<1>(out, a, n, from); break;
    case 2: square_columns<2>(out, a, n, from); break;
    case 3: square_columns<3>(out, a, n, from); break;
    case 4: square_columns<4>(out, a, n, from); break;
    case 5: square_columns<5>(out, a, n, from); break;
    case 6: square_columns<6>(out, a, n, from); break;
    case 7: square_columns<7>(out, a, n, from); break;
    case 8: square_columns<8>(out, a, n, from); break;
    default: square_columns<0>(out, a, n, from); break;
    }
}

}  // namespace engine::limbs
