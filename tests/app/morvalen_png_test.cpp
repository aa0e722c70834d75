// morvalen and PNG files end to end: savename=x.png writes a PNG of the same picture as the
// GIF, restoring and saving it again gives the same file, an unfinished one resumes to the
// uninterrupted image, and a damaged one ends the run with its message and exit code 2.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/palette.h"
#include "files/gif_info_reader.h"
#include "files/gif_reader.h"
#include "tests/support/file_support.h"
#include "tests/support/test_engine.h"

namespace {

namespace fs = std::filesystem;
using test_support::file_text;
using test_support::RunResult;
using test_support::run_morvalen;

// The colour indexes and palette of a saved picture, read back through our own decoder.
struct Picture {
    std::vector<uint16_t> cells;
    std::vector<uint8_t> palette;
    bool operator==(const Picture&) const = default;
};
Picture picture_of(const std::string& path) {
    test_support::reset_engine(100, 75);
    files::decode = files::DecodeState{};
    files::decode.image_file = path;
    if (files::decode_image() != 0) return {};
    Picture p{test_support::image_cells(), {}};
    p.palette.assign(&engine::palette.dac[0][0], &engine::palette.dac[0][0] + 768);
    return p;
}

class MorvalenPng : public ::testing::Test {
protected:
    void SetUp() override { dir = test_support::make_temp_dir(); }
    void TearDown() override { test_support::remove_tree(dir); }
    std::string dir;
};

const char* const SCENE = "type=julia params=0.3/0.6 maxiter=256 video=100x75 map=altern.map";

TEST_F(MorvalenPng, SavesRestoresAndSavesAgainTheSameFile) {
    RunResult png = run_morvalen(dir, std::string("batch=yes savename=scene.png ") + SCENE);
    ASSERT_EQ(png.exit_code, 0) << png.err;
    EXPECT_EQ(file_text(dir + "/scene.png").substr(0, 8), "\x89PNG\r\n\x1a\n");
    RunResult gif = run_morvalen(dir, std::string("batch=yes savename=scene.gif ") + SCENE);
    ASSERT_EQ(gif.exit_code, 0) << gif.err;
    const Picture drawn = picture_of(dir + "/scene.gif");
    ASSERT_FALSE(drawn.cells.empty());
    EXPECT_EQ(picture_of(dir + "/scene.png"), drawn) << "the PNG holds the GIF's picture";

    // Restored and saved again (in another folder: the entry is named for the file).
    fs::create_directory(dir + "/again");
    RunResult again = run_morvalen(dir, "batch=yes filename=scene.png savename=again/scene.png");
    ASSERT_EQ(again.exit_code, 0) << again.err;
    EXPECT_EQ(file_text(dir + "/again/scene.png"), file_text(dir + "/scene.png"));
    // Named alone on the command line, as a GIF can be, it is the start-up image.
    fs::create_directory(dir + "/word");
    RunResult word = run_morvalen(dir, "batch=yes scene.png savename=word/scene.png");
    ASSERT_EQ(word.exit_code, 0) << word.err;
    EXPECT_EQ(file_text(dir + "/word/scene.png"), file_text(dir + "/scene.png"));
    // And as a GIF it is the same picture.
    RunResult as_gif = run_morvalen(dir, "batch=yes filename=scene.png savename=back.gif");
    ASSERT_EQ(as_gif.exit_code, 0) << as_gif.err;
    EXPECT_EQ(picture_of(dir + "/back.gif"), drawn);
}

// Long enough to be stopped part-way, short enough to finish afterwards.
const char* const SLOW_SCENE = "video=100x75 maxiter=300000 passes=1";

TEST_F(MorvalenPng, AnUnfinishedImageResumesToTheUninterruptedImage) {
    EXPECT_EQ(test_support::stop_slow_render(dir, "stopped.png"), 1);
    ASSERT_TRUE(fs::exists(dir + "/stopped.png"));

    files::FractalInfo info;
    files::InfoHolders held;
    files::GifFileInfo file;
    ASSERT_EQ(files::find_information(dir + "/stopped.png", info, held, file), 0);
    EXPECT_EQ(info.calc_status, 2);  // resumable
    EXPECT_TRUE(held.resume_found);

    RunResult finished = run_morvalen(dir, "batch=yes filename=stopped.png savename=finished.png");
    EXPECT_EQ(finished.exit_code, 0) << finished.err;
    RunResult whole = run_morvalen(dir, std::string("batch=yes savename=whole.png ") + SLOW_SCENE);
    EXPECT_EQ(whole.exit_code, 0) << whole.err;
    const Picture done = picture_of(dir + "/finished.png");
    ASSERT_FALSE(done.cells.empty());
    EXPECT_EQ(done, picture_of(dir + "/whole.png"));
}

TEST_F(MorvalenPng, ADamagedFileEndsTheRunWithItsMessage) {
    RunResult made = run_morvalen(dir, "batch=yes savename=good.png video=100x75 maxiter=64");
    ASSERT_EQ(made.exit_code, 0) << made.err;
    const std::string bytes = file_text(dir + "/good.png");
    test_support::put_file(dir + "/cut.png", bytes.substr(0, bytes.size() / 2));
    RunResult r = run_morvalen(dir, "batch=yes filename=cut.png savename=out.png");
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_NE(r.err.find("cut.png isn't a file I can decode"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(dir + "/out.png"));
}

}  // namespace
