// Tests of the zoom bar: the slider codes and their limits, the preview rectangle on screen
// (exactly one outline, the old one removed), reset, the zoom it applies, its keys, and
// opening and closing with the settings it stores.
#include <gtest/gtest.h>

#include "engine/big_corners.h"
#include "tests/win/tool_fixture.h"
#include "win/tools.h"

namespace {

using namespace tool_test;
using namespace win;

class ZoomBarTest : public ToolFixture {};

TEST_F(ZoomBarTest, OpeningCentresThePreviewAndStoresTheState) {
    stored["ZoomBoxPosition"] = "-50, 20";
    open_zoom_bar();
    EXPECT_TRUE(zoom_bar.open);
    EXPECT_TRUE(tools.exists[ZOOM_BAR]);
    EXPECT_EQ(stored["ZoomBoxOpen"], "True");
    EXPECT_EQ(zoom_bar.centre_x, 400);
    EXPECT_EQ(zoom_bar.centre_y, 300);
    EXPECT_EQ(zoom_bar_value(), 0);
    EXPECT_EQ(tools.text(ZOOM_BAR, CTL_ZOOM_PERCENT), "0%");
    ASSERT_EQ(tools.moves[ZOOM_BAR].size(), 1u);
    EXPECT_EQ(tools.moves[ZOOM_BAR][0], std::make_pair(-50, 20));
    EXPECT_EQ(stored["ZoomBoxPosition"], "-50, 20");
    EXPECT_EQ(tools.focus_returns, 1);
    zoom_bar_moved(7, 8);
    EXPECT_EQ(stored["ZoomBoxPosition"], "7, 8");
}

TEST_F(ZoomBarTest, TheTopGivesMinus100AndAHundredthOfTheImage) {
    open_zoom_bar();
    zoom_bar_scroll(SLIDER_TOP, 0);
    EXPECT_EQ(zoom_bar_value(), -100);
    EXPECT_EQ(tools.slider, -100);
    EXPECT_EQ(tools.text(ZOOM_BAR, CTL_ZOOM_PERCENT), "-100%");
    // f = 0.01: half sizes 4 and 3 around (400, 300), one pixel more on each side.
    EXPECT_TRUE(grid.shows_outline(395, 296, 405, 304));
}

struct ScrollCase {
    int start, code, thumb, expected;
};

const ScrollCase scroll_cases[] = {
    {0, SLIDER_LINE_UP, 0, -1},       {0, SLIDER_LINE_DOWN, 0, 1},        {10, SLIDER_PAGE_UP, 0, -11},
    {10, SLIDER_PAGE_DOWN, 0, 31},    {90, SLIDER_PAGE_DOWN, 0, 100},     {-95, SLIDER_PAGE_UP, 0, -100},
    {-100, SLIDER_LINE_UP, 0, -100},  {5, SLIDER_BOTTOM, 0, 100},         {0, SLIDER_THUMB_TRACK, 37, 37},
    {3, SLIDER_THUMB_POSITION, -250, -100}, {1, SLIDER_LINE_UP, 0, 0},
};

TEST_F(ZoomBarTest, SliderCodesMoveTheValueWithinItsLimits) {
    open_zoom_bar();
    for (const ScrollCase& c : scroll_cases) {
        SCOPED_TRACE(testing::Message() << c.start << " code " << c.code);
        zoom_bar_scroll(SLIDER_THUMB_POSITION, c.start);
        zoom_bar_scroll(c.code, c.thumb);
        EXPECT_EQ(zoom_bar_value(), c.expected);
        EXPECT_EQ(tools.slider, c.expected);
        EXPECT_EQ(tools.text(ZOOM_BAR, CTL_ZOOM_PERCENT), std::to_string(c.expected) + "%");
        if (c.expected == 0) {
            EXPECT_EQ(grid.count(), 0);
        } else {
            PreviewRect r = preview_rectangle(c.expected);
            EXPECT_TRUE(grid.shows_outline(r.left, r.top, r.right, r.bottom));
        }
    }
}

TEST_F(ZoomBarTest, PreviewRectangles) {
    zoom_bar.centre_x = 400, zoom_bar.centre_y = 300;
    PreviewRect half = preview_rectangle(50);  // f = 0.505: 202 and 151 (151.5 truncated)
    EXPECT_EQ(half.left, 197);
    EXPECT_EQ(half.top, 148);
    EXPECT_EQ(half.right, 603);
    EXPECT_EQ(half.bottom, 452);
    PreviewRect out = preview_rectangle(-50);
    EXPECT_EQ(out.left, half.left);
    EXPECT_EQ(out.bottom, half.bottom);
    prepare(801, 601, 100);  // integer halves of the image size
    zoom_bar.centre_x = 400, zoom_bar.centre_y = 300;
    PreviewRect whole = preview_rectangle(0);
    EXPECT_EQ(whole.left, -1);
    EXPECT_EQ(whole.right, 801);
    EXPECT_EQ(whole.bottom, 601);
}

TEST_F(ZoomBarTest, ResetTakesThePreviewBack) {
    open_zoom_bar();
    zoom_bar_scroll(SLIDER_THUMB_TRACK, -60);
    ASSERT_GT(grid.count(), 0);
    zoom_bar.centre_x = 10;
    reset_zoom_bar();
    EXPECT_EQ(grid.count(), 0);
    EXPECT_EQ(zoom_bar_value(), 0);
    EXPECT_EQ(tools.slider, 0);
    EXPECT_EQ(tools.text(ZOOM_BAR, CTL_ZOOM_PERCENT), "0%");
    EXPECT_EQ(zoom_bar.centre_x, 400);
    reset_zoom_bar();  // at 0 nothing is drawn
    EXPECT_EQ(grid.count(), 0);
}

struct ApplyCase {
    int value;
    double xxmin, xxmax, yymin, yymax;
};

// Centre pixel (400, 300) is (-0.5, 0); half ranges 2 and 1.5 times g.
const ApplyCase apply_cases[] = {
    {-100, -0.52, -0.48, -0.015, 0.015},
    {-50, -0.5 - 2 * 0.505, -0.5 + 2 * 0.505, -1.5 * 0.505, 1.5 * 0.505},
    {50, -0.5 - 2 / 0.505, -0.5 + 2 / 0.505, -1.5 / 0.505, 1.5 / 0.505},
    {100, -0.5 - 2 / 0.01, -0.5 + 2 / 0.01, -1.5 / 0.01, 1.5 / 0.01},
};

TEST_F(ZoomBarTest, ApplyZoomsToThePreview) {
    for (const ApplyCase& c : apply_cases) {
        SCOPED_TRACE(c.value);
        prepare(800, 600, 100);
        set_corners(-2.5, 1.5, -1.5, 1.5);
        engine::geom.delxx = engine::geom.delyy = 0.005;
        win::display.scroll_x_offset = 150;  // the picture does not move: the preview is where it shows
        win::display.scroll_y_offset = 40;
        open_zoom_bar();
        zoom_bar_scroll(SLIDER_THUMB_POSITION, c.value);
        apply_zoom_bar();
        EXPECT_NEAR(engine::geom.xxmin, c.xxmin, 1e-9);
        EXPECT_NEAR(engine::geom.xxmax, c.xxmax, 1e-9);
        EXPECT_NEAR(engine::geom.yymin, c.yymin, 1e-9);
        EXPECT_NEAR(engine::geom.yymax, c.yymax, 1e-9);
        EXPECT_EQ(engine::geom.xx3rd, engine::geom.xxmin);
        EXPECT_EQ(engine::geom.yy3rd, engine::geom.yymin);
        EXPECT_EQ(engine::flags.restart_level, 1);
        EXPECT_EQ(engine::loop.calc_state, engine::CALC_CHANGED);
        EXPECT_EQ(zoom_bar_value(), 0);  // the bar is back at 0, the preview gone
        EXPECT_EQ(grid.count(), 0);
    }
}

TEST_F(ZoomBarTest, ApplyAtZeroDoesNothing) {
    engine::loop.calc_state = engine::CALC_COMPLETE;
    open_zoom_bar();
    apply_zoom_bar();
    EXPECT_EQ(engine::geom.xxmin, -2.5);
    EXPECT_EQ(engine::flags.restart_level, 0);
    EXPECT_EQ(engine::loop.calc_state, engine::CALC_COMPLETE);
}

TEST_F(ZoomBarTest, EscResetsEnterAndDoubleClickApply) {
    open_zoom_bar();
    zoom_bar_scroll(SLIDER_PAGE_UP, 0);
    EXPECT_FALSE(zoom_bar_key(27));  // the slider still sees Esc
    EXPECT_EQ(zoom_bar_value(), 0);
    EXPECT_EQ(engine::flags.restart_level, 0);
    EXPECT_FALSE(zoom_bar_key('A'));

    zoom_bar_scroll(SLIDER_PAGE_UP, 0);
    EXPECT_TRUE(zoom_bar_key(13));
    EXPECT_EQ(engine::flags.restart_level, 1);
    EXPECT_EQ(zoom_bar_value(), 0);

    engine::flags.restart_level = 0;
    zoom_bar_scroll(SLIDER_PAGE_DOWN, 0);
    zoom_bar_double_click();
    EXPECT_EQ(engine::flags.restart_level, 1);
    EXPECT_EQ(grid.count(), 0);
}

TEST_F(ZoomBarTest, ClosingErasesThePreviewAndStoresTheState) {
    open_zoom_bar();
    zoom_bar_scroll(SLIDER_THUMB_TRACK, -30);
    zoom_bar_close_requested();
    EXPECT_TRUE(tools.exists[ZOOM_BAR]);
    close_pending_tools();
    EXPECT_FALSE(tools.exists[ZOOM_BAR]);
    EXPECT_FALSE(zoom_bar.open);
    EXPECT_EQ(zoom_bar_value(), 0);
    EXPECT_EQ(grid.count(), 0);
    EXPECT_EQ(stored["ZoomBoxOpen"], "False");

    open_zoom_bar();
    open_zoom_bar();  // a second call asks it to close
    EXPECT_TRUE(zoom_bar.close_request);
    close_pending_tools();
    EXPECT_FALSE(zoom_bar.open);
}

TEST_F(ZoomBarTest, ABarThatCannotBeMadeIsReported) {
    tools.fail_create = true;
    open_zoom_bar();
    ASSERT_EQ(tools.warnings.size(), 1u);
    EXPECT_EQ(tools.warnings[0], "Error Opening Zoom Bar");
    EXPECT_FALSE(zoom_bar.open);
    EXPECT_EQ(stored.count("ZoomBoxOpen"), 0u);
}

}  // namespace

