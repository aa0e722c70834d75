// morvalen and the image size: a restored file keeps its own size, an interrupted render
// finishes from its file at full size, and the sizes `video` accepts.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/type_index.h"
#include "files/gif_info_reader.h"
#include "tests/support/file_support.h"
#include "tests/support/test_engine.h"

namespace {

namespace fs = std::filesystem;
using test_support::gif_cells;
using test_support::gif_size;
using test_support::RunResult;
using test_support::run_morvalen;


class ImageSize : public ::testing::Test {
protected:
    void SetUp() override { dir = test_support::make_temp_dir(); }
    void TearDown() override { test_support::remove_tree(dir); }
    std::string dir;
};

// Restoring a file and saving it again gives the same picture at the same size.
TEST_F(ImageSize, RestoreAndResaveIsIdentical) {
    // Wider than 32767: rows are decoded whole, and a 16-bit potential (whose file rows are
    // twice as wide) is kept only where the file can hold it.
    for (const char* size : {"800x600", "2048x1536", "37x1", "40000x2", "40000x2 potential=255/820/150/16bit",
                             "300x2 potential=255/820/150/16bit"}) {
        SCOPED_TRACE(size);
        RunResult made = run_morvalen(dir, std::string("batch=yes maxiter=40 video=") + size + " savename=made.gif");
        ASSERT_EQ(made.exit_code, 0) << made.err;
        RunResult again = run_morvalen(dir, "batch=yes filename=made.gif savename=again.gif");
        ASSERT_EQ(again.exit_code, 0) << again.err;
        EXPECT_EQ(gif_size(dir + "/again.gif"), gif_size(dir + "/made.gif"));
        const std::vector<uint16_t> before = gif_cells(dir + "/made.gif");
        EXPECT_FALSE(before.empty());
        EXPECT_TRUE(gif_cells(dir + "/again.gif") == before);
        fs::remove(dir + "/made.gif");
        fs::remove(dir + "/again.gif");
    }
}

// Another system's video mode runs with a one-line note; a size beyond the limits is refused.
TEST_F(ImageSize, VideoValuesInMorvalen) {
    RunResult other = run_morvalen(dir, "batch=yes video=EGA10 video=40x30 maxiter=20 savename=other.gif");
    EXPECT_EQ(other.exit_code, 0) << other.err;
    EXPECT_EQ(gif_size(dir + "/other.gif"), std::make_pair(40, 30));
    EXPECT_EQ(other.err.rfind("Warning: video=ega10 ", 0), 0u) << other.err;
    EXPECT_EQ(std::count(other.err.begin(), other.err.end(), '\n'), 1) << other.err;

    RunResult beyond = run_morvalen(dir, "batch=yes video=70000x30 savename=beyond.gif");
    EXPECT_EQ(beyond.exit_code, 2);
    EXPECT_NE(beyond.err.find("  video=70000x30\n"), std::string::npos) << beyond.err;
    EXPECT_NE(beyond.err.find("\nEach side of video=WIDTHxHEIGHT is 1 to 65535 pixels.\n"), std::string::npos)
        << beyond.err;
    EXPECT_FALSE(fs::exists(dir + "/beyond.gif"));
}

// Detailed enough that every drawing mode takes a while on it.
const std::vector<std::string> SCENE = {"video=800x600", "corners=-0.76/-0.74/0.09/0.105", "maxiter=5000",
                                        "periodicity=0"};

// Run morvalen with the scene and SIGINT after `delay`; the exit code.
int interrupted_run(const std::string& dir, const std::string& passes, std::chrono::milliseconds delay) {
    std::vector<std::string> words = {"morvalen", "batch=yes", "passes=" + passes, "savename=stopped.gif"};
    words.insert(words.end(), SCENE.begin(), SCENE.end());
    const pid_t pid = fork();
    if (pid == 0) {
        std::vector<char*> argv;
        for (std::string& w : words) argv.push_back(w.data());
        argv.push_back(nullptr);
        if (chdir(dir.c_str()) != 0) _exit(99);
        execv(MORVALEN_BINARY, argv.data());
        _exit(98);
    }
    std::this_thread::sleep_for(delay);
    kill(pid, SIGINT);
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A render stopped part-way (each part of its uninterrupted time) and finished from its file
// equals the uninterrupted render.
void check_interrupted_renders(const std::string& dir, std::vector<const char*> modes,
                               std::initializer_list<double> parts) {
    for (const char* passes : modes) {
        SCOPED_TRACE(std::string("passes=") + passes);
        std::string whole_args = std::string("batch=yes savename=whole.gif passes=") + passes;
        for (const std::string& w : SCENE) whole_args += " " + w;
        const auto t0 = std::chrono::steady_clock::now();
        RunResult whole = run_morvalen(dir, whole_args);
        const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0);
        ASSERT_EQ(whole.exit_code, 0) << whole.err;
        const std::vector<uint16_t> expected = gif_cells(dir + "/whole.gif");
        for (double part : parts) {
            SCOPED_TRACE(part);
            fs::remove(dir + "/stopped.gif");
            // A busy machine may finish the render before the signal (then stop it earlier),
            // or be so slow to start it that the signal comes before there is an image to
            // keep (then stop it later).
            long delay = (long)(took.count() * part);
            int code = 0;
            for (int attempt = 0; attempt < 8; attempt++) {
                fs::remove(dir + "/stopped.gif");
                code = interrupted_run(dir, passes, std::chrono::milliseconds(delay));
                if (code == 0) delay /= 2;
                else if (code == 1 && !fs::exists(dir + "/stopped.gif")) delay = delay * 3 / 2 + 20;
                else break;
            }
            ASSERT_EQ(code, 1);
            ASSERT_TRUE(fs::exists(dir + "/stopped.gif"));
            EXPECT_EQ(gif_size(dir + "/stopped.gif"), std::make_pair(800, 600));
            RunResult finished = run_morvalen(dir, "batch=yes filename=stopped.gif savename=finished.gif");
            ASSERT_EQ(finished.exit_code, 0) << finished.err;
            EXPECT_EQ(gif_size(dir + "/finished.gif"), std::make_pair(800, 600));
            EXPECT_TRUE(gif_cells(dir + "/finished.gif") == expected);
            fs::remove(dir + "/finished.gif");
        }
        fs::remove(dir + "/whole.gif");
    }
}

// A GIF written by another program has no information record: it restores as a plasma,
// and batch mode draws that plasma afresh at the file's size, as if the picture were not
// there (plasma fills only the pixels that are still 0, so a picture left in place would
// show through).
TEST_F(ImageSize, AGifFromAnotherProgramDrawsAsAPlasma) {
    const std::string script =
        "from PIL import Image\n"
        "im = Image.new('P', (80, 60))\n"
        "im.putpalette([(i * 7) % 256 for i in range(768)])\n"
        "im.putdata([(x * 3 + y * 5) % 256 for y in range(60) for x in range(80)])\n"
        "im.save('" + dir + "/other.gif')\n";
    test_support::put_file(dir + "/make.py", script);
    if (std::system((std::string(TELLORIN_PYTHON) + " " + dir + "/make.py").c_str()) != 0)
        GTEST_SKIP() << "no interpreter with the imaging library";
    const std::vector<uint16_t> other = gif_cells(dir + "/other.gif");
    ASSERT_EQ(other.size(), 80u * 60u);

    RunResult restored = run_morvalen(dir, "batch=yes rseed=77 filename=other.gif savename=restored.gif");
    ASSERT_EQ(restored.exit_code, 0) << restored.err;
    RunResult fresh = run_morvalen(dir, "batch=yes rseed=77 type=plasma params=0/0 video=80x60 savename=fresh.gif");
    ASSERT_EQ(fresh.exit_code, 0) << fresh.err;
    const std::vector<uint16_t> picture = gif_cells(dir + "/restored.gif");
    EXPECT_EQ(picture, gif_cells(dir + "/fresh.gif"));
    EXPECT_NE(picture, other);

    files::FractalInfo info;
    files::InfoHolders held;
    files::GifFileInfo file;
    ASSERT_EQ(files::find_information(dir + "/restored.gif", info, held, file), 0);
    EXPECT_EQ(info.fractal_type, engine::T_PLASMA);
    EXPECT_EQ(info.iterations, 150);
    EXPECT_EQ(info.calc_status, 4);
}

// The drawing modes that keep their state in the picture, at three points of the render.
TEST_F(ImageSize, InterruptedRenderFinishesAtFullSize) { check_interrupted_renders(dir, {"g", "b", "2"}, {0.2, 0.5, 0.8}); }

// Every other drawing mode, at two points (fewer, to keep the suite quick), one test each so
// that they run side by side.
class InterruptedDrawingMode : public ImageSize, public ::testing::WithParamInterface<const char*> {};
TEST_P(InterruptedDrawingMode, FinishesAtFullSize) { check_interrupted_renders(dir, {GetParam()}, {0.3, 0.7}); }
INSTANTIATE_TEST_SUITE_P(EveryOtherMode, InterruptedDrawingMode, ::testing::Values("1", "3", "t", "s", "d"));

}  // namespace
