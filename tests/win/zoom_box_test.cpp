// Tests of the zoom drag: the corners after zooming in and out (a table of drags), the 5-pixel
// rule, the box on screen while dragging (inverting the strips leaves exactly the box, and
// the release leaves nothing), the flags a zoom sets, and the poll that keeps handling events
// while the box is dragged.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <deque>
#include <functional>

#include "engine/big_corners.h"
#include "engine/palette.h"
#include "tests/win/tool_fixture.h"

namespace {

using namespace tool_test;
using engine::geom;

class ZoomDragTest : public ToolFixture {};

enum Button { LEFT, RIGHT };

// A drag: press at the anchor, move through the rows, release at the last row.
void drag(Button button, int x, int y, std::vector<int> rows, bool shift = false) {
    win::begin_zoom_drag(x, y, shift);
    for (size_t i = 0; i + 1 < rows.size(); i++) win::track_zoom_drag(x + 7, rows[i]);
    const int release = rows.back();
    if (button == LEFT) win::finish_zoom_in(x + 3, release);
    else win::finish_zoom_out(x + 3, release);
}

struct DragCase {
    const char* what;
    int width, height;
    double xxmin, xxmax, yymin, yymax;     // before
    Button button;
    int x, y, release_row;
    double new_xxmin, new_xxmax, new_yymin, new_yymax;
};

const DragCase drag_cases[] = {
    {"left drag down 150 rows", 800, 600, -2.5, 1.5, -1.5, 1.5, LEFT, 100, 150, 300, -2.0, -1.0, 0.0, 0.75},
    {"left drag up: the box lies above and left of the anchor", 800, 600, -2.5, 1.5, -1.5, 1.5, LEFT, 300, 300,
     150, -2.0, -1.0, 0.0, 0.75},
    {"old steps unequal: the new ones are equal", 800, 600, -2, 2, -1, 1, LEFT, 0, 0, 300, -2.0, -2.0 + 4.0 / 3,
     0.0, 1.0},
    {"tall image", 200, 400, -1, 1, -2, 2, LEFT, 50, 100, 200, -0.5, 0.0, 0.0, 1.0},
    {"right drag of a quarter of the height", 800, 600, -2.5, 1.5, -1.5, 1.5, RIGHT, 10, 20, 170, -8.5, 7.5,
     -6.0, 6.0},
    {"right drag elsewhere, upward: the same", 800, 600, -2.5, 1.5, -1.5, 1.5, RIGHT, 500, 400, 250, -8.5, 7.5,
     -6.0, 6.0},
    {"right drag of half the height, unequal steps", 800, 600, -2, 2, -1, 1, RIGHT, 400, 100, 400, -8.0 / 3,
     8.0 / 3, -2.0, 2.0},
};

TEST_F(ZoomDragTest, CornersAfterADrag) {
    for (const DragCase& c : drag_cases) {
        SCOPED_TRACE(c.what);
        prepare(c.width, c.height, 200);
        set_corners(c.xxmin, c.xxmax, c.yymin, c.yymax);
        drag(c.button, c.x, c.y, {c.y + (c.release_row - c.y) / 2, c.release_row});
        EXPECT_NEAR(geom.xxmin, c.new_xxmin, 1e-12);
        EXPECT_NEAR(geom.xxmax, c.new_xxmax, 1e-12);
        EXPECT_NEAR(geom.yymin, c.new_yymin, 1e-12);
        EXPECT_NEAR(geom.yymax, c.new_yymax, 1e-12);
        EXPECT_EQ(geom.xx3rd, geom.xxmin);
        EXPECT_EQ(geom.yy3rd, geom.yymin);
        if (c.button == LEFT) {
            const double x_step = (geom.xxmax - geom.xxmin) / c.width, y_step = (geom.yymax - geom.yymin) / c.height;
            EXPECT_NEAR(x_step / y_step, 1.0, 1e-12);
        }
        EXPECT_FALSE(win::zoom_drag_active());
        EXPECT_FALSE(engine::image.zoom_dragging);
    }
}

TEST_F(ZoomDragTest, TheBoxKeepsTheImageProportions) {
    win::begin_zoom_drag(100, 150, false);
    win::track_zoom_drag(0, 300);  // the pointer's column does not matter
    EXPECT_EQ(win::zoom_drag.right, 100 + 200);
    EXPECT_EQ(win::zoom_drag.bottom, 300);
    win::track_zoom_drag(900, 146);  // 4 rows up: -5.33 columns, truncated toward zero
    EXPECT_EQ(win::zoom_drag.right, 95);
    win::finish_zoom_in(0, 146);
}

struct SmallCase {
    const char* what;
    int width, height, x, y, release_row, release_column_offset;
    bool zooms;
};

const SmallCase small_cases[] = {
    {"5 rows high, 6 wide", 800, 600, 100, 100, 105, 0, false},
    {"6 rows high, 8 wide", 800, 600, 100, 100, 106, 0, true},
    {"5 rows up", 800, 600, 100, 100, 95, 0, false},
    {"the pointer moved only sideways", 800, 600, 100, 100, 100, 300, false},
    {"30 rows high but 5 wide on a tall image", 50, 300, 10, 10, 40, 0, false},
    {"36 rows high, 6 wide on a tall image", 50, 300, 10, 10, 46, 0, true},
};

TEST_F(ZoomDragTest, BoxesOfFivePixelsOrLessChangeNothing) {
    for (const SmallCase& c : small_cases) {
        for (Button button : {LEFT, RIGHT}) {
            SCOPED_TRACE(std::string(c.what) + (button == LEFT ? " (in)" : " (out)"));
            prepare(c.width, c.height, 100);
            set_corners(-2.5, 1.5, -1.5, 1.5);
            engine::loop.calc_state = engine::CALC_COMPLETE;
            win::begin_zoom_drag(c.x, c.y, false);
            if (button == LEFT) win::finish_zoom_in(c.x + c.release_column_offset, c.release_row);
            else win::finish_zoom_out(c.x + c.release_column_offset, c.release_row);
            const bool changed = geom.xxmin != -2.5 || geom.xxmax != 1.5 || geom.yymin != -1.5 || geom.yymax != 1.5;
            EXPECT_EQ(changed, c.zooms);
            EXPECT_EQ(engine::flags.start_image, c.zooms ? 1 : 0);
            EXPECT_EQ(engine::loop.calc_state, c.zooms ? engine::CALC_CHANGED : engine::CALC_COMPLETE);
            EXPECT_FALSE(win::zoom_drag_active());
            EXPECT_EQ(grid.count(), 0);
        }
    }
}

// After every move exactly the box from the anchor to the corner is inverted, whichever way
// the pointer goes (also above the anchor and outside the window); after the release nothing.
TEST_F(ZoomDragTest, OnlyTheBoxIsInvertedWhileDragging) {
    prepare(200, 150, 300);
    const int ax = 120, ay = 60;
    win::begin_zoom_drag(ax, ay, false);
    EXPECT_EQ(grid.count(), 0);
    EXPECT_EQ(captures, 1);
    for (int row : {90, 100, 70, 60, 40, 10, -60, 130, 61, 59}) {
        SCOPED_TRACE(row);
        win::track_zoom_drag(0, row);
        const int corner = ax + (row - ay) * 200 / 150;
        EXPECT_EQ(win::zoom_drag.right, corner);
        EXPECT_TRUE(grid.shows_box(ax, ay, corner, row));
    }
    win::finish_zoom_in(0, 59);
    EXPECT_EQ(grid.count(), 0);
    EXPECT_EQ(captures, 0);
}

TEST_F(ZoomDragTest, ReleasedAwayFromTheLastMoveTheBoxIsStillErased) {
    prepare(200, 150, 300);
    win::begin_zoom_drag(20, 20, false);
    win::track_zoom_drag(0, 80);
    win::finish_zoom_in(0, 100);  // no move reported for row 100
    EXPECT_EQ(grid.count(), 0);
    // The zoom is the box at the release point: 80 rows from row 20.
    EXPECT_NEAR(geom.yymax - geom.yymin, 3.0 * 80 / 150, 1e-12);
}

TEST_F(ZoomDragTest, WithShiftTheBoxStartsAtTheWindowOrigin) {
    prepare(200, 150, 300);
    win::begin_zoom_drag(50, 30, true);
    EXPECT_TRUE(grid.shows_box(0, 0, 50, 30));  // drawn at once, to the pointer
    win::track_zoom_drag(0, 60);
    EXPECT_TRUE(grid.shows_box(0, 0, 80, 60));
    win::finish_zoom_in(0, 60);
    EXPECT_EQ(grid.count(), 0);
    set_corners(-2.5, 1.5, -1.5, 1.5);
}

TEST_F(ZoomDragTest, AZoomKeepsThePaletteAndStartsAnImage) {
    engine::palette.dac[7][1] = 33;
    std::memset(engine::palette.saved, 0, sizeof engine::palette.saved);
    engine::loop.calc_state = engine::CALC_RESUMABLE;
    drag(LEFT, 100, 100, {200});
    EXPECT_TRUE(engine::loop.palette_with_params);
    EXPECT_EQ(std::memcmp(engine::palette.saved, engine::palette.dac, sizeof engine::palette.saved), 0);
    EXPECT_EQ(engine::flags.start_image, 1);
    EXPECT_EQ(engine::loop.calc_state, engine::CALC_CHANGED);
}

std::vector<std::string> titles;

TEST_F(ZoomDragTest, TheTitleSaysZoomingDuringTheDragAndNotAfterANoOp) {
    engine::FrontEnd entries = test_support::console_front_end();
    entries.set_title = [](const char* title) { titles.push_back(title); };
    engine::install_front_end(entries);
    titles.clear();
    engine::set_title_state(1);
    win::begin_zoom_drag(100, 100, false);
    ASSERT_EQ(titles.size(), 2u);
    EXPECT_EQ(titles[1], "Tellorin (zooming)");
    EXPECT_TRUE(engine::image.zoom_dragging);
    win::finish_zoom_in(100, 103);
    EXPECT_EQ(titles.back(), "Tellorin (calculating)");
}

TEST_F(ZoomDragTest, MovesAndReleasesWithoutADragDoNothing) {
    win::track_zoom_drag(300, 300);
    win::finish_zoom_in(300, 300);
    win::finish_zoom_out(300, 300);
    EXPECT_EQ(grid.count(), 0);
    EXPECT_EQ(engine::flags.start_image, 0);
    EXPECT_EQ(geom.xxmin, -2.5);
}

TEST_F(ZoomDragTest, ASecondButtonDuringADragKeepsTheBox) {
    win::begin_zoom_drag(100, 100, false);
    win::track_zoom_drag(0, 160);
    win::begin_zoom_drag(400, 400, false);
    EXPECT_EQ(win::zoom_drag.left, 100);
    EXPECT_TRUE(grid.shows_box(100, 100, 180, 160));
    win::finish_zoom_out(0, 160);
    EXPECT_EQ(grid.count(), 0);
}

// --- The poll during a drag: scripted events stand for the window's messages.

std::deque<std::function<void()>> events;

int run_one() {
    if (events.empty()) return 0;
    auto event = events.front();
    events.pop_front();
    event();
    return 1;
}

class PollDuringDragTest : public ToolFixture {
protected:
    void SetUp() override {
        ToolFixture::SetUp();
        events.clear();
        engine::FrontEnd entries = test_support::console_front_end();
        entries.pump_one = run_one;
        entries.wait_one = [] { return run_one() ? 1 : -1; };
        engine::install_front_end(entries);
    }
};

TEST_F(PollDuringDragTest, ThePollHandlesEventsUntilTheButtonIsReleased) {
    events = {[] { win::begin_zoom_drag(100, 100, false); }, [] { win::track_zoom_drag(0, 150); },
              [] { win::track_zoom_drag(0, 250); }, [] { win::finish_zoom_in(0, 250); }, [] {}};
    EXPECT_NE(engine::poll_events(false), 0);  // the zoom asks for a new image
    EXPECT_EQ(events.size(), 1u);              // and the event after the release waits
    EXPECT_FALSE(win::zoom_drag_active());
    EXPECT_EQ(engine::check_interrupt(), -1);
}

TEST_F(PollDuringDragTest, WithoutADragThePollHandlesOneEvent) {
    events = {[] {}, [] {}};
    EXPECT_EQ(engine::poll_events(false), 0);
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(PollDuringDragTest, ATooSmallBoxLetsTheCalculationGoOn) {
    events = {[] { win::begin_zoom_drag(100, 100, false); }, [] { win::finish_zoom_in(0, 102); }};
    EXPECT_EQ(engine::check_interrupt(), 0);
    EXPECT_TRUE(events.empty());
}

TEST_F(PollDuringDragTest, EventsEndingDuringADragEndTheRun) {
    events = {[] { win::begin_zoom_drag(100, 100, false); }};
    engine::poll_events(false);
    EXPECT_EQ(engine::flags.quit_requested, 1);
}

}  // namespace

// With arbitrary precision the box is placed in the big corners: a window 1e-30 high at
// y = 1, where the doubles of the corners are all the same number, still zooms by the box.
TEST_F(ZoomDragTest, ZoomingGoesOnPastWhatADoubleHolds) {
    using namespace engine;
    prepare(800, 600, 200);
    set_corners(-2.5, 1.5, -1.5, 1.5);
    set_big_window();
    const double height = big_span(BIG_YYMIN, BIG_YYMAX);
    // The box of the first drag case: columns 100..300, rows 150..300 of 800 x 600.
    drag(LEFT, 100, 150, {225, 300});
    EXPECT_NEAR(big_span(BIG_YYMIN, BIG_YYMAX) / height, 150.0 / 600, 1e-12);
    EXPECT_NEAR(big_span(BIG_XXMIN, BIG_XXMAX) / height, 200.0 / 600, 1e-12);
    EXPECT_NEAR(big_span(BIG_XXMIN, BIG_XX3RD), 0.0, 1e-60);
    // The box's left side is 100 row steps right of the old one, its top 150 rows below the old top.
    EXPECT_NEAR(big_span_to(BIG_LEFT, BIG_XXMIN, false) / height, 100.0 / 600, 1e-12);
    EXPECT_NEAR(big_span_to(BIG_TOP, BIG_YYMAX, true) / height, 150.0 / 600, 1e-12);
    // Zooming out by the same box height goes back to the old height.
    const double small = big_span(BIG_YYMIN, BIG_YYMAX);
    drag(RIGHT, 400, 100, {250, 250});
    EXPECT_NEAR(big_span(BIG_YYMIN, BIG_YYMAX) / small, 600.0 / 150, 1e-12);
    clear_precision();
}
