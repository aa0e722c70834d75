// The dialogs of the file, type, parameter, image-size, status and About commands on Qt
// (offscreen): each opened as the command opens it, its controls found by their control
// numbers, and driven from a timer as a user would; the commands run in a running tellorin.
#include <gtest/gtest.h>

// Before Qt, whose "slots" would clash with the entry list's field.
#include "engine/entry_files.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <deque>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "control/main_loop.h"
#include "engine/events.h"
#include "engine/front_end.h"
#include "engine/geometry.h"
#include "engine/image.h"
#include "engine/loop_state.h"
#include "engine/progress.h"
#include "engine/settings.h"
#include "engine/type_index.h"
#include "engine/type_table.h"
#include "tests/qt/running_tellorin.h"
#include "tests/support/test_engine.h"
#include "win/colour_cycling.h"
#include "win/dialog_entries.h"
#include "win/dialog_open.h"
#include "win/dialog_save_as.h"
#include "win/dialog_save_par.h"
#include "win/display.h"
#include "win/progress_box.h"
#include "win/qt/dialogs_a.h"
#include "win/qt/main_window.h"
#include "win/qt/program_start.h"
#include "win/qt/qt_front_end.h"
#include "win/window_settings.h"

namespace {

using window_test::application;


template <class T>
T* control(QWidget* dialog, int number) {
    return dialog ? dialog->findChild<T*>(QStringLiteral("ctl_%1").arg(number)) : nullptr;
}

// What a user does with the modal windows, one step at a time: each step gets the modal
// window that is up and says whether it is done with it. Steps run from a timer, so that
// they act while a dialog's own event loop runs.
class User {
public:
    using Step = std::function<bool(QWidget* modal)>;
    std::deque<Step> steps;
    QTimer timer;
    User() {
        QObject::connect(&timer, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || steps.empty()) return;
            // Taken off before it acts: what it does may open a modal window of its own,
            // whose loop runs the next step.
            Step step = std::move(steps.front());
            steps.pop_front();
            if (!step(modal)) steps.push_front(std::move(step));
        });
        timer.start(10);
    }
    void then(Step s) { steps.push_back(std::move(s)); }
    bool done() const { return steps.empty(); }
};

// A press or an Enter queued to happen once the step has returned: a modal window it opens
// runs its own loop, in which the next step must be able to act.
void press(QAbstractButton* b) { QMetaObject::invokeMethod(b, &QAbstractButton::click, Qt::QueuedConnection); }
// The key goes to the widget directly, past modality: it is sent only while the widget's window is
// still the modal one on top, as a user's key would be (an Enter queued just before the window
// accepted would otherwise act on it again, under a box it opened).
void enter(QWidget* w) {
    QTimer::singleShot(0, w, [w] {
        if (QApplication::activeModalWidget() == w->window()) QTest::keyClick(w, Qt::Key_Return);
    });
}

// Steps for the message boxes a dialog shows over itself.
User::Step answer_box(std::string& text, std::string& caption, QMessageBox::StandardButton button) {
    return [&text, &caption, button](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box) return false;
        text = box->text().toStdString();
        caption = box->windowTitle().toStdString();
        press(box->button(button));
        return true;
    };
}

static int reset_count = 0;
static void (*qt_reset_display)(bool) = nullptr;
static void counting_reset(bool poll) {
    reset_count++;
    qt_reset_display(poll);
}

// Count the display resets: each fresh image has one, a resumed calculation none.
void count_display_resets() {
    reset_count = 0;
    qt_reset_display = engine::front_end.reset_display;
    engine::FrontEnd entries = engine::front_end;
    entries.reset_display = counting_reset;
    engine::install_front_end(entries);
}

class FileAndTypeDialogs : public window_test::RunningTellorin {
protected:
    std::string dir;

    void start(std::vector<const char*> words = {}) {
        win::save_as_state = win::SaveAsState{};
        win::progress_box = win::ProgressBox{};
        win::file_chooser_directory.clear();
        start_tellorin(words);
        dir = test_support::make_temp_dir() + "/";
    }

    // Nothing more to start and no dialog open: the image on show is the last one asked for.
    bool idle_with_image() const {
        return RunningTellorin::idle_with_image() && !engine::flags.start_image && engine::flags.restart_level == 0 &&
               !QApplication::activeModalWidget();
    }

