// The functions of big floats against MPFR: division, logarithm, exponential, sine and cosine,
// arc tangent and the complex power, on random arguments, to the working precision (the digits
// a fixed-point number of the same setting holds).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/big_numbers.h"
#include "tests/bignum/mpfr_reference.h"
#include "tests/support/test_engine.h"

namespace {

using namespace engine;
using Mp = test_support::ExactMp;
using test_support::bf_error_units;
using test_support::random_bf;

// Relative error allowed: the working precision, in units of the big float's mantissa.
double working_units() { return std::ldexp(1.0, 8 * (big.bf_length - 2 - (big.bn_length - big.int_length))); }

// Each test runs once per digits value in the suite at the end of the file, with four big floats
// taken from the work area at that precision. The generator is seeded from the digits too, so a
// failure at one precision repeats with the same arguments.
class BigFunctions : public ::testing::TestWithParam<int> {
protected:
    // The reset comes first because the lengths also depend on the current type and the bailout
    // settings. A failed ASSERT here makes gtest skip the test body, so the null pointers are not
    // used.
    void SetUp() override {
        test_support::reset_engine();
        ASSERT_EQ(set_precision_digits(GetParam()), 0);
        a = alloc_bf(), b = alloc_bf(), r = alloc_bf(), s = alloc_bf();
    }
    void TearDown() override { clear_precision(); }
    std::uint8_t *a = nullptr, *b = nullptr, *r = nullptr, *s = nullptr;
    std::mt19937_64 rng{0xf00d0000u + static_cast<unsigned>(GetParam())};
};

// The lambdas in the table capture nothing, so they convert to these plain function pointers.
// One-argument functions share the two-argument signature and ignore b.
struct FunctionCase {
    const char* name;
    // Powers of 256: -3 to 3 spans scales from 2^-24 to 2^24, and -40 to 40 from 2^-320 to 2^320.
    int lo, hi;   // exponents (of 256) of the random arguments
    bool positive;
    void (*run)(bf_t r, const_bf a, const_bf b);
    void (*want)(mpfr_t w, const mpfr_t a, const mpfr_t b);
};

// Exponential, sine and cosine stop at exponent 0, as large arguments lose digits when they are
// reduced. The sine and cosine rows pass nullptr for the part not wanted, so they also cover calls
// that ask for one result.
const FunctionCase function_cases[] = {
    {"divide", -3, 3, false, [](bf_t r, const_bf a, const_bf b) { bf_div(r, a, b); },
     [](mpfr_t w, const mpfr_t a, const mpfr_t b) { mpfr_div(w, a, b, MPFR_RNDN); }},
    {"reciprocal", -40, 40, false, [](bf_t r, const_bf a, const_bf) { bf_reciprocal(r, a); },
     [](mpfr_t w, const mpfr_t a, const mpfr_t) { mpfr_ui_div(w, 1, a, MPFR_RNDN); }},
    {"logarithm", -40, 40, true, [](bf_t r, const_bf a, const_bf) { bf_ln(r, a); },
     [](mpfr_t w, const mpfr_t a, const mpfr_t) { mpfr_log(w, a, MPFR_RNDN); }},
    {"exponential", -3, 0, false, [](bf_t r, const_bf a, const_bf) { bf_exp(r, a); },
     [](mpfr_t w, const mpfr_t a, const mpfr_t) { mpfr_exp(w, a, MPFR_RNDN); }},
    {"sine", -3, 0, false, [](bf_t r, const_bf a, const_bf) { bf_sincos(r, nullptr, a); },
     [](mpfr_t w, const mpfr_t a, const mpfr_t) { mpfr_sin(w, a, MPFR_RNDN); }},
    {"cosine", -3, 0, false, [](bf_t r, const_bf a, const_bf) { bf_sincos(nullptr, r, a); },
     [](mpfr_t w, const mpfr_t a, const mpfr_t) { mpfr_cos(w, a, MPFR_RNDN); }},
    {"arc tangent of y/x", -3, 3, false, [](bf_t r, const_bf a, const_bf b) { bf_atan2(r, a, b); },
     [](mpfr_t w, const mpfr_t a, const mpfr_t b) { mpfr_atan2(w, a, b, MPFR_RNDN); }},
};

// Both sides start from the same big float, converted to MPFR after it is drawn, so the conversion
// of decimal text plays no part. Only the worst of the 25 errors is checked, which gives at most
// one failure per function.
TEST_P(BigFunctions, MatchMpfrToTheWorkingPrecision) {
    Mp ma, mb, want;
    for (const FunctionCase& c : function_cases) {
        double worst = 0;
        for (int t = 0; t < 25; t++) {
            random_bf(a, rng, c.lo, c.hi);
            random_bf(b, rng, c.lo, c.hi);
            // This has to come before the conversion below, or MPFR would take the logarithm of a
            // negative number.
            if (c.positive) bf_abs(a, a);
            test_support::bf_to_mpfr(ma.v, a);
            test_support::bf_to_mpfr(mb.v, b);
            c.run(r, a, b);
            c.want(want.v, ma.v, mb.v);
            worst = std::max(worst, bf_error_units(r, want.v));
        }
        EXPECT_LE(worst, working_units()) << c.name << " at " << GetParam() << " digits";
    }
}

// Even t gives a real power, whole at t = 2 (3.0) and t = 6 (4.0); odd t adds an imaginary part of
// 0.5. All these values are exact in binary, so double_to_bf brings in no rounding of its own.
TEST_P(BigFunctions, ComplexPowerMatchesMpfr) {
    Mp x, y, wx, wy, lr, li, m, e, want_x, want_y;
    std::uint8_t* zx = alloc_bf();
    std::uint8_t* zy = alloc_bf();
    std::uint8_t* px = alloc_bf();
    std::uint8_t* py = alloc_bf();
    for (int t = 0; t < 10; t++) {
        random_bf(zx, rng, -1, 0);
        random_bf(zy, rng, -1, 0);
        double_to_bf(px, 2.5 + t * 0.25);
        double_to_bf(py, t % 2 ? 0.5 : 0.0);
        bf_complex_power(r, s, zx, zy, px, py);
        // MPFR: exp(w log z) with log z = (ln |z|, atan2(y, x)).
        test_support::bf_to_mpfr(x.v, zx);
        test_support::bf_to_mpfr(y.v, zy);
        test_support::bf_to_mpfr(wx.v, px);
        test_support::bf_to_mpfr(wy.v, py);
        mpfr_hypot(lr.v, x.v, y.v, MPFR_RNDN);
        mpfr_log(lr.v, lr.v, MPFR_RNDN);
        mpfr_atan2(li.v, y.v, x.v, MPFR_RNDN);
        mpfr_mul(m.v, wx.v, lr.v, MPFR_RNDN);
        mpfr_mul(e.v, wy.v, li.v, MPFR_RNDN);
        // For w = wx + i wy the real part is wx ln|z| - wy arg z. Here e holds only the second
        // product, and the next line overwrites it, so the subtraction must come first.
        mpfr_sub(m.v, m.v, e.v, MPFR_RNDN);      // real part of w log z
        mpfr_mul(e.v, wx.v, li.v, MPFR_RNDN);
        mpfr_fma(e.v, wy.v, lr.v, e.v, MPFR_RNDN);  // imaginary part
        mpfr_exp(m.v, m.v, MPFR_RNDN);
        // mpfr_sin_cos stores the sine first, hence want_y before want_x.
        mpfr_sin_cos(want_y.v, want_x.v, e.v, MPFR_RNDN);
        mpfr_mul(want_x.v, want_x.v, m.v, MPFR_RNDN);
        mpfr_mul(want_y.v, want_y.v, m.v, MPFR_RNDN);
        // Relative to |z^w|, as parts near zero have no relative precision of their own.
        mpfr_hypot(m.v, want_x.v, want_y.v, MPFR_RNDN);
        // From here lr and li no longer hold the logarithm: they take the differences of the two
        // parts, then lr the length of that error.
        test_support::bf_to_mpfr(lr.v, r);
        mpfr_sub(lr.v, lr.v, want_x.v, MPFR_RNDN);
        test_support::bf_to_mpfr(li.v, s);
        mpfr_sub(li.v, li.v, want_y.v, MPFR_RNDN);
        mpfr_hypot(lr.v, lr.v, li.v, MPFR_RNDN);
        mpfr_div(lr.v, lr.v, m.v, MPFR_RNDN);
        // Two bytes of a big float are its exponent, so this scales the relative error to units of
        // the last mantissa byte. With lengths bf 20, bn 16 and int 1 the factor is 2^144, and
        // working_units() allows 2^24 of them.
        mpfr_mul_2si(lr.v, lr.v, 8 * (big.bf_length - 2), MPFR_RNDN);
        EXPECT_LE(mpfr_get_d(lr.v, MPFR_RNDN), working_units()) << t;
    }
    // 0 to any power is 0.
    bf_clear(zx);
    bf_clear(zy);
    // The power left from the last turn is 4.75 + 0.5i. ln 0 is not finite, so this result cannot
    // come from exp(w log z).
    bf_complex_power(r, s, zx, zy, px, py);
    EXPECT_FALSE(bf_not_zero(r));
    EXPECT_FALSE(bf_not_zero(s));
}

TEST_P(BigFunctions, EdgeArguments) {
    // ln 1 = 0, exp 0 = 1, atan2(0, 0) = 0, sin 0 = 0 and cos 0 = 1, atan2(0, -1) = pi.
    Mp want;
    int_to_bf(a, 1);
    bf_ln(r, a);
    // An absolute bound, as an error relative to an expected 0 has no meaning. It is the same at
    // every precision.
    EXPECT_LT(std::fabs(bf_to_double(r)), 1e-30);
    bf_clear(a);
    bf_exp(r, a);
    EXPECT_EQ(bf_to_double(r), 1.0);
    bf_atan2(r, a, a);
    EXPECT_FALSE(bf_not_zero(r));
    bf_sincos(r, s, a);
    EXPECT_FALSE(bf_not_zero(r));
    EXPECT_EQ(bf_to_double(s), 1.0);
    int_to_bf(b, -1);
    // The arguments go y first, as in the C library: y is the 0 still in a, x is -1.
    bf_atan2(r, a, b);
    mpfr_const_pi(want.v, MPFR_RNDN);
    EXPECT_LE(bf_error_units(r, want.v), working_units());
    // Division by zero gives the largest value with the dividend's sign.
    bf_div(r, b, a);
    bf_max(s);
    bf_neg_in(s);
    EXPECT_EQ(bf_cmp(r, s), 0);
}

INSTANTIATE_TEST_SUITE_P(Digits, BigFunctions, ::testing::Values(10, 30, 100, 250),
                         [](const ::testing::TestParamInfo<int>& i) { return std::to_string(i.param) + "digits"; });

}  // namespace
