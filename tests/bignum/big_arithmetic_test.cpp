// The big-number arithmetic against MPFR: every operation on random operands at several
// precisions, within the working precision, and the conversions in both directions.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/big_numbers.h"
#include "tests/bignum/mpfr_reference.h"
#include "tests/support/test_engine.h"

namespace {

using namespace engine;
using Mp = test_support::ExactMp;
using test_support::bf_error_units;
using test_support::bn_error_units;
using test_support::random_bf;
using test_support::random_bn;

// Random operand sets for each operation at each precision; the slower decimal text test uses a
// smaller count of its own.
constexpr int TRIALS = 300;

// The parameter is the precision in decimal digits, so each test body runs once for every
// precision listed at the end. The tests share the engine's global precision state, which SetUp
// establishes and TearDown clears.
class BigArithmetic : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        test_support::reset_engine();
        // The precision has to be set before the allocations, since it decides how long the
        // numbers are. A failure here ends SetUp and the test body doesn't run.
        ASSERT_EQ(set_precision_digits(GetParam()), 0);
        a = alloc_bf(), b = alloc_bf(), r = alloc_bf(), s = alloc_bf();
    }
    void TearDown() override { clear_precision(); }
    // Operands of the fixed point: small enough that every product stays inside the integer part.
    int small_bits() const { return big.int_length * 8 - 5; }
    // By convention a and b are the operands, r takes the result and s is scratch space. They come
    // from the engine's allocator and are not freed one by one here.
    std::uint8_t *a = nullptr, *b = nullptr, *r = nullptr, *s = nullptr;
    // The seed depends on the precision alone, so a failure repeats with the same operands
    // whichever other tests run.
    std::mt19937_64 rng{0x5eed0000u + static_cast<unsigned>(GetParam())};
};

// Fixed-point operations: the exact value from MPFR and the error allowed in fixed-point units.
struct FixedCase {
    // More than a label: the test loops compare it with "divide by an integer" to choose the range
    // of k, so renaming that entry changes its operands.
    const char* name;
    // A plain function pointer, so the lambdas in the table can't capture anything and work only
    // on their arguments and the engine's globals. Operations with no use for b or k ignore them.
    void (*run)(bn_t r, const_bn a, const_bn b, int k);
    void (*want)(mpfr_t w, const mpfr_t a, const mpfr_t b, int k);
    double allowed;   // units of the last fractional byte
};

// Results that stay on the fixed-point grid must be exact. Halving may push out the lowest bit,
// which is half a unit, and division may drop a remainder smaller than one unit. The in-place
// forms copy a into r first, so a keeps its value.
const FixedCase fixed_cases[] = {
    {"add", [](bn_t r, const_bn a, const_bn b, int) { bn_add(r, a, b); },
     [](mpfr_t w, const mpfr_t a, const mpfr_t b, int) { mpfr_add(w, a, b, MPFR_RNDN); }, 0},
    {"add in place", [](bn_t r, const_bn a, const_bn b, int) { bn_copy(r, a); bn_add_in(r, b); },
     [](mpfr_t w, const mpfr_t a, const mpfr_t b, int) { mpfr_add(w, a, b, MPFR_RNDN); }, 0},
    {"subtract", [](bn_t r, const_bn a, const_bn b, int) { bn_sub(r, a, b); },
     [](mpfr_t w, const mpfr_t a, const mpfr_t b, int) { mpfr_sub(w, a, b, MPFR_RNDN); }, 0},
    {"subtract in place", [](bn_t r, const_bn a, const_bn b, int) { bn_copy(r, a); bn_sub_in(r, b); },
     [](mpfr_t w, const mpfr_t a, const mpfr_t b, int) { mpfr_sub(w, a, b, MPFR_RNDN); }, 0},
    {"negate", [](bn_t r, const_bn a, const_bn, int) { bn_neg(r, a); },
     [](mpfr_t w, const mpfr_t a, const mpfr_t, int) { mpfr_neg(w, a, MPFR_RNDN); }, 0},
    {"absolute value", [](bn_t r, const_bn a, const_bn, int) { bn_abs(r, a); },
     [](mpfr_t w, const mpfr_t a, const mpfr_t, int) { mpfr_abs(w, a, MPFR_RNDN); }, 0},
    {"double", [](bn_t r, const_bn a, const_bn, int) { bn_double(r, a); },
     [](mpfr_t w, const mpfr_t a, const mpfr_t, int) { mpfr_mul_2ui(w, a, 1, MPFR_RNDN); }, 0},
    {"halve", [](bn_t r, const_bn a, const_bn, int) { bn_copy(r, a); bn_half_in(r); },
     [](mpfr_t w, const mpfr_t a, const mpfr_t, int) { mpfr_div_2ui(w, a, 1, MPFR_RNDN); }, 0.5},
    {"multiply", [](bn_t r, const_bn a, const_bn b, int) { bn_mul(r, a, b); },
     [](mpfr_t w, const mpfr_t a, const mpfr_t b, int) { mpfr_mul(w, a, b, MPFR_RNDN); }, 2},
    {"square", [](bn_t r, const_bn a, const_bn, int) { bn_square(r, a); },
     [](mpfr_t w, const mpfr_t a, const mpfr_t, int) { mpfr_sqr(w, a, MPFR_RNDN); }, 2},
    {"multiply by an integer", [](bn_t r, const_bn a, const_bn, int k) { bn_mul_int(r, a, static_cast<int16_t>(k)); },
     [](mpfr_t w, const mpfr_t a, const mpfr_t, int k) { mpfr_mul_si(w, a, k, MPFR_RNDN); }, 0},
    {"divide by an integer", [](bn_t r, const_bn a, const_bn, int k) { bn_copy(r, a); bn_div_int_in(r, static_cast<uint16_t>(k < 0 ? -k : k)); },
     [](mpfr_t w, const mpfr_t a, const mpfr_t, int k) { mpfr_div_si(w, a, k < 0 ? -k : k, MPFR_RNDN); }, 1},
};

