// morvalen end to end: batch renders, the save name, bad arguments and signals.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "files/gif_info_reader.h"
#include "files/gif_reader.h"
#include "tests/support/file_support.h"
#include "tests/support/test_engine.h"

namespace {

namespace fs = std::filesystem;
using test_support::RunResult;
using test_support::run_morvalen;

// Returns at most n bytes. A shorter file gives a shorter string and one that can't be opened an
// empty string, so a comparison with a signature fails on the text instead of on padding zeros.
std::string read_head(const std::string& path, size_t n) {
    std::ifstream in(path, std::ios::binary);
    std::string s(n, '\0');
    in.read(s.data(), (std::streamsize)n);
    s.resize((size_t)in.gcount());
    return s;
}

// The colour indexes of a saved picture, read back through our own decoder.
std::vector<uint16_t> pixels_of(const std::string& path) {
    // The size is that of SLOW_SCENE, whose pictures are the ones compared through this function.
    // The decoder fills the engine's shared image, so the cells are handed back by value before
    // another call resets it.
    test_support::reset_engine(100, 75);
    files::decode = files::DecodeState{};
    files::decode.image_file = path;
    if (files::decode_image() != 0) return {};
    return test_support::image_cells();
}

// Each test works in a temporary directory of its own, so the numbering of default save names
// starts afresh and files of one test can't satisfy another.
class Morvalen : public ::testing::Test {
protected:
    void SetUp() override { dir = test_support::make_temp_dir(); }
    void TearDown() override { test_support::remove_tree(dir); }
    std::string dir;
};

TEST_F(Morvalen, BatchRenderSavesTheDefaultName) {
    RunResult r = run_morvalen(dir, "batch=yes");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    ASSERT_TRUE(fs::exists(dir + "/fract001.gif"));
    EXPECT_EQ(read_head(dir + "/fract001.gif", 6), "GIF89a");
    // A second run does not overwrite: it takes the next free name.
    EXPECT_EQ(run_morvalen(dir, "batch=yes maxiter=20").exit_code, 0);
    EXPECT_TRUE(fs::exists(dir + "/fract002.gif"));
}

TEST_F(Morvalen, BatchRenderWithOptionsAndSaveName) {
    RunResult r = run_morvalen(dir, "batch=yes type=julia params=0.3/0.6 maxiter=256 savename=j.gif");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_TRUE(fs::exists(dir + "/j.gif"));
    EXPECT_FALSE(fs::exists(dir + "/morvalen.tmp"));
}

TEST_F(Morvalen, BadArgumentExitsTwoWithTheOopsTextAndNoFile) {
    // A known keyword with a refused value; the second run below tries a keyword that is itself
    // unknown. Both have to end with exit code 2.
    RunResult r = run_morvalen(dir, "batch=yes maxiter=1");
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_NE(r.err.find("Oops. I couldn't understand the argument:\n  maxiter=1"), std::string::npos) << r.err;
    RunResult r2 = run_morvalen(dir, "batch=yes nosuchkeyword=3");
    EXPECT_EQ(r2.exit_code, 2);
    EXPECT_NE(r2.err.find("nosuchkeyword=3"), std::string::npos);
    for (const auto& entry : fs::directory_iterator(dir))
        EXPECT_NE(entry.path().extension(), ".gif") << entry.path();
}

// Long enough to be stopped part-way, short enough to finish afterwards.
const char* const SLOW_SCENE = "video=100x75 maxiter=300000 passes=1";

TEST_F(Morvalen, SigtermKeepsTheUnfinishedImageAndItFinishesLater) {
    EXPECT_EQ(test_support::stop_slow_render(dir, "stopped.gif"), 1);
    ASSERT_TRUE(fs::exists(dir + "/stopped.gif"));

    // The state is read from the saved file, not from the stopped process, because the file is all
    // that a later run has to go on.
    files::FractalInfo info;
    files::InfoHolders held;
    files::GifFileInfo file;
    ASSERT_EQ(files::find_information(dir + "/stopped.gif", info, held, file), 0);
    EXPECT_EQ(info.calc_status, 2);  // resumable
    EXPECT_TRUE(held.resume_found);

    // Finishing it gives the image of an uninterrupted run.
    RunResult finished = run_morvalen(dir, "batch=yes filename=stopped.gif savename=finished.gif");
    EXPECT_EQ(finished.exit_code, 0) << finished.err;
    RunResult whole = run_morvalen(dir, std::string("batch=yes savename=whole.gif ") + SLOW_SCENE);
    EXPECT_EQ(whole.exit_code, 0) << whole.err;
    // Colour indexes are compared, not file bytes, so differences outside the picture don't
    // matter. The finishing run was given no scene options: size and iteration limit have to come
    // out of stopped.gif.
    EXPECT_EQ(pixels_of(dir + "/finished.gif"), pixels_of(dir + "/whole.gif"));
}

}  // namespace
