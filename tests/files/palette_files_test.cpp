// Palette files: loading with the 0..255 to 6-bit rule, short files, comments, and writing
// (a failed write keeps the file it was to replace).
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/palette.h"
#include "engine/settings.h"
#include "files/palette_files.h"
#include "tests/support/test_engine.h"

namespace {

using namespace engine;

class PaletteFiles : public ::testing::Test {
protected:
    void SetUp() override {
        dir = test_support::make_temp_dir();
        test_support::reset_engine();
    }
    void TearDown() override { test_support::remove_tree(dir); }
    std::string dir;
};

TEST_F(PaletteFiles, LoadsSixteenLinesAndFillsTheRest) {
    std::ofstream out(dir + "/short.map");
    out << "255 128 3\n";
    out << "252 4 1   ; a comment after the numbers\n";
    for (int i = 2; i < 16; i++) out << i * 16 << " " << i << " 0\n";
    out.close();
    ASSERT_EQ(files::load_palette_file(dir + "/short"), 0);  // ".map" is added
    EXPECT_EQ(palette.dac[0][0], 63);
    EXPECT_EQ(palette.dac[0][1], 32);
    EXPECT_EQ(palette.dac[0][2], 0);
    EXPECT_EQ(palette.dac[1][0], 63);
    EXPECT_EQ(palette.dac[1][1], 1);
    EXPECT_EQ(palette.dac[15][0], 60);
    for (int i = 16; i < 256; i++)
        for (int k = 0; k < 3; k++) ASSERT_EQ(palette.dac[i][k], 40) << i;
    EXPECT_EQ(engine::run_opts.colour_state, 2);
}

TEST_F(PaletteFiles, MissingFileLeavesThePaletteAndReportsIt) {
    uint8_t before = palette.dac[9][2];
    EXPECT_EQ(files::load_palette_file(dir + "/nothing.map"), 1);
    EXPECT_EQ(palette.dac[9][2], before);
}

TEST_F(PaletteFiles, WrittenFilesLoadBackWithEntryZeroBlack) {
    for (int i = 0; i < 256; i++)
        for (int k = 0; k < 3; k++) palette.dac[i][k] = (uint8_t)((i + 17 * k) & 63);
    palette.dac[0][0] = 50;
    uint8_t written[256][3];
    std::memcpy(written, palette.dac, sizeof written);
    ASSERT_EQ(files::write_palette_file(dir + "/mine"), 0);
    std::memset(palette.dac, 0, sizeof palette.dac);
    ASSERT_EQ(files::load_palette_file(dir + "/mine.map"), 0);
    EXPECT_EQ(palette.dac[0][0], 0);
    for (int i = 1; i < 256; i++)
        for (int k = 0; k < 3; k++) ASSERT_EQ(palette.dac[i][k], written[i][k]) << i;
}

// A palette that cannot be written whole (here the file size limit stops it part-way, as a
// full disk would) leaves the file it was to replace as it was, and nothing else behind.
TEST_F(PaletteFiles, FailedWriteKeepsTheOldFile) {
    std::ofstream(dir + "/mine.map") << "1 2 3\n";
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 1000;  // a palette file takes about 3 KB
    setrlimit(RLIMIT_FSIZE, &small);
    const int result = files::write_palette_file(dir + "/mine");
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, old_handler);

    EXPECT_EQ(result, -1);
    std::ifstream in(dir + "/mine.map");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "1 2 3\n");
    int files_left = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir)) files_left++;
    EXPECT_EQ(files_left, 1);
}

TEST_F(PaletteFiles, OtherExtensionsAreUsedAsGiven) {
    std::ofstream(dir + "/colours.pal") << "4 8 12\n";
    ASSERT_EQ(files::load_palette_file(dir + "/colours.pal"), 0);
    EXPECT_EQ(palette.dac[0][2], 3);
}

}  // namespace

namespace {

TEST(PaletteData, EveryShippedPaletteLoads) {
    const char* names[] = {"defaultw", "altern", "glasses1", "glasses2", "grid",
                           "froth3", "froth6", "froth316", "froth616"};
    for (const char* name : names) {
        EXPECT_EQ(files::load_palette_file(std::string(TELLORIN_SOURCE_DATA_DIR) + "/" + name), 0) << name;
    }
    // The shipped default is the built-in table.
    ASSERT_EQ(files::load_palette_file(std::string(TELLORIN_SOURCE_DATA_DIR) + "/defaultw.map"), 0);
    for (int i = 0; i < 256; i++)
        for (int k = 0; k < 3; k++) ASSERT_EQ(engine::palette.dac[i][k], engine::default_palette[i][k] >> 2) << i;
}

}  // namespace
