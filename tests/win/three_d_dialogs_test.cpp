// The six 3D dialogs' values without a window (what each shows, what OK stores and clamps, the
// projection defaults, the funny glasses' opening rules and palette), and the order in which
// 3D Restore, 3D Overlay and 3D Params open them.
#include <cctype>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/events.h"
#include "engine/loop_state.h"
#include "engine/palette.h"
#include "engine/type_index.h"
#include "engine/type_table.h"
#include "tests/support/test_engine.h"
#include "tests/win/window_logic_fixture.h"
#include "threed/stereo_plot.h"
#include "threed/view3d.h"
#include "win/commands.h"
#include "win/dialog_entries.h"
#include "win/dialog_funny_glasses.h"
#include "win/dialog_select3d.h"

using namespace win_test;
using threed::view3d;

namespace {

// Checks the 3D dialogs at two levels. The value tests turn the global view3d into text fields and
// button numbers, edit these and store them back, to see what is limited, cut or kept. The order
// tests swap the dialog routines for scripted ones that log their ID and return a prepared answer,
// then send menu commands and compare the log and the deferred flags. Settings, palette name and
// dialog request are globals, so SetUp brings them to a known state, and TearDown resets the
// settings and the palette name before the base class cleans up.
class ThreeDDialogs : public WindowLogic {
protected:
    void SetUp() override {
        WindowLogic::SetUp();
        threed::reset_3d_group();
        // Assigned after the reset, so that neither the reset nor an earlier test decides the
        // name.
        view3d.lightname = "fract001";
        threed::stereo = threed::Stereo{};
        win::glasses_palette.clear();
        win::dialog_request = win::DialogRequest{};
    }
    void TearDown() override {
        threed::reset_3d_group();
        threed::stereo = threed::Stereo{};
        win::glasses_palette.clear();
        WindowLogic::TearDown();
    }
};

// ---- Select3D

TEST_F(ThreeDDialogs, Select3DChecksTheButtonsOfTheCurrentModes) {
    // Button numbers follow from the values: 212 + filltype, so -1 gives 211 and 6 gives 218; 220
    // + ray; and 241 + stereo. A value past the last button of its group gives 0, which means that
    // none is checked.
    struct Case {
        int filltype, ray, stereo;
        int fill_button, ray_button, stereo_button;
    } cases[] = {
        {-1, 0, 0, 211, 220, 241},
        {2, 1, 1, 214, 221, 242},
        {6, 6, 3, 218, 226, 244},
        {4, 7, 4, 216, 0, 0},  // DXF and the stereo pair have no button
    };
    for (const Case& c : cases) {
        view3d.filltype = c.filltype, view3d.ray = c.ray, view3d.stereo = c.stereo;
        win::Select3DFields f;
        win::select3d_from_settings(f);
        EXPECT_EQ(f.fill_button, c.fill_button) << c.filltype;
        EXPECT_EQ(f.ray_button, c.ray_button) << c.ray;
        EXPECT_EQ(f.stereo_button, c.stereo_button) << c.stereo;
    }
    // showbox is left off among boxes that are on, so reading the wrong box would show.
    view3d.preview = true, view3d.sphere = true, view3d.coarse = 40, view3d.brief = true;
    win::Select3DFields f;
    win::select3d_from_settings(f);
    EXPECT_TRUE(f.preview);
    EXPECT_FALSE(f.showbox);
    EXPECT_TRUE(f.sphere);
    EXPECT_TRUE(f.brief);
    EXPECT_EQ(f.coarse, "40");
}

TEST_F(ThreeDDialogs, Select3DOffersTheRayTraceNameWithTheExtensionRay) {
    // An extension is replaced if there is one and added if not, and the folder stays in front.
    struct Case {
        const char *lightname, *shown;
    } cases[] = {
        {"fract001", "fract001.ray"},
        {"scene.ray", "scene.ray"},
        {"out/scene.pov", "out/scene.ray"},
    };
    for (const Case& c : cases) {
        view3d.lightname = c.lightname;
        win::Select3DFields f;
        win::select3d_from_settings(f);
        EXPECT_EQ(f.ray_name, c.shown) << c.lightname;
    }
}

TEST_F(ThreeDDialogs, Select3DStoresTheChoicesAndClampsPreviewFactorAndStereo) {
    // The factor is held within 8 to 128 and loses its fraction, so 64.9 is stored as 64. The
    // limit has to come before the conversion to int, which is undefined for 1e300 or nan; nan
    // ends at the lower limit.
    struct Case {
        const char* coarse;
        int stereo_button;
        int stored_coarse, stored_stereo, which_image;
    } cases[] = {
        {"20", 241, 20, 0, 0},   {"3", 242, 8, 1, 1},      {"500", 243, 128, 2, 1},
        {"64.9", 244, 64, 3, 1}, {"", 241, 8, 0, 0},       {"1e300", 241, 128, 0, 0},
        {"-1e300", 241, 8, 0, 0}, {"nan", 241, 8, 0, 0},   {"8", 0, 8, 3, 1},  // none checked: 4 clamped to 3
    };
    for (const Case& c : cases) {
        // Mode 4 has no button, so the last row, where none is checked, starts from a value above
        // the dialog's limit.
        view3d.stereo = 4;
        // Cleared in each round, because the stereo rows set it to 1 while the rows with mode 0
        // expect it to stay 0.
        threed::stereo.which_image = 0;
        win::Select3DFields f;
        win::select3d_from_settings(f);
        f.coarse = c.coarse;
        f.stereo_button = c.stereo_button;
        win::select3d_to_settings(f, false);
        EXPECT_EQ(view3d.coarse, c.stored_coarse) << c.coarse;
        EXPECT_EQ(view3d.stereo, c.stored_stereo) << c.stereo_button;
        EXPECT_EQ(threed::stereo.which_image, c.which_image) << "a stereo mode starts with the first image";
    }
    win::Select3DFields f;
    win::select3d_from_settings(f);
    f.preview = f.showbox = f.brief = true;
    // By the button numbering, 217 - 212 and 225 - 220 both store 5.
    f.fill_button = 217;
    f.ray_button = 225;
    // Of these 39 characters the first 30 are kept, so the extension is lost as well.
    f.ray_name = "a_rather_long_scene_name_0123456789.ray";
    win::select3d_to_settings(f, false);
    EXPECT_TRUE(view3d.preview && view3d.showbox && view3d.brief);
    EXPECT_EQ(view3d.filltype, 5);
    EXPECT_EQ(view3d.ray, 5);
    EXPECT_EQ(view3d.lightname, "a_rather_long_scene_name_01234") << "30 characters are read";
}

// Values a user set, and the defaults each projection brings when it is chosen.
struct ModeValues {
    // The tables below fill this struct by position, so moving a field here silently shifts their
    // numbers.
    int rotation[3], xscale, yscale, roughness, waterline, filltype, perspective, xyshift[2], xyadjust[2];
    int lightsource[3], smoothing, ambient, haze, randomize, background[3];
};
// The numbers are all different, so two settings swapped on the way would be noticed.
const ModeValues user_values = {{11, 12, 13}, 14, 15, 16, 17, 4, 18, {19, 20}, {21, 22}, {23, 24, 25}, 26, 27, 28, 5, {1, 2, 3}};
// The two default sets differ only in the rotation, yscale and the light's second component; these
// are the fields that tell which set was loaded.
const ModeValues planar_defaults = {{60, 30, 0}, 90, 90, 30, 0, 2, 0, {0, 0}, {0, 0}, {1, -1, 1}, 0, 20, 0, 0, {51, 153, 200}};
const ModeValues spherical_defaults = {{180, 0, -90}, 90, 100, 30, 0, 2, 0, {0, 0}, {0, 0}, {1, 1, 1}, 0, 20, 0, 0, {51, 153, 200}};

// Does not touch view3d.sphere, which the caller sets itself. The copies take their length from
// view3d's arrays, so the arrays in ModeValues must match them in element type and size.
void set_values(const ModeValues& m) {
    auto& v = view3d;
    std::memcpy(v.rotation, m.rotation, sizeof v.rotation);
    v.xscale = m.xscale, v.yscale = m.yscale, v.roughness = m.roughness, v.waterline = m.waterline;
    v.filltype = m.filltype, v.perspective = m.perspective;
    std::memcpy(v.xyshift, m.xyshift, sizeof v.xyshift);
    std::memcpy(v.xyadjust, m.xyadjust, sizeof v.xyadjust);
    std::memcpy(v.lightsource, m.lightsource, sizeof v.lightsource);
    v.smoothing = m.smoothing, v.ambient = m.ambient, v.haze = m.haze, v.randomize = m.randomize;
    std::memcpy(v.background, m.background, sizeof v.background);
}

// The checks do not stop at a failure, so one run reports all settings that differ; the label
// names the case and the index the array element.
void expect_values(const ModeValues& m, const char* what) {
    const auto& v = view3d;
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(v.rotation[i], m.rotation[i]) << what << " rotation " << i;
        EXPECT_EQ(v.lightsource[i], m.lightsource[i]) << what << " light " << i;
        EXPECT_EQ(v.background[i], m.background[i]) << what << " background " << i;
    }
    for (int i = 0; i < 2; i++) {
        EXPECT_EQ(v.xyshift[i], m.xyshift[i]) << what << " shift " << i;
        EXPECT_EQ(v.xyadjust[i], m.xyadjust[i]) << what << " adjust " << i;
    }
    EXPECT_EQ(v.xscale, m.xscale) << what;
    EXPECT_EQ(v.yscale, m.yscale) << what;
    EXPECT_EQ(v.roughness, m.roughness) << what;
    EXPECT_EQ(v.waterline, m.waterline) << what;
    EXPECT_EQ(v.filltype, m.filltype) << what;
    EXPECT_EQ(v.perspective, m.perspective) << what;
    EXPECT_EQ(v.smoothing, m.smoothing) << what;
    EXPECT_EQ(v.ambient, m.ambient) << what;
    EXPECT_EQ(v.haze, m.haze) << what;
    EXPECT_EQ(v.randomize, m.randomize) << what;
}

