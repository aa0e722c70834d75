// The main window on Qt (offscreen): start-up title and menu, the first image painted, a
// command during a calculation, the quit question, closing during a calculation, colour
// cycling, the stereogram and the starfield, and the ants' keys, each driven through the real
// main loop with a timer standing in for the user.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/events.h"
#include "engine/front_end.h"
#include "engine/image.h"
#include "control/main_loop.h"
#include "engine/loop_state.h"
#include "engine/messages.h"
#include "engine/palette.h"
#include "engine/progress.h"
#include "engine/settings.h"
#include "tests/qt/running_tellorin.h"
#include "tests/support/test_engine.h"
#include "tests/threed/stereo_decode.h"
#include "threed/starfield.h"
#include "threed/stereogram.h"
#include "win/colour_cycling.h"
#include "win/dialog_entries.h"
#include "win/display.h"
#include "win/menu_table.h"
#include "win/qt/main_window.h"
#include "win/qt/program_start.h"
#include "win/window_settings.h"
#include "win/qt/qt_front_end.h"

namespace {

using window_test::application;
using window_test::stored_settings;

constexpr const char* TITLE = "Morvalen for Windows - Vers: 20.02";

class Window : public window_test::RunningTellorin {
protected:
    // Start the program with these options on a 160 x 120 image, no dialog but Save As built.
    void start(std::vector<const char*> words = {}) {
        for (int i = 0; i < win::DIALOG_COUNT; i++)
            if (i != win::DIALOG_SAVE_AS) win::dialog_routines[i] = nullptr;
        start_tellorin(words);
    }
};

// The menu as the bar shows it: "popup text", "end", "-" for a separator, "item text [x]".
void walk_menu(const QList<QAction*>& actions, std::vector<std::string>& out) {
    for (QAction* a : actions) {
        if (a->menu()) {
            out.push_back("popup " + a->text().toStdString());
            walk_menu(a->menu()->actions(), out);
            out.push_back("end");
        } else if (a->isSeparator()) {
            out.push_back("-");
        } else {
            out.push_back("item " + a->text().toStdString() + (a->isChecked() ? " [x]" : ""));
        }
    }
}

TEST_F(Window, StartUpTitleAndEveryMenuItemFromTheTable) {
    start();
    EXPECT_EQ(window->windowTitle().toStdString(), TITLE);
    std::vector<std::string> expected, shown;
    for (size_t i = 0; i < win::main_menu_size; i++) {
        const win::MenuRow& row = win::main_menu[i];
        switch (row.kind) {
        case win::MENU_POPUP: {
            std::string text = row.text;
            expected.push_back("popup " + (text[0] == '\b' ? text.substr(1) : text));
            break;
        }
        case win::MENU_END: expected.push_back("end"); break;
        case win::MENU_SEPARATOR: expected.push_back("-"); break;
        case win::MENU_ITEM: expected.push_back(std::string("item ") + row.text + (row.checked ? " [x]" : "")); break;
        }
    }
    walk_menu(window->menuBar()->actions(), shown);
    // The help menu stands at the right end of the bar.
    auto* right = qobject_cast<QMenuBar*>(window->menuBar()->cornerWidget(Qt::TopRightCorner));
    ASSERT_NE(right, nullptr);
    walk_menu(right->actions(), shown);
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(right->actions().value(0)->text().toStdString(), "&Help");
}

TEST_F(Window, FirstImageIsPaintedAsTheDisplayBitmap) {
    start();
    QImage grabbed;
    int idle_ticks = 0;
    run([&] {
        // The finished image is repainted once the main loop has seen no event pending: a few
        // idle ticks later it is surely shown.
        if (!idle_with_image()) {
            idle_ticks = 0;
            return;
        }
        if (++idle_ticks < 3) return;
        grabbed = window->picture()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        engine::flags.quit_requested = 1;
    });
    ASSERT_GE(grabbed.width(), 160);
    ASSERT_GE(grabbed.height(), 120);
    const uint8_t* bitmap = engine::display_bitmap();
    const auto& img = engine::image;
    int mismatches = 0;
    QList<QRgb> colours;
    for (int y = 0; y < 120; y++)
        for (int x = 0; x < 160; x++) {
            const uint8_t* bgr = bitmap + (size_t)(img.rows - 1 - y) * img.bitmap_row_bytes + (size_t)x * 3;
            const QRgb shown = grabbed.pixel(x, y);
            if (qRed(shown) != bgr[2] || qGreen(shown) != bgr[1] || qBlue(shown) != bgr[0]) mismatches++;
            if (!colours.contains(shown)) colours.append(shown);
        }
    EXPECT_EQ(mismatches, 0);
    EXPECT_GT(colours.size(), 10) << "the picture shows no image";
}

// A long calculation on the small image: deep iterations, no periodicity shortcut.
const std::vector<const char*> SLOW = {"maxiter=30000", "periodicity=0", "passes=1"};

static int reset_count = 0;
static void (*qt_reset_display)(bool) = nullptr;
static void counting_reset(bool poll) {
    reset_count++;
    qt_reset_display(poll);
}

TEST_F(Window, CommandDuringCalculationInterruptsItAndCancellingResumesIt) {
    start(SLOW);
    reset_count = 0;
    qt_reset_display = engine::front_end.reset_display;
    engine::FrontEnd entries = engine::front_end;
    entries.reset_display = counting_reset;
    engine::install_front_end(entries);
    static int dialog_calls, state_in_dialog;
    dialog_calls = 0, state_in_dialog = 0;
    win::dialog_routines[win::DIALOG_SELECT_DOODADS] = [] {
        dialog_calls++;
        state_in_dialog = engine::loop.calc_state;
        return 0;
    };
    bool sent = false;
    run([&] {
        if (!sent && engine::loop.calculating && engine::image_progress() > 0.05) {
            window->action(174)->trigger();  // Basic Options
            sent = true;
        } else if (sent && idle_with_image()) {
            engine::flags.quit_requested = 1;
        }
    });
    ASSERT_TRUE(sent);
    EXPECT_EQ(dialog_calls, 1);
    EXPECT_EQ(state_in_dialog, engine::CALC_RESUMABLE);
    EXPECT_EQ(engine::loop.calc_state, engine::CALC_COMPLETE);
    EXPECT_EQ(reset_count, 1) << "the calculation started afresh instead of resuming";
}

// Finds the stop message once it is up and presses a key or button in it.
void answer_stop_message(std::string& buttons, const std::function<void(QMessageBox*)>& answer) {
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [=, &buttons] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        timer->stop();
        timer->deleteLater();
        QString shown = box->windowTitle() + ":";
        for (QAbstractButton* b : box->buttons()) shown += " " + b->text().remove('&');
        buttons = shown.toStdString();
        answer(box);
    });
    timer->start(10);
}

