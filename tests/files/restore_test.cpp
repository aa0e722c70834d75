// Saving and restoring: the settings of a saved image come back, its picture decodes, and an
// image saved unfinished carries its resume data and continues to the same picture.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/calc.h"
#include "engine/events.h"
#include "engine/geometry.h"
#include "engine/image.h"
#include "engine/main_loop.h"
#include "engine/resume.h"
#include "engine/settings.h"
#include "engine/type_index.h"
#include "engine/type_table.h"
#include "files/gif_reader.h"
#include "files/gif_writer.h"
#include "files/restore.h"
#include "fractals/function_table.h"
#include "tests/support/test_engine.h"

namespace {

using namespace engine;

class Restore : public ::testing::Test {
protected:
    void SetUp() override { dir = test_support::make_temp_dir(); }
    void TearDown() override { test_support::remove_tree(dir); }

    // Saving happens with nothing pending (a pending command would interrupt the save).
    std::string save(const char* name) {
        flags = DeferredFlags{};
        std::string path = dir + "/" + name;
        FILE* f = std::fopen(path.c_str(), "wb");
        EXPECT_EQ(files::encode_gif(f), 0);
        std::fclose(f);
        return path;
    }
    std::string dir;
};

TEST_F(Restore, SettingsAndPictureComeBack) {
    test_support::reset_engine(80, 60);
    test_support::run_main_loop_with({"type=julia", "params=-0.4/0.6", "maxiter=333", "passes=1",
                                      "corners=-1.8/1.7/-1.2/1.3", "bailout=16", "bailoutest=real"});
    ASSERT_EQ(loop.calc_state, CALC_COMPLETE);
    fractals::select_function(1, "cosh");
    const std::vector<uint16_t> picture = test_support::image_cells();
    const double xmin = geom.xxmin, ymax = geom.yymax;
    const int type = current_type;
    const std::string path = save("julia.gif");

    test_support::reset_engine(80, 60);
    fractals::select_function(1, "sqr");
    files::restore.image_file = path;
    ASSERT_EQ(files::apply_information(), 0);
    EXPECT_EQ(current_type, type);
    EXPECT_EQ(fractal_opts.maxit, 333);
    EXPECT_EQ(fractal_opts.params[0], -0.4);
    EXPECT_EQ(fractal_opts.params[1], 0.6);
    EXPECT_EQ(fractal_opts.bailout, 16);
    EXPECT_EQ(fractal_opts.bailoutest, 1);
    EXPECT_EQ(fractal_opts.passes, '1');
    EXPECT_EQ(fractal_opts.release, THIS_RELEASE);
    EXPECT_EQ(fractals::fn_slots.index[1], fractals::FN_COSH);
    EXPECT_EQ(geom.xxmin, xmin);
    EXPECT_EQ(geom.yymax, ymax);
    EXPECT_EQ(loop.calc_state, CALC_COMPLETE);
    EXPECT_EQ(files::restore.file.width, 80);

    clear_image();
    files::decode = files::DecodeState{};
    files::decode.image_file = path;
    ASSERT_EQ(files::decode_image(), 0);
    EXPECT_EQ(test_support::image_cells(), picture);
}

// Interrupts the calculation once, after a few polls.
int polls = 0;
int interrupt_once() {
    if (++polls == 12) {
        flags.command_pending = 1;
        return 1;
    }
    return 0;
}

TEST_F(Restore, AnUnfinishedImageCarriesItsResumeData) {
    const std::vector<std::string> options = {"maxiter=500", "passes=1", "debugflag=90"};
    test_support::reset_engine(96, 72);
    test_support::run_main_loop_with(options);
    const std::vector<uint16_t> whole = test_support::image_cells();

    // Calculate until the interruption, then save the unfinished image.
    test_support::reset_engine(96, 72);
    polls = 0;
    WindowHooks hooks{};
    hooks.pump_one = interrupt_once;
    install_window_hooks(hooks);
    std::vector<const char*> argv{"morvalen"};
    for (const std::string& w : options) argv.push_back(w.c_str());
    set_command_line((int)argv.size(), argv.data());
    process_command_line();
    setup_image_geometry();
    loop.calc_state = CALC_CHANGED;
    ASSERT_EQ(calculate_image(), -1);
    ASSERT_EQ(loop.calc_state, CALC_RESUMABLE);
    const std::string path = save("unfinished.gif");

    // Restore it into a fresh engine: settings, picture so far, resume data; then finish.
    test_support::reset_engine(96, 72);
    run_opts.debugflag = 90;  // a run option, not an image setting: the same loop as before
    files::restore.image_file = path;
    ASSERT_EQ(files::apply_information(), 0);
    EXPECT_EQ(loop.calc_state, CALC_RESUMABLE);
    ASSERT_TRUE(resume.exists);
    files::decode = files::DecodeState{};
    files::decode.image_file = path;
    ASSERT_EQ(files::decode_image(), 0);
    setup_image_geometry();
    EXPECT_EQ(calculate_image(), 0);
    EXPECT_EQ(test_support::image_cells(), whole);
}

}  // namespace
