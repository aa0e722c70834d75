// Tests of the two tool windows on Qt (offscreen): the coordinate box with its menu, values
// and polar labels, the zoom bar with its slider, keys and double click, their close through
// the close request, and the positions they store.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMenuBar>
#include <QScrollBar>
#include <QTest>
#include <QWidget>

#include <map>
#include <memory>
#include <string>

#include "engine/events.h"
#include "engine/geometry.h"
#include "engine/image.h"
#include "tests/qt/running_tellorin.h"
#include "tests/support/test_engine.h"
#include "win/coordinate_box.h"
#include "win/main_view.h"
#include "win/qt/tool_windows.h"
#include "win/window_settings.h"
#include "win/tool_windows.h"
#include "win/tools.h"
#include "win/zoom_bar.h"

namespace {

// Stands in for the settings file. It sits at namespace scope so the capture-free lambdas in SetUp
// can reach it. Reading a missing key with [] in a test inserts an empty string, and a later
// lookup would then find that instead of its fallback.
std::map<std::string, std::string> stored;

using window_test::application;

// Each test gets a fresh main window, fresh tool state and an empty settings map. The tool windows
// are looked up as children of the main window, so the tests see them through Qt's object tree and
// compare that with the state kept in win.
class ToolWindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        application();
        test_support::reset_engine(800, 600);
        stored.clear();
        // Swapped in before any tool window can open, so positions and open flags go to the map. A
        // key that is not stored returns the caller's fallback and is not added.
        win::settings_access = win::SettingsAccess{
            [](const char* key, const char* fallback) {
                auto it = stored.find(key);
                return it == stored.end() ? std::string(fallback) : it->second;
            },
            [](const char* key, const char* value) {
                stored[key] = value;
                return 0;
            }};
        // These are globals shared by the tests in this process, so a box left open or a close
        // request from an earlier test is wiped here.
        win::main_view = win::MainView{};
        win::coordinate_box = win::CoordinateBox{};
        win::zoom_bar = win::ZoomBar{};
        main_window = std::make_unique<QWidget>();
        main_window->resize(800, 600);
        main_window->show();
        // Needs the main window to exist already, since it is handed the pointer.
        install_tool_windows(main_window.get());
    }
    void TearDown() override {
        // Deleting the main window deletes its child dialogs too. The map is still in place at
        // this point, so anything written on the way out lands there; the real settings access
        // returns last.
        main_window.reset();
        win::tool_windows = win::ToolWindows{};
        win::settings_access = win::settings_file_access;
    }
    // Null when no such dialog is in the tree. After a close this tells a removed dialog from one
    // that is merely hidden.
    QDialog* dialog(const char* name) { return main_window->findChild<QDialog*>(name); }
    static QString text(QWidget* window, int control) {
        // A missing label yields a text no test expects, so the comparison fails instead of a null
        // pointer being followed.
        auto* label = window->findChild<QLabel*>(QStringLiteral("ctl_%1").arg(control));
        return label ? label->text() : QStringLiteral("(missing)");
    }
    static QAction* item(QWidget* window, int command) {
        return window->findChild<QAction*>(QStringLiteral("item_%1").arg(command));
    }

    std::unique_ptr<QWidget> main_window;
};

TEST_F(ToolWindowsTest, TheCoordinateBoxOpensWithItsControlsAndMenu) {
    win::toggle_coordinate_box();
    QDialog* box = dialog("CoordBox");
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_FALSE(box->isModal());
    EXPECT_EQ(box->windowTitle(), "Coordinates");
    EXPECT_EQ(text(box, 1007), "0.00");
    EXPECT_EQ(text(box, 1008), "0.00");
    EXPECT_EQ(text(box, 1009), "x");
    EXPECT_EQ(text(box, 1010), "y");
    EXPECT_NE(box->findChild<QWidget*>("ctl_102"), nullptr);
    EXPECT_NE(box->findChild<QWidget*>("ctl_103"), nullptr);

    QMenuBar* bar = box->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->actions().size(), 1);
    EXPECT_EQ(bar->actions()[0]->text(), "&Options");
    // The state on a fresh opening: rectangular mode is ticked, and degrees is ticked but greyed
    // like the other two angle units, which open up in polar mode.
    const struct { int command; const char* text; bool checked, enabled; } rows[] = {
        {2001, "&Polar", false, true},    {2002, "&Rectangular", true, true}, {2003, "P&ixel", false, true},
        {2004, "R&adians", false, false}, {2005, "&Degrees", true, false},    {2006, "&Grad", false, false},
    };
    for (const auto& row : rows) {
        // Adds the command number to a failure, which would otherwise not say which row it came
        // from.
        SCOPED_TRACE(row.command);
        QAction* a = item(box, row.command);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->text(), row.text);
        EXPECT_EQ(a->isChecked(), row.checked);
        EXPECT_EQ(a->isEnabled(), row.enabled);
    }
    EXPECT_EQ(stored["CoordinateBoxOpen"], "True");
}

