// The 3D dialogs of a 3D restore and of the 3D orbit and IFS types: "Select3D" (projection,
// preview, stereo mode, fill type, ray-trace output), "Select3DPlanar" and "Select3DSpherical"
// (one set of fields under two sets of labels) and "SelectLightSource": their control
// numbers and texts, the copy of the 3D options into the fields and back with the clamps.
#pragma once

#include <string>

#include "win/dialog_doodads.h"  // DialogControl

namespace win {

// ---- "Select3D"

enum Select3DControl : int {
    SELECT3D_PREVIEW = 201,
    SELECT3D_SHOWBOX = 202,
    SELECT3D_SPHERE = 203,
    SELECT3D_COARSE = 204,
    SELECT3D_FILL_FIRST = 211,    // radio 211..218: fill types -1..6
    SELECT3D_RAY_FIRST = 220,     // radio 220..226: ray-trace output 0..6
    SELECT3D_BRIEF = 227,
    SELECT3D_RAY_NAME = 228,
    SELECT3D_STEREO_FIRST = 241,  // radio 241..244: stereo modes 0..3
};
extern const DialogControl select3d_checks[3];    // 201..203
extern const DialogControl select3d_edits[2];     // 204, 228
extern const DialogControl select3d_fills[8];     // 211..218
extern const DialogControl select3d_rays[7];      // 220..226
extern const DialogControl select3d_brief;        // 227
extern const DialogControl stereo_modes[4];       // 241..244 (also "SelectIFS3D")
extern const char* const SELECT3D_HEADING;
extern const char* const SELECT3D_FILL_HEADING;
extern const char* const SELECT3D_RAY_HEADING;
extern const char* const STEREO_HEADING;

constexpr int COARSE_LOW = 8, COARSE_HIGH = 128;
constexpr size_t RAY_NAME_LENGTH = 30;  // the ray-trace name is read with 30 characters

// The dialog's working copy: check boxes, the checked button of each group (0: none) and the
// edits' texts.
struct Select3DFields {
    bool preview = false, showbox = false, sphere = false, brief = false;
    std::string coarse, ray_name;
    int stereo_button = 0, fill_button = 0, ray_button = 0;
};

void select3d_from_settings(Select3DFields& f);
// "OK". A changed projection first takes its defaults; then the values are stored: the
// preview factor clamped to 8..128, the stereo mode to 0..3 (a stereo mode starts with the
// first image), the ray-trace name cut to 30 characters. With the full-colour output on, a
// 3D overlay (`overlay`) lays its targa file over the existing one.
void select3d_to_settings(const Select3DFields& f, bool overlay);

// ---- "Select3DPlanar" and "Select3DSpherical"

enum Select3DTransformControl : int {
    TRANSFORM_FIRST = 201,  // 201..215 in the order of the fields below
    TRANSFORM_COUNT = 15,
};
extern const DialogControl planar_controls[TRANSFORM_COUNT];
extern const DialogControl spherical_controls[TRANSFORM_COUNT];
extern const char* const PLANAR_HEADING;
extern const char* const SPHERICAL_HEADING;

// Values 1..5 (rotations and scales, or the sphere's longitudes, latitudes and radius),
// roughness, water level, perspective, x and y shift, x and y adjust, the transparent range
// and randomize, one text per control 201..215.
struct TransformFields {
    std::string text[TRANSFORM_COUNT];
};
void transform_from_settings(TransformFields& f);
// "OK": every value as typed (truncated); randomize above 6 becomes 7, 0 or less becomes 0.
void transform_to_settings(const TransformFields& f);

// ---- "SelectLightSource"

enum LightSourceControl : int {
    LIGHT_FIRST = 201,  // 201..203 light vector x, y, z, 204 smoothing, 205 ambient
    LIGHT_COUNT = 5,
};
extern const DialogControl light_controls[LIGHT_COUNT];
extern const char* const LIGHT_HEADING;

struct LightFields {
    std::string text[LIGHT_COUNT];
};
void light_from_settings(LightFields& f);
void light_to_settings(const LightFields& f);

// The integer of a 3D dialog's field: the leading floating value of its first 10 characters,
// truncated, within the range of int (so an empty or non-numeric field gives 0).
int field_truncated(const std::string& text);

}  // namespace win
