// morvalen's 3D restore end to end: "3d=yes filename=x.gif" draws the file as a landscape (not
// the flat picture, not a blank one) and saves it; each "ray=" kind writes its scene file; the
// full-colour output writes its targa file; a spherical view and glasses run.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/file_support.h"
#include "tests/support/test_engine.h"

namespace {

using test_support::file_text;
using test_support::gif_cells;
using test_support::gif_size;
using test_support::run_morvalen;


class Morvalen3D : public ::testing::Test {
protected:
    void SetUp() override {
        dir = test_support::make_temp_dir();
        ASSERT_EQ(run_morvalen(dir, "batch=yes maxiter=60 video=160x120 savename=base.gif").exit_code, 0);
    }
    void TearDown() override { test_support::remove_tree(dir); }
    std::string dir;
};

TEST_F(Morvalen3D, ThreeDRestoreDrawsALandscape) {
    struct Case {
        const char* options;
    } cases[] = {{"3d=yes"}, {"3d=yes sphere=yes"}, {"3d=yes filltype=6 smoothing=2"}, {"3d=yes filltype=-1"},
                 {"3d=yes perspective=150 xyshift=5/5"}, {"3d=yes stereo=2 map=glasses2.map interocular=3"}};
    const std::vector<uint16_t> base = gif_cells(dir + "/base.gif");
    ASSERT_EQ(base.size(), 160u * 120);
    ASSERT_EQ(std::count(base.begin(), base.end(), 0), 0);  // the mandel image has no colour 0
    for (const Case& c : cases) {
        std::remove((dir + "/land.gif").c_str());
        const auto run = run_morvalen(dir, std::string("batch=yes ") + c.options + " filename=base.gif savename=land.gif");
        EXPECT_EQ(run.exit_code, 0) << c.options << "\n" << run.err;
        EXPECT_EQ(gif_size(dir + "/land.gif"), std::make_pair(160, 120)) << c.options;
        const std::vector<uint16_t> land = gif_cells(dir + "/land.gif");
        ASSERT_EQ(land.size(), base.size()) << c.options;
        // Tilted, wrapped or drawn as a grid, the picture leaves background; and it shows the surface.
        const long blank = std::count(land.begin(), land.end(), 0);
        EXPECT_GT(blank, (long)land.size() / 20) << c.options;
        EXPECT_LT(blank, (long)land.size() * 19 / 20) << c.options;
        EXPECT_NE(land, base) << c.options;
    }
}

TEST_F(Morvalen3D, EveryRayKindWritesItsSceneFile) {
    for (int kind = 1; kind <= 7; kind++) {
        const std::string scene = "scene" + std::to_string(kind);
        const auto run = run_morvalen(dir, "batch=yes 3d=yes ray=" + std::to_string(kind) + " lightname=" + scene +
                                               " filename=base.gif savename=ray.gif");
        EXPECT_EQ(run.exit_code, 0) << kind << "\n" << run.err;
        const std::string text = file_text(dir + "/" + scene + ".ray");
        ASSERT_FALSE(text.empty()) << kind;
        if (kind == 7) {
            EXPECT_EQ(text.rfind("  0\nSECTION\n  2\nTABLES\n", 0), 0u);
            EXPECT_NE(text.find("3DFACE"), std::string::npos);
            const std::string footer = "  0\nENDSEC\n  0\nEOF\n";
            EXPECT_EQ(text.substr(text.size() - footer.size()), footer);
        } else {
            EXPECT_NE(text.find("{ Created by MORVALEN Ver. "), std::string::npos) << kind;
            EXPECT_NE(text.find("{ No. Of Triangles = "), std::string::npos) << kind;
            EXPECT_EQ(text.find("{ No. Of Triangles = 0 }"), kind == 6 ? text.find("{ No. Of Triangles") : std::string::npos)
                << kind;
        }
    }
    // An unknown kind is refused.
    EXPECT_NE(run_morvalen(dir, "batch=yes 3d=yes ray=8 filename=base.gif savename=ray.gif").exit_code, 0);
}

TEST_F(Morvalen3D, FullColourOutputWritesTheTargaFileOfTheLightName) {
    const auto run = run_morvalen(dir, "batch=yes 3d=yes filltype=5 fullcolor=yes lightname=shade filename=base.gif savename=land.gif");
    EXPECT_EQ(run.exit_code, 0) << run.err;
    const std::string targa = file_text(dir + "/shade.tga");
    ASSERT_EQ(targa.size(), 18u + 3 * 160 * 120);
    EXPECT_EQ(targa[2], 2);
    EXPECT_EQ((uint8_t)targa[12] | (uint8_t)targa[13] << 8, 160);
    EXPECT_EQ((uint8_t)targa[14] | (uint8_t)targa[15] << 8, 120);
    // The top left corner is background; the plane lies in the lower part of the picture.
    EXPECT_EQ((uint8_t)targa[18], 200);
    EXPECT_EQ((uint8_t)targa[20], 51);
    const size_t middle = 18 + 3 * (100 * 160 + 80);
    EXPECT_FALSE((uint8_t)targa[middle] == 200 && (uint8_t)targa[middle + 2] == 51);
}

TEST_F(Morvalen3D, ASceneFileThatRunsOutOfSpaceIsRemovedAndTheRunFails) {
    // A file size limit of 40 KB (the shell's 512-byte blocks): the scene outgrows it, the
    // image itself would fit.
    const auto run = run_morvalen(dir, "batch=yes 3d=yes ray=1 coarse=100 lightname=big filename=base.gif savename=ray.gif");
    ASSERT_EQ(run.exit_code, 0) << run.err;
    ASSERT_GT(file_text(dir + "/big.ray").size(), 40u * 1024);
    std::remove((dir + "/big.ray").c_str());
    std::remove((dir + "/ray.gif").c_str());
    const std::string cmd = "cd '" + dir + "' && trap '' XFSZ && ulimit -f 80 && '" MORVALEN_BINARY
                            "' batch=yes 3d=yes ray=1 coarse=100 lightname=big filename=base.gif savename=ray.gif 2> err.txt";
    const int status = std::system(cmd.c_str());
    EXPECT_NE(WEXITSTATUS(status), 0);
    EXPECT_NE(file_text(dir + "/err.txt").find("OOPS, ran out of disk space. < big.ray >"), std::string::npos)
        << file_text(dir + "/err.txt");
    std::remove((dir + "/err.txt").c_str());
    std::remove((dir + "/base.gif").c_str());
    std::remove((dir + "/stopmsg.txt").c_str());  // the stop messages' log
    // Nothing is left behind: no scene, no temporary file, no image saved as if complete.
    for (const auto& entry : std::filesystem::directory_iterator(dir)) ADD_FAILURE() << entry.path();
}

TEST_F(Morvalen3D, GlassesDimTheirPaletteByTheBrightnessFactors) {
    // glasses2.map: the red eye's level in the low four bits, the blue eye's in the high four.
    const auto run = run_morvalen(dir, "batch=yes 3d=yes stereo=2 map=glasses2.map bright=50/80 interocular=3"
                                       " filename=base.gif savename=glasses.gif");
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const std::string gif = file_text(dir + "/glasses.gif");
    ASSERT_GT(gif.size(), 13u + 768);
    // The file's 8-bit components hold the 6-bit ones in their high bits.
    auto entry = [&](int i, int k) { return (uint8_t)gif[13 + 3 * (size_t)i + (size_t)k] >> 2; };
    EXPECT_EQ(entry(15, 0), 63 / 2);         // full red, halved
    EXPECT_EQ(entry(15, 2), 0);
    EXPECT_EQ(entry(240, 0), 0);
    EXPECT_EQ(entry(240, 2), (int)(63 * 0.8));  // full blue at 80 %
    // Both eyes drew: pixels with a red level and pixels with a blue level.
    const std::vector<uint16_t> picture = gif_cells(dir + "/glasses.gif");
    EXPECT_TRUE(std::any_of(picture.begin(), picture.end(), [](uint16_t p) { return (p & 0x0F) != 0; }));
    EXPECT_TRUE(std::any_of(picture.begin(), picture.end(), [](uint16_t p) { return (p & 0xF0) != 0; }));
}

TEST_F(Morvalen3D, TheImageHasTheSizeAskedForUnlessTheFileIsSmaller) {
    struct Case {
        const char* video;
        int width, height;
    } cases[] = {{"", 160, 120}, {"video=80x60", 80, 60}, {"video=320x240", 160, 120}, {"video=200x100", 160, 120}};
    for (const Case& c : cases) {
        std::remove((dir + "/land.gif").c_str());
        const auto run = run_morvalen(dir, std::string("batch=yes ") + c.video + " 3d=yes filename=base.gif savename=land.gif");
        EXPECT_EQ(run.exit_code, 0) << c.video << "\n" << run.err;
        EXPECT_EQ(gif_size(dir + "/land.gif"), std::make_pair(c.width, c.height)) << c.video;
    }
}

TEST_F(Morvalen3D, AStereoPairPutsBothEyesIntoOneTargaFile) {
    const auto run = run_morvalen(dir, "batch=yes 3d=yes stereo=4 interocular=3 fullcolor=yes lightname=pair"
                                       " filename=base.gif savename=land.gif");
    ASSERT_EQ(run.exit_code, 0) << run.err;
    const std::string targa = file_text(dir + "/pair.tga");
    ASSERT_EQ(targa.size(), 18u + 3 * 160 * 120);
    // Drawn pixels (not the background's blue 200) in each half; none in the top and bottom
    // quarters, which the half-size pictures leave.
    auto drawn = [&](int x0, int x1, int y0, int y1) {
        int n = 0;
        for (int y = y0; y < y1; y++)
            for (int x = x0; x < x1; x++) n += (uint8_t)targa[18 + 3 * ((size_t)y * 160 + (size_t)x)] != 200;
        return n;
    };
    EXPECT_GT(drawn(0, 80, 30, 90), 200);
    EXPECT_GT(drawn(80, 160, 30, 90), 200);
    EXPECT_EQ(drawn(0, 160, 0, 29), 0);
    EXPECT_EQ(drawn(0, 160, 91, 120), 0);
}

TEST_F(Morvalen3D, AMissingFileEndsTheRunWithAnError) {
    EXPECT_NE(run_morvalen(dir, "batch=yes 3d=yes filename=none.gif savename=x.gif").exit_code, 0);
}

}  // namespace
