// The function table: its saved order, the guarded floating forms and their edge values,
// each fixed-point form against its floating form, the integer limits, and the selections.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstring>
#include <numbers>

#include "engine/calc.h"
#include "engine/geometry.h"
#include "engine/settings.h"
#include "engine/type_index.h"
#include "engine/type_table.h"
#include "fractals/function_table.h"

namespace {

using engine::Complex;
using namespace fractals;
using cplx = std::complex<double>;

// Every test starts from the start-up selections, release and fixed-point shift.
class FunctionTableTest : public ::testing::Test {
protected:
    // Restoring before as well as after means a test neither depends on what ran earlier nor
    // leaves its own settings to later tests.
    void SetUp() override { restore(); }
    void TearDown() override { restore(); }
    // Static and callable in mid-test, which SelectionByName uses to start every row afresh. The
    // slot refresh must come last: it brings the active routines into line with the four indexes
    // written just above it.
    static void restore() {
        engine::calc.overflow = false;
        engine::geom.fixed_shift = 24;
        engine::fractal_opts.image_release = engine::THIS_RELEASE;
        engine::current_type = engine::T_MANDEL;
        formula_function_count = 0;
        fn_slots.index[0] = FN_SIN, fn_slots.index[1] = FN_SQR;
        fn_slots.index[2] = FN_SINH, fn_slots.index[3] = FN_COSH;
        refresh_function_slots();
    }
};

// The table's routines change their argument in place. Taking z by value gives a copy to work on,
// so the caller's constant inputs stay as they are.
Complex apply(int entry, Complex z) {
    function_table[entry].floating(z);
    return z;
}

TEST_F(FunctionTableTest, NamesKeepTheSavedOrder) {
    // Image files store the selections as these indexes.
    const char* const saved_order[FUNCTION_COUNT] = {
        "sin",  "cosxx", "sinh", "cosh",  "exp",   "log",   "sqr",   "recip", "ident", "cos",  "tan",
        "tanh", "cotan", "cotanh", "flip", "conj", "zero",  "asin",  "asinh", "acos",  "acosh", "atan",
        "atanh", "cabs", "abs",  "sqrt",  "floor", "ceil",  "trunc", "round", "one"};
    // Position is what counts here: a name inserted in the middle would shift the later ones and
    // give stored selections another meaning. The two checks after the loop tie the constants to
    // the same places, cotanh at 13 and one at 30.
    for (int i = 0; i < FUNCTION_COUNT; i++) EXPECT_STREQ(function_table[i].name, saved_order[i]) << i;
    EXPECT_STREQ(function_table[FN_COTANH].name, "cotanh");
    EXPECT_STREQ(function_table[FN_ONE].name, "one");
}

// One input with its exact result. The release is set before the call because some guards depend
// on it, and overflow is the state expected of the flag afterwards, starting from clear.
struct EdgeCase {
    const char* what;
    int entry;
    Complex in;
    Complex out;
    int release;
    bool overflow;
};

// Exact results where the guards and special paths decide the value.
const EdgeCase edge_cases[] = {
    {"tan of pi/2 hits a zero denominator and stays doubled", FN_TAN, {std::numbers::pi / 2, 0},
     {std::numbers::pi, 0}, 2002, true},
    {"recip of 0 is guarded and flags the overflow", FN_RECIP, {0, 0}, {0, 0}, 2002, true},
    {"recip of 0 under release 1920 leaves the flag clear", FN_RECIP, {0, 0}, {0, 0}, 1920, false},
    {"cotan of 0 is guarded", FN_COTAN, {0, 0}, {0, 0}, 2002, true},
    {"cotanh of 0 under release 1920", FN_COTANH, {0, 0}, {0, 0}, 1920, false},
    {"atanh(1) is left unchanged", FN_ATANH, {1, 0}, {1, 0}, 2002, false},
    {"atanh(-1) is left unchanged", FN_ATANH, {-1, 0}, {-1, 0}, 2002, false},
    {"atanh on the imaginary axis", FN_ATANH, {0, 1}, {0, std::atan(1.0)}, 2002, false},
    {"atan(i) is i times atanh(1)", FN_ATAN, {0, 1}, {0, 1}, 2002, false},
    {"atan(0)", FN_ATAN, {0, 0}, {0, 0}, 2002, false},
    {"atan on the real axis", FN_ATAN, {2, 0}, {std::atan(2.0), 0}, 2002, false},
    {"sqrt(0)", FN_SQRT, {0, 0}, {0, 0}, 2002, false},
    {"trunc goes toward zero", FN_TRUNC, {-2.7, 3.7}, {-2, 3}, 2002, false},
    {"round of -2.5 goes up", FN_ROUND, {-2.5, 0}, {-2, 0}, 2002, false},
    {"floor", FN_FLOOR, {-2.5, 2.5}, {-3, 2}, 2002, false},
    {"ceil", FN_CEIL, {-2.5, 2.5}, {-2, 3}, 2002, false},
    {"flip", FN_FLIP, {1, 2}, {2, 1}, 2002, false},
    {"conj", FN_CONJ, {1, 2}, {1, -2}, 2002, false},
    {"zero", FN_ZERO, {1, 2}, {0, 0}, 2002, false},
    {"one", FN_ONE, {1, 2}, {1, 0}, 2002, false},
    {"ident", FN_IDENT, {1, 2}, {1, 2}, 2002, false},
    {"cabs", FN_CABS, {-3, 4}, {5, 0}, 2002, false},
    {"abs", FN_ABS, {-3, -4}, {3, 4}, 2002, false},
};

TEST_F(FunctionTableTest, FloatingEdgeValues) {
    for (const EdgeCase& c : edge_cases) {
        SCOPED_TRACE(c.what);
        // Cleared for every row, or a flag raised by one guard would still be seen in the rows
        // after it.
        engine::calc.overflow = false;
        engine::fractal_opts.image_release = c.release;
        const Complex z = apply(c.entry, c.in);
        // EXPECT_DOUBLE_EQ allows a few units in the last place and treats -0 and 0 as equal, so
        // the sign of a zero is not tested.
        EXPECT_DOUBLE_EQ(z.x, c.out.x);
        EXPECT_DOUBLE_EQ(z.y, c.out.y);
        EXPECT_EQ(engine::calc.overflow, c.overflow);
    }
}

TEST_F(FunctionTableTest, SqrtOfANegativeNumberIsOnTheImaginaryAxis) {
    const Complex z = apply(FN_SQRT, {-4, 0});
    // A tolerance is needed for x: a root taken through the angle pi / 2 leaves about 1e-16 there,
    // since the cosine of the rounded angle is not quite 0.
    EXPECT_NEAR(z.x, 0, 1e-15);
    EXPECT_DOUBLE_EQ(z.y, 2);
}

TEST_F(FunctionTableTest, SqrWritesLastSqr) {
    // Preset to values that the call must replace, so the later check of y = 0 proves a write. For
    // 3 - 2i the square is 9 - 4 = 5 and 2 * 3 * -2 = -12, while last_sqr.x takes the sum 9 + 4 =
    // 13.
    last_sqr = {0, 7};
    const Complex z = apply(FN_SQR, {3, -2});
    EXPECT_DOUBLE_EQ(z.x, 5);
    EXPECT_DOUBLE_EQ(z.y, -12);
    EXPECT_DOUBLE_EQ(last_sqr.x, 13);
    EXPECT_DOUBLE_EQ(last_sqr.y, 0);
}

// The analytic entries against the library's complex functions, away from branch cuts.
TEST_F(FunctionTableTest, AnalyticEntriesMatchTheirDefinitions) {
    using Ref = cplx (*)(cplx);
    // The lambdas capture nothing, so they convert to the plain function pointer held in ref.
    struct Row {
        int entry;
        Ref ref;
    };
    // cosxx is compared with the conjugate of the cosine, not the cosine. acos and acosh are
    // spelled out as logarithms because the library's principal values can have the opposite sign:
    // for -0.7 + 0.2i the formula gives a real part near -2.31, while std::acos gives +2.31.
    const Row rows[] = {
        {FN_SIN, [](cplx z) { return std::sin(z); }},
        {FN_COSXX, [](cplx z) { return std::conj(std::cos(z)); }},
        {FN_SINH, [](cplx z) { return std::sinh(z); }},
        {FN_COSH, [](cplx z) { return std::cosh(z); }},
        {FN_EXP, [](cplx z) { return std::exp(z); }},
        {FN_LOG, [](cplx z) { return std::log(z); }},
        {FN_SQR, [](cplx z) { return z * z; }},
        {FN_RECIP, [](cplx z) { return 1.0 / z; }},
        {FN_COS, [](cplx z) { return std::cos(z); }},
        {FN_TAN, [](cplx z) { return std::tan(z); }},
        {FN_TANH, [](cplx z) { return std::tanh(z); }},
        {FN_COTAN, [](cplx z) { return 1.0 / std::tan(z); }},
        {FN_COTANH, [](cplx z) { return 1.0 / std::tanh(z); }},
        {FN_ASIN, [](cplx z) { return std::asin(z); }},
        {FN_ASINH, [](cplx z) { return std::asinh(z); }},
        {FN_ACOS, [](cplx z) { return cplx(0, -1) * std::log(z + std::sqrt(z * z - 1.0)); }},
        {FN_ACOSH, [](cplx z) { return std::log(z + std::sqrt(z * z - 1.0)); }},
        {FN_ATAN, [](cplx z) { return std::atan(z); }},
        {FN_ATANH, [](cplx z) { return std::atanh(z); }},
        {FN_SQRT, [](cplx z) { return std::sqrt(z); }},
    };
    // The points cover all four quadrants, so a wrong sign in either part shows up, and none lies
    // on an axis, where the cuts of these functions run.
    const Complex args[] = {{0.3, 0.4}, {-0.7, 0.2}, {1.1, -0.5}, {-0.45, -1.2}, {2.5, 1.5}};
    for (const Row& r : rows) {
        for (const Complex a : args) {
            SCOPED_TRACE(std::string(function_table[r.entry].name) + " of " + std::to_string(a.x) +
                         ", " + std::to_string(a.y));
            const Complex z = apply(r.entry, a);
            const cplx want = r.ref(cplx(a.x, a.y));
            // The allowed error grows with the size of the result: 1e-12 near zero, and about
            // 1e-11 for a result of size 9.
            EXPECT_NEAR(z.x, want.real(), 1e-12 * (1 + std::abs(want)));
            EXPECT_NEAR(z.y, want.imag(), 1e-12 * (1 + std::abs(want)));
        }
    }
    // The flag was clear at the start and nothing in the loops clears it, so one check covers
    // every entry and argument.
    EXPECT_FALSE(engine::calc.overflow);
}

// Each integer form against its floating form, for both common fixed-point shifts.
class FunctionTableFixed : public FunctionTableTest, public ::testing::WithParamInterface<int> {};

TEST_P(FunctionTableFixed, AgreesWithTheFloatingForm) {
    const int f = GetParam();
    // Set before any call, as the fixed routines read their scale from this global and not from an
    // argument. TearDown puts 24 back.
    engine::geom.fixed_shift = f;
    const double scale = std::ldexp(1.0, f);
    const Complex args[] = {{0.3, 0.4}, {-0.7, 0.2},  {1.1, -0.5}, {-0.45, -1.2},
                            {0.9, 0},   {0, -0.6},    {-1.3, 0.8}, {2.25, -1.75}};
    for (int entry = 0; entry < FUNCTION_COUNT; entry++) {
        for (const Complex a : args) {
            SCOPED_TRACE(std::string(function_table[entry].name) + " of " + std::to_string(a.x) +
                         ", " + std::to_string(a.y) + ", F = " + std::to_string(f));
            // The cast drops the fraction: at shift 16, 0.3 * 65536 = 19660.8 is stored as 19660.
            FixedComplex lz{static_cast<int32_t>(a.x * scale), static_cast<int32_t>(a.y * scale)};
            // The reference is computed from the stored value scaled back, not from a.x and a.y,
            // so the loss in that cast does not count as an error of the routine.
            const Complex want = apply(entry, {lz.x / scale, lz.y / scale});
            // Cleared after the floating call, so the check below sees only what the fixed routine
            // does.
            engine::calc.overflow = false;
            function_table[entry].fixed(lz);
            EXPECT_FALSE(engine::calc.overflow);
            // The 16.16 trigonometry limits the precision, relative to the result's size.
            const double tolerance = std::ldexp(1.0, -12) * (1 + std::hypot(want.x, want.y));
            EXPECT_NEAR(lz.x / scale, want.x, tolerance);
            EXPECT_NEAR(lz.y / scale, want.y, tolerance);
        }
    }
}

// The generator turns the parameter into a test name, Shift16 or Shift24.
INSTANTIATE_TEST_SUITE_P(FunctionTableShifts, FunctionTableFixed, ::testing::Values(16, 24),
                         [](const auto& info) { return "Shift" + std::to_string(info.param); });

TEST_F(FunctionTableTest, IntegerRoundingFunctions) {
    // At shift 16 the value 1.0 is 65536, so the inputs below read as -0.5 for -32768, 1.5 for
    // 98304 and about -2.7 for -177000.
    engine::geom.fixed_shift = 16;
    struct Case {
        int entry;
        int32_t in, out;
    };
    const Case cases[] = {
        {FN_FLOOR, -32768, -65536},   // floor(-0.5) = -1
        {FN_CEIL, -32768, 0},
        {FN_CEIL, 98304, 131072},     // ceil(1.5) = 2
        {FN_TRUNC, -177000, -131072}, // trunc(-2.7) = -2
        {FN_ROUND, -163840, -131072}, // round(-2.5) = -2
        {FN_ROUND, 98304, 131072},    // round(1.5) = 2
    };
    for (const Case& c : cases) {
        // The same number goes into both parts, so a routine that rounds only one of them fails.
        FixedComplex z{c.in, c.in};
        function_table[c.entry].fixed(z);
        EXPECT_EQ(z.x, c.out) << function_table[c.entry].name << " of " << c.in;
        EXPECT_EQ(z.y, c.out) << function_table[c.entry].name << " of " << c.in;
    }
    // The input of 5 and 5 is arbitrary: the entry ignores it and writes 1.0 at the current shift
    // and an imaginary part of 0.
    FixedComplex one{5, 5};
    function_table[FN_ONE].fixed(one);
    EXPECT_EQ(one.x, 65536);
    EXPECT_EQ(one.y, 0);
}

TEST_F(FunctionTableTest, IntegerSqrWritesLastSqr) {
    engine::geom.fixed_shift = 16;
    // The number 3 - 2i in 16.16 form; the results are those of the floating test above, scaled by
    // 65536.
    FixedComplex z{3 << 16, -(2 << 16)};
    function_table[FN_SQR].fixed(z);
    EXPECT_EQ(z.x, 5 << 16);
    EXPECT_EQ(z.y, -(12 << 16));
    EXPECT_EQ(last_sqr_fixed.x, 13 << 16);
    EXPECT_EQ(last_sqr_fixed.y, 0);
}

TEST_F(FunctionTableTest, ProductAtTheLimitSetsTheOverflowFlag) {
    // 3.0 times -2.5 is -7.5, which is -(15 << 15) at shift 16.
    EXPECT_EQ(fixed_mul(3 << 16, -(5 << 15), 16), -(15 << 15));
    EXPECT_FALSE(engine::calc.overflow);
    // Multiplying by 1.0 gives a product that still fits in 32 bits, yet the flag is set: reaching
    // the limit itself already counts as overflow.
    EXPECT_EQ(fixed_mul(INT32_MAX, 1 << 16, 16), INT32_MAX);
    EXPECT_TRUE(engine::calc.overflow);
    engine::calc.overflow = false;
    // The true product is 2^60 >> 16 = 2^44, so the result is held at the largest value instead of
    // wrapping round.
    EXPECT_EQ(fixed_mul(1 << 30, 1 << 30, 16), INT32_MAX);  // beyond 32 bits: the limit
    EXPECT_TRUE(engine::calc.overflow);
    engine::calc.overflow = false;
    // -7 / 2 is -3.5. A plain arithmetic shift would round down to -4, which is what this line
    // rules out.
    EXPECT_EQ(fixed_mul(-7, 1, 1), -3);  // truncated toward zero
    // 65536 / 3 = 21845.33 loses its fraction, and the negative quotient mirrors the positive one.
    EXPECT_EQ(fixed_div(1, 3, 16), 21845);
    EXPECT_EQ(fixed_div(-1, 3, 16), -21845);
    EXPECT_FALSE(engine::calc.overflow);
    fixed_div(1, 0, 16);  // a division by zero flags instead of producing garbage
    EXPECT_TRUE(engine::calc.overflow);
}

TEST_F(FunctionTableTest, IntegerGuardsFollowTheRelease) {
    struct Case {
        int entry;
        int release;
        bool flag_before;
        bool flag_after;
        bool unchanged;
    };
    const Case cases[] = {
        {FN_RECIP, 2002, false, true, true},
        {FN_RECIP, 1920, false, false, true},
        {FN_COTAN, 2002, false, true, true},   // cotan(0): cosh 0 - cos 0 = 0
        {FN_COTANH, 1920, false, false, true},
        {FN_TAN, 2002, true, true, true},      // a flag already set leaves tan alone
        {FN_TAN, 1920, true, true, false},     // ... but not under release 1920
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(function_table[c.entry].name) + " release " + std::to_string(c.release));
        engine::fractal_opts.image_release = c.release;
        engine::calc.overflow = c.flag_before;
        // recip, cotan and cotanh meet their zero denominator at 0. tan gets a non-zero argument,
        // 0.25 + 0.125i at shift 24, so that it is visible whether the routine changed it.
        const bool zero = c.entry != FN_TAN;
        FixedComplex z = zero ? FixedComplex{0, 0} : FixedComplex{1 << 22, 1 << 21};
        const FixedComplex before = z;
        function_table[c.entry].fixed(z);
        EXPECT_EQ(engine::calc.overflow, c.flag_after);
        // Under release 1920 the guarded entries still leave z alone and only the flag differs, so
        // value and flag are checked separately.
        EXPECT_EQ(z.x == before.x && z.y == before.y, c.unchanged);
    }
}

