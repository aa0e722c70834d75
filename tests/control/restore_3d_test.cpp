// The 3D restore through the main loop as the window asks for it (the restore target with the
// 3D marks): a 3D restore draws the file as a landscape on a cleared image, a 3D overlay draws
// it over the image shown, and the image is complete afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/events.h"
#include "engine/front_end.h"
#include "engine/loop_state.h"
#include "engine/settings.h"
#include "tests/support/test_engine.h"
#include "threed/view3d.h"

namespace {

using namespace engine;

// The window's 3D restore command, arriving once the first image is shown.
struct ThreeDCommand {
    static inline std::string file;
    static inline bool overlay = false;
    static inline int waits = 0;
    static int wait_one() {
        if (waits++ > 0) return -1;
        loop.restore_target = file;
        flags.restore_pending = 1;
        flags.restore_is_3d = 1;
        flags.restore_is_overlay = overlay ? 1 : 0;
        return 1;
    }
};

TEST(Restore3D, TheWindowsRestoreAndOverlayDrawTheLandscape) {
    const std::string dir = test_support::make_temp_dir();
    test_support::reset_engine(96, 72);
    test_support::run_main_loop_with({"batch=yes", "maxiter=60", "savename=" + dir + "/base.gif"});
    ASSERT_EQ(loop.exit_code, 0);
    const std::vector<uint16_t> base = test_support::image_cells();
    ASSERT_EQ(std::count(base.begin(), base.end(), 0), 0);

    struct Case {
        bool overlay;
        bool background_shows;  // a plain 3D image starts cleared; an overlay keeps what was there
    } cases[] = {{false, true}, {true, false}};
    for (const Case& c : cases) {
        test_support::reset_engine(96, 72);
        ThreeDCommand::file = dir + "/base.gif";
        ThreeDCommand::overlay = c.overlay;
        ThreeDCommand::waits = 0;
        FrontEnd entries = test_support::console_front_end();
        entries.wait_one = ThreeDCommand::wait_one;
        entries.message_box = test_support::capture;
        install_front_end(entries);
        test_support::run_main_loop_with({"maxiter=60"});
        const std::vector<uint16_t> after = test_support::image_cells();
        EXPECT_EQ(loop.calc_state, CALC_COMPLETE) << c.overlay;
        EXPECT_NE(after, base) << c.overlay;
        EXPECT_EQ(std::count(after.begin(), after.end(), 0) > 0, c.background_shows) << c.overlay;
        EXPECT_EQ(fractal_opts.display3d, c.overlay ? -1 : 1);
        EXPECT_EQ(flags.restore_is_3d, 0);
        EXPECT_EQ(flags.restore_is_overlay, 0);
    }
    install_front_end(test_support::console_front_end());
    test_support::remove_tree(dir);
}

}  // namespace