TEST_F(ThreeDDialogs, ChangingTheProjectionBringsItsDefaultsAndKeepingItKeepsTheValues) {
    struct Case {
        bool from, to;
        const ModeValues* expected;
        const char* what;
    } cases[] = {
        {false, true, &spherical_defaults, "planar to spherical"},
        {true, false, &planar_defaults, "spherical to planar"},
        {false, false, &user_values, "planar kept"},
        {true, true, &user_values, "spherical kept"},
    };
    for (const Case& c : cases) {
        // The stored projection is what the field is measured against: defaults are loaded only if
        // the two differ when the dialog is stored.
        view3d.sphere = c.from;
        set_values(user_values);
        win::Select3DFields f;
        win::select3d_from_settings(f);
        f.sphere = c.to;
        f.fill_button = 0;  // no fill button checked: the fill type is not the user's choice here
        win::select3d_to_settings(f, false);
        EXPECT_EQ(view3d.sphere, c.to) << c.what;
        expect_values(*c.expected, c.what);
    }
    // The fill type chosen in the same dialog wins over the projection's default.
    view3d.sphere = false;
    win::Select3DFields f;
    win::select3d_from_settings(f);
    f.sphere = true;
    f.fill_button = 217;
    win::select3d_to_settings(f, false);
    EXPECT_EQ(view3d.filltype, 5);
    // The chosen fill type replaces just that one default; the spherical rotation still arrives.
    EXPECT_EQ(view3d.rotation[0], 180);
}

