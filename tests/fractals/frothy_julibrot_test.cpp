// The frothy basin and julibrot: attractor counts and written-back parameters, the colour
// rules by colour count, the escape colour, the fixed-point calculator against the floating
// one, the palettes they bring, and the julibrot views (monocular and red-blue).
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/calc.h"
#include "engine/front_end.h"
#include "engine/image.h"
#include "engine/loop_state.h"
#include "engine/palette.h"
#include "engine/settings.h"
#include "fractals/frothy_basin.h"
#include "fractals/julibrot.h"
#include "tests/support/test_engine.h"

namespace {

using namespace engine;

// Bound by reference, so the clear() in prepare empties the shared list in test_support itself and
// the tests read that same list by index.
std::vector<std::string>& shown = test_support::shown_messages;
using test_support::capture;

// Order matters: the engine is reset first, then the console hooks go in with message_box replaced
// by capture, and the list is cleared last, so a test that reads shown[0] or expects exactly one
// message sees nothing left from the set-up. Tests that call a setup or colour routine directly
// start here; run uses it before the main loop.
void prepare(int width = 48, int height = 36) {
    test_support::reset_engine(width, height);
    FrontEnd hooks = test_support::console_front_end();
    hooks.message_box = capture;
    install_front_end(hooks);
    shown.clear();
}

void run(const std::vector<std::string>& options, int width = 48, int height = 36) {
    prepare(width, height);
    test_support::run_main_loop_with(options);
}

std::set<int> colours_of(const std::vector<uint16_t>& cells) { return std::set<int>(cells.begin(), cells.end()); }

// The tests work on globals of the fractal code, so the fixture cleans up after each one, also
// when an ASSERT leaves the test body early.
class FrothyBasin : public ::testing::Test {
protected:
    // The data block is released here because a failed ASSERT skips the release inside the test,
    // and the no-memory switch is put back because it would make the next frothy set-up fail.
    void TearDown() override {
        fractals::free_frothy_data();
        fractals::frothy_simulate_no_memory = false;
        test_support::reset_engine();
    }
};

TEST_F(FrothyBasin, AttractorCountsAndWrittenBackParameters) {
    // The first three columns are the input; the rest are the attractor count and the parameters
    // as setup leaves them. With a = 1.1 one run gives 2 attractors and two runs give 3; with a =
    // 1.0 the counts are 3 and 6.
    struct { double p1, p2, a; int attractors; double shown_p1, shown_p2; } cases[] = {
        {1, 0, 1.1, 2, 1, 0}, {2, 0, 1.1, 3, 2, 0}, {1, 0, 1.0, 3, 1, 0}, {2, 0, 1.0, 6, 2, 0},
        {3, 5, 1.0, 3, 1, 1},  // p1 other than 2 runs once; a non-zero p2 becomes 1
    };
    for (const auto& c : cases) {
        prepare();
        fractal_opts.params[0] = c.p1, fractal_opts.params[1] = c.p2, fractal_opts.params[2] = c.a;
        ASSERT_EQ(fractals::frothy_setup(), 1);
        EXPECT_EQ(fractals::frothy->attractors, c.attractors) << "a " << c.a << " p1 " << c.p1;
        EXPECT_EQ(fractal_opts.params[0], c.shown_p1);
        EXPECT_EQ(fractal_opts.params[1], c.shown_p2);
        // The shades are divided among at least three ranges: 2 attractors still get 255 / 3 = 85
        // each, while 6 get 255 / 6 = 42.
        EXPECT_EQ(fractals::frothy->shades, 255 / std::max(c.attractors, 3));
        EXPECT_GE(calc.escape_limit, 7);
        fractals::free_frothy_data();
    }
}

TEST_F(FrothyBasin, OlderImagesUseTheFixedConstants) {
    // The older rule takes p1 = 6 as the six-attractor form too, and p1 = 3 gives three.
    struct { double p1; int attractors; } cases[] = {{1, 3}, {2, 6}, {6, 6}, {3, 3}};
    for (const auto& c : cases) {
        prepare();
        // The release has to be set after prepare, which resets the engine, and before setup,
        // which chooses its constants by it. The a of 1.5 given next is there to be ignored.
        fractal_opts.image_release = 1821;
        fractal_opts.params[0] = c.p1, fractal_opts.params[2] = 1.5;
        ASSERT_EQ(fractals::frothy_setup(), 1);
        EXPECT_EQ(fractals::frothy->attractors, c.attractors) << "p1 " << c.p1;
        EXPECT_EQ(fractal_opts.params[0], c.p1) << "older images keep p1";
        EXPECT_EQ(fractal_opts.params[2], 0) << "and show a as 0";
        EXPECT_DOUBLE_EQ(fractals::frothy->top[1], 1.33928675524);
        fractals::free_frothy_data();
    }
}

TEST_F(FrothyBasin, ColourRulesByColourCount) {
    prepare();
    fractal_opts.params[2] = 1.0;
    // With 16 colours each attractor owns five levels. The fraction q is count * 65536 / maxit, so
    // 5 * 65536 / 100 = 3276, and attractor 3 at level 2 becomes (3 - 1) * 5 + 2 = 12.
    struct { int colours, maxit, attractor, count, alternate, colour; } cases[] = {
        {256, 100, 2, 10, 0, 95},  // shades 85: (2 - 1) * 85 + 10
        {256, 100, 1, 200, 0, 85}, // the count is limited to the shades
        {256, 100, 3, 50, 1, 212}, // alternate: 85 * 50 / 100 = 42
        {256, 100, 1, 0, 0, 1},    // k = 0 becomes 1
        {16, 100, 3, 5, 0, 12},    // q = 3276: level 2
        {16, 100, 2, 1, 0, 6},     // q = 655: level 1
        {16, 100, 1, 90, 0, 5},    // q = 58982: level 5
        {8, 100, 3, 5, 0, 3},      // fewer than 16 colours: the attractor
        {256, 100, 0, 17, 0, 0},   // no capture
    };
    for (const auto& c : cases) {
        // frothy_colour is given only the attractor and the count; colour count, iteration limit
        // and the alternate switch reach it through shared state, so they are set before setup
        // runs.
        image.colours = c.colours;
        calc.maxit = c.maxit;
        fractal_opts.params[1] = c.alternate;
        ASSERT_EQ(fractals::frothy_setup(), 1);
        EXPECT_EQ(fractals::frothy_colour(c.attractor, c.count), c.colour)
            << c.colours << " colours, attractor " << c.attractor << " after " << c.count;
    }
}

TEST_F(FrothyBasin, RendersThreeBasinsWithItsPaletteAndTheFixedPointAgrees) {
    run({"type=frothybasin", "maxiter=100"});
    ASSERT_EQ(loop.calc_state, CALC_COMPLETE);
    // Kept in a local vector because the second run resets the engine and draws over the image.
    const std::vector<uint16_t> floating = test_support::image_cells();
    // Three basins in their own shade ranges, 1..85, 86..170, 171..255, and escapes at 0.
    int ranges[4] = {0, 0, 0, 0};
    // Colour 0 goes to slot 0; the others are shifted down by one before dividing, so 85 gives 84
    // / 85 + 1 = 1, 86 gives 2 and 255 gives 254 / 85 + 1 = 3.
    for (uint16_t v : floating) ranges[v == 0 ? 0 : (v - 1) / 85 + 1]++;
    for (int r : ranges) EXPECT_GT(r, 0);
    // froth3.map's second line is 66 17 8.
    EXPECT_EQ(palette.dac[1][0], 66 >> 2);
    EXPECT_EQ(palette.dac[1][1], 17 >> 2);
    EXPECT_EQ(run_opts.colour_state, 0);
    EXPECT_EQ(fractals::frothy, nullptr) << "the data block is freed after the calculation";

    run({"type=frothybasin", "maxiter=100", "float=no"});
    ASSERT_EQ(loop.calc_state, CALC_COMPLETE);
    const std::vector<uint16_t> fixed = test_support::image_cells();
    size_t same = 0;
    // Adds one for each equal cell. Of the 48 * 36 = 1728 pixels more than 1555 must match; full
    // equality is not asked, as rounding can move a pixel near a basin boundary.
    for (size_t i = 0; i < fixed.size(); i++) same += fixed[i] == floating[i];
    EXPECT_GT(same, fixed.size() * 9 / 10) << "28-bit fixed point should agree on nearly every pixel";
}

TEST_F(FrothyBasin, StartOutsideTheEscapeLimitIsColourZero) {
    // Both coordinates of every starting point are at least 5, so no orbit is captured and the
    // whole image keeps the escape colour.
    run({"type=frothybasin", "corners=5/7/5/7", "maxiter=50"});
    EXPECT_EQ(colours_of(test_support::image_cells()), std::set<int>{0});
}

TEST_F(FrothyBasin, NoMemoryGivesTheMessageAndABlankImage) {
    // Set before run, so it has to survive the engine reset that run begins with; TearDown clears
    // it by hand.
    fractals::frothy_simulate_no_memory = true;
    run({"type=frothybasin", "maxiter=50"});
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown[0], "Sorry, not enough memory to run the frothybasin fractal type");
    EXPECT_EQ(colours_of(test_support::image_cells()), std::set<int>{0});
}