// Runs each operation of the table on random operands and on their MPFR copies, and holds only the
// worst error against the allowance, so a bad operation gives one message instead of hundreds.
TEST_P(BigArithmetic, FixedPointOperationsMatchMpfr) {
    Mp ma, mb, want;
    for (const FixedCase& c : fixed_cases) {
        double worst = 0;
        for (int t = 0; t < TRIALS; t++) {
            random_bn(a, rng, small_bits());
            random_bn(b, rng, small_bits());
            int k = static_cast<int>(rng() % 15) + 1;
            // k is now between -15 and 15 and not zero. With one integer byte small_bits() is 3,
            // and an operand below 8 times 15 stays below 120, which still fits a signed byte.
            if (rng() & 1) k = -k;
            // A quotient can't outgrow its operand, so division is tried over the whole unsigned
            // 16-bit range, 1 to 65535, with zero left out.
            if (std::string(c.name) == "divide by an integer") k = static_cast<int>(rng() % 65535) + 1;
            // The operands are converted before the operation runs, so the expected value can't be
            // affected by anything the operation does to them.
            test_support::bn_to_mpfr(ma.v, a);
            test_support::bn_to_mpfr(mb.v, b);
            c.run(r, a, b, k);
            c.want(want.v, ma.v, mb.v, k);
            worst = std::max(worst, bn_error_units(r, want.v));
        }
        EXPECT_LE(worst, c.allowed) << c.name << " at " << GetParam() << " digits";
    }
}

TEST_P(BigArithmetic, FixedPointComparisonAndConversions) {
    Mp ma, mb;
    for (int t = 0; t < TRIALS; t++) {
        random_bn(a, rng, small_bits());
        random_bn(b, rng, small_bits());
        // Two random numbers are hardly ever equal, so every tenth trial makes them so to reach
        // the zero result of the comparison.
        if (t % 10 == 0) bn_copy(b, a);
        test_support::bn_to_mpfr(ma.v, a);
        test_support::bn_to_mpfr(mb.v, b);
        const int c = bn_cmp(a, b), want = mpfr_cmp(ma.v, mb.v);
        // Only the sign of a comparison result has a meaning, so both are reduced to -1, 0 or 1
        // first: a result of 5 becomes 1 - 0 = 1.
        EXPECT_EQ((c > 0) - (c < 0), (want > 0) - (want < 0));
        EXPECT_EQ(bn_is_neg(a), mpfr_sgn(ma.v) < 0);
        // To a double: correct to the double's own precision.
        const double d = bn_to_double(a);
        // The small constant keeps the tolerance above zero when d itself is 0.
        EXPECT_NEAR(d, mpfr_get_d(ma.v, MPFR_RNDN), std::fabs(d) * 1e-15 + 1e-300);
        // A double comes in to the last fractional unit (exactly when it has no finer bits).
        double_to_bn(r, d);
        // mb stops being b's value here and becomes that of d, so the comparison of a with b has
        // to come earlier.
        mpfr_set_d(mb.v, d, MPFR_RNDN);
        EXPECT_LE(bn_error_units(r, mb.v), 1.0);
        // Through a big float and back: exact.
        bn_to_bf(s, a);
        bf_to_bn(r, s);
        EXPECT_EQ(bn_cmp(r, a), 0);
        // ma still holds a's value. Checking the big float itself catches two conversion errors
        // that would cancel out on the way back.
        EXPECT_EQ(bf_error_units(s, ma.v), 0.0);
    }
    // 127 and -128 are the ends of a signed byte, the widest values that fit a single integer
    // byte.
    for (long v : {0L, 1L, -1L, 7L, -100L, 127L, -128L}) {
        int_to_bn(r, v);
        EXPECT_EQ(bn_to_double(r), static_cast<double>(v));
        EXPECT_EQ(bn_int_part(r), v);
    }
    // -2.25 is -3 + 0.75, so rounding down gives -3, where cutting towards zero would give -2.
    double_to_bn(r, -2.25);
    EXPECT_EQ(bn_int_part(r), -3) << "the integer part rounds down";
}