TEST_F(FunctionTableTest, ThroughFloatingPointFlagsResultsBeyondTheRange) {
    engine::geom.fixed_shift = 24;                    // the range is about +-128
    FixedComplex z{5 << 24, 0};                       // exp(5) is about 148
    function_table[FN_EXP].fixed(z);
    EXPECT_TRUE(engine::calc.overflow);
    engine::calc.overflow = false;
    FixedComplex zero{0, 0};                          // log(0) has no value
    function_table[FN_LOG].fixed(zero);
    EXPECT_TRUE(engine::calc.overflow);
    engine::calc.overflow = false;
    // At shift 16 the range is about +-32768, so the same exp(5) fits and must not raise the flag.
    engine::geom.fixed_shift = 16;
    FixedComplex small{5 << 16, 0};
    function_table[FN_EXP].fixed(small);
    EXPECT_FALSE(engine::calc.overflow);
    // One step at this shift is about 0.000015, so the tolerance allows for a few steps.
    EXPECT_NEAR(small.x / 65536.0, std::exp(5.0), 1e-4);
}

struct NameCase {
    const char* text;
    int result;
    int index;  // the selection afterwards (position 1 starts at sqr)
};

const NameCase name_cases[] = {
    {"cotanh", 0, FN_COTANH},
    {"cotanhx", 0, FN_COTANH},  // only six characters count
    {"Sin/Cos", 0, FN_SIN},
    {"ATANH", 0, FN_ATANH},
    {"cos/", 0, FN_COS},
    {"cotangent", -1, FN_SQR},  // "cotang" is no name: nothing changes
    {"si", -1, FN_SQR},
    {"", -1, FN_SQR},
    {"/sin", -1, FN_SQR},
};

