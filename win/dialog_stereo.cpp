// The "Starfield" and "AutoStereo" dialogs' values: into the fields and back.
#include "win/dialog_stereo.h"

#include "threed/starfield.h"
#include "threed/stereogram.h"
#include "threed/view3d.h"
#include "win/dialog_text.h"

namespace win {

// Moves the values of the two dialogs between text fields and the global settings. Each dialog has
// one function that fills its fields from threed::starfield or from threed::autostereo and
// threed::view3d, and one that parses the fields and writes the results back to the same place.
// Parsing never fails: a field without a leading number is stored as 0.
const char* const STARFIELD_CAPTION = "Starfield";
const DialogControl starfield_controls[3] = {
    {STARFIELD_DENSITY, "Number of Pixels per Star"},
    {STARFIELD_CLUMPINESS, "Percentage of Clumpiness"},
    {STARFIELD_RATIO, "Ratio of Dim to Bright stars"},
};

const char* const AUTOSTEREO_CAPTION = "AutoStereo";
const DialogControl autostereo_controls[2] = {
    {AUTOSTEREO_DEPTH, "&Depth (negative reverses near and far)"},
    {AUTOSTEREO_GRAYSCALE, "Use &grayscale value for depth (0 = no, 1 = yes)"},
};

// Characters beyond the tenth are ignored and a sign uses up one of the ten, so "12345678901"
// reads as 1234567890.
constexpr size_t INT_LENGTH = 10;

// The cast drops the fraction: 12.9 is shown as 12, and "OK" then stores 12.
static std::string unsigned_text(double v) { return field_text("%d", (int)(v < 0 ? 0 : v)); }
static double unsigned_value(const std::string& text) {
    const int v = field_int(text, INT_LENGTH);
    return v < 0 ? 0 : v;
}

void starfield_from_settings(StarfieldFields& f) {
    const threed::StarfieldSettings& s = threed::starfield;
    f.density = unsigned_text(s.density);
    f.clumpiness = unsigned_text(s.clumpiness);
    f.ratio = unsigned_text(s.ratio);
}

void starfield_to_settings(const StarfieldFields& f) {
    threed::StarfieldSettings& s = threed::starfield;
    s.density = unsigned_value(f.density);
    s.clumpiness = unsigned_value(f.clumpiness);
    s.ratio = unsigned_value(f.ratio);
}

void autostereo_from_settings(AutoStereoFields& f) {
    f.depth = field_text("%d", threed::autostereo.depth);
    f.grayscale = field_text("%d", threed::view3d.usegrayscale ? 1 : 0);
}

void autostereo_to_settings(const AutoStereoFields& f) {
    int depth = field_int(f.depth, INT_LENGTH);
    // 40000 becomes 32000 and -40000 becomes -32000.
    depth = depth < -AUTOSTEREO_MAX_DEPTH ? -AUTOSTEREO_MAX_DEPTH : depth > AUTOSTEREO_MAX_DEPTH ? AUTOSTEREO_MAX_DEPTH : depth;
    threed::autostereo.depth = depth;
    threed::view3d.usegrayscale = field_int(f.grayscale, INT_LENGTH) != 0;
}

}  // namespace win
