// Checked, not trusted: images drawn by perturbation (its set-up, reference choice, glitch
// handling and pixel routine, run by the calculation driver) against orbits computed
// independently with MPFR on sampled pixels of deep windows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "control/calc_driver.h"
#include "control/main_loop.h"
#include "engine/big_numbers.h"
#include "engine/calc.h"
#include "engine/geometry.h"
#include "engine/image.h"
#include "engine/loop_state.h"
#include "engine/perturbation.h"
#include "engine/settings.h"
#include "engine/type_index.h"
#include "engine/type_table.h"
#include "tests/support/deep_points.h"
#include "tests/support/mpfr_orbits.h"
#include "tests/support/test_engine.h"

namespace {

using namespace engine;
using test_support::DeepWindow;
using test_support::MpGrid;
using namespace test_support;  // the deep points

constexpr int COLS = 200, ROWS = 150;


struct RenderCase {
    DeepWindow window;
    const char* options;  // besides the type, maxiter and the method
    bool series = false;  // the centre's series approximation skips steps
};

// The deep window as the image set-up leaves it with arbitrary precision on: big-float corners
// at the digits the window needs, doubles for what reads the corners only roughly.
void set_deep_window(const DeepWindow& w, const MpGrid& g) {
    const int digits = static_cast<int>(g.bits * 0.30103) + 4;
    ASSERT_EQ(set_precision_digits(digits), 0);
    test_support::Mp x(g.bits), y(g.bits);
    g.point(0, 0, x, y);
    std::vector<char> text(digits + 40);
    auto put = [&](int index, const test_support::Mp& v) {
        mpfr_sprintf(text.data(), "%.*Re", digits, v.v);
        ASSERT_EQ(text_to_bf(saved_bf(index), text.data()), 0);
    };
    put(BIG_XXMIN, x), put(BIG_YYMAX, y);
    g.point(COLS - 1, ROWS - 1, x, y);
    put(BIG_XXMAX, x), put(BIG_YYMIN, y);
    g.point(0, ROWS - 1, x, y);
    put(BIG_XX3RD, x), put(BIG_YY3RD, y);
    if (w.julia) {
        put(BIG_PARAM1, g.jx), put(BIG_PARAM1 + 1, g.jy);
    } else {
        bf_clear(saved_bf(BIG_PARAM1)), bf_clear(saved_bf(BIG_PARAM1 + 1));
    }
    geom.xxmin = geom.xx3rd = bf_to_double(saved_bf(BIG_XXMIN));
    geom.xxmax = bf_to_double(saved_bf(BIG_XXMAX));
    geom.yymax = bf_to_double(saved_bf(BIG_YYMAX));
    geom.yymin = geom.yy3rd = bf_to_double(saved_bf(BIG_YYMIN));
    geom.arbitrary = true;
}

// The colour the image holds for an escape count.
int colour_of(int count, int maxit) {
    return count >= maxit ? fractal_opts.inside : reduce_colour(count == 0 ? 1 : count);
}

// How far apart two colours are, counting round the colour cycle (inside is colour 0 unless
// the drawing mode needs another).
int colour_distance(int a, int b) {
    if ((a == fractal_opts.inside) != (b == fractal_opts.inside)) return 1000;
    const int d = std::abs(a - b) % 255;
    return std::min(d, 255 - d);
}

// Failures name the window rather than dump its bytes.
void PrintTo(const RenderCase& c, std::ostream* os) { *os << c.window.name; }

class PerturbationRender : public ::testing::TestWithParam<RenderCase> {
protected:
    void TearDown() override {
        clear_precision();
        geom.arbitrary = false;
    }
};

TEST_P(PerturbationRender, SampledPixelsHaveTheCountsOfAnIndependentComputation) {
    const RenderCase& rc = GetParam();
    const DeepWindow& w = rc.window;
    test_support::reset_engine(COLS, ROWS);
    const std::string type = w.julia ? "type=julia" : w.power == 2 ? "type=mandel" : "type=manzpower";
    const std::string maxiter = "maxiter=" + std::to_string(w.maxit);
    std::vector<const char*> argv{"morvalen", type.c_str(), maxiter.c_str(), "deepzoom=perturbation", "inside=0"};
    const std::string power = "params=0/0/" + std::to_string(w.power);
    if (w.power != 2) argv.push_back(power.c_str());
    std::vector<std::string> extra;
    for (const char* p = rc.options; *p;) {
        const char* end = std::strchr(p, ' ');
        extra.emplace_back(p, end ? end - p : std::strlen(p));
        p = end ? end + 1 : p + std::strlen(p);
    }
    for (const std::string& e : extra) argv.push_back(e.c_str());
    set_command_line((int)argv.size(), argv.data());
    process_command_line();
    setup_image_geometry();
    const MpGrid grid(w, COLS, ROWS, test_support::bits_for_width(w.width));
    set_deep_window(w, grid);
    loop.calc_state = CALC_CHANGED;
    ASSERT_TRUE(perturbation_applies()) << "type " << current_type;
    ASSERT_EQ(calculate_image(), 0);
    ASSERT_EQ(loop.calc_state, CALC_COMPLETE);
    EXPECT_GE(perturbation.references_made, 1);
    if (rc.series) {
        EXPECT_GT(perturbation.skipped, 0) << "the series approximation stood for no steps";
    }

    int sampled = 0, differ = 0, worst = 0;
    std::srand(23);
    for (int i = 0; i < 300; i++) {
        const int col = i < 150 ? (i % 15) * (COLS - 1) / 14 : std::rand() % COLS;
        const int row = i < 150 ? (i / 15) * (ROWS - 1) / 9 : std::rand() % ROWS;
        const int expected = colour_of(test_support::mpfr_orbit(w, grid, col, row, nullptr), w.maxit);
        const int got = stored_colour(col, row);
        sampled++;
        if (got != expected) {
            differ++;
            worst = std::max(worst, colour_distance(got, expected));
        }
    }
    // At most one pixel in a thousand differs, none by more than a few iterations.
    EXPECT_LE(differ * 1000, sampled) << w.name << ": " << differ << " of " << sampled << " differ";
    EXPECT_LE(worst, 3) << w.name;
}

INSTANTIATE_TEST_SUITE_P(
    DeepWindows, PerturbationRender,
    ::testing::Values(
        RenderCase{{"Seahorse1e20", SEAHORSE_X, SEAHORSE_Y, "1e-20", 5000}, "passes=1"},
        RenderCase{{"BesideI1e50", "0.00000000000000000000000000000000000000000000000000037",
                    "1.00000000000000000000000000000000000000000000000000061", "1e-50", 5000},
                   "passes=1", true},
        RenderCase{{"BesideI1e100",
                    "0.00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000037",
                    "1.00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000061",
                    "1e-100", 5000},
                   "passes=1", true},
        RenderCase{{"Minibrot31", NUCLEUS31_X, NUCLEUS31_Y, "4e-22", 5000}, "passes=1"},
        RenderCase{{"Spiral1e30", SEAHORSE_X, SEAHORSE_Y, "1e-30", 5000}, "passes=1"},
        // The same windows through the other drawing modes, which visit pixels out of order.
        RenderCase{{"GuessedBesideI1e50", "0.00000000000000000000000000000000000000000000000000037",
                    "1.00000000000000000000000000000000000000000000000000061", "1e-50", 5000},
                   "passes=g", true},
        RenderCase{{"TracedSeahorse1e20", SEAHORSE_X, SEAHORSE_Y, "1e-20", 5000}, "passes=b inside=1"},
        // Synchronous orbits work in doubles: such a window is drawn pixel by pixel instead.
        RenderCase{{"SynchronousSeahorse1e20", SEAHORSE_X, SEAHORSE_Y, "1e-20", 5000}, "passes=s"},
        RenderCase{{"JuliaOfI1e40", "0.00000000000000000000000000000000000000000041",
                    "1.00000000000000000000000000000000000000000023", "1e-40", 5000, true, "0", "1"},
                   "passes=1", true},
        RenderCase{{"Cubic1e25", CUBIC_X, CUBIC_Y, "1e-25", 3000, false, "0", "0", 3}, "passes=1"}),
    [](const ::testing::TestParamInfo<RenderCase>& info) { return std::string(info.param.window.name); });

// The same deep windows drawn by both methods: perturbation against the arbitrary-precision
// engine, pixel by pixel, with MPFR saying which is right where they differ.
struct PairCase {
    DeepWindow window;
};
void PrintTo(const PairCase& c, std::ostream* os) { *os << c.window.name; }

class MethodsAgree : public ::testing::TestWithParam<PairCase> {
protected:
    void TearDown() override {
        clear_precision();
        geom.arbitrary = false;
    }
    // The image of the window drawn with the method, every pixel computed.
    std::vector<uint16_t> draw(const DeepWindow& w, const MpGrid& grid, const char* method, int cols, int rows) {
        test_support::reset_engine(cols, rows);
        const std::string maxiter = "maxiter=" + std::to_string(w.maxit);
        const std::string deepzoom = std::string("deepzoom=") + method;
        const char* argv[] = {"morvalen", "type=mandel", maxiter.c_str(), deepzoom.c_str(), "inside=0", "passes=1"};
        set_command_line((int)std::size(argv), argv);
        process_command_line();
        setup_image_geometry();
        set_deep_window(w, grid);
        loop.calc_state = CALC_CHANGED;
        EXPECT_EQ(calculate_image(), 0);
        return test_support::image_cells();
    }
};

TEST_P(MethodsAgree, PerturbationHasTheCountsOfArbitraryPrecision) {
    const DeepWindow& w = GetParam().window;
    constexpr int cols = 80, rows = 60;
    const MpGrid grid(w, cols, rows, test_support::bits_for_width(w.width));
    const std::vector<uint16_t> perturbed = draw(w, grid, "perturbation", cols, rows);
    ASSERT_GT(perturbation.references_made, 0);
    const std::vector<uint16_t> arbitrary = draw(w, grid, "arbitrary", cols, rows);
    int differ = 0, worst = 0, perturbation_wrong = 0;
    const int stride = (int)(perturbed.size() / rows);
    for (int row = 0; row < rows; row++)
        for (int col = 0; col < cols; col++) {
            const int p = perturbed[row * stride + col], a = arbitrary[row * stride + col];
            if (p == a) continue;
            differ++;
            worst = std::max(worst, colour_distance(p, a));
            const int truth = colour_of(test_support::mpfr_orbit(w, grid, col, row, nullptr), w.maxit);
            if (p != truth) perturbation_wrong++;
            ADD_FAILURE() << col << "," << row << ": perturbation " << p << ", arbitrary " << a << ", MPFR " << truth;
        }
    EXPECT_LE(differ * 1000, cols * rows) << differ << " differ (perturbation wrong in " << perturbation_wrong << ")";
    EXPECT_LE(worst, 3);
}

INSTANTIATE_TEST_SUITE_P(
    DeepWindows, MethodsAgree,
    ::testing::Values(PairCase{{"CentredOnI1e30", "0", "1", "1e-30", 5000}},
                      PairCase{{"Seahorse1e20", SEAHORSE_X, SEAHORSE_Y, "1e-20", 5000}}),
    [](const ::testing::TestParamInfo<PairCase>& info) { return std::string(info.param.window.name); });

// Interrupted part-way (in its reference orbits and in its pixels) and resumed, a deep image
// drawn by perturbation comes out as it does in one go, in the modes that resume differently.
std::vector<uint16_t> draw_interrupted(const std::vector<std::string>& options, int every, int times) {
    using test_support::Interrupter;
    test_support::reset_engine(80, 60);
    Interrupter::install(every, times);
    test_support::run_main_loop_with(options);
    EXPECT_EQ(loop.calc_state, CALC_COMPLETE);
    EXPECT_EQ(Interrupter::raised, times) << "the interruptions did not all happen";
    EXPECT_GT(perturbation.references_made, 0) << "not drawn by perturbation";
    return test_support::image_cells();
}

TEST(PerturbationResume, AnInterruptedImageResumesToTheSamePicture) {
    for (const char* mode : {"passes=1", "passes=g", "passes=b"}) {
        SCOPED_TRACE(mode);
        const std::vector<std::string> options = {
            "type=mandel", "maxiter=3000", "deepzoom=perturbation", mode,
            "corners=-0.00000000000000000000000000000000005/0.00000000000000000000000000000000005/"
            "0.9999999999999999999999999999999999625/1.0000000000000000000000000000000000375"};
        const std::vector<uint16_t> whole = draw_interrupted(options, 1, 0);
        EXPECT_EQ(draw_interrupted(options, 1, 3), whole);
    }
    clear_precision();
    geom.arbitrary = false;
}

}  // namespace