// Big-float operations: MPFR's value and the relative error allowed, in units of the mantissa.
struct FloatCase {
    const char* name;
    void (*run)(bf_t r, const_bf a, const_bf b, int k);
    void (*want)(mpfr_t w, const mpfr_t a, const mpfr_t b, int k);
    // Counted relative to the size of the result, unlike the fixed-point allowance, which is an
    // absolute step.
    double allowed;
};

// Addition and subtraction may lose a unit here although they are exact in fixed point, because
// lining up two exponents shifts low bytes out. "multiply in place" passes r as both target and
// operand, so bf_mul has to cope with that overlap.
const FloatCase float_cases[] = {
    {"add", [](bf_t r, const_bf a, const_bf b, int) { bf_add(r, a, b); },
     [](mpfr_t w, const mpfr_t a, const mpfr_t b, int) { mpfr_add(w, a, b, MPFR_RNDN); }, 1},
    {"add in place", [](bf_t r, const_bf a, const_bf b, int) { bf_copy(r, a); bf_add_in(r, b); },
     [](mpfr_t w, const mpfr_t a, const mpfr_t b, int) { mpfr_add(w, a, b, MPFR_RNDN); }, 1},
    {"subtract", [](bf_t r, const_bf a, const_bf b, int) { bf_sub(r, a, b); },
     [](mpfr_t w, const mpfr_t a, const mpfr_t b, int) { mpfr_sub(w, a, b, MPFR_RNDN); }, 1},
    {"subtract in place", [](bf_t r, const_bf a, const_bf b, int) { bf_copy(r, a); bf_sub_in(r, b); },
     [](mpfr_t w, const mpfr_t a, const mpfr_t b, int) { mpfr_sub(w, a, b, MPFR_RNDN); }, 1},
    {"negate", [](bf_t r, const_bf a, const_bf, int) { bf_neg(r, a); },
     [](mpfr_t w, const mpfr_t a, const mpfr_t, int) { mpfr_neg(w, a, MPFR_RNDN); }, 0},
    {"absolute value", [](bf_t r, const_bf a, const_bf, int) { bf_abs(r, a); },
     [](mpfr_t w, const mpfr_t a, const mpfr_t, int) { mpfr_abs(w, a, MPFR_RNDN); }, 0},
    // Doubling may carry into a new top byte, which moves the lowest byte out.
    {"double", [](bf_t r, const_bf a, const_bf, int) { bf_copy(r, a); bf_double_in(r); },
     [](mpfr_t w, const mpfr_t a, const mpfr_t, int) { mpfr_mul_2ui(w, a, 1, MPFR_RNDN); }, 1},
    // Halving an odd mantissa that keeps its top byte drops half a unit.
    {"halve", [](bf_t r, const_bf a, const_bf, int) { bf_half(r, a); },
     [](mpfr_t w, const mpfr_t a, const mpfr_t, int) { mpfr_div_2ui(w, a, 1, MPFR_RNDN); }, 1},
    {"multiply", [](bf_t r, const_bf a, const_bf b, int) { bf_mul(r, a, b); },
     [](mpfr_t w, const mpfr_t a, const mpfr_t b, int) { mpfr_mul(w, a, b, MPFR_RNDN); }, 1},
    {"multiply in place", [](bf_t r, const_bf a, const_bf b, int) { bf_copy(r, a); bf_mul(r, r, b); },
     [](mpfr_t w, const mpfr_t a, const mpfr_t b, int) { mpfr_mul(w, a, b, MPFR_RNDN); }, 1},
    {"square", [](bf_t r, const_bf a, const_bf, int) { bf_square(r, a); },
     [](mpfr_t w, const mpfr_t a, const mpfr_t, int) { mpfr_sqr(w, a, MPFR_RNDN); }, 1},
    {"multiply by an integer", [](bf_t r, const_bf a, const_bf, int k) { bf_mul_int(r, a, static_cast<int16_t>(k)); },
     [](mpfr_t w, const mpfr_t a, const mpfr_t, int k) { mpfr_mul_si(w, a, k, MPFR_RNDN); }, 1},
    {"divide by an integer", [](bf_t r, const_bf a, const_bf, int k) { bf_copy(r, a); bf_div_int_in(r, static_cast<uint16_t>(k)); },
     [](mpfr_t w, const mpfr_t a, const mpfr_t, int k) { mpfr_div_ui(w, a, static_cast<unsigned>(k), MPFR_RNDN); }, 1},
};