TEST_F(ThreeDDialogs, AFullColourOverlayLaysItsTargaFileOverTheOldOne) {
    struct Case {
        bool fullcolor, overlay, mark;
    } cases[] = {{true, true, true}, {true, false, false}, {false, true, false}, {false, false, false}};
    for (const Case& c : cases) {
        view3d.fullcolor = c.fullcolor;
        // Cleared in each round, so a true can only come from the store that follows.
        view3d.targa_overlay = false;
        win::Select3DFields f;
        win::select3d_from_settings(f);
        // The second argument says whether the dialog was opened for an overlay. The mark needs
        // both this and full colour.
        win::select3d_to_settings(f, c.overlay);
        EXPECT_EQ(view3d.targa_overlay, c.mark) << c.fullcolor << c.overlay;
    }
}

// ---- Select3DPlanar and Select3DSpherical, SelectLightSource

TEST_F(ThreeDDialogs, TransformFieldsFollowTheControlOrder) {
    set_values(user_values);
    // These two are not in ModeValues, so they are set apart. Their fields come after the xyadjust
    // pair and before randomize.
    view3d.transparent[0] = 30, view3d.transparent[1] = 31;
    win::TransformFields f;
    win::transform_from_settings(f);
    const char* shown[] = {"11", "12", "13", "14", "15", "16", "17", "18", "19", "20", "21", "22", "30", "31", "5"};
    for (int i = 0; i < win::TRANSFORM_COUNT; i++) EXPECT_EQ(f.text[i], shown[i]) << "control " << 201 + i;
    // Fractions are dropped, so 4.9 is stored as 4, and negative numbers pass where the setting
    // allows them.
    const char* typed[] = {"-1", "-2", "-3", "4.9", "5", "0", "7", "300", "-9", "8", "2", "-2", "10", "20", "3"};
    for (int i = 0; i < win::TRANSFORM_COUNT; i++) f.text[i] = typed[i];
    win::transform_to_settings(f);
    const auto& v = view3d;
    // Lists the settings in the order of the controls, so that index i belongs to control 201 + i,
    // as in the fields.
    const int stored[] = {v.rotation[0], v.rotation[1], v.rotation[2], v.xscale,         v.yscale,
                          v.roughness,   v.waterline,   v.perspective, v.xyshift[0],     v.xyshift[1],
                          v.xyadjust[0], v.xyadjust[1], v.transparent[0], v.transparent[1], v.randomize};
    const int expected[] = {-1, -2, -3, 4, 5, 0, 7, 300, -9, 8, 2, -2, 10, 20, 3};
    for (int i = 0; i < win::TRANSFORM_COUNT; i++) EXPECT_EQ(stored[i], expected[i]) << "control " << 201 + i;
    // Both projections use the same TransformFields, so index i has to mean control 201 + i in
    // both tables; one entry is sampled from each.
    EXPECT_EQ(win::planar_controls[5].number, 206);
    EXPECT_EQ(win::spherical_controls[14].number, 215);
}