//-----------------------------------------------------------------------------
// Julibrot
//-----------------------------------------------------------------------------

class Julibrot : public ::testing::Test {
protected:
    void TearDown() override { test_support::reset_engine(); }
};

TEST_F(Julibrot, MonocularDrawsDepthShadesWithAlternPalette) {
    run({"type=julibrot", "maxiter=40", "julibrot3d=32"}, 64, 48);
    ASSERT_EQ(loop.calc_state, CALC_COMPLETE);
    const std::vector<uint16_t> cells = test_support::image_cells();
    const std::set<int> colours = colours_of(cells);
    EXPECT_GT(colours.size(), 4u);
    // Depth shades occupy 1 to 254 and 0 is the background, so 255 must not turn up in the
    // monocular view.
    for (int c : colours) EXPECT_TRUE(c == 0 || (c >= 1 && c <= 254)) << c;
    // Drawn pixels only near the centre: the object does not fill the window.
    EXPECT_EQ(cells[0], 0);
    // Cells are stored row by row: row 24 of 48 and column 32 of 64 is the middle of the window.
    EXPECT_NE(cells[(size_t)24 * 64 + 32], 0);
    EXPECT_EQ(palette.dac[1][0], 200 >> 2);  // altern.map
}

TEST_F(Julibrot, RedBlueAlternatesEyesInACheckerboard) {
    run({"type=julibrot", "maxiter=40", "julibrot3d=32", "3dmode=red-blue"}, 64, 48);
    ASSERT_EQ(loop.calc_state, CALC_COMPLETE);
    int odd = 0, even = 0;
    for (int row = 0; row < image.height; row++)
        for (int col = 0; col < image.width; col++) {
            // The parity of row + col tells the eye: odd pixels belong to the left eye with
            // colours up to 127, even ones to the right eye from 128 up.
            const int c = get_pixel(col, row);
            // Background has to be skipped, since a 0 on an even pixel would fail the lower bound
            // of 128.
            if (c == 0) continue;
            if ((row + col) & 1) {
                EXPECT_LE(c, 127) << col << "," << row;
                ++odd;
            } else {
                EXPECT_GE(c, 128) << col << "," << row;
                ++even;
            }
        }
    // Without these counts a blank image, or one with a single eye drawn, would pass the loop
    // above.
    EXPECT_GT(odd, 20);
    EXPECT_GT(even, 20);
}

