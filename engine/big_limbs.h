// The limb level under the big numbers: 32-bit words read from and written to the byte layout
// (through memcpy, so numbers need no alignment), magnitudes, and the truncated products.
#pragma once

#include <cstdint>
#include <cstring>

namespace engine::limbs {

// The longest number the work area can hold, in bytes (a bound for local scratch buffers).
constexpr int MAX_BYTES = 2048;
constexpr int MAX_LIMBS = MAX_BYTES / 4;

inline std::uint32_t load(const std::uint8_t* p, int i) {
    std::uint32_t v;
    std::memcpy(&v, p + 4 * i, 4);
    return v;
}
inline void store(std::uint8_t* p, int i, std::uint32_t v) { std::memcpy(p + 4 * i, &v, 4); }

inline bool negative(const std::uint8_t* p, int bytes) { return (p[bytes - 1] & 0x80) != 0; }

// r = -a over n limbs (r may be a).
inline void negate(std::uint32_t* r, const std::uint32_t* a, int n) {
    std::uint64_t carry = 1;
    for (int i = 0; i < n; i++) {
        carry += static_cast<std::uint32_t>(~a[i]);
        r[i] = static_cast<std::uint32_t>(carry);
        carry >>= 32;
    }
}

// Loads n limbs of a two's-complement number as its magnitude; true when it was negative.
inline bool load_magnitude(std::uint32_t* r, const std::uint8_t* p, int n) {
    std::memcpy(r, p, 4 * static_cast<std::size_t>(n));
    const bool neg = (r[n - 1] & 0x80000000u) != 0;
    if (neg) negate(r, r, n);
    return neg;
}

inline std::uint64_t load64(const std::uint8_t* p, int i) {
    std::uint64_t v;
    std::memcpy(&v, p + 8 * i, 8);
    return v;
}
inline void store64(std::uint8_t* p, int i, std::uint64_t v) { std::memcpy(p + 8 * i, &v, 8); }

// The same in 64-bit limbs: a two's-complement number of `bytes` bytes (a multiple of 4) as the
// magnitude in n64 = (bytes + 7) / 8 limbs; true when it was negative. One pass: a negative
// number is complemented and incremented as it is read.
inline bool load_magnitude64(std::uint64_t* r, const std::uint8_t* p, int bytes) {
    const bool neg = (p[bytes - 1] & 0x80) != 0;
    const std::uint64_t flip = neg ? ~0ull : 0;
    std::uint64_t carry = neg ? 1 : 0;
    const int whole = bytes / 8;
    for (int i = 0; i < whole; i++) {
        const std::uint64_t v = (load64(p, i) ^ flip) + carry;
        carry = v < carry;
        r[i] = v;
    }
    // The half limb of a length that is 4 mod 8, filled with the sign.
    if (bytes & 4) {
        std::uint32_t low;
        std::memcpy(&low, p + 8 * whole, 4);
        r[whole] = ((low | (neg ? 0xFFFFFFFF00000000ull : 0)) ^ flip) + carry;
    }
    return neg;
}

// Columns [from, 2n) of the product of two n-limb 64-bit magnitudes, with the carry of the
// column below `from` (the terms under that column are dropped): the exact sum of the terms
// a[i] * b[j] with i + j >= from - 1, shifted down by `from` limbs. The fastest form this
// processor has.
void mul_top64(std::uint64_t* out, const std::uint64_t* a, const std::uint64_t* b, int n, int from);
void square_top64(std::uint64_t* out, const std::uint64_t* a, int n, int from);
// The same as column sums (128-bit products, a 192-bit sum per column), on any processor.
void mul_top64_columns(std::uint64_t* out, const std::uint64_t* a, const std::uint64_t* b, int n, int from);
void square_top64_columns(std::uint64_t* out, const std::uint64_t* a, int n, int from);
// The same from 32-bit digits, eight columns at a time in AVX-512 IFMA lanes, where
// lanes_available() (engine/big_limbs_ifma.cpp).
bool lanes_available();
// The lengths (in 64-bit limbs) from which mul_top64 and square_top64 take the lanes there:
// below them the lanes' set-up and carry pass outweigh what they save (measured; a square's
// column sums have half the terms of a product's, so its lanes pay off later).
constexpr int MUL_LANES_FROM = 8, SQUARE_LANES_FROM = 16;
void mul_top64_lanes(std::uint64_t* out, const std::uint64_t* a, const std::uint64_t* b, int n, int from);
void square_top64_lanes(std::uint64_t* out, const std::uint64_t* a, int n, int from);

// Columns [from, 2n) of the product a * b of two n-limb magnitudes into out[0 .. 2n - from),
// with the carry of the column below `from` included (the columns below it are dropped).
void mul_top(std::uint32_t* out, const std::uint32_t* a, const std::uint32_t* b, int n, int from);
// The same for a * a, with each cross product formed once.
void square_top(std::uint32_t* out, const std::uint32_t* a, int n, int from);

}  // namespace engine::limbs