TEST_F(ThreeDDialogs, RandomizeAboveSixBecomesSevenAndNotAboveZeroBecomesZero) {
    // The fraction goes before the limit is applied: 6.9 becomes 6 and is kept, while 8 becomes 7.
    // Text without a number reads as 0.
    struct Case {
        const char* typed;
        int stored;
    } cases[] = {{"1", 1}, {"6", 6}, {"6.9", 6}, {"7", 7}, {"8", 7}, {"99999", 7}, {"0", 0}, {"-4", 0}, {"x", 0}};
    for (const Case& c : cases) {
        win::TransformFields f;
        win::transform_from_settings(f);
        // Index 14 is control 215, the last of the transform fields.
        f.text[14] = c.typed;
        win::transform_to_settings(f);
        EXPECT_EQ(view3d.randomize, c.stored) << c.typed;
    }
}

TEST_F(ThreeDDialogs, LightSourceFieldsAreTheLightVectorSmoothingAndAmbient) {
    // Nothing is set first, so the fields show what the reset in SetUp left: the same light,
    // smoothing and ambient values as in planar_defaults.
    win::LightFields f;
    win::light_from_settings(f);
    const char* shown[] = {"1", "-1", "1", "0", "20"};
    for (int i = 0; i < win::LIGHT_COUNT; i++) EXPECT_EQ(f.text[i], shown[i]) << "control " << 201 + i;
    const char* typed[] = {"2", "3.7", "-4", "5", "100"};
    for (int i = 0; i < win::LIGHT_COUNT; i++) f.text[i] = typed[i];
    win::light_to_settings(f);
    EXPECT_EQ(view3d.lightsource[0], 2);
    EXPECT_EQ(view3d.lightsource[1], 3);
    EXPECT_EQ(view3d.lightsource[2], -4);
    EXPECT_EQ(view3d.smoothing, 5);
    EXPECT_EQ(view3d.ambient, 100);
}

// ---- SelectIFS3D and SelectFunnyGlasses

TEST_F(ThreeDDialogs, Ifs3dFieldsAreTheRotationsPerspectiveShiftsAndStereo) {
    view3d.rotation[0] = 1, view3d.rotation[1] = 2, view3d.rotation[2] = 3;
    view3d.perspective = 4, view3d.xyshift[0] = 5, view3d.xyshift[1] = 6, view3d.stereo = 2;
    win::Ifs3dFields f;
    win::ifs3d_from_settings(f);
    const char* shown[] = {"1", "2", "3", "4", "5", "6"};
    for (int i = 0; i < win::IFS3D_COUNT; i++) EXPECT_EQ(f.text[i], shown[i]) << "control " << 201 + i;
    EXPECT_EQ(f.stereo_button, 243);
    const char* typed[] = {"-10", "20", "30", "150", "-5", "7"};
    for (int i = 0; i < win::IFS3D_COUNT; i++) f.text[i] = typed[i];
    // Button 242 is 241 + 1, so mode 1 is stored in place of the 2 shown above.
    f.stereo_button = 242;
    win::ifs3d_to_settings(f);
    EXPECT_EQ(view3d.rotation[0], -10);
    EXPECT_EQ(view3d.rotation[2], 30);
    EXPECT_EQ(view3d.perspective, 150);
    EXPECT_EQ(view3d.xyshift[0], -5);
    EXPECT_EQ(view3d.xyshift[1], 7);
    EXPECT_EQ(view3d.stereo, 1);
    // Here an unchecked group leaves mode 4 as it is, whereas Select3D brings it down to 3.
    view3d.stereo = 4;
    win::ifs3d_from_settings(f);
    EXPECT_EQ(f.stereo_button, 0) << "the stereo pair has no button";
    win::ifs3d_to_settings(f);
    EXPECT_EQ(view3d.stereo, 4) << "no button checked keeps the mode";
}