TEST_F(Julibrot, ColourOfDepth) {
    prepare();
    fractals::julibrot.zdots = 128, fractals::julibrot.mode = 0;
    EXPECT_EQ(fractals::julibrot_colour(0, 0, 0), 1);
    // Integer arithmetic: 127 * 254 = 32258, divided by 128 gives 252, plus 1 is 253, so the
    // deepest step stays below 255.
    EXPECT_EQ(fractals::julibrot_colour(127, 0, 0), 127 * 254 / 128 + 1);
    // In this mode the colour falls as the depth grows. Depth 64 leaves 63 for the left eye, and
    // the right eye's value lies 128 higher at 191.
    fractals::julibrot.mode = 3, fractals::julibrot.brightness = 1.0, fractals::julibrot.base = 128;
    EXPECT_EQ(fractals::julibrot_colour(64, 1, 0), 127 - 64);  // odd: left eye
    EXPECT_EQ(fractals::julibrot_colour(64, 1, 1), 255 - 64);  // even: right eye
    EXPECT_EQ(fractals::julibrot_colour(0, 0, 0), 254);        // f limited to at least 1
}

TEST_F(Julibrot, FewerThan256ColoursIsRefused) {
    prepare();
    // Changed after prepare, whose reset would otherwise undo it. A return of 0 from setup means
    // refusal.
    image.colours = 16;
    EXPECT_EQ(fractals::julibrot_setup(), 0);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "Sorry, but Julibrots require a 256-color video mode");
}

TEST_F(Julibrot, AnObjectOutsideTheCentreRowsDrawsNothing) {
    // The window's centre rows miss the set: the second pair of rows is empty and drawing stops.
    run({"type=julibrot", "maxiter=40", "julibrot3d=16", "corners=-2/2/3/6"}, 32, 24);
    EXPECT_EQ(colours_of(test_support::image_cells()), std::set<int>{0});
}

}  // namespace
