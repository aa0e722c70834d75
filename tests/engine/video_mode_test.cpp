// The display size of a restored image: files within the largest image keep their size;
// larger ones are reduced by whole factors that keep their shape, and the view window
// records it. The reduction is shown against a small mode, as no GIF file exceeds the limit.
#include <gtest/gtest.h>

#include <string>

#include "engine/events.h"
#include "engine/loop_state.h"
#include "engine/settings.h"
#include "engine/video_mode.h"
#include "tests/support/test_engine.h"

namespace {

using namespace engine;

struct VideoCase {
    int width, height;
    double aspect;
    int shown_width, shown_height, col_reduction, row_reduction;
    bool view_window;
    double view_reduction;
    int view_width, view_height;
};

TEST(VideoMode, FilesWithinTheLimitKeepTheirSize) {
    const VideoCase cases[] = {
        {800, 600, 0.75, 800, 600, 0, 0, false, 1.0, 0, 0},
        {2048, 1536, 0.75, 2048, 1536, 0, 0, false, 1.0, 0, 0},
        {1920, 1080, 0, 1920, 1080, 0, 0, false, 1.0, 0, 0},
        {65535, 1, 0, 65535, 1, 0, 0, false, 1.0, 0, 0},
    };
    for (const VideoCase& c : cases) {
        test_support::reset_engine();
        loop.calc_state = CALC_RESUMABLE;
        fractal_opts.view_window = true, fractal_opts.view_xdots = 320, fractal_opts.view_ydots = 200;
        VideoChoice v;
        v.width = c.width, v.height = c.height, v.aspect = c.aspect;
        EXPECT_EQ(choose_video_mode(v), 0);
        EXPECT_EQ(v.width, c.shown_width) << c.width << "x" << c.height;
        EXPECT_EQ(v.height, c.shown_height) << c.width << "x" << c.height;
        EXPECT_EQ(v.col_reduction, 0) << c.width << "x" << c.height;
        EXPECT_EQ(v.row_reduction, 0) << c.width << "x" << c.height;
        EXPECT_FALSE(fractal_opts.view_window) << c.width << "x" << c.height;
        EXPECT_EQ(fractal_opts.view_xdots, 0);
        EXPECT_EQ(loop.calc_state, CALC_RESUMABLE);  // an unfinished file stays resumable
    }
    // The kept aspect ratio: the file's, or its shape's when it gives none.
    VideoChoice v;
    v.width = 1920, v.height = 1080;
    choose_video_mode(v);
    EXPECT_DOUBLE_EQ(v.final_aspect, 0.563);
}

TEST(VideoMode, ReductionAndViewWindowBeyondTheMode) {
    const VideoCase cases[] = {
        // Every second pixel of every second row, recorded as a 1.25 reduction.
        {1024, 768, 0.75, 512, 384, 1, 1, true, 1.25, 0, 0},
        // The mode's size itself: no view window.
        {640, 480, 0.75, 640, 480, 0, 0, false, 1.0, 0, 0},
        // Smaller than the mode: its own size, no view window.
        {320, 200, 0.75, 320, 200, 0, 0, false, 1.0, 0, 0},
        // Three times too wide: the aspect adjustment thins the rows to keep its shape.
        {1920, 480, 0.1875, 640, 120, 2, 3, true, 1.0, 0, 0},
    };
    for (const VideoCase& c : cases) {
        test_support::reset_engine();
        run_opts.batch = BATCH_ON;  // no warning message in the way
        VideoChoice v;
        v.mode_width = 640, v.mode_height = 480;
        v.width = c.width, v.height = c.height, v.aspect = c.aspect;
        EXPECT_EQ(choose_video_mode(v), 0);
        EXPECT_EQ(v.width, c.shown_width) << c.width << "x" << c.height;
        EXPECT_EQ(v.height, c.shown_height) << c.width << "x" << c.height;
        EXPECT_EQ(v.col_reduction, c.col_reduction) << c.width << "x" << c.height;
        EXPECT_EQ(v.row_reduction, c.row_reduction) << c.width << "x" << c.height;
        EXPECT_EQ(fractal_opts.view_window, c.view_window) << c.width << "x" << c.height;
        if (c.view_window && c.view_width == 0) {
            EXPECT_DOUBLE_EQ(fractal_opts.view_reduction, c.view_reduction) << c.width << "x" << c.height;
        }
        EXPECT_EQ(fractal_opts.view_xdots, c.view_width) << c.width << "x" << c.height;
        EXPECT_EQ(fractal_opts.view_ydots, c.view_height) << c.width << "x" << c.height;
    }
}

std::string shown;
int show(int, const char* text) {
    shown = text;
    return 0;
}

TEST(VideoMode, AnOddShapeWarnsOutsideBatchRuns) {
    test_support::reset_engine();
    FrontEnd hooks = test_support::console_front_end();
    hooks.message_box = show;
    install_front_end(hooks);
    shown.clear();
    VideoChoice v;
    v.mode_width = 640, v.mode_height = 480;
    v.width = 1024, v.height = 768, v.aspect = 0.75;
    choose_video_mode(v);
    EXPECT_EQ(shown, "");  // the 4:3 shape needs no warning
    v = VideoChoice{};
    v.width = 300, v.height = 300, v.aspect = 1.0;
    choose_video_mode(v);
    EXPECT_EQ(shown, "");  // within the limit nothing is set
    v.mode_width = 200, v.mode_height = 200;
    v.width = 300, v.height = 300, v.aspect = 1.0;
    choose_video_mode(v);
    EXPECT_EQ(shown.rfind("Warning: <V>iew parameters are being set to non-standard values.", 0), 0u) << shown;
    shown.clear();
    run_opts.batch = BATCH_ON;
    v = VideoChoice{};
    v.mode_width = 200, v.mode_height = 200;
    v.width = 300, v.height = 300, v.aspect = 1.0;
    choose_video_mode(v);
    EXPECT_EQ(shown, "");  // batch runs are not stopped by it
    install_front_end(test_support::console_front_end());
}

}  // namespace
