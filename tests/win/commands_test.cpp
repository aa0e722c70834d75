// The main window's commands without a window: which commands run at once and which wait
// for the main loop, what each deferred command sets, the key table, the quit question and
// the dialog entry points that are not available yet.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/entry_files.h"
#include "engine/events.h"
#include "engine/front_end.h"
#include "engine/loop_state.h"
#include "engine/messages.h"
#include "engine/palette.h"
#include "engine/type_index.h"
#include "engine/type_table.h"
#include "fractals/ifs.h"
#include "fractals/lsystem.h"
#include "tests/support/test_engine.h"
#include "tests/win/window_logic_fixture.h"
#include "win/colour_cycling.h"
#include "win/commands.h"
#include "win/dialog_entries.h"
#include "win/display.h"
#include "win/keys.h"
#include "win/menu_table.h"

using namespace win_test;
using engine::flags;

namespace {

// Sends commands through menu_command and key_down and reads what they leave in the shared flags;
// where a command's own work is tested, handle_command is called directly, as the main loop's
// share. Results come back through globals: flags for deferred work, engine::loop for targets and
// kinds, engine::palette for colours, and recorded for messages, file titles, check marks and
// stored settings. A test answers a dialog by placing a lambda in win::dialog_routines before the
// command runs, and answers the file chooser through recorded.chosen_file. Because flags is
// shared, tests that loop over command numbers assign a fresh DeferredFlags for each one.
class Commands : public WindowLogic {};

// Every command of the menu either runs at once or becomes the pending command; none is lost.
TEST_F(Commands, EveryMenuCommandRunsAtOnceOrWaitsForTheMainLoop) {
    // These commands must leave command_pending at 0. A menu command that acts at once has to be
    // listed here, or the loop expects it to be pending and fails.
    const int immediate[] = {106, 107, 109, 110, 111, 201, 340, 598, 599};
    for (size_t i = 0; i < win::main_menu_size; i++) {
        const win::MenuRow& row = win::main_menu[i];
        if (row.kind != win::MENU_ITEM) continue;
        // Without fresh flags, the pending mark of an earlier row would make a command that runs
        // at once look deferred.
        flags = engine::DeferredFlags{};
        // The 7 is a recognisable extra value: finding it in command_extra shows that the argument
        // travels with the command number.
        win::menu_command(row.command, 7);
        const bool at_once = std::find(std::begin(immediate), std::end(immediate), row.command) != std::end(immediate);
        EXPECT_EQ(flags.command_pending, at_once ? 0 : 1) << row.command;
        if (!at_once) {
            EXPECT_EQ(flags.command_number, row.command);
            EXPECT_EQ(flags.command_extra, 7);
        }
    }
}

// There is one slot and no queue: the second call overwrites command_number, so the open command
// is gone before a main loop could take it.
TEST_F(Commands, OnlyTheLastOfTwoPendingCommandsIsKept) {
    win::menu_command(win::CMD_OPEN, 0);
    win::menu_command(win::CMD_PRINT, 0);
    EXPECT_EQ(flags.command_number, win::CMD_PRINT);
}

// Popup rows raise the depth and end rows lower it, so a popup inside a popup reaches 2 and needs
// two end rows to come back to 0.
TEST_F(Commands, MenuTableOpensAndClosesEveryLevel) {
    int depth = 0, items = 0;
    for (size_t i = 0; i < win::main_menu_size; i++) {
        const win::MenuRow& row = win::main_menu[i];
        if (row.kind == win::MENU_POPUP) depth++;
        if (row.kind == win::MENU_END) depth--;
        if (row.kind == win::MENU_ITEM) {
            items++;
            EXPECT_GT(depth, 0);
        }
        // A negative depth means an end row without an open popup. The walk stops there, since the
        // counts after it would mean nothing.
        ASSERT_GE(depth, 0);
    }
    EXPECT_EQ(depth, 0);
    EXPECT_EQ(items, 34);  // the designed 33 and "AutoStereo Settings..." (301)
    // The assertion stops the test on a null result, which the next line would otherwise
    // dereference.
    ASSERT_NE(win::find_menu_item(1004), nullptr);
    EXPECT_TRUE(win::find_menu_item(1004)->checked);
    EXPECT_EQ(win::find_menu_item(4242), nullptr);
}

// One key press and its expected result. The extra value is compared only where a command is
// expected.
struct KeyCase {
    int key;
    bool ctrl;
    int command;   // pending command expected, 0 none
    int extra;
};

TEST_F(Commands, KeysSendTheirCommands) {
    // C stands here only with Ctrl, because plain C acts at once and would leave nothing pending.
    // The two pad keys share command 177 and differ only in the extra value, 1 for plus and 0 for
    // minus.
    const KeyCase cases[] = {
        {win::KEY_INSERT, false, 182, 0}, {win::KEY_DELETE, false, 173, 0}, {'2', false, 118, 0},
        {'a', false, 179, 0},  // letters act the same without Shift
        {'B', false, 119, 0}, {'C', true, 117, 0}, {'I', false, 113, 0}, {'L', false, 115, 0},
        {'O', false, 101, 0}, {'P', false, 104, 0}, {'R', false, 300, 0}, {'S', false, 102, 0},
        {'T', false, 172, 0}, {'W', false, 116, 0}, {'X', false, 174, 0}, {'Y', false, 175, 0},
        {'z', false, 176, 0}, {win::KEY_PAD_PLUS, false, 177, 1}, {win::KEY_PAD_MINUS, false, 177, 0},
        {'4', false, 0, 0},    // Straight to 3D does nothing
        {'Q', false, 0, 0},    // not in the table
    };
    for (const KeyCase& c : cases) {
        // The '4' row follows one that leaves 177 pending, so its check for no command works only
        // on fresh flags.
        flags = engine::DeferredFlags{};
        win::key_down(c.key, c.ctrl);
        // The comparison yields true or false, which count as 1 and 0, so command_pending must be
        // exactly 1 when a command is expected.
        EXPECT_EQ(flags.command_pending, c.command != 0) << c.key;
        if (c.command) {
            EXPECT_EQ(flags.command_number, c.command) << c.key;
            EXPECT_EQ(flags.command_extra, c.extra) << c.key;
        }
    }
    EXPECT_EQ(win::find_key('q', false), nullptr);
}

// Keys the table does not take wait in the key source for the key reader, oldest first; a
// full source lets the oldest go; keeping a key raises no command.
TEST_F(Commands, KeySourceKeepsTheKeysInTheirOrder) {
    // The key source is separate from flags and may still hold keys. They would come out first and
    // upset the order checked below.
    win::drop_keys();
    flags = engine::DeferredFlags{};
    // Zero is the answer for an empty source, so 0 cannot serve as the code of a kept key.
    EXPECT_EQ(win::take_key(), 0);
    win::keep_key(engine::READER_SPACE);
    win::keep_key(engine::READER_UP);
    EXPECT_EQ(flags.command_pending, 0);
    EXPECT_EQ(win::take_key(), engine::READER_SPACE);
    EXPECT_EQ(win::take_key(), engine::READER_UP);
    EXPECT_EQ(win::take_key(), 0);
    // Three keys more than fit are kept, so 1001, 1002 and 1003 are pushed out and the first one
    // read back is 1004.
    for (int i = 1; i <= win::KEY_SOURCE_SIZE + 3; i++) win::keep_key(1000 + i);
    for (int i = 4; i <= win::KEY_SOURCE_SIZE + 3; i++) EXPECT_EQ(win::take_key(), 1000 + i);
    // The source is empty after exactly KEY_SOURCE_SIZE reads, which shows that the full capacity
    // is used and no more.
    EXPECT_EQ(win::take_key(), 0);
    win::keep_key('q');
    win::drop_keys();
    EXPECT_EQ(win::take_key(), 0);
}

// C opens the colour dialog (at once), Ctrl+C copies; key 1 toggles the random palette first.
TEST_F(Commands, ColourKeys) {
    win::key_down('C', false);
    EXPECT_EQ(flags.command_pending, 0);
    ASSERT_EQ(recorded.messages.size(), 1u);
    // Only the dialog's name is looked for, so the wording around it may change without breaking
    // the test.
    EXPECT_NE(recorded.messages[0].find("ColourDlg"), std::string::npos);
    win::key_down('1', false);
    EXPECT_TRUE(win::colour_controls.random_palette);
    // The messages are not cleared between the two keys: one comes from C and the second from key
    // 1.
    EXPECT_EQ(recorded.messages.size(), 2u);
}

TEST_F(Commands, EnterAndEscapeAskToQuitAndOnlyYesQuits) {
    for (int key : {win::KEY_ENTER, win::KEY_ESCAPE}) {
        // Messages pile up in recorded, so they are cleared to make the count of 1 below belong to
        // this key alone.
        recorded.messages.clear();
        recorded.quit_answer = 0;
        win::key_down(key, false);
        ASSERT_EQ(recorded.messages.size(), 1u);
        EXPECT_EQ(recorded.messages[0], "Do you want to Quit?");
        EXPECT_EQ(flags.quit_requested, 0);
        recorded.quit_answer = 1;
        win::key_down(key, false);
        EXPECT_EQ(flags.quit_requested, 1);
        // Enter's confirmed quit must be taken back, or the "no" check for Escape would find the
        // flag already set.
        flags.quit_requested = 0;
    }
}

// A dialog that is not there yet says so and reads as cancelled: nothing is set.
TEST_F(Commands, DialogsNotAvailableYetReadAsCancelled) {
    const int commands[] = {119, 173, 174, 175, 176, 178, 179};
    for (int c : commands) {
        flags = engine::DeferredFlags{};
        // A state other than CALC_CHANGED is needed here, because a confirmed dialog moves the
        // state to CALC_CHANGED and that must be seen not to happen.
        engine::loop.calc_state = engine::CALC_RESUMABLE;
        recorded.messages.clear();
        win::handle_command(c, 0);
        EXPECT_EQ(recorded.messages.size(), 1u) << c;
        // Adding the four flags checks them together: one raised flag is enough to move the sum
        // off 0. A failure names the command but not the flag.
        EXPECT_EQ(flags.start_image + flags.restart_level + flags.starfield_pending + flags.resume_wanted, 0) << c;
        EXPECT_EQ(engine::loop.calc_state, engine::CALC_RESUMABLE) << c;
    }
}

// Save @Batchfile: after the dialog, the writer's own prompt asks for the rest and writes
// the entry; backing out of the prompt writes nothing.
TEST_F(Commands, ConfirmedSaveParameterDialogWritesTheEntryThroughThePrompt) {
    const std::string dir = test_support::make_temp_dir();
    // The lambda below captures nothing, so it reaches the file name and the counter as static
    // variables. Statics keep their values between runs, hence the assignments that follow.
    static std::string file;
    static int prompts;
    file = dir + "/saved.par";
    prompts = 0;
    win::dialog_routines[win::DIALOG_SELECT_SAVE_PAR] = [] { return 1; };
    engine::front_end.full_screen_prompt = [](engine::PromptForm& form) {
        // Counting comes before the heading test, so a prompt with an unexpected heading also
        // shows up in the count.
        ++prompts;
        if (form.heading != "Save Current Parameters") return -1;
        form.fields[0].value = file;
        form.fields[1].value = "Saved";
        // The fields are filled in on both calls. The return value alone decides, so the first
        // call proves that -1 stops the writing even with a complete form.
        return prompts == 1 ? -1 : 13;  // the first time Esc, then Enter
    };
    win::handle_command(win::CMD_SAVE_PAR, 0);
    EXPECT_EQ(prompts, 1);
    // Backing out of the prompt still asks for the interrupted image to be resumed.
    EXPECT_EQ(flags.resume_wanted, 1);
    EXPECT_FALSE(std::ifstream(file).good());
    win::handle_command(win::CMD_SAVE_PAR, 0);
    std::ifstream in(file);
    std::string header;
    std::getline(in, header);
    EXPECT_EQ(header, "Saved              {");
    // The front end is global, and the lambda would otherwise answer prompts in later tests.
    engine::front_end.full_screen_prompt = nullptr;
    test_support::remove_tree(dir);
}

TEST_F(Commands, ConfirmedOptionsDialogStartsAFreshImageKeepingThePalette) {
    win::dialog_routines[win::DIALOG_SELECT_EXTENDED] = [] { return 1; };
    // The 33 marks the working palette. Finding it in palette.saved afterwards shows that the
    // colours in use were copied there for the new image.
    engine::palette.dac[5][0] = 33;
    win::handle_command(win::CMD_EXTENDED_OPTIONS, 0);
    EXPECT_EQ(flags.start_image, 1);
    EXPECT_EQ(engine::loop.calc_state, engine::CALC_CHANGED);
    EXPECT_TRUE(engine::loop.palette_with_params);
    EXPECT_EQ(engine::palette.saved[5][0], 33);
}

TEST_F(Commands, OpenMakesTheChosenFileTheRestoreTarget) {
    win::handle_command(win::CMD_OPEN, 0);  // cancelled
    EXPECT_EQ(flags.restore_pending, 0);
    ASSERT_EQ(recorded.file_titles.size(), 1u);
    EXPECT_EQ(recorded.file_titles[0], "Select a File to Open");
    recorded.chosen_file = "/tmp/some.gif";
    win::handle_command(win::CMD_OPEN, 0);
    EXPECT_EQ(flags.restore_pending, 1);
    EXPECT_EQ(engine::loop.restore_target, "/tmp/some.gif");
    EXPECT_EQ(flags.restore_is_3d, 0);
}

// 3D Restore goes on only when every dialog of its chain is confirmed.
TEST_F(Commands, ThreeDRestoreNeedsItsDialogs) {
    // The file is chosen but the 3D dialogs are not confirmed. The file title is recorded all the
    // same, while restore_pending stays 0.
    recorded.chosen_file = "/tmp/some.gif";
    win::handle_command(win::CMD_3D_RESTORE, 0);
    EXPECT_EQ(flags.restore_pending, 0);
    EXPECT_EQ(recorded.file_titles.back(), "Select a File for 3D");
    win::dialog_routines[win::DIALOG_SELECT_3D] = [] { return 1; };
    win::dialog_routines[win::DIALOG_SELECT_3D_PLANAR] = [] { return 1; };
    // The overlay command runs through the same dialogs and raises restore_is_overlay on top of
    // the two flags of a 3D restore.
    win::handle_command(win::CMD_3D_OVERLAY, 0);
    EXPECT_EQ(flags.restore_pending, 1);
    EXPECT_EQ(flags.restore_is_3d, 1);
    EXPECT_EQ(flags.restore_is_overlay, 1);
}

TEST_F(Commands, SaveAsChoosesTheTargetAndSetsSavePending) {
    recorded.chosen_file = "/tmp/picture.gif";
    win::handle_command(win::CMD_SAVE_AS, 0);
    EXPECT_EQ(recorded.file_titles.back(), "Select a File to Save");
    EXPECT_EQ(flags.save_pending, 1);
    EXPECT_EQ(engine::loop.save_target, "/tmp/picture.gif");
    EXPECT_EQ(engine::loop.save_kind, engine::SAVE_KIND_GIF89A);
    EXPECT_TRUE(engine::loop.save_name_increment);
    // A name ending in ".bmp" (any case) asks for a bitmap file.
    flags.save_pending = 0;
    recorded.chosen_file = "/tmp/picture.BMP";
    win::handle_command(win::CMD_SAVE_AS, 0);
    EXPECT_EQ(flags.save_pending, 1);
    EXPECT_EQ(engine::loop.save_kind, engine::SAVE_KIND_BMP);
}

// The flags are not cleared between the commands, which works because each check reads a different
// one. Reset All stores level 2, so restart_level is more than an on/off mark.
TEST_F(Commands, FlagCommands) {
    win::handle_command(win::CMD_PRINT, 0);
    EXPECT_EQ(flags.print_pending, 1);
    win::handle_command(win::CMD_RESET_ALL, 0);
    EXPECT_EQ(flags.restart_level, 2);
    win::handle_command(win::CMD_STEREOGRAM, 0);  // no dialog
    EXPECT_EQ(flags.stereo_pending, 1);
    EXPECT_TRUE(recorded.messages.empty());
    win::handle_command(win::CMD_EXIT, 0);
    EXPECT_EQ(flags.quit_requested, 1);
}

TEST_F(Commands, TogglesMoveTheirCheckMarksAndStoreTheirSettings) {
    win::handle_command(win::CMD_PIXEL_BY_PIXEL, 0);
    // On is stored as 2 and off as 0, so code that compares this value with 1 would miss it.
    EXPECT_EQ(win::display.pixel_by_pixel, 2);
    EXPECT_TRUE(recorded.checks[180]);
    EXPECT_EQ(recorded.settings["PixelByPixel"], "True");
    win::handle_command(win::CMD_PIXEL_BY_PIXEL, 0);
    EXPECT_EQ(win::display.pixel_by_pixel, 0);
    EXPECT_EQ(recorded.settings["PixelByPixel"], "False");

    // Window sizing starts switched on, so the first command turns it off and shows the scroll
    // bars, and the second hides them again.
    win::handle_command(win::CMD_WINDOW_SIZING, 0);
    EXPECT_FALSE(win::display.window_sizing);
    EXPECT_FALSE(recorded.checks[1004]);
    EXPECT_EQ(recorded.scroll_bar_shows, 1);
    EXPECT_EQ(recorded.settings["WindowSizing"], "False");
    win::handle_command(win::CMD_WINDOW_SIZING, 0);
    EXPECT_TRUE(recorded.checks[1004]);
    EXPECT_EQ(recorded.scroll_bar_hides, 1);

    // The Hotkey Actions items only move the check mark and store "MorvalenMenus".
    win::menu_command(599, 0);
    // The two items exclude each other: marking one must clear the other, and the single setting
    // records which of them holds.
    EXPECT_TRUE(recorded.checks[599]);
    EXPECT_FALSE(recorded.checks[598]);
    EXPECT_EQ(recorded.settings["MorvalenMenus"], "True");
    win::menu_command(598, 0);
    EXPECT_TRUE(recorded.checks[598]);
    EXPECT_FALSE(recorded.checks[599]);
    EXPECT_EQ(recorded.settings["MorvalenMenus"], "False");
    EXPECT_EQ(flags.command_pending, 0);
}

TEST_F(Commands, WritePaletteWritesEntryZeroBlackAndMultiplesOfFour) {
    const std::string dir = test_support::make_temp_dir();
    recorded.chosen_file = dir + "/mine.map";
    // Entry 0 gets a bright red so that the zeros in the file's first line can only come from the
    // writer.
    engine::palette.dac[0][0] = 63;
    engine::palette.dac[1][0] = 63, engine::palette.dac[1][1] = 1, engine::palette.dac[1][2] = 0;
    win::handle_command(win::CMD_WRITE_PALETTE, 0);
    EXPECT_EQ(recorded.file_defaults.back(), "mymap");
    std::ifstream in(recorded.chosen_file);
    std::string first, second;
    std::getline(in, first);
    std::getline(in, second);
    EXPECT_EQ(first, "  0   0   0");
    // Table values run up to 63 and are written times four: 63 becomes 252 and 1 becomes 4.
    // Loading divides again, so 252 returns as 63.
    EXPECT_EQ(second, "252   4   0");
    // Loading it back puts those colours into the palette table.
    engine::palette.dac[1][0] = 0;
    win::handle_command(win::CMD_LOAD_PALETTE, 0);
    EXPECT_EQ(recorded.file_defaults.back(), "default");
    EXPECT_EQ(engine::palette.dac[1][0], 63);
    test_support::remove_tree(dir);
}

TEST_F(Commands, ReadParameterEntryStartsTheChosenEntry) {
    const std::string dir = test_support::make_temp_dir();
    recorded.chosen_file = dir + "/test.par";
    {
        // The inner block closes the stream, so the text is in the file before the command reads
        // it.
        std::ofstream out(recorded.chosen_file);
        out << "first {\n  type=julia maxiter=321\n}\nsecond {\n  maxiter=77\n}\n";
    }
    win::dialog_routines[win::DIALOG_SELECT_FRACTAL] = [] {
        EXPECT_EQ(win::dialog_request.title, "Select a Parameter Entry");
        EXPECT_EQ(win::dialog_request.names.size(), 2u);
        // Index 0 picks "first" with maxiter 321; a mix-up with the second entry would show as 77
        // below.
        win::dialog_request.chosen = 0;
        return 1;
    };
    win::handle_command(win::CMD_READ_PAR, 0);
    EXPECT_EQ(recorded.file_titles.back(), "Select a Parameter File");
    EXPECT_EQ(flags.start_image, 1);
    EXPECT_EQ(engine::loop.saved_maxit, 321);
    test_support::remove_tree(dir);
}

}  // namespace

