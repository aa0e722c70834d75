// Tests of the coordinate box: the values in each format (a table of pointer positions), the
// menu's marks and labels per mode, opening and closing through the close request, and the
// settings it stores.
#include <gtest/gtest.h>

#include "tests/win/tool_fixture.h"
#include "win/tools.h"

namespace {

using namespace tool_test;
using namespace win;

// Checks the coordinate box against recorded calls: tools holds its texts, marks, enabled items,
// moves and warnings, stored the settings, and menu_checks the main menu's marks.
// format_coordinates turns a pixel into two texts from the corner and steps in engine::geom, and
// show_pointer_coordinates puts them into the open box. toggle_coordinate_box opens at once, but
// on an open box it only raises close_request; close_pending_tools then destroys it, so a test has
// to call that before it can open the box again. Mode and unit live in coordinate_box and outlast
// the window.
class CoordinateBoxTest : public ToolFixture {};

// One pointer position with its geometry and the two expected texts: x and y, radius and angle, or
// the bare pixel numbers, depending on mode.
struct FormatCase {
    const char* what;
    double xxmin, yymax, delxx, delyy;
    int mode, unit, c, r;
    const char* first;
    const char* second;
};

// With xxmin -10, yymax 10 and unit steps, pixel (c, r) is the point (c - 10, 10 - r).
const FormatCase format_cases[] = {
    {"rectangular", -2, 1.5, 0.005, 0.005, ITEM_RECTANGULAR, ITEM_DEGREES, 100, 50, "-1.5", "+1.25"},
    {"rectangular, eight digits", 0, 0, 1.0 / 3, 1.0 / 3, ITEM_RECTANGULAR, ITEM_DEGREES, 1, 2, "+0.33333333",
     "-0.66666667"},
    {"rectangular origin", -10, 10, 1, 1, ITEM_RECTANGULAR, ITEM_DEGREES, 10, 10, "+0", "+0"},
    {"polar origin", -10, 10, 1, 1, ITEM_POLAR, ITEM_DEGREES, 10, 10, "+0", "+0"},
    {"polar, within 1e-10 of the origin", 1e-11, 0, 0, 0, ITEM_POLAR, ITEM_RADIANS, 0, 0, "+0", "+0"},
    {"polar, just outside", 1e-9, 0, 0, 0, ITEM_POLAR, ITEM_RADIANS, 0, 0, "+1e-09", "+0"},
    {"polar degrees, up", -10, 10, 1, 1, ITEM_POLAR, ITEM_DEGREES, 10, 9, "+1", "+90"},
    {"polar radians, up", -10, 10, 1, 1, ITEM_POLAR, ITEM_RADIANS, 10, 9, "+1", "+1.5707963"},
    {"polar grad, up", -10, 10, 1, 1, ITEM_POLAR, ITEM_GRAD, 10, 9, "+1", "+100"},
    {"polar degrees, left", -10, 10, 1, 1, ITEM_POLAR, ITEM_DEGREES, 9, 10, "+1", "+180"},
    {"polar degrees, down", -10, 10, 1, 1, ITEM_POLAR, ITEM_DEGREES, 10, 12, "+2", "-90"},
    {"polar radians, (3, 4)", -10, 10, 1, 1, ITEM_POLAR, ITEM_RADIANS, 13, 6, "+5", "+0.92729522"},
    {"pixel, outside the image", -10, 10, 1, 1, ITEM_PIXEL, ITEM_DEGREES, -5, 1234, "-5", "1234"},
};

TEST_F(CoordinateBoxTest, ValuesInEachFormat) {
    for (const FormatCase& c : format_cases) {
        SCOPED_TRACE(c.what);
        // The geometry is global, so each case sets all four values and inherits nothing from the
        // one before.
        engine::geom.xxmin = c.xxmin, engine::geom.yymax = c.yymax;
        engine::geom.delxx = c.delxx, engine::geom.delyy = c.delyy;
        CoordinateTexts t = format_coordinates(c.mode, c.unit, c.c, c.r);
        // Exact text is compared, including the plus sign that rectangular and polar values carry,
        // even for zero. Pixel numbers have none.
        EXPECT_EQ(t.first, c.first);
        EXPECT_EQ(t.second, c.second);
    }
}

TEST_F(CoordinateBoxTest, MouseMovesShowTheValuesOnlyWhileOpen) {
    engine::geom.xxmin = -10, engine::geom.yymax = 10, engine::geom.delxx = engine::geom.delyy = 1;
    show_pointer_coordinates(3, 4);
    // While the box is closed the call must write no text at all.
    EXPECT_TRUE(tools.texts.empty());
    toggle_coordinate_box();
    show_pointer_coordinates(3, 4);
    // Pixel (3, 4) is the point (-10 + 3, 10 - 4), that is -7 and +6.
    EXPECT_EQ(tools.text(COORDINATE_BOX, CTL_FIRST_VALUE), "-7");
    EXPECT_EQ(tools.text(COORDINATE_BOX, CTL_SECOND_VALUE), "+6");
}

TEST_F(CoordinateBoxTest, OpeningMarksTheMenusAndStoresTheState) {
    toggle_coordinate_box();
    EXPECT_TRUE(coordinate_box_open());
    EXPECT_TRUE(tools.exists[COORDINATE_BOX]);
    EXPECT_EQ(stored["CoordinateBoxOpen"], "True");
    EXPECT_TRUE(menu_checks[1002]);
    EXPECT_TRUE(tools.checked[ITEM_RECTANGULAR]);
    EXPECT_TRUE(tools.checked[ITEM_DEGREES]);
    EXPECT_FALSE(tools.checked[ITEM_POLAR]);
    // Units apply to angles, so they are grayed in every mode but polar. The mark on degrees stays
    // all the same.
    for (int item : {ITEM_RADIANS, ITEM_DEGREES, ITEM_GRAD}) EXPECT_FALSE(tools.enabled[item]);
    EXPECT_EQ(tools.text(COORDINATE_BOX, CTL_FIRST_LABEL), "x");
    EXPECT_EQ(tools.text(COORDINATE_BOX, CTL_SECOND_LABEL), "y");
    EXPECT_TRUE(tools.moves[COORDINATE_BOX].empty());  // no position stored
}

TEST_F(CoordinateBoxTest, TheMenuSetsModeUnitMarksAndLabels) {
    toggle_coordinate_box();
    coordinate_box_command(ITEM_POLAR);
    EXPECT_EQ(coordinate_box.mode, ITEM_POLAR);
    EXPECT_TRUE(tools.checked[ITEM_POLAR]);
    EXPECT_FALSE(tools.checked[ITEM_RECTANGULAR]);
    for (int item : {ITEM_RADIANS, ITEM_DEGREES, ITEM_GRAD}) EXPECT_TRUE(tools.enabled[item]);
    EXPECT_EQ(tools.text(COORDINATE_BOX, CTL_FIRST_LABEL), "|z|");
    EXPECT_EQ(tools.text(COORDINATE_BOX, CTL_SECOND_LABEL), "\xC3\x98");

    // Choosing a unit leaves the mode alone: the polar mark is checked again below to show that
    // the two groups of marks are independent.
    coordinate_box_command(ITEM_GRAD);
    EXPECT_EQ(coordinate_box.unit, ITEM_GRAD);
    EXPECT_TRUE(tools.checked[ITEM_GRAD]);
    EXPECT_FALSE(tools.checked[ITEM_DEGREES]);
    EXPECT_TRUE(tools.checked[ITEM_POLAR]);

    coordinate_box_command(ITEM_PIXEL);
    EXPECT_TRUE(tools.checked[ITEM_PIXEL]);
    EXPECT_FALSE(tools.checked[ITEM_POLAR]);
    EXPECT_TRUE(tools.checked[ITEM_GRAD]);  // the unit stays, grayed
    for (int item : {ITEM_RADIANS, ITEM_DEGREES, ITEM_GRAD}) EXPECT_FALSE(tools.enabled[item]);
    EXPECT_EQ(tools.text(COORDINATE_BOX, CTL_FIRST_LABEL), "x");

    coordinate_box_command(105);  // not an item of this menu
    // An unknown number must change neither value, so both still hold what the earlier commands
    // set.
    EXPECT_EQ(coordinate_box.mode, ITEM_PIXEL);
    EXPECT_EQ(coordinate_box.unit, ITEM_GRAD);
}

TEST_F(CoordinateBoxTest, ClosingGoesThroughTheCloseRequest) {
    toggle_coordinate_box();
    toggle_coordinate_box();
    // The second toggle only makes the request. The window and its open state last until
    // close_pending_tools runs.
    EXPECT_TRUE(coordinate_box.close_request);
    EXPECT_TRUE(tools.exists[COORDINATE_BOX]);  // still there until the poll
    close_pending_tools();
    EXPECT_FALSE(tools.exists[COORDINATE_BOX]);
    EXPECT_FALSE(coordinate_box_open());
    EXPECT_FALSE(coordinate_box.close_request);
    EXPECT_EQ(stored["CoordinateBoxOpen"], "False");
    EXPECT_FALSE(menu_checks[1002]);

    toggle_coordinate_box();
    // The close box takes the same path as the menu, with a request first and the destruction at
    // the next poll.
    coordinate_box_close_requested();  // its close box
    close_pending_tools();
    EXPECT_FALSE(coordinate_box_open());
    // One window was destroyed for each of the two closings; the poll after this must not raise
    // the count.
    EXPECT_EQ(tools.destroyed, 2);
    close_pending_tools();  // nothing pending
    EXPECT_EQ(tools.destroyed, 2);
}

TEST_F(CoordinateBoxTest, OpenedAgainTheBoxShowsTheModeItWasLeftIn) {
    toggle_coordinate_box();
    coordinate_box_command(ITEM_POLAR);
    toggle_coordinate_box();
    close_pending_tools();
    // The recordings of the first opening are cleared, so the checks below can only be met by what
    // the second opening writes.
    tools.texts.clear(), tools.checked.clear(), tools.enabled.clear();
    toggle_coordinate_box();
    EXPECT_EQ(tools.text(COORDINATE_BOX, CTL_FIRST_LABEL), "|z|");
    EXPECT_TRUE(tools.checked[ITEM_POLAR]);
    EXPECT_FALSE(tools.checked[ITEM_RECTANGULAR]);
    EXPECT_TRUE(tools.enabled[ITEM_DEGREES]);
}

TEST_F(CoordinateBoxTest, PositionsAreStoredAndApplied) {
    // The stored form is "x, y", and a negative value is valid, as for a screen to the left or
    // above.
    stored["CoordBoxPosition"] = "120, -4";
    toggle_coordinate_box();
    ASSERT_EQ(tools.moves[COORDINATE_BOX].size(), 1u);
    EXPECT_EQ(tools.moves[COORDINATE_BOX][0], std::make_pair(120, -4));
    // Applying the position leaves the stored text as it was; it changes when the box is moved.
    EXPECT_EQ(stored["CoordBoxPosition"], "120, -4");
    coordinate_box_moved(30, 40);
    EXPECT_EQ(stored["CoordBoxPosition"], "30, 40");
}

TEST_F(CoordinateBoxTest, NoStoredPositionMovesNothing) {
    // Neither a word nor a single number gives a position: "12" lacks its second value, so the box
    // stays where it was made.
    for (const char* text : {"None", "none", "left", "12"}) {
        SCOPED_TRACE(text);
        stored["CoordBoxPosition"] = text;
        toggle_coordinate_box();
        EXPECT_TRUE(tools.moves[COORDINATE_BOX].empty());
        // The box has to be closed and polled here, otherwise the next pass would close it where
        // it means to open it.
        toggle_coordinate_box();
        close_pending_tools();
    }
}

TEST_F(CoordinateBoxTest, ABoxThatCannotBeMadeIsReported) {
    tools.fail_create = true;
    toggle_coordinate_box();
    ASSERT_EQ(tools.warnings.size(), 1u);
    EXPECT_EQ(tools.warnings[0], "Error Opening Coordinate Box");
    EXPECT_FALSE(coordinate_box_open());
    // Counting the key tells "not stored" from "stored as empty", and unlike the index operator it
    // does not create the entry. A failed opening must leave setting and menu untouched.
    EXPECT_EQ(stored.count("CoordinateBoxOpen"), 0u);
    EXPECT_EQ(menu_checks.count(1002), 0u);
}

}  // namespace
