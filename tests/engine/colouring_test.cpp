// The colouring options on single pixels whose orbits are worked out by hand, potential and
// the distance estimator against their formulas evaluated here, decomposition against the
// angle of the final orbit value, and the logarithmic palette and ranges tables.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <complex>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "control/calc_driver.h"
#include "engine/calc.h"
#include "engine/colouring.h"
#include "engine/events.h"
#include "engine/geometry.h"
#include "engine/image.h"
#include "engine/loop_state.h"
#include "engine/orbit_sound.h"
#include "engine/settings.h"
#include "engine/type_index.h"
#include "engine/type_table.h"
#include "engine/disk_video.h"
#include "tests/support/test_engine.h"

namespace {

using namespace engine;

using OptionSetup = void (*)(FractalOptions&);

struct PixelResult {
    int colour;
    long raw_iter;
};

int plotted = -1;
void capture(int, int, int colour) { plotted = colour; }
Geometry image_window;  // the window of the last image, before its extra pixel was placed

// Draw a small image with the options, then compute one more pixel placed at c with the
// image's per-image state.
PixelResult pixel_at(std::complex<double> c, OptionSetup setup, int type = T_MANDEL_FP, bool fast = false,
                     int colours = 256) {
    test_support::reset_engine(50, 50);
    image.colours = colours;
    image.colour_mask = colours - 1;
    set_current_type(type);
    FractalOptions& o = fractal_opts;
    o.passes = '1';
    o.periodicity = 0;
    for (double& p : o.params) p = 0;
    if (!fast) run_opts.debugflag = 90;
    setup(o);
    setup_image_geometry();
    loop.calc_state = CALC_CHANGED;
    calculate_image();

    image_window = geom;
    geom.x_by_col[0] = c.real(), geom.x_by_row[0] = 0;
    geom.y_by_row[0] = c.imag(), geom.y_by_col[0] = 0;
    geom.xxmin = c.real(), geom.yymax = c.imag();
    build_colour_table();
    calc.periodicity_start = 0;
    calc.periodicity_reset = false;
    calc.cur_col = calc.cur_row = 0;
    calc.symmetry_plot = capture;
    plotted = -1;
    const int colour = calc.pixel_routine();
    free_colour_table();
    EXPECT_EQ(colour, plotted);
    return {colour, calc.raw_iter};
}

struct ColourCase {
    const char* name;
    std::complex<double> c;
    OptionSetup setup;
    int expected;
    int type = T_MANDEL_FP;
    bool fast = false;
};

// Orbits used (mandel, z0 = c, escape at |z|^2 >= limit):
//   1.5i:        z1 = -2.25 + 1.5i (|z|^2 = 7.31): escapes at 1 with limit 4; with limit 100
//                z2 = 2.8125 - 5.25i, z3 = -19.65 - 28.03i escapes at 3.
//   -0.5 + 0.9i: escapes at 3 with z = -0.921 + 2.022i.
//   0.3 + 0.6i:  limit 100: escapes at 15 with z = 12.45 + 2.06i.
//   -1.9 + 0.1i: escapes at 3 with z = -1.795 - 1.453i.
//   0.35 + 0.35i stays: z_149 = -0.2219 + 0.4240i (|z|^2 = 0.2290).
const ColourCase colour_cases[] = {
    {"OutsideIter", {0, 1.5}, [](FractalOptions&) {}, 1},
    // Outside real and imag truncate the coordinate before the sum: 1 + trunc(-2.25) + 7.
    {"OutsideReal", {0, 1.5}, [](FractalOptions& o) { o.outside = OUTSIDE_REAL; }, 6},
    {"OutsideRealFast", {0, 1.5}, [](FractalOptions& o) { o.outside = OUTSIDE_REAL; }, 6, T_MANDEL_FP, true},
    {"OutsideImag", {0, 1.5}, [](FractalOptions& o) { o.outside = OUTSIDE_IMAG; }, 9},     // 1 + 1 + 7
    {"OutsideImagNegative", {-1.9, 0.1}, [](FractalOptions& o) { o.outside = OUTSIDE_IMAG; }, 9},  // 3 - 1 + 7
    {"OutsideImagNegativeFast", {-1.9, 0.1}, [](FractalOptions& o) { o.outside = OUTSIDE_IMAG; }, 9, T_MANDEL_FP, true},
    {"OutsideMultBelowOneRelease2002", {0, 1.5}, [](FractalOptions& o) { o.outside = OUTSIDE_MULT; }, 1},
    {"OutsideMultBelowOneRelease1960", {0, 1.5},
     [](FractalOptions& o) { o.outside = OUTSIDE_MULT, o.image_release = 1960; }, 0},  // 1 * -2.25 / 1.5
    {"OutsideSumm", {-0.5, 0.9}, [](FractalOptions& o) { o.outside = OUTSIDE_SUMM; }, 4},  // 3 - 0.92 + 2.02
    {"OutsideAtan", {0, 1.5}, [](FractalOptions& o) { o.outside = OUTSIDE_ATAN; }, 146},   // 180 - 33.69
    {"OutsideAtanFast", {0, 1.5}, [](FractalOptions& o) { o.outside = OUTSIDE_ATAN; }, 146, T_MANDEL_FP, true},
    // -0.5 + 0.9i: z1 = -1.06 (|z|^2 1.1236), z2 = 0.6236 + 0.9i (1.1989), z3 escapes; the
    // escaping step itself is not measured.
    {"OutsideFmod", {-0.5, 0.9}, [](FractalOptions& o) { o.outside = OUTSIDE_FMOD, o.proximity = 2; }, 153},
    {"OutsideTdis", {-0.5, 0.9}, [](FractalOptions& o) { o.outside = OUTSIDE_TDIS; }, 2},  // 1.06 + 1.909
    {"OutsideFixedColour", {0, 1.5}, [](FractalOptions& o) { o.outside = 5; }, 5},
    // Iteration 3 with x = -19.65: 3 - 19.65 + 7 is below 1.
    {"OutsideRealIterThreeRelease1960", {0, 1.5},
     [](FractalOptions& o) { o.outside = OUTSIDE_REAL, o.bailout = 100, o.image_release = 1960; }, 0},
    {"OutsideRealIterThreeRelease2002", {0, 1.5},
     [](FractalOptions& o) { o.outside = OUTSIDE_REAL, o.bailout = 100; }, 1},
    {"JuliaOutsideReal", {1.5, 0}, [](FractalOptions& o) { o.outside = OUTSIDE_REAL; }, 10, T_JULIA_FP},  // 1 + 2 + 7

    {"InsideMaxiter", {0.35, 0.35}, [](FractalOptions& o) { o.inside = INSIDE_MAXITER; }, 150},
    {"InsideColour", {0.35, 0.35}, [](FractalOptions& o) { o.inside = 9; }, 9},
    {"InsideZmag", {0.35, 0.35}, [](FractalOptions& o) { o.inside = INSIDE_ZMAG; }, 18},   // 0.2290 * 75 + 1
    {"InsideAtan", {0.35, 0.35}, [](FractalOptions& o) { o.inside = INSIDE_ATAN; }, 117},
    // From z0 = 0 and iteration -1 the smallest |z|^2 is 0.000502, at iteration 101.
    {"InsideBof60", {0.35, 0.35}, [](FractalOptions& o) { o.inside = INSIDE_BOF60; }, 1},
    {"InsideBof61", {0.35, 0.35}, [](FractalOptions& o) { o.inside = INSIDE_BOF61; }, 102},
    {"InsideFmod", {0.35, 0.35}, [](FractalOptions& o) { o.inside = INSIDE_FMOD, o.proximity = 0.3; }, 195},
    // 0.5i: z3 = -0.0273 + 0.406i crosses |x| < 0.05; -0.5 + 0.3i: z1 = -0.34 + 0i crosses |y|.
    {"InsideEpscrossX", {0, 0.5}, [](FractalOptions& o) { o.inside = INSIDE_EPSCROSS, o.proximity = 0.05; }, 2},
    {"InsideEpscrossNegative", {0, 0.5}, [](FractalOptions& o) { o.inside = INSIDE_EPSCROSS, o.proximity = -0.05; }, 3},
    {"InsideEpscrossY", {-0.5, 0.3}, [](FractalOptions& o) { o.inside = INSIDE_EPSCROSS, o.proximity = 0.05; }, 6},
    // Trail values y / x of z1..z15: the first within 0.05 of the first is index 5.
    {"InsideStartrail", {-0.5, 0.5}, [](FractalOptions& o) { o.inside = INSIDE_STARTRAIL; }, 5},
    // Periodicity: 0.2 converges to a fixed point, -1.1 to a cycle of 2.
    {"InsidePeriodFixedPoint", {0.2, 0}, [](FractalOptions& o) { o.inside = INSIDE_PERIOD, o.periodicity = 1; }, 1},
    {"InsidePeriodCycleOfTwo", {-1.1, 0}, [](FractalOptions& o) { o.inside = INSIDE_PERIOD, o.periodicity = 1; }, 2},
    {"PeriodicityShowGivesSeven", {0.2, 0}, [](FractalOptions& o) { o.inside = INSIDE_MAXITER, o.periodicity = -1; }, 7},
    {"PeriodicityOnKeepsInside", {0.2, 0}, [](FractalOptions& o) { o.inside = INSIDE_MAXITER, o.periodicity = 1; }, 150},

    {"Decomp2UpperHalf", {0, 1.5}, [](FractalOptions& o) { o.decomp[0] = 2; }, 1},
    {"Decomp2LowerHalf", {-1.9, 0.1}, [](FractalOptions& o) { o.decomp[0] = 2; }, 2},
    {"Decomp4SecondQuadrant", {0, 1.5}, [](FractalOptions& o) { o.decomp[0] = 4; }, 2},
    {"BiomorphHit", {0.3, 0.6}, [](FractalOptions& o) { o.biomorph = 4; }, 4},  // |y| = 2.06 < 10
    {"BiomorphMiss", {0, 1.5}, [](FractalOptions& o) { o.biomorph = 4; }, 3},   // 19.65, 28.03
};

class ColouringPixel : public ::testing::TestWithParam<ColourCase> {};

TEST_P(ColouringPixel, GivesTheHandCheckedColour) {
    const ColourCase& cc = GetParam();
    EXPECT_EQ(pixel_at(cc.c, cc.setup, cc.type, cc.fast).colour, cc.expected);
}

INSTANTIATE_TEST_SUITE_P(Modes, ColouringPixel, ::testing::ValuesIn(colour_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ColouringStartrail, LimitsEachPixelToSixteenIterations) {
    auto startrail = [](FractalOptions& o) { o.inside = INSIDE_STARTRAIL, o.maxit = 1000; };
    EXPECT_EQ(pixel_at({-0.5, 0.5}, startrail).raw_iter, 16);
    EXPECT_EQ(pixel_at({0, 1.5}, startrail).raw_iter, 16);  // an escape does not end the orbit
    // Images of release 1824 keep the whole iteration limit.
    auto old = [](FractalOptions& o) { o.inside = INSIDE_STARTRAIL, o.maxit = 1000, o.image_release = 1824; };
    EXPECT_EQ(pixel_at({-0.5, 0.5}, old).raw_iter, 1000);
}

TEST(ColouringDistanceEstimator, TwoColoursGiveTheInsideColourOnTheBoundaryOnly) {
    auto inside0 = [](FractalOptions& o) { o.distest = 1, o.inside = 0; };
    auto inside1 = [](FractalOptions& o) { o.distest = 1, o.inside = 1; };
    // 1.5i is far from the set, 0.26 lies 0.01 beyond its cusp at 0.25.
    EXPECT_EQ(pixel_at({0, 1.5}, inside0, T_MANDEL_FP, false, 2).colour, 1);
    EXPECT_EQ(pixel_at({0.26, 0}, inside0, T_MANDEL_FP, false, 2).colour, 0);
    EXPECT_EQ(pixel_at({0, 1.5}, inside1, T_MANDEL_FP, false, 2).colour, 0);
    EXPECT_EQ(pixel_at({0.26, 0}, inside1, T_MANDEL_FP, false, 2).colour, 1);
}

// The distance estimator evaluated here: derivative, escape at 535.5, the set-up constants.
int plain_distance_colour(std::complex<double> c, int distest, bool old = false) {
    const Geometry& g = image_window;
    const double W = image.width, H = image.height;
    const double dx = (g.xxmax - g.xx3rd) / (W - 1), dy = (g.yymax - g.yy3rd) / (H - 1);
    const double delta = std::max(dx * dx, dy * dy) * 71.0 * 71.0 / 10000;
    const double width = ((g.yymax - g.yymin) + (g.xxmax - g.xxmin) * H / W) / distest;
    std::complex<double> z = c, d = 1;
    int iter = 0;
    while (++iter < 150) {
        d = 2.0 * z * d + 1.0;
        z = z * z + c;
        if (std::norm(z) >= 535.5) break;
    }
    if (iter >= 150) return -1;
    const double mag = std::norm(z);
    const double dist = mag * std::log(mag) * std::log(mag) / std::norm(d);
    if (dist < delta) return -2;
    return old ? (int)std::sqrt(dist / width + 1) : (int)(dist / width + 1);
}

TEST(ColouringDistanceEstimator, MatchesItsFormula) {
    auto dem = [](FractalOptions& o) { o.distest = 40; };
    for (std::complex<double> c : {std::complex<double>{0, 1.5}, {-1.5, 1.0}, {-0.5, 0.9}, {0.5, 0.5}, {-2.1, 0.2}}) {
        const int got = pixel_at(c, dem).colour;  // sets up the image the formula reads
        const int expected = plain_distance_colour(c, 40);
        ASSERT_GT(expected, 0) << c;
        EXPECT_EQ(got, expected) << c;
    }
    // The estimator of older images takes the square root of the same measure.
    auto old_dem = [](FractalOptions& o) { o.distest = 40, o.image_release = 1826; };
    for (std::complex<double> c : {std::complex<double>{0, 1.5}, {-0.5, 0.9}, {-2.1, 0.2}})
        EXPECT_EQ(pixel_at(c, old_dem).colour, plain_distance_colour(c, 40, true)) << c;
    // A point close to the set is on the boundary: it gets the inside colour.
    EXPECT_EQ(pixel_at({0.26, 0}, dem).colour, 1);
    auto edge = [](FractalOptions& o) { o.distest = -5; };
    EXPECT_EQ(pixel_at({0.26, 0}, edge).colour, 5);
}

// Potential evaluated here in single precision.
int plain_potential(std::complex<double> c, int maxcolour, double slope, int bailout, bool julia,
                    std::complex<double> param, int* fraction) {
    std::complex<double> z = julia ? c : c;
    const std::complex<double> k = julia ? param : c;
    int iter = julia ? -1 : 0;
    while (++iter < 150) {
        z = z * z + k;
        if (std::norm(z) >= bailout) break;
    }
    float pot;
    if (iter >= 150) {
        pot = (float)maxcolour;
    } else {
        const double mag = std::norm(z);
        pot = mag <= 1 ? 0.0f : (float)(std::log(mag) / std::pow(2.0, iter + 2));
        pot = pot > 0 ? (float)maxcolour - std::sqrt(pot) * (float)slope - 1.0f : (float)maxcolour - 1.0f;
        if (pot < 1) pot = 1;
    }
    *fraction = (int)((pot - (float)(int)pot) * 256);
    return (int)pot;
}

TEST(ColouringPotential, MatchesItsFormulaAndFillsTheSixteenBitStore) {
    for (bool julia : {false, true}) {
        auto setup = julia ? OptionSetup([](FractalOptions& o) {
            o.potential_maxcolour = 255, o.potential_slope = 40, o.potential_bailout = 1000, o.inside = -1;
            o.potential_16bit = true, o.params[0] = -0.4, o.params[1] = 0.6;
        })
                           : OptionSetup([](FractalOptions& o) {
                                 o.potential_maxcolour = 255, o.potential_slope = 40, o.potential_bailout = 1000;
                                 o.potential_16bit = true, o.inside = -1;
                             });
        for (std::complex<double> c : {std::complex<double>{0, 1.5}, {0.3, 0.6}, {-0.75, 0.1}, {0.1, 0.1}}) {
            const int got = pixel_at(c, setup, julia ? T_JULIA_FP : T_MANDEL_FP, true).colour;
            int fraction;
            const int expected = plain_potential(c, 255, 40, 1000, julia, {-0.4, 0.6}, &fraction);
            EXPECT_EQ(got, expected) << c << " julia " << julia;
            ASSERT_TRUE(files::disk_holds_potential());
            EXPECT_EQ(files::read_disk(0, 0), expected) << c;
            EXPECT_EQ(files::read_disk(0, image.height), fraction) << c;
        }
    }
    files::end_disk();
}

TEST(ColouringPotential, FixedPointApproximationsStayWithinSinglePrecision) {
    for (double mag : {1.5, 4.0, 17.3, 100.0, 127.9}) {
        const int32_t fixed = (int32_t)(mag * (1 << 24));
        for (int p : {2, 5, 11}) {
            const double exact = std::log(mag) / std::pow(2.0, p);
            EXPECT_NEAR(fixed_log_over_power(fixed, 24, p), exact, exact * 2e-6) << mag << " " << p;
        }
    }
    for (float v : {1e-6f, 0.03f, 1.0f, 2.0f, 77.7f})
        EXPECT_NEAR(fast_sqrt(v), std::sqrt(v), std::sqrt(v) * 2e-6) << v;
}

TEST(ColouringDecomposition, SectorsFollowTheAngleOfTheFinalValue) {
    test_support::reset_engine(50, 50);
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> angle(0, 2 * M_PI);
    for (int sectors : {4, 8, 16, 32, 64, 128, 256}) {
        fractal_opts.decomp[0] = sectors;
        for (int colours : {256, 16}) {
            image.colours = colours;
            for (int i = 0; i < 400; i++) {
                const double a = angle(rng);
                const double sector_width = 2 * M_PI / sectors;
                const double within = std::fmod(a, sector_width) / sector_width;
                if (within < 1e-6 || within > 1 - 1e-6) continue;  // too near a border
                const int sector = (int)(a / sector_width);
                const int expected = sectors < colours ? sector + 1 : sector;
                ASSERT_EQ(decomposition_colour({3 * std::cos(a), 3 * std::sin(a)}), expected)
                    << sectors << " sectors, angle " << a * 180 / M_PI;
            }
        }
    }
}

// Colour tables for a small iteration limit, worked out by hand.
std::vector<int> table_for(int maxit, int colours, OptionSetup setup) {
    test_support::reset_engine(50, 50);
    image.colours = colours;
    calc.maxit = maxit;
    setup(fractal_opts);
    build_colour_table();
    std::vector<int> t;
    if (colouring.table != nullptr)
        for (int i = 0; i <= colouring.table_size; i++) t.push_back(colouring.table[i]);
    free_colour_table();
    return t;
}

TEST(ColouringTable, LogarithmicPalettesForNineteenIterations) {
    // logmap 3, 16 colours: counts up to 3 are 1; scale 14 / ln 16; linear while n / ln n <= scale.
    std::vector<int> compressed = table_for(19, 16, [](FractalOptions& o) { o.logmap = 3; });
    ASSERT_EQ(compressed.size(), 20u);
    const std::vector<int> expected_compressed = {0, 1, 1, 1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 14};
    EXPECT_EQ(std::vector<int>(compressed.begin(), compressed.end() - 1), expected_compressed);
    EXPECT_TRUE(compressed[19] == 14 || compressed[19] == 15);  // ln 16 x scale is 14 within rounding

    // logmap -1: floor(15 / ln 19 x ln x) + 1, without the step limit.
    std::vector<int> old_style = table_for(19, 16, [](FractalOptions& o) { o.logmap = -1; });
    const std::vector<int> expected_old = {0, 1, 4, 6, 8, 9, 10, 10, 11, 12, 12, 13, 13, 14, 14, 14, 15, 15, 15};
    EXPECT_EQ(std::vector<int>(old_style.begin(), old_style.end() - 1), expected_old);

    // logmap -3: scale 14 / sqrt 16 = 3.5; n + 1 while n <= 12, then floor(3.5 sqrt n) + 1.
    std::vector<int> root = table_for(19, 16, [](FractalOptions& o) { o.logmap = -3; });
    const std::vector<int> expected_root = {0, 1, 1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 13, 14, 14, 15};
    EXPECT_EQ(root, expected_root);
}

TEST(ColouringTable, LargeIterationLimitsComputeOnTheFly) {
    std::vector<int> none = table_for(100000, 256, [](FractalOptions& o) { o.logmap = 1; });
    EXPECT_TRUE(none.empty());
    test_support::reset_engine(50, 50);
    calc.maxit = 100000;
    fractal_opts.logmap = 1;
    build_colour_table();
    EXPECT_TRUE(colouring.log_on_the_fly);
    EXPECT_EQ(colouring.table, nullptr);
    EXPECT_EQ(map_colour(1), 1);
    EXPECT_EQ(map_colour(2), 2);       // 2 / ln 2 is below the scale 255 / ln 100000
    EXPECT_EQ(map_colour(500), 138);   // floor(255 x ln 500 / ln 100000) + 1
    free_colour_table();
    // Old images and "logmode=table" cut the table at 32767 instead.
    EXPECT_EQ(table_for(100000, 256, [](FractalOptions& o) { o.logmap = 1, o.image_release = 1920; }).size(), 32768u);
    EXPECT_EQ(table_for(100000, 256, [](FractalOptions& o) { o.logmap = 1, o.logmode = 2; }).size(), 32768u);
    EXPECT_TRUE(table_for(100, 256, [](FractalOptions& o) { o.logmap = 1, o.logmode = 1; }).empty());
}

TEST(ColouringTable, PlainAndStripedRanges) {
    // 0..2 colour 0; 3..8 striped by 2 in colours 1 and 2; the rest colour 3.
    std::vector<int> t = table_for(12, 256, [](FractalOptions& o) { o.ranges = {2, -1, 2, 8, 20}; });
    EXPECT_EQ(t, (std::vector<int>{0, 0, 0, 1, 1, 2, 2, 1, 1, 3, 3, 3, 3}));
    std::vector<int> plain = table_for(6, 256, [](FractalOptions& o) { o.ranges = {1, 3, 4}; });
    EXPECT_EQ(plain, (std::vector<int>{0, 0, 1, 1, 2, 2, 2}));
}

TEST(ColouringInversion, AutomaticRadiusAndCentreComeFromTheWindow) {
    test_support::reset_engine(50, 50);
    geom.xxmin = -2.5, geom.xxmax = 1.5, geom.yymin = -1.5, geom.yymax = 1.5;
    fractal_opts.inversion[0] = fractal_opts.inversion[1] = fractal_opts.inversion[2] = AUTO_INVERSION;
    setup_inversion();
    EXPECT_DOUBLE_EQ(colouring.inv_radius, 0.5);   // the smaller side 3, over 6
    EXPECT_DOUBLE_EQ(colouring.inv_cx, -0.5);
    EXPECT_DOUBLE_EQ(colouring.inv_cy, 0);
    geom.xxmin = -1.51, geom.xxmax = 1.53;         // centre 0.01 is within 1 % of the width
    setup_inversion();
    EXPECT_DOUBLE_EQ(colouring.inv_cx, 0);
    const Complex z = invert_point({0.5, 0});      // radius 0.5: |z|^2 = 0.25, so 0.5 / 0.25 * 0.5
    EXPECT_DOUBLE_EQ(z.x, 1.0);
    EXPECT_DOUBLE_EQ(invert_point({0, 0}).x, 0);   // the centre goes to the far factor times 0
    fractal_opts.inversion[0] = 0;
    setup_inversion();
    EXPECT_FALSE(colouring.invert);
}

// A radius alone inverts about the window's centre, the same image as a centre given as
// automatic; about 0,0 (the default window's centre is -0.5) it is another image.
TEST(ColouringInversion, MissingCentreIsTheWindowsCentre) {
    auto render = [](const char* invert) {
        test_support::reset_engine(60, 45);
        test_support::run_main_loop_with({invert, "maxiter=60", "passes=1"});
        return test_support::image_cells();
    };
    const std::vector<uint16_t> radius_only = render("invert=1");
    EXPECT_DOUBLE_EQ(colouring.inv_cx, -0.5);
    EXPECT_EQ(radius_only, render("invert=1/123456.789/123456.789"));
    EXPECT_NE(radius_only, render("invert=1/0/0"));
}

}  // namespace

namespace {

// The count of the plain Mandelbrot orbit of c: the escape iteration, or maxit.
int plain_escape(double cx, double cy, int maxit) {
    double x = cx, y = cy;
    int n = 0;
    while (++n < maxit) {
        const double nx = x * x - y * y + cx;
        y = 2 * x * y + cy;
        x = nx;
        if (x * x + y * y >= 4) return n;
    }
    return maxit;
}

TEST(ColouringTable, AutomaticLogmapTakesTheLowestCountOnTheBorder) {
    for (int sign : {1, -1}) {
        test_support::reset_engine(60, 45);
        set_current_type(T_MANDEL_FP);
        for (double& p : fractal_opts.params) p = 0;
        fractal_opts.passes = '1';
        fractal_opts.maxit = 500;
        fractal_opts.logmap = 2 * sign;
        run_opts.debugflag = 90;
        geom.xxmin = geom.xx3rd = -0.8, geom.xxmax = -0.7;
        geom.yymin = geom.yy3rd = 0.05, geom.yymax = 0.15;
        setup_image_geometry();
        loop.calc_state = CALC_CHANGED;
        calculate_image();
        int lowest = 500;
        for (int x = 0; x < image.width; x++)
            for (int y : {0, image.height - 1}) lowest = std::min(lowest, plain_escape(pixel_x(x, y), pixel_y(x, y), 500));
        for (int y = 0; y < image.height; y++)
            for (int x : {0, image.width - 1}) lowest = std::min(lowest, plain_escape(pixel_x(x, y), pixel_y(x, y), 500));
        ASSERT_GT(lowest, 2);
        EXPECT_EQ(fractal_opts.logmap, sign * lowest);
    }
}

TEST(ColouringSound, OrbitsDrivingTheSoundGoToTheSoundFile) {
    const std::string dir = test_support::make_temp_dir();
    char old_dir[4096];
    ASSERT_NE(getcwd(old_dir, sizeof old_dir), nullptr);
    ASSERT_EQ(chdir(dir.c_str()), 0);
    test_support::reset_engine(50, 50);
    set_current_type(T_MANDEL_FP);
    for (double& p : fractal_opts.params) p = 0;
    fractal_opts.passes = '1';
    fractal_opts.maxit = 20;
    fractal_opts.sound = 2;       // tones from the column
    fractal_opts.orbitsave = 2;   // ... written to the sound file
    run_opts.showorbit = true;
    sound_file_name = "sound001";
    setup_image_geometry();
    loop.calc_state = CALC_CHANGED;
    calculate_image();
    orbit_display_on = false;

    FILE* f = std::fopen("sound001.txt", "r");
    ASSERT_NE(f, nullptr);
    char line[64];
    int tones = 0, times = 0;
    while (std::fgets(line, sizeof line, f)) {
        if (std::strncmp(line, "time=", 5) == 0) {
            times++;
            continue;
        }
        const int tone = std::atoi(line);
        EXPECT_GE(tone, SOUND_BASE_FREQUENCY);
        EXPECT_LT(tone, SOUND_BASE_FREQUENCY + image.width);
        tones++;
    }
    std::fclose(f);
    EXPECT_GT(tones, 100);
    EXPECT_GE(times, 1);
    EXPECT_EQ(sound_file_name, "sound002");  // the next image does not overwrite this file
    ASSERT_EQ(chdir(old_dir), 0);
    test_support::remove_tree(dir);
}

// A sound file that cannot be written whole (the file size limit stops it, as a full disk
// would) leaves an older file of its name as it was, says so, and leaves nothing else.
TEST(ColouringSound, FailedSoundFileKeepsTheOlderFile) {
    const std::string dir = test_support::make_temp_dir();
    char old_dir[4096];
    ASSERT_NE(getcwd(old_dir, sizeof old_dir), nullptr);
    ASSERT_EQ(chdir(dir.c_str()), 0);
    std::ofstream("sound001.txt") << "old\n";
    test_support::reset_engine(50, 50);
    std::vector<std::string> stops;
    static std::vector<std::string>* shown = nullptr;
    shown = &stops;
    FrontEnd hooks = test_support::console_front_end();
    hooks.message_box = [](int, const char* text) {
        shown->push_back(text);
        return -1;
    };
    install_front_end(hooks);
    set_current_type(T_MANDEL_FP);
    for (double& p : fractal_opts.params) p = 0;
    fractal_opts.passes = '1';
    fractal_opts.maxit = 20;
    fractal_opts.sound = 2;
    fractal_opts.orbitsave = 2;
    run_opts.showorbit = true;
    sound_file_name = "sound001";
    setup_image_geometry();
    loop.calc_state = CALC_CHANGED;
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 200;  // the tones of one image take several kilobytes
    setrlimit(RLIMIT_FSIZE, &small);
    calculate_image();
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, old_handler);
    orbit_display_on = false;
    install_front_end(test_support::console_front_end());

    std::ifstream in("sound001.txt");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "old\n");
    EXPECT_EQ(stops, std::vector<std::string>{std::string("Can't write sound001.txt: ") + std::strerror(EFBIG)});
    int names = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(".")) names++;
    EXPECT_EQ(names, 1);
    ASSERT_EQ(chdir(old_dir), 0);
    test_support::remove_tree(dir);
}

}  // namespace