TEST_F(ThreeDDialogs, FunnyGlassesOpeningGivesDepthEyesAndThePaletteOfTheMode) {
    // Zero counts as not yet set. A perspective of 0 becomes 150. An interocular of 0 replaces
    // both eye values, so the converge of 5 in the first row is lost. The new pair is 2 and -2 for
    // the types in rows two to four, but 3 and 0 for T_MANDEL and T_LORENZ3D1.
    struct Case {
        int type, perspective, interocular, converge, stereo, filltype;
        int perspective_after, interocular_after, converge_after;
        // Follows the stereo mode: 1 offers glasses1.map, 2 offers glasses2.map or, with filltype
        // -1, grid.map, and 3 and 4 offer none. In mode 1 the fill type makes no difference, as
        // the last row shows.
        const char* palette;
    } cases[] = {
        {engine::T_MANDEL, 0, 0, 5, 1, 2, 150, 3, 0, "glasses1.map"},
        {engine::T_IFS3D_FP, 0, 0, 5, 2, 2, 150, 2, -2, "glasses2.map"},
        {engine::T_LORENZ3D, 90, 0, 0, 2, -1, 90, 2, -2, "grid.map"},
        {engine::T_LORENZ3D_FP, 0, 0, 0, 3, 2, 150, 2, -2, ""},
        {engine::T_MANDEL, 200, 7, 4, 4, 2, 200, 7, 4, ""},  // set values are kept
        {engine::T_LORENZ3D1, 0, 0, 9, 1, -1, 150, 3, 0, "glasses1.map"},
    };
    for (const Case& c : cases) {
        // The eye values depend on the current type, so it has to be set before the dialog is
        // opened.
        engine::set_current_type(c.type);
        auto& v = view3d;
        v.perspective = c.perspective, v.interocular = c.interocular, v.converge = c.converge;
        v.stereo = c.stereo, v.filltype = c.filltype;
        win::FunnyGlassesFields f;
        win::funny_glasses_open(f);
        // Opening already writes the filled-in values to view3d; they do not wait for the dialog
        // to be confirmed.
        EXPECT_EQ(v.perspective, c.perspective_after) << c.type;
        EXPECT_EQ(v.interocular, c.interocular_after) << c.type;
        EXPECT_EQ(v.converge, c.converge_after) << c.type;
        EXPECT_EQ(f.text[0], std::to_string(c.interocular_after));
        EXPECT_EQ(f.text[1], std::to_string(c.converge_after));
        EXPECT_EQ(f.palette, c.palette) << c.type << " stereo " << c.stereo;
    }
}

TEST_F(ThreeDDialogs, FunnyGlassesStoreTheCropsBrightnessAndPaletteName) {
    view3d.stereo = 1;
    win::FunnyGlassesFields f;
    win::funny_glasses_open(f);
    const char* shown[] = {"3", "0", "4", "0", "0", "4", "80", "100"};
    for (int i = 0; i < win::GLASSES_COUNT; i++) EXPECT_EQ(f.text[i], shown[i]) << "control " << 201 + i;
    const char* typed[] = {"5", "-1", "1", "2", "3", "4.5", "70", "90"};
    for (int i = 0; i < win::GLASSES_COUNT; i++) f.text[i] = typed[i];
    // Five characters more than are stored, so the cut can be seen.
    f.palette = std::string(45, 'p');
    win::funny_glasses_to_settings(f);
    const auto& v = view3d;
    EXPECT_EQ(v.interocular, 5);
    EXPECT_EQ(v.converge, -1);
    EXPECT_EQ(v.crop[0], 1);
    EXPECT_EQ(v.crop[1], 2);
    EXPECT_EQ(v.crop[2], 3);
    EXPECT_EQ(v.crop[3], 4);
    EXPECT_EQ(v.bright[0], 70);
    EXPECT_EQ(v.bright[1], 90);
    EXPECT_EQ(win::glasses_palette, std::string(40, 'p')) << "40 characters are read";
}

