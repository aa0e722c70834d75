// Deep windows drawn with arbitrary precision: iteration counts against an independent MPFR
// orbit, the switch-over from doubles, images saved with their big corners and restored, and
// the parameter writer's big-number forms.
#include <gtest/gtest.h>

#include <mpfr.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "control/calc_driver.h"
#include "engine/big_corners.h"
#include "engine/big_numbers.h"
#include "engine/calc.h"
#include "engine/geometry.h"
#include "engine/image.h"
#include "engine/loop_state.h"
#include "engine/settings.h"
#include "engine/type_index.h"
#include "engine/type_table.h"
#include "files/gif_reader.h"
#include "files/parameter_writer.h"
#include "files/restore.h"
#include "tests/support/test_engine.h"

namespace {

using namespace engine;

constexpr int W = 32, H = 24;

// The number of steps z = z^2 + c from z0 until |z|^2 >= limit (at most `steps`), in MPFR.
int mpfr_steps(const mpfr_t zx, const mpfr_t zy, const mpfr_t cx, const mpfr_t cy, int steps, double limit,
               mpfr_prec_t bits) {
    mpfr_t x, y, x2, y2, t;
    mpfr_inits2(bits, x, y, x2, y2, t, (mpfr_ptr)nullptr);
    mpfr_set(x, zx, MPFR_RNDN);
    mpfr_set(y, zy, MPFR_RNDN);
    int k = 0;
    while (++k < steps) {
        mpfr_sqr(x2, x, MPFR_RNDN);
        mpfr_sqr(y2, y, MPFR_RNDN);
        mpfr_mul(t, x, y, MPFR_RNDN);
        mpfr_mul_2ui(t, t, 1, MPFR_RNDN);
        mpfr_add(y, t, cy, MPFR_RNDN);
        mpfr_sub(x, x2, y2, MPFR_RNDN);
        mpfr_add(x, x, cx, MPFR_RNDN);
        mpfr_sqr(x2, x, MPFR_RNDN);
        mpfr_sqr(y2, y, MPFR_RNDN);
        mpfr_add(t, x2, y2, MPFR_RNDN);
        if (mpfr_cmp_d(t, limit) >= 0) break;
    }
    mpfr_clears(x, y, x2, y2, t, (mpfr_ptr)nullptr);
    return k;
}

// The colour count the escape-time loop gives a pixel: the Mandel start is z = c, one step
// done, and counts from 0; the Julia start is z = pixel and counts from -1 (0 shown as 1).
int mpfr_count(bool julia, const mpfr_t px, const mpfr_t py, const mpfr_t jx, const mpfr_t jy, int maxit,
               mpfr_prec_t bits) {
    if (!julia) return mpfr_steps(px, py, px, py, maxit, 4.0, bits);
    const int k = mpfr_steps(px, py, jx, jy, maxit + 1, 4.0, bits) - 1;
    return k == 0 ? 1 : k;
}

struct DeepWindow {
    const char* name;
    const char* corners[4];   // xmin, xmax, ymin, ymax
    int maxit;
    const char* julia[2];     // the Julia parameter, or none for the Mandelbrot set
};

// Around the Misiurewicz points c = i (1e-30 wide) and c = -2 (1e-25 wide, mirrored about the
// real axis), and a Julia set around its beta fixed point (the parameter as typed, 0.156 not the
// double nearest to it: 1e-17 off, that Julia set would not pass through this window).
const DeepWindow deep_windows[] = {
    {"c = i, 1e-30 wide",
     {"-0.0000000000000000000000000000005", "0.0000000000000000000000000000005",
      "0.999999999999999999999999999999625", "1.000000000000000000000000000000375"}, 400, {nullptr, nullptr}},
    {"the tip c = -2, 1e-25 wide, across the real axis",
     {"-2.0000000000000000000000000005", "-1.9999999999999999999999999995",
      "-0.000000000000000000000000000375", "0.000000000000000000000000000375"}, 400, {nullptr, nullptr}},
    // Orbits that wander near this Julia set for hundreds of iterations double their error at
    // every step; 120 iterations keep the counts decided at the working precision.
    {"julia -0.8 + 0.156i at its repelling fixed point, 1e-30 wide",
     {"1.527503118643534610789746402444415338", "1.527503118643534610789746402445415338",
      "-0.075912178352287867071814194826723046", "-0.075912178352287867071814194825973046"}, 120,
     {"-0.8", "0.156"}},
};

TEST(DeepZoom, IterationCountsMatchAnIndependentMpfrOrbit) {
    for (const DeepWindow& win : deep_windows) {
        test_support::reset_engine(W, H);
        const std::string corners = std::string("corners=") + win.corners[0] + "/" + win.corners[1] + "/" +
                                    win.corners[2] + "/" + win.corners[3];
        const bool julia = win.julia[0] != nullptr;
        std::vector<std::string> options = {julia ? "type=julia" : "type=mandel", corners,
                                            "maxiter=" + std::to_string(win.maxit), "passes=1", "periodicity=0",
                                            "inside=0", "outside=iter"};
        if (julia) options.insert(options.begin() + 1, std::string("params=") + win.julia[0] + "/" + win.julia[1]);
        test_support::run_main_loop_with(options);
        ASSERT_EQ(loop.calc_state, CALC_COMPLETE) << win.name;
        EXPECT_TRUE(geom.arbitrary) << win.name;
        EXPECT_EQ(current_type, julia ? T_JULIA_FP : T_MANDEL_FP) << win.name;
        const std::vector<uint16_t> cells = test_support::image_cells();

        const mpfr_prec_t bits = 400;
        mpfr_t xmin, xmax, ymin, ymax, dx, dy, cx, cy, jx, jy;
        mpfr_inits2(bits, xmin, xmax, ymin, ymax, dx, dy, cx, cy, jx, jy, (mpfr_ptr)nullptr);
        mpfr_set_str(jx, julia ? win.julia[0] : "0", 10, MPFR_RNDN);
        mpfr_set_str(jy, julia ? win.julia[1] : "0", 10, MPFR_RNDN);
        mpfr_set_str(xmin, win.corners[0], 10, MPFR_RNDN);
        mpfr_set_str(xmax, win.corners[1], 10, MPFR_RNDN);
        mpfr_set_str(ymin, win.corners[2], 10, MPFR_RNDN);
        mpfr_set_str(ymax, win.corners[3], 10, MPFR_RNDN);
        mpfr_sub(dx, xmax, xmin, MPFR_RNDN);
        mpfr_div_ui(dx, dx, W - 1, MPFR_RNDN);
        mpfr_sub(dy, ymax, ymin, MPFR_RNDN);
        mpfr_div_ui(dy, dy, H - 1, MPFR_RNDN);
        // The engine's working precision in bits: a pixel whose MPFR count changes between it and
        // 400 bits is decided below the working precision (orbits that stay long near a repelling
        // cycle amplify the last bits), and either count is right for it.
        const mpfr_prec_t working = 8 * (big.bn_length - big.int_length);
        int differ = 0, escaped = 0, undecided = 0;
        for (int row = 0; row < H; row += 1)
            for (int col = 0; col < W; col += 1) {
                mpfr_mul_ui(cx, dx, col, MPFR_RNDN);
                mpfr_add(cx, cx, xmin, MPFR_RNDN);
                mpfr_mul_ui(cy, dy, row, MPFR_RNDN);
                mpfr_sub(cy, ymax, cy, MPFR_RNDN);
                const int k = mpfr_count(julia, cx, cy, jx, jy, win.maxit, bits);
                const int want = k >= win.maxit ? 0 : reduce_colour(k);
                if (k < win.maxit) escaped++;
                if (mpfr_count(julia, cx, cy, jx, jy, win.maxit, working) != k) {
                    undecided++;
                    continue;
                }
                if (cells[row * W + col] != want) {
                    differ++;
                    ADD_FAILURE() << win.name << ": pixel " << col << "," << row << " has " << cells[row * W + col]
                                  << ", the MPFR orbit escapes at " << k;
                }
            }
        mpfr_clears(xmin, xmax, ymin, ymax, dx, dy, cx, cy, jx, jy, (mpfr_ptr)nullptr);
        EXPECT_EQ(differ, 0) << win.name;
        EXPECT_LE(undecided, W * H / 100) << win.name;
        EXPECT_GT(escaped, W * H / 4) << win.name << ": the window shows structure, not one colour";
    }
}

TEST(DeepZoom, ImpreciseDoublesSwitchToArbitraryPrecision) {
    // Corners a double holds, but 800 columns 1e-13 wide: a column step below the doubles'
    // spacing there. The set-up converts the corners instead of zooming out.
    const char* corners = "corners=1.25/1.2500000000001/0.1/0.1000000000001";
    test_support::reset_engine(800, 6);
    test_support::run_main_loop_with({"type=mandel", corners, "maxiter=30", "passes=1"});
    ASSERT_EQ(loop.calc_state, CALC_COMPLETE);
    EXPECT_TRUE(geom.arbitrary);
    EXPECT_GT(big.decimals, 16);
    EXPECT_NEAR(geom.xxmax - geom.xxmin, 1e-13, 1e-15) << "the window is kept";
    // A type without big-number routines zooms out instead.
    test_support::reset_engine(800, 6);
    test_support::run_main_loop_with({"type=lambda", corners, "maxiter=30", "passes=1"});
    EXPECT_EQ(current_type, T_LAMBDA_FP);
    EXPECT_FALSE(geom.arbitrary);
    EXPECT_FALSE(big_on());
    EXPECT_GT(geom.xxmax - geom.xxmin, 1.5e-13);
    // And a shallow window afterwards computes with doubles again.
    test_support::reset_engine(W, H);
    test_support::run_main_loop_with({"type=mandel", "corners=-0.0000000000000000000000000000005/0.0000000000000000000000000000005/"
                                      "0.999999999999999999999999999999625/1.000000000000000000000000000000375",
                                      "maxiter=50", "passes=1"});
    EXPECT_TRUE(geom.arbitrary);
    // The next image of the same window keeps it: the set-up leaves the doubles as the big
    // corners' nearest doubles, so they do not read as changed.
    std::vector<std::uint8_t> before(saved_bf(0), saved_bf(0) + 6 * (big.bf_length + 2));
    test_support::run_main_loop_with({"maxiter=60"});
    ASSERT_TRUE(geom.arbitrary);
    for (int i = 0; i < 6; i++) EXPECT_EQ(bf_cmp(saved_bf(i), before.data() + i * (big.bf_length + 2)), 0) << i;
    test_support::run_main_loop_with({"corners=-2/1/-1.2/1.2", "maxiter=50", "passes=1"});
    EXPECT_FALSE(geom.arbitrary);
    EXPECT_FALSE(big_on());
    EXPECT_EQ(geom.xxmin, -2.0);
}

// A window 1e-40 wide and 7.5e-41 high in the seahorse valley.
const char* const window_1e40 =
    "corners=-0.74364388703715870475219150611477000000005/-0.74364388703715870475219150611476999999995/"
    "0.1318259042053119704931320563851399999999625/0.1318259042053119704931320563851400000000375";

class DeepFiles : public ::testing::Test {
protected:
    void SetUp() override { dir = test_support::make_temp_dir(); }
    void TearDown() override { test_support::remove_tree(dir); }
    std::string dir;
};

TEST_F(DeepFiles, AGifAtA1e40WindowRestoresWithItsBigCornersAndRendersTheSamePicture) {
    test_support::reset_engine(W, H);
    const std::string corners = window_1e40;
    test_support::run_main_loop_with({"type=mandel", corners, "maxiter=600", "passes=1"});
    ASSERT_EQ(loop.calc_state, CALC_COMPLETE);
    ASSERT_TRUE(geom.arbitrary);
    const std::vector<uint16_t> picture = test_support::image_cells();
    const int length = big.bf_length;
    std::vector<std::uint8_t> saved(saved_bf(0), saved_bf(0) + BIG_SAVED_COUNT * (length + 2));
    char xmin_text[200];
    bf_to_text(xmin_text, sizeof xmin_text, saved_bf(BIG_XXMIN), 45);
    const std::string path = test_support::save_gif(dir + "/deep.gif");
    ASSERT_FALSE(path.empty());

    test_support::reset_engine(W, H);
    ASSERT_FALSE(big_on());
    files::restore.image_file = path;
    ASSERT_EQ(files::apply_information(), 0);
    ASSERT_TRUE(big_on()) << "block 005 switches arbitrary precision on";
    EXPECT_EQ(big.bf_length, length);
    for (int i = 0; i < 6; i++)
        EXPECT_EQ(bf_cmp(saved_bf(i), saved.data() + i * (length + 2)), 0) << "corner " << i;
    char restored_text[200];
    EXPECT_STREQ(bf_to_text(restored_text, sizeof restored_text, saved_bf(BIG_XXMIN), 45), xmin_text);

    // Computed again from the restored settings, the picture is the same.
    setup_image_geometry();
    EXPECT_TRUE(geom.arbitrary);
    loop.calc_state = CALC_CHANGED;
    clear_image();
    ASSERT_EQ(calculate_image(), 0);
    EXPECT_EQ(test_support::image_cells(), picture);
}

// The parameter lines for the current settings, joined, and the value of one keyword in them.
std::string keyword_value(const char* keyword) {
    FILE* f = std::tmpfile();
    files::par_writer.out = f;
    files::write_parameter_text("y", false, 256);
    files::par_writer.out = nullptr;
    std::rewind(f);
    std::string text;
    for (int c; (c = std::fgetc(f)) != EOF;) text += static_cast<char>(c);
    std::fclose(f);
    std::string joined;  // lines continued with a backslash join without the break
    for (size_t i = 0; i < text.size(); i++) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == '\n') {
            i++;
            while (i + 1 < text.size() && text[i + 1] == ' ') i++;
            continue;
        }
        joined += text[i] == '\n' ? ' ' : text[i];
    }
    const std::string key = std::string(" ") + keyword + "=";
    const size_t at = joined.find(key);
    if (at == std::string::npos) return "";
    const size_t from = at + key.size();
    return joined.substr(from, joined.find(' ', from) - from);
}