    void TearDown() override {
        RunningTellorin::TearDown();
        if (!dir.empty()) test_support::remove_tree(dir);
    }
};

// ---- Image Settings through the menu

TEST_F(FileAndTypeDialogs, ImageSettingsShowTheSizeAndTheNextImageHasTheNewOne) {
    start();
    count_display_resets();
    User user;
    std::string shown_width, shown_height;
    bool custom_checked = false;
    user.then([&](QWidget* d) {
        if (d->objectName() != "SelectImage") return false;
        shown_width = control<QLineEdit>(d, 259)->text().toStdString();
        shown_height = control<QLineEdit>(d, 260)->text().toStdString();
        custom_checked = control<QRadioButton>(d, 257)->isChecked();
        control<QRadioButton>(d, 254)->click();  // 640x480 into the fields, then a custom size
        control<QLineEdit>(d, 259)->setText("320");
        control<QLineEdit>(d, 260)->setText("200");
        press(control<QAbstractButton>(d, 1));
        return true;
    });
    int stage = 0;
    run([&] {
        if (stage == 0 && idle_with_image()) {
            window->action(173)->trigger();
            stage = 1;
        } else if (stage == 1 && user.done() && reset_count == 2 && idle_with_image()) {
            engine::flags.quit_requested = 1;
        }
    });
    EXPECT_EQ(shown_width, "160");
    EXPECT_EQ(shown_height, "120");
    EXPECT_TRUE(custom_checked);
    EXPECT_EQ(engine::image.width, 320);
    EXPECT_EQ(engine::image.height, 200);
    EXPECT_EQ(engine::loop.calc_state, engine::CALC_COMPLETE);
    EXPECT_EQ(window->picture()->grab().size(), QSize(320, 200));
    EXPECT_EQ(window_test::stored_settings["ImageWidth"], "320");
    EXPECT_EQ(window_test::stored_settings["ImageHeight"], "200");
}

// ---- Fractal Params: Cancel resumes, OK computes with the new corners

TEST_F(FileAndTypeDialogs, FractalParamsCancelledResumesTheCalculation) {
    start({"maxiter=30000", "periodicity=0", "passes=1", "params=0.125/0"});
    count_display_resets();
    User user;
    std::string shown_param, shown_label, shown_corner;
    int state_in_dialog = 0;
    user.then([&](QWidget* d) {
        if (d->objectName() != "SelectFracParams") return false;
        state_in_dialog = engine::loop.calc_state;
        shown_label = control<QLabel>(d, 207)->text().toStdString();
        shown_param = control<QLineEdit>(d, 201)->text().toStdString();
        shown_corner = control<QLineEdit>(d, 221)->text().toStdString();
        control<QLineEdit>(d, 201)->setText("0.9");
        press(control<QAbstractButton>(d, 2));
        return true;
    });
    bool sent = false;
    run([&] {
        if (!sent && engine::loop.calculating && engine::image_progress() > 0.05) {
            window->action(176)->trigger();
            sent = true;
        } else if (sent && user.done() && idle_with_image()) {
            engine::flags.quit_requested = 1;
        }
    });
    EXPECT_EQ(state_in_dialog, engine::CALC_RESUMABLE);
    EXPECT_EQ(shown_label, "Real Perturbation of Z(0)");
    EXPECT_EQ(shown_param, "0.125000");
    EXPECT_EQ(shown_corner, "-2.500000000000");
    EXPECT_DOUBLE_EQ(engine::fractal_opts.params[0], 0.125);
    EXPECT_EQ(engine::loop.calc_state, engine::CALC_COMPLETE);
    EXPECT_EQ(reset_count, 1) << "the calculation started afresh instead of resuming";
}

