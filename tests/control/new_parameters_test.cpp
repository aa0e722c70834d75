// Applying changed parameters from a command: a dialog that sets the iteration count and
// calls apply_new_parameters gets an image computed with it, through the outer cycle or not
// and with its palette kept or not, by the kind of change it names.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "control/new_parameters.h"
#include "engine/events.h"
#include "engine/loop_state.h"
#include "engine/palette.h"
#include "engine/settings.h"
#include "tests/support/test_engine.h"

namespace {

using namespace engine;

const std::vector<std::string> command_line = {"passes=1", "maxiter=400", "debugflag=90"};

// A front end whose one command arrives during the first calculation; its handler is the
// "dialog": it changes values and applies them with the kind under test.
struct Dialog {
    static inline int how = NEW_IMAGE;
    static inline int polls = 0, handled = 0, result = 0;
    static inline bool palette_marked = false, palette_saved = false;  // just after the call
    static int pump_one() {
        if (++polls == 40) {
            flags.command_pending = 1;
            return 1;
        }
        return 0;
    }
    static int wait_one() { return -1; }
    static void handle_command(int, int) {
        handled++;
        fractal_opts.maxit = 37;
        loop.file_width = 0;       // the outer cycle sets it to the image's width again
        palette.dac[200][0] = 11;  // the dialog's palette
        result = apply_new_parameters(how);
        palette_marked = loop.palette_with_params;
        palette_saved = palette.saved[200][0] == 11;
    }
};

struct Outcome {
    int maxit;
    bool outer_cycle;   // the image went through the outer cycle
    bool palette_kept;  // the dialog's palette is the one kept for the next image
};

struct Case {
    const char* name;
    int how;
    Outcome expected;
};

const Case cases[] = {
    {"new image", NEW_IMAGE, {37, false, false}},
    {"new image keeping the palette", NEW_IMAGE_KEEP_PALETTE, {37, false, true}},
    {"new type parameters", NEW_TYPE_PARAMETERS, {37, true, false}},
    {"new type parameters keeping the palette", NEW_TYPE_PARAMETERS_KEEP_PALETTE, {37, true, true}},
    // The reset reads the command line again: its count, and its parameters.
    {"reset all options", RESET_ALL_OPTIONS, {400, true, false}},
};

std::vector<uint16_t> reference_image(int maxit) {
    test_support::reset_engine(96, 72);
    std::vector<std::string> words = command_line;
    words[1] = "maxiter=" + std::to_string(maxit);
    test_support::run_main_loop_with(words);
    return test_support::image_cells();
}

TEST(ApplyNewParameters, EachKindStartsTheImageTheMainLoopsRulesSay) {
    const std::vector<uint16_t> with_37 = reference_image(37);
    const std::vector<uint16_t> with_400 = reference_image(400);
    ASSERT_NE(with_37, with_400);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test_support::reset_engine(96, 72);
        Dialog::how = c.how;
        Dialog::polls = Dialog::handled = 0;
        Dialog::result = -2;
        FrontEnd entries = test_support::console_front_end();
        entries.pump_one = Dialog::pump_one;
        entries.wait_one = Dialog::wait_one;
        entries.handle_command = Dialog::handle_command;
        install_front_end(entries);
        loop.palette_with_params = false;
        std::memset(palette.saved, 0, sizeof palette.saved);
        test_support::run_main_loop_with(command_line);

        ASSERT_EQ(Dialog::handled, 1);
        EXPECT_EQ(Dialog::result, 0);
        EXPECT_EQ(fractal_opts.maxit, c.expected.maxit) << "the iteration count the image was computed with";
        EXPECT_EQ(loop.calc_state, CALC_COMPLETE);
        EXPECT_EQ(test_support::image_cells(), c.expected.maxit == 37 ? with_37 : with_400)
            << "a fresh image, not the interrupted one resumed";
        EXPECT_EQ(loop.file_width == 96, c.expected.outer_cycle);
        EXPECT_EQ(Dialog::palette_marked, c.expected.palette_kept);
        EXPECT_EQ(Dialog::palette_saved, c.expected.palette_kept);
        EXPECT_FALSE(loop.palette_with_params) << "the kept palette is applied by the image start";
    }
}

TEST(ApplyNewParameters, AnUnknownKindChangesNothing) {
    test_support::reset_engine(32, 24);
    loop.calc_state = CALC_COMPLETE;
    loop.saved_maxit = 150;
    fractal_opts.maxit = 99;
    EXPECT_EQ(apply_new_parameters(PARAMETER_CHANGE_COUNT), -1);
    EXPECT_EQ(apply_new_parameters(-1), -1);
    EXPECT_EQ(loop.calc_state, CALC_COMPLETE);
    EXPECT_EQ(loop.saved_maxit, 150);
    EXPECT_EQ(flags.start_image + flags.restart_level, 0);
}

}  // namespace