// |a - b| of two saved big floats over the window height, as a double.
double apart_in_heights(std::uint8_t* a, std::uint8_t* b) {
    const int mark = stack_mark();
    bf_t d = alloc_bf(), h = alloc_bf();
    bf_sub(d, a, b);
    bf_sub(h, saved_bf(BIG_YYMAX), saved_bf(BIG_YYMIN));
    bf_div(d, d, h);
    const double v = std::fabs(bf_to_double(d));
    stack_release(mark);
    return v;
}

TEST_F(DeepFiles, TheParameterWriterWritesBigCornersThatReadBackToTheSameWindow) {
    const char* corners = window_1e40;
    for (bool centre : {false, true}) {
        test_support::reset_engine(W, H);
        test_support::run_main_loop_with({"type=mandel", corners, "maxiter=100", "passes=1"});
        ASSERT_TRUE(big_on());
        fractal_opts.use_center_mag = centre;
        const std::string value = keyword_value(centre ? "center-mag" : "corners");
        ASSERT_FALSE(value.empty()) << centre;
        if (centre) EXPECT_NE(value.find("/2.666667e+40"), std::string::npos) << value;
        else EXPECT_GT(value.find('/'), 40u) << value;  // the first corner with its 41 decimals
        std::vector<std::uint8_t> before(saved_bf(0), saved_bf(0) + 6 * (big.bf_length + 2));
        const int length = big.bf_length;

        test_support::reset_engine(W, H);
        test_support::run_main_loop_with({"type=mandel", std::string(centre ? "center-mag=" : "corners=") + value,
                                          "maxiter=100", "passes=1"});
        ASSERT_TRUE(big_on()) << value;
        ASSERT_EQ(big.bf_length, length);
        // Every corner back to within a millionth of the window's height.
        for (int i = 0; i < 6; i++)
            EXPECT_LT(apart_in_heights(saved_bf(i), before.data() + i * (length + 2)), 1e-6) << centre << " corner " << i;
    }
}

TEST_F(DeepFiles, AGifWithoutBigNumbersRestoresWithDoubles) {
    test_support::reset_engine(W, H);
    test_support::run_main_loop_with({"type=mandel", "corners=-2/1/-1.2/1.2", "maxiter=50", "passes=1"});
    const std::string path = test_support::save_gif(dir + "/plain.gif");
    ASSERT_FALSE(path.empty());
    test_support::reset_engine(W, H);
    ASSERT_EQ(set_precision_digits(40), 0);  // left on by an earlier deep image
    files::restore.image_file = path;
    ASSERT_EQ(files::apply_information(), 0);
    EXPECT_FALSE(big_on());
    EXPECT_EQ(geom.xxmin, -2.0);
}

}  // namespace
