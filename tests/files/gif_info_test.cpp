// The settings a saved file carries: the information block is written last with the total
// length of the blocks, and is found again at the end of the file or by the backward scan.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/geometry.h"
#include "engine/image.h"
#include "engine/settings.h"
#include "engine/type_index.h"
#include "engine/type_table.h"
#include "engine/entry_files.h"
#include "files/gif_info_reader.h"
#include "files/gif_writer.h"
#include "tests/support/test_engine.h"

namespace {

using namespace engine;

// Each test saves a small image through the real writer and then looks for its settings with
// find_information. The engine's settings are globals, so a test changes them between SetUp and
// save.
class GifInfo : public ::testing::Test {
protected:
    // The reset gives a 64x50 image, the size later expected in the file's screen width and in the
    // block listing. The products masked to 0..255 fill it with varied colours.
    void SetUp() override {
        dir = test_support::make_temp_dir();
        test_support::reset_engine(64, 50);
        for (int y = 0; y < 50; y++)
            for (int x = 0; x < 64; x++) put_pixel(x, y, (x * y) & 255);
    }
    void TearDown() override { test_support::remove_tree(dir); }

    std::string save(const char* name) { return test_support::save_gif(dir + "/" + name); }
    std::string dir;
};

// The total of 521 is the 504-byte record plus its GIF wrapping: 14 bytes of extension header with
// the application name, two sub-block length bytes (255 + 249 = 504) and one terminator.
TEST_F(GifInfo, ThePlainRecordIsLastAndCountsItsOwnBlock) {
    fractal_opts.maxit = 40000;
    fractal_opts.params[0] = 0.25;
    fractal_opts.outside = -3;
    geom.xxmin = -1.75;
    std::string path = save("plain.gif");

    files::FractalInfo info;
    files::InfoHolders holders;
    files::GifFileInfo file;
    ASSERT_EQ(files::find_information(path, info, holders, file), 0);
    EXPECT_EQ(std::string(info.info_id), "Fractal");
    EXPECT_EQ(info.tot_extend_len, 521);
    // The old field has 16 bits, so 40000 is held at 32767 there and the true count travels in
    // iterations32.
    EXPECT_EQ(info.iterations, 32767);
    EXPECT_EQ(info.iterations32, 40000);
    EXPECT_EQ(info.creal, 0.25);
    EXPECT_EQ(info.outside, -3);
    EXPECT_EQ(info.xmin, -1.75);
    EXPECT_EQ(info.version, 15);
    EXPECT_EQ(file.width, 64);
    EXPECT_FALSE(holders.resume_found);
    EXPECT_FALSE(holders.item_found);
}

// The formula's entry name goes in a block of its own before the record. That block holds 66 bytes
// and takes 14 + 1 + 66 + 1 = 82 in the file, so the total grows from 521 to 603.
TEST_F(GifInfo, AFormulaImageCarriesItsEntryName) {
    set_current_type(T_FORMULA_FP);
    files::entry_kinds[files::ENTRY_FORMULA].entry_name = "Mandeloid";
    std::string path = save("formula.gif");
    files::FractalInfo info;
    files::InfoHolders holders;
    files::GifFileInfo file;
    ASSERT_EQ(files::find_information(path, info, holders, file), 0);
    EXPECT_EQ(info.tot_extend_len, 603);
    ASSERT_TRUE(holders.item_found);
    EXPECT_EQ(std::string((const char*)holders.item), "Mandeloid");
    // The entry table is global, so the name is taken out again before other tests save.
    files::entry_kinds[files::ENTRY_FORMULA].entry_name.clear();
}

// With 400 foreign bytes appended, the record no longer sits at the end of the file and has to be
// found by scanning backward. Its stored length still counts just the blocks, not the junk.
TEST_F(GifInfo, JunkAfterTheRecordIsScannedOver) {
    std::string path = save("junk.gif");
    std::ofstream(path, std::ios::app | std::ios::binary) << std::string(400, 'x');
    files::FractalInfo info;
    files::InfoHolders holders;
    files::GifFileInfo file;
    ASSERT_EQ(files::find_information(path, info, holders, file), 0);
    EXPECT_EQ(std::string(info.info_id), "Fractal");
    EXPECT_EQ(info.tot_extend_len, 521);
}

// A GIF87a file has no extension blocks and so no record. The search still returns 0 and fills in
// a plasma record with the file's own width, while a file that cannot be opened gives -1.
TEST_F(GifInfo, APlainGifGetsAMadeUpPlasmaRecord) {
    run_opts.gif87a = true;
    std::string path = save("plain87.gif");
    files::FractalInfo info;
    files::InfoHolders holders;
    files::GifFileInfo file;
    ASSERT_EQ(files::find_information(path, info, holders, file), 0);
    EXPECT_EQ(std::string(info.info_id), "GIFFILE");
    EXPECT_EQ(info.fractal_type, T_PLASMA);
    EXPECT_EQ(info.iterations, 150);
    EXPECT_EQ(info.xmin, -1);
    EXPECT_EQ(info.ymax, 1);
    EXPECT_EQ(info.version, 0);
    EXPECT_EQ(info.xdots, 64);
    EXPECT_DOUBLE_EQ(file.aspect, 0.75);  // no aspect byte: the screen aspect
    EXPECT_EQ(files::find_information(dir + "/missing.gif", info, holders, file), -1);
}

}  // namespace

namespace {

// The blocks as an independent reader of the GIF layout lists them.
std::string list_blocks(const std::string& path) {
    // The tool's output is redirected to a file beside the GIF and read back whole. A failing tool
    // yields an empty string, which matches no expected listing, so the test fails instead of
    // passing quietly.
    const std::string out = path + ".blocks";
    const std::string cmd = std::string(TELLORIN_PYTHON) + " " TELLORIN_TOOLS_DIR "/gif_blocks.py " + path + " > " + out;
    if (std::system(cmd.c_str()) != 0) return "";
    std::ifstream in(out);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Fixes the order of the blocks: the image, the 66-byte item block, then the 504-byte record last,
// where the search at the end of the file expects it. The 87a file must list nothing but the
// image.
TEST_F(GifInfo, AnIndependentReaderListsTheBlocks) {
    set_current_type(T_FORMULA_FP);
    files::entry_kinds[files::ENTRY_FORMULA].entry_name = "Mandeloid";
    EXPECT_EQ(list_blocks(save("listed.gif")), "image 64 50\napp morvalen003 66\napp morvalen001 504\nend\n");
    files::entry_kinds[files::ENTRY_FORMULA].entry_name.clear();
    run_opts.gif87a = true;
    EXPECT_EQ(list_blocks(save("old.gif")), "image 64 50\nend\n");
}

}  // namespace
