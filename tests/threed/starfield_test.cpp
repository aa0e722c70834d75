// The starfield: the clamps of its settings, the star value rule at its ends, and the stars
// following the image's colours.
#include <gtest/gtest.h>

#include <string>

#include "engine/image.h"
#include "engine/palette.h"
#include "engine/settings.h"
#include "tests/support/test_engine.h"
#include "threed/starfield.h"

namespace {

using threed::starfield;

class Starfield : public ::testing::Test {
protected:
    void SetUp() override {
        test_support::reset_engine(200, 100);
        starfield = threed::StarfieldSettings{};
        engine::fractal_opts.inside = 1;
    }
    void TearDown() override { starfield = threed::StarfieldSettings{}; }

    static void fill(int left_colour, int right_colour) {
        for (int y = 0; y < engine::image.height; y++)
            for (int x = 0; x < engine::image.width; x++)
                engine::put_pixel(x, y, x < engine::image.width / 2 ? left_colour : right_colour);
    }
    // Stars (non-sky pixels) in the left and right halves.
    static std::pair<int, int> stars() {
        int left = 0, right = 0;
        for (int y = 0; y < engine::image.height; y++)
            for (int x = 0; x < engine::image.width; x++)
                if (engine::get_pixel(x, y) != 0) (x < engine::image.width / 2 ? left : right)++;
        return {left, right};
    }
};

TEST_F(Starfield, SettingsAreClampedWhenUsed) {
    struct Case {
        double density, clumpiness, ratio;
        double used_density, used_clumpiness, used_ratio;
    } cases[] = {
        {500, 100, 0, 100, 100, 1},  // density above 100 is 100; ratio 0 is 1
        {0, 0.5, 250, 1, 1, 100},
        {30, 100, 5, 30, 100, 5},
    };
    for (const Case& c : cases) {
        starfield.density = c.density, starfield.clumpiness = c.clumpiness, starfield.ratio = c.ratio;
        ASSERT_EQ(threed::make_starfield(), 0);
        EXPECT_EQ(starfield.density, c.used_density);
        EXPECT_EQ(starfield.clumpiness, c.used_clumpiness);
        EXPECT_EQ(starfield.ratio, c.used_ratio);
    }
}

TEST_F(Starfield, ColourZeroStillGetsStarsAndBrighterColoursMore) {
    fill(0, 200);
    starfield.density = 20;
    ASSERT_EQ(threed::make_starfield(), 0);
    const auto [dark, bright] = stars();
    // 10000 pixels each: 1 in 21 for colour 0, 1 in about 6 for colour 200.
    EXPECT_GT(dark, 10000 / 21 / 2);
    EXPECT_LT(dark, 10000 / 21 * 2);
    EXPECT_GT(bright, dark * 2);
}

TEST_F(Starfield, TheInsideColourCountsAsTheLastColour) {
    fill(1, 255);  // inside is 1
    starfield.density = 100;
    ASSERT_EQ(threed::make_starfield(), 0);
    const auto [inside, last] = stars();
    EXPECT_GT(inside, last / 2);
    EXPECT_LT(inside, last * 2);
}

TEST_F(Starfield, StarValuesStayInsideThePalette) {
    // Many draws averaged lie near the middle, where the rule gives the colour count itself.
    int top = 0;
    for (int i = 0; i < 2000; i++) {
        const int v = threed::star_value(255, 256, 1, 65536, 100);
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 255);
        if (v == 255) top++;
    }
    EXPECT_GT(top, 0);
    // One draw: any brightness.
    int dim = 0;
    for (int i = 0; i < 2000; i++) dim += threed::star_value(255, 256, 1, 65536, 1) < 128;
    EXPECT_GT(dim, 0);
}

TEST_F(Starfield, ThePaletteIsAlternMap) {
    fill(3, 3);
    ASSERT_EQ(threed::make_starfield(), 0);
    EXPECT_EQ(engine::run_opts.colour_file, "altern.map");
}

TEST_F(Starfield, AnInterruptionStopsIt) {
    fill(7, 7);
    test_support::Interrupter::install(500, 1);
    EXPECT_EQ(threed::make_starfield(), 1);
    EXPECT_EQ(engine::get_pixel(199, 99), 7) << "pixels not reached are kept";
    engine::flags = engine::DeferredFlags{};
}

}  // namespace
