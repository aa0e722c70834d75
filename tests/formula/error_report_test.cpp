// The error report of formulas that fail the syntax check, byte for byte: the line, the
// message, the statement fitted into 74 columns and the caret line.
#include <gtest/gtest.h>

#include <string>

#include "formula/formula.h"
#include "tests/formula/formula_fixture.h"

namespace {

using namespace formula;

// Returns the whole report, which arrives as one message even when it lists several errors. The
// checks are non-fatal because the function returns a value, so the empty list needs its own
// guard.
std::string report_of(const std::string& body) {
    formula_test::reset_with_capture();
    EntryText e = formula_test::entry(body);
    std::string compact;
    EXPECT_EQ(prepare_formula(e, true, compact), -1);
    EXPECT_EQ(formula_test::messages.size(), 1u);
    return formula_test::messages.empty() ? "" : formula_test::messages[0];
}

TEST(FormulaErrorReport, PlusBeforeNewlineCaretsTheComma) {
    EXPECT_EQ(report_of("\n  z = z +\n  c = 3\n"),
              "\n"
              "Error(0) at line 2:  Should be an Argument\n"
              "  z=z+\n"
              "      ^\n");
}

TEST(FormulaErrorReport, TwoErrorsLongNameAndMissingParenthesis) {
    // 33 characters is one more than the limit, and the caret line marks all of them.
    const std::string name(33, 'q');
    EXPECT_EQ(report_of("\n  a = 1\n  " + name + " = 2\n  b = (1\n"),
              "\n"
              "Error(33) at line 3:  Variable or constant exceeds 32 character limit\n"
              "  " + name + "=2\n"
              "  " + std::string(33, '^') + "\n"
              "Error(3) at line 4:  Need more ')'\n"
              "  b=(1\n"
              "      ^\n");
}

TEST(FormulaErrorReport, LongStatementDropsLeadingTokens) {
    std::string body = "\n z = ";
    // The full statement is 2 + 30*3 + 4 = 96 characters. Whole tokens are dropped from the front
    // until 74 or fewer remain: 23 "aa+" and "(1)x" make 73, the "+" before them fits, and the
    // next "aa" would make 76.
    for (int i = 0; i < 30; ++i) body += "aa + ";
    body += "(1) x\n";
    std::string shown = "+";
    for (int i = 0; i < 23; ++i) shown += "aa+";
    shown += "(1)x";
    ASSERT_EQ(shown.size(), 74u);
    EXPECT_EQ(report_of(body),
              "\n"
              "Error(1) at line 2:  Should be an Operator\n"
              "  " + shown + "\n" +
              std::string(75, ' ') + "^\n");
}

}  // namespace