TEST_F(FileAndTypeDialogs, FractalParamsConfirmedComputeWithTheNewValues) {
    start();
    count_display_resets();
    User user;
    std::string message, caption;
    user.then([&](QWidget* d) {
        if (d->objectName() != "SelectFracParams") return false;
        control<QLineEdit>(d, 221)->setText("-1");
        control<QLineEdit>(d, 222)->setText("0.5");
        control<QLineEdit>(d, 223)->setText("-0.5");
        control<QLineEdit>(d, 224)->setText("0.625");
        control<QLineEdit>(d, 220)->setText("9");
        control<QRadioButton>(d, 1047)->click();  // And
        press(control<QAbstractButton>(d, 1));
        return true;
    });
    int stage = 0;
    run([&] {
        if (stage == 0 && idle_with_image()) {
            window->action(176)->trigger();
            stage = 1;
        } else if (stage == 1 && user.done() && reset_count == 2 && idle_with_image()) {
            engine::flags.quit_requested = 1;
        }
    });
    EXPECT_DOUBLE_EQ(engine::geom.xxmin, -1);
    EXPECT_DOUBLE_EQ(engine::geom.xxmax, 0.5);
    EXPECT_DOUBLE_EQ(engine::geom.yymin, -0.5);
    EXPECT_DOUBLE_EQ(engine::geom.yymax, 0.625);
    EXPECT_EQ(engine::fractal_opts.bailout, 9);
    EXPECT_EQ(engine::fractal_opts.bailoutest, 4);
    EXPECT_EQ(engine::loop.calc_state, engine::CALC_COMPLETE);
}

TEST_F(FileAndTypeDialogs, FractalParamsWithABadFunctionNameStayOpen) {
    start();
    win::dialog_request = win::DialogRequest{};
    win::dialog_request.type = engine::T_FN_TIMES_FN;
    User user;
    std::string first_label, text, caption;
    bool still_open = false;
    user.then([&](QWidget* d) {
        if (d->objectName() != "SelectFracParams") return false;
        first_label = control<QLabel>(d, 207)->text().toStdString();
        control<QLineEdit>(d, 202)->setText("bogus");
        press(control<QAbstractButton>(d, 1));
        return true;
    });
    user.then(answer_box(text, caption, QMessageBox::Ok));
    user.then([&](QWidget* d) {
        if (d->objectName() != "SelectFracParams") return false;
        still_open = true;
        press(control<QAbstractButton>(d, 2));
        return true;
    });
    EXPECT_EQ(win::run_dialog(win::DIALOG_SELECT_FRAC_PARAMS), 0);
    EXPECT_EQ(first_label, "First Function");
    EXPECT_EQ(text, "Trig param 2, 'bogus' is not a valid trig function\nTry sin, cos, tan, cotan, sinh, etc.");
    EXPECT_TRUE(still_open);
    EXPECT_EQ(engine::current_type, engine::T_MANDEL);
}

// ---- SelectFractal

TEST_F(FileAndTypeDialogs, ListChooserShowsTheNamesAndRefusesNoChoice) {
    start();
    win::dialog_request = win::DialogRequest{};
    win::dialog_request.title = "Select a Formula";
    win::dialog_request.names = {"Mandeltest", "Julitest", "Newtest"};
    win::dialog_request.chosen = 2;
    User user;
    std::string title, text, caption;
    int preselected = -1, lines = 0;
    user.then([&](QWidget* d) {
        if (d->objectName() != "SelectFractal") return false;
        title = control<QLabel>(d, 112)->text().toStdString();
        auto* list = control<QListWidget>(d, 171);
        preselected = list->currentRow();
        lines = list->count();
        list->clearSelection();
        press(control<QAbstractButton>(d, 1));
        return true;
    });
    user.then(answer_box(text, caption, QMessageBox::Ok));
    user.then([&](QWidget* d) {
        if (d->objectName() != "SelectFractal") return false;
        auto* list = control<QListWidget>(d, 171);
        list->setCurrentRow(1);
        emit list->itemDoubleClicked(list->item(1));
        return true;
    });
    EXPECT_EQ(win::run_dialog(win::DIALOG_SELECT_FRACTAL), 1);
    EXPECT_EQ(title, "Select a Formula");
    EXPECT_EQ(preselected, 2);
    EXPECT_EQ(lines, 3);
    EXPECT_EQ(text, "No Choice selected");
    EXPECT_EQ(caption, "Select From a List");
    EXPECT_EQ(win::dialog_request.chosen, 1);
    user.then([&](QWidget* d) {
        if (d->objectName() != "SelectFractal") return false;
        press(control<QAbstractButton>(d, 2));
        return true;
    });
    EXPECT_EQ(win::run_dialog(win::DIALOG_SELECT_FRACTAL), 0);
    EXPECT_EQ(win::dialog_request.chosen, -1);
}