TEST_F(Window, StopMessagesAreMessageBoxesWithTheUsersAnswer) {
    start();
    std::string buttons;
    answer_stop_message(buttons, [](QMessageBox* box) { box->button(QMessageBox::Ok)->click(); });
    EXPECT_EQ(engine::stop_message(engine::STOP_CANCEL, "Go on?"), 0);
    EXPECT_EQ(buttons, "Morvalen For Windows: OK Cancel");
    answer_stop_message(buttons, [](QMessageBox* box) { box->button(QMessageBox::Cancel)->click(); });
    EXPECT_EQ(engine::stop_message(engine::STOP_CANCEL, "Go on?"), -1);
    // Escape reads as cancel even when OK is the only button.
    answer_stop_message(buttons, [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); });
    EXPECT_EQ(engine::stop_message(0, "Noted."), -1);
    EXPECT_EQ(buttons, "Morvalen For Windows: OK");
    // Temporary messages show in the status bar.
    engine::temporary_message("File saved as fract001");
    EXPECT_EQ(window->status_text()->text().toStdString(), "File saved as fract001");
}

// Finds the quit question once it is up and answers it.
void answer_quit_question(std::string& text, std::string& caption, bool& no_is_default, bool yes) {
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [=, &text, &caption, &no_is_default] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) return;
        timer->stop();
        timer->deleteLater();
        text = box->text().toStdString();
        caption = box->windowTitle().toStdString();
        no_is_default = box->defaultButton() == box->button(QMessageBox::No);
        if (yes) box->button(QMessageBox::Yes)->click();
        else QTest::keyClick(box, Qt::Key_Return);  // Enter takes the default
    });
    timer->start(10);
}

TEST_F(Window, EscapeAsksToQuitWithNoAsTheDefault) {
    start();
    std::string text, caption;
    bool no_default = false;
    answer_quit_question(text, caption, no_default, false);
    QTest::keyClick(window->picture(), Qt::Key_Escape);
    EXPECT_EQ(text, "Do you want to Quit?");
    EXPECT_EQ(caption, "Morvalen For Windows");
    EXPECT_TRUE(no_default);
    EXPECT_EQ(engine::flags.quit_requested, 0);
    answer_quit_question(text, caption, no_default, true);
    QTest::keyClick(window->picture(), Qt::Key_Return);
    EXPECT_EQ(engine::flags.quit_requested, 1);
}