namespace {

using win_test::recorded;

// Command 172 for the IFS and L-system types: the chosen entry is loaded, its dimension picks
// the IFS record the parameters dialog opens with, and a faulty entry ends the command.
struct EntryChoice : win_test::WindowLogic {
    std::string dir;
    // Stays -1 until the parameters dialog opens, which is how a test sees that the command ended
    // earlier.
    int params_type = -1;
    void SetUp() override {
        WindowLogic::SetUp();
        dir = test_support::make_temp_dir();
        params_type = -1;
        engine::build_selectable_type_list();
    }
    void TearDown() override {
        test_support::remove_tree(dir);
        WindowLogic::TearDown();
    }
    // The type list offers `type`, the entry list `entry`; the parameters dialog records its type.
    void choose(int type, const std::string& entry) {
        // The lambdas capture nothing and work through these statics. The pointer leads into the
        // current fixture, so each call of choose sets it anew before the command runs.
        static int wanted_type;
        static std::string wanted_entry;
        static int* seen;
        wanted_type = type, wanted_entry = entry, seen = &params_type;
        // One routine serves both lists and tells them apart by the title; with any title but the
        // formula one it looks for the entry name.
        win::dialog_routines[win::DIALOG_SELECT_FRACTAL] = [] {
            const std::vector<std::string>& names = win::dialog_request.names;
            const std::string want = win::dialog_request.title == "Select a Fractal Formula"
                                         ? engine::display_name(wanted_type) : wanted_entry;
            const auto at = std::find(names.begin(), names.end(), want);
            // A name that is not offered is answered as a cancelled dialog, so the command ends
            // there.
            if (at == names.end()) return 0;
            win::dialog_request.chosen = (int)(at - names.begin());
            return 1;
        };
        win::dialog_routines[win::DIALOG_SELECT_FRAC_PARAMS] = [] {
            *seen = win::dialog_request.type;
            // The type has been noted by now, and 0 cancels the dialog so that no parameters are
            // stored.
            return 0;
        };
        win::handle_command(win::CMD_FRACTAL_TYPE, 0);
    }
};

TEST_F(EntryChoice, SolidIfsEntryOpensTheParametersOfThe3DRecord) {
    recorded.chosen_file = dir + "/test.ifs";
    // The 2D row holds 7 numbers, four for the matrix, two for the shift and the probability; the
    // 3D row holds 13, as 9 + 3 + 1. The temporary stream closes at the end of the statement,
    // before the command reads the file.
    std::ofstream(recorded.chosen_file) << "flat {\n 0.5 0 0 0.5 0 0 1\n}\nsolid (3d) {\n 0.5 0 0 0 0.5 0 0 0 0.5 0 0 0 1\n}\n";
    choose(engine::T_IFS, "solid");
    ASSERT_FALSE(recorded.file_titles.empty());
    EXPECT_EQ(recorded.file_titles.back(), "Select an IFS Filename");
    EXPECT_EQ(files::entry_kinds[files::ENTRY_IFS].entry_name, "solid");
    EXPECT_TRUE(fractals::ifs_is_loaded());
    EXPECT_EQ(params_type, engine::T_IFS3D_FP);
    // Going back to a flat entry shows that the 3D record of the previous choice does not stick.
    choose(engine::T_IFS, "flat");
    EXPECT_EQ(params_type, engine::T_IFS);
}

TEST_F(EntryChoice, FaultyLsystemEntryEndsTheCommandWithItsMessage) {
    recorded.chosen_file = dir + "/test.l";
    std::ofstream(recorded.chosen_file) << "good {\n angle 4\n axiom f\n}\nbad {\n axiom f\n}\n";
    choose(engine::T_LSYSTEM, "bad");
    ASSERT_FALSE(recorded.file_titles.empty());
    EXPECT_EQ(recorded.file_titles.back(), "Select an Lsystem File");
    ASSERT_FALSE(recorded.messages.empty());
    EXPECT_EQ(recorded.messages.back(), "Error:  illegal or missing angle\n");
    EXPECT_EQ(params_type, -1) << "no parameters dialog after a load failure";
    // A good entry from the same file still loads after the failure, so the failed one leaves
    // nothing behind that blocks it.
    choose(engine::T_LSYSTEM, "good");
    EXPECT_TRUE(fractals::lsystem_is_loaded());
    EXPECT_EQ(params_type, engine::T_LSYSTEM);
}

}  // namespace