TEST_F(ToolWindowsTest, PolarModeShowsItsLabelsAndValues) {
    win::toggle_coordinate_box();
    QDialog* box = dialog("CoordBox");
    ASSERT_NE(box, nullptr);
    // trigger() runs the connected slots before it returns, so the labels can be checked at once.
    item(box, 2001)->trigger();
    EXPECT_EQ(text(box, 1009), "|z|");
    EXPECT_EQ(text(box, 1010), QString::fromUtf8("Ø"));
    EXPECT_TRUE(item(box, 2001)->isChecked());
    EXPECT_FALSE(item(box, 2002)->isChecked());
    EXPECT_TRUE(item(box, 2006)->isEnabled());

    // With these values pixel (10, 10) is x = -10 + 10 * 1 = 0 and y = 10 - 10 * 1 = 0. One row
    // up, (10, 9) gives y = 1, straight above the origin, hence 90 in degrees.
    engine::geom.xxmin = -10, engine::geom.yymax = 10, engine::geom.delxx = engine::geom.delyy = 1;
    win::show_pointer_coordinates(10, 10);
    EXPECT_EQ(text(box, 1007), "+0");
    EXPECT_EQ(text(box, 1008), "+0");
    win::show_pointer_coordinates(10, 9);
    EXPECT_EQ(text(box, 1008), "+90");

    item(box, 2003)->trigger();
    EXPECT_EQ(text(box, 1009), "x");
    EXPECT_FALSE(item(box, 2006)->isEnabled());
    // Pixel mode shows the column as passed, negative or not; through the geometry above it would
    // be -13.
    win::show_pointer_coordinates(-3, 7);
    EXPECT_EQ(text(box, 1007), "-3");
}

TEST_F(ToolWindowsTest, ClosingTheBoxWaitsForThePoll) {
    win::toggle_coordinate_box();
    QDialog* box = dialog("CoordBox");
    ASSERT_NE(box, nullptr);
    box->close();
    EXPECT_TRUE(win::coordinate_box.close_request);
    EXPECT_NE(dialog("CoordBox"), nullptr);
    QTest::keyClick(box, Qt::Key_Escape);  // Esc does not hide it either
    EXPECT_TRUE(box->isVisible());
    // Called directly in place of the poll. Afterwards the dialog is looked up anew, and the old
    // pointer is left alone.
    win::close_pending_tools();
    EXPECT_EQ(dialog("CoordBox"), nullptr);
    EXPECT_FALSE(win::coordinate_box_open());
    EXPECT_EQ(stored["CoordinateBoxOpen"], "False");
}

TEST_F(ToolWindowsTest, PositionsAreStoredOnMoveAndAppliedOnOpening) {
    // Seeded before opening, because the stored "x, y" text is applied as the window opens.
    stored["CoordBoxPosition"] = "210, 85";
    stored["ZoomBoxPosition"] = "15, 140";
    win::toggle_coordinate_box();
    win::open_zoom_bar();
    QDialog* box = dialog("CoordBox");
    QDialog* bar = dialog("ZoomBar");
    ASSERT_TRUE(box && bar);
    EXPECT_EQ(box->pos(), QPoint(210, 85));
    EXPECT_EQ(bar->pos(), QPoint(15, 140));
    box->move(300, 42);
    bar->move(64, 10);
    // Lets queued move events arrive before the map is read.
    QApplication::processEvents();
    EXPECT_EQ(stored["CoordBoxPosition"], "300, 42");
    EXPECT_EQ(stored["ZoomBoxPosition"], "64, 10");
}