// The index and both routine pointers have to move together, on failure as well as on success: a
// refused name must leave all three at sqr. Positions outside 0 to 3 are refused even when the
// name is good.
TEST_F(FunctionTableTest, SelectionByName) {
    for (const NameCase& c : name_cases) {
        SCOPED_TRACE(c.text);
        restore();
        EXPECT_EQ(select_function(1, c.text), c.result);
        EXPECT_EQ(fn_slots.index[1], c.index);
        EXPECT_EQ(fn_slots.floating[1], function_table[c.index].floating);
        EXPECT_EQ(fn_slots.fixed[1], function_table[c.index].fixed);
        EXPECT_EQ(fn_slots.index[0], FN_SIN) << "another position changed";
    }
    EXPECT_EQ(select_function(4, "sin"), -1);
    EXPECT_EQ(select_function(-1, "sin"), -1);
}

TEST_F(FunctionTableTest, ActiveRoutinesFollowTheSelection) {
    const Complex z{0.5, 0.25};
    Complex want = z;
    function_table[FN_SIN].floating(want);
    // fn1 to fn4 call the routines of positions 0 to 3 and return the result, leaving z untouched
    // for the next check.
    EXPECT_DOUBLE_EQ(fn1(z).x, want.x);
    select_function(0, "exp");
    want = apply(FN_EXP, z);
    EXPECT_DOUBLE_EQ(fn1(z).x, want.x);
    EXPECT_DOUBLE_EQ(fn1(z).y, want.y);
    // A restore sets the indexes directly and then refreshes.
    fn_slots.index[3] = FN_FLIP;
    refresh_function_slots();
    EXPECT_DOUBLE_EQ(fn4(z).x, 0.25);
    EXPECT_DOUBLE_EQ(fn4(z).y, 0.5);
    // Position 1 still holds sqr, whose real part here is 0.25 - 0.0625 = 0.1875, so the changes
    // to positions 0 and 3 did not reach it.
    EXPECT_DOUBLE_EQ(fn2(z).x, 0.5 * 0.5 - 0.25 * 0.25);
}

// The length of the list comes from the current type: two names for this type, an empty text for a
// type without functions, and formula_function_count names for a formula. Selections carry over
// from step to step, which is why cotanh is still second at the end.
TEST_F(FunctionTableTest, FunctionTextCoversThePositionsInUse) {
    engine::current_type = engine::T_FN_PLUS_FN;
    ASSERT_EQ(engine::function_count(engine::current_type), 2);
    EXPECT_EQ(function_list_text(), "sin/sqr");
    select_function(1, "cotanh");
    EXPECT_EQ(function_list_text(), "sin/cotanh");
    engine::current_type = engine::T_MANDEL;
    EXPECT_EQ(function_list_text(), "");
    engine::current_type = engine::T_FORMULA_FP;
    formula_function_count = 3;
    EXPECT_EQ(function_list_text(), "sin/cotanh/sinh");
}

}  // namespace