TEST_F(ThreeDDialogs, TheGlassesPaletteLoadsOrSaysItCannotBeFound) {
    const std::string dir = test_support::make_temp_dir();
    {
        // The inner block ends the stream's life, which writes out its buffer before the map is
        // loaded.
        std::ofstream map(dir + "/red.map");
        // Map files hold levels up to 255 and the palette levels up to 63, so 252 is loaded as 63
        // and 4 as 1.
        for (int i = 0; i < 256; i++) map << "252 0 4\n";
    }
    engine::palette.dac[7][0] = 0;
    // Given without an extension; the loader has to add .map to find the file.
    win::glasses_palette = dir + "/red";
    win::load_glasses_palette();
    EXPECT_EQ(engine::palette.dac[7][0], 63);
    EXPECT_EQ(engine::palette.dac[7][2], 1);
    EXPECT_TRUE(recorded.messages.empty());
    EXPECT_TRUE(engine::loop.palette_with_params) << "the next image keeps the glasses' colours";
    EXPECT_EQ(engine::palette.saved[7][0], 63);
    // Taken back by hand, so that the false expected after the failed load below does not meet the
    // flag of this one.
    engine::loop.palette_with_params = false;

    // Differs from the 63 just loaded, so a failed load that still touches the palette is noticed.
    engine::palette.dac[7][0] = 5;
    win::glasses_palette = dir + "/none.map";
    win::load_glasses_palette();
    ASSERT_EQ(recorded.messages.size(), 1u) << "one message, not the loader's as well";
    EXPECT_EQ(recorded.messages[0], "Can't find map file: " + dir + "/none.map");
    EXPECT_EQ(engine::palette.dac[7][0], 5);
    EXPECT_FALSE(engine::loop.palette_with_params);

    win::glasses_palette.clear();
    win::load_glasses_palette();
    EXPECT_EQ(recorded.messages.size(), 1u) << "no name, nothing to load";
    test_support::remove_tree(dir);
}

// ---- Labels

// Two controls of one dialog with the same access key would leave one out of reach.
TEST_F(ThreeDDialogs, EveryAccessKeyOfADialogIsItsOwn) {
    // A dialog's controls may lie in several tables, so its groups are checked together against
    // one set of keys.
    struct Group {
        const win::DialogControl* controls;
        int count;
    };
    struct Dialog {
        const char* name;
        std::vector<Group> groups;
    } dialogs[] = {
        {"Select3D",
         {{win::select3d_checks, 3}, {win::select3d_edits, 2}, {win::select3d_fills, 8}, {win::select3d_rays, 7},
          {&win::select3d_brief, 1}, {win::stereo_modes, 4}}},
        {"Select3DPlanar", {{win::planar_controls, win::TRANSFORM_COUNT}}},
        {"Select3DSpherical", {{win::spherical_controls, win::TRANSFORM_COUNT}}},
        {"SelectLightSource", {{win::light_controls, win::LIGHT_COUNT}}},
        {"SelectIFS3D", {{win::ifs3d_controls, win::IFS3D_COUNT}, {win::stereo_modes, 4}}},
        {"SelectFunnyGlasses", {{win::glasses_controls, win::GLASSES_COUNT + 1}}},
    };
    for (const Dialog& d : dialogs) {
        // Created anew for each dialog, since the same letter may serve in different dialogs.
        std::map<char, std::string> keys = {{'c', "&Cancel"}};  // every form's Cancel button
        for (const Group& g : d.groups)
            for (int i = 0; i < g.count; i++) {
                const char* amp = std::strchr(g.controls[i].text, '&');
                // Labels without an access key take no part.
                if (!amp || !amp[1]) continue;
                // Access keys ignore case, so they are compared in lower case. The cast is needed
                // because tolower is undefined for negative char values.
                const char key = (char)std::tolower((unsigned char)amp[1]);
                // emplace keeps an existing entry and reports false, so the map still holds the
                // first label when the message prints both.
                EXPECT_TRUE(keys.emplace(key, g.controls[i].text).second)
                    << d.name << ": \"" << g.controls[i].text << "\" and \"" << keys[key] << "\"";
            }
    }
}

