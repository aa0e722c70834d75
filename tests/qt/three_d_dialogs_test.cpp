// The six 3D dialogs' forms on Qt (offscreen): each opened with known 3D options, its controls
// found by their control numbers, set and confirmed from a timer as a user would; and the 3D
// dialog chain of File > 3D Restore... in a running tellorin.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/events.h"
#include "engine/front_end.h"
#include "engine/loop_state.h"
#include "engine/palette.h"
#include "engine/palette_loader.h"
#include "files/gif_writer.h"
#include "files/restore.h"
#include "tests/qt/running_tellorin.h"
#include "tests/support/test_engine.h"
#include "threed/stereo_plot.h"
#include "threed/view3d.h"
#include "win/dialog_entries.h"
#include "win/dialog_funny_glasses.h"
#include "win/qt/dialog_3d_forms.h"

namespace {

using threed::view3d;
using window_test::answer_dialog;
using window_test::application;

// Finds a control by the object name built from its number, so 204 looks for "ctl_204". A missing
// control, or one of another widget class, records a test failure and returns null instead of
// ending the test. The helpers below check for that null, which lets the dialog still be answered.
template <class W> W* control(QWidget* d, int number) {
    W* w = d->findChild<W*>(QStringLiteral("ctl_%1").arg(number));
    EXPECT_NE(w, nullptr) << number;
    return w;
}
// An empty result can mean an empty field or a missing one. Only the failure recorded by control
// tells them apart.
std::string text_of(QWidget* d, int number) {
    auto* e = control<QLineEdit>(d, number);
    return e ? e->text().toStdString() : "";
}
void type_into(QWidget* d, int number, const char* text) {
    if (auto* e = control<QLineEdit>(d, number)) {
        // Selecting first makes the typed keys replace the old value; without it "9" would be
        // added to what the field holds. An empty text sends no keys and so leaves the old value
        // in place.
        e->selectAll();
        // Real key events pass through the field's own length limit and validator, as a user's
        // typing does.
        QTest::keyClicks(e, text);
    }
}
// Works for push buttons, radio buttons and check boxes alike. A click toggles a check box, so the
// result depends on its state before: 227 must start unchecked for a click to turn it on.
void click(QWidget* d, int number) {
    if (auto* b = control<QAbstractButton>(d, number)) b->click();
}
bool checked(QWidget* d, int number) {
    auto* b = control<QAbstractButton>(d, number);
    return b && b->isChecked();
}
// The label whose buddy is the control.
std::string label_of(QWidget* d, int number) {
    // Looked up as a plain QWidget, so the control may be of any widget class.
    auto* e = control<QWidget>(d, number);
    for (QLabel* l : d->findChildren<QLabel*>())
        if (e && l->buddy() == e) return l->text().toStdString();
    return "";
}

// The forms read and write global state: view3d, threed::stereo, the glasses palette and the
// dialog request. It is put back around each test so that one test's choices do not become the
// next one's shown values.
class ThreeDForms : public ::testing::Test {
protected:
    void SetUp() override {
        // The QApplication has to exist before any form is built.
        application();
        test_support::reset_engine(160, 120);
        view3d.lightname = "fract001";
        threed::stereo = threed::Stereo{};
        win::glasses_palette.clear();
        win::dialog_request = win::DialogRequest{};
    }
    void TearDown() override {
        // Clears what a confirmed form stored in view3d.
        threed::reset_3d_group();
        threed::stereo = threed::Stereo{};
        win::glasses_palette.clear();
    }
};

TEST_F(ThreeDForms, Select3DShowsTheOptionsAndStoresTheChoices) {
    // Chosen so that the checks below can tell the buttons apart: fill type 1 is button 213, ray 0
    // is 220 and stereo 0 is 241.
    view3d.preview = true, view3d.coarse = 40, view3d.filltype = 1, view3d.ray = 0, view3d.stereo = 0;
    std::map<int, bool> shown_checks;
    std::string caption, coarse, ray_name;
    int ray_name_length = 0;
    // The answer is set up before the form runs, because the form's run function returns only once
    // the dialog has closed. The timer inside answer_dialog then fires in the dialog's own event
    // loop, which also keeps the captured locals alive while they are used.
    answer_dialog("Select3D", [&](QDialog* d) {
        caption = d->windowTitle().toStdString();
        // Read before any click, since the clicks below change these same buttons.
        for (int n : {201, 202, 203, 227, 213, 211, 220, 221, 241, 242})
            shown_checks[n] = checked(d, n);
        coarse = text_of(d, 204);
        ray_name = text_of(d, 228);
        if (auto* e = control<QLineEdit>(d, 228)) ray_name_length = e->maxLength();
        click(d, 203);  // spherical
        click(d, 217);  // light before transform
        click(d, 222);  // vivid
        click(d, 243);  // superimpose
        click(d, 227);  // brief
        type_into(d, 204, "500");
        type_into(d, 228, "planet.ray");
        // Control 1 confirms a form and control 2 cancels it, in all the dialogs here.
        click(d, 1);
    });
    EXPECT_EQ(win::qt::run_select3d_dialog(), 1);
    EXPECT_EQ(caption, "Morvalen for Windows");
    EXPECT_EQ(shown_checks, (std::map<int, bool>{{201, true}, {202, false}, {203, false}, {227, false}, {213, true},
                                                 {211, false}, {220, true}, {221, false}, {241, true}, {242, false}}));
    EXPECT_EQ(coarse, "40");
    // The form adds ".ray" to the stored light name "fract001".
    EXPECT_EQ(ray_name, "fract001.ray");
    EXPECT_EQ(ray_name_length, 30);
    EXPECT_TRUE(view3d.sphere);
    // After a reset the rotation is 60 and the Y scale 90, as the transform test shows. Neither
    // was typed here, so 180 and 100 can only come from the switch to spherical.
    EXPECT_EQ(view3d.rotation[0], 180) << "the spherical defaults came with the new projection";
    EXPECT_EQ(view3d.yscale, 100);
    // The fill buttons count from 212: 217 gives 5. Likewise 222 gives ray 2 (from 220) and 243
    // gives stereo 2 (from 241).
    EXPECT_EQ(view3d.filltype, 5);
    EXPECT_EQ(view3d.ray, 2);
    EXPECT_TRUE(view3d.brief);
    EXPECT_EQ(view3d.stereo, 2);
    EXPECT_EQ(threed::stereo.which_image, 1);
    // The typed 500 is brought down to 128 on confirming; the form still returns 1.
    EXPECT_EQ(view3d.coarse, 128);
    EXPECT_EQ(view3d.lightname, "planet.ray");
}

TEST_F(ThreeDForms, CancelledFormsChangeNothing) {
    // A copy taken before the first form opens. All four forms are compared with it at the end, so
    // a value leaked by any of them shows up.
    const threed::View3D before = view3d;
    // Each call answers one dialog of one name and then stops its timer, so every form needs its
    // own call just before it runs.
    answer_dialog("Select3D", [](QDialog* d) {
        click(d, 203);
        click(d, 211);
        type_into(d, 204, "9");
        click(d, 2);
    });
    EXPECT_EQ(win::qt::run_select3d_dialog(), 0);
    answer_dialog("Select3DPlanar", [](QDialog* d) {
        type_into(d, 201, "5");
        click(d, 2);
    });
    EXPECT_EQ(win::qt::run_planar_dialog(), 0);
    answer_dialog("SelectLightSource", [](QDialog* d) {
        type_into(d, 205, "90");
        click(d, 2);
    });
    EXPECT_EQ(win::qt::run_light_source_dialog(), 0);
    answer_dialog("SelectIFS3D", [](QDialog* d) {
        type_into(d, 204, "90");
        // Would store stereo mode 3 if the form were confirmed.
        click(d, 244);
        click(d, 2);
    });
    EXPECT_EQ(win::qt::run_ifs3d_dialog(), 0);
    EXPECT_EQ(view3d.sphere, before.sphere);
    EXPECT_EQ(view3d.filltype, before.filltype);
    EXPECT_EQ(view3d.coarse, before.coarse);
    EXPECT_EQ(view3d.rotation[0], before.rotation[0]);
    EXPECT_EQ(view3d.ambient, before.ambient);
    EXPECT_EQ(view3d.perspective, before.perspective);
    EXPECT_EQ(view3d.stereo, before.stereo);
}

// The planar and spherical forms: the same fields, their own labels.
TEST_F(ThreeDForms, TransformFormsShowTheFieldsUnderTheirProjectionsLabels) {
    // Both forms share field numbers and stored fields, so one body tests both; what differs is
    // the dialog name, the function that runs it and two labels.
    struct Case {
        const char* name;
        int (*run)();
        const char *first_label, *fifth_label;
    } cases[] = {
        {"Select3DPlanar", win::qt::run_planar_dialog, "&X-Axis Rotation (degrees)", "Y Sca&le (percent)"},
        {"Select3DSpherical", win::qt::run_spherical_dialog, "&Longitudinal Start (degrees)", "&Radius Scale (percent)"},
    };
    for (const Case& c : cases) {
        // Needed in each round: the values confirmed in the planar round would otherwise appear as
        // the spherical form's starting values.
        threed::reset_3d_group();
        // Distinct non-zero values, so that swapped fields would be noticed. They appear in 213
        // and 214, the 13th and 14th of the values shown.
        view3d.transparent[0] = 3, view3d.transparent[1] = 9;
        std::vector<std::string> shown;
        std::string first_label, fifth_label, water_label;
        answer_dialog(c.name, [&](QDialog* d) {
            // Entry i of the list belongs to control 201 + i.
            for (int n = 201; n <= 215; n++) shown.push_back(text_of(d, n));
            first_label = label_of(d, 201);
            fifth_label = label_of(d, 205);
            water_label = label_of(d, 207);
            type_into(d, 201, "-45");
            type_into(d, 206, "12.8");
            type_into(d, 208, "120");
            type_into(d, 215, "9");
            click(d, 1);
        });
        EXPECT_EQ(c.run(), 1) << c.name;
        EXPECT_EQ(shown, (std::vector<std::string>{"60", "30", "0", "90", "90", "30", "0", "0", "0", "0", "0", "0", "3",
                                                   "9", "0"}))
            << c.name;
        EXPECT_EQ(first_label, c.first_label);
        EXPECT_EQ(fifth_label, c.fifth_label);
        EXPECT_EQ(water_label, "&Water Level (lowest colour)");
        EXPECT_EQ(view3d.rotation[0], -45) << c.name;
        // The fraction of 12.8 is dropped, not rounded.
        EXPECT_EQ(view3d.roughness, 12) << c.name;
        EXPECT_EQ(view3d.perspective, 120) << c.name;
        // The typed 9 is limited to 7.
        EXPECT_EQ(view3d.randomize, 7) << c.name;
    }
}

TEST_F(ThreeDForms, LightSourceAndIfs3dFormsStoreWhatIsTyped) {
    std::vector<std::string> light_shown;
    answer_dialog("SelectLightSource", [&](QDialog* d) {
        // 201 to 203 are the light vector, 204 the smoothing and 205 the ambient value.
        for (int n = 201; n <= 205; n++) light_shown.push_back(text_of(d, n));
        type_into(d, 202, "2");
        type_into(d, 204, "3");
        type_into(d, 205, "45");
        click(d, 1);
    });
    EXPECT_EQ(win::qt::run_light_source_dialog(), 1);
    EXPECT_EQ(light_shown, (std::vector<std::string>{"1", "-1", "1", "0", "20"}));
    EXPECT_EQ(view3d.lightsource[1], 2);
    EXPECT_EQ(view3d.smoothing, 3);
    EXPECT_EQ(view3d.ambient, 45);

    // Mode 1 makes button 242 the checked one (241 + 1). The click on 244 then has to store 3, so
    // both reading and storing are tested with values other than 0.
    view3d.stereo = 1;
    std::vector<std::string> ifs_shown;
    bool alternate_checked = false;
    answer_dialog("SelectIFS3D", [&](QDialog* d) {
        for (int n = 201; n <= 206; n++) ifs_shown.push_back(text_of(d, n));
        alternate_checked = checked(d, 242);
        type_into(d, 203, "15");
        type_into(d, 206, "-4");
        click(d, 244);
        click(d, 1);
    });
    EXPECT_EQ(win::qt::run_ifs3d_dialog(), 1);
    // The first three are the rotation, still at its reset values because the light source form
    // confirmed above does not touch it.
    EXPECT_EQ(ifs_shown, (std::vector<std::string>{"60", "30", "0", "0", "0", "0"}));
    EXPECT_TRUE(alternate_checked);
    EXPECT_EQ(view3d.rotation[2], 15);
    EXPECT_EQ(view3d.xyshift[1], -4);
    EXPECT_EQ(view3d.stereo, 3);
}

TEST_F(ThreeDForms, FunnyGlassesOfferThePaletteOfTheModeAndStoreTheEyes) {
    // The suggested palette depends on these two: stereo 2 with fill type -1 is expected to offer
    // "grid.map".
    view3d.stereo = 2, view3d.filltype = -1;
    std::vector<std::string> shown;
    std::string palette;
    int palette_length = 0;
    answer_dialog("SelectFunnyGlasses", [&](QDialog* d) {
        for (int n = 201; n <= 208; n++) shown.push_back(text_of(d, n));
        palette = text_of(d, 209);
        if (auto* e = control<QLineEdit>(d, 209)) palette_length = e->maxLength();
        type_into(d, 201, "4");
        type_into(d, 207, "60");
        type_into(d, 209, "glasses2");
        click(d, 1);
    });
    EXPECT_EQ(win::qt::run_funny_glasses_dialog(), 1);
    EXPECT_EQ(shown, (std::vector<std::string>{"3", "0", "4", "0", "0", "4", "80", "100"}));
    EXPECT_EQ(palette, "grid.map");
    EXPECT_EQ(palette_length, 40);
    // This form was given no perspective. The value was 0 after the reset, and confirming the
    // glasses raises it to 150.
    EXPECT_EQ(view3d.perspective, 150) << "stereo needs a perspective";
    EXPECT_EQ(view3d.interocular, 4);
    EXPECT_EQ(view3d.bright[0], 60);
    // Stored as typed, with no ".map" added.
    EXPECT_EQ(win::glasses_palette, "glasses2");
}

// ---- File > 3D Restore... in a running tellorin

std::string file_for_3d;
// Stands in for the file chooser: it ignores the request and hands back file_for_3d, which must
// therefore be set before the menu command runs. Returning 1 reports that a file was chosen.
int choose_saved_file(const engine::FileChoice&, std::string& chosen) {
    chosen = file_for_3d;
    return 1;
}

class ThreeDRestore : public window_test::RunningTellorin {
protected:
    std::string dir;
    // The base class puts the flags and settings access back first, then the 3D state goes. dir
    // stays empty in a test that makes no directory, and then nothing is removed.
    void TearDown() override {
        RunningTellorin::TearDown();
        threed::reset_3d_group();
        threed::stereo = threed::Stereo{};
        win::glasses_palette.clear();
        if (!dir.empty()) test_support::remove_tree(dir);
    }
};

TEST_F(ThreeDRestore, TheMenuWalksTheChainAndRestoresTheChosenFileIn3D) {
    start_tellorin({});
    dir = test_support::make_temp_dir() + "/";
    threed::reset_3d_group();
    std::vector<std::string> seen;
    int stage = 0;
    // The step runs every 10 ms, also while a dialog is open, so it works as a small state
    // machine: stage 0 waits for the first image and sends the command, stage 1 answers the
    // dialogs and then waits for the restored image.
    run([&] {
        auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (stage == 0 && idle_with_image() && !modal) {
            std::string name = dir + "land";
            // A failed ASSERT here leaves only the step, not the test. stage stays 0, so the next
            // tick tries again until the run's time limit.
            ASSERT_EQ(files::save_image(name), 0);
            file_for_3d = files::saved_file;
            // Starts from a copy of the installed entries, so that only the file chooser is
            // replaced and the rest of the window keeps working.
            engine::FrontEnd entries = engine::front_end;
            entries.choose_file = choose_saved_file;
            engine::install_front_end(entries);
            window->action(113)->trigger();
            stage = 1;
        } else if (stage == 1 && modal && (seen.empty() || seen.back() != modal->objectName().toStdString())) {
            // Recording the name also marks the dialog as handled. Later ticks that still find it
            // open skip it, so its buttons are not clicked twice.
            seen.push_back(modal->objectName().toStdString());
            if (seen.back() == "Select3D") {
                click(modal, 217);  // a light fill: the light source follows
                click(modal, 242);  // alternate: the glasses follow
            } else if (seen.back() == "SelectFunnyGlasses") {
                // Cleared directly, because type_into with an empty text would leave the suggested
                // name in place.
                if (auto* e = control<QLineEdit>(modal, 209)) e->clear();  // no palette
            } else if (seen.back() == "Select3DPlanar") {
                type_into(modal, 206, "50");
            } else if (seen.back() == "SelectLightSource") {
                type_into(modal, 205, "40");
            }
            // Queued, so this step returns before the dialog is confirmed and the closing runs
            // from the event loop, not inside the timer's callback.
            QMetaObject::invokeMethod(control<QAbstractButton>(modal, 1), &QAbstractButton::click, Qt::QueuedConnection);
        } else if (stage == 1 && !modal && seen.size() == 4) {
            // The first image is already complete when the last dialog closes, so idle_with_image
            // alone could end the run before the restore began. The two flags hold it until the
            // restore has been taken up and the new image started.
            if (!engine::flags.restore_pending && !engine::flags.start_image && idle_with_image())
                engine::flags.quit_requested = 1;
        }
    });
    // The order matters: the glasses come before the planar form, which is how the perspective
    // below is already set when that form opens.
    EXPECT_EQ(seen, (std::vector<std::string>{"Select3D", "SelectFunnyGlasses", "Select3DPlanar", "SelectLightSource"}));
    EXPECT_EQ(engine::loop.restore_target, file_for_3d);
    EXPECT_EQ(files::restore.image_file, file_for_3d) << "the chosen file was restored";
    EXPECT_EQ(view3d.filltype, 5);
    EXPECT_EQ(view3d.stereo, 1);
    EXPECT_EQ(view3d.roughness, 50);
    EXPECT_EQ(view3d.ambient, 40);
    EXPECT_EQ(view3d.perspective, 150) << "the glasses gave the planar transform a perspective";
}

// 3D Params on a 3D orbit type: the view, then the glasses, whose palette the new image keeps.
TEST_F(ThreeDRestore, ThreeDParamsWithAStereoModeDrawsTheNextImageWithTheGlassesPalette) {
    // The 3D orbit type is chosen at the start, since the command tested here gives the short
    // chain of two forms only for such a type.
    start_tellorin({"type=lorenz3d"});
    threed::reset_3d_group();
    std::vector<std::string> seen;
    int stage = 0;
    run([&] {
        auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (stage == 0 && idle_with_image() && !modal) {
            window->action(178)->trigger();
            stage = 1;
        } else if (stage == 1 && modal && (seen.empty() || seen.back() != modal->objectName().toStdString())) {
            // Same one-time handling as in the restore test, here for two dialogs. The glasses
            // form is confirmed untouched, so its suggested palette and eye values are the ones
            // stored.
            seen.push_back(modal->objectName().toStdString());
            if (seen.back() == "SelectIFS3D") {
                type_into(modal, 202, "80");
                click(modal, 242);  // alternate
            }
            QMetaObject::invokeMethod(control<QAbstractButton>(modal, 1), &QAbstractButton::click, Qt::QueuedConnection);
        } else if (stage == 1 && !modal && seen.size() == 2 && !engine::flags.start_image && idle_with_image()) {
            engine::flags.quit_requested = 1;
        }
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"SelectIFS3D", "SelectFunnyGlasses"}));
    EXPECT_EQ(view3d.rotation[1], 80);
    EXPECT_EQ(view3d.stereo, 1);
    // Not typed: the glasses form offers 2 here, against the 3 it shows in the form test above.
    EXPECT_EQ(view3d.interocular, 2) << "the eyes of a 3D orbit type";
    EXPECT_EQ(view3d.perspective, 150);
    // The image's colours are those of "glasses1.map" (whose red the red eye's brightness may
    // dim; the blue eye's brightness is 100 percent).
    uint8_t drawn[256][3];
    // Copied first, because loading the map file overwrites engine::palette.dac, which then serves
    // as the reference.
    std::memcpy(drawn, engine::palette.dac, sizeof drawn);
    ASSERT_EQ(files::load_palette_file("glasses1.map"), 0);
    int differing = 0;
    // Index 0, red, is left out: an entry drawn as 40,20,10 matches a file entry of 50,20,10,
    // while a different green or blue counts as one differing colour.
    for (int i = 0; i < 256; i++)
        if (drawn[i][1] != engine::palette.dac[i][1] || drawn[i][2] != engine::palette.dac[i][2]) differing++;
    EXPECT_EQ(differing, 0);
}

}  // namespace
