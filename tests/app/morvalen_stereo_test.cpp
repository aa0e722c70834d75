// morvalen with "autostereo=yes" and "starfield=yes": the finished image is transformed
// before the batch save. The saved stereogram of the Mandelbrot set hides the set's depth.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/image.h"
#include "engine/palette.h"
#include "files/gif_reader.h"
#include "tests/support/file_support.h"
#include "tests/support/test_engine.h"
#include "tests/threed/stereo_decode.h"
#include "threed/stereogram.h"
#include "threed/view3d.h"

namespace {

using test_support::run_morvalen;

// A saved picture read back into the image (and its palette into the palette table).
std::vector<uint16_t> read_back(const std::string& path, int width, int height) {
    test_support::reset_engine(width, height);
    files::decode = files::DecodeState{};
    files::decode.image_file = path;
    if (files::decode_image() != 0) return {};
    return test_support::image_cells();
}

class MorvalenStereo : public ::testing::Test {
protected:
    void SetUp() override { dir = test_support::make_temp_dir(); }
    void TearDown() override { test_support::remove_tree(dir); }
    std::string dir;
};

TEST_F(MorvalenStereo, AStereogramOfTheMandelbrotSetHidesTheSetsDepth) {
    // The default image: 800 x 600, depth 100 (21 pixels), screen width 10 inches.
    const int W = 800, H = 600;
    ASSERT_EQ(run_morvalen(dir, "batch=yes savename=plain.gif").exit_code, 0);
    const auto result = run_morvalen(dir, "batch=yes autostereo=yes savename=stereo.gif");
    ASSERT_EQ(result.exit_code, 0) << result.err;
    const std::vector<uint16_t> source = read_back(dir + "/plain.gif", W, H);
    ASSERT_EQ(source.size(), (size_t)W * H);
    const std::vector<uint16_t> stereo = read_back(dir + "/stereo.gif", W, H);
    ASSERT_EQ(stereo.size(), (size_t)W * H);
    EXPECT_NE(stereo, source);

    int low = 255, high = 0;
    for (uint16_t c : source) low = std::min(low, c & 0xFF), high = std::max(high, c & 0xFF);
    threed::autostereo = threed::AutoStereo{};
    threed::view3d.monitorwidth = 10;
    const threed::StereoValues v = threed::stereo_values(W, H);
    const auto links = test_support::decode_stereogram(W, H, 100, 150, [&](int x, int y) {
        return (int)stereo[(size_t)y * W + x];
    }, 4);
    // Each link's separation is the one its middle column's depth asks for, nearly always.
    // The set (inside colour 1) lies deeper than the bands of colours 2 to 10 around it: in
    // the middle row, the main cardioid's centre and the band left of the period-2 disc.
    int exact = 0;
    for (const auto& l : links) {
        const int c = source[(size_t)l.row * W + l.left + l.separation / 2] & 0xFF;
        if (l.separation == threed::stereo_separation(v, c, low, high - low + 1)) exact++;
    }
    ASSERT_GT(links.size(), (size_t)W * H / 4 / 2);
    EXPECT_GT(exact, (int)links.size() * 4 / 5);
    auto decoded_at = [&](int column, int row) {
        for (const auto& l : links)
            if (l.row == row && l.left + l.separation / 2 == column) return l.separation;
        return 0;
    };
    const int row = H / 2 + 40;  // below the target bars
    const int in_set = decoded_at(W / 2 + 50, row), band = decoded_at(W / 8 + 60, row);
    ASSERT_EQ(source[(size_t)row * W + W / 2 + 50], 1);
    ASSERT_GE(source[(size_t)row * W + W / 8 + 60], 2);
    ASSERT_GT(in_set, 0);
    ASSERT_GT(band, 0);
    EXPECT_LT(in_set, band) << "the set does not show";
}

TEST_F(MorvalenStereo, AStarfieldIsSavedWithItsPalette) {
    const auto result = run_morvalen(dir, "batch=yes video=200x150 starfield=yes savename=stars.gif");
    ASSERT_EQ(result.exit_code, 0) << result.err;
    const std::vector<uint16_t> cells = read_back(dir + "/stars.gif", 200, 150);
    ASSERT_EQ(cells.size(), 200u * 150u);
    int sky = 0;
    for (uint16_t c : cells) sky += c == 0;
    EXPECT_GT(sky, 200 * 150 / 2);
    EXPECT_LT(sky, 200 * 150);
    // altern.map's second line: 200 130 130.
    EXPECT_EQ(engine::palette.dac[1][0], 200 >> 2);
    EXPECT_EQ(engine::palette.dac[1][1], 130 >> 2);
}

TEST_F(MorvalenStereo, AStereogramTooWideEndsTheRunWithAnError) {
    const auto result = run_morvalen(dir, "batch=yes video=2100x50 maxiter=10 autostereo=yes savename=wide.gif");
    EXPECT_EQ(result.exit_code, 2);
    EXPECT_NE(result.err.find("Stereo not allowed with resolution > 2048 pixels wide"), std::string::npos) << result.err;
    EXPECT_FALSE(std::filesystem::exists(dir + "/wide.gif"));
}

}  // namespace