TEST_F(ToolWindowsTest, TheZoomBarOpensWithItsSlider) {
    win::open_zoom_bar();
    QDialog* bar = dialog("ZoomBar");
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->windowTitle(), "Zoom");
    EXPECT_EQ(text(bar, 101), "In");
    EXPECT_EQ(text(bar, 102), "Out");
    EXPECT_EQ(text(bar, 103), "- 0");
    EXPECT_EQ(text(bar, 104), "0 -");
    EXPECT_EQ(text(bar, 3001), "0%");
    auto* slider = bar->findChild<QScrollBar*>("zoom_slider");
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->orientation(), Qt::Vertical);
    EXPECT_EQ(slider->minimum(), -100);
    EXPECT_EQ(slider->maximum(), 100);
    EXPECT_EQ(slider->value(), 0);
    EXPECT_EQ(stored["ZoomBoxOpen"], "True");
}

// At namespace scope so the capture-free lambda below can count in it.
int outlines = 0;

TEST_F(ToolWindowsTest, TheSliderDrivesThePreviewAndItsKeys) {
    outlines = 0;
    win::main_view.invert_outline = [](int, int, int, int) { outlines++; };
    win::open_zoom_bar();
    QDialog* bar = dialog("ZoomBar");
    ASSERT_NE(bar, nullptr);
    auto* slider = bar->findChild<QScrollBar*>("zoom_slider");
    ASSERT_NE(slider, nullptr);

    // triggerAction takes the route of a user's action on the bar, emitting actionTriggered, which
    // setValue would not.
    slider->triggerAction(QAbstractSlider::SliderToMinimum);
    EXPECT_EQ(win::zoom_bar_value(), -100);
    EXPECT_EQ(slider->value(), -100);
    EXPECT_EQ(text(bar, 3001), "-100%");
    EXPECT_EQ(outlines, 1);
    // A page step is 21 here: -100 + 21 = -79.
    slider->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(win::zoom_bar_value(), -79);
    EXPECT_EQ(slider->value(), -79);
    EXPECT_EQ(outlines, 3);  // the old one removed, the new one drawn

    // Escape puts the zoom back to 0 and leaves the bar open, where a plain QDialog would hide
    // itself.
    QTest::keyClick(slider, Qt::Key_Escape);
    EXPECT_EQ(win::zoom_bar_value(), 0);
    EXPECT_EQ(slider->value(), 0);
    EXPECT_EQ(text(bar, 3001), "0%");
    EXPECT_TRUE(bar->isVisible());

    engine::geom.delxx = engine::geom.delyy = 0.005;
    slider->triggerAction(QAbstractSlider::SliderSingleStepSub);
    EXPECT_EQ(win::zoom_bar_value(), -1);
    // Return carries out the zoom: a restart is requested and the slider goes back to 0, ready for
    // the next one.
    QTest::keyClick(slider, Qt::Key_Return);
    EXPECT_EQ(engine::flags.restart_level, 1);
    EXPECT_EQ(win::zoom_bar_value(), 0);
    EXPECT_EQ(slider->value(), 0);

    // Cleared so that the 1 checked below can only come from the double click.
    engine::flags.restart_level = 0;
    slider->triggerAction(QAbstractSlider::SliderToMaximum);
    EXPECT_EQ(text(bar, 3001), "100%");
    QTest::mouseDClick(slider, Qt::LeftButton);
    EXPECT_EQ(engine::flags.restart_level, 1);
    EXPECT_EQ(win::zoom_bar_value(), 0);
}

TEST_F(ToolWindowsTest, ClosingTheZoomBarWaitsForThePoll) {
    win::open_zoom_bar();
    QDialog* bar = dialog("ZoomBar");
    ASSERT_NE(bar, nullptr);
    bar->close();
    EXPECT_TRUE(win::zoom_bar.close_request);
    EXPECT_NE(dialog("ZoomBar"), nullptr);
    win::close_pending_tools();
    EXPECT_EQ(dialog("ZoomBar"), nullptr);
    EXPECT_FALSE(win::zoom_bar.open);
    EXPECT_EQ(stored["ZoomBoxOpen"], "False");
    win::open_zoom_bar();  // and it can open again
    EXPECT_NE(dialog("ZoomBar"), nullptr);
}

}  // namespace