// ---- Open

TEST_F(FileAndTypeDialogs, OpenListsATypedPatternAndAddsTheDefaultExtension) {
    start();
    std::ofstream(dir + "one.par") << "x";
    std::ofstream(dir + "two.gif") << "x";
    engine::FileChoice choice{"Select a Parameter File", dir + "morvalen.par", "*.par", ".par", "", false};
    User user;
    std::string title, name_shown, directory_shown, filter_after;
    user.then([&](QWidget* d) {
        auto* f = qobject_cast<QFileDialog*>(d);
        if (!f) return false;
        title = f->windowTitle().toStdString();
        name_shown = control<QLineEdit>(d, 401)->text().toStdString();
        directory_shown = f->directory().absolutePath().toStdString() + "/";
        control<QLineEdit>(d, 401)->setText("*.gif");
        enter(control<QLineEdit>(d, 401));
        return true;
    });
    user.then([&](QWidget* d) {
        auto* f = qobject_cast<QFileDialog*>(d);
        if (!f) return false;
        filter_after = f->selectedNameFilter().toStdString();
        control<QLineEdit>(d, 401)->setText("chosen");
        enter(control<QLineEdit>(d, 401));
        return true;
    });
    std::string chosen;
    EXPECT_EQ(engine::ask_file_choice(choice, chosen), 1);
    EXPECT_EQ(title, "Select a Parameter File");
    EXPECT_EQ(name_shown, "morvalen.par");
    EXPECT_EQ(directory_shown, dir);
    EXPECT_EQ(filter_after, "*.gif") << "the typed pattern lists instead of closing";
    EXPECT_EQ(chosen, dir + "chosen.gif") << "the pattern's extension became the default";
    EXPECT_EQ(win::file_chooser_directory, dir);
}

TEST_F(FileAndTypeDialogs, OpenRefusesAnEmptyName) {
    start();
    engine::FileChoice choice{"Select a File to Open", "", "*.gif", ".gif", dir, false};
    User user;
    std::string text, caption;
    user.then([&](QWidget* d) {
        if (!qobject_cast<QFileDialog*>(d)) return false;
        control<QLineEdit>(d, 401)->clear();
        QMetaObject::invokeMethod(d, "accept", Qt::QueuedConnection);
        return true;
    });
    user.then(answer_box(text, caption, QMessageBox::Ok));
    user.then([&](QWidget* d) {
        if (!qobject_cast<QFileDialog*>(d)) return false;
        qobject_cast<QFileDialog*>(d)->reject();
        return true;
    });
    std::string chosen;
    EXPECT_EQ(engine::ask_file_choice(choice, chosen), 0);
    EXPECT_EQ(text, "No filename specified.");
}

// ---- Save As

