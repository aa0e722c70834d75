// The 3D orbit and IFS view dialog and the funny glasses dialog: their fields from the 3D
// options and back, and the loading of the glasses' palette.
#include "win/dialog_funny_glasses.h"

#include <cstdio>

#include "engine/messages.h"
#include "engine/palette_loader.h"
#include "engine/type_index.h"
#include "engine/type_table.h"
#include "threed/view3d.h"
#include "win/colour_cycling.h"
#include "win/commands.h"
#include "win/dialog_select3d.h"
#include "win/dialog_text.h"

namespace win {

// Connects two stereo forms with threed::view3d and loads the palette chosen for the glasses. Each
// form has a helper that lists pointers to its integer options in control order, and the copies in
// both directions go through that list. Confirming the glasses form only stores the palette name
// in glasses_palette; load_glasses_palette has to be called afterwards to bring it into the table
// and the display.
const char* const IFS3D_HEADING = "3D View";
const DialogControl ifs3d_controls[IFS3D_COUNT] = {
    {201, "&X-Axis Rotation (degrees)"},
    {202, "&Y-Axis Rotation (degrees)"},
    {203, "&Z-Axis Rotation (degrees)"},
    {204, "&Perspective Distance (0 = none)"},
    {205, "X &Shift with Perspective (percent)"},
    {206, "Y Shi&ft with Perspective (percent)"},
};

const char* const GLASSES_HEADING = "Red/Blue Glasses";
const DialogControl glasses_controls[GLASSES_COUNT + 1] = {
    {201, "&Eye Separation (percent of screen)"},
    {202, "Con&vergence Adjust (percent)"},
    {203, "Red Crop &Left (percent)"},
    {204, "Red Crop &Right (percent)"},
    {205, "Blue Crop Le&ft (percent)"},
    {206, "Blue Crop Ri&ght (percent)"},
    {207, "Red &Brightness (percent)"},
    {208, "Bl&ue Brightness (percent)"},
    {209, "&Palette File (blank for none)"},
};

std::string glasses_palette;

// Position i stands for control 201 + i, so index 3 is the perspective of control 204. Reordering
// the list means reordering ifs3d_controls too. The pointers refer into v, so writing through them
// changes the options directly.
static void ifs3d_values(threed::View3D& v, int* (&values)[IFS3D_COUNT]) {
    int* const list[IFS3D_COUNT] = {&v.rotation[0], &v.rotation[1], &v.rotation[2],
                                    &v.perspective, &v.xyshift[0],  &v.xyshift[1]};
    for (int i = 0; i < IFS3D_COUNT; i++) values[i] = list[i];
}

void ifs3d_from_settings(Ifs3dFields& f) {
    int* values[IFS3D_COUNT];
    ifs3d_values(threed::view3d, values);
    for (int i = 0; i < IFS3D_COUNT; i++) f.text[i] = field_text("%d", *values[i]);
    const int stereo = threed::view3d.stereo;
    // A mode outside 0..3 checks no button; mode 2 checks 243.
    f.stereo_button = stereo >= 0 && stereo <= 3 ? IFS3D_STEREO_FIRST + stereo : 0;
}

void ifs3d_to_settings(const Ifs3dFields& f) {
    int* values[IFS3D_COUNT];
    ifs3d_values(threed::view3d, values);
    for (int i = 0; i < IFS3D_COUNT; i++) *values[i] = field_truncated(f.text[i]);
    const int mode = f.stereo_button - IFS3D_STEREO_FIRST;
    // With no button checked, mode is 0 - 241 = -241, so the stored stereo mode stays.
    if (mode >= 0 && mode <= 3) threed::view3d.stereo = mode;
}

// Works like ifs3d_values, for controls 201 to 208: index 2 is the first crop and index 6 the
// first brightness.
static void glasses_values(threed::View3D& v, int* (&values)[GLASSES_COUNT]) {
    int* const list[GLASSES_COUNT] = {&v.interocular, &v.converge, &v.crop[0],  &v.crop[1],
                                      &v.crop[2],     &v.crop[3],  &v.bright[0], &v.bright[1]};
    for (int i = 0; i < GLASSES_COUNT; i++) values[i] = list[i];
}

// The types whose eyes sit closer together: the 3D orbit and IFS types.
static bool three_d_orbit_type() {
    const int t = engine::current_type;
    return t == engine::T_IFS3D_FP || t == engine::T_LORENZ3D || t == engine::T_LORENZ3D_FP;
}

void funny_glasses_open(FunnyGlassesFields& f) {
    threed::View3D& v = threed::view3d;
    // These defaults go into view3d itself, not just into the form, and must be set before the
    // fields are filled below.
    if (v.perspective == 0) v.perspective = 150;
    // Convergence is replaced only together with a missing eye separation; with a separation
    // already set, both stay as they are.
    if (v.interocular == 0) {
        const bool orbit = three_d_orbit_type();
        v.interocular = orbit ? 2 : 3;
        v.converge = orbit ? -2 : 0;
    }
    int* values[GLASSES_COUNT];
    glasses_values(v, values);
    for (int i = 0; i < GLASSES_COUNT; i++) f.text[i] = field_text("%d", *values[i]);
    f.palette = v.stereo == 1 ? "glasses1.map" : v.stereo == 2 ? (v.filltype == -1 ? "grid.map" : "glasses2.map") : "";
}

void funny_glasses_to_settings(const FunnyGlassesFields& f) {
    int* values[GLASSES_COUNT];
    glasses_values(threed::view3d, values);
    for (int i = 0; i < GLASSES_COUNT; i++) *values[i] = field_truncated(f.text[i]);
    glasses_palette = f.palette.substr(0, GLASSES_PALETTE_LENGTH);
}

void load_glasses_palette() {
    if (glasses_palette.empty()) return;
    // The file is opened only to see whether it can be read, and closed at once; the loader below
    // gets the name, not this handle.
    if (FILE* file = std::fopen(files::palette_file_path(glasses_palette).c_str(), "r")) {
        std::fclose(file);
    } else {
        engine::stop_message(0, ("Can't find map file: " + glasses_palette).c_str());
        return;
    }
    // A failed load ends here, before the display is updated or the palette is marked to be kept.
    if (files::load_palette_file(glasses_palette) != 0) return;
    load_palette_into_display();
    // The next image starts with a fresh display, which would otherwise bring back the
    // default colours.
    keep_palette_for_next_image();
}

}  // namespace win
