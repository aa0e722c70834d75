// The stereogram and starfield settings dialogs ("AutoStereo" and "Starfield"): their
// control numbers and texts, the copy of the settings into the fields and back.
#pragma once

#include <string>

#include "win/dialog_doodads.h"

namespace win {

enum StarfieldControl : int {
    STARFIELD_DENSITY = 350,
    STARFIELD_CLUMPINESS = 351,
    STARFIELD_RATIO = 352,
};
extern const DialogControl starfield_controls[3];
extern const char* const STARFIELD_CAPTION;  // "Starfield"

struct StarfieldFields {
    std::string density, clumpiness, ratio;
};
// The three values as unsigned integers.
void starfield_from_settings(StarfieldFields& f);
// "OK": the unsigned integers read from the fields (a negative one reads as 0); the starfield
// clamps them when it uses them.
void starfield_to_settings(const StarfieldFields& f);

enum AutoStereoControl : int {
    AUTOSTEREO_DEPTH = 401,
    AUTOSTEREO_GRAYSCALE = 402,
};
extern const DialogControl autostereo_controls[2];
extern const char* const AUTOSTEREO_CAPTION;  // "AutoStereo"
constexpr int AUTOSTEREO_MAX_DEPTH = 32000;   // as the "stereodepth" keyword takes

struct AutoStereoFields {
    std::string depth, grayscale;
};
void autostereo_from_settings(AutoStereoFields& f);
// "OK": the depth clamped to -32000..32000, grayscale on for any value but 0.
void autostereo_to_settings(const AutoStereoFields& f);

}  // namespace win