// Follows the same pattern as the fixed-point test, and also checks the stored form of every
// result, since an accurate value could still be badly normalised.
TEST_P(BigArithmetic, BigFloatOperationsMatchMpfr) {
    Mp ma, mb, want;
    for (const FloatCase& c : float_cases) {
        double worst = 0;
        for (int t = 0; t < TRIALS; t++) {
            // Exponents near each other mostly, far apart sometimes (alignment past the mantissa).
            const int spread = t % 5 == 0 ? big.bf_length + 3 : 3;
            // Both exponents are drawn separately from the same range. With a bf_length of 10 the
            // wide spread is 13, so the two can lie up to 26 apart and the smaller operand falls
            // wholly below the larger.
            random_bf(a, rng, -spread, spread);
            random_bf(b, rng, -spread, spread);
            // With b = -a the addition gives a true zero, which leads to the zero branch of the
            // checks below.
            if (t % 17 == 0) bf_neg(b, a);  // exact cancellation
            // The divisor is unsigned and runs from 1 to 65535. The multiplier is signed and runs
            // from -32767 to 32767, including 0.
            const int k = std::string(c.name) == "divide by an integer"
                              ? static_cast<int>(rng() % 65535) + 1
                              : static_cast<int>(rng() % 65535) - 32767;
            test_support::bf_to_mpfr(ma.v, a);
            test_support::bf_to_mpfr(mb.v, b);
            c.run(r, a, b, k);
            c.want(want.v, ma.v, mb.v, k);
            worst = std::max(worst, bf_error_units(r, want.v));
            // Every result is normalised: the top byte only the sign, the unit byte significant.
            const int L = big.bf_length;
            if (bf_not_zero(r)) {
                // Bytes are stored lowest first, so r[L - 1] is the top one: 0 for a positive
                // number and 0xFF for a negative one.
                EXPECT_TRUE(r[L - 1] == 0 || r[L - 1] == 0xFF) << c.name;
                // The sign has to go first, because -1 and -0.5 both hold 0xFF in the unit byte,
                // while their magnitudes hold 1 and 0 there.
                bf_abs(s, r);
                EXPECT_NE(s[L - 2], 0) << c.name;
            } else {
                // Zero has a single form, so a cancellation may not leave the operands' exponent
                // behind.
                EXPECT_EQ(bf_exponent(r), 0) << c.name;
            }
        }
        EXPECT_LE(worst, c.allowed) << c.name << " at " << GetParam() << " digits";
    }
}

TEST_P(BigArithmetic, BigFloatComparisonAndConversions) {
    Mp ma, mb;
    for (int t = 0; t < TRIALS; t++) {
        random_bf(a, rng, -3, 3);
        random_bf(b, rng, -3, 3);
        if (t % 10 == 0) bf_copy(b, a);
        // Against zero the sign of a alone decides the comparison.
        if (t % 10 == 1) bf_clear(b);
        test_support::bf_to_mpfr(ma.v, a);
        test_support::bf_to_mpfr(mb.v, b);
        const int c = bf_cmp(a, b), want = mpfr_cmp(ma.v, mb.v);
        EXPECT_EQ((c > 0) - (c < 0), (want > 0) - (want < 0));
        EXPECT_NEAR(bf_to_double(a), mpfr_get_d(ma.v, MPFR_RNDN), std::fabs(mpfr_get_d(ma.v, MPFR_RNDN)) * 1e-15);
        // A double is held exactly when the mantissa has room for its 53 bits past a top byte.
        const double d = std::ldexp(static_cast<double>(rng() >> 11), static_cast<int>(rng() % 200) - 150) * ((t & 1) ? -1 : 1);
        // The shift leaves 53 random bits, which a double holds exactly, and ldexp moves only the
        // exponent, so nothing is rounded before the conversion under test.
        double_to_bf(r, d);
        // Without the sign and unit bytes at least 8 bytes remain. Even if the unit byte holds a
        // single bit, the other 52 need only 7. Shorter mantissas are held just to the one-unit
        // check below.
        if (big.bf_length - 2 >= 8) {
            EXPECT_EQ(bf_to_double(r), d);
        }
        mpfr_set_d(mb.v, d, MPFR_RNDN);
        EXPECT_LE(bf_error_units(r, mb.v), 1.0);
        // Runs from -150000000 at t = 0 through 450 at t = 150 to 149000897 at t = 299. Doubles
        // hold all of these exactly, so the comparison can ask for equality.
        int_to_bf(r, static_cast<long>(t) * 1000003 - 150000000);
        EXPECT_EQ(bf_to_double(r), static_cast<double>(t) * 1000003 - 150000000);
    }
}

