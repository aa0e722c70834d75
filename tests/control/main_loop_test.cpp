// The main loop's outer cycle and idle loop: parameter markers, falling corners, and a save
// that interrupts a calculation which then continues.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/events.h"
#include "engine/geometry.h"
#include "engine/loop_state.h"
#include "engine/settings.h"
#include "engine/type_index.h"
#include "engine/type_table.h"
#include "tests/support/test_engine.h"

namespace {

using namespace engine;

TEST(MainLoop, MarkedParametersTakeTheTypeDefaultsAtTheOuterCycle) {
    test_support::reset_engine(60, 45);
    // The huge first parameter is the marker and the ordinary -0.2 is not, so the run shows
    // replacement going parameter by parameter.
    test_support::run_main_loop_with({"type=julia", "params=3.4028235e38/-0.2", "maxiter=20"});
    EXPECT_DOUBLE_EQ(fractal_opts.params[0], 0.3);  // julia's default
    EXPECT_DOUBLE_EQ(fractal_opts.params[1], -0.2);
}

// Corners in falling order are a mirrored window: the plane drawn with x decreasing left to
// right (or y increasing downwards). Only types that need an axis-aligned window reorder them.
struct MirrorCase {
    // Becomes the suffix of the generated test's name through the lambda below, so it must be
    // unique and hold only letters, digits and underscores.
    const char* name;
    // A whole option word: the two x bounds, then the two y bounds.
    const char* corners;
    // Which axes of the picture are expected reversed against the plain window.
    bool flip_columns, flip_rows;
};
// GoogleTest finds this by argument lookup and prints the name; otherwise it would dump the
// struct's raw bytes.
void PrintTo(const MirrorCase& c, std::ostream* os) { *os << c.name; }

class MainLoopMirror : public ::testing::TestWithParam<MirrorCase> {};

TEST_P(MainLoopMirror, FallingCornersDrawTheMirroredWindow) {
    const int width = 120, height = 90;
    // Both pictures go through the same reset and options, so the corners are their only
    // difference.
    auto render = [&](const char* corners) {
        test_support::reset_engine(width, height);
        test_support::run_main_loop_with({"type=mandel", corners, "maxiter=60", "passes=1"});
        return test_support::image_cells();
    };
    const std::vector<uint16_t> plain = render("corners=-2/1/-1.2/1.2");
    const std::vector<uint16_t> mirrored = render(GetParam().corners);
    // The loop below uses one set of bounds for both vectors, so a size mismatch has to stop the
    // test here.
    ASSERT_EQ(plain.size(), mirrored.size());
    int differ = 0;
    for (int row = 0; row < height; row++)
        for (int col = 0; col < width; col++) {
            // With flipped columns, column 0 of the mirrored image is compared with column 119 of
            // the plain one; with flipped rows, row 0 with row 89.
            const int r = GetParam().flip_rows ? height - 1 - row : row;
            const int c = GetParam().flip_columns ? width - 1 - col : col;
            // Each mismatch adds 1, so a wrong picture gives one total instead of up to 10800
            // failures.
            differ += mirrored[(size_t)row * width + col] != plain[(size_t)r * width + c];
        }
    EXPECT_EQ(differ, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Corners, MainLoopMirror,
    ::testing::Values(MirrorCase{"XFalling", "corners=1/-2/-1.2/1.2", true, false},
                      MirrorCase{"YFalling", "corners=-2/1/1.2/-1.2", false, true},
                      MirrorCase{"BothFalling", "corners=1/-2/1.2/-1.2", true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MainLoop, AxisAlignedTypesOrderFallingCorners) {
    test_support::reset_engine(60, 45);
    set_current_type(T_BIFURCATION);
    // Both pairs fall, and the third corner sits on (xxmin, yymin), which makes the window an
    // unrotated one.
    geom.xxmin = 3, geom.xxmax = 1.9, geom.yymin = 1.34, geom.yymax = 0;
    geom.xx3rd = 3, geom.yy3rd = 1.34;
    setup_image_geometry();
    EXPECT_LT(geom.xxmin, geom.xxmax);
    EXPECT_LT(geom.yymin, geom.yymax);
    // The third corner has to move with the reordering; left at 3 and 1.34 it would no longer lie
    // on the new minimum corner.
    EXPECT_DOUBLE_EQ(geom.xx3rd, geom.xxmin);
    EXPECT_DOUBLE_EQ(geom.yy3rd, geom.yymin);
}

TEST(MainLoop, SavingAnUnfinishedImageContinuesItAfterwards) {
    std::string dir = test_support::make_temp_dir();
    test_support::reset_engine(96, 72);
    test_support::run_main_loop_with({"passes=1", "maxiter=400", "debugflag=90"});
    const std::vector<uint16_t> whole = test_support::image_cells();

    test_support::reset_engine(96, 72);
    // The hook's state is static and outlives the engine reset, so it is set by hand before the
    // run.
    test_support::SaveMidway::polls = 0;
    test_support::SaveMidway::target = dir + "/partial.gif";
    FrontEnd hooks = test_support::console_front_end();
    hooks.pump_one = test_support::SaveMidway::pump_one;
    hooks.wait_one = test_support::no_more_events;
    install_front_end(hooks);
    test_support::run_main_loop_with({"passes=1", "maxiter=400", "debugflag=90"});

    EXPECT_GE(test_support::SaveMidway::polls, 40);
    EXPECT_TRUE(std::filesystem::exists(dir + "/partial.gif"));
    EXPECT_EQ(loop.calc_state, CALC_COMPLETE);
    // Compared with the uninterrupted picture, so pixels skipped or spoilt where the calculation
    // resumed would show.
    EXPECT_EQ(test_support::image_cells(), whole);
    test_support::remove_tree(dir);
}

// A command arriving during a calculation: the front end's command handler runs from the idle
// loop with the stored number, and with nothing else pending the calculation resumes.
struct CommandOnce {
    // The hooks are plain functions without a context argument, so what they record is kept in
    // statics.
    static inline int polls = 0, handled = 0, number = 0, extra = 0, completions = 0;
    static int pump_one() {
        // Equality makes the command arrive once: polls 1 to 39 return 0, poll 40 posts it, and
        // later polls return 0 again.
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
        // Sampled inside the handler because the state has moved on to CALC_COMPLETE by the time
        // the test can look.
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
