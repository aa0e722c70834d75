// The image buffers: any side from 1 to 65535, one allocation per size, no display bitmap for
// a program that shows nothing, and the no-memory message (a batch run ends with exit 2)
// when the buffers cannot be had.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/events.h"
#include "engine/image.h"
#include "engine/loop_state.h"
#include "engine/settings.h"
#include "tests/support/test_engine.h"

namespace {

using namespace engine;

std::vector<std::string>& shown = test_support::shown_messages;
using test_support::capture;

class ImageMemory : public ::testing::Test {
protected:
    void SetUp() override {
        test_support::reset_engine();
        FrontEnd hooks = test_support::console_front_end();
        hooks.message_box = capture;
        install_front_end(hooks);
        shown.clear();
        dir = test_support::make_temp_dir();
    }
    void TearDown() override {
        test_support::remove_tree(dir);
        test_support::reset_engine();
    }
    std::string dir;
};

TEST_F(ImageMemory, SidesFromOneToTheGifLimit) {
    const struct { int asked_w, asked_h, w, h; } cases[] = {
        {1, 1, 1, 1}, {0, -5, 1, 1}, {65535, 1, 65535, 1}, {70000, 2, 65535, 2}, {3, 65535, 3, 65535},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(allocate_image(c.asked_w, c.asked_h), 0);
        EXPECT_EQ(image.width, c.w);
        EXPECT_EQ(image.height, c.h);
        EXPECT_GE(image.store.size(), (size_t)(c.w + 60) * (c.h + 60));
        // The last pixel of the image is there to write and read.
        put_pixel(c.w - 1, c.h - 1, 7);
        EXPECT_EQ(get_pixel(c.w - 1, c.h - 1), 7);
    }
}

TEST_F(ImageMemory, ShowingNothingKeepsNoDisplayBitmap) {
    image.keep_display = false;
    test_support::run_main_loop_with({"batch=yes", "video=120x90", "maxiter=30", "savename=" + dir + "/plain.gif"});
    EXPECT_EQ(loop.exit_code, 0);
    EXPECT_TRUE(std::filesystem::exists(dir + "/plain.gif"));
    EXPECT_EQ(image.width, 120);
    EXPECT_TRUE(image.bitmap.empty());
    EXPECT_EQ(display_bitmap(), nullptr);
    // Two bytes a cell of the store, two of the guessing plane, one per row.
    EXPECT_EQ(image_bytes(120, 90), (size_t)(120 + 60) * 150 * 2 + 120 * 90 * 2 + 150);
    EXPECT_TRUE(shown.empty());
}

// A run that starts without buffers takes them once, at the size it renders or restores.
TEST_F(ImageMemory, BuffersAreTakenOnceForTheSizeAsked) {
    const std::string made = dir + "/made.gif";
    const struct { std::vector<std::string> words; int width, height; } runs[] = {
        {{"batch=yes", "maxiter=20", "video=100x80", "savename=" + made}, 100, 80},
        {{"batch=yes", "video=cf1", "filename=" + made, "savename=" + dir + "/again.gif"}, 100, 80},
    };
    for (const auto& r : runs) {
        SCOPED_TRACE(r.words[1] + " " + r.words[2]);
        test_support::reset_engine();
        image.store.release();
        const long before = image.allocations;
        test_support::run_main_loop_with(r.words);
        EXPECT_EQ(loop.exit_code, 0);
        EXPECT_EQ(image.allocations - before, 1);
        EXPECT_EQ(image.width, r.width);
        EXPECT_EQ(image.height, r.height);
    }
}

TEST_F(ImageMemory, BuffersThatCannotBeHadEndTheBatchRun) {
    const std::string made = dir + "/made.gif";
    test_support::run_main_loop_with({"batch=yes", "video=300x300", "maxiter=20", "savename=" + made});
    ASSERT_EQ(loop.exit_code, 0);

    const std::vector<std::vector<std::string>> runs = {
        {"batch=yes", "video=1000x1000", "savename=" + dir + "/big.gif"},  // the size asked for
        {"batch=yes", "filename=" + made, "savename=" + dir + "/big.gif"},  // a file's size
    };
    for (const auto& words : runs) {
        SCOPED_TRACE(words[1]);
        test_support::reset_engine();
        FrontEnd hooks = test_support::console_front_end();
        hooks.message_box = capture;
        install_front_end(hooks);
        shown.clear();
        image_memory_ceiling = 100000;
        // A batch run reports on stderr (and in its message log, kept in the test's folder).
        const std::filesystem::path here = std::filesystem::current_path();
        std::filesystem::current_path(dir);
        ::testing::internal::CaptureStderr();
        test_support::run_main_loop_with(words);
        const std::string err = ::testing::internal::GetCapturedStderr();
        std::filesystem::current_path(here);
        EXPECT_EQ(loop.exit_code, 2);
        EXPECT_EQ(err.rfind("Allocating ", 0), 0u) << err;
        EXPECT_NE(err.find(" Bytes of far memory failed.\nAlternate disk space is also insufficient. Goodbye"),
                  std::string::npos)
            << err;
        EXPECT_FALSE(std::filesystem::exists(dir + "/big.gif"));
    }

    // Outside a batch run the image keeps the size it had.
    test_support::reset_engine(64, 48);
    image_memory_ceiling = 100000;
    EXPECT_EQ(allocate_image(1000, 1000), -1);
    EXPECT_EQ(image.width, 64);
    EXPECT_EQ(image.height, 48);
    EXPECT_FALSE(image.store.empty());
}

}  // namespace