TEST_F(FileAndTypeDialogs, SaveAsOffersTheNextFreeNameAndTheKinds) {
    start();
    std::ofstream(dir + "fract001.gif") << "x";
    std::ofstream(dir + "taken.bmp") << "x";
    win::dialog_request = win::DialogRequest{};
    win::dialog_request.title = "Select a File to Save";
    win::dialog_request.default_name = dir + "fract001";
    User user;
    std::string title, offered, after_bmp, text, caption, wildcard_text;
    QStringList kinds;
    user.then([&](QWidget* d) {
        auto* f = qobject_cast<QFileDialog*>(d);
        if (!f || d->objectName() != "SaveAs") return false;
        title = f->windowTitle().toStdString();
        offered = control<QLineEdit>(d, 401)->text().toStdString();
        kinds = f->nameFilters();
        auto* combo = control<QComboBox>(d, 113);
        combo->setCurrentIndex(2);
        emit combo->activated(2);
        after_bmp = control<QLineEdit>(d, 401)->text().toStdString();
        control<QLineEdit>(d, 401)->setText("f*.bmp");
        enter(control<QLineEdit>(d, 401));
        return true;
    });
    user.then(answer_box(wildcard_text, caption, QMessageBox::Ok));
    user.then([&](QWidget* d) {
        if (d->objectName() != "SaveAs") return false;
        control<QLineEdit>(d, 401)->setText("taken");
        enter(control<QLineEdit>(d, 401));
        return true;
    });
    user.then(answer_box(text, caption, QMessageBox::No));
    user.then([&](QWidget* d) {
        if (d->objectName() != "SaveAs") return false;
        qobject_cast<QFileDialog*>(d)->reject();
        return true;
    });
    EXPECT_EQ(win::run_dialog(win::DIALOG_SAVE_AS), 0);
    EXPECT_EQ(title, "Select a File to Save");
    EXPECT_EQ(offered, "fract002.gif");
    EXPECT_EQ(kinds, QStringList({".GIF (89a) (*.gif)", ".GIF (87a) (*.gif)", ".BMP (*.bmp)", ".PNG (*.png)"}));
    EXPECT_EQ(after_bmp, "fract002.bmp");
    EXPECT_EQ(wildcard_text, "Wildcards not allowed.");
    EXPECT_EQ(text, "Replace existing " + dir + "taken.bmp?");
    EXPECT_EQ(caption, "Save . . .");
    EXPECT_EQ(engine::flags.save_pending, 0) << "No and Cancel save nothing";
    EXPECT_EQ(win::save_as_state.last_kind, 0);
}

TEST_F(FileAndTypeDialogs, SaveAsFromTheMenuSavesWhereAFullPathSays) {
    start();
    const std::string target = dir + "sub/picture.gif";
    ASSERT_EQ(system(("mkdir -p '" + dir + "sub' && touch '" + target + "'").c_str()), 0);
    User user;
    std::string replace_text, replace_caption;
    // Put into the field that has the focus, as a paste would, and press Enter once the path
    // has stood for a few ticks: the dialog may still be filling its list and selecting its
    // default name, which would replace the text.
    int settled = 0;
    user.then([&](QWidget* d) {
        if (d->objectName() != "SaveAs") return false;
        QLineEdit* field = control<QLineEdit>(d, 401);
        if (field->text().toStdString() != target) {
            d->activateWindow();
            field->setFocus();
            field->setText(QString::fromStdString(target));
            settled = 0;
            return false;
        }
        if (++settled < 5) return false;
        enter(field);
        return true;
    });
    // On a busy machine the first Enter can go to the name field's completion list instead:
    // while the dialog still shows, Enter is pressed again now and then.
    int waited = 0;
    user.then([&](QWidget* d) {
        if (d->objectName() == "SaveAs") {
            QLineEdit* field = control<QLineEdit>(d, 401);
            if (field->text().toStdString() != target) field->setText(QString::fromStdString(target));
            if (++waited % 50 == 0) enter(field);
            return false;
        }
        return answer_box(replace_text, replace_caption, QMessageBox::Yes)(d);
    });
    // The box opens and closes within one pass of the main loop: its opening is recorded.
    static std::string opened;
    static void (*qt_open)(const char*) = nullptr;
    opened.clear();
    qt_open = win::progress_box_ops.open;
    win::progress_box_ops.open = [](const char* caption) {
        opened = caption;
        qt_open(caption);
    };
    int stage = 0;
    run([&] {
        if (stage == 0 && idle_with_image()) {
            window->action(102)->trigger();
            stage = 1;
        } else if (stage == 1 && user.done() && !engine::flags.save_pending && idle_with_image() && !opened.empty() &&
                   !win::progress_box.open) {
            // Only once the save has begun and ended: the encoder looks at the events while
            // it writes (this step runs then on a slow machine), and a quit asked for then
            // interrupts the save with a question nobody here answers.
            engine::flags.quit_requested = 1;
        }
    });
    EXPECT_EQ(replace_text, "Replace existing " + target + "?");
    std::ifstream saved(target, std::ios::binary);
    char header[6] = {};
    saved.read(header, 6);
    EXPECT_EQ(std::string(header, 6), "GIF89a") << "the existing file was replaced by the image";
    EXPECT_FALSE(std::ifstream(dir + "sub/picture.gif.1").good());
    EXPECT_FALSE(win::progress_box.open) << "the progress box closes after the save";
    win::progress_box_ops.open = qt_open;
    EXPECT_EQ(opened, "Saving:  " + target);
    EXPECT_EQ(window->findChild<QDialog*>("StatusBox"), nullptr);
}

