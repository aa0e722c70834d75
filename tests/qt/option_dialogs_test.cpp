// The basic-options, extended-options and colour-controls forms and the prompt form on Qt
// (offscreen): each opened with known values, looked at and answered by a timer as a user
// would; and Basic Options through the menu of a running tellorin.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <functional>
#include <map>
#include <string>

#include "control/main_loop.h"
#include "engine/colouring.h"
#include "engine/events.h"
#include "engine/front_end.h"
#include "engine/image.h"
#include "engine/loop_state.h"
#include "engine/palette.h"
#include "engine/progress.h"
#include "engine/settings.h"
#include "tests/qt/running_tellorin.h"
#include "tests/support/test_engine.h"
#include "win/colour_cycling.h"
#include "win/dialog_entries.h"
#include "win/display.h"
#include "win/qt/dialogs_b.h"
#include "win/qt/main_window.h"
#include "win/qt/program_start.h"
#include "win/qt/prompt_form.h"
#include "win/qt/qt_front_end.h"
#include "win/settings_access.h"

namespace {

using window_test::answer_dialog;
using window_test::application;

using engine::fractal_opts;

// Finds a child by object name and type. A missing one is reported with EXPECT, because ASSERT
// cannot be used in a function that returns a value; the test goes on, so callers must be ready
// for null.
template <class W> W* control(QDialog* d, const char* name) {
    W* w = d->findChild<W*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
}
std::string text_of(QDialog* d, const char* name) {
    auto* e = control<QLineEdit>(d, name);
    return e ? e->text().toStdString() : "";
}
// Selecting everything first makes the typed text replace the old value. The text goes in as
// single key events, so the field can refuse a character or stop at its length limit, which
// setText would bypass.
void type_into(QDialog* d, const char* name, const char* text) {
    if (auto* e = control<QLineEdit>(d, name)) {
        e->selectAll();
        QTest::keyClicks(e, text);
    }
}
// Takes the common base class of buttons, so the same helper serves push buttons, radio buttons
// and check boxes.
void click(QDialog* d, const char* name) {
    if (auto* b = control<QAbstractButton>(d, name)) b->click();
}

class Dialogs : public ::testing::Test {
protected:
    // The application object must exist before a widget is made, so it comes first. Engine and
    // colour controls are global, and resetting both keeps one test's values out of the next.
    void SetUp() override {
        application();
        test_support::reset_engine(160, 120);
        win::colour_controls = win::ColourControls{};
    }
};

TEST_F(Dialogs, BasicOptionsShowTheValuesAndStoreThemClamped) {
    auto& o = fractal_opts;
    // The values are chosen to be told apart in the form: passes 'b' checks ctl_305, while the
    // negative inside and outside values check ctl_354 and ctl_374 and leave their number fields
    // at 0.
    o.passes = 'b', o.maxit = 300, o.stop_pass = 2, o.inside = -60, o.outside = -3, o.biomorph = 7;
    o.decomp[0] = 16, o.fillcolor = 5, o.proximity = 0.25, o.logmap = 1, o.float_flag = 1;
    std::map<std::string, std::string> shown;
    std::map<std::string, bool> checked;
    // The answer has to be arranged before the dialog is run, because the run call returns only
    // when the dialog has closed. What the callback sees is kept in the captured maps and compared
    // afterwards.
    answer_dialog("SelectDoodads", [&](QDialog* d) {
        EXPECT_EQ(d->windowTitle().toStdString(), "Morvalen for Windows");
        for (const char* n : {"ctl_320", "ctl_321", "ctl_350", "ctl_364", "ctl_390", "ctl_330", "ctl_340", "ctl_381", "ctl_382"})
            shown[n] = text_of(d, n);
        for (const char* n : {"ctl_305", "ctl_301", "ctl_354", "ctl_351", "ctl_374", "ctl_371"})
            if (auto* b = control<QRadioButton>(d, n)) checked[n] = b->isChecked();
        if (auto* b = control<QCheckBox>(d, "ctl_310")) checked["ctl_310"] = b->isChecked();
        // Typed beyond the limit on purpose: 50000 iterations are stored as 32000, the inside
        // colour 300 as 255 and the stop pass 9 as 6.
        type_into(d, "ctl_320", "50000");
        type_into(d, "ctl_350", "300");
        // The inside number takes effect together with this choice: the old value -60 gives way to
        // the clamped 255. Outside is left alone and must still be -3 at the end.
        click(d, "ctl_351");  // inside: colour
        click(d, "ctl_302");  // 2-pass
        click(d, "ctl_310");  // floating point off
        type_into(d, "ctl_321", "9");
        click(d, "ctl_1");
    });
    EXPECT_EQ(win::qt::run_doodads_dialog(), 1);
    EXPECT_EQ(shown, (std::map<std::string, std::string>{{"ctl_320", "300"}, {"ctl_321", "2"}, {"ctl_350", "0"},
                                                         {"ctl_364", "0"}, {"ctl_390", "1"}, {"ctl_330", "7"},
                                                         {"ctl_340", "16"}, {"ctl_381", "5"}, {"ctl_382", "0.250000"}}));
    EXPECT_EQ(checked, (std::map<std::string, bool>{{"ctl_305", true}, {"ctl_301", false}, {"ctl_354", true}, {"ctl_351", false},
                                                    {"ctl_374", true}, {"ctl_371", false}, {"ctl_310", true}}));
    EXPECT_EQ(o.maxit, 32000);
    EXPECT_EQ(o.inside, 255);
    EXPECT_EQ(o.passes, '2');
    EXPECT_EQ(o.float_flag, 0);
    EXPECT_EQ(o.stop_pass, 6);
    EXPECT_EQ(o.outside, -3);

    answer_dialog("SelectDoodads", [&](QDialog* d) {
        // The lower limit: 1 iteration is stored as 10.
        type_into(d, "ctl_320", "1");
        QTest::keyClick(d->findChild<QLineEdit*>("ctl_320"), Qt::Key_Return);  // Enter is OK
    });
    EXPECT_EQ(win::qt::run_doodads_dialog(), 1);
    EXPECT_EQ(o.maxit, 10);
}

TEST_F(Dialogs, CancelChangesNothing) {
    fractal_opts.maxit = 300;
    // A full copy taken before any dialog opens; the checks at the end compare single fields with
    // it.
    const engine::FractalOptions before = fractal_opts;
    win::set_colour_control_defaults();
    // Set again after the colour defaults, so that maxit equals the copy in before whatever the
    // call above stores.
    fractal_opts.maxit = 300;
    const win::ColourControls colours = win::colour_controls;
    answer_dialog("SelectDoodads", [](QDialog* d) {
        // Each dialog gets edits that OK would have stored, here an iteration count and another
        // pass mode, so that an unchanged value proves the cancel.
        type_into(d, "ctl_320", "777");
        click(d, "ctl_303");
        click(d, "ctl_2");
    });
    EXPECT_EQ(win::qt::run_doodads_dialog(), 0);
    answer_dialog("SelectExtended", [](QDialog* d) {
        type_into(d, "ctl_320", "5");
        type_into(d, "ctl_340", "3");
        click(d, "ctl_2");
    });
    EXPECT_EQ(win::qt::run_extended_dialog(), 0);
    answer_dialog("ColourDlg", [](QDialog* d) {
        // Invert alone would turn the red start from 60 into 195, and a typed divisor of 0 would
        // be stored as 1; neither may reach colour_controls.
        click(d, "ctl_220");
        type_into(d, "ctl_239", "0");
        click(d, "ctl_2");
    });
    EXPECT_EQ(win::qt::run_colour_dialog(), 0);
    EXPECT_EQ(fractal_opts.maxit, before.maxit);
    EXPECT_EQ(fractal_opts.passes, before.passes);
    EXPECT_EQ(fractal_opts.distest, before.distest);
    EXPECT_EQ(fractal_opts.cyclerange_lo, before.cyclerange_lo);
    EXPECT_EQ(win::colour_controls.red_start, colours.red_start);
    EXPECT_EQ(win::colour_controls.divisor, colours.divisor);
}

TEST_F(Dialogs, ExtendedOptionsCountOnlyChangedImageValues) {
    fractal_opts.inversion[0] = 0.5;
    // The automatic value has no number to show: the form displays it as "auto", and the second
    // dialog below checks that the word is also read back, in capitals too.
    fractal_opts.inversion[1] = engine::AUTO_INVERSION;
    fractal_opts.distest = -2;
    std::string radius, centre_x, distest;
    answer_dialog("SelectExtended", [&](QDialog* d) {
        radius = text_of(d, "ctl_330");
        centre_x = text_of(d, "ctl_331");
        distest = text_of(d, "ctl_320");
        // A range with its low end above its high end, 10 to 5, is not kept: the full range 0 to
        // 255 stands afterwards.
        type_into(d, "ctl_340", "10");
        type_into(d, "ctl_341", "5");
        click(d, "ctl_1");
    });
    // The result tells whether the image has to change, not whether OK was pressed. The cycling
    // range affects only the display, so OK gives 0 here, the same number as a cancel.
    EXPECT_EQ(win::qt::run_extended_dialog(), 0) << "only the cycling range changed";
    EXPECT_EQ(radius, "0.500000000000");
    EXPECT_EQ(centre_x, "auto");
    EXPECT_EQ(distest, "-2");
    EXPECT_EQ(fractal_opts.cyclerange_lo, 0);
    EXPECT_EQ(fractal_opts.cyclerange_hi, 255);

    answer_dialog("SelectExtended", [&](QDialog* d) {
        type_into(d, "ctl_332", "AUTO");
        click(d, "ctl_313");
        click(d, "ctl_1");
    });
    // Now two image values differ, the third inversion value and the 16-bit potential switch, so
    // the result is 1.
    EXPECT_EQ(win::qt::run_extended_dialog(), 1);
    EXPECT_EQ(fractal_opts.inversion[2], engine::AUTO_INVERSION);
    EXPECT_TRUE(fractal_opts.potential_16bit);
}

TEST_F(Dialogs, ColourControlsInvertScrollAndDivisor) {
    // The expected numbers below build on these defaults, among them red start 60, blue start 30
    // and divisor 128.
    win::set_colour_control_defaults();
    std::string steps_green, start_red;
    int bar_after_invert = -1;
    std::string after_step, after_page;
    answer_dialog("ColourDlg", [&](QDialog* d) {
        EXPECT_EQ(d->windowTitle().toStdString(), "Dravost Colour Controls");
        steps_green = text_of(d, "ctl_216");
        start_red = text_of(d, "ctl_213");
        click(d, "ctl_220");  // Invert
        // Invert replaces a start value by 255 minus itself and moves the scroll bar along with
        // it: red 60 becomes 195.
        if (auto* bar = control<QScrollBar>(d, "ctl_230")) bar_after_invert = bar->value();
        if (auto* bar = control<QScrollBar>(d, "ctl_232")) {
            // triggerAction moves the bar as a click on its arrow or trough would. The text field
            // is read straight afterwards, which shows that it follows the bar before OK is
            // pressed.
            bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
            after_step = text_of(d, "ctl_214");
        }
        if (auto* bar = control<QScrollBar>(d, "ctl_233")) {
            bar->triggerAction(QAbstractSlider::SliderPageStepSub);
            after_page = text_of(d, "ctl_239");
        }
        // Overwrites the 112 that the page step left. A divisor of 0 is raised to 1 when the
        // values are stored.
        type_into(d, "ctl_239", "0");
        click(d, "ctl_238");
        click(d, "ctl_167");
        click(d, "ctl_1");
    });
    EXPECT_EQ(win::qt::run_colour_dialog(), 1);
    EXPECT_EQ(steps_green, "255");
    EXPECT_EQ(start_red, "60");
    EXPECT_EQ(bar_after_invert, 195);
    EXPECT_EQ(after_step, "226");   // blue 225 + 1
    EXPECT_EQ(after_page, "112");   // divisor 128 - 16
    auto& c = win::colour_controls;
    EXPECT_EQ(c.red_start, 195);
    // Inverted from 120: 255 - 120 = 135. Blue went from 30 to 225 in the same way and then one
    // step up to 226.
    EXPECT_EQ(c.green_start, 135);
    EXPECT_EQ(c.blue_start, 226);
    EXPECT_EQ(c.divisor, 1);
    EXPECT_TRUE(c.random_palette);
    EXPECT_FALSE(c.palette_bar);

    answer_dialog("ColourDlg", [&](QDialog* d) {
        click(d, "ctl_237");  // Reset Default
        // Read before OK, so the reset must already show in the fields. The variable is reused
        // here for three fields joined by spaces.
        start_red = text_of(d, "ctl_213") + " " + text_of(d, "ctl_217") + " " + text_of(d, "ctl_218");
        click(d, "ctl_1");
    });
    EXPECT_EQ(win::qt::run_colour_dialog(), 1);
    EXPECT_EQ(start_red, "60 100 200");
    // The reset reaches the stored values through OK: blue start was 226 after the first dialog
    // and is 30 again.
    EXPECT_EQ(c.blue_start, 30);
}

// One field of each kind the tests edit. A field's place in the vector gives its editor's name, so
// "Iterations", second in the list, is field_1; adding a field in the middle would shift the names
// and indexes used below.
engine::PromptForm sample_form() {
    engine::PromptForm form;
    form.heading = "Save Current Parameters";
    auto add = [&](char kind, const char* prompt, const char* value) {
        engine::PromptField f;
        f.kind = kind, f.prompt = prompt, f.value = value;
        form.fields.push_back(f);
    };
    add('*', "A comment line", "");
    add('i', "Iterations", "150");
    add('s', "Name", "test");
    add('d', "Radius", "0.5");
    add('f', "Rounded", "1");
    add('L', "Seed", "7");
    add('l', "Record colours", "");
    // The list field needs its choices and the chosen index beside the text value; they are set on
    // the element just added, so these lines must stay directly after its add call.
    form.fields.back().choices = {"no", "yes", "only"};
    form.fields.back().choice = 1;
    add('x', "Free text", "anything");
    // Bit n - 2 allows function key Fn: F6 sets bit 4, the value 16. F3 would need bit 1, which is
    // clear, and is therefore ignored in the test of the function keys.
    form.function_keys = 1 << (6 - 2);  // F6
    return form;
}

TEST_F(Dialogs, PromptFormEditsEachKindAndEndsOnEnter) {
    engine::PromptForm form = sample_form();
    std::string heading, instructions;
    answer_dialog("prompt_form", [&](QDialog* d) {
        heading = control<QLabel>(d, "heading")->text().toStdString();
        instructions = control<QLabel>(d, "instructions")->text().toStdString();
        EXPECT_EQ(d->findChild<QWidget*>("field_0"), nullptr) << "a comment line has no editor";
        // The comment line cannot take the focus, so the form starts on the first field that can
        // be edited.
        EXPECT_EQ(d->focusWidget(), d->findChild<QWidget*>("field_1"));
        type_into(d, "field_1", "12.5x");  // '.' and 'x' are refused in an integer
        QTest::keyClick(d->focusWidget(), Qt::Key_Down);
        EXPECT_EQ(d->focusWidget(), d->findChild<QWidget*>("field_2"));
        // Twenty letters are typed, but the field holds sixteen, so the value ends at "p".
        type_into(d, "field_2", "abcdefghijklmnopqrst");
        // The exponent is accepted and the "z" refused; 2.5e-3 comes back written as 0.0025.
        type_into(d, "field_3", "2.5e-3z");
        // This kind keeps fewer digits than the 'd' kind: the long number comes back as 3.141593.
        type_into(d, "field_4", "3.14159265358979");
        type_into(d, "field_5", "-99");
        if (auto* box = control<QComboBox>(d, "field_6")) box->setCurrentIndex(2);
        type_into(d, "field_7", "a b c");
        // Ins switches insert mode off: typing replaces; Ins again inserts.
        if (auto* e = control<QLineEdit>(d, "field_7")) {
            e->setFocus();
            // From "a b c" with the cursor at the start, "xy" overwrites "a" and the blank, giving
            // "xyb c"; after the second Ins the "z" is inserted at the cursor, giving "xyzb c".
            e->setCursorPosition(0);
            QTest::keyClick(e, Qt::Key_Insert);
            QTest::keyClicks(e, "xy");
            QTest::keyClick(e, Qt::Key_Insert);
            QTest::keyClicks(e, "z");
        }
        // The focus is asked for anew before each key, because Up moves it to another field; Enter
        // then ends the form from wherever it landed.
        QTest::keyClick(d->focusWidget(), Qt::Key_Up);
        QTest::keyClick(d->focusWidget(), Qt::Key_Return);
    });
    // 13 is the result for Enter, from the main keys or the keypad; Esc gives -1 and an allowed
    // function key a code of its own.
    EXPECT_EQ(win::qt::prompt_form(form), 13);
    EXPECT_EQ(heading, "Save Current Parameters");
    EXPECT_EQ(instructions, "Press ENTER when finished (or ESCAPE to back out)\nType in replacement value for selected field");
    EXPECT_EQ(form.fields[1].value, "125");
    EXPECT_EQ(form.fields[2].value, "abcdefghijklmnop");
    EXPECT_EQ(form.fields[3].value, "0.0025");
    EXPECT_EQ(form.fields[4].value, "3.141593");
    EXPECT_EQ(form.fields[5].value, "-99");
    EXPECT_EQ(form.fields[6].choice, 2);
    EXPECT_EQ(form.fields[7].value, "xyzb c");
}

TEST_F(Dialogs, PromptFormEscapeAndFunctionKeys) {
    engine::PromptForm form = sample_form();
    answer_dialog("prompt_form", [](QDialog* d) {
        // Typed but then abandoned: the form given in must still hold 150, and the second round
        // starts from that value.
        type_into(d, "field_1", "999");
        QTest::keyClick(d->focusWidget(), Qt::Key_Escape);
    });
    EXPECT_EQ(win::qt::prompt_form(form), -1);
    EXPECT_EQ(form.fields[1].value, "150") << "Esc keeps the values";

    answer_dialog("prompt_form", [](QDialog* d) {
        type_into(d, "field_1", "42");
        QTest::keyClick(d->focusWidget(), Qt::Key_F3);  // not allowed: nothing happens
        EXPECT_TRUE(d->isVisible());
        QTest::keyClick(d->focusWidget(), Qt::Key_F6);
    });
    EXPECT_EQ(win::qt::prompt_form(form), 1064);
    // Unlike Esc, an allowed function key stores the edits before the form ends.
    EXPECT_EQ(form.fields[1].value, "42");
}

TEST_F(Dialogs, PromptFormShowsTheSourceTextAndScrollsIt) {
    engine::PromptForm form = sample_form();
    form.heading = "Formula entry (see below)";
    std::string source;
    // Eighty lines, each wider than the narrowed dialog, give the text something to scroll in both
    // directions.
    for (int i = 0; i < 80; i++) source += "line " + std::to_string(i) + " of the formula entry, long enough to scroll sideways too\n";
    form.extra_text = source;
    std::string heading;
    int down = -1, right = -1;
    answer_dialog("prompt_form", [&](QDialog* d) {
        heading = control<QLabel>(d, "heading")->text().toStdString();
        auto* text = control<QPlainTextEdit>(d, "extra_text");
        if (text) {
            EXPECT_TRUE(text->isReadOnly());
            EXPECT_EQ(text->toPlainText().toStdString(), source);
            d->resize(300, 400);
            // The keys go to the field with the focus, not to the text itself, so the form has to
            // pass Ctrl with a direction key on to the text.
            QTest::keyClick(d->focusWidget(), Qt::Key_Down, Qt::ControlModifier);
            QTest::keyClick(d->focusWidget(), Qt::Key_Down, Qt::ControlModifier);
            QTest::keyClick(d->focusWidget(), Qt::Key_Right, Qt::ControlModifier);
            down = text->verticalScrollBar()->value();
            right = text->horizontalScrollBar()->value();
        }
        QTest::keyClick(d->focusWidget(), Qt::Key_Enter);  // keypad Enter
    });
    EXPECT_EQ(win::qt::prompt_form(form), 13);
    // The hint is put inside the heading's own closing bracket, so "(see below)" grows instead of
    // a second bracket being added.
    EXPECT_EQ(heading, "Formula entry (see below. CTRL+(direction key) to scroll text.)");
    // The vertical bar of a plain text edit counts lines, so two key presses give exactly 2. The
    // horizontal bar counts pixels, which depend on the font, so only a move to the right is
    // required.
    EXPECT_EQ(down, 2);
    EXPECT_GT(right, 0);
}

// tellorin running: the dialogs come from the menu.
class RunningDialogs : public window_test::RunningTellorin {
protected:
    // Hands the command-line words on to the fixture; tests call this before run().
    void start(std::vector<const char*> words) { start_tellorin(words); }
    // The answered dialog has closed and the command that opened it has done its work: the
    // step timer also fires inside the dialog's own event loop, before the command goes on.
    static bool dialog_closed() { return QApplication::activeModalWidget() == nullptr; }
};

// Pixels of the image with this colour index.
int pixels_of_colour(int colour) {
    int n = 0;
    for (int y = 0; y < engine::image.height; y++)
        for (int x = 0; x < engine::image.width; x++) n += engine::stored_colour(x, y) == colour;
    // The comparison adds 1 for a match and 0 otherwise.
    return n;
}

TEST_F(RunningDialogs, BasicOptionsWith300IterationsComputeWith300) {
    // Inside "maxiter": the set's pixels take the iteration count as their colour.
    start({"inside=maxiter"});
    bool asked = false, answered = false;
    int first_inside = 0, ix = -1, iy = -1;
    // The function given to run is called again and again while the program works, so flags
    // remember how far the test has come: first the dialog is asked for, then the finished new
    // image is awaited.
    run([&] {
        if (!asked && idle_with_image()) {
            // The first image runs with 150 iterations, so its inside pixels have the colour 150.
            first_inside = pixels_of_colour(150);
            for (int y = 0; y < 120 && ix < 0; y++)
                for (int x = 0; x < 100 && ix < 0; x++)
                    if (engine::stored_colour(x, y) == 150) ix = x, iy = y;
            answer_dialog("SelectDoodads", [&](QDialog* d) {
                type_into(d, "ctl_320", "300");
                click(d, "ctl_1");
                answered = true;
            });
            window->action(174)->trigger();
            asked = true;
        } else if (answered && fractal_opts.maxit == 300 && idle_with_image()) {
            // The dialog's values are stored and the new image is started in one step, so
            // a complete image with 300 iterations is the new one.
            engine::flags.quit_requested = 1;
        }
    });
    ASSERT_TRUE(answered);
    EXPECT_GT(first_inside, 100);
    EXPECT_EQ(fractal_opts.maxit, 300);
    // Colour 300 of 256 colours is stored as (300 - 1) % 255 + 1.
    ASSERT_GE(ix, 0);
    EXPECT_EQ(engine::stored_colour(ix, iy), 45) << "the new image was not computed with 300 iterations";
    // Only half is asked for, because points that escape between 150 and 300 iterations no longer
    // belong to the inside.
    EXPECT_GT(pixels_of_colour(45), first_inside / 2);
}

TEST_F(RunningDialogs, ColourControlsFromTheMenuShowTheTrueColours) {
    start({});
    bool asked = false, answered = false;
    run([&] {
        if (!asked && idle_with_image()) {
            // Arranged before the menu action is triggered, so that the answer is waiting when the
            // dialog appears.
            answer_dialog("ColourDlg", [&](QDialog* d) {
                click(d, "ctl_166");  // Generate True Colour Palette
                click(d, "ctl_1");
                answered = true;
            });
            window->action(111)->trigger();
            // dialog_closed() is needed as well as the answered flag, since the flag is set while
            // the dialog is still open and the old image may still count as idle.
            asked = true;
        } else if (answered && dialog_closed() && idle_with_image()) {
            engine::flags.quit_requested = 1;
        }
    });
    ASSERT_TRUE(answered);
    ASSERT_TRUE(engine::palette.true_colour);
    // Every iteration colour of the picture shows its true-colour entry.
    const uint8_t* bitmap = engine::display_bitmap();
    const auto& img = engine::image;
    const auto& table = win::colour_controls.true_table;
    int checked = 0, wrong = 0;
    for (int y = 0; y < 120; y += 3)
        for (int x = 0; x < 140; x += 3) {
            const int c = engine::stored_colour(x, y);
            // Colours outside 1 to maxit - 1 are not iteration colours with a table entry to
            // compare, so they are skipped.
            if (c <= 0 || c >= fractal_opts.maxit) continue;
            // The bitmap is stored bottom row first with three bytes a pixel: y = 0 lies in row
            // img.rows - 1, and x = 3 starts 9 bytes into its row.
            const uint8_t* bgr = bitmap + (size_t)(img.rows - 1 - y) * img.bitmap_row_bytes + (size_t)x * 3;
            checked++;
            // The bitmap holds blue, green, red and the table red, green, blue, so the indexes run
            // in opposite directions. Colour 5, for example, has its red at table byte 15 and is
            // compared with bgr[2].
            wrong += bgr[2] != table[(size_t)c * 3] || bgr[1] != table[(size_t)c * 3 + 1] || bgr[0] != table[(size_t)c * 3 + 2];
        }
    // Without this a picture with hardly any iteration colours would pass with nothing compared.
    EXPECT_GT(checked, 100);
    EXPECT_EQ(wrong, 0);
    // The palette is global, so the switch is turned off again for whatever runs next.
    engine::palette.true_colour = false;
}

static int reset_count = 0;
static void (*qt_reset_display)(bool) = nullptr;
// Counts a reset and passes it on, so the program behaves as before. The front end holds plain
// function pointers, hence the static counter and the static pointer, which must be set before
// this function is installed.
static void counting_reset(bool poll) {
    reset_count++;
    qt_reset_display(poll);
}

TEST_F(RunningDialogs, CancelResumesTheInterruptedCalculation) {
    // With 30000 iterations the picture takes long enough for the dialog to open in the middle of
    // it.
    start({"maxiter=30000", "periodicity=0", "passes=1"});
    reset_count = 0;
    qt_reset_display = engine::front_end.reset_display;
    // A copy of the whole table with one entry exchanged; the other entries stay those of the Qt
    // front end. The original reset entry is saved above, before the exchange, or the counter
    // would call itself.
    engine::FrontEnd entries = engine::front_end;
    entries.reset_display = counting_reset;
    engine::install_front_end(entries);
    int state_in_dialog = 0;
    bool sent = false, cancelled = false;
    run([&] {
        // Waits until more than a twentieth of the image is done, so there is real work to resume.
        if (!sent && engine::loop.calculating && engine::image_progress() > 0.05) {
            answer_dialog("SelectDoodads", [&](QDialog* d) {
                // Read while the dialog is open, because the state moves on once the calculation
                // continues; it must show that the interrupted image can be resumed.
                state_in_dialog = engine::loop.calc_state;
                type_into(d, "ctl_320", "50");
                click(d, "ctl_2");
                cancelled = true;
            });
            window->action(174)->trigger();
            sent = true;
        } else if (cancelled && dialog_closed() && idle_with_image()) {
            engine::flags.quit_requested = 1;
        }
    });
    ASSERT_TRUE(cancelled);
    EXPECT_EQ(state_in_dialog, engine::CALC_RESUMABLE);
    EXPECT_EQ(fractal_opts.maxit, 30000);
    // The single reset belongs to the start of the first image. Resuming adds none, while a fresh
    // start after the cancel would make it 2.
    EXPECT_EQ(reset_count, 1) << "the calculation started afresh instead of resuming";
}

}  // namespace
