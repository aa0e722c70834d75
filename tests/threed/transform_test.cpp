// The 3D transform on small height fields handed to it row by row: the placement of a point
// against a hand calculation (plain, rotated, with perspective), the water level, randomize,
// transparency, light shading, the sphere's back half, preview rows and the width refusal.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/image.h"
#include "engine/palette.h"
#include "tests/support/test_engine.h"
#include "threed/transform.h"
#include "threed/view3d.h"

namespace {

using threed::transform;
using threed::view3d;

class Transform3D : public ::testing::Test {
protected:
    void SetUp() override {
        test_support::reset_engine(8, 6);
        view3d.fullcolor = false;
        test_support::shown_messages.clear();
        engine::FrontEnd hooks = test_support::console_front_end();
        hooks.message_box = test_support::capture;
        engine::install_front_end(hooks);
    }
    void TearDown() override {
        threed::finish_3d(false);
        view3d.usegrayscale = false;  // kept by the reset
        threed::reset_3d_group();
        engine::install_front_end(test_support::console_front_end());
    }

    // A view that leaves the plane as it is: no rotation, full size, height 1:1.
    static void flat_view() {
        view3d.rotation[0] = view3d.rotation[1] = view3d.rotation[2] = 0;
        view3d.xscale = view3d.yscale = 100;
        view3d.roughness = 100;
    }
    // Hand every row to the transform as the decoder would; the result of the last call.
    static int draw(const std::vector<std::vector<uint8_t>>& rows) {
        threed::start_3d_image(256, false, false);
        int result = 0;
        for (size_t r = 0; r < rows.size() && result == 0; r++)
            result = threed::transform_row((int)r, rows[r].data(), (int)rows[r].size());
        if (threed::finish_3d(result == 0) != 0) result = -1;
        return result;
    }
    static std::vector<std::vector<uint8_t>> field(int width, int height, uint8_t value) {
        return std::vector<std::vector<uint8_t>>((size_t)height, std::vector<uint8_t>((size_t)width, value));
    }
    static void fill_image(int colour) {
        for (int y = 0; y < engine::image.height; y++)
            for (int x = 0; x < engine::image.width; x++) engine::put_pixel(x, y, colour);
    }
    // Run the set-up alone (a first row), leaving the image's values in place.
    static void set_up(int width) {
        threed::start_3d_image(256, false, false);
        std::vector<uint8_t> row((size_t)width, 0);
        ASSERT_EQ(threed::transform_row(0, row.data(), width), 0);
    }
};

TEST_F(Transform3D, PlanarPointsAgainstAHandCalculation) {
    // 8 x 6 image, 256 colours. Without rotation the view is translate(-4, -3, -128),
    // scale(1, 1, -1), then the box (x -4..3, y -3..2, z -127..128) is centred:
    // translate(4.5, 3.5, -128). (c, r, h) goes to (c + 0.5, r + 0.5, -h).
    // A quarter turn about x instead sends (x, y, z) to (x, z, -y): (c - 4, 128 - h, 3 - r),
    // box y -127..128 and z -2..3, centred by translate(4.5, 2.5, -3).
    // Perspective 100 puts the eye at (4, 3, -255): the box's z extent times 100 %.
    struct Case {
        int rotate_x, perspective;
        int column, row;
        double height;
        int screen_x, screen_y;
        double light_x, light_y, light_z;
    } cases[] = {
        {0, 0, 2, 1, 10, 3, 2, 2.5, 1.5, -10},
        {0, 0, 7, 5, 0, 8, 6, 7.5, 5.5, 0},
        {90, 0, 2, 1, 10, 3, 121, 2.5, 120.5, -1},
        // x' = (-255 x 2.5 + 10 x 4) / -245 = 2.4388, y' = (-255 x 1.5 + 10 x 3) / -245 = 1.4388
        {0, 100, 2, 1, 10, 2, 1, 2.5, 1.5, -10},
    };
    for (const Case& c : cases) {
        flat_view();
        view3d.rotation[0] = c.rotate_x;
        view3d.perspective = c.perspective;
        set_up(8);
        threed::ScreenPoint s;
        threed::LightPoint l;
        threed::place_point(c.column, c.row, c.height, s, l);
        EXPECT_EQ(s.x, c.screen_x) << c.rotate_x << " " << c.perspective;
        EXPECT_EQ(s.y, c.screen_y) << c.rotate_x << " " << c.perspective;
        EXPECT_NEAR(l.x, c.light_x, 1e-4);
        EXPECT_NEAR(l.y, c.light_y, 1e-4);
        EXPECT_NEAR(l.z, c.light_z, 1e-4);
        threed::finish_3d(false);
    }
}

TEST_F(Transform3D, APointBehindTheEyeIsBad) {
    flat_view();
    view3d.perspective = 10;  // eye at z = -25: heights above 25 lie behind it
    set_up(8);
    threed::ScreenPoint s;
    threed::LightPoint l;
    threed::place_point(2, 2, 20, s, l);
    EXPECT_NE(s.x, threed::BAD_POINT);
    threed::place_point(2, 2, 30, s, l);
    EXPECT_EQ(s.x, threed::BAD_POINT);
    EXPECT_EQ(l.z, threed::BAD_POINT);
}

TEST_F(Transform3D, HeightsFromSixteenBitPairsAndFromGreyValues) {
    // On the flat view a point's light z is minus its height.
    flat_view();
    view3d.filltype = 0;
    threed::start_3d_image(256, true, false);
    const std::vector<uint8_t> colours = {10, 20, 0, 200}, fractions = {128, 64, 255, 0};
    ASSERT_EQ(threed::transform_row(0, colours.data(), 4), 0);
    EXPECT_EQ(transform.last_light[0].z, threed::BAD_POINT);  // the first of a pair waits
    ASSERT_EQ(threed::transform_row(1, fractions.data(), 4), 0);
    const double heights[4] = {10.5, 20.25, 255 / 256.0, 200};
    for (int c = 0; c < 4; c++) EXPECT_DOUBLE_EQ(transform.last_light[(size_t)c].z, -heights[c]) << c;
    EXPECT_NEAR(transform.last_light[0].y, 0.5, 1e-9);  // the pair is image row 0
    ASSERT_EQ(threed::transform_row(2, colours.data(), 4), 0);
    ASSERT_EQ(threed::transform_row(3, fractions.data(), 4), 0);
    EXPECT_NEAR(transform.last_light[0].y, 1.5, 1e-9);
    threed::finish_3d(true);

    // Grey values: (red x 77 + blue x 28 + green x 151) / 64 of the 6-bit palette colour.
    view3d.usegrayscale = true;
    engine::palette.dac[7][0] = 63, engine::palette.dac[7][1] = 0, engine::palette.dac[7][2] = 0;
    engine::palette.dac[8][0] = 63, engine::palette.dac[8][1] = 63, engine::palette.dac[8][2] = 63;
    engine::palette.dac[9][0] = 0, engine::palette.dac[9][1] = 0, engine::palette.dac[9][2] = 40;
    threed::start_3d_image(256, false, false);
    const std::vector<uint8_t> row = {7, 8, 9};
    ASSERT_EQ(threed::transform_row(0, row.data(), 3), 0);
    EXPECT_DOUBLE_EQ(transform.last_light[0].z, -75);   // 4851 >> 6
    EXPECT_DOUBLE_EQ(transform.last_light[1].z, -252);  // 16128 >> 6
    EXPECT_DOUBLE_EQ(transform.last_light[2].z, -17);   // 1120 >> 6
    view3d.usegrayscale = false;
}

TEST_F(Transform3D, RoughnessZeroIsAlmostFlatNotFlat) {
    flat_view();
    view3d.roughness = 0;
    set_up(8);
    EXPECT_DOUBLE_EQ(transform.zscale, -0.0001);
    threed::ScreenPoint s;
    threed::LightPoint low, high;
    threed::place_point(3, 3, 0, s, low);
    threed::place_point(3, 3, 255, s, high);
    EXPECT_NEAR(low.z - high.z, 0.0255, 1e-9);
}

TEST_F(Transform3D, WaterLevelRaisesColoursButNeverColourZero) {
    // Points on the flat view land at (c + 1, r + 1) with their colour.
    flat_view();
    view3d.filltype = 0;
    view3d.waterline = 5;
    fill_image(99);
    ASSERT_EQ(draw({{0, 3, 5, 10, 1}}), 0);
    const int expected[5] = {0, 5, 5, 10, 5};
    for (int c = 0; c < 5; c++) EXPECT_EQ(engine::get_pixel(c + 1, 1), expected[c]) << c;
}

TEST_F(Transform3D, RandomizeSevenMovesColoursBy126AtMost) {
    flat_view();
    for (int strength : {1, 7}) {
        view3d.randomize = strength;
        set_up(8);
        int widest = 0;
        for (int i = 0; i < 20000; i++) {
            const int moved = threed::randomize_colour(128) - 128;
            widest = std::max(widest, std::abs(moved));
        }
        // (random >> 8) squared is at most 127 x 127 = 16129, shifted right by 14 - strength.
        EXPECT_EQ(widest, strength == 7 ? 126 : 1) << strength;
        threed::finish_3d(false);
    }
    // The clamps: at the top the colour count less 2, at or below the water level one above it.
    view3d.randomize = 7;
    view3d.waterline = 100;
    set_up(8);
    std::set<int> seen;
    int to_top = 0;
    for (int i = 0; i < 20000; i++) {
        const int high = threed::randomize_colour(255);
        to_top += high == 254;
        seen.insert(high);
        seen.insert(threed::randomize_colour(102));
    }
    EXPECT_EQ(*seen.rbegin(), 255);  // never the colour count or more
    EXPECT_GT(to_top, 8000);         // every step up from 255 lands on 254
    EXPECT_EQ(*seen.begin(), 101);
}

TEST_F(Transform3D, TransparentRangeZeroToZeroIsOff) {
    struct Case {
        int low, high, colour;
        bool transparent;
    } cases[] = {{0, 0, 0, false}, {0, 0, 7, false}, {0, 5, 0, true}, {3, 5, 5, true},
                 {3, 5, 6, false}, {3, 5, 2, false}, {7, 7, 7, true}};
    for (const Case& c : cases) {
        view3d.transparent[0] = c.low, view3d.transparent[1] = c.high;
        EXPECT_EQ(threed::transparent_colour(c.colour), c.transparent) << c.low << ".." << c.high << " " << c.colour;
    }
    // Drawn: the colours of the range stay off the image.
    flat_view();
    view3d.filltype = 0;
    view3d.transparent[0] = 3, view3d.transparent[1] = 5;
    fill_image(99);
    ASSERT_EQ(draw({{2, 3, 5, 6}}), 0);
    const int expected[4] = {2, 99, 99, 6};
    for (int c = 0; c < 4; c++) EXPECT_EQ(engine::get_pixel(c + 1, 1), expected[c]) << c;
}

TEST_F(Transform3D, AmbientHundredShadesEveryPixelWithColourOne) {
    test_support::reset_engine(40, 30);
    view3d.filltype = 6;
    view3d.ambient = 100;
    std::vector<std::vector<uint8_t>> rows = field(40, 30, 0);
    for (int r = 0; r < 30; r++)
        for (int c = 0; c < 40; c++) rows[(size_t)r][(size_t)c] = (uint8_t)((c * 7 + r * 13) % 200 + 1);
    ASSERT_EQ(draw(rows), 0);
    EXPECT_EQ(transform.light_scale, 1);
    int shaded = 0;
    for (int y = 0; y < 30; y++)
        for (int x = 0; x < 40; x++) {
            const int p = engine::get_pixel(x, y);
            EXPECT_TRUE(p == 0 || p == 1) << x << "," << y << " " << p;
            shaded += p == 1;
        }
    EXPECT_GT(shaded, 100);
}

TEST_F(Transform3D, LightShadingFollowsTheSlopeTowardsTheLight) {
    // A plane rising to the right, lit from the right or from the left: the two give
    // brightness values on either side of the flat plane's.
    test_support::reset_engine(40, 30);
    auto brightness = [](double slope, int light_x) {
        view3d.filltype = 5;
        view3d.lightsource[0] = light_x, view3d.lightsource[1] = 0, view3d.lightsource[2] = 1;
        threed::start_3d_image(256, false, false);
        std::vector<uint8_t> row(40, 1);
        threed::transform_row(0, row.data(), 40);
        threed::ScreenPoint s;
        threed::LightPoint prev, above, cur;
        threed::place_point(4, 4, 10, s, prev);
        threed::place_point(5, 3, 10 + slope, s, above);
        threed::place_point(5, 4, 10 + slope, s, cur);
        const int b = threed::light_brightness(cur, prev, above, true);
        threed::finish_3d(false);
        return b;
    };
    const int flat = brightness(0, 1), towards = brightness(20, 1), away = brightness(20, -1);
    EXPECT_NE(towards, away);
    EXPECT_TRUE((towards < flat && away > flat) || (towards > flat && away < flat)) << towards << " " << flat << " " << away;
    for (int b : {flat, towards, away}) {
        EXPECT_GE(b, 1);
        EXPECT_LE(b, 255);
    }
}

TEST_F(Transform3D, SphereDrawsOnlyItsFrontHalfUnlessAGridOrSceneIsDrawn) {
    view3d.sphere = true;
    threed::set_3d_mode_defaults(true);
    struct Case {
        int filltype;
        bool back_half_placed;
    } cases[] = {{2, false}, {0, false}, {-1, true}};
    for (const Case& c : cases) {
        view3d.filltype = c.filltype;
        set_up(8);
        threed::ScreenPoint s;
        threed::LightPoint l;
        transform.row_sin = 0.5, transform.row_cos = std::sqrt(0.75);
        threed::place_point(3, 2, 10, s, l);
        EXPECT_NE(s.x, threed::BAD_POINT) << c.filltype;
        transform.row_sin = -0.5;
        threed::place_point(3, 2, 10, s, l);
        EXPECT_EQ(s.x != threed::BAD_POINT, c.back_half_placed) << c.filltype;
        threed::finish_3d(false);
    }
}

TEST_F(Transform3D, SphereRowAnglesFollowTheRecurrence) {
    // Rows 180 to 0 degrees over 6 rows: after k rows the angle is 180 - 30 k.
    threed::set_3d_mode_defaults(true);
    threed::start_3d_image(256, false, false);
    std::vector<uint8_t> row(8, 0);
    for (int k = 0; k < 6; k++) {
        const double angle = (180 - 30.0 * k) * M_PI / 180;
        if (k > 0) {
            EXPECT_NEAR(transform.row_sin, std::sin(angle), 1e-9) << k;
            EXPECT_NEAR(transform.row_cos, std::cos(angle), 1e-9) << k;
        }
        ASSERT_EQ(threed::transform_row(k, row.data(), 8), 0);
    }
    // The column table: -90 to 90 degrees over the 8 columns.
    for (int k = 0; k < 8; k++) EXPECT_NEAR(transform.column_sin[(size_t)k], std::sin((-90 + 22.5 * k) * M_PI / 180), 1e-9);
}

TEST_F(Transform3D, PreviewKeepsEveryRowStepthRowAndAllWhenTheFactorIsLarge) {
    // Points of the flat view land one row below their own: a drawn row shows in its row + 1.
    test_support::reset_engine(12, 13);
    struct Case {
        int coarse;
        std::vector<int> drawn_rows;
    } cases[] = {
        {3, {0, 4, 8, 12}},                                   // row step 13 / 3 = 4, and the last row
        {50, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},     // above the height: every row
    };
    for (const Case& c : cases) {
        flat_view();
        view3d.filltype = 0;
        view3d.preview = true;
        view3d.coarse = c.coarse;
        fill_image(0);
        ASSERT_EQ(draw(field(12, 13, 7)), 0);
        std::vector<int> drawn;
        for (int r = 0; r < 13; r++) {
            bool any = false;
            for (int x = 0; x < 12; x++) any = any || engine::get_pixel(x, r + 1 < 13 ? r + 1 : 12) == 7;
            if (any && r + 1 < 13) drawn.push_back(r);
        }
        std::vector<int> expected;
        for (int r : c.drawn_rows)
            if (r + 1 < 13) expected.push_back(r);
        EXPECT_EQ(drawn, expected) << c.coarse;
    }
}

TEST_F(Transform3D, SurfaceFillCoversTheImageAndWiderImagesAreRefused) {
    flat_view();
    view3d.filltype = 2;
    fill_image(0);
    ASSERT_EQ(draw(field(8, 6, 9)), 0);
    // The flat field's triangles cover the placed area (columns 1..7, rows 1..5) in its colour.
    for (int y = 1; y < 6; y++)
        for (int x = 1; x < 8; x++) EXPECT_EQ(engine::get_pixel(x, y), 9) << x << "," << y;

    test_support::reset_engine(2100, 4);
    EXPECT_EQ(draw(field(2100, 4, 9)), -1);
    EXPECT_EQ(engine::get_pixel(10, 2), 0);
}

TEST_F(Transform3D, FarOffClasses) {
    struct Case {
        int x, y, expected;
    } cases[] = {{0, 0, 0}, {7, 5, 0}, {8, 0, 1}, {-1, 3, 1}, {-2999, -2999, 1},
                 {-3000, 0, 99}, {3007, 0, 1}, {3008, 0, 99}, {0, 3006, 99}, {threed::BAD_POINT, 0, 99}};
    set_up(8);
    for (const Case& c : cases) {
        threed::ScreenPoint p;
        p.x = c.x, p.y = c.y, p.colour = 1;
        EXPECT_EQ(threed::far_off_class(p), c.expected) << c.x << "," << c.y;
    }
    // A triangle with one corner far off is not drawn; one with two corners just outside is.
    fill_image(0);
    threed::ScreenPoint a, b, far, near;
    a.x = 1, a.y = 1, a.colour = 4;
    b.x = 6, b.y = 1, b.colour = 4;
    far.x = 4, far.y = 3100, far.colour = 4;
    near.x = 4, near.y = 8, near.colour = 4;
    threed::fill_triangle(a, b, far);
    EXPECT_EQ(engine::get_pixel(3, 1), 0);
    threed::ScreenPoint outside = a;
    outside.x = -2;
    threed::fill_triangle(outside, b, near);
    EXPECT_EQ(engine::get_pixel(3, 2), 4);
}

}  // namespace