// Closed once the status bar shows the calculation's progress.
TEST_F(Window, ClosingDuringACalculationEndsTheProgram) {
    start({"maxiter=300000", "periodicity=0", "passes=1"});
    bool closed = false;
    std::string progress;
    run([&] {
        const std::string shown = window->progress_label()->text().toStdString();
        if (!closed && engine::loop.calculating && shown.find("% done") != std::string::npos) {
            progress = shown;
            window->close();
            closed = true;
        }
    });
    ASSERT_TRUE(closed);
    EXPECT_NE(progress.find(":"), std::string::npos) << progress;  // the elapsed time follows
    EXPECT_EQ(engine::flags.quit_requested, 1);
    EXPECT_NE(engine::loop.calc_state, engine::CALC_COMPLETE);
    EXPECT_TRUE(window->isVisible()) << "the window goes only when the main loop has ended";
}

TEST_F(Window, ColourCyclingRotatesThePaletteAndStopsOnAKey) {
    start();
    uint8_t before[256][3];
    int stage = 0;
    bool rotated_while_cycling = false, title_while_cycling = false;
    run([&] {
        const std::string title = window->windowTitle().toStdString();
        if (stage == 0 && idle_with_image()) {
            std::memcpy(before, engine::palette.dac, sizeof before);
            QTest::keyClick(window->picture(), Qt::Key_Plus, Qt::KeypadModifier);
            stage = 1;
        } else if (stage == 1 && win::colour_controls.cycling) {
            title_while_cycling = title == std::string(TITLE) + " (color-cycling)";
            rotated_while_cycling = std::memcmp(before, engine::palette.dac, sizeof before) != 0;
            QTest::keyClick(window->picture(), Qt::Key_P);  // any command stops it
            stage = 2;
        } else if (auto* print = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget())) {
            print->reject();  // P is Print: its dialog is cancelled
        } else if (stage == 2 && !win::colour_controls.cycling && title == TITLE) {
            engine::flags.quit_requested = 1;
        }
    });
    EXPECT_TRUE(title_while_cycling);
    EXPECT_TRUE(rotated_while_cycling);
    EXPECT_FALSE(win::colour_controls.cycling);
    EXPECT_EQ(std::memcmp(before[0], engine::palette.dac[0], 3), 0) << "entry 0 never moves";
    EXPECT_NE(std::memcmp(before, engine::palette.dac, sizeof before), 0) << "the colours stay as rotated";
}

long cell_sum() {
    long sum = 0;
    for (uint16_t c : test_support::image_cells()) sum += c;
    return sum;
}

// The ants read the keys the window's key table does not take: space holds the run in step
// mode, a direction key opens the delay editor (its text in the status line), space frees
// the run again and another key ends it.
TEST_F(Window, AntsTakeSpaceAndTheDirectionKeys) {
    // Langton's ant visits its cells a few times each, so the colours (the steps) keep adding up.
    start({"type=ant", "params=10/1000000000/1/1/1/0", "orbitdelay=0"});
    int stage = 0, ticks = 0;
    long held_at = 0, freed_at = 0;
    bool held = false, freed = false;
    std::vector<std::string> delays;
    QWidget* picture = window->picture();
    run([&] {
        ticks++;
        const std::string status = window->status_text()->text().toStdString();
        switch (stage) {
        case 0:
            if (engine::loop.calculating && cell_sum() > 0) QTest::keyClick(picture, Qt::Key_Space), stage = 1, ticks = 0;
            break;
        case 1:
            if (ticks >= 5) held_at = cell_sum(), stage = 2, ticks = 0;
            break;
        case 2:
            if (ticks >= 5) {
                held = cell_sum() == held_at && engine::loop.calculating;
                QTest::keyClick(picture, Qt::Key_Right);
                stage = 3;
            }
            break;
        case 3:  // the editor shows the delay, Right adds 10
            if (status == "Delay    0     ") delays.push_back(status), QTest::keyClick(picture, Qt::Key_Right), stage = 4;
            break;
        case 4:
            if (status == "Delay   10     ") delays.push_back(status), QTest::keyClick(picture, Qt::Key_Left), stage = 5;
            break;
        case 5:  // back at 0, another key leaves the editor
            if (status == "Delay    0     ") delays.push_back(status), QTest::keyClick(picture, Qt::Key_Q), stage = 6;
            break;
        case 6:  // (a key right after the one that left the editor would be dropped with it)
            if (!status.empty()) ticks = 0;
            else if (ticks >= 5) freed_at = cell_sum(), QTest::keyClick(picture, Qt::Key_Space), stage = 7;
            break;
        case 7:
            if (cell_sum() > freed_at + 1000) freed = true, QTest::keyClick(picture, Qt::Key_Q), stage = 8;
            break;
        case 8:
            if (!engine::loop.calculating) engine::flags.quit_requested = 1;
            break;
        }
    });
    EXPECT_EQ(stage, 8);
    EXPECT_TRUE(held) << "step mode did not hold the run";
    EXPECT_EQ(delays, (std::vector<std::string>{"Delay    0     ", "Delay   10     ", "Delay    0     "}));
    EXPECT_TRUE(freed) << "space did not free the run";
    EXPECT_EQ(engine::loop.calc_state, engine::CALC_COMPLETE);  // ended by a key, not stopped
}

}  // namespace