// ---- SelectSavePar, ShowStatus, AboutBox

TEST_F(FileAndTypeDialogs, SaveParametersShowAndStoreTheirFields) {
    start();
    User user;
    std::string entry_shown, count_shown;
    std::string palette_shown;
    bool from_file_checked = false;
    user.then([&](QWidget* d) {
        if (d->objectName() != "SelectSavePar") return false;
        entry_shown = control<QLineEdit>(d, 211)->text().toStdString();
        count_shown = control<QLineEdit>(d, 232)->text().toStdString();
        from_file_checked = control<QRadioButton>(d, 223)->isChecked();
        palette_shown = control<QLineEdit>(d, 231)->text().toStdString();
        control<QLineEdit>(d, 210)->setText("/sets/mine.par");
        control<QLineEdit>(d, 211)->setText("Spiral");
        control<QLineEdit>(d, 212)->setText("a comment");
        press(control<QAbstractButton>(d, 1));
        return true;
    });
    // The dialog only stores its fields: command 119 then runs the parameter-entry writer.
    EXPECT_EQ(win::run_dialog(win::DIALOG_SELECT_SAVE_PAR), 1);
    EXPECT_EQ(entry_shown, "test");
    EXPECT_EQ(count_shown, std::to_string(win::save_par_colour_count()));
    // tellorin starts with the colours of "defaultw.map".
    EXPECT_TRUE(from_file_checked);
    EXPECT_NE(palette_shown.find("defaultw.map"), std::string::npos) << palette_shown;
    EXPECT_EQ(files::entry_kinds[files::ENTRY_PAR].file_name, "/sets/mine.par");
    EXPECT_EQ(files::entry_kinds[files::ENTRY_PAR].entry_name, "Spiral");
    EXPECT_EQ(engine::run_opts.comments[0], "a comment");
    EXPECT_TRUE(user.done());
}

TEST_F(FileAndTypeDialogs, StatusAndAboutBoxesShowTheirLines) {
    start();
    engine::loop.calc_state = engine::CALC_RESUMABLE;
    User user;
    std::string first, corner;
    int about_lines = 0;
    user.then([&](QWidget* d) {
        if (d->objectName() != "ShowStatus") return false;
        first = control<QLabel>(d, 341)->text().toStdString();
        corner = control<QLabel>(d, 346)->text().toStdString();
        press(control<QAbstractButton>(d, 1));
        return true;
    });
    user.then([&](QWidget* d) {
        if (d->objectName() != "AboutBox") return false;
        about_lines = (int)d->findChildren<QLabel*>().size();
        press(control<QAbstractButton>(d, 1));
        return true;
    });
    window->action(340)->trigger();  // run at once by the window
    window->action(106)->trigger();
    EXPECT_EQ(first, "fractal type: mandel    (interrupted, resumable)");
    EXPECT_EQ(corner.substr(0, 5), "Xmin:");
    EXPECT_GE(about_lines, 3);
    EXPECT_TRUE(user.done());
}

// ---- StatusBox

TEST_F(FileAndTypeDialogs, ProgressBoxShowsTheShareAndTakesTheCancel) {
    start();
    win::open_progress_box("Saving:  x.bmp");
    auto* box = window->findChild<QDialog*>("StatusBox");
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->windowTitle().toStdString(), "Saving:  x.bmp");
    ASSERT_NE(control<QWidget>(box, 3001), nullptr);
    EXPECT_TRUE(control<QWidget>(box, 102)->hasFocus() || QApplication::focusWidget() == nullptr);
    win::update_progress(200, 80);
    EXPECT_EQ(win::progress_box.percent, 40);
    QTest::keyClick(box, Qt::Key_Escape);
    EXPECT_TRUE(win::progress_box.cancel_requested);
    EXPECT_TRUE(box->isVisible()) << "the writer closes the box";
    win::close_progress_box();
    QApplication::processEvents();
    EXPECT_EQ(window->findChild<QDialog*>("StatusBox"), nullptr);
}

}  // namespace
