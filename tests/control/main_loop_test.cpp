// The main loop's outer cycle and idle loop: parameter markers, swapped corners, and a save
// that interrupts a calculation which then continues.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/events.h"
#include "engine/geometry.h"
#include "engine/loop_state.h"
#include "engine/settings.h"
#include "tests/support/test_engine.h"

namespace {

using namespace engine;

TEST(MainLoop, MarkedParametersTakeTheTypeDefaultsAtTheOuterCycle) {
    test_support::reset_engine(60, 45);
    test_support::run_main_loop_with({"type=julia", "params=3.4028235e38/-0.2", "maxiter=20"});
    EXPECT_DOUBLE_EQ(fractal_opts.params[0], 0.3);  // julia's default
    EXPECT_DOUBLE_EQ(fractal_opts.params[1], -0.2);
}

TEST(MainLoop, CornersGivenBackwardsAreSwapped) {
    test_support::reset_engine(60, 45);
    test_support::run_main_loop_with({"corners=1.5/-2.5/1.5/-1.5", "maxiter=20"});
    EXPECT_LT(geom.xxmin, geom.xxmax);
    EXPECT_LT(geom.yymin, geom.yymax);
    EXPECT_NEAR(geom.xxmin, -2.5, 1e-12);
    EXPECT_NEAR(geom.yymax, 1.5, 1e-12);
}

// Raises a save request once, part-way through the calculation.
struct SaveOnce {
    static inline int polls = 0;
    static inline std::string target;
    static int pump_one() {
        if (++polls == 40) {
            loop.save_target = target;
            flags.save_pending = 1;
            return 1;
        }
        return 0;
    }
    static int wait_one() { return -1; }
};

TEST(MainLoop, SavingAnUnfinishedImageContinuesItAfterwards) {
    std::string dir = test_support::make_temp_dir();
    test_support::reset_engine(96, 72);
    test_support::run_main_loop_with({"passes=1", "maxiter=400", "debugflag=90"});
    const std::vector<uint16_t> whole = test_support::image_cells();

    test_support::reset_engine(96, 72);
    SaveOnce::polls = 0;
    SaveOnce::target = dir + "/partial.gif";
    FrontEnd hooks = test_support::console_front_end();
    hooks.pump_one = SaveOnce::pump_one;
    hooks.wait_one = SaveOnce::wait_one;
    install_front_end(hooks);
    test_support::run_main_loop_with({"passes=1", "maxiter=400", "debugflag=90"});

    EXPECT_GE(SaveOnce::polls, 40);
    EXPECT_TRUE(std::filesystem::exists(dir + "/partial.gif"));
    EXPECT_EQ(loop.calc_state, CALC_COMPLETE);
    EXPECT_EQ(test_support::image_cells(), whole);
    test_support::remove_tree(dir);
}

// A command arriving during a calculation: the front end's command handler runs from the idle
// loop with the stored number, and with nothing else pending the calculation resumes.
struct CommandOnce {
    static inline int polls = 0, handled = 0, number = 0, extra = 0, completions = 0;
    static int pump_one() {
        if (++polls == 40) {
            flags.command_pending = 1;
            flags.command_number = 177;
            flags.command_extra = 1;
            return 1;
        }
        return 0;
    }
    static int wait_one() { return -1; }
    static void handle_command(int n, int x) {
        handled++, number = n, extra = x;
        if (loop.calc_state == CALC_RESUMABLE) completions++;  // interrupted, not finished
    }
};

TEST(MainLoop, APendingCommandRunsTheFrontEndsHandlerAndTheImageResumes) {
    test_support::reset_engine(96, 72);
    test_support::run_main_loop_with({"passes=1", "maxiter=400", "debugflag=90"});
    const std::vector<uint16_t> whole = test_support::image_cells();

    test_support::reset_engine(96, 72);
    FrontEnd entries = test_support::console_front_end();
    entries.pump_one = CommandOnce::pump_one;
    entries.wait_one = CommandOnce::wait_one;
    entries.handle_command = CommandOnce::handle_command;
    install_front_end(entries);
    test_support::run_main_loop_with({"passes=1", "maxiter=400", "debugflag=90"});

    EXPECT_EQ(CommandOnce::handled, 1);
    EXPECT_EQ(CommandOnce::number, 177);
    EXPECT_EQ(CommandOnce::extra, 1);
    EXPECT_EQ(CommandOnce::completions, 1) << "the command ran while the image was interrupted";
    EXPECT_EQ(loop.calc_state, CALC_COMPLETE);
    EXPECT_EQ(test_support::image_cells(), whole);
}

}  // namespace