// ---- The order of the dialogs

// Each dialog run is logged; its answer comes from the case.
std::vector<int> shown;
// Indexed by dialog ID; 1 confirms the dialog and 0 cancels it.
int answers[win::DIALOG_COUNT];
bool overlay_asked = false;

// The routines take no argument, so the ID is a template parameter and each dialog gets a function
// that knows which one it is.
template <int ID> int scripted() {
    shown.push_back(ID);
    // Read while the dialog runs, because that is when the real one needs to know about the
    // overlay.
    if (ID == win::DIALOG_SELECT_3D) overlay_asked = win::dialog_request.overlay;
    // Set even when the answer is 0, so a cancelled dialog leaves a name behind that must not be
    // loaded.
    if (ID == win::DIALOG_SELECT_FUNNY_GLASSES) win::glasses_palette = "glasses1.map";
    return answers[ID];
}

void install_scripted_dialogs() {
    shown.clear();
    for (int& a : answers) a = 1;
    win::dialog_routines[win::DIALOG_SELECT_3D] = scripted<win::DIALOG_SELECT_3D>;
    win::dialog_routines[win::DIALOG_SELECT_3D_PLANAR] = scripted<win::DIALOG_SELECT_3D_PLANAR>;
    win::dialog_routines[win::DIALOG_SELECT_3D_SPHERICAL] = scripted<win::DIALOG_SELECT_3D_SPHERICAL>;
    win::dialog_routines[win::DIALOG_SELECT_LIGHT_SOURCE] = scripted<win::DIALOG_SELECT_LIGHT_SOURCE>;
    win::dialog_routines[win::DIALOG_SELECT_IFS3D] = scripted<win::DIALOG_SELECT_IFS3D>;
    win::dialog_routines[win::DIALOG_SELECT_FUNNY_GLASSES] = scripted<win::DIALOG_SELECT_FUNNY_GLASSES>;
}

constexpr int S3D = win::DIALOG_SELECT_3D, PLANAR = win::DIALOG_SELECT_3D_PLANAR,
              SPHERE = win::DIALOG_SELECT_3D_SPHERICAL, LIGHT = win::DIALOG_SELECT_LIGHT_SOURCE,
              GLASSES = win::DIALOG_SELECT_FUNNY_GLASSES, IFS3D = win::DIALOG_SELECT_IFS3D;

TEST_F(ThreeDDialogs, ThreeDRestoreWalksItsDialogsInOrderAndRestoresOnlyWhenAllAreConfirmed) {
    // The 3D options as the first dialog leaves them, which dialog is cancelled (-1: none),
    // the dialogs shown and whether the restore goes on.
    struct Case {
        int stereo;
        bool sphere;
        // Fill types 5 and 6 bring up the light dialog and 4 does not; a nonzero ray brings it up
        // with fill type 2 as well. For stereo 2, sphere, fill 5 and ray 3 the walk is options,
        // glasses, spherical, light.
        int filltype, ray, cancelled;
        std::vector<int> shown;
        bool restored;
    } cases[] = {
        {0, false, 2, 0, -1, {S3D, PLANAR}, true},
        {0, true, 2, 0, -1, {S3D, SPHERE}, true},
        {0, false, 4, 0, -1, {S3D, PLANAR}, true},
        {0, false, 5, 0, -1, {S3D, PLANAR, LIGHT}, true},
        {0, true, 6, 0, -1, {S3D, SPHERE, LIGHT}, true},
        {0, false, 2, 1, -1, {S3D, PLANAR, LIGHT}, true},
        {1, false, 2, 0, -1, {S3D, GLASSES, PLANAR}, true},
        {2, true, 5, 3, -1, {S3D, GLASSES, SPHERE, LIGHT}, true},
        {0, false, 5, 0, S3D, {S3D}, false},
        {3, false, 5, 0, S3D, {S3D, GLASSES}, false},  // the glasses show whatever the first answer
        {1, false, 5, 0, GLASSES, {S3D, GLASSES}, false},
        {0, false, 5, 0, PLANAR, {S3D, PLANAR}, false},
        {0, true, 5, 0, SPHERE, {S3D, SPHERE}, false},
        {0, false, 5, 0, LIGHT, {S3D, PLANAR, LIGHT}, false},
    };
    // This answers the file selection. The file itself is not opened here: the command only leaves
    // flags for a later restore.
    recorded.chosen_file = "/tmp/landscape.gif";
    for (const Case& c : cases) {
        install_scripted_dialogs();
        // Has to follow install_scripted_dialogs, which sets all answers back to 1.
        if (c.cancelled >= 0) answers[c.cancelled] = 0;
        // The scripted dialogs do not change these settings, so the values are still in force when
        // the command picks the next dialog.
        view3d.stereo = c.stereo, view3d.sphere = c.sphere, view3d.filltype = c.filltype, view3d.ray = c.ray;
        // Without this, the flags of an earlier confirmed case would pass for those of a cancelled
        // one.
        engine::flags = engine::DeferredFlags{};
        win::handle_command(win::CMD_3D_RESTORE, 0);
        EXPECT_EQ(shown, c.shown) << "case stereo " << c.stereo << " fill " << c.filltype << " cancelled " << c.cancelled;
        EXPECT_EQ(engine::flags.restore_pending, c.restored ? 1 : 0);
        EXPECT_EQ(engine::flags.restore_is_3d, c.restored ? 1 : 0);
        EXPECT_EQ(engine::flags.restore_is_overlay, 0);
        EXPECT_FALSE(overlay_asked);
    }
    EXPECT_EQ(engine::loop.restore_target, "/tmp/landscape.gif");
}

