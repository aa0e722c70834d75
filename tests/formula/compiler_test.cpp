// The compiler and the executor against hand-computed values, in floating point and in
// fixed point: precedence, the minus of constants, complex constants, comparisons, jumps.
#include <gtest/gtest.h>

#include <string>

#include "engine/calc.h"
#include "engine/image.h"
#include "engine/settings.h"
#include "engine/type_index.h"
#include "engine/type_table.h"
#include "formula/formula.h"
#include "tests/formula/formula_fixture.h"

namespace {

using namespace formula;

// x and y are the expected real and imaginary parts of the body's last statement, the same pair
// for both arithmetics. The name becomes part of the test's name, so it must be unique among the
// cases and hold only letters, digits or underscores.
struct ValueCase {
    const char* name;
    const char* body;
    double x, y;
};

// The bool picks the arithmetic: true compiles the body for fixed point, false for floating point.
class FormulaValues : public ::testing::TestWithParam<std::tuple<ValueCase, bool>> {};

TEST_P(FormulaValues, LastStatementHasTheHandComputedValue) {
    const auto& [vc, integer] = GetParam();
    formula_test::reset_with_capture();
    // The compile has to succeed before evaluation makes sense, hence the fatal check. The index
    // into the messages is guarded because a failure need not have left one.
    ASSERT_EQ(formula_test::compile(vc.body, integer), 0)
        << vc.body << (formula_test::messages.empty() ? "" : formula_test::messages[0]);
    const Value v = evaluate_once();
    // Fixed point holds a value such as 0.1 only to the nearest step, and products and powers
    // carry that error on, so its tolerance is far wider than the one for doubles.
    const double tolerance = integer ? 1e-4 : 1e-12;
    EXPECT_NEAR(v.x, vc.x, tolerance) << vc.body;
    EXPECT_NEAR(v.y, vc.y, tolerance) << vc.body;
    EXPECT_TRUE(formula_test::messages.empty());
}

// Each branch leaves its own number in r, and the closing statement r makes that number the
// formula's value. The inner if has its own else and endif, so x = 1.7 gives 3 only if the outer
// jumps skip over the inner block correctly and its else pairs with the inner if.
const char* const nested_jumps =
    "if(x < 1)\n r = 1\n"
    "elseif(x < 2)\n if(x < 1.5)\n  r = 2\n else\n  r = 3\n endif\n"
    "elseif(x < 3)\n r = 4\n"
    "else\n r = 5\n"
    "endif\n"
    "r\n";

// std::to_string writes six decimals, so 1.2 goes into the formula as "x = 1.200000".
std::string with_x(double x) { return "x = " + std::to_string(x) + "\n" + nested_jumps; }
// ValueCase keeps bare pointers into these strings through c_str(). They are objects at namespace
// scope because temporaries would be gone before the tests run.
const std::string jumps_0 = with_x(0), jumps_12 = with_x(1.2), jumps_17 = with_x(1.7), jumps_25 = with_x(2.5),
                  jumps_9 = with_x(9);

INSTANTIATE_TEST_SUITE_P(
    FormulaCompiler, FormulaValues,
    ::testing::Combine(
        ::testing::Values(
            ValueCase{"MinusBelongsToTheConstant", "-2^2", 4, 0},
            ValueCase{"PowerLeftToRight", "2^3^2", 64, 0},
            ValueCase{"NegativeExponentInParens", "2^(-1)", 0.5, 0},
            ValueCase{"NegateBindsBeforePower", "x = 3, -x^2", 9, 0},
            ValueCase{"SubtractLeftToRight", "a = 10, b = 4, c = 3, a - b - c", 3, 0},
            ValueCase{"ChainedAssignment", "c = 5, a = b = c, a + b", 10, 0},
            ValueCase{"ProductBeforeSum", "2*3 + 4*5", 26, 0},
            ValueCase{"Parentheses", "(2 + 3)*4", 20, 0},
            ValueCase{"TimesMinus", "3*-2", -6, 0},
            ValueCase{"ComplexConstant", "(1,-2)", 1, -2},
            ValueCase{"NegatedComplexConstant", "-(1,2)", -1, -2},
            ValueCase{"NegatedParenthesis", "-(1)", -1, 0},
            ValueCase{"ComplexProduct", "(1,1)*(1,-1)", 2, 0},
            ValueCase{"ComplexQuotient", "(3,4)/(0,1)", 4, -3},
            ValueCase{"ComparisonOfRealParts", "(1,5) < (2,-5)", 1, 0},
            ValueCase{"Comparisons", "(2 <= 2) + (3 > 4) + (5 >= 5) + (1 == 1) + (1 != 1)", 3, 0},
            ValueCase{"AndOr", "(2 < 3 && 3 < 2) + 2*(2 < 3 || 3 < 2)", 2, 0},
            ValueCase{"MinusZeroIsFalse", "(-0 && 1) + (-0 || 0)", 0, 0},
            ValueCase{"ScientificConstant", "1e-3 * 100", 0.1, 0},
            ValueCase{"Modulus", "|(3,4)|", 25, 0},
            ValueCase{"ModulusInExpression", "2*|(3,4)| + 1", 51, 0},
            ValueCase{"RealImag", "real((1,2)) + imag((1,2))", 3, 0},
            ValueCase{"FunctionOfComplexConstant", "conj(1,2)", 1, -2},
            ValueCase{"SqrSetsLastSqr", "sqr((1,2)), LastSqr", 5, 0},
            ValueCase{"CaseInsensitive", "Z = 3, z + PI - pi", 3, 0},
            ValueCase{"JumpsFirstBranch", jumps_0.c_str(), 1, 0},
            ValueCase{"JumpsNestedIf", jumps_12.c_str(), 2, 0},
            ValueCase{"JumpsNestedElse", jumps_17.c_str(), 3, 0},
            ValueCase{"JumpsSecondElseif", jumps_25.c_str(), 4, 0},
            ValueCase{"JumpsElse", jumps_9.c_str(), 5, 0},
            ValueCase{"IfOfMinusZero", "if(-0)\n r = 1\nelse\n r = 2\nendif\nr", 2, 0}),
        ::testing::Bool()),
    [](const auto& info) {
        // Every body appears twice, so the suffix keeps the names distinct, as in
        // PowerLeftToRightFixed and PowerLeftToRightFloat.
        return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "Fixed" : "Float");
    });

