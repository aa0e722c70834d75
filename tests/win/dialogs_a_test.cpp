// The dialog rules without a window: what each dialog shows when it opens and what its "OK"
// stores, with the clamps and the messages that keep a dialog open.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "engine/colouring.h"
#include "engine/events.h"
#include "engine/geometry.h"
#include "engine/image.h"
#include "engine/entry_files.h"
#include "engine/loop_state.h"
#include "engine/palette.h"
#include "engine/settings.h"
#include "engine/type_index.h"
#include "engine/type_table.h"
#include "fractals/function_table.h"
#include "tests/support/test_engine.h"
#include "tests/win/window_logic_fixture.h"
#include "win/dialog_entries.h"
#include "win/dialog_frac_params.h"
#include "win/dialog_open.h"
#include "win/dialog_save_as.h"
#include "win/dialog_save_par.h"
#include "win/dialog_select_fractal.h"
#include "win/dialog_select_image.h"
#include "win/dialog_show_status.h"
#include "win/display.h"
#include "win/progress_box.h"

namespace {

using win_test::recorded;
using win_test::WindowLogic;

// Calls the functions behind each dialog in the order a window would: one fills a fields struct
// from the engine's state, the test edits it as a user would, and the accept function checks it,
// stores it and returns a code. Where a dialog has something to say, the text comes back in a
// DialogMessage, so nothing has to be shown. The stored values are then read from the engine's
// globals, from win::display and from recorded. SetUp resets the window-side state that outlives a
// dialog, such as the last directory and the save kind, so that no test depends on the one before.
class Dialogs : public WindowLogic {
protected:
    // Ends in a slash, so tests append file names to it directly.
    std::string dir;
    void SetUp() override {
        WindowLogic::SetUp();
        dir = test_support::make_temp_dir() + "/";
        win::file_chooser_directory.clear();
        win::save_as_state = win::SaveAsState{};
        win::progress_box = win::ProgressBox{};
        win::dialog_request = win::DialogRequest{};
    }
    void TearDown() override {
        test_support::remove_tree(dir);
        WindowLogic::TearDown();
    }
    // Creates a small file for tests where only its existence counts. The temporary stream closes
    // it at once.
    void touch(const std::string& name) { std::ofstream(dir + name) << "x"; }
};

// ---- Open

TEST_F(Dialogs, OpenShowsTheChoiceAndTakesTheDirectoryOfTheDefaultName) {
    engine::FileChoice choice{"Select a Formula File", "/data/sets/morvalen.frm", "*.frm", ".frm", "", false};
    // The default name is split at its last slash: the front part becomes the directory and the
    // rest the name offered.
    win::OpenFields f = win::open_fields(choice);
    EXPECT_EQ(f.title, "Select a Formula File");
    EXPECT_EQ(f.name, "morvalen.frm");
    EXPECT_EQ(f.pattern, "*.frm");
    EXPECT_EQ(f.extension, ".frm");
    EXPECT_EQ(f.directory, "/data/sets/");
    // Without a directory in the name: the one given, else the last one chosen in.
    win::file_chooser_directory = "/last/";
    EXPECT_EQ(win::open_fields({"t", "fract001", "*.gif", ".gif", "", false}).directory, "/last/");
    // A directory given by the caller goes before the last one chosen in, and gets the closing
    // slash it lacks.
    EXPECT_EQ(win::open_fields({"t", "fract001", "*.gif", ".gif", "/given", false}).directory, "/given/");
}

// A name with a wildcard lists files again, and anything else non-empty is chosen. A chosen name
// without an extension gets the current one; the dot in "old.dir/picture" belongs to the directory
// and does not count. A pattern such as "*.par" also sets the extension, but "*.*" names none and
// leaves ".gif".
TEST_F(Dialogs, OpenTypedNames) {
    struct Case {
        const char* typed;
        int result;
        const char* chosen;     // OPEN_CHOSEN
        const char* directory;  // after the press
        const char* pattern;
        const char* extension;
    } cases[] = {
        {"picture", win::OPEN_CHOSEN, "/work/picture.gif", "/work/", "*.gif", ".gif"},
        {"picture.pot", win::OPEN_CHOSEN, "/work/picture.pot", "/work/", "*.gif", ".gif"},
        {"sub\\picture", win::OPEN_CHOSEN, "/work/sub/picture.gif", "/work/sub/", "*.gif", ".gif"},
        {"old.dir/picture", win::OPEN_CHOSEN, "/work/old.dir/picture.gif", "/work/old.dir/", "*.gif", ".gif"},
        {"/abs/x.gif", win::OPEN_CHOSEN, "/abs/x.gif", "/abs/", "*.gif", ".gif"},
        {"*.par", win::OPEN_LIST, "", "/work/", "*.par", ".par"},
        {"sets/*.frm", win::OPEN_LIST, "", "/work/sets/", "*.frm", ".frm"},
        {"/etc/*.*", win::OPEN_LIST, "", "/etc/", "*.*", ".gif"},
        {"fract?.gif", win::OPEN_LIST, "", "/work/", "fract?.gif", ".gif"},
        {"", win::OPEN_STAYS, "", "/work/", "*.gif", ".gif"},
    };
    for (const Case& c : cases) {
        // open_accept changes the directory, pattern and extension in these fields, so each case
        // starts from a new set.
        win::OpenFields f{"Select a File to Open", "fract001.gif", "*.gif", ".gif", "/work/"};
        std::string chosen;
        win::DialogMessage message;
        EXPECT_EQ(win::open_accept(f, c.typed, chosen, message), c.result) << c.typed;
        EXPECT_EQ(chosen, c.chosen) << c.typed;
        EXPECT_EQ(f.pattern, c.pattern) << c.typed;
        EXPECT_EQ(f.extension, c.extension) << c.typed;
        // A choice is remembered in file_chooser_directory for the next dialog, while a new
        // listing moves only this dialog's own directory.
        if (c.result == win::OPEN_CHOSEN) EXPECT_EQ(win::file_chooser_directory, c.directory) << c.typed;
        else EXPECT_EQ(f.directory, c.directory) << c.typed;
        if (c.result == win::OPEN_STAYS) {
            EXPECT_EQ(message.text, "No filename specified.");
            EXPECT_EQ(message.icon, win::ICON_ERROR);
        }
    }
}

// ---- SelectFractal

TEST_F(Dialogs, ListChooserPreselectsAndRefusesNoChoice) {
    win::dialog_request.title = "Select a Formula";
    win::dialog_request.names = {"Mandeltest", "Julitest", "Newtest"};
    win::dialog_request.chosen = 2;
    win::ListFields f = win::list_fields();
    EXPECT_EQ(f.title, "Select a Formula");
    EXPECT_EQ(f.selected, 2);
    // Three names allow the indexes 0 to 2. An index outside them preselects nothing and reads as
    // -1.
    win::dialog_request.chosen = 7;
    EXPECT_EQ(win::list_fields().selected, -1);

    win::DialogMessage message;
    f.selected = -1;
    // The result 0 keeps the dialog open with its message, and 1 closes it with the choice stored.
    EXPECT_EQ(win::list_accept(f, message), 0);
    EXPECT_EQ(message.text, "No Choice selected");
    EXPECT_EQ(message.caption, "Select From a List");
    EXPECT_EQ(message.icon, win::ICON_WARNING);
    f.selected = 1;
    EXPECT_EQ(win::list_accept(f, message), 1);
    EXPECT_EQ(win::dialog_request.chosen, 1);
    // Cancelling overwrites the choice with -1, so a caller cannot mistake the earlier 1 for an
    // answer.
    win::list_cancel();
    EXPECT_EQ(win::dialog_request.chosen, -1);
}

// ---- SelectFracParams

TEST_F(Dialogs, FractalParameterLinesFollowTheType) {
    // The six lines are filled in a fixed order: parameters, then functions, then extra
    // parameters, and "(n/a)" for the rest. The last case fills all of them with 4 + 1 + 1, so
    // only one extra line finds room.
    struct Case {
        int type;
        const char* labels[6];
        int params, functions, extras;
    } cases[] = {
        {engine::T_MANDEL,
         {"Real Perturbation of Z(0)", "Imaginary Perturbation of Z(0)", "(n/a)", "(n/a)", "(n/a)", "(n/a)"}, 2, 0, 0},
        {engine::T_FN_TIMES_FN, {"First Function", "Second Function", "(n/a)", "(n/a)", "(n/a)", "(n/a)"}, 0, 2, 0},
        // Four parameters, one function, and of the two extra parameters the one that fits.
        {engine::T_HYPERCOMPLEXJ, {"c1", "ci", "cj", "ck", "First Function", "zj"}, 4, 1, 1},
    };
    for (const Case& c : cases) {
        win::FracParamsFields f = win::frac_params_fields(c.type);
        for (int i = 0; i < 6; i++) EXPECT_EQ(f.label[i], c.labels[i]) << c.type << " line " << i;
        EXPECT_EQ(f.params, c.params) << c.type;
        EXPECT_EQ(f.functions, c.functions) << c.type;
        EXPECT_EQ(f.extras, c.extras) << c.type;
    }
    win::FracParamsFields f = win::frac_params_fields(engine::T_HYPERCOMPLEXJ);
    EXPECT_EQ(f.value[0], "-0.745000");  // the type's defaults: it is not the current type
    EXPECT_EQ(f.value[4], "sin");
    EXPECT_EQ(f.value[5], "0.000000");
    // Corners are shown with twelve decimals and parameters with six. Index 0 is the smallest x
    // and index 3 the largest y.
    EXPECT_EQ(f.corner[0], "-2.000000000000");
    EXPECT_EQ(f.corner[3], "1.500000000000");
}

TEST_F(Dialogs, FractalParametersShowAndStoreTheCurrentValues) {
    // Fields show the engine's present values only when the type asked for is the current one, so
    // it is set first.
    engine::set_current_type(engine::T_MANDEL);
    auto& opts = engine::fractal_opts;
    opts.params[0] = 0.25, opts.bailout = 16, opts.bailoutest = 3;
    engine::geom.xxmin = -1.25;
    // Inversion is switched on beforehand so that the checks at the end can show that accepting
    // the dialog turns it off.
    opts.inversion[0] = 2;
    engine::colouring.invert = true;
    win::FracParamsFields f = win::frac_params_fields(engine::T_MANDEL);
    EXPECT_EQ(f.value[0], "0.250000");
    EXPECT_EQ(f.value[2], "");
    EXPECT_EQ(f.bailout, "16");
    EXPECT_EQ(f.corner[0], "-1.250000000000");
    EXPECT_EQ(f.bailoutest, 3);

    // Reading stops at the first character that does not belong to the number, so "0.5x" counts as
    // 0.5. The bailout is a whole number and drops its fraction: "25.9" becomes 25.
    f.value[0] = "0.5x", f.value[1] = "-0.125";
    f.bailout = "25.9", f.bailoutest = 5;
    f.corner[0] = "-1", f.corner[1] = "1", f.corner[2] = "-0.75", f.corner[3] = "0.75";
    win::DialogMessage message;
    ASSERT_EQ(win::frac_params_accept(f, message), 1);
    EXPECT_DOUBLE_EQ(opts.params[0], 0.5);
    EXPECT_DOUBLE_EQ(opts.params[1], -0.125);
    EXPECT_EQ(opts.bailout, 25);
    EXPECT_EQ(opts.bailoutest, 5);
    EXPECT_DOUBLE_EQ(engine::geom.xxmin, -1);
    EXPECT_DOUBLE_EQ(engine::geom.yymax, 0.75);
    // The third corner is set to the smallest x and the smallest y, which makes the new image an
    // upright rectangle.
    EXPECT_DOUBLE_EQ(engine::geom.xx3rd, -1);
    EXPECT_DOUBLE_EQ(engine::geom.yy3rd, -0.75);
    EXPECT_EQ(opts.inversion[0], 0);
    EXPECT_FALSE(engine::colouring.invert);
}

TEST_F(Dialogs, FractalParametersCheckTheFunctionNamesFirst) {
    engine::set_current_type(engine::T_MANDEL);
    win::FracParamsFields f = win::frac_params_fields(engine::T_HYPERCOMPLEXJ);
    // A valid change goes along with the bad function name. It must not be stored either, which
    // shows that the names are checked before anything is written.
    f.value[0] = "9";
    f.value[4] = "sine";
    win::DialogMessage message;
    EXPECT_EQ(win::frac_params_accept(f, message), 0);
    EXPECT_EQ(message.text, "Trig param 1, 'sine' is not a valid trig function\nTry sin, cos, tan, cotan, sinh, etc.");
    EXPECT_EQ(engine::current_type, engine::T_MANDEL) << "nothing is stored";
    EXPECT_NE(engine::fractal_opts.params[0], 9);

    // Function names are matched without regard to case, so this one is accepted as cosh.
    f.value[4] = "CoSh";
    f.value[5] = "0.5";
    ASSERT_EQ(win::frac_params_accept(f, message), 1);
    EXPECT_EQ(engine::current_type, engine::T_HYPERCOMPLEXJ);
    EXPECT_EQ(fractals::fn_slots.index[0], fractals::FN_COSH);
    EXPECT_DOUBLE_EQ(engine::fractal_opts.params[0], 9);
    EXPECT_DOUBLE_EQ(engine::fractal_opts.params[2], 0.113);  // the new type's default
    EXPECT_DOUBLE_EQ(engine::fractal_opts.params[4], 0.5);    // zj from the extra line
}

// ---- SelectImage

TEST_F(Dialogs, ImageSizeShowsTheSizeAndItsButton) {
    // The fixture's image is 64 pixels wide, which fits none of the fixed sizes, so the Custom
    // button is marked.
    EXPECT_EQ(win::image_fields().size_button, 257);
    EXPECT_EQ(win::image_fields().width, "64");
    // The allocation returns 0 on success. With 1024 by 768 in place the fields must pick the
    // button of that size.
    ASSERT_EQ(engine::allocate_image(1024, 768), 0);
    EXPECT_EQ(win::image_fields().size_button, 256);
    win::ImageFields f = win::image_fields();
    win::image_size_button(f, 254);
    EXPECT_EQ(f.size_button, 254);
    EXPECT_EQ(f.width, "640");
    EXPECT_EQ(f.height, "480");
    f.width = "123";
    win::image_size_button(f, 257);  // Custom only checks itself
    EXPECT_EQ(f.width, "123");
}

// Sizes are held between 1 and 65535. Text that is no number counts as 0 and is raised to 1, "7x"
// is read as 7, and 70000 is cut to 65535.
TEST_F(Dialogs, ImageSizeStoresTheClampedSizeAndStartsAFreshImage) {
    struct Case {
        const char* width;
        const char* height;
        int stored_width, stored_height;
    } cases[] = {{"320", "200", 320, 200}, {"0", "abc", 1, 1}, {"70000", "7x", 65535, 7}, {"-5", "2", 1, 2}};
    for (const Case& c : cases) {
        engine::flags = engine::DeferredFlags{};
        // State and palette get known values in each pass, so the checks below see what this
        // accept changed and not what an earlier pass left.
        engine::loop.calc_state = engine::CALC_RESUMABLE;
        engine::palette.dac[9][1] = 41;
        win::ImageFields f = win::image_fields();
        f.width = c.width, f.height = c.height;
        ASSERT_EQ(win::image_accept(f), 1) << c.width;
        EXPECT_EQ(engine::image.width, c.stored_width) << c.width;
        EXPECT_EQ(engine::image.height, c.stored_height) << c.width;
        EXPECT_EQ(win::display.image_width, c.stored_width) << c.width;
        EXPECT_EQ(recorded.settings["ImageWidth"], std::to_string(c.stored_width));
        EXPECT_EQ(recorded.settings["ImageHeight"], std::to_string(c.stored_height));
        EXPECT_EQ(engine::flags.start_image, 1);
        EXPECT_EQ(engine::loop.calc_state, engine::CALC_CHANGED);
        // The zoom box covers the whole new image, and its right edge is the last column: 319 for
        // a width of 320.
        EXPECT_EQ(engine::loop.zoom_right, c.stored_width - 1);
        EXPECT_TRUE(engine::loop.palette_with_params);
        EXPECT_EQ(engine::palette.saved[9][1], 41);
    }
}

TEST_F(Dialogs, ImageSizeBeyondMemoryChangesNothing) {
    const size_t ceiling = engine::image_memory_ceiling;
    // The limit is lowered to 1,048,576 bytes. An image of 4000 by 4000 has 16 million pixels and
    // cannot fit even with one byte for each.
    engine::image_memory_ceiling = 1 << 20;
    engine::loop.calc_state = engine::CALC_RESUMABLE;
    win::ImageFields f = win::image_fields();
    f.width = "4000", f.height = "4000";
    EXPECT_EQ(win::image_accept(f), 0);
    // The limit is global and is put back before the checks, so later tests get the usual one.
    engine::image_memory_ceiling = ceiling;
    EXPECT_EQ(engine::image.width, 64);
    EXPECT_EQ(engine::flags.start_image, 0);
    EXPECT_EQ(engine::loop.calc_state, engine::CALC_RESUMABLE);
    // The size must not reach the stored settings, or the next start would ask for an image that
    // could not be made.
    EXPECT_EQ(recorded.settings.count("ImageWidth"), 0u);
}

TEST_F(Dialogs, ImageSizeKeepsTheTrueColourChoice) {
    engine::palette.true_colour = true;
    win::ImageFields f = win::image_fields();
    // Choice 2 stands for true colour. It is kept in palette.true_colour, while the number of
    // colours remains 256.
    EXPECT_EQ(f.colour_choice, 2);
    ASSERT_EQ(win::image_accept(f), 1);
    EXPECT_TRUE(engine::palette.true_colour);
    EXPECT_EQ(win::display.colours, 256) << "the true-colour choice is no colour count";
    engine::palette.true_colour = false;
    // The fields are read anew after the flag is cleared, so accepting them unchanged must leave
    // it cleared.
    ASSERT_EQ(win::image_accept(win::image_fields()), 1);
    EXPECT_FALSE(engine::palette.true_colour);
}

// ---- SelectSavePar

TEST_F(Dialogs, SaveParametersColourCount) {
    struct Case {
        int maxit, inside, outside, distest, decomp, potential, expected;
    } cases[] = {
        {150, 1, -1, 0, 0, 0, 151},     // maximum iterations + 1
        {1000, 1, -1, 0, 0, 0, 256},    // at most colours - 1, + 1
        {20, 40, -1, 0, 0, 0, 41},      // raised to the inside colour
        {20, -1, 60, 0, 0, 0, 61},      // to the outside colour
        {20, -1, -1, -90, 0, 0, 91},    // to minus the distance estimator
        {20, -1, -1, 0, 128, 0, 128},   // to decomposition - 1
        {20, -1, -1, 0, 0, 255, 256},   // to the potential maximum colour
    };
    for (const Case& c : cases) {
        auto& o = engine::fractal_opts;
        // All six options are global, so each case sets every one of them; a value left over from
        // the row before could raise the count.
        o.maxit = c.maxit, o.inside = c.inside, o.outside = c.outside, o.distest = c.distest;
        o.decomp[0] = c.decomp, o.potential_maxcolour = c.potential;
        EXPECT_EQ(win::save_par_colour_count(), c.expected) << c.maxit << " " << c.inside << " " << c.outside;
    }
}

TEST_F(Dialogs, SaveParametersShowAndStoreTheNamesAndComments) {
    using files::entry_kinds;
    entry_kinds[files::ENTRY_PAR].file_name = "morvalen.par";
    // With no entry name set, the dialog offers "test".
    entry_kinds[files::ENTRY_PAR].entry_name = "";
    engine::run_opts.comments[0] = "first";
    engine::run_opts.colour_state = 0;
    win::SaveParFields f = win::save_par_fields();
    EXPECT_EQ(f.file, "morvalen.par");
    EXPECT_EQ(f.entry, "test");
    EXPECT_EQ(f.comment[0], "first");
    EXPECT_EQ(f.record_colours, 222);
    EXPECT_EQ(f.palette_file, "");
    // State 2 moves the choice to the other button and brings the palette file's name with it;
    // with state 0 that field stays empty.
    engine::run_opts.colour_state = 2;
    engine::run_opts.colour_file = "froth3.map";
    f = win::save_par_fields();
    EXPECT_EQ(f.record_colours, 223);
    EXPECT_EQ(f.palette_file, "froth3.map");

    f.file = "/sets/mine.par", f.entry = "Spiral";
    // Comments are cut to 56 characters when stored, so 14 of these 70 are lost.
    f.comment[1] = std::string(70, 'c');
    win::save_par_accept(f);
    EXPECT_EQ(entry_kinds[files::ENTRY_PAR].file_name, "/sets/mine.par");
    EXPECT_EQ(entry_kinds[files::ENTRY_PAR].entry_name, "Spiral");
    EXPECT_EQ(engine::run_opts.comments[1], std::string(56, 'c'));
}

// ---- SaveAs

TEST_F(Dialogs, SaveAsOffersTheNameWithTheKindsExtensionPastExistingFiles) {
    touch("fract001.gif");
    touch("fract002.gif");
    // This file has the next number but another extension, so it does not block fract003.gif. Only
    // names with the offered extension are skipped.
    touch("fract003.bmp");
    win::dialog_request.title = "Select a File to Save";
    win::dialog_request.default_name = dir + "fract001";
    win::SaveAsFields f = win::save_as_fields();
    EXPECT_EQ(f.title, "Select a File to Save");
    EXPECT_EQ(f.directory, dir);
    EXPECT_EQ(f.name, "fract003.gif");
    EXPECT_EQ(f.kind, win::SAVE_GIF89A);
    // The last kind chosen holds; BMP replaces the extension from the first dot.
    win::save_as_state.last_kind = win::SAVE_BMP;
    win::dialog_request.default_name = dir + "fract001.old.gif";
    f = win::save_as_fields();
    EXPECT_EQ(f.kind, win::SAVE_BMP);
    EXPECT_EQ(f.name, "fract001.bmp");
    // No cut to 8 characters.
    win::dialog_request.default_name = "a_rather_long_name.gif";
    EXPECT_EQ(win::save_as_fields().name, "a_rather_long_name.bmp");
    // With no kind remembered, the gif87a option decides which GIF kind is preselected.
    win::save_as_state.last_kind = 0;
    engine::run_opts.gif87a = true;
    EXPECT_EQ(win::save_as_fields().kind, win::SAVE_GIF87A);
}

TEST_F(Dialogs, SaveAsKindButtonsChangeTheExtension) {
    win::SaveAsFields f = win::save_as_fields();
    std::string name = "picture.gif";
    // The name is the text being edited and is changed in place. Both GIF kinds use ".gif", so the
    // name alone cannot tell them apart.
    win::save_as_kind(f, win::SAVE_BMP, name);
    EXPECT_EQ(name, "picture.bmp");
    EXPECT_EQ(f.kind, win::SAVE_BMP);
    win::save_as_kind(f, win::SAVE_PNG, name);
    EXPECT_EQ(name, "picture.png");
    win::save_as_kind(f, win::SAVE_GIF87A, name);
    EXPECT_EQ(name, "picture.gif");
    EXPECT_FALSE(engine::run_opts.gif87a) << "the option follows the kind only when saving";
}

// A relative name is joined to the dialog's directory, and a missing extension comes from the
// kind: "new" as BMP becomes new.bmp. A path that starts at the root is kept. Wildcards are
// refused in directories too, with the joined target already filled in. An existing file leads to
// a question.
TEST_F(Dialogs, SaveAsTargets) {
    touch("taken.gif");
    struct Case {
        const char* typed;
        int kind;
        int result;
        std::string target;
        const char* message;
    } cases[] = {
        {"new.gif", win::SAVE_GIF89A, win::SAVE_AS_CHOSEN, dir + "new.gif", ""},
        {"new", win::SAVE_BMP, win::SAVE_AS_CHOSEN, dir + "new.bmp", ""},
        {"new", win::SAVE_PNG, win::SAVE_AS_CHOSEN, dir + "new.png", ""},
        {"/elsewhere/full.gif", win::SAVE_GIF87A, win::SAVE_AS_CHOSEN, "/elsewhere/full.gif", ""},
        {"sub\\x.gif", win::SAVE_GIF89A, win::SAVE_AS_CHOSEN, dir + "sub/x.gif", ""},
        {"fract*.gif", win::SAVE_GIF89A, win::SAVE_AS_STAYS, dir + "fract*.gif", "Wildcards not allowed."},
        {"a?/b.gif", win::SAVE_GIF89A, win::SAVE_AS_STAYS, dir + "a?/b.gif", "Wildcards not allowed."},
        {"taken.gif", win::SAVE_GIF89A, win::SAVE_AS_ASK, dir + "taken.gif", ""},
        {"", win::SAVE_GIF89A, win::SAVE_AS_STAYS, "", "No filename specified."},
    };
    for (const Case& c : cases) {
        engine::flags = engine::DeferredFlags{};
        engine::loop.save_target.clear();
        engine::run_opts.gif87a = false;
        // A cancel request left from an earlier save is set up on purpose: a chosen target must
        // clear it, or the new save would stop at once.
        win::progress_box.cancel_requested = true;
        win::SaveAsFields f{"Select a File to Save", "x.gif", dir, c.kind};
        std::string target;
        win::DialogMessage message;
        EXPECT_EQ(win::save_as_accept(f, c.typed, target, message), c.result) << c.typed;
        EXPECT_EQ(target, c.target) << c.typed;
        if (c.result == win::SAVE_AS_CHOSEN) {
            EXPECT_EQ(engine::flags.save_pending, 1) << c.typed;
            EXPECT_EQ(engine::loop.save_target, c.target) << c.typed;
            EXPECT_EQ(engine::run_opts.gif87a, c.kind == win::SAVE_GIF87A) << c.typed;
            EXPECT_EQ(win::save_as_state.chosen_kind, c.kind) << c.typed;
            // The dialog and the save step number their kinds separately, so the expected value is
            // mapped by name and not by number.
            const engine::SaveKind step_kind = c.kind == win::SAVE_BMP    ? engine::SAVE_KIND_BMP
                                               : c.kind == win::SAVE_PNG  ? engine::SAVE_KIND_PNG
                                               : c.kind == win::SAVE_GIF87A ? engine::SAVE_KIND_GIF87A
                                                                            : engine::SAVE_KIND_GIF89A;
            EXPECT_EQ(engine::loop.save_kind, step_kind) << "the save step writes the kind chosen: " << c.typed;
            EXPECT_FALSE(win::progress_box.cancel_requested) << c.typed;
        } else {
            // Both a refused name and an open question leave the save step without work and
            // without a target.
            EXPECT_EQ(engine::flags.save_pending, 0) << c.typed;
            EXPECT_EQ(engine::loop.save_target, "") << c.typed;
        }
        if (c.result == win::SAVE_AS_ASK) {
            EXPECT_EQ(message.text, "Replace existing " + dir + "taken.gif?");
            EXPECT_EQ(message.caption, "Save . . .");
            EXPECT_TRUE(message.yes_no);
            // Nothing is set while the question is open. The answer Yes is what stores the target
            // and marks the save as pending.
            win::save_as_confirm(f, target);  // Yes
            EXPECT_EQ(engine::flags.save_pending, 1);
            EXPECT_EQ(engine::loop.save_target, dir + "taken.gif");
        } else if (c.result == win::SAVE_AS_STAYS) {
            EXPECT_EQ(message.text, c.message) << c.typed;
        }
    }
    // The last case left save_pending at 0, so this shows that cancelling does not raise it.
    win::save_as_cancel();
    EXPECT_EQ(engine::flags.save_pending, 0);
}

// ---- ShowStatus

TEST_F(Dialogs, StatusLines) {
    engine::set_current_type(engine::T_MANDEL_FP);  // "*mandel": shown without the star
    engine::fractal_opts.params[0] = 0.5, engine::fractal_opts.params[1] = -0.25;
    auto& g = engine::geom;
    g.xxmin = -2.5, g.xxmax = 1.5, g.yymin = -1.5, g.yymax = 1.5;
    const struct {
        int state;
        const char* suffix;
    } states[] = {{engine::CALC_RUNNING, "    (still being calculated)"},
                  {engine::CALC_RESUMABLE, "    (interrupted, resumable)"},
                  {engine::CALC_NOT_RESUMABLE, "    (interrupted, not resumable)"},
                  {engine::CALC_COMPLETE, "    (completed)"},
                  {engine::CALC_CHANGED, "    (completed)"}};
    for (const auto& s : states) {
        engine::loop.calc_state = s.state;
        EXPECT_EQ(win::status_lines()[0], std::string("fractal type: mandel") + s.suffix);
    }
    const std::vector<std::string> lines = win::status_lines();
    // The count is asserted first because the checks below index the lines directly.
    ASSERT_EQ(lines.size(), (size_t)win::STATUS_LINES);
    // The prompt padded to 30, three spaces, the value right-aligned in 14.
    EXPECT_EQ(lines[1], "Real Perturbation of Z(0)" + std::string(5 + 3 + 2, ' ') + "0.5000000000");
    EXPECT_EQ(lines[2], "Imaginary Perturbation of Z(0)" + std::string(3 + 1, ' ') + "-0.2500000000");
    EXPECT_EQ(lines[3], "");
    EXPECT_EQ(lines[4], "");
    // The label, eight spaces, the value right-aligned in 25.
    EXPECT_EQ(lines[5], "Xmin:" + std::string(8 + 6, ' ') + "-2.5000000000000000");
    EXPECT_EQ(lines[8], "Ymax:" + std::string(8 + 7, ' ') + "1.5000000000000000");
}

// ---- StatusBox

TEST_F(Dialogs, ProgressPercentages) {
    win::open_progress_box("Saving:  x.bmp");
    EXPECT_TRUE(win::progress_box.open);
    EXPECT_EQ(win::progress_box.caption, "Saving:  x.bmp");
    // Percentages are cut, not rounded: 65534 of 65535 gives 99. Large totals are first reduced to
    // units of 65536, so the fourth case is 3 of 4 and shows 75 although it is nearly done. The
    // order of the rows matters, because the last one expects the 75 left by the row before it.
    const struct {
        long total, done;
        int percent;
    } cases[] = {{200, 50, 25}, {54, 54, 100}, {65535, 65534, 99}, {65536 * 4, 65536 * 3 + 65535, 75},
                 {100, 150, 75 /* above 100: the last share stays */}};
    for (const auto& c : cases) {
        win::update_progress(c.total, c.done);
        EXPECT_EQ(win::progress_box.percent, c.percent) << c.total << " " << c.done;
    }
    // Cancelling only leaves a request for the running work to notice.
    win::progress_box_cancel();
    EXPECT_TRUE(win::progress_box.cancel_requested);
    win::close_progress_box();
    // Closing a box that is already closed must do no harm, so it is done twice.
    win::close_progress_box();
    EXPECT_FALSE(win::progress_box.open);
}

}  // namespace
