// Symmetry: the mirrored images compute only their share and mirror the rest; the options and
// windows that forbid symmetry; the parameter rules of the conditional codes; the split
// rule's entry limit; the PI plotters' repetition and the basin plotters' colours.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/colouring.h"
#include "engine/symmetry.h"
#include "engine/symmetry_codes.h"
#include "engine/type_index.h"
#include "engine/work_list.h"
#include "tests/engine/drawing_fixture.h"

namespace {

using namespace engine;
using drawing_test::render;
using drawing_test::Scene;

uint16_t at(const drawing_test::Render& r, int width, int x, int y) { return r.cells[(size_t)y * width + x]; }

struct MirrorCase {
    const char* name;
    std::vector<std::string> options;
    int forced;
    int width, height;
    long computed;                 // pixels computed
    bool rows_mirrored, cols_mirrored, point_mirrored;
};

class SymmetryMirrors : public ::testing::TestWithParam<MirrorCase> {};

TEST_P(SymmetryMirrors, ComputesItsShareAndMirrorsTheRest) {
    const MirrorCase& m = GetParam();
    for (char mode : {'1', 'g', 'b', 't'}) {
        Scene s{m.options, mode};
        s.width = m.width, s.height = m.height;
        const int forced = m.forced;
        s.settings = [forced] { fractal_opts.forced_symmetry = forced; };
        const drawing_test::Render r = render(s);
        ASSERT_EQ(loop.calc_state, CALC_COMPLETE);
        if (mode == '1') {
            EXPECT_EQ(r.computed, m.computed) << "pixels computed";
        }
        const int W = m.width, H = m.height;
        int bad = 0;
        for (int y = 0; y < H; y++)
            for (int x = 0; x < W; x++) {
                const uint16_t c = at(r, W, x, y);
                if (m.rows_mirrored && c != at(r, W, x, H - 1 - y)) bad++;
                if (m.cols_mirrored && c != at(r, W, W - 1 - x, y)) bad++;
                if (m.point_mirrored && c != at(r, W, W - 1 - x, H - 1 - y)) bad++;
            }
        EXPECT_EQ(bad, 0) << "mode " << mode;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Codes, SymmetryMirrors,
    ::testing::Values(
        // The default mandel: x axis on the middle row (odd height) or between two rows.
        MirrorCase{"XAxisOnARow", {"maxiter=200"}, SYM_NOT_FORCED, 64, 51, 64 * 26, true, false, false},
        MirrorCase{"XAxisBetweenRows", {"maxiter=200"}, SYM_NOT_FORCED, 64, 52, 64 * 26, true, false, false},
        // The julia set's origin symmetry: the top half.
        MirrorCase{"Origin", {"type=julia", "params=0.3/0.6"}, SYM_NOT_FORCED, 64, 52, 64 * 26, false, false, true},
        // Forced: a y axis in the middle column, and both axes.
        MirrorCase{"ForcedYAxis", {"corners=-2/2/-1.5/1.5"}, YAXIS, 64, 52, 32 * 52, false, true, false},
        MirrorCase{"ForcedXYAxis", {"corners=-2/2/-1.5/1.5"}, XYAXIS, 64, 52, 32 * 26, true, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SymmetrySetup, AnAxisOffTheMiddleSplitsTheWork) {
    // The axis a third of the way down: the rows above it and their mirror images form one
    // entry, the rows below the mirror another. Two thirds down: the rows above the mirror
    // of the last row are computed, the rest mirrored about the axis.
    struct OffCase {
        const char* corners;
        int first_mirrored, axis, last_mirrored;
    };
    const OffCase cases[] = {{"corners=-2.5/1.5/-2/1", 0, 20, 40}, {"corners=-2.5/1.5/-1/2", 20, 40, 60}};
    for (const OffCase& o : cases) {
        for (char mode : {'1', 'g'}) {
            Scene s{{o.corners, "maxiter=200"}, mode};
            s.width = 64, s.height = 61;
            const drawing_test::Render r = render(s);
            if (mode == '1') {
                EXPECT_EQ(r.computed, 64L * (61 - (o.last_mirrored - o.axis))) << o.corners;
            }
            for (int y = o.first_mirrored; y <= o.axis; y++)
                for (int x = 0; x < 64; x++)
                    ASSERT_EQ(at(r, 64, x, y), at(r, 64, x, o.first_mirrored + o.last_mirrored - y)) << x << "," << y;
            for (uint16_t c : r.cells) ASSERT_NE(c, 0);
        }
    }
}

struct Refusal {
    const char* name;
    void (*settings)();
    bool symmetric;                // whether the image is still drawn with symmetry
};

class SymmetryRefused : public ::testing::TestWithParam<Refusal> {};

TEST_P(SymmetryRefused, EveryPixelIsComputed) {
    Scene s{{"maxiter=100"}, '1'};
    s.width = 64, s.height = 52;
    s.settings = GetParam().settings;
    const drawing_test::Render r = render(s);
    EXPECT_EQ(r.computed, GetParam().symmetric ? 64 * 26 : 64 * 52);
}

INSTANTIATE_TEST_SUITE_P(
    Options, SymmetryRefused,
    ::testing::Values(
        Refusal{"Rotated", [] { geom.xx3rd = geom.xxmin + 0.5; }, false},
        Refusal{"Skewed", [] { geom.yy3rd = geom.yymin + 0.25; }, false},
        Refusal{"OutsideReal", [] { fractal_opts.outside = OUTSIDE_REAL; }, false},
        Refusal{"OutsideImag", [] { fractal_opts.outside = OUTSIDE_IMAG; }, false},
        Refusal{"OutsideMult", [] { fractal_opts.outside = OUTSIDE_MULT; }, false},
        Refusal{"OutsideSumm", [] { fractal_opts.outside = OUTSIDE_SUMM; }, false},
        Refusal{"OutsideAtan", [] { fractal_opts.outside = OUTSIDE_ATAN; }, false},
        Refusal{"OutsideFmod", [] { fractal_opts.outside = OUTSIDE_FMOD; }, false},
        Refusal{"OutsideTdis", [] { fractal_opts.outside = OUTSIDE_TDIS; }, false},
        Refusal{"InsideFmod", [] { fractal_opts.inside = INSIDE_FMOD; }, false},
        Refusal{"BailoutManr", [] { fractal_opts.bailoutest = 6; }, false},
        Refusal{"Decomposition", [] { fractal_opts.decomp[0] = 2; }, false},
        Refusal{"InversionOffCentre", [] { fractal_opts.inversion[0] = 1, fractal_opts.inversion[2] = 0.2; }, false},
        Refusal{"Potential16Bit", [] { fractal_opts.potential_maxcolour = 255, fractal_opts.potential_16bit = true; }, false},
        Refusal{"ForcedNone", [] { fractal_opts.forced_symmetry = NOSYM; }, false},
        // A forced symmetry is kept whatever the outside option.
        Refusal{"ForcedDespiteOutside", [] { fractal_opts.outside = OUTSIDE_REAL, fractal_opts.forced_symmetry = XAXIS; }, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Set up symmetry for the whole image of the current type directly.
void setup_whole(int code) {
    calc.xxstart = calc.xxbegin = 0, calc.xxstop = image.width - 1;
    calc.yystart = calc.yybegin = 0, calc.yystop = image.height - 1;
    calc.work_pass = 0, calc.work_sym = 0;
    calc.drawing_mode = '1';
    setup_symmetry(code, true);
}

// 64 x 52: the x axis lies between rows 25 and 26.
void centred_window() {
    test_support::reset_engine(64, 52);
    geom.xxmin = geom.xx3rd = -2, geom.xxmax = 2;
    geom.yymin = geom.yy3rd = -1.5, geom.yymax = 1.5;
    work.count = 0;
}

TEST(SymmetrySetup, ParameterRulesOfTheConditionalCodes) {
    struct ParamCase {
        const char* what;
        int type;
        int code;
        double params[10];
        bool fixed_orbit;
        bool applies;
    };
    const ParamCase cases[] = {
        {"noparm, all zero", T_MANDEL_FP, XAXIS_NOPARM, {0}, false, true},
        {"noparm, p1", T_MANDEL_FP, XAXIS_NOPARM, {0.1}, false, false},
        {"noparm, p3 counts for most types", T_MANDEL_FP, XAXIS_NOPARM, {0, 0, 0.5}, false, false},
        {"noparm, fixed initial orbit", T_MANDEL_FP, XAXIS_NOPARM, {0}, true, false},
        {"noparm, marks types look at p1 and p2", T_MARKSMANDEL_FP, XAXIS_NOPARM, {0, 0, 1, 1}, false, true},
        {"noparm, power types", T_MANZPOWER_FP, XAXIS_NOPARM, {0, 0, 2, 0}, false, true},
        {"noparm, (fn||fn) pairs", T_MANDEL_FN_OR_FN_FP, XAXIS_NOPARM, {0, 0, 1, 0}, false, true},
        {"noparm, formula p5", T_FORMULA_FP, XAXIS_NOPARM, {0, 0, 0, 0, 0.5}, false, false},
        {"noparm, formula all zero", T_FORMULA_FP, XAXIS_NOPARM, {0}, false, true},
        {"noreal, p2 only", T_MANDEL_FP, XAXIS_NOREAL, {0, 0.3}, false, true},
        {"noreal, p1", T_MANDEL_FP, XAXIS_NOREAL, {0.3}, false, false},
        {"noreal, formula p3 is a real part", T_FORMULA_FP, XAXIS_NOREAL, {0, 0, 0.3}, false, false},
        {"noreal, formula p4 is an imaginary part", T_FORMULA_FP, XAXIS_NOREAL, {0, 0, 0, 0.3}, false, true},
        {"noimag, p1 only", T_MANDEL_FP, XAXIS_NOIMAG, {0.3}, false, true},
        {"noimag, p2", T_MANDEL_FP, XAXIS_NOIMAG, {0, 0.3}, false, false},
        {"noimag, formula p6", T_FORMULA_FP, XAXIS_NOIMAG, {0, 0, 0, 0, 0, 0.3}, false, false},
        {"noimag, formula p7", T_FORMULA_FP, XAXIS_NOIMAG, {0, 0, 0, 0, 0, 0, 0.3}, false, true},
    };
    for (const ParamCase& p : cases) {
        centred_window();
        set_current_type(p.type);
        for (int i = 0; i < 10; i++) fractal_opts.params[i] = p.params[i];
        fractal_opts.initorbit_mode = p.fixed_orbit ? 1 : 0;
        setup_whole(p.code);
        EXPECT_EQ(calc.symmetry_plot == plot_xaxis, p.applies) << p.what;
        EXPECT_EQ(calc.compute_row_limit, p.applies ? 25 : 51) << p.what;
    }
}

TEST(SymmetrySetup, NoPlotAndForcedCodes) {
    centred_window();
    setup_whole(NOPLOT);
    EXPECT_EQ(calc.symmetry_plot, plot_none);
    fractal_opts.forced_symmetry = XAXIS;
    setup_whole(NOPLOT);
    EXPECT_EQ(calc.symmetry_plot, plot_xaxis);

    // 1000 keeps the type's own code and stores it as the forced one.
    centred_window();
    fractal_opts.forced_symmetry = SYM_FORCE_OWN;
    setup_whole(ORIGIN);
    EXPECT_EQ(fractal_opts.forced_symmetry, ORIGIN);
    EXPECT_EQ(calc.symmetry_plot, plot_origin);

    // Mode s draws without symmetry.
    centred_window();
    calc.drawing_mode = 's';
    calc.xxstart = 0, calc.xxstop = 63, calc.yystart = 0, calc.yystop = 47, calc.work_sym = 0;
    setup_symmetry(XAXIS, true);
    EXPECT_EQ(calc.symmetry_plot, plot_plain);
}

TEST(SymmetrySetup, SplitNeedsRoomForTheNewEntry) {
    // y from -2 to 1: the axis a third of the way down, the rows below its mirror image go to
    // a new entry. With y from -1 to 2 the mirrored rows at the bottom do.
    struct RoomCase {
        double yymin, yymax;
        int waiting;
        bool split;
        void (*plotter)(int, int, int);
    };
    const RoomCase cases[] = {{-2, 1, 10, true, plot_xaxis}, {-2, 1, 11, false, plot_plain},
                              {-1, 2, 10, true, plot_plain}, {-1, 2, 11, false, plot_plain}};
    for (const RoomCase& r : cases) {
        test_support::reset_engine(64, 52);
        geom.xxmin = geom.xx3rd = -2.5, geom.xxmax = 1.5;
        geom.yymin = geom.yy3rd = r.yymin, geom.yymax = r.yymax;
        work.count = r.waiting;
        for (int i = 0; i < r.waiting; i++) work.entries[i] = WorkEntry{0, 0, 100, 100, 100, 0, 5 + i, 0};
        setup_whole(XAXIS);
        EXPECT_EQ(calc.symmetry_plot, r.plotter) << r.yymin << " " << r.waiting;
        EXPECT_EQ(work.count, r.split ? r.waiting + 1 : r.waiting) << r.yymin << " " << r.waiting;
        if (r.split) {
            EXPECT_LT(calc.yystop, 51);
        } else {
            EXPECT_EQ(calc.yystop, 51);  // nothing lost
        }
    }
}

TEST(SymmetryPlotters, PiSymmetryRepeatsEveryPeriod) {
    struct PiCase {
        const char* what;
        const char* params;
        void (*plotter)(int, int, int);
    };
    const PiCase cases[] = {{"parameters zero: PI with origin", "params=0/0", plot_pi_origin},
                            {"parameters: PI with x axis", "params=0.05/0", plot_pi_xaxis}};
    for (const PiCase& p : cases) {
        // The window is 4 pi wide: the period is a quarter of the width.
        Scene s{{"corners=-6.283185307179586/6.283185307179586/-4.71238898038469/4.71238898038469", p.params,
                 "maxiter=60"},
                '1'};
        s.settings = [] { fractal_opts.forced_symmetry = PI_SYM; };
        const drawing_test::Render r = render(s);
        EXPECT_EQ(calc.pi_period, 24) << p.what;
        EXPECT_EQ(calc.symmetry_plot, p.plotter) << p.what;
        EXPECT_LE(r.computed, 24L * 36) << p.what;
        int bad = 0;
        for (int y = 0; y < 72; y++)
            for (int x = 0; x + 24 < 96; x++) bad += at(r, 96, x, y) != at(r, 96, x + 24, y);
        EXPECT_EQ(bad, 0) << p.what;
        for (uint16_t c : r.cells) ASSERT_NE(c, 0) << p.what;
    }
    // A window narrower than pi/4 falls back to the origin symmetry.
    centred_window();
    geom.xxmin = geom.xx3rd = -0.3, geom.xxmax = 0.3;
    geom.yymin = geom.yy3rd = -0.225, geom.yymax = 0.225;
    setup_whole(PI_SYM);
    EXPECT_EQ(calc.symmetry_plot, plot_origin);
}

TEST(SymmetryPlotters, PlainPiRepeatsWithoutMirrors) {
    // The x axis outside the window: PI alone.
    test_support::reset_engine(96, 72);
    geom.xxmin = geom.xx3rd = -2 * M_PI, geom.xxmax = 2 * M_PI;
    geom.yymin = geom.yy3rd = 1, geom.yymax = 4;
    work.count = 0;
    calc.plot = put_pixel;
    calc.xxstart = 0, calc.xxstop = 95, calc.yystart = 0, calc.yystop = 71, calc.work_sym = 0;
    calc.drawing_mode = '1';
    setup_symmetry(PI_SYM, true);
    ASSERT_EQ(calc.symmetry_plot, plot_pi);
    EXPECT_EQ(calc.compute_col_limit, 23);
    calc.symmetry_plot(5, 3, 9);
    for (int x = 0; x < 96; x++) EXPECT_EQ(stored_colour(x, 3), x % 24 == 5 ? 9 : 0) << x;
}

TEST(SymmetryPlotters, BasinColoursOfTheMirrorImages) {
    calc.basin_degree = 3;
    calc.basin_stripes = false;
    // Roots at 0, 120 and 240 degrees: the x axis swaps the second and the third.
    const int x3[][2] = {{0, 0}, {1, 1}, {2, 3}, {3, 2}, {4, 4}};
    for (auto [c, m] : x3) EXPECT_EQ(basin_mirror_x(c), m) << c;
    calc.basin_stripes = true;
    const int striped[][2] = {{2, 3}, {9, 9}, {10, 11}, {11, 10}};
    for (auto [c, m] : striped) EXPECT_EQ(basin_mirror_x(c), m) << c;

    // Four roots (1, i, -1, -i).
    calc.basin_degree = 4;
    calc.basin_stripes = false;
    const int four[][4] = {{1, 1, 3, 3}, {2, 4, 2, 4}, {3, 3, 1, 1}, {4, 2, 4, 2}, {0, 0, 0, 0}};
    for (auto [c, x, y, o] : four) {
        EXPECT_EQ(basin_mirror_x(c), x) << c;
        EXPECT_EQ(basin_mirror_y(c), y) << c;
        EXPECT_EQ(basin_mirror_origin(c), o) << c;
    }

    // The xy-axis basin plotter writes all four points.
    test_support::reset_engine(64, 48);
    calc.plot = put_pixel;
    calc.basin_degree = 4;
    calc.xxstart = 0, calc.xxstop = 9, calc.yystart = 0, calc.yystop = 9;
    calc.compute_row_limit = 4, calc.compute_col_limit = 4;
    plot_xyaxis_basin(1, 2, 2);
    EXPECT_EQ(stored_colour(1, 2), 2);
    EXPECT_EQ(stored_colour(8, 2), 2);  // across the y axis: i stays i
    EXPECT_EQ(stored_colour(1, 7), 4);  // across the x axis: i becomes -i
    EXPECT_EQ(stored_colour(8, 7), 4);  // through the origin
    plot_xaxis_basin(3, 1, 2);
    EXPECT_EQ(stored_colour(3, 8), 4);
    calc.basin_degree = 0;
}

}  // namespace

namespace {

// Newton basins drawn by halves (or quarters) recolour the mirrored basins; the picture must
// be the one drawn without symmetry. (The size keeps pixels off the diagonals, where the
// basins of z^4 = 1 meet and the last bit of rounding decides.)
TEST(SymmetryBasins, MirroredBasinsMatchTheUnmirroredImage) {
    const std::vector<std::vector<std::string>> views = {
        {"type=newtbasin", "params=3/0"}, {"type=newtbasin", "params=3/1"},
        {"type=newtbasin", "params=4/0"}, {"type=newtbasin", "params=5/1"}};
    for (const auto& view : views) {
        std::vector<std::string> plain = view;
        plain.push_back("passes=1");
        std::vector<std::string> none = plain;
        none.push_back("symmetry=none");
        test_support::reset_engine(83, 61);
        test_support::run_main_loop_with(none);
        const std::vector<uint16_t> whole = test_support::image_cells();
        test_support::reset_engine(83, 61);
        test_support::run_main_loop_with(plain);
        const std::vector<uint16_t> mirrored = test_support::image_cells();
        size_t differ = 0;
        for (size_t i = 0; i < whole.size(); i++) differ += whole[i] != mirrored[i];
        EXPECT_LE(differ, whole.size() / 200) << view[1];  // rounding at basin edges only
    }
}

}  // namespace
