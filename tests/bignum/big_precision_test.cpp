// The precision settings and the work area: the lengths that follow from the digits asked for,
// the too-high limit, the stack discipline, the saved big floats across a change of precision,
// and the edge values of the arithmetic and the printed form.
#include <gtest/gtest.h>

#include <string>

#include "engine/big_numbers.h"
#include "engine/settings.h"
#include "engine/type_index.h"
#include "engine/type_table.h"
#include "tests/support/test_engine.h"

namespace {

using namespace engine;

// The first six fields are the inputs, with bailoutest numbered as in the rows' names (0 mod, 1
// real, up to 6 manr). The rest are the lengths expected in big after set-up.
struct LengthCase {
    const char* name;
    int type;
    int digits;
    long bailout;
    int bailoutest;
    int bfdigits;
    // expected
    int decimals, int_length, bn_length, guard, r_length, shift_factor, bf_length, bf_decimals, kind;
};

const LengthCase length_cases[] = {
    {"30 digits, mod", T_MANDEL_FP, 30, 0, 0, 0, 30, 1, 16, 8, 24, 7, 20, 43, BIG_FIXED},
    {"5 digits round up to 4 bytes", T_MANDEL_FP, 5, 0, 0, 0, 5, 1, 4, 4, 8, 3, 8, 14, BIG_FIXED},
    {"bailout 25, mandel", T_MANDEL_FP, 30, 25, 0, 0, 30, 4, 20, 8, 28, 4, 24, 52, BIG_FIXED},
    {"bailout 25, manzpower", T_MANZPOWER_FP, 30, 25, 0, 0, 30, 4, 20, 8, 28, 4, 24, 52, BIG_FLOAT},
    {"manzpower", T_MANZPOWER_FP, 30, 0, 0, 0, 30, 2, 16, 8, 24, 6, 20, 43, BIG_FLOAT},
    {"julzpower", T_JULZPOWER_FP, 30, 0, 0, 0, 30, 2, 16, 8, 24, 6, 20, 43, BIG_FLOAT},
    {"the integer twin of julia", T_JULIA, 30, 0, 0, 0, 30, 1, 16, 8, 24, 7, 20, 43, BIG_FIXED},
    {"test real", T_MANDEL_FP, 30, 0, 1, 0, 30, 2, 16, 8, 24, 6, 20, 43, BIG_FIXED},
    {"test imag", T_MANDEL_FP, 30, 0, 2, 0, 30, 2, 16, 8, 24, 6, 20, 43, BIG_FIXED},
    {"test or", T_MANDEL_FP, 30, 0, 3, 0, 30, 1, 16, 8, 24, 7, 20, 43, BIG_FIXED},
    {"test and", T_MANDEL_FP, 30, 0, 4, 0, 30, 2, 16, 8, 24, 6, 20, 43, BIG_FIXED},
    {"test manh", T_MANDEL_FP, 30, 0, 5, 0, 30, 1, 16, 8, 24, 7, 20, 43, BIG_FIXED},
    {"test manr", T_MANDEL_FP, 30, 0, 6, 0, 30, 2, 16, 8, 24, 6, 20, 43, BIG_FIXED},
    {"bfdigits 40 over 20 asked", T_MANDEL_FP, 20, 0, 0, 40, 40, 1, 20, 8, 28, 7, 24, 52, BIG_FIXED},
    {"a type without variants", T_NEWTON, 30, 0, 0, 0, 30, 1, 16, 8, 24, 7, 20, 43, BIG_FIXED},
};

TEST(BigPrecision, LengthsFollowDigitsTypeAndBailout) {
    for (const LengthCase& c : length_cases) {
        test_support::reset_engine();
        // Type, bailout, test and bfdigits must all be set before set_precision_digits, which
        // works out the lengths from them.
        set_current_type(c.type);
        fractal_opts.bailout = c.bailout;
        fractal_opts.bailoutest = c.bailoutest;
        run_opts.bfdigits = c.bfdigits;
        ASSERT_EQ(set_precision_digits(c.digits), 0) << c.name;
        EXPECT_EQ(big.decimals, c.decimals) << c.name;
        EXPECT_EQ(big.int_length, c.int_length) << c.name;
        EXPECT_EQ(big.bn_length, c.bn_length) << c.name;
        EXPECT_EQ(big.guard, c.guard) << c.name;
        EXPECT_EQ(big.r_length, c.r_length) << c.name;
        EXPECT_EQ(big.shift_factor, c.shift_factor) << c.name;
        EXPECT_EQ(big.bf_length, c.bf_length) << c.name;
        EXPECT_EQ(big.rbf_length, c.bf_length + c.guard) << c.name;
        EXPECT_EQ(big.bf_decimals, c.bf_decimals) << c.name;
        EXPECT_EQ(big.kind, c.kind) << c.name;
        clear_precision();
        EXPECT_EQ(big.bn_length, 0);
        EXPECT_FALSE(big_on());
    }
}

TEST(BigPrecision, LengthFromASavedImage) {
    test_support::reset_engine();
    ASSERT_EQ(set_precision_bytes(16), 0);
    EXPECT_EQ(big.bn_length, 16);
    EXPECT_EQ(big.decimals, 36);  // trunc(15 * 2.408...)
    EXPECT_EQ(big.bf_length, 20);
    // Lengths no number can have are refused and leave precision off.
    for (int bad : {0, 3, 17, -8, 100000}) {
        // Precision is still on from the 16 bytes above at the first bad length, so the refusal
        // must also switch it off, not merely leave it alone.
        EXPECT_EQ(set_precision_bytes(bad), -1) << bad;
        EXPECT_FALSE(big_on()) << bad;
    }
    clear_precision();
}

TEST(BigPrecision, TooManyDigitsStopAndLeavePrecisionOff) {
    test_support::reset_engine();
    test_support::shown_messages.clear();
    // Only the message box is replaced, so the stop message lands in shown_messages; the other
    // hooks stay those of the console front end.
    FrontEnd hooks = test_support::console_front_end();
    hooks.message_box = test_support::capture;
    install_front_end(hooks);
    // The larger of bfdigits and the digits asked for counts, so the call for 20 fails and the
    // message names 2000.
    run_opts.bfdigits = 2000;
    EXPECT_EQ(set_precision_digits(20), -1);
    EXPECT_FALSE(big_on());
    ASSERT_FALSE(test_support::shown_messages.empty());
    EXPECT_EQ(test_support::shown_messages.back(), "Requested precision of 2000 too high, aborting");
    // A precision the area holds still works afterwards.
    run_opts.bfdigits = 0;
    // With bfdigits still at 2000 this call would be raised to 2000 and fail again.
    EXPECT_EQ(set_precision_digits(1000), 0);
    clear_precision();
}

// Space is given back by returning to a mark, not by freeing single numbers: releasing the mark
// drops x and y together, and the next allocation gets x's address again.
TEST(BigPrecision, StackMarksAllocatesAndReleases) {
    test_support::reset_engine();
    test_support::shown_messages.clear();
    FrontEnd hooks = test_support::console_front_end();
    hooks.message_box = test_support::capture;
    install_front_end(hooks);
    EXPECT_EQ(stack_alloc(16), nullptr) << "no stack while precision is off";
    EXPECT_EQ(test_support::shown_messages.back(), "alloc_stack called with bf_math==0");
    ASSERT_EQ(set_precision_digits(50), 0);
    const int mark = stack_mark();
    std::uint8_t* x = alloc_bf();
    std::uint8_t* y = alloc_bn();
    ASSERT_NE(x, nullptr);
    EXPECT_GE(y, x + big.bf_length + 2) << "no overlap";
    EXPECT_GT(stack_mark(), mark);
    stack_release(mark);
    EXPECT_EQ(stack_mark(), mark);
    EXPECT_EQ(alloc_bf(), x) << "released space is given again";
    // Space runs out before the saved big floats: the stop message, and nothing written over them.
    double_to_bf(saved_bf(BIG_XXMIN), -1.25);
    stack_release(mark);
    while (!big_area.exhausted) stack_alloc(1000);
    EXPECT_EQ(test_support::shown_messages.back(), "Aborting, Out of Bignum Stack Space");
    // A mark is an offset into the block, so the first saved big float's address is turned into an
    // offset too. The saved values lie above the stack, and the -1.25 stored before the loop would
    // show an overrun.
    EXPECT_LE(stack_mark(), saved_bf(0) - big_area.block);
    EXPECT_EQ(bf_to_double(saved_bf(BIG_XXMIN)), -1.25);
    // The next set-up starts with the whole stack again.
    ASSERT_EQ(set_precision_digits(50), 0);
    EXPECT_FALSE(big_area.exhausted);
    EXPECT_EQ(stack_mark(), big_area.stack_start);
    clear_precision();
}

// The saved big floats change length with the precision, so they are compared as printed text and
// not byte by byte.
TEST(BigPrecision, SavedValuesSurviveAChangeOfPrecision) {
    test_support::reset_engine();
    ASSERT_EQ(set_precision_digits(60), 0);
    const char* corners[6] = {"-0.743643887037158704752191506114774",
                              "-0.743643887037158704752191506114770",
                              "0.131825904205311970493132056385136",
                              "0.131825904205311970493132056385140",
                              "-0.743643887037158704752191506114774",
                              "0.131825904205311970493132056385136"};
    for (int i = 0; i < 6; i++) ASSERT_EQ(text_to_bf(saved_bf(BIG_XXMIN + i), corners[i]), 0);
    double_to_bf(saved_bf(BIG_PARAM1 + 2), 3.0);
    char before[6][200], after[200];
    for (int i = 0; i < 6; i++) bf_to_text(before[i], sizeof before[i], saved_bf(i), 40);
    // Longer: every digit stays. Shorter: the digits the shorter length holds stay.
    ASSERT_EQ(set_precision_digits(200), 0);
    for (int i = 0; i < 6; i++) EXPECT_STREQ(bf_to_text(after, sizeof after, saved_bf(i), 40), before[i]) << i;
    EXPECT_EQ(bf_to_double(saved_bf(BIG_PARAM1 + 2)), 3.0);
    // This cuts down values that were just widened to 200 digits. Only 30 characters are compared:
    // "-0." takes three of them, leaving 27 decimals, so the rounding of the last printed digit
    // stays out of the comparison.
    ASSERT_EQ(set_precision_digits(40), 0);
    for (int i = 0; i < 6; i++)
        EXPECT_EQ(std::string(bf_to_text(after, sizeof after, saved_bf(i), 30)).substr(0, 30),
                  std::string(before[i]).substr(0, 30)) << i;
    clear_precision();
}

TEST(BigPrecision, EdgeValues) {
    test_support::reset_engine();
    ASSERT_EQ(set_precision_digits(30), 0);
    std::uint8_t* x = alloc_bf();
    std::uint8_t* m = alloc_bf();
    std::uint8_t* n = alloc_bn();
    std::uint8_t* nm = alloc_bn();
    // Division by 0 gives the largest value, in both kinds.
    double_to_bn(n, 1.5);
    bn_div_int_in(n, 0);
    bn_max(nm);
    EXPECT_EQ(bn_cmp(n, nm), 0);
    // One signed integer byte reaches just under 2^7 = 128.
    EXPECT_GT(bn_to_double(n), 127.99);
    double_to_bf(x, -1.5);
    // The dividend's sign is not kept here: -1.5 / 0 compares equal to bf_max itself, while bf_div
    // by a zero big float gives the negated maximum for a negative dividend.
    bf_div_int(x, x, 0);
    bf_max(m);
    EXPECT_EQ(bf_cmp(x, m), 0);
    // Zero: a zero mantissa with exponent 0, printed "0.0".
    double_to_bf(x, 0.0);
    EXPECT_FALSE(bf_not_zero(x));
    EXPECT_EQ(bf_exponent(x), 0);
    char text[200];
    EXPECT_STREQ(bf_to_text(text, sizeof text, x, 0), "0.0");
    // Compare's magnitude: one more than the highest byte in which the two differ.
    int_to_bn(n, 1);
    bn_copy(nm, n);
    // Byte 0 is the lowest. The number 1 has zeros in its fraction, so flipping this bit makes nm
    // the larger; the highest differing byte is 3, which gives 4 with the sign of the order.
    nm[3] ^= 1;
    EXPECT_EQ(bn_cmp(n, nm), -4);
    EXPECT_EQ(bn_cmp(nm, n), 4);
    bn_neg_in(nm);
    // After the negation the top byte, index bn_length - 1, differs, so the magnitude is the full
    // length: 16 at 30 digits.
    EXPECT_EQ(bn_cmp(nm, n), -big.bn_length) << "sign byte differs";
    clear_precision();
}

// The value is text that goes through text_to_bf first, so each row checks reading as well as
// printing.
struct PrintCase {
    const char* value;
    int digits;
    const char* printed;
};

// The rows pin both switches to exponent form: 0.001 and 123456 print plainly, 0.0001 and 1234567
// do not. In plain form digits counts decimals after the point: pi to 10 rounds ...26535|8 up to
// ...26536. Rounding can carry into a new leading digit, as 9.9999999999999 to 5 gives 10.0.
// Trailing zeros go, but one decimal stays.
const PrintCase print_cases[] = {
    {"1.5e-10", 20, "1.5e-10"},
    {"123.25", 20, "123.25"},
    {"-123.25", 20, "-123.25"},
    {"2", 20, "2.0"},
    {"0.001", 20, "0.001"},
    {"0.0001", 20, "1.0e-4"},
    {"123456", 20, "123456.0"},
    {"1234567", 20, "1.234567e6"},
    {"0.000123456789012345678", 30, "1.23456789012345678e-4"},
    {"3.14159265358979323846264338327950288", 10, "3.1415926536"},
    {"9.9999999999999", 5, "10.0"},
    {"-0.0123456789123456789", 12, "-0.012345678912"},
    {"1e100", 20, "1.0e100"},
    {"-7.25e-300", 20, "-7.25e-300"},
};

TEST(BigPrecision, PrintedForms) {
    test_support::reset_engine();
    // 60 digits is well above the 30 a row asks for at most, so the error of converting decimal to
    // binary does not reach the printed digits.
    ASSERT_EQ(set_precision_digits(60), 0);
    std::uint8_t* x = alloc_bf();
    char text[400];
    for (const PrintCase& c : print_cases) {
        ASSERT_EQ(text_to_bf(x, c.value), 0) << c.value;
        EXPECT_STREQ(bf_to_text(text, sizeof text, x, c.digits), c.printed) << c.value;
    }
    // Each text breaks one rule: no digits at all, a second point, an exponent without a mantissa
    // or without digits, a trailing letter, a second sign.
    for (const char* bad : {"", "-", "1.2.3", "e5", "1e", "1e+", "12x", "--1", "."})
        EXPECT_EQ(text_to_bf(x, bad), -1) << bad;
    clear_precision();
}

}  // namespace