// A formula parameter takes two neighbouring entries of params, real part first: p1 reads 0 and 1,
// p2 reads 2 and 3, p5 reads 8 and 9. With the unset entries at zero, p1 + p2 is (0.5,0) + (0,-2)
// = (0.5,-2) and p5 is (0,7).
TEST(FormulaCompiler, PredefinedValues) {
    formula_test::reset_with_capture();
    engine::fractal_opts.params[0] = 0.5;
    engine::fractal_opts.params[3] = -2;
    engine::fractal_opts.params[9] = 7;
    engine::fractal_opts.maxit = 321;
    ASSERT_EQ(formula_test::compile("a = p1 + p2, b = p5, m = maxit, q = ismand, w = e, s = pi, sm = scrnmax", false), 0);
    evaluate_once();
    struct Case { const char* name; double x, y; };
    const Case cases[] = {{"a", 0.5, -2}, {"b", 0, 7}, {"m", 321, 0}, {"q", 1, 0}, {"w", 2.718281828459045, 0},
                          {"s", 3.141592653589793, 0},
                          {"sm", (double)engine::image.width, (double)engine::image.height}};
    for (const Case& c : cases) {
        Value v{};
        // The values are read back by variable name after one evaluation, so a single formula can
        // check them all. A name that is not found stops the test before v is compared.
        ASSERT_TRUE(variable_value(c.name, v)) << c.name;
        EXPECT_DOUBLE_EQ(v.x, c.x) << c.name;
        EXPECT_DOUBLE_EQ(v.y, c.y) << c.name;
    }
    // Compiling also records which predefined names the text mentions. p3 and p4 do not occur in
    // the body, so their flags must stay false.
    EXPECT_TRUE(usage.p1 && usage.p2 && usage.p5 && usage.ismand);
    EXPECT_FALSE(usage.p3 || usage.p4);
}

// The count is the highest function number used, not how many are used or which came last: fn3
// followed by fn1 gives 3.
TEST(FormulaCompiler, ParametricFunctionsRaiseTheFunctionCount) {
    formula_test::reset_with_capture();
    ASSERT_EQ(formula_test::compile("z = fn3(pixel) + fn1(z), |z| < 4", false), 0);
    EXPECT_EQ(usage.max_fn, 3);
}

TEST(FormulaCompiler, ZeroBaseGivesZeroUnlessTheOldRuleApplies) {
    formula_test::reset_with_capture();
    ASSERT_EQ(formula_test::compile("0^2", false), 0);
    EXPECT_EQ(evaluate_once().x, 0);
    engine::fractal_opts.image_release = 1899;
    ASSERT_EQ(formula_test::compile("0^2", false), 0);
    const Value v = evaluate_once();
    // Only a result of exactly (0,0) fails here. The check is written as a negated equality so
    // that a NaN, which equals nothing, passes as well.
    EXPECT_FALSE(v.x == 0 && v.y == 0) << "through the logarithm of zero";
}

TEST(FormulaCompiler, OldFixedPointModulusMultipliesTheTwoArguments) {
    // Releases up to 1826: the second argument (here the previous statement's value, 3) times
    // the top, left on the top.
    formula_test::reset_with_capture();
    // Under the release set by the reset, the modulus is the sum of the squared parts, 2*2 + 0*0 =
    // 4, and the statement before it has no influence.
    ASSERT_EQ(formula_test::compile("a = (3,0), |(2,0)|", true), 0);
    EXPECT_NEAR(evaluate_once().x, 4, 1e-6);
    engine::fractal_opts.image_release = 1826;
    ASSERT_EQ(formula_test::compile("a = (3,0), |(2,0)|", true), 0);
    EXPECT_NEAR(evaluate_once().x, 6, 1e-6);
}

