// Formula images: the Mandelbrot formula against the built-in type in both arithmetics, every
// formula of data/morvalen.frm, a formula with a mistake, and random or cut-off formula texts.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/calc.h"
#include "engine/loop_state.h"
#include "engine/settings.h"
#include "engine/symmetry_codes.h"
#include "engine/type_index.h"
#include "engine/type_table.h"
#include "formula/formula.h"
#include "tests/formula/formula_fixture.h"

namespace {

const char* const mandel_formula =
    "; the Mandelbrot set\n"
    "Mandel (XAXIS) {\n"
    "  z = c = pixel:\n"
    "  z = z*z + c\n"
    "  |z| < 4\n"
    "}\n"
    "Broken {\n"
    "  z = z +\n"
    "  c = 3\n"
    "}\n";

// Every test gets the formula file written anew, so one test can append entries without the others
// seeing them.
class FormulaRender : public ::testing::Test {
protected:
    // The process id keeps test processes that run at the same time out of each other's directory.
    void SetUp() override {
        // The option interpreter lowers the case of its arguments: a lower-case directory.
        dir_ = "/tmp/tellorin-formula-test-" + std::to_string(getpid());
        std::filesystem::create_directories(dir_);
        file_ = dir_ + "/test.frm";
        // The unnamed stream is destroyed at the end of the statement, which flushes and closes
        // the file before anything reads it.
        std::ofstream(file_) << mandel_formula;
    }
    void TearDown() override { test_support::remove_tree(dir_); }

    // Draws one 64 by 50 image from start-up settings and returns its cells. The reset also clears
    // the captured messages and the engine's state, so whatever a test wants to know about one
    // image it must check before it renders the next.
    std::vector<uint16_t> render(const std::vector<std::string>& options) {
        formula_test::reset_with_capture(64, 50);
        test_support::run_main_loop_with(options);
        EXPECT_EQ(engine::loop.calc_state, engine::CALC_COMPLETE);
        return test_support::image_cells();
    }
    std::vector<uint16_t> render_mandel_formula(bool integer) {
        return render({"type=formula", "formulafile=" + file_, "formulaname=Mandel", "passes=1", "maxiter=200",
                       "corners=-2/1/-1.2/1.2", integer ? "float=no" : "float=yes"});
    }

