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

// Columns [from, 2n) of the product a * b of two n-limb magnitudes into out[0 .. 2n - from),
// with the carry of the column below `from` included (the columns below it are dropped).
void mul_top(std::uint32_t* out, const std::uint32_t* a, const std::uint32_t* b, int n, int from);
// The same for a * a, with each cross product formed once.
void square_top(std::uint32_t* out, const std::uint32_t* a, int n, int from);

}  // namespace engine::limbs
