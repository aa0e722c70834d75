// The 3D options dialogs of a 3D restore: "Select3D", the planar and spherical transform
// dialogs and the light source, copied from the 3D options into the fields and back.
#include "win/dialog_select3d.h"

#include <climits>
#include <cmath>

#include "engine/file_names.h"
#include "threed/stereo_plot.h"
#include "threed/view3d.h"
#include "win/dialog_text.h"

namespace win {

// Holds the control texts of the 3D dialogs and moves values between threed::view3d and the
// dialogs' fields. Each dialog has a pair of functions: one fills the fields from the settings,
// the other writes them back when the dialog is accepted, so edits stay in the fields until then.
// Numbers travel as text and come back through field_truncated. Radio groups are converted by
// button_of and value_of, while the transform and light dialogs pair control i with setting i
// through a list of pointers, so the order of those lists must match the control tables.
const char* const SELECT3D_HEADING = "3D Options";
const char* const SELECT3D_FILL_HEADING = "Fill Type";
const char* const SELECT3D_RAY_HEADING = "Ray-Trace Output";
const char* const STEREO_HEADING = "Stereo (Red/Blue Glasses)";

const DialogControl select3d_checks[3] = {
    {SELECT3D_PREVIEW, "&Preview"},
    {SELECT3D_SHOWBOX, "Show Bo&x"},
    {SELECT3D_SPHERE, "&Spherical Projection"},
};
const DialogControl select3d_edits[2] = {
    {SELECT3D_COARSE, "Preview &Factor (8..128)"},
    {SELECT3D_RAY_NAME, "&Output File Name"},
};
// In the order of the fill types -1..6.
const DialogControl select3d_fills[8] = {
    {211, "Surface &Grid"},
    {212, "Po&ints"},
    {213, "&Wire Frame"},
    {214, "Surface Interpo&lated"},
    {215, "Surface &Not Interpolated"},
    {216, "Soli&d Fill"},
    {217, "Light B&efore Transform"},
    {218, "Light Afte&r Transform"},
};
// In the order of the output kinds 0..6.
const DialogControl select3d_rays[7] = {
    {220, "None"}, {221, "D&KB/POV-Ray"}, {222, "&Vivid"},    {223, "Raw"},
    {224, "&MTV"}, {225, "Ra&yshade"},    {226, "Acrospin"},
};
const DialogControl select3d_brief = {SELECT3D_BRIEF, "&Brief Output"};
// In the order of the stereo modes 0..3.
const DialogControl stereo_modes[4] = {
    {241, "No S&tereo"}, {242, "&Alternate"}, {243, "S&uperimpose"}, {244, "P&hoto"},
};

const char* const PLANAR_HEADING = "Planar Transform";
const char* const SPHERICAL_HEADING = "Spherical Transform";

// The last ten fields are the same in both projections.
#define TRANSFORM_COMMON                                          \
    {206, "Surface Rou&ghness (percent)"},                        \
    {207, "&Water Level (lowest colour)"},                        \
    {208, "&Perspective Distance (0 = none)"},                    \
    {209, "X S&hift with Perspective (percent)"},                 \
    {210, "Y Sh&ift with Perspective (percent)"},                 \
    {211, "X Ad&just (percent)"},                                 \
    {212, "Y Adj&ust (percent)"},                                 \
    {213, "First &Transparent Colour"},                           \
    {214, "Last Tra&nsparent Colour"},                            \
    {215, "Ran&domize Colours (0..7)"}

// Five labels of its own and the ten common ones fill the fifteen slots. Position i belongs to
// control 201 + i and to entry i of transform_values, so a label cannot move alone.
const DialogControl planar_controls[TRANSFORM_COUNT] = {
    {201, "&X-Axis Rotation (degrees)"},
    {202, "&Y-Axis Rotation (degrees)"},
    {203, "&Z-Axis Rotation (degrees)"},
    {204, "X &Scale (percent)"},
    {205, "Y Sca&le (percent)"},
    TRANSFORM_COMMON,
};
// The first five labels rename the settings that the planar dialog calls rotations and scales: the
// latitude stop in 204, for example, is kept in xscale.
const DialogControl spherical_controls[TRANSFORM_COUNT] = {
    {201, "&Longitudinal Start (degrees)"},
    {202, "Longitudinal St&op (degrees)"},
    {203, "L&atitude Start (degrees)"},
    {204, "Latitude &Stop (degrees)"},
    {205, "&Radius Scale (percent)"},
    TRANSFORM_COMMON,
};
#undef TRANSFORM_COMMON

const char* const LIGHT_HEADING = "Light Source";
const DialogControl light_controls[LIGHT_COUNT] = {
    {201, "Light Vector &X"},
    {202, "Light Vector &Y"},
    {203, "Light Vector &Z"},
    {204, "&Smoothing (earlier normals averaged in)"},
    {205, "&Ambient Light (percent)"},
};

constexpr size_t NUMBER_LENGTH = 10;

// NaN and values outside int are caught before the cast, because converting them to int is
// undefined in C++. "12.9" gives 12, "-3.7" gives -3 and "1e12" gives INT_MAX.
int field_truncated(const std::string& text) {
    const double v = field_float(text, NUMBER_LENGTH);
    if (std::isnan(v)) return 0;
    if (v >= (double)INT_MAX) return INT_MAX;
    if (v <= (double)INT_MIN) return INT_MIN;
    return (int)v;
}

static std::string number(int v) { return field_text("%d", v); }

// The button of `value` in a group whose first button stands for `lowest`; 0 when the value
// has no button.
static int button_of(int value, int lowest, int count, int first_button) {
    // Fill type 2 with lowest -1 and first button 211 gives 211 + 2 + 1 = 214, "Surface
    // Interpolated".
    return value >= lowest && value < lowest + count ? first_button + value - lowest : 0;
}
// The value of a checked button, or `current` when none of the group is checked.
static int value_of(int button, int lowest, int count, int first_button, int current) {
    // The inverse of button_of: button 214 gives -1 + 214 - 211 = 2. Button 0 falls outside the
    // group and keeps `current`, so a setting without a button survives the dialog.
    return button >= first_button && button < first_button + count ? lowest + button - first_button : current;
}

void select3d_from_settings(Select3DFields& f) {
    const threed::View3D& v = threed::view3d;
    // Starts from a blank copy, so nothing from an earlier use of the fields remains.
    f = Select3DFields{};
    f.preview = v.preview;
    f.showbox = v.showbox;
    f.sphere = v.sphere;
    f.coarse = number(v.coarse);
    f.stereo_button = button_of(v.stereo, 0, 4, SELECT3D_STEREO_FIRST);
    f.fill_button = button_of(v.filltype, -1, 8, SELECT3D_FILL_FIRST);
    f.ray_button = button_of(v.ray, 0, 7, SELECT3D_RAY_FIRST);
    f.brief = v.brief;
    // The scene file is offered under the ray-trace name with the extension ".ray".
    const files::NameParts parts = files::split_file_name(v.lightname);
    f.ray_name = parts.dir + parts.base + ".ray";
}

void select3d_to_settings(const Select3DFields& f, bool overlay) {
    threed::View3D& v = threed::view3d;
    // The comparison needs the old projection, so it comes before v.sphere is stored. The defaults
    // also come before the other stores, so that the dialog's values win over them.
    if (f.sphere != v.sphere) threed::set_3d_mode_defaults(f.sphere);
    v.sphere = f.sphere;
    v.preview = f.preview;
    v.showbox = f.showbox;
    v.filltype = value_of(f.fill_button, -1, 8, SELECT3D_FILL_FIRST, v.filltype);
    v.ray = value_of(f.ray_button, 0, 7, SELECT3D_RAY_FIRST, v.ray);
    v.brief = f.brief;
    v.lightname = f.ray_name.substr(0, RAY_NAME_LENGTH);
    const int coarse = field_truncated(f.coarse);
    // An empty field reads as 0 and becomes 8; "200" becomes 128.
    v.coarse = coarse < COARSE_LOW ? COARSE_LOW : coarse > COARSE_HIGH ? COARSE_HIGH : coarse;
    const int stereo = value_of(f.stereo_button, 0, 4, SELECT3D_STEREO_FIRST, v.stereo);
    // The clamp matters when no button was checked: a stored mode of 5 has no button, comes back
    // from value_of unchanged and ends as 3. Fill type and ray output have no such clamp.
    v.stereo = stereo < 0 ? 0 : stereo > 3 ? 3 : stereo;
    if (v.stereo != 0) threed::stereo.which_image = 1;
    // The flag is set here but not cleared when the condition fails.
    if (v.fullcolor && overlay) v.targa_overlay = true;
}

// The transform fields 201..215, in order.
static void transform_values(threed::View3D& v, int* (&values)[TRANSFORM_COUNT]) {
    // The entries point into `v` itself, so one list serves both reading and writing. A new field
    // needs the same position here and in both control tables, and a larger TRANSFORM_COUNT.
    int* const list[TRANSFORM_COUNT] = {
        &v.rotation[0], &v.rotation[1], &v.rotation[2],    &v.xscale,         &v.yscale,
        &v.roughness,   &v.waterline,   &v.perspective,    &v.xyshift[0],     &v.xyshift[1],
        &v.xyadjust[0], &v.xyadjust[1], &v.transparent[0], &v.transparent[1], &v.randomize,
    };
    for (int i = 0; i < TRANSFORM_COUNT; i++) values[i] = list[i];
}

void transform_from_settings(TransformFields& f) {
    int* values[TRANSFORM_COUNT];
    transform_values(threed::view3d, values);
    for (int i = 0; i < TRANSFORM_COUNT; i++) f.text[i] = number(*values[i]);
}

void transform_to_settings(const TransformFields& f) {
    int* values[TRANSFORM_COUNT];
    transform_values(threed::view3d, values);
    // Apart from the limits of int, the values are stored as typed; an empty field stores 0.
    for (int i = 0; i < TRANSFORM_COUNT; i++) *values[i] = field_truncated(f.text[i]);
    int& randomize = threed::view3d.randomize;
    // 9 becomes 7, -2 becomes 0, and 4 stays.
    randomize = randomize > 6 ? 7 : randomize <= 0 ? 0 : randomize;
}

// Same scheme as transform_values: entry i belongs to control 201 + i of light_controls.
static void light_values(threed::View3D& v, int* (&values)[LIGHT_COUNT]) {
    values[0] = &v.lightsource[0];
    values[1] = &v.lightsource[1];
    values[2] = &v.lightsource[2];
    values[3] = &v.smoothing;
    values[4] = &v.ambient;
}

void light_from_settings(LightFields& f) {
    int* values[LIGHT_COUNT];
    light_values(threed::view3d, values);
    for (int i = 0; i < LIGHT_COUNT; i++) f.text[i] = number(*values[i]);
}

// No range is enforced beyond that of int, not even for the ambient percentage.
void light_to_settings(const LightFields& f) {
    int* values[LIGHT_COUNT];
    light_values(threed::view3d, values);
    for (int i = 0; i < LIGHT_COUNT; i++) *values[i] = field_truncated(f.text[i]);
}

}  // namespace win