// Builds a random decimal text, reads it with text_to_bf and with MPFR, then prints the big float
// and lets MPFR read that back. Each direction is thus measured against an independent reader.
TEST_P(BigArithmetic, DecimalTextBothWays) {
    Mp want, got;
    // Stays four digits below what the precision holds, so the text doesn't ask for more than the
    // mantissa can keep.
    const int digits = big.bf_decimals - 4;
    char text[4200], printed[4200];
    for (int t = 0; t < 60; t++) {
        // A random decimal: up to `digits` significant digits, a point, an exponent.
        int at = 0;
        if (rng() & 1) text[at++] = '-';
        const int n = 1 + static_cast<int>(rng() % static_cast<unsigned>(digits));
        // A value of 0 or n matches no i in the loop, which gives a text without a point. With n =
        // 5 and point = 2 the text looks like 12.345.
        const int point = static_cast<int>(rng() % static_cast<unsigned>(n + 1));
        // A first digit from 1 to 9 keeps the value from being zero, which the division by want
        // and the logarithm below rely on.
        text[at++] = static_cast<char>('1' + rng() % 9);
        for (int i = 1; i < n; i++) {
            if (i == point) text[at++] = '.';
            text[at++] = static_cast<char>('0' + rng() % 10);
        }
        const int exponent = static_cast<int>(rng() % 121) - 60;
        at += std::snprintf(text + at, sizeof text - static_cast<size_t>(at), "e%d", exponent);
        ASSERT_EQ(text_to_bf(r, text), 0) << text;
        mpfr_set_str(want.v, text, 10, MPFR_RNDN);
        // Gathering is exact; each 10^4 step of the scaling may lose a unit.
        EXPECT_LE(bf_error_units(r, want.v), 2.0 + (std::abs(exponent) + n) / 2.0) << text;
        // And printed back at full length, it reads as the same value to the digits printed.
        bf_to_text(printed, sizeof printed, r, 0);
        mpfr_set_str(got.v, printed, 10, MPFR_RNDN);
        // The difference is taken in MPFR, because at 400 digits two values this close would be
        // the same double.
        mpfr_sub(got.v, got.v, want.v, MPFR_RNDN);
        mpfr_div(got.v, got.v, want.v, MPFR_RNDN);
        // Values below 1 are printed with fewer digits: as many fewer as the exponent, at least 8.
        const int x = static_cast<int>(std::floor(std::log10(std::fabs(mpfr_get_d(want.v, MPFR_RNDN)))));
        // With 30 decimals and x = -10 this gives 20 digits; with x = -60 the sum is -30 and the
        // floor of 8 applies.
        const int shown = x < 0 ? std::max(8, big.bf_decimals + x) : big.bf_decimals;
        // The limit of 300 keeps the bound above zero: 10 to the power -400 underflows in a
        // double, and then not even an exact result would be smaller. The + 1 allows ten times the
        // last place, so 20 digits give a bound of 1e-19.
        EXPECT_LT(std::fabs(mpfr_get_d(got.v, MPFR_RNDN)), std::pow(10.0, -std::min(shown, 300) + 1))
            << text << " printed " << printed;
    }
}

// The function turns the parameter into the end of the test name, such as 30digits. These names
// must differ from each other and hold no punctuation.
INSTANTIATE_TEST_SUITE_P(Digits, BigArithmetic, ::testing::Values(5, 30, 100, 400),
                         [](const ::testing::TestParamInfo<int>& i) { return std::to_string(i.param) + "digits"; });

}  // namespace