TEST(FormulaCompiler, FixedPointOverflowEndsTheOrbit) {
    // pixel_result is what pixel_setup must return: 0 when the initialisation section itself
    // overflows, 1 when it completes and the orbit may start. In either case the first orbit step
    // must return 1, which ends the orbit, with the overflow flag set.
    struct Case { const char* body; int pixel_result; };
    const Case cases[] = {
        {"z = (100,0)*(100,0) :\n z = z + 1\n 1", 0},  // overflow in the initialisation
        {"z = 1/0 :\n z = z + 1\n 1", 0},              // a zero divisor
        {"z = 2 :\n z = z^20\n 1", 1},                 // the power overflows in the first step
    };
    for (const Case& c : cases) {
        formula_test::reset_with_capture();
        // The type selects the record whose pixel_setup and orbit_step are called below, so it has
        // to be the fixed-point one to match the compile mode.
        engine::set_current_type(engine::T_FORMULA);
        ASSERT_EQ(formula_test::compile(c.body, true), 0) << c.body;
        engine::calc.pixel_c = {0, 0};
        EXPECT_EQ(engine::current_record.pixel_setup(), c.pixel_result) << c.body;
        EXPECT_EQ(engine::current_record.orbit_step(), 1) << c.body;
        EXPECT_TRUE(engine::calc.overflow) << c.body;
    }
}

TEST(FormulaCompiler, StackDeeperThanTwentyIsRefused) {
    formula_test::reset_with_capture();
    std::string deep = "z = 1";
    // Each "+(1" opens a parenthesis while the sum to its left still waits for its second operand,
    // so the pending values pile up. The 25 closing parentheses balance the text, which leaves
    // depth as the only reason to refuse it.
    for (int i = 0; i < 25; ++i) deep += "+(1";
    deep += std::string(25, ')');
    EXPECT_EQ(formula_test::compile(deep, false), 1);
    ASSERT_EQ(formula_test::messages.size(), 1u);
    EXPECT_EQ(formula_test::messages[0], "Formula is too large");
    EXPECT_EQ(engine::current_record.orbit_step(), 1) << "a formula that failed ends every orbit";
}

// Per pixel: the initialisation section runs once, the iteration section per step, and the
// orbit ends when the last statement is false.
TEST(FormulaCompiler, InitialisationAndIterationSections) {
    formula_test::reset_with_capture();
    engine::set_current_type(engine::T_FORMULA_FP);
    ASSERT_EQ(formula_test::compile("n = 0, z = 1 :\n n = n + 1, z = z * 2\n n < 5", false), 0);
    // The formula never reads the pixel, and its real part differs from 1, so the z_old checked
    // after the setup can only come from z = 1 in the initialisation.
    engine::calc.pixel_c = {0.25, 0.5};
    EXPECT_EQ(engine::current_record.pixel_setup(), 1);
    EXPECT_EQ(engine::calc.z_old.x, 1);
    // Steps with n = 1 to 4 return 0 and are counted. The fifth still runs its statements before
    // its test fails, so z has doubled five times, from 1 to 32. The limit of 100 keeps a formula
    // that never ends from hanging the test.
    int steps = 0;
    while (engine::current_record.orbit_step() == 0 && steps < 100) ++steps;
    EXPECT_EQ(steps, 4);  // n = 5 makes the fifth step's test false
    EXPECT_EQ(engine::calc.z_new.x, 32);
}

TEST(FormulaCompiler, SrandMakesRandRepeatable) {
    formula_test::reset_with_capture();
    // Each call compiles afresh and runs the initialisation, so srand(42) is executed again before
    // the first draw. The checks inside are EXPECT because ASSERT needs a function returning void.
    auto draws = [] {
        EXPECT_EQ(formula_test::compile("z = srand(42) :\n z = rand\n 1", false), 0);
        engine::calc.pixel_c = {0, 0};
        formula::formula_per_pixel();
        std::vector<double> v;
        for (int i = 0; i < 5; ++i) {
            formula::formula_orbit();
            v.push_back(engine::calc.z_new.x);
            v.push_back(engine::calc.z_new.y);
        }
        return v;
    };
    const std::vector<double> first = draws(), second = draws();
    EXPECT_EQ(first, second);
    for (double r : first) {
        EXPECT_GE(r, 0);
        EXPECT_LT(r, 1);
    }
    // Elements 0 and 2 are the real parts of two successive draws. Without this check a rand that
    // returned one constant would pass everything above.
    EXPECT_NE(first[0], first[2]);
}

}  // namespace
