// The "Starfield" and "AutoStereo" dialogs' values without a window, and command 301, which
// opens the stereogram settings and changes nothing else.
#include <string>

#include "engine/events.h"
#include "engine/loop_state.h"
#include "tests/win/window_logic_fixture.h"
#include "threed/starfield.h"
#include "threed/stereogram.h"
#include "threed/view3d.h"
#include "win/commands.h"
#include "win/dialog_entries.h"
#include "win/dialog_stereo.h"

using namespace win_test;

namespace {

// Takes the two dialogs' settings through their text fields and back, then sends command 301
// through the command handler with a scripted dialog routine. The settings are globals that
// outlive a test, so TearDown puts the starfield and stereogram defaults back before the base
// class does its own clean-up.
class StereoDialogs : public WindowLogic {
protected:
    void TearDown() override {
        threed::starfield = threed::StarfieldSettings{};
        threed::autostereo = threed::AutoStereo{};
        WindowLogic::TearDown();
    }
};

TEST_F(StereoDialogs, StarfieldShowsUnsignedIntegersAndStoresWhatIsRead) {
    threed::starfield = {30.7, 100, 5, false};
    win::StarfieldFields f;
    win::starfield_from_settings(f);
    // The density is a floating value, and the field drops its fraction: 30.7 shows as 30, not 31.
    EXPECT_EQ(f.density, "30");
    EXPECT_EQ(f.clumpiness, "100");
    EXPECT_EQ(f.ratio, "5");
    // Values beyond 1..100 are kept: the starfield clamps them when it uses them.
    f = {"250", "-4", "0"};
    win::starfield_to_settings(f);
    EXPECT_EQ(threed::starfield.density, 250);
    EXPECT_EQ(threed::starfield.clumpiness, 0) << "a negative number reads as 0";
    EXPECT_EQ(threed::starfield.ratio, 0);
}

TEST_F(StereoDialogs, AutoStereoClampsTheDepthAndReadsTheGrayscaleFlag) {
    win::AutoStereoFields f;
    win::autostereo_from_settings(f);
    EXPECT_EQ(f.depth, "100");
    EXPECT_EQ(f.grayscale, "0");
    // The depth is held within -32000 to 32000 when stored, and text without a number reads as 0.
    // A nonzero number such as 7 switches grayscale on.
    struct Case {
        const char *depth, *grayscale;
        int stored_depth;
        bool stored_grayscale;
    } cases[] = {
        {"-250", "1", -250, true}, {"99999", "0", 32000, false}, {"-99999", "7", -32000, true}, {"x", "", 0, false},
    };
    for (const Case& c : cases) {
        win::autostereo_to_settings({c.depth, c.grayscale});
        EXPECT_EQ(threed::autostereo.depth, c.stored_depth) << c.depth;
        // The flag is stored in view3d, apart from the depth.
        EXPECT_EQ(threed::view3d.usegrayscale, c.stored_grayscale) << c.grayscale;
    }
}

int autostereo_calls = 0;

TEST_F(StereoDialogs, Command301OpensTheAutoStereoSettingsOnly) {
    autostereo_calls = 0;
    // Does what a confirmed dialog would: it stores values and returns 1.
    win::dialog_routines[win::DIALOG_AUTOSTEREO] = [] {
        autostereo_calls++;
        win::autostereo_to_settings({"-40", "1"});
        return 1;
    };
    // Set beforehand so that a command which restarts or discards the image would show in the last
    // checks.
    engine::loop.calc_state = engine::CALC_RESUMABLE;
    win::handle_command(win::CMD_AUTOSTEREO_SETTINGS, 0);
    EXPECT_EQ(autostereo_calls, 1);
    EXPECT_EQ(threed::autostereo.depth, -40);
    EXPECT_EQ(engine::flags.stereo_pending, 0);
    EXPECT_EQ(engine::flags.start_image, 0);
    EXPECT_EQ(engine::loop.calc_state, engine::CALC_RESUMABLE) << "an interrupted image may resume";
    EXPECT_STREQ(win::dialog_name(win::DIALOG_AUTOSTEREO), "AutoStereo");
}

}  // namespace
