// The 3D restore through the main loop as the window asks for it (the restore target with the
// 3D marks): a 3D restore draws the file as a landscape on a cleared image, a 3D overlay draws
// it over the image shown, and the image is complete afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/events.h"
#include "engine/front_end.h"
#include "engine/loop_state.h"
#include "engine/settings.h"
#include "files/restore.h"
#include "tests/support/file_support.h"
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

TEST(Restore3D, ASaved3DImageBringsItsSettingsBack) {
    const std::string dir = test_support::make_temp_dir();
    test_support::reset_engine(96, 72);
    test_support::run_main_loop_with({"batch=yes", "maxiter=60", "savename=" + dir + "/base.gif"});
    test_support::reset_engine(96, 72);
    test_support::run_main_loop_with({"batch=yes", "3d=yes", "sphere=yes", "longitude=170/10", "filltype=6",
                                      "ambient=40", "haze=10", "randomize=2", "transparent=3/4", "filename=" + dir + "/base.gif",
                                      "savename=" + dir + "/land.gif"});
    ASSERT_EQ(loop.exit_code, 0);

    // A plain restore of the 3D image shows its picture and takes its 3D settings.
    test_support::reset_engine(96, 72);
    files::restore.image_file = dir + "/land.gif";
    ASSERT_EQ(files::apply_information(), 0);
    const threed::View3D& v = threed::view3d;
    EXPECT_TRUE(files::restore.loaded_3d);
    EXPECT_TRUE(v.sphere);
    EXPECT_EQ(v.rotation[0], 170);
    EXPECT_EQ(v.rotation[1], 10);
    EXPECT_EQ(v.filltype, 6);
    EXPECT_EQ(v.ambient, 40);
    EXPECT_EQ(v.haze, 10);
    EXPECT_EQ(v.randomize, 2);
    EXPECT_EQ(v.transparent[0], 3);
    EXPECT_EQ(v.transparent[1], 4);
    EXPECT_EQ(fractal_opts.display3d, 0);
    test_support::remove_tree(dir);
}

TEST(Restore3D, AnInterruptedImageKeepsWhatItDrewAndItsTargaFile) {
    const std::string dir = test_support::make_temp_dir();
    test_support::reset_engine(96, 72);
    test_support::run_main_loop_with({"batch=yes", "maxiter=60", "savename=" + dir + "/base.gif"});
    ASSERT_EQ(loop.exit_code, 0);

    test_support::reset_engine(96, 72);
    // Filling the targa file polls once per row (72), decoding once per row: the 110th poll
    // stops the picture about half way down.
    test_support::Interrupter::install(110, 1);
    test_support::run_main_loop_with({"3d=yes", "fullcolor=yes", "lightname=" + dir + "/part",
                                      "filename=" + dir + "/base.gif"});
    EXPECT_EQ(test_support::Interrupter::raised, 1);
    EXPECT_NE(loop.calc_state, CALC_COMPLETE);
    const std::vector<uint16_t> after = test_support::image_cells();
    const long drawn = (long)after.size() - std::count(after.begin(), after.end(), 0);
    EXPECT_GT(drawn, 0);
    // The targa file is whole (its pixels not drawn keep the background) and alone in the folder.
    EXPECT_EQ(test_support::file_text(dir + "/part.tga").size(), 18u + 3 * 96 * 72);
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) files += entry.is_regular_file();
    EXPECT_EQ(files, 2) << "base.gif and part.tga";
    threed::view3d.fullcolor = false;
    threed::view3d.lightname = "fract001";
    install_front_end(test_support::console_front_end());
    test_support::remove_tree(dir);
}

}  // namespace
