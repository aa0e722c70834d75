// The stereogram's image-map mode: the dots come from the last image opened, repeated along
// each row, and reading that image leaves the palette and the image shown alone.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "control/stereo_dots.h"
#include "engine/image.h"
#include "engine/loop_state.h"
#include "engine/palette.h"
#include "tests/support/test_engine.h"
#include "threed/stereogram.h"

namespace {

int map_colour(int x, int y) { return (x * 3 + y * 7) % 250 + 2; }

class StereoDots : public ::testing::Test {
protected:
    void SetUp() override {
        dir = test_support::make_temp_dir();
        threed::autostereo = threed::AutoStereo{};
    }
    void TearDown() override {
        threed::autostereo = threed::AutoStereo{};
        test_support::remove_tree(dir);
        test_support::reset_engine();
    }
    std::string dir;
};

TEST_F(StereoDots, TheDotsComeFromTheLastImageOpened) {
    test_support::reset_engine(64, 40);
    for (int y = 0; y < 40; y++)
        for (int x = 0; x < 64; x++) engine::put_pixel(x, y, map_colour(x, y));
    const std::string map = test_support::save_gif(dir + "/dots.gif");
    ASSERT_FALSE(map.empty());

    test_support::reset_engine(200, 40);
    engine::loop.restore_target = map;
    engine::palette.dac[5][0] = 1;  // not the map file's palette
    uint8_t before[256][3];
    std::memcpy(before, engine::palette.dac, sizeof before);
    for (int y = 0; y < 40; y++)
        for (int x = 0; x < 200; x++) engine::put_pixel(x, y, 9);  // one depth
    threed::autostereo.image_map = 1;
    threed::autostereo.target_bars = 0;
    ASSERT_EQ(engine::run_stereogram(), 0);
    EXPECT_EQ(std::memcmp(before, engine::palette.dac, sizeof before), 0);

    // The columns no link reaches (the last separation's worth) show the map's dots, the
    // map's row repeated every 64 columns; the others repeat them at the separation.
    const threed::StereoValues v = threed::stereo_values(200, 40);
    const int s = threed::stereo_separation(v, 9, 9, 1);
    ASSERT_GT(s, 0);
    ASSERT_LT(s, 100);
    for (int y = 0; y < 40; y++) {
        for (int x = 200 - s; x < 200; x++) ASSERT_EQ(engine::get_pixel(x, y), map_colour(x % 64, y)) << x << "," << y;
        for (int x = 0; x + s < 200; x++) ASSERT_EQ(engine::get_pixel(x, y), engine::get_pixel(x + s, y)) << x << "," << y;
    }
}

TEST_F(StereoDots, WithoutAnImageToReadTheDotsAreRandom) {
    test_support::reset_engine(120, 30);
    engine::loop.restore_target = dir + "/missing.gif";
    threed::autostereo.image_map = 1;
    EXPECT_EQ(engine::load_stereo_dots(), -1);
    EXPECT_EQ(engine::run_stereogram(), 0);
    int colours[256] = {};
    int distinct = 0;
    for (int x = 0; x < 120; x++) distinct += colours[engine::get_pixel(x, 15)]++ == 0;
    EXPECT_GT(distinct, 10);  // about one separation (16 columns) of random dots
}

}  // namespace
