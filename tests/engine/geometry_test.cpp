// Image geometry set-up: corner pixels that land exactly on the corners, the record and
// arithmetic chosen for the image, snapping, limits, the precision retry, the fixed-point
// copies and the orbit inverse map.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "engine/calc.h"
#include "engine/geometry.h"
#include "engine/image.h"
#include "engine/loop_state.h"
#include "engine/settings.h"
#include "engine/type_index.h"
#include "engine/type_table.h"
#include "engine/centre_mag.h"

namespace {

using namespace engine;

// Three corners of the image in six numbers: (xxmin, yymax) belongs to pixel (0, 0), (xxmax,
// yymin) to the last pixel and (xx3rd, yy3rd) to the bottom left one. The window is axis-aligned
// when the third corner equals (xxmin, yymin). The tests fill it by position, so the field order
// must not change.
struct Window {
    double xxmin, xxmax, yymin, yymax, xx3rd, yy3rd;
};
// 4 wide and 3 high, the same shape as the default 800 x 600 image, so the x magnification factor
// starts at 1.
constexpr Window DEFAULT_WINDOW = {-2.5, 1.5, -1.5, 1.5, -2.5, -1.5};
const double ULP_OF_ONE = std::ldexp(1.0, -52);

void set_window(const Window& w) {
    geom.xxmin = w.xxmin, geom.xxmax = w.xxmax, geom.yymin = w.yymin;
    geom.yymax = w.yymax, geom.xx3rd = w.xx3rd, geom.yy3rd = w.yy3rd;
}

// Fresh options, a width x height image of the given type and the default window.
void prepare(int type, int width = 800, int height = 600) {
    fractal_opts = FractalOptions{};
    // Reset by itself because run_opts is not replaced as a whole; a 3800 or 3400 left by an
    // earlier test would change what the set-up does.
    run_opts.debugflag = 0;
    loop.calc_state = CALC_CHANGED;
    // Clears everything the last set-up left, math_tolerance included. Tests that change an
    // option, the calculation state or a geom field must therefore do so after prepare().
    geom = Geometry{};
    // Only the size fields change here. No buffer is allocated, so these tests must not touch
    // stored pixels, and putting the two numbers back is enough to undo it.
    image.width = width;
    image.height = height;
    image.colours = 256;
    set_current_type(type);
    set_window(DEFAULT_WINDOW);
}

// Restores the image size the other suites allocated.
class GeometryTest : public ::testing::Test {
protected:
    void SetUp() override { prepare(T_MANDEL_FP); }
    void TearDown() override { image.width = saved_width, image.height = saved_height; }
    // Member initialisers run when the fixture is constructed, before SetUp() calls prepare(), so
    // they still see the size the earlier suite left.
    int saved_width = image.width, saved_height = image.height;
};

//-----------------------------------------------------------------------------
// Corner pixels and the coordinate arrays
//-----------------------------------------------------------------------------

struct CornerCase {
    const char* name;
    int width, height;
    Window window;
    // Whether the coordinate arrays are expected to be in use after set-up, rather than each
    // coordinate being worked out on request.
    bool use_grid;
};

class GeometryCorners : public GeometryTest, public ::testing::WithParamInterface<CornerCase> {};

// The comparisons are exact and take geom's corners, not those of the case, because set-up may
// adjust the window before it derives the steps.
TEST_P(GeometryCorners, CornerPixelsLandExactlyOnTheCorners) {
    const CornerCase& c = GetParam();
    prepare(T_MANDEL_FP, c.width, c.height);
    set_window(c.window);
    ASSERT_EQ(setup_image_geometry(), 0);
    EXPECT_EQ(geom.use_grid, c.use_grid);
    // Indexes of the last column and row. 800 columns have only 799 steps between them, so
    // dividing by the width would miss the far corner.
    const int W = c.width - 1, H = c.height - 1;
    EXPECT_EQ(pixel_x(0, 0), geom.xxmin);
    EXPECT_EQ(pixel_y(0, 0), geom.yymax);
    EXPECT_EQ(pixel_x(W, H), geom.xxmax);
    EXPECT_EQ(pixel_y(W, H), geom.yymin);
    EXPECT_EQ(pixel_x(0, H), geom.xx3rd);
    EXPECT_EQ(pixel_y(0, H), geom.yy3rd);
    if (!geom.use_grid) return;
    // Every entry is computed directly, so the grid agrees with the direct formulas.
    for (int col = 0; col <= W; ++col) {
        // Exact equality also rules out building the array by repeated addition, whose rounding
        // errors would grow with the column number.
        ASSERT_EQ(geom.x_by_col[col], geom.xxmin + col * geom.delxx) << col;
        // Moving right lowers y by dely2 per column, hence the minus sign. This and delx2 below
        // carry the rotation or skew of the window.
        ASSERT_EQ(geom.y_by_col[col], -(col * geom.dely2)) << col;
    }
    for (int row = 0; row <= H; ++row) {
        ASSERT_EQ(geom.x_by_row[row], row * geom.delx2) << row;
        ASSERT_EQ(geom.y_by_row[row], geom.yymax - row * geom.delyy) << row;
    }
}

TEST_P(GeometryCorners, OrbitPointsMapBackToTheirPixels) {
    const CornerCase& c = GetParam();
    prepare(T_MANDEL_FP, c.width, c.height);
    set_window(c.window);
    setup_image_geometry();
    ASSERT_TRUE(geom.inverse_ok);
    // Three corners and one inner pixel, (266, 85) in an 800 x 600 image. The inner one lies off
    // the centre lines, so swapped or mirrored axes would show.
    const int pixels[][2] = {{0, 0}, {c.width - 1, c.height - 1}, {0, c.height - 1}, {c.width / 3, c.height / 7}};
    for (auto [col, row] : pixels) {
        // Starting from -1 makes a call that reports success without storing a result fail the
        // comparisons below.
        int back_col = -1, back_row = -1;
        ASSERT_TRUE(plane_to_pixel(pixel_x(col, row), pixel_y(col, row), &back_col, &back_row));
        EXPECT_EQ(back_col, col);
        EXPECT_EQ(back_row, row);
    }
    // One pixel step beyond the left edge is off the image.
    int back_col, back_row;
    EXPECT_FALSE(plane_to_pixel(geom.xxmin - 2 * geom.delxx, geom.yymax - 2 * geom.dely2, &back_col, &back_row));
}

// RotatedSkewed has a third corner that matches neither xxmin nor yymin, so both cross steps
// matter. The last two cases exceed the arrays in one direction each, 3000 columns and 2100 rows,
// and must still hit their corners exactly. The names become test names, so they may hold only
// letters, digits and underscores and must be unique.
INSTANTIATE_TEST_SUITE_P(
    Windows, GeometryCorners,
    ::testing::Values(
        CornerCase{"Default", 800, 600, DEFAULT_WINDOW, true},
        CornerCase{"DeepAwkward", 640, 480, {-0.743643887, -0.743643135, 0.131825628, 0.131826192, -0.743643887, 0.131825628}, true},
        CornerCase{"RotatedSkewed", 301, 203, {-1.9, 1.3, -0.4, 1.7, -1.1, -1.6}, true},
        CornerCase{"WiderThanTheGrid", 3000, 600, {-2.1, 0.9, -0.7, 0.6, -2.1, -0.7}, false},
        CornerCase{"TallerThanTheGrid", 400, 2100, {-0.3, 0.2, -1.1, 1.3, -0.45, -1.0}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The Default corner case uses the arrays at this same size, so here the debug value alone turns
// them off.
TEST_F(GeometryTest, DebugValue3800ComputesCoordinatesDirectly) {
    run_opts.debugflag = 3800;
    setup_image_geometry();
    EXPECT_FALSE(geom.use_grid);
    EXPECT_EQ(calc.drawing_mode, '1');
    EXPECT_EQ(pixel_x(799, 599), geom.xxmax);
}

//-----------------------------------------------------------------------------
// The record and the arithmetic
//-----------------------------------------------------------------------------

struct RecordCase {
    const char* name;
    int type;
    int float_flag;
    int width;
    // Sets the state to CALC_RESUMABLE, under which the record has to stay as it is even if
    // float_flag asks for the other arithmetic.
    bool resuming;
    int distest;
    int expected_type;
    bool expected_floating;
    // Number of fraction bits in the fixed-point format; it is checked for floating-point records
    // too.
    int expected_shift;
};

class GeometryRecord : public GeometryTest, public ::testing::WithParamInterface<RecordCase> {};

TEST_P(GeometryRecord, ArithmeticAndRecordMatch) {
    const RecordCase& c = GetParam();
    prepare(c.type, c.width, 600);
    fractal_opts.float_flag = c.float_flag;
    fractal_opts.distest = c.distest;
    // Has to follow prepare(), which puts the state back to CALC_CHANGED.
    if (c.resuming) loop.calc_state = CALC_RESUMABLE;
    setup_image_geometry();
    EXPECT_EQ(current_type, c.expected_type) << type_table[current_type].name;
    EXPECT_EQ(geom.floating, c.expected_floating);
    EXPECT_EQ(geom.fixed_shift, c.expected_shift);
    // The scale is two to the power of the shift, so 24 bits give 16777216.
    EXPECT_EQ(geom.fixed_scale, std::ldexp(1.0, c.expected_shift));
}

// Cases are best read in pairs. FloatFormulaToInteger and ResumingAFloatRecord differ only in the
// resuming flag, yet the first switches to T_FORMULA and the second stays. FormulaInteger keeps
// integers, while the same type and flag with distest 1 or a width of 3000 end in floating point.
// T_KAMTORUS_FP reports a shift of 16 whichever way it is read from its integer twin's record.
INSTANTIATE_TEST_SUITE_P(
    Types, GeometryRecord,
    ::testing::Values(
        RecordCase{"MandelFloat", T_MANDEL, 1, 800, false, 0, T_MANDEL_FP, true, 24},
        RecordCase{"MandelIntegerStillFloats", T_MANDEL, 0, 800, false, 0, T_MANDEL_FP, true, 24},
        RecordCase{"FormulaInteger", T_FORMULA, 0, 800, false, 0, T_FORMULA, false, 24},
        RecordCase{"FormulaFloat", T_FORMULA, 1, 800, false, 0, T_FORMULA_FP, true, 24},
        RecordCase{"FloatFormulaToInteger", T_FORMULA_FP, 0, 800, false, 0, T_FORMULA, false, 24},
        RecordCase{"ResumingAFloatRecord", T_FORMULA_FP, 0, 800, true, 0, T_FORMULA_FP, true, 24},
        RecordCase{"DistanceEstimatorFloats", T_FORMULA, 0, 800, false, 1, T_FORMULA_FP, true, 24},
        RecordCase{"NoGridFloats", T_FORMULA, 0, 3000, false, 0, T_FORMULA_FP, true, 24},
        RecordCase{"OrbitPlotterToInteger", T_KAMTORUS_FP, 0, 800, false, 0, T_KAMTORUS, false, 24},
        RecordCase{"ShiftOfTheIntegerTwin", T_KAMTORUS_FP, 1, 800, false, 0, T_KAMTORUS_FP, true, 16},
        RecordCase{"FrothyShift", T_FROTHYBASIN_FP, 1, 800, false, 0, T_FROTHYBASIN_FP, true, 28},
        RecordCase{"NoTwinShift", T_PLASMA, 1, 800, false, 0, T_PLASMA, true, 16}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GeometryTest, JulibrotFormulaFollowsTheArithmetic) {
    prepare(T_JULIBROT);
    fractal_opts.julibrot_formula_type = T_JULIA;
    setup_image_geometry();
    EXPECT_EQ(current_type, T_JULIBROT_FP);
    EXPECT_EQ(fractal_opts.julibrot_formula_type, T_JULIA_FP);

    // A formula that exists in floating point only takes julibrot with it.
    prepare(T_JULIBROT);
    // Asks for integers, so the floating-point result below can only come from the chosen formula.
    fractal_opts.float_flag = 0;
    fractal_opts.julibrot_formula_type = T_JULZZPWR;
    setup_image_geometry();
    EXPECT_EQ(current_type, T_JULIBROT_FP);
    EXPECT_EQ(fractal_opts.julibrot_formula_type, T_JULZZPWR);
    EXPECT_TRUE(geom.floating);
}

TEST_F(GeometryTest, SynchronousOrbitsOnlyForMandel) {
    const struct { int type; char expected; } cases[] = {{T_MANDEL, 's'}, {T_MANDEL_FP, 's'}, {T_LAMBDA_FP, '1'}};
    for (const auto& c : cases) {
        prepare(c.type);
        fractal_opts.passes = 's';
        setup_image_geometry();
        EXPECT_EQ(calc.drawing_mode, c.expected) << c.type;
        // The fallback to '1' changes the mode in use for this image only; the option the user
        // asked for stays, so a later mandel image can still use it.
        EXPECT_EQ(fractal_opts.passes, 's');
    }
}

TEST_F(GeometryTest, AxisAlignedTypesOrderTheCorners) {
    prepare(T_BIFURCATION_FP);
    // Both axes run backwards and the third corner fits neither. Afterwards x runs from 1.9 to 3.0
    // and y from 0.0 to 1.34, with the third corner reset to the lower left.
    set_window({3.0, 1.9, 1.34, 0.0, 2.2, 1.5});
    setup_image_geometry();
    EXPECT_LT(geom.xxmin, geom.xxmax);
    EXPECT_LT(geom.yymin, geom.yymax);
    EXPECT_EQ(geom.xx3rd, geom.xxmin);
    EXPECT_EQ(geom.yy3rd, geom.yymin);
    EXPECT_DOUBLE_EQ(geom.xxmin, 1.9);
    EXPECT_DOUBLE_EQ(geom.yymax, 1.34);
}

//-----------------------------------------------------------------------------
// Snapping
//-----------------------------------------------------------------------------

struct SnapCase {
    const char* name;
    Window window;
    bool axis_aligned;
    double factor;   // expected x magnification factor afterwards
};

class GeometrySnap : public GeometryTest, public ::testing::WithParamInterface<SnapCase> {};

TEST_P(GeometrySnap, NearlyExactWindowsBecomeExact) {
    const SnapCase& c = GetParam();
    set_window(c.window);
    setup_image_geometry();
    // Compared with ==, since a snapped corner has to be equal to its partner and not merely near
    // it.
    EXPECT_EQ(geom.xx3rd == geom.xxmin && geom.yy3rd == geom.yymin, c.axis_aligned)
        << geom.xx3rd << " " << geom.yy3rd;
    // Snapping the third corner after the aspect may move the factor off 1 by a few 1e-5.
    EXPECT_NEAR(files::corners_to_centre().xmag_factor, c.factor, 1e-4);
}

// For this image the factor is height * 4/3 / width. A height of 3.05 over a width of 4 gives
// about 1.017, which snaps to 1; a height of 3.2 gives 1.067, which is kept. The mirrored window
// has a negative width, so it snaps to -1.
INSTANTIATE_TEST_SUITE_P(
    Windows, GeometrySnap,
    ::testing::Values(
        SnapCase{"ThirdCornerXWithinATenThousandth", {-2.5, 1.5, -1.5, 1.5, -2.4999, -1.5}, true, 1},
        SnapCase{"ThirdCornerYWithinATenThousandth", {-2.5, 1.5, -1.5, 1.5, -2.5, -1.4999}, true, 1},
        SnapCase{"SkewKept", {-2.5, 1.5, -1.5, 1.5, -2.45, -1.5}, false, 1},
        SnapCase{"AspectWithinDriftBecomesOne", {-2.5, 1.5, -1.5, 1.55, -2.5, -1.5}, true, 1},
        SnapCase{"MirroredAspectBecomesMinusOne", {1.5, -2.5, -1.55, 1.5, 1.5, -1.55}, true, -1},
        SnapCase{"AspectBeyondDriftKept", {-2.5, 1.5, -1.5, 1.7, -2.5, -1.5}, true, 3.2 / 3}),
    [](const auto& info) { return std::string(info.param.name); });

//-----------------------------------------------------------------------------
// Limits
//-----------------------------------------------------------------------------

struct LimitCase {
    const char* name;
    Window window;
    Window expected;
    bool stays_resumable;
};

class GeometryLimits : public GeometryTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(GeometryLimits, WindowIsKeptInside) {
    const LimitCase& c = GetParam();
    set_window(c.window);
    // Starts resumable so that the test can tell whether set-up noticed its own change: a moved or
    // scaled window no longer matches the partly drawn image.
    loop.calc_state = CALC_RESUMABLE;
    setup_image_geometry();
    const double tolerance = 1e-8;
    EXPECT_NEAR(geom.xxmin, c.expected.xxmin, tolerance);
    EXPECT_NEAR(geom.xxmax, c.expected.xxmax, tolerance);
    EXPECT_NEAR(geom.yymin, c.expected.yymin, tolerance);
    EXPECT_NEAR(geom.yymax, c.expected.yymax, tolerance);
    EXPECT_NEAR(geom.xx3rd, c.expected.xx3rd, tolerance);
    EXPECT_NEAR(geom.yy3rd, c.expected.yy3rd, tolerance);
    EXPECT_EQ(loop.calc_state, c.stays_resumable ? CALC_RESUMABLE : CALC_CHANGED);
}

// The largest coordinate magnitude expected after limiting, just under 32768.
constexpr double L = 32767.99;

// A window that is small enough only moves: 40000 to 40004 becomes L - 4 to L. One 2e6 wide is
// first scaled by L / 1e6 to a width of 2L, which takes y = 1.5 to about 0.049, and then shifted
// to fit between -L and L.
INSTANTIATE_TEST_SUITE_P(
    Windows, GeometryLimits,
    ::testing::Values(
        LimitCase{"Inside", DEFAULT_WINDOW, DEFAULT_WINDOW, true},
        LimitCase{"ShiftedBackInX", {40000, 40004, -1.5, 1.5, 40000, -1.5}, {L - 4, L, -1.5, 1.5, L - 4, -1.5}, false},
        LimitCase{"ShiftedBackInY", {-2, 2, -50000, -49997, -2, -50000}, {-2, 2, -L, -L + 3, -2, -L}, false},
        LimitCase{"ScaledDown", {-1e6, 1e6, -7.5e5, 7.5e5, -1e6, -7.5e5}, {-L, L, -0.75 * L, 0.75 * L, -L, -0.75 * L}, false},
        LimitCase{"ScaledThenShifted", {1e6, 3e6, -1.5, 1.5, 1e6, -1.5}, {-L, L, -1.5 * L / 1e6, 1.5 * L / 1e6, -L, -1.5 * L / 1e6}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GeometryTest, ZeroWidthWindowsAreWidened) {
    // Zero needs its own run, since widening in proportion to the coordinate would add nothing
    // there; -1 checks that the edges still come out in order.
    for (double x : {1.0, -1.0, 0.0}) {
        prepare(T_MANDEL_FP);
        set_window({x, x, -1.5, 1.5, x, -1.5});
        setup_image_geometry();
        EXPECT_LT(geom.xxmin, geom.xxmax) << x;
        EXPECT_GT(geom.delxx, 0) << x;
        EXPECT_TRUE(std::isfinite(geom.min_pixel_step)) << x;
    }
    prepare(T_MANDEL_FP);
    set_window({-2.5, 1.5, 0.25, 0.25, -2.5, 0.25});
    setup_image_geometry();
    EXPECT_LT(geom.yymin, geom.yymax);
    EXPECT_GT(geom.delyy, 0);
}

//-----------------------------------------------------------------------------
// Precision
//-----------------------------------------------------------------------------

// 800 columns over 100 units in the last place of 1: neighbouring pixels are the same double.
constexpr int DEEP_ULPS = 100;
// The width is 100 * 2^-52, about 2.2e-14, so one of the 799 steps is only an eighth of the gap
// between doubles just above 1. The y range starts at 0, where doubles lie far closer together, so
// x alone lacks precision.
Window deep_window() {
    const double w = DEEP_ULPS * ULP_OF_ONE;
    return {1.0, 1.0 + w, 0.0, 0.75 * w, 1.0, 0.0};
}

struct PrecisionCase {
    const char* name;
    int type;
    bool deep;
    double tolerance;
    int debugflag;
    // Ratio of the new width and height to the old ones; 1 means the window was left alone.
    double expected_enlargement;
};

class GeometryPrecision : public GeometryTest, public ::testing::WithParamInterface<PrecisionCase> {};

TEST_P(GeometryPrecision, ImpreciseWindowsAreEnlargedOnce) {
    const PrecisionCase& c = GetParam();
    prepare(c.type);
    const Window w = c.deep ? deep_window() : DEFAULT_WINDOW;
    set_window(w);
    // Set after prepare(), which replaces geom and would discard it.
    geom.math_tolerance[1] = c.tolerance;
    run_opts.debugflag = c.debugflag;
    loop.calc_state = CALC_RESUMABLE;
    setup_image_geometry();
    const double width = w.xxmax - w.xxmin, height = w.yymax - w.yymin;
    // One unit in the last place is a hundredth of the deep window's width, which is why the ratio
    // cannot be checked much more tightly.
    EXPECT_NEAR((geom.xxmax - geom.xxmin) / width, c.expected_enlargement, 0.01);
    EXPECT_NEAR((geom.yymax - geom.yymin) / height, c.expected_enlargement, 0.01);
    EXPECT_NEAR((geom.xxmin + geom.xxmax) / 2, (w.xxmin + w.xxmax) / 2, width);
    EXPECT_EQ(loop.calc_state, c.expected_enlargement == 1 ? CALC_RESUMABLE : CALC_CHANGED);
}

// ToleranceZeroAlwaysFails also fails after the enlargement, but the expected factor is 2 and not
// 4: the retry happens once and the result is then accepted.
INSTANTIATE_TEST_SUITE_P(
    Cases, GeometryPrecision,
    ::testing::Values(
        PrecisionCase{"DeepZoomEnlarged", T_LAMBDA_FP, true, 0.05, 0, 2},
        PrecisionCase{"PreciseWindowKept", T_LAMBDA_FP, false, 0.05, 0, 1},
        PrecisionCase{"ToleranceOneNeverFails", T_LAMBDA_FP, true, 1, 0, 1},
        PrecisionCase{"ToleranceZeroAlwaysFails", T_LAMBDA_FP, false, 0, 0, 2},
        PrecisionCase{"DebugValue3400SkipsTheCheck", T_LAMBDA_FP, true, 0.05, 3400, 1},
        PrecisionCase{"PlasmaAcceptsAnyWindow", T_PLASMA, true, 0.05, 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

//-----------------------------------------------------------------------------
// Fixed point and the smallest step
//-----------------------------------------------------------------------------

TEST_F(GeometryTest, ToFixedRoundsHalfAwayFromZeroAndSaturates) {
    // One unit stands for 1/16, so 0.03125 is exactly half a unit and becomes 1, where rounding
    // half to even would give 0. 0.03 is 0.48 units and becomes 0. Values out of range stop at the
    // int32_t limits, and NaN gives 0.
    geom.fixed_scale = 16;
    const struct { double value; int32_t expected; } cases[] = {
        {0.03125, 1}, {-0.03125, -1}, {0.09375, 2}, {-0.09375, -2}, {0.03, 0}, {1.0, 16},
        {1e12, INT32_MAX}, {-1e12, INT32_MIN}, {NAN, 0}};
    for (const auto& c : cases) EXPECT_EQ(to_fixed(c.value), c.expected) << c.value;
}

TEST_F(GeometryTest, FixedCopiesFollowTheWindow) {
    prepare(T_FORMULA);
    fractal_opts.float_flag = 0;
    fractal_opts.params[0] = 0.25;
    // One and a half units at 24 fraction bits, so it must round away from zero to -2.
    fractal_opts.params[3] = -1.5 / 16777216;
    set_window({-0.7, 0.3, -0.45, 0.3, -0.7, -0.45});
    setup_image_geometry();
    ASSERT_FALSE(geom.floating);
    EXPECT_EQ(geom.lparams[0], 4194304);
    EXPECT_EQ(geom.lparams[3], -2);
    EXPECT_EQ(geom.lxmin, to_fixed(geom.xxmin));
    EXPECT_EQ(geom.lymax, to_fixed(geom.yymax));
    EXPECT_EQ(geom.ldelx, to_fixed(geom.delxx));
    EXPECT_EQ(geom.ldely, to_fixed(geom.delyy));
    EXPECT_EQ(geom.lattractor_tolerance, 512);
    EXPECT_EQ(geom.lmin_step, to_fixed(geom.min_pixel_step));
    // Built by adding the fixed steps.
    for (int i = 0; i < 800; ++i) ASSERT_EQ(geom.lx_by_col[i], geom.lxmin + i * geom.ldelx) << i;
    // Errors in the rounded step add up here, unlike in the floating-point arrays. In x a step of
    // 1/799 is about 20997.77 units and is stored as 20998, so the last column ends some 186 units
    // past the exact corner.
    for (int i = 0; i < 600; ++i) ASSERT_EQ(geom.ly_by_row[i], geom.lymax - i * geom.ldely) << i;
}

TEST_F(GeometryTest, CellularGetsNoFixedCopies) {
    prepare(T_CELLULAR);
    // prepare() has cleared geom, so a nonzero marker is needed to tell a field that was left
    // alone from one written as zero.
    geom.lxmin = 12345;
    geom.lx_by_col[5] = 12345;
    setup_image_geometry();
    EXPECT_EQ(geom.lxmin, 12345);
    EXPECT_EQ(geom.lx_by_col[5], 12345);
}

TEST_F(GeometryTest, SmallestStepIsTheFinerAxis) {
    // x steps 4/799 per column, y steps 3/599 per row (the finer is x).
    setup_image_geometry();
    EXPECT_DOUBLE_EQ(geom.min_pixel_step, 4.0 / 799);
    // With a height of 2.4 the row step is 2.4/599, about 0.0040, against 0.0050 per column, so y
    // is now the finer axis. The shape is far enough from 4:3 not to be snapped back.
    set_window({-2.5, 1.5, -1.2, 1.2, -2.5, -1.2});
    setup_image_geometry();
    EXPECT_DOUBLE_EQ(geom.min_pixel_step, geom.delyy);
}

}  // namespace