TEST_F(ThreeDDialogs, ThreeDOverlayTellsTheOptionsDialogAndMarksTheRestore) {
    install_scripted_dialogs();
    recorded.chosen_file = "/tmp/landscape.gif";
    win::handle_command(win::CMD_3D_OVERLAY, 0);
    EXPECT_EQ(recorded.file_titles.back(), "Select a File for 3D Overlay");
    EXPECT_TRUE(overlay_asked);
    EXPECT_EQ(engine::flags.restore_is_3d, 1);
    EXPECT_EQ(engine::flags.restore_is_overlay, 1);

    // No file chosen: no dialog.
    install_scripted_dialogs();
    recorded.chosen_file.clear();
    // The overlay above left its restore flagged; cleared, the flag can show that this command
    // added none.
    engine::flags = engine::DeferredFlags{};
    win::handle_command(win::CMD_3D_RESTORE, 0);
    EXPECT_EQ(recorded.file_titles.back(), "Select a File for 3D");
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(engine::flags.restore_pending, 0);
}

TEST_F(ThreeDDialogs, ConfirmedGlassesLoadTheirPalette) {
    // Cancelled glasses load nothing; confirmed ones load the palette they name.
    for (int answer : {0, 1}) {
        install_scripted_dialogs();
        answers[GLASSES] = answer;
        // Without a stereo mode the glasses dialog would not open at all.
        view3d.stereo = 1;
        // Marks one palette entry again in each round; a change in either component counts as a
        // load.
        engine::palette.dac[200][0] = 9, engine::palette.dac[200][1] = 9;
        recorded.chosen_file = "/tmp/landscape.gif";
        win::handle_command(win::CMD_3D_RESTORE, 0);
        const bool loaded = engine::palette.dac[200][0] != 9 || engine::palette.dac[200][1] != 9;
        EXPECT_EQ(loaded, answer == 1) << "glasses answered " << answer;
    }
    EXPECT_TRUE(recorded.messages.empty()) << "glasses1.map is one of our palettes";
}

TEST_F(ThreeDDialogs, ThreeDParamsOpensTheGlassesOnlyForAStereoMode) {
    // Cancelling the first dialog ends the walk at once, even in mode 2, unlike 3D Restore, where
    // the glasses still open. A new image is requested only after the dialogs are confirmed.
    struct Case {
        int stereo, ifs_answer;
        std::vector<int> shown;
        int start_image;
    } cases[] = {
        {0, 1, {IFS3D}, 1},
        {1, 1, {IFS3D, GLASSES}, 1},
        {2, 0, {IFS3D}, 0},
    };
    for (const Case& c : cases) {
        install_scripted_dialogs();
        answers[IFS3D] = c.ifs_answer;
        view3d.stereo = c.stereo;
        engine::flags = engine::DeferredFlags{};
        win::handle_command(win::CMD_3D_PARAMS, 0);
        EXPECT_EQ(shown, c.shown) << "stereo " << c.stereo;
        EXPECT_EQ(engine::flags.start_image, c.start_image);
    }
}

}  // namespace