    std::string dir_, file_;
};

TEST_F(FormulaRender, MandelbrotFormulaMatchesTheBuiltInTypePixelForPixel) {
    const std::vector<uint16_t> formula = render_mandel_formula(false);
    EXPECT_TRUE(formula_test::messages.empty());
    // Read before the second render, whose reset would replace the symmetry left by the formula.
    EXPECT_EQ(engine::calc.symmetry_code, engine::XAXIS) << "the formula's declared symmetry";
    const std::vector<uint16_t> builtin =
        render({"type=mandel", "debugflag=90", "passes=1", "maxiter=200", "corners=-2/1/-1.2/1.2"});
    EXPECT_EQ(formula, builtin);
    // Two blank images would also be equal, so the picture must show more than ten different
    // values.
    EXPECT_GT(std::set<uint16_t>(formula.begin(), formula.end()).size(), 10u);
}

TEST_F(FormulaRender, MandelbrotFormulaInFixedPointIsWithinAFewPixels) {
    const std::vector<uint16_t> fixed = render_mandel_formula(true);
    EXPECT_TRUE(formula_test::messages.empty());
    // A silent change to the floating-point record would make the comparison below pass without
    // testing fixed point at all.
    EXPECT_EQ(engine::current_type, engine::T_FORMULA) << "the fixed-point record computes";
    const std::vector<uint16_t> builtin =
        render({"type=mandel", "debugflag=90", "passes=1", "maxiter=200", "corners=-2/1/-1.2/1.2"});
    ASSERT_EQ(fixed.size(), builtin.size());
    int differ = 0;
    // A comparison counts as 0 or 1, so the sum is the number of differing cells. The limit of 16
    // is half a percent of 64*50 = 3200 pixels.
    for (size_t i = 0; i < fixed.size(); ++i) differ += fixed[i] != builtin[i];
    // 24 fraction bits: only a few slow-escaping points near the boundary change their count.
    EXPECT_LE(differ, 16) << "of " << fixed.size();
}

// Fixed point draws where its steps resolve the pixels; on a narrower window (here a step of
// about 4 fixed-point units, and one of none) the floating-point record draws the same image
// as float=yes would, unless the fixed-point tolerance of "mathtolerance" accepts any error.
TEST_F(FormulaRender, FixedPointGivesWayToFloatingPointWhereItCannotResolveThePixels) {
    struct Case {
        const char* corners;
        const char* tolerance;
        // The record expected to be current after the render that asked for float=no.
        int type;
    };
    // Two windows appear twice with only the tolerance changed. The narrow one goes to floating
    // point at 0.05 but stays in fixed point at 1, and the wide one stays in fixed point at 0.05
    // but is forced out of it at 0.
    const Case cases[] = {
        {"corners=-0.75/-0.74/0.1/0.11", "mathtolerance=0.05/0.05", engine::T_FORMULA},
        {"corners=-0.74365/-0.74364/0.13140/0.131408", "mathtolerance=0.05/0.05", engine::T_FORMULA_FP},
        {"corners=-1.7497591451503665/-1.7497591451103665/-1.5e-11/1.5e-11", "mathtolerance=0.05/0.05",
         engine::T_FORMULA_FP},
        {"corners=-0.74365/-0.74364/0.13140/0.131408", "mathtolerance=1/0.05", engine::T_FORMULA},
        {"corners=-0.75/-0.74/0.1/0.11", "mathtolerance=0/0.05", engine::T_FORMULA_FP},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> words = {"type=formula", "formulafile=" + file_, "formulaname=Mandel", "passes=1",
                                                "maxiter=300", c.corners, c.tolerance};
        std::vector<std::string> fixed_words = words, float_words = words;
        fixed_words.push_back("float=no");
        float_words.push_back("float=yes");
        const std::vector<uint16_t> fixed = render(fixed_words);
        // This has to come before the second render, which sets the type again for float=yes.
        EXPECT_EQ(engine::current_type, c.type) << c.corners << " " << c.tolerance;
        const std::vector<uint16_t> floating = render(float_words);
        // Identical images are required only where the floating-point record drew both. Where
        // fixed point did the drawing, a few pixels may differ.
        if (c.type == engine::T_FORMULA_FP) {
            EXPECT_EQ(fixed, floating) << c.corners << " " << c.tolerance;
        }
    }
}

TEST_F(FormulaRender, FormulaWithAMistakeShowsTheReportAndDrawsNothing) {
    // render also expects the calculation to finish, so a formula that fails to compile must still
    // leave the engine able to complete an image.
    const std::vector<uint16_t> cells =
        render({"type=formula", "formulafile=" + file_, "formulaname=Broken", "passes=1"});
    ASSERT_EQ(formula_test::messages.size(), 1u);
    EXPECT_EQ(formula_test::messages[0],
              "\nError(0) at line 2:  Should be an Argument\n  z=z+\n      ^\n");
    // The routines that end every orbit at once: every pixel escapes in the first iteration.
    EXPECT_EQ(std::set<uint16_t>(cells.begin(), cells.end()), std::set<uint16_t>{1});
}

// The message says which is missing: the entry in a file that exists, or the file.
TEST_F(FormulaRender, UnknownFormulaNameIsReported) {
    render({"type=formula", "formulafile=" + file_, "formulaname=NoSuchOne", "passes=1"});
    ASSERT_FALSE(formula_test::messages.empty());
    // Only the last message is compared, so others may come before it. The fatal check above
    // protects back(), which is undefined on an empty vector.
    EXPECT_EQ(formula_test::messages.back(), "'NoSuchOne' file entry item not found");
}

TEST_F(FormulaRender, MissingFormulaFileIsReportedAsTheFile) {
    // An empty directory: no other formula file there holds the entry.
    const std::string dir = test_support::make_temp_dir();
    const std::string missing = dir + "/gone.frm";
    render({"type=formula", "formulafile=" + missing, "formulaname=Mandel", "passes=1"});
    // Removed before the checks, because a failing ASSERT leaves the function at once and would
    // leave the directory behind.
    test_support::remove_tree(dir);
    ASSERT_FALSE(formula_test::messages.empty());
    EXPECT_EQ(formula_test::messages.back(), "Can't find the file " + missing + " (to look in it for 'Mandel')");
}

TEST_F(FormulaRender, UsageScanAndItsDebugTrace) {
    formula_test::reset_with_capture();
    // The scan only gathers what a formula uses. Mandel mentions no parameter and no ismand, so
    // those flags stay false.
    EXPECT_EQ(formula::scan_formula_usage(file_, "Mandel"), 0);
    EXPECT_FALSE(formula::usage.p1 || formula::usage.p2 || formula::usage.ismand);
    std::ofstream(file_, std::ios::app) << "Uses {\n z = fn2(p1) + p4*ismand\n (1,2)\n}\n";
    EXPECT_EQ(formula::scan_formula_usage(file_, "Uses"), 0);
    EXPECT_TRUE(formula::usage.p1 && formula::usage.p4 && formula::usage.ismand);
    EXPECT_FALSE(formula::usage.p2 || formula::usage.p3 || formula::usage.p5);
    // fn2 is the only function used, and the result is its number, 2, rather than a count of 1.
    EXPECT_EQ(formula::usage.max_fn, 2);

    // Debug value 96: the scan appends its tokens to frmtokens.txt in the current directory.
    const std::filesystem::path here = std::filesystem::current_path();
    // The current directory belongs to the whole process, so it is changed just for the scan. No
    // fatal check stands in between, which means the restoring line is always reached unless the
    // scan throws.
    std::filesystem::current_path(dir_);
    engine::run_opts.debugflag = 96;
    formula::scan_formula_usage(file_, "Uses");
    engine::run_opts.debugflag = 0;
    std::filesystem::current_path(here);
    std::stringstream trace;
    trace << std::ifstream(dir_ + "/frmtokens.txt").rdbuf();
    const std::string start = "Uses\n,\ntoken_type is 10\ntoken_id is 0\n\nz\ntoken_type is 4\ntoken_id is 3\n\n";
    // Comparing from the first character works because the trace is appended to a file in this
    // test's own new directory, so no earlier trace precedes it.
    EXPECT_EQ(trace.str().substr(0, start.size()), start);
    // A complex constant has to appear as one token carrying both parts, not as a parenthesis, two
    // numbers and a comma.
    EXPECT_NE(trace.str().find("(1,2)\ntoken_type is 6\ntoken_id is 0\nReal value is 1.000000\nImag value is 2.000000\n\n"),
              std::string::npos);
}

// The names of the entries of a formula file: a line that starts with a name and holds "{".
std::vector<std::string> entry_names(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> names;
    std::string line;
    while (std::getline(in, line)) {
        // Skips blank lines, comments, indented formula lines and closing braces, so a brace
        // inside a body or comment does not pass for a heading.
        if (line.empty() || line[0] == ';' || line[0] == ' ' || line[0] == '}' ||
            line.find('{') == std::string::npos)
            continue;
        // The name ends at the first blank, parenthesis or brace: "Mandel (XAXIS) {" gives
        // "Mandel".
        names.push_back(line.substr(0, line.find_first_of(" ({")));
    }
    return names;
}

TEST(FormulaDataFile, EveryFormulaCompilesAndDrawsAPicture) {
    const std::string path = std::string(TELLORIN_SOURCE_DATA_DIR) + "/morvalen.frm";
    const std::vector<std::string> names = entry_names(path);
    // If the file were missing or unreadable the list would be empty and the loop below would pass
    // without testing anything.
    EXPECT_GE(names.size(), 30u);
    for (const std::string& name : names) {
        formula_test::reset_with_capture(48, 50);
        test_support::run_main_loop_with(
            {"type=formula", "formulafile=" + path, "formulaname=" + name, "passes=1", "maxiter=100"});
        EXPECT_EQ(engine::loop.calc_state, engine::CALC_COMPLETE) << name;
        // The streamed text is evaluated only when the check fails, and then the list is not
        // empty, so messages[0] exists.
        EXPECT_TRUE(formula_test::messages.empty()) << name << ": " << formula_test::messages[0];
        EXPECT_TRUE(formula::state.compiled) << name;
        const std::vector<uint16_t> cells = test_support::image_cells();
        EXPECT_GE(std::set<uint16_t>(cells.begin(), cells.end()).size(), 4u) << name << " draws a picture";
    }
}

// Random texts and every cut-off prefix of real formulas: each gets a message or compiles,
// and the machine never reads or writes out of bounds (the sanitizers watch).
TEST(FormulaFuzz, RandomAndTruncatedTextsNeverCrash) {
    std::ifstream in(std::string(TELLORIN_SOURCE_DATA_DIR) + "/morvalen.frm");
    std::stringstream all;
    all << in.rdbuf();
    const std::string file = all.str();
    std::vector<std::string> texts;
    for (size_t at = file.find("\nMandelbrot"); at != std::string::npos && texts.size() < 12;
         at = file.find("\n}", at + 1)) {
        const size_t end = std::min(file.size(), at + 400);
        // The prefixes have lengths 0, 7, 14 and so on, up to 392 when 400 characters remain, so
        // the cuts fall inside names, numbers and operators as well as between them. Adding 1
        // steps over the line break that the search matched.
        for (size_t cut = at + 1; cut < end; cut += 7) texts.push_back(file.substr(at + 1, cut - at - 1));
    }
    // The seed is fixed and the generator's sequence is laid down by the C++ standard, so each run
    // tests the same texts and a failure can be repeated.
    std::mt19937 rng(12345);
    const std::string alphabet = "zcpixel1234567890.e+-*/^|&!=<>(),:;\\\n {}abfnsinifelsedn_#\t";
    for (int i = 0; i < 400; ++i) {
        std::string body;
        const int length = (int)(rng() % 60);
        for (int k = 0; k < length; ++k) body += alphabet[rng() % alphabet.size()];
        // Each random body of 0 to 59 characters is tried twice, once as a closed entry and once
        // cut off before its brace.
        texts.push_back("t {" + body + "}");
        texts.push_back("t {" + body);
    }
    for (const std::string& text : texts) {
        for (bool integer : {false, true}) {
            formula_test::reset_with_capture();
            // The record and the arithmetic flag are set together so that the routines run below
            // fit the code that was compiled. The fixture's compile is not used because it would
            // wrap these texts in a second heading.
            engine::set_current_type(integer ? engine::T_FORMULA : engine::T_FORMULA_FP);
            formula::state.integer_math = integer;
            formula::EntryText e{text, 0};
            const int result = formula::run_formula_text(e, false);
            ASSERT_TRUE(result == 0 || result == 1) << text;
            if (result != 0) {
                // After a refusal the orbit routine must still be callable and end the orbit at
                // once, so nothing of a half-built formula is run.
                EXPECT_EQ(engine::current_record.orbit_step(), 1) << text;
                continue;
            }
            engine::calc.pixel_c = {0.3, -0.2};
            engine::current_record.pixel_setup();
            // A random formula's last statement may be true for ever, so the orbit is cut off
            // after 20 steps. The values do not matter here, only that the steps run cleanly.
            for (int n = 0; n < 20 && engine::current_record.orbit_step() == 0; ++n) {}
        }
    }
}

}  // namespace
