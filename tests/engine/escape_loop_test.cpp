// The escape-time loop against an orbit computed here independently, the Julia count that
// starts at -1, and the colour reduction onto the available colours.
#include <gtest/gtest.h>

#include "engine/calc.h"
#include "engine/geometry.h"
#include "engine/image.h"
#include "engine/loop_state.h"
#include "engine/settings.h"
#include "tests/support/test_engine.h"

namespace {

using namespace engine;

// z -> z^2 + c from z0 until |z|^2 passes 4; the count of steps, or maxit when it stays.
int plain_count(double zx, double zy, double cx, double cy, int first, int maxit) {
    // The pre-increment sets what is counted: from 0 the first step is number 1 and at most maxit
    // - 1 steps run; from -1 the first step is number 0 and one more step fits in.
    int n = first;
    while (++n < maxit) {
        // The new real part waits in x because the imaginary part still needs the old zx.
        double x = zx * zx - zy * zy + cx;
        zy = 2 * zx * zy + cy;
        zx = x;
        // Tested only after a step, so a start already outside the circle still costs one.
        if (zx * zx + zy * zy >= 4) return n;
    }
    return maxit;
}

struct LoopCase {
    const char* name;
    std::vector<std::string> options;
    // Picks the reference orbit: the pixel as start with params as c, or the pixel as c with
    // params added to the start.
    bool julia;
};

class EscapeLoop : public ::testing::TestWithParam<LoopCase> {};

TEST_P(EscapeLoop, PixelsMatchAnIndependentOrbit) {
    const LoopCase& lc = GetParam();
    test_support::reset_engine(40, 30);
    test_support::run_main_loop_with(lc.options);
    ASSERT_EQ(loop.calc_state, CALC_COMPLETE);

    // Read back after the run, as some cases give no maxiter of their own.
    const int maxit = fractal_opts.maxit;
    const double p1 = fractal_opts.params[0], p2 = fractal_opts.params[1];
    const int pixels[][2] = {{0, 0}, {39, 29}, {20, 15}, {13, 7}, {31, 22}, {5, 25}, {27, 3}};
    for (auto [col, row] : pixels) {
        // Row 0 is the top edge, so y falls as the row grows.
        double x = geom.xxmin + col * geom.delxx, y = geom.yymax - row * geom.delyy;
        int n = lc.julia ? plain_count(x, y, p1, p2, -1, maxit) : plain_count(x + p1, y + p2, x, y, 0, maxit);
        // Only a count begun at -1 can end at 0, and that is stored as 1. No wrapping is needed:
        // maxiter=256 gives escape counts up to 255.
        int expected = n >= maxit ? fractal_opts.inside : n == 0 ? 1 : n;
        EXPECT_EQ(stored_colour(col, row), expected) << "pixel " << col << "," << row;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Types, EscapeLoop,
    ::testing::Values(
        LoopCase{"MandelFast", {"type=mandel", "passes=1", "maxiter=200"}, false},
        LoopCase{"MandelStandardLoop", {"type=mandel", "passes=1", "maxiter=200", "debugflag=90"}, false},
        LoopCase{"MandelNoPeriodicity", {"type=mandel", "passes=2", "periodicity=0", "debugflag=90"}, false},
        LoopCase{"JuliaFast", {"type=julia", "params=0.3/0.6", "passes=1", "maxiter=256"}, true},
        LoopCase{"JuliaStandardLoop", {"type=julia", "params=-0.8/0.156", "passes=1", "debugflag=90"}, true},
        LoopCase{"MandelPerturbed", {"type=mandel", "params=0.1/-0.05", "passes=1", "debugflag=90"}, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EscapeLoopCount, JuliaCountsOneLowerThanTheSameOrbitUnderMandel) {
    // The Julia set at c = 0 and the Mandelbrot orbit of the same start differ only in the count.
    test_support::reset_engine(40, 30);
    test_support::run_main_loop_with({"type=julia", "params=0/0", "passes=1", "corners=1.1/1.5/0.3/0.6"});
    std::vector<uint16_t> julia = test_support::image_cells();
    for (int y = 0; y < image.height; y++)
        for (int x = 0; x < image.width; x++) {
            double px = geom.xxmin + x * geom.delxx, py = geom.yymax - y * geom.delyy;
            int n = plain_count(px, py, 0, 0, 0, 150);  // the count from 0
            // At 1.1+0.3i, |z|^2 runs 1.3, 1.69, 2.86, 8.16: n is 3, colour 2. At 1.5+0.6i n is 1,
            // and the resulting 0 becomes 1.
            int expected = n >= 150 ? 1 : n - 1 == 0 ? 1 : n - 1;
            ASSERT_EQ(julia[(size_t)y * image.width + x], expected) << x << "," << y;
        }
}

TEST(ColourReduction, WrapsOntoOneToColoursMinusOne) {
    struct Case { int colours, iter, expected; };
    // With 16 or 256 colours a positive count gives (iter - 1) % (colours - 1) + 1, so 511 gives
    // 510 % 255 + 1 = 1. The 2 and 8 colour rows expect the low bits instead: 9 & 7 = 1, 4 & 1 =
    // 0. Zero stays 0 and -5 loses its sign.
    const Case cases[] = {
        {256, 0, 0},   {256, 1, 1},   {256, 255, 255}, {256, 256, 1}, {256, 510, 255},
        {256, 511, 1}, {256, -5, 5},  {16, 15, 15},    {16, 16, 1},   {16, 31, 1},
        {2, 1, 1},     {2, 3, 1},     {2, 4, 0},       {8, 9, 1},
    };
    for (const Case& c : cases) {
        image.colours = c.colours;
        EXPECT_EQ(reduce_colour(c.iter), c.expected) << c.colours << " colours, iter " << c.iter;
    }
    // The image is shared, so later tests would otherwise inherit the last case's 8 colours.
    image.colours = 256;
}

}  // namespace