// With arbitrary precision the zoom is made in the big corners: a window 1e-30 high at y = 1,
// whose corners are one and the same double, still zooms to the preview.
TEST_F(ZoomBarTest, ApplyZoomsInTheBigCornersPastWhatADoubleHolds) {
    using namespace engine;
    prepare(800, 600, 100);
    set_corners(-2.5, 1.5, -1.5, 1.5);
    set_big_window();
    const double width = big_span(BIG_XXMIN, BIG_XXMAX), height = big_span(BIG_YYMIN, BIG_YYMAX);
    open_zoom_bar();
    zoom_bar.centre_x = 200, zoom_bar.centre_y = 150;  // the preview moved up and left
    zoom_bar_scroll(SLIDER_THUMB_POSITION, -50);        // g = 0.505
    apply_zoom_bar();
    EXPECT_TRUE(big_on());
    const double g = 0.505;
    EXPECT_NEAR(big_span(BIG_XXMIN, BIG_XXMAX) / width, 800 * g / 799, 1e-12);
    EXPECT_NEAR(big_span(BIG_YYMIN, BIG_YYMAX) / height, 600 * g / 599, 1e-12);
    EXPECT_NEAR(big_span(BIG_XXMIN, BIG_XX3RD), 0.0, 1e-60);
    EXPECT_NEAR(big_span(BIG_YYMIN, BIG_YY3RD), 0.0, 1e-60);
    // The new window's centre is the preview's: 200 of 799 column steps right of the old left
    // side, 150 of 599 row steps below the old top.
    const double centre_x = (big_span_to(BIG_LEFT, BIG_XXMIN, false) + big_span_to(BIG_LEFT, BIG_XXMAX, false)) / 2;
    EXPECT_NEAR(centre_x / width, 200.0 / 799, 1e-12);
    const double centre_y = (big_span_to(BIG_TOP, BIG_YYMIN, true) + big_span_to(BIG_TOP, BIG_YYMAX, true)) / 2;
    EXPECT_NEAR(centre_y / height, 150.0 / 599, 1e-12);
    EXPECT_EQ(loop.calc_state, CALC_CHANGED);
    clear_precision();
}
