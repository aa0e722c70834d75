// The token reader and the syntax check of formula bodies: token classes of the tricky
// inputs, and a table of small formulas with the errors (number and token) each records.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/symmetry_codes.h"
#include "formula/formula.h"
#include "formula/formula_reader.h"
#include "tests/formula/formula_fixture.h"

namespace {

using namespace formula;
using formula_test::entry;

// ---- Tokens --------------------------------------------------------------------------------

struct TokenCase {
    const char* text;
    // A positive entry is a token class. A negative one is the negated id of a token the reader
    // refused, so "!a" expects -BAD_UNDEFINED_OPERATOR and then TK_USER_VARIABLE: reading goes on
    // after the refused token.
    std::vector<int> classes;   // of the tokens up to the end of the text
    // This is the text as the reader stores it, not as it was typed: "FN3" comes back as "fn3" and
    // "p 5" as "p5".
    const char* first_text;     // text of the first token
};

class FormulaTokens : public ::testing::TestWithParam<TokenCase> {};

TEST_P(FormulaTokens, ClassesAndFirstText) {
    const TokenCase& tc = GetParam();
    EntryText e{tc.text, 0};
    std::vector<int> classes;
    std::string first;
    // The bound of 20 ends the loop even if get_token stops moving forward. The surplus classes
    // then fail the comparison instead of hanging the test, so a new case must stay below 20
    // tokens.
    for (int i = 0; i < 20; ++i) {
        Token t;
        get_token(e, t);
        // The end of the text also arrives as TK_NOT_A_TOKEN, so the id has to be tested as well.
        // Testing the class alone would end the loop at the first refused token, and the cases
        // with negative entries could not pass.
        if (t.cls == TK_NOT_A_TOKEN && t.id == BAD_END_OF_FILE) break;
        if (i == 0) first = t.text;
        classes.push_back(t.cls == TK_NOT_A_TOKEN ? -t.id : t.cls);  // not-a-token as -id
    }
    EXPECT_EQ(classes, tc.classes) << tc.text;
    EXPECT_EQ(first, tc.first_text) << tc.text;
}

// Several rows differ by one detail. "(1,2)" is one complex constant, "(1,0)" becomes a real one
// but keeps its text, and "(1,w)" falls back to single tokens starting with "(". A newline counts
// as an operator between statements, but gives no token of its own next to ":" or before "}", and
// a backslash joins two lines.
INSTANTIATE_TEST_SUITE_P(
    FormulaReader, FormulaTokens,
    ::testing::Values(
        TokenCase{"(1,2)", {TK_COMPLEX_CONSTANT}, "(1,2)"},
        TokenCase{"( 1 ,\t2 )", {TK_COMPLEX_CONSTANT}, "(1,2)"},
        TokenCase{"(-1,-2.5)", {TK_COMPLEX_CONSTANT}, "(-1,-2.5)"},
        TokenCase{"(1,0)", {TK_REAL_CONSTANT}, "(1,0)"},
        TokenCase{"(1)", {TK_PAREN, TK_REAL_CONSTANT, TK_PAREN}, "("},
        TokenCase{"(1,w)", {TK_PAREN, TK_REAL_CONSTANT, TK_OPERATOR, TK_USER_VARIABLE, TK_PAREN}, "("},
        TokenCase{"sin(1,2)", {TK_FUNCTION, TK_COMPLEX_CONSTANT}, "sin"},
        TokenCase{"FN3(Z)", {TK_PARAM_FUNCTION, TK_PAREN, TK_PREDEFINED_VARIABLE, TK_PAREN}, "fn3"},
        TokenCase{"p1*ismand*LastSqr", {TK_PARAM_VARIABLE, TK_OPERATOR, TK_PARAM_VARIABLE, TK_OPERATOR, TK_USER_VARIABLE}, "p1"},
        TokenCase{"p 5 + pi xel", {TK_PARAM_VARIABLE, TK_OPERATOR, TK_PREDEFINED_VARIABLE}, "p5"},
        TokenCase{"1e-5", {TK_REAL_CONSTANT}, "1e-5"},
        TokenCase{"1.e3+.5", {TK_REAL_CONSTANT, TK_OPERATOR, TK_REAL_CONSTANT}, "1.e3"},
        TokenCase{"1e", {-BAD_CONSTANT}, "1e"},
        TokenCase{"2x", {-BAD_CONSTANT}, "2x"},
        TokenCase{"1.2.3", {-BAD_CONSTANT}, "1.2.3"},
        TokenCase{".", {-BAD_CONSTANT}, "."},
        TokenCase{"a.b", {-BAD_VARIABLE_NAME}, "a.b"},
        TokenCase{"s i n ( z )", {TK_FUNCTION, TK_PAREN, TK_PREDEFINED_VARIABLE, TK_PAREN}, "sin"},
        TokenCase{"a\\\n+b", {TK_USER_VARIABLE, TK_OPERATOR, TK_USER_VARIABLE}, "a"},
        TokenCase{"a \\ ; note\n+b", {TK_USER_VARIABLE, TK_OPERATOR, TK_USER_VARIABLE}, "a"},
        TokenCase{"a ; note\n\n, b", {TK_USER_VARIABLE, TK_OPERATOR, TK_USER_VARIABLE}, "a"},
        TokenCase{"a\n:\nb", {TK_USER_VARIABLE, TK_OPERATOR, TK_USER_VARIABLE}, "a"},
        TokenCase{"a\n\n}", {TK_USER_VARIABLE, TK_END_OF_FORMULA}, "a"},
        TokenCase{"<= == != >= < || && |", {TK_OPERATOR, TK_OPERATOR, TK_OPERATOR, TK_OPERATOR, TK_OPERATOR,
                                            TK_OPERATOR, TK_OPERATOR, TK_OPERATOR}, "<="},
        TokenCase{"!a", {-BAD_UNDEFINED_OPERATOR, TK_USER_VARIABLE}, "!"},
        TokenCase{"else\nendif,", {TK_FLOW_CONTROL, TK_OPERATOR, TK_FLOW_CONTROL, TK_OPERATOR}, "else"},
        TokenCase{"else}", {-BAD_AFTER_JUMP, TK_END_OF_FORMULA}, "else"},
        TokenCase{"if", {-BAD_JUMP_WITHOUT_ARGUMENT}, "if"},
        TokenCase{"sin", {-BAD_FUNCTION_AS_VARIABLE}, "sin"},
        TokenCase{"foo(", {-BAD_UNDEFINED_FUNCTION, TK_PAREN}, "foo"},
        TokenCase{"#", {-BAD_CHARACTER}, "#"}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// The real part is in value.x and the imaginary part in value.y. A real constant must leave y at
// 0, which the "1e-5" and ".25" rows check.
TEST(FormulaTokenValues, ConstantsCarryTheirValue) {
    struct Case { const char* text; double x, y; };
    const Case cases[] = {{"1e-5", 1e-5, 0}, {"(1,-2)", 1, -2}, {"( -0.5 , 3 )", -0.5, 3}, {".25", 0.25, 0}};
    for (const Case& c : cases) {
        EntryText e{c.text, 0};
        Token t;
        get_token(e, t);
        EXPECT_DOUBLE_EQ(t.value.x, c.x) << c.text;
        EXPECT_DOUBLE_EQ(t.value.y, c.y) << c.text;
    }
}

TEST(FormulaTokenValues, LongNamesAndConstantsAreRefused) {
    // These sit on both sides of the length limit: 32 characters are still accepted, while 33 are
    // refused, for names and for constants alike.
    const std::string name33(33, 'a'), name32(32, 'a'), digits33(33, '1');
    // The casts give the three pairs one type, string and int. The braced list could not be
    // deduced if the enum type stayed in two of them.
    for (const auto& [text, id] : {std::pair{name33, (int)BAD_TOO_LONG}, std::pair{digits33, (int)BAD_TOO_LONG},
                                   std::pair{name32, 0}}) {
        EntryText e{text, 0};
        Token t;
        get_token(e, t);
        // An accepted token is mapped to 0, the id that the name32 pair expects.
        EXPECT_EQ(t.cls == TK_NOT_A_TOKEN ? t.id : 0, id) << text;
    }
}

// ---- Syntax check --------------------------------------------------------------------------

struct Expected {
    int number;
    // It is compared with the text read again at the recorded position. A newline that ends a
    // statement therefore appears as ",", and an error at the end of the body as "}".
    const char* token;   // the token at the error position
};

struct CheckCase {
    // The name becomes part of the test's name, so it must be unique in the table and hold only
    // letters, digits or underscores.
    const char* name;
    // Written without header or closing brace, because entry() supplies both.
    std::string body;
    // Listed in the order they are recorded. An empty list means the check must return 0 and
    // report nothing.
    std::vector<Expected> errors;
};

class FormulaSyntax : public ::testing::TestWithParam<CheckCase> {};

// The header check runs first because it moves the entry to the start of the body, where
// syntax_check begins. Each recorded error is then verified by its number and by reading the token
// at its position.
TEST_P(FormulaSyntax, RecordsTheExpectedErrors) {
    const CheckCase& cc = GetParam();
    formula_test::reset_with_capture();
    EntryText e = entry(cc.body);
    ASSERT_EQ(check_formula_header(e, true), 0);
    const size_t body_start = e.pos;
    const int result = syntax_check(e);
    EXPECT_EQ(e.pos, body_start) << "the check leaves the position where it was";
    EXPECT_EQ(result, cc.errors.empty() ? 0 : -1);
    // This has to be an ASSERT: the loop below indexes cc.errors by the recorded count and would
    // run past its end if more errors were recorded than expected.
    ASSERT_EQ(scan_errors.count, (int)cc.errors.size());
    for (int i = 0; i < scan_errors.count; ++i) {
        EXPECT_EQ(scan_errors.records[i].number, cc.errors[i].number) << "error " << i;
        // A copy is moved to the error position, so e itself keeps its place.
        EntryText at = e;
        at.pos = scan_errors.records[i].error_pos;
        Token t;
        get_token(at, t);
        EXPECT_STREQ(t.text, cc.errors[i].token) << "error " << i;
    }
    EXPECT_EQ(formula_test::messages.size(), cc.errors.empty() ? 0u : 1u) << "one report for all errors";
}

// The 33rd open parenthesis is one too many, while the 32 in ok_parens pass.
const std::string deep_parens = "z=" + std::string(33, '(') + "1" + std::string(33, ')');
const std::string ok_parens = "z=" + std::string(32, '(') + "1" + std::string(32, ')');
// The LongName case keeps only a pointer from c_str(), so this string must live as long as the
// tests. A temporary in the table would leave that pointer dangling.
const std::string long_name = std::string(33, 'q');

// The last two rows fix how errors are limited: "z = ))" has two stray parentheses in one
// statement but records one error, and four bad statements record only three.
// JumpNotAtStatementStart shows a follow-on error: the misplaced "if" is not counted as open, so
// its "endif" is reported too.
INSTANTIATE_TEST_SUITE_P(
    FormulaCheck, FormulaSyntax,
    ::testing::Values(
        CheckCase{"Mandelbrot", "\n z = c = pixel:\n z = z*z + c\n |z| <= 4\n", {}},
        CheckCase{"PlusBeforeNewline", "\n z = z +\n c = 1\n", {{0, ","}}},
        CheckCase{"ComplexConstantWithBlanks", "\n z = ( 1 , 2 ) + (1,2)\n", {}},
        CheckCase{"FunctionOfComplexConstant", "z = sin(1,2)", {}},
        CheckCase{"NegativeExponent", "z = z^-2", {{32, "-"}}},
        CheckCase{"NegativeExponentInParens", "z = z^(-2)", {}},
        CheckCase{"ElseBeforeBrace", "if(z<1)\n z=1\nelse", {{15, "else"}}},
        CheckCase{"ElseOnItsOwnLine", "if(z<1)\n z=1\nelse\n z=2\nendif\n", {}},
        CheckCase{"ChainedAssignment", "a = b = 3", {}},
        CheckCase{"SumLeftOfAssignment", "a + b = 3", {{25, "="}}},
        CheckCase{"ConstantLeftOfAssignment", "3 = a", {{25, "="}}},
        CheckCase{"ModulusBars", "|z| < 4", {}},
        CheckCase{"UnclosedBar", "\n a = |z < 4\n b = 1\n", {{30, ","}}},
        CheckCase{"BarAfterBar", "|a|b|", {{1, "b"}}},
        CheckCase{"TwoColons", "z = 1 : z = 2 : z = 3", {{34, ":"}}},
        CheckCase{"IfOpenAtColon", "if(z)\n z=1\n: z=2", {{20, ":"}}},
        CheckCase{"ThirtyThreeParentheses", deep_parens, {{29, "("}}},
        CheckCase{"ThirtyTwoParentheses", ok_parens, {}},
        CheckCase{"LongName", long_name + " = 1", {{33, long_name.c_str()}}},
        CheckCase{"DigitThenLetter", "z = 2x", {{27, "2x"}}},
        CheckCase{"ExponentWithoutDigits", "z = 1e\n a = 2", {{27, "1e"}}},
        CheckCase{"ExponentWithSign", "z = 1e-5", {}},
        CheckCase{"UpperCase", "Z = SIN(PIXEL) + Fn1(z)", {}},
        CheckCase{"UnmatchedClose", "z = 1)", {{2, ")"}}},
        CheckCase{"MissingClose", "z = (1", {{3, "}"}}},
        CheckCase{"MissingOperator", "z = (a) b", {{1, "b"}}},
        CheckCase{"MissingArgument", "z = a * ", {{0, "}"}}},
        CheckCase{"FunctionAsVariable", "z = sin", {{31, "sin"}}},
        CheckCase{"UndefinedFunction", "z = foo(z)", {{5, "foo"}}},
        CheckCase{"UndefinedOperator", "z = a & b", {{4, "&"}}},
        CheckCase{"BadCharacter", "z = a # b", {{28, "#"}}},
        CheckCase{"DottedName", "z = a.b", {{26, "a.b"}}},
        CheckCase{"IfWithoutArgument", "if\nz = 1", {{16, "if"}}},
        CheckCase{"JumpNotAtStatementStart", "z = (1) if(z)\nendif\n", {{14, "if"}, {18, "endif"}}},
        CheckCase{"EndifWithoutIf", "z = 1\nendif\n", {{18, "endif"}}},
        CheckCase{"ElseWithoutIf", "else\nz = 1", {{19, "else"}}},
        CheckCase{"TwoElses", "if(1)\nelse\nelse\nendif\n", {{17, "else"}}},
        CheckCase{"ElseifAfterElse", "if(1)\nelse\nelseif(0)\nendif\n", {{17, "elseif"}}},
        CheckCase{"IfNeverClosed", "if(1)\n z = 1", {{21, "}"}}},
        CheckCase{"OnePerStatement", "z = ))", {{2, ")"}}},
        CheckCase{"AtMostThree", "a=)\nb=)\nc=)\nd=)", {{2, ")"}, {2, ")"}, {2, ")"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FormulaSyntax, TooManyJumps) {
    formula_test::reset_with_capture();
    std::string body;
    // Each "if" is closed at once, so nesting stays at one level and only the number of jumps can
    // cause the error.
    for (int i = 0; i < 100; ++i) body += "if(1)\nendif\n";  // 200 jumps
    EntryText e = entry(body);
    ASSERT_EQ(check_formula_header(e, true), 0);
    EXPECT_EQ(syntax_check(e), -1);
    ASSERT_EQ(scan_errors.count, 1);
    EXPECT_EQ(scan_errors.records[0].number, 23);
}

TEST(FormulaSyntax, EndOfFileInsideTheBodyStopsAtOnce) {
    formula_test::reset_with_capture();
    // Built by hand because entry() would add the closing brace whose absence is tested here.
    EntryText e{"t {\n z = 1\n", 0};
    ASSERT_EQ(check_formula_header(e, true), 0);
    EXPECT_EQ(syntax_check(e), -1);
    ASSERT_EQ(formula_test::messages.size(), 1u);
    EXPECT_EQ(formula_test::messages[0], "Unexpected EOF!");
}

// ---- Header --------------------------------------------------------------------------------

TEST(FormulaHeader, SymmetryAndMessages) {
    // A null message means that nothing may be reported. A message does not imply failure: the
    // "(xyz)" row warns, falls back to NOSYM and still returns 0.
    struct Case { const char* text; int result; int symmetry; const char* message; };
    const Case cases[] = {
        {"Name {", 0, engine::NOSYM, nullptr},
        {"Name (xaxis) {", 0, engine::XAXIS, nullptr},
        {"Name some words ( Origin_NoParm ) more {", 0, engine::ORIGIN_NOPARM, nullptr},
        {"Name (xyz) {", 0, engine::NOSYM, "Symmetry below is invalid, will use NOSYM:\n   XYZ"},
        {"Name\n{", -1, engine::NOSYM, "No '{' found on first line"},
        {"Name (xaxis\n) {", -1, engine::NOSYM, "No '{' found on first line"},
        {"Name (xaxis {", -1, engine::NOSYM, "Didn't find matching ')' in symmetry declaration"},
        {"Name", -1, engine::NOSYM, "Unexpected EOF!"},
        {"ANameOfMoreThanEighteen {", -1, engine::NOSYM,
         "Formula name has too many characters:\nANameOfMoreThanEighteen"},
    };
    for (const Case& c : cases) {
        // Needed in each pass, since messages left from an earlier row would break the count
        // below.
        formula_test::reset_with_capture();
        EntryText e{c.text, 0};
        EXPECT_EQ(check_formula_header(e, true), c.result) << c.text;
        // Checked after failures too: a refused header must leave NOSYM, even where "xaxis" had
        // already been read.
        EXPECT_EQ(state.symmetry, c.symmetry) << c.text;
        if (c.message) {
            ASSERT_EQ(formula_test::messages.size(), 1u) << c.text;
            EXPECT_EQ(formula_test::messages[0], c.message);
        } else {
            EXPECT_TRUE(formula_test::messages.empty()) << c.text;
        }
    }
}

// ---- Compact text --------------------------------------------------------------------------

TEST(FormulaCompactText, BlanksCommentsAndNewlinesGo) {
    formula_test::reset_with_capture();
    // The comma, comment and newline after "Pixel" all vanish because ":" follows. The backslash
    // joins "+ (1 , 2)" to its line, the newline before "|z|" becomes ",", and the end of the body
    // leaves no trailing comma.
    EntryText e = entry("\n\n  z = C = Pixel , ; start\n  :\n z = z * z + c  \\\n + (1 , 2)\n |z| <= 4 ; test\n");
    std::string compact;
    ASSERT_EQ(prepare_formula(e, true, compact), 0);
    EXPECT_EQ(compact, "z=c=pixel:z=z*z+c+(1,2),|z|<=4");
}

TEST(FormulaCompactText, EmptyFormulaIsRefused) {
    formula_test::reset_with_capture();
    EntryText e = entry("\n ; nothing\n,\n");
    std::string compact;
    EXPECT_EQ(prepare_formula(e, true, compact), -1);
    ASSERT_EQ(formula_test::messages.size(), 1u);
    EXPECT_EQ(formula_test::messages[0], "Formula has no executable instructions\n");
}

TEST(FormulaCompactText, MoreThan8190CharactersIsRefused) {
    formula_test::reset_with_capture();
    std::string body;
    while (body.size() < 8200) body += "abcdefgh=1\n";
    // The loop stops at 746 lines of 11 characters, 8206 in all. Newlines turn into commas, so
    // compacting saves almost nothing and the text stays above 8190.
    EntryText e = entry(body);
    std::string compact;
    EXPECT_EQ(prepare_formula(e, true, compact), -1);
    // This refusal is silent, so the return value is the only sign of it.
    EXPECT_TRUE(formula_test::messages.empty());
}

}  // namespace
