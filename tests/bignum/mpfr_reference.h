// Test support: the values of big numbers as MPFR numbers, for checking the arithmetic against
// an independent computation, and random operands within the working precision.
#pragma once

#include <mpfr.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "engine/big_numbers.h"

namespace test_support {

// Bits enough to hold any big number of the current precision exactly.
inline mpfr_prec_t exact_bits() { return 8 * (engine::big.bf_length + 8) + 64; }

// An MPFR number of twice those bits, cleared when it goes.
struct ExactMp {
    mpfr_t v;
    ExactMp() { mpfr_init2(v, exact_bits() * 2); }
    ~ExactMp() { mpfr_clear(v); }
    ExactMp(const ExactMp&) = delete;
    ExactMp& operator=(const ExactMp&) = delete;
};

// x = the exact value of a two's-complement little-endian integer of `bytes` bytes times 256^scale.
inline void bytes_to_mpfr(mpfr_t x, const std::uint8_t* p, int bytes, long scale) {
    const bool neg = (p[bytes - 1] & 0x80) != 0;
    std::vector<std::uint8_t> m(p, p + bytes);
    if (neg) {  // magnitude
        unsigned carry = 1;
        for (auto& b : m) {
            const unsigned v = static_cast<std::uint8_t>(~b) + carry;
            b = static_cast<std::uint8_t>(v);
            carry = v >> 8;
        }
    }
    mpz_t z;
    mpz_init(z);
    mpz_import(z, m.size(), -1, 1, 0, 0, m.data());
    mpfr_set_z(x, z, MPFR_RNDN);
    mpz_clear(z);
    mpfr_mul_2si(x, x, 8 * scale, MPFR_RNDN);
    if (neg) mpfr_neg(x, x, MPFR_RNDN);
}

inline void bn_to_mpfr(mpfr_t x, engine::const_bn a) {
    bytes_to_mpfr(x, a, engine::big.bn_length, -(engine::big.bn_length - engine::big.int_length));
}

inline void bf_to_mpfr(mpfr_t x, engine::const_bf a) {
    const int L = engine::big.bf_length;
    bytes_to_mpfr(x, a, L, static_cast<long>(engine::bf_exponent(a)) - (L - 2));
}

// |got - want| as a multiple of 2^(-8 * (bn_length - int_length)), the fixed-point unit.
inline double bn_error_units(engine::const_bn got, const mpfr_t want) {
    mpfr_t g;
    mpfr_init2(g, exact_bits() * 2);
    bn_to_mpfr(g, got);
    mpfr_sub(g, g, want, MPFR_RNDN);
    mpfr_abs(g, g, MPFR_RNDN);
    mpfr_mul_2si(g, g, 8 * (engine::big.bn_length - engine::big.int_length), MPFR_RNDN);
    const double e = mpfr_get_d(g, MPFR_RNDN);
    mpfr_clear(g);
    return e;
}

// |got - want| / |want| as a multiple of 256^-(bf_length - 2), the big float's unit of its
// unit byte; 0 when both are zero, huge when only want is zero.
inline double bf_error_units(engine::const_bf got, const mpfr_t want) {
    mpfr_t g;
    mpfr_init2(g, exact_bits() * 2);
    bf_to_mpfr(g, got);
    double e;
    if (mpfr_zero_p(want)) {
        e = mpfr_zero_p(g) ? 0.0 : 1e300;
    } else {
        mpfr_sub(g, g, want, MPFR_RNDN);
        mpfr_div(g, g, want, MPFR_RNDN);
        mpfr_abs(g, g, MPFR_RNDN);
        mpfr_mul_2si(g, g, 8 * (engine::big.bf_length - 2), MPFR_RNDN);
        e = mpfr_get_d(g, MPFR_RNDN);
    }
    mpfr_clear(g);
    return e;
}

// A random fixed-point number with every fractional byte random and |value| < 2^int_bits.
inline void random_bn(engine::bn_t r, std::mt19937_64& rng, int int_bits) {
    const int L = engine::big.bn_length, f = L - engine::big.int_length;
    for (int i = 0; i < f; i++) r[i] = static_cast<std::uint8_t>(rng());
    std::uint64_t ip = int_bits > 0 ? rng() & ((1ull << int_bits) - 1) : 0;
    for (int i = f; i < L; i++) {
        r[i] = static_cast<std::uint8_t>(ip);
        ip >>= 8;
    }
    if (rng() & 1) engine::bn_neg_in(r);
}

// A random big float: a full random mantissa, an exponent (of 256) in [lo, hi], either sign.
inline void random_bf(engine::bf_t r, std::mt19937_64& rng, int lo, int hi) {
    const int L = engine::big.bf_length;
    for (int i = 0; i < L - 2; i++) r[i] = static_cast<std::uint8_t>(rng());
    r[L - 2] = static_cast<std::uint8_t>(1 + rng() % 255);
    r[L - 1] = 0;
    const auto e = static_cast<std::int16_t>(lo + static_cast<int>(rng() % static_cast<unsigned>(hi - lo + 1)));
    std::memcpy(r + L, &e, 2);
    if (rng() & 1) engine::bf_neg_in(r);
}

}  // namespace test_support
