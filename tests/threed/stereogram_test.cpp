// The random-dot stereogram: its working values, the depth it hides (decoded from the dots'
// repeats), the target bars, the width refusal and an interruption.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/image.h"
#include "engine/palette.h"
#include "tests/support/test_engine.h"
#include "tests/threed/stereo_decode.h"
#include "threed/stereogram.h"
#include "threed/view3d.h"

namespace {

using threed::autostereo;
using threed::view3d;

class Stereogram : public ::testing::Test {
protected:
    void SetUp() override {
        test_support::reset_engine(320, 200);
        autostereo = threed::AutoStereo{};
        view3d.monitorwidth = 10, view3d.usegrayscale = false;  // kept by every reset
        test_support::shown_messages.clear();
        engine::FrontEnd hooks = test_support::console_front_end();
        hooks.message_box = test_support::capture;
        engine::install_front_end(hooks);
    }
    void TearDown() override {
        autostereo = threed::AutoStereo{};
        view3d.monitorwidth = 10, view3d.usegrayscale = false;
        engine::install_front_end(test_support::console_front_end());
    }
};

TEST_F(Stereogram, WorkingValues) {
    struct Case {
        int width, height, depth;
        double monitorwidth;
        int bars;
        double width_factor;
        int eye, depth_pixels, bar_width, bar_height, bar_row;
    } cases[] = {
        {800, 600, 100, 10, 1, 6.7, 100, 21, 5, 31, 300},     // the defaults
        {800, 600, -100, 10, 0, 6.7, 100, 21, 5, 31, 300},    // the sign only reverses
        {800, 600, 100, 1.4, 2, 1.0, 100, 21, 5, 31, 15},     // below 1/0.67 inches: 1.0; bars at the top
        {2048, 50, 32000, 20, 1, 13.4, 256, 16385, 11, 3, 25},  // no overflow of W x depth
    };
    for (const Case& c : cases) {
        autostereo.depth = c.depth;
        autostereo.target_bars = c.bars;
        view3d.monitorwidth = c.monitorwidth;
        const threed::StereoValues v = threed::stereo_values(c.width, c.height);
        SCOPED_TRACE(c.width * 1000 + c.depth);
        EXPECT_DOUBLE_EQ(v.width_factor, c.width_factor);
        EXPECT_EQ(v.eye_separation, c.eye);
        EXPECT_EQ(v.depth_pixels, c.depth_pixels);
        EXPECT_EQ(v.bar_width, c.bar_width);
        EXPECT_EQ(v.bar_height, c.bar_height);
        EXPECT_EQ(v.bar_row, c.bar_row);
    }
}

// A source of three depths: background 10, a frame of 120 and a centre of 250.
int source_colour(int x, int y) {
    const bool frame = x >= 60 && x < 260 && y >= 30 && y < 170;
    const bool centre = x >= 110 && x < 210 && y >= 70 && y < 130;
    return centre ? 250 : frame ? 120 : 10;
}

void draw_source() {
    for (int y = 0; y < engine::image.height; y++)
        for (int x = 0; x < engine::image.width; x++) engine::put_pixel(x, y, source_colour(x, y));
}

// The decoded separations, averaged over the links whose middle lies on each source depth.
struct DecodedDepths {
    double mean[3] = {0, 0, 0};
    int links[3] = {0, 0, 0};
    int exact = 0, total = 0;  // links whose separation is the one the depth asks for
};

DecodedDepths decode_current(int lo, int hi, int low, int range) {
    const threed::StereoValues v = threed::stereo_values(engine::image.width, engine::image.height);
    DecodedDepths d;
    const auto links = test_support::decode_stereogram(engine::image.width, engine::image.height, lo, hi,
                                                       [](int x, int y) { return engine::get_pixel(x, y); });
    for (const auto& l : links) {
        const int c = source_colour(l.left + l.separation / 2, l.row);
        const int level = c == 10 ? 0 : c == 120 ? 1 : 2;
        d.mean[level] += l.separation, d.links[level]++;
        d.total++;
        if (l.separation == threed::stereo_separation(v, c, low, range)) d.exact++;
    }
    for (int i = 0; i < 3; i++)
        if (d.links[i]) d.mean[i] /= d.links[i];
    return d;
}

TEST_F(Stereogram, HiddenDepthFollowsTheSourceDepthOrder) {
    autostereo.target_bars = 0;  // the default depth: 9 pixels of depth on 320 columns
    draw_source();
    ASSERT_EQ(threed::make_stereogram(), 0);
    // Separations run from (40 - 9) x 10 / 6.7 at the smallest colour to 40 x 10 / 6.7.
    DecodedDepths d = decode_current(30, 70, 10, 241);
    ASSERT_GT(d.links[0], 1000);
    ASSERT_GT(d.links[1], 1000);
    ASSERT_GT(d.links[2], 1000);
    EXPECT_LT(d.mean[0] + 4, d.mean[1]);
    EXPECT_LT(d.mean[1] + 4, d.mean[2]);
    // Links across a step of depth may take the neighbouring depth.
    EXPECT_GT(d.exact, d.total * 4 / 5) << "the separations are not the ones the depth asks for";

    // A negative depth reverses near and far.
    SetUp();
    autostereo.depth = -100;
    autostereo.target_bars = 0;
    draw_source();
    ASSERT_EQ(threed::make_stereogram(), 0);
    d = decode_current(30, 70, 10, 241);
    EXPECT_GT(d.mean[0], d.mean[1] + 4);
    EXPECT_GT(d.mean[1], d.mean[2] + 4);
}

TEST_F(Stereogram, TargetBarsAreDrawnInTheBrightestColourAtHalfTheSeparation) {
    for (int x = 0; x < 320; x++)
        for (int y = 0; y < 200; y++) engine::put_pixel(x, y, 10);  // one depth everywhere
    engine::palette.dac[77][0] = engine::palette.dac[77][1] = engine::palette.dac[77][2] = 63;
    const int brightest = [] {
        int best = -1, at = 0;
        for (int i = 0; i < 256; i++) {
            const int sum = engine::palette.dac[i][0] + engine::palette.dac[i][1] + engine::palette.dac[i][2];
            if (sum > best) best = sum, at = i;
        }
        return at;
    }();
    uint8_t before[256][3];
    std::memcpy(before, engine::palette.dac, sizeof before);
    ASSERT_EQ(threed::make_stereogram(), 0);
    const threed::StereoValues v = threed::stereo_values(320, 200);
    const int half = threed::stereo_separation(v, 10, 10, 1) / 2;
    for (int j = v.bar_row; j < v.bar_row + v.bar_height; j++)
        for (int i = 160; i < 160 + v.bar_width; i++) {
            EXPECT_EQ(engine::get_pixel(i + half, j), brightest);
            EXPECT_EQ(engine::get_pixel(i - half, j), brightest);
        }
    EXPECT_EQ(std::memcmp(before, engine::palette.dac, sizeof before), 0) << "the palette is restored";
}

TEST_F(Stereogram, WiderThan2048IsRefusedAndChangesNothing) {
    test_support::reset_engine(2100, 60);
    engine::install_front_end([] {
        engine::FrontEnd hooks = test_support::console_front_end();
        hooks.message_box = test_support::capture;
        return hooks;
    }());
    for (int x = 0; x < 2100; x++) engine::put_pixel(x, 5, x % 7);
    const auto cells = test_support::image_cells();
    EXPECT_EQ(threed::make_stereogram(), 1);
    ASSERT_EQ(test_support::shown_messages.size(), 1u);
    EXPECT_EQ(test_support::shown_messages[0], "Stereo not allowed with resolution > 2048 pixels wide");
    EXPECT_EQ(test_support::image_cells(), cells);
}

TEST_F(Stereogram, AnInterruptionStopsItWithThePaletteRestored) {
    draw_source();
    uint8_t before[256][3];
    std::memcpy(before, engine::palette.dac, sizeof before);
    test_support::Interrupter::install(250, 1);  // after the scan, part-way through the rows
    EXPECT_EQ(threed::make_stereogram(), 1);
    EXPECT_EQ(test_support::Interrupter::raised, 1);
    EXPECT_EQ(std::memcmp(before, engine::palette.dac, sizeof before), 0);
    // The rows not reached keep the source.
    EXPECT_EQ(engine::get_pixel(5, 199), source_colour(5, 199));
    engine::flags = engine::DeferredFlags{};
}

TEST_F(Stereogram, GrayscaleTakesTheDepthFromThePaletteColour) {
    // Colour 10 bright, colour 250 black: with grayscale the centre is the far end.
    for (int k = 0; k < 3; k++) engine::palette.dac[10][k] = 63, engine::palette.dac[250][k] = 0,
                                engine::palette.dac[120][k] = 32;
    view3d.usegrayscale = true;
    autostereo.depth = 400;
    autostereo.target_bars = 0;
    draw_source();
    ASSERT_EQ(threed::make_stereogram(), 0);
    const DecodedDepths d = decode_current(5, 70, 0, 1);
    EXPECT_GT(d.mean[0], d.mean[1] + 5);
    EXPECT_GT(d.mean[1], d.mean[2] + 5);
}

}  // namespace