namespace {

std::vector<std::string> titles_seen;
void (*qt_set_title)(const char*) = nullptr;
void recording_set_title(const char* title) {
    titles_seen.emplace_back(title);
    qt_set_title(title);
}

// Fills a dialog's edits (by control number) and presses OK.
void confirm_dialog(QWidget* dialog, const std::map<int, QString>& values) {
    for (const auto& [number, text] : values) {
        auto* edit = dialog->findChild<QLineEdit*>(QString("ctl_%1").arg(number));
        ASSERT_NE(edit, nullptr) << number;
        edit->setText(text);
    }
    auto* ok = dialog->findChild<QPushButton*>("ctl_1");
    ASSERT_NE(ok, nullptr);
    ok->click();
}

bool seen_title(const std::string& title) {
    return std::find(titles_seen.begin(), titles_seen.end(), title) != titles_seen.end();
}

// The stereogram settings (301), the stereogram (300) and the starfield (179) on a finished
// image, as a user chooses them from the menu.
TEST_F(Window, StereogramAndStarfieldFromTheMenuTransformTheFinishedImage) {
    start();
    titles_seen.clear();
    qt_set_title = engine::front_end.set_title;
    engine::FrontEnd entries = engine::front_end;
    entries.set_title = recording_set_title;
    engine::install_front_end(entries);
    threed::autostereo = threed::AutoStereo{};
    threed::starfield = threed::StarfieldSettings{};

    int stage = 0;
    std::vector<uint16_t> finished, stereogram;
    run([&] {
        QWidget* modal = QApplication::activeModalWidget();
        const std::string title = window->windowTitle().toStdString();
        if (stage == 0 && idle_with_image()) {
            finished = test_support::image_cells();
            window->action(301)->trigger();
            stage = 1;
        } else if (stage == 1 && modal && modal->objectName() == "AutoStereo") {
            confirm_dialog(modal, {{401, "250"}});
            stage = 2;
        } else if (stage == 2 && !modal && !engine::flags.command_pending && title == TITLE) {
            window->action(300)->trigger();  // no dialog
            stage = 3;
        } else if (stage == 3 && !engine::flags.command_pending && !engine::flags.stereo_pending && title == TITLE &&
                   seen_title(std::string(TITLE) + " (AutoStereo generation)")) {
            stereogram = test_support::image_cells();
            window->action(179)->trigger();
            stage = 4;
        } else if (stage == 4 && modal && modal->objectName() == "Starfield") {
            confirm_dialog(modal, {{350, "5"}});
            stage = 5;
        } else if (stage == 5 && !modal && !engine::flags.command_pending && !engine::flags.starfield_pending &&
                   title == TITLE && seen_title(std::string(TITLE) + " (starfield generation)")) {
            engine::flags.quit_requested = 1;
            stage = 6;
        }
    });
    ASSERT_EQ(stage, 6);
    EXPECT_EQ(threed::autostereo.depth, 250);
    EXPECT_EQ(threed::starfield.density, 5);
    EXPECT_NE(stereogram, finished);
    // The stereogram's dots repeat along the rows: most pixels have a twin at some separation.
    const auto links = test_support::decode_stereogram(160, 120, 5, 60, [&](int x, int y) {
        return (int)stereogram[(size_t)y * 160 + x];
    });
    EXPECT_GT(links.size(), 160u * 120u / 2);
    // The starfield: mostly sky, some stars, in the colours of "altern.map".
    int sky = 0;
    for (uint16_t c : test_support::image_cells()) sky += c == 0;
    EXPECT_GT(sky, 160 * 120 / 2);
    EXPECT_LT(sky, 160 * 120);
    EXPECT_EQ(engine::run_opts.colour_file, "altern.map");
    threed::autostereo = threed::AutoStereo{};
    threed::starfield = threed::StarfieldSettings{};
}

}  // namespace
