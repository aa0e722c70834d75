// Basic options: the copy into the fields and the copy back with the clamps.
#include "win/dialog_doodads.h"

#include <iterator>

#include "engine/image.h"
#include "engine/settings.h"
#include "win/dialog_text.h"

namespace win {

// Keeps the texts of the basic options form and moves its values between engine::fractal_opts and
// a DoodadsFields working copy. doodads_from_settings turns numbers into text and option codes
// into button numbers; doodads_to_settings reads the texts back, limits most of them and lets a
// checked special colouring button override the typed colour. Both directions share mode_letters
// and inside_codes, indexed by a button's distance from the start of its group, so those tables
// must stay in button order.
const char* const DOODADS_HEADING = "Basic Options";

const DialogControl doodads_modes[9] = {
    {301, "&1-Pass"},    {302, "&2-Pass"},    {303, "&3-Pass"},
    {304, "&S-Guess"},   {305, "&B-Trace"},   {306, "&Tesseral"},
    {307, "&Diffusion"}, {308, "&Horizontal Blinds"}, {309, "&Vertical Blinds"},
};
const DialogControl doodads_insides[9] = {
    {351, "&Color"}, {353, "&Zmag"}, {354, "&Bof60"}, {355, "&Bof61"}, {356, "&Epscr"},
    {357, "&Star"},  {358, "&Per"},  {359, "&Fmod"},  {360, "&Atan"},
};
const DialogControl doodads_outsides[7] = {
    {371, "&Color"}, {372, "&Iter"}, {373, "&Real"}, {374, "&Imag"},
    {375, "&Mult"},  {376, "&Summ"}, {377, "&Atan"},
};
const DialogControl doodads_edits[10] = {
    {310, "&Floating-Pt Math"},
    {320, "&Maximum Iterations (2 to 32767)"},
    {321, "StopPass (0 - 6)"},
    {350, "&Inside color (if using 'Colour', above)"},
    {364, "&Outside Colour (if using 'Colour', above)"},
    {390, "&Log Palette (0=no,1=yes,-1=old,+n=cmprsd)"},
    {330, "&Biomorph Colour (-1 = OFF)"},
    {340, "&Decompostion Option (2,4,8,...,256, 0=OFF)"},
    {381, "&Fill Colour"},
    {382, "&Proximity Value for inside=epscross and fmod"},
};

// Drawing mode letters in button order 301..309.
static const char mode_letters[] = {'1', '2', '3', 'g', 'b', 't', 'd', 'h', 'v'};
// Both copies take the length of mode_letters as the number of mode buttons; a missing letter
// would leave the last button without a mode.
static_assert(std::size(mode_letters) == std::size(doodads_modes));
// Inside values of buttons 352..360 (352 has no button of its own).
static const int inside_codes[] = {-1, -59, -60, -61, -100, -101, -102, -103, -104};

constexpr size_t INT_LENGTH = 10;        // integer fields are read with 10 characters
constexpr size_t PROXIMITY_LENGTH = 16;

static int clamp(int v, int low, int high) { return v < low ? low : v > high ? high : v; }

void doodads_from_settings(DoodadsFields& f) {
    const auto& o = engine::fractal_opts;
    // The reset matters because the loops below assign a button only on a match: an unknown
    // drawing mode shows as 301, and a plain inside colour leaves 351 checked.
    f = DoodadsFields{};
    for (size_t i = 0; i < std::size(mode_letters); i++)
        if (o.passes == mode_letters[i]) f.mode_button = DOODADS_MODE_FIRST + (int)i;
    f.float_flag = o.float_flag != 0;
    f.maxit = field_text("%d", o.maxit);
    f.stop_pass = field_text("%d", o.stop_pass);
    // Index 0 is button 352, hence the extra 1: inside -59 is at index 1 and gives 351 + 1 + 1 =
    // 353.
    for (size_t i = 0; i < std::size(inside_codes); i++)
        if (o.inside == inside_codes[i]) f.inside_button = DOODADS_INSIDE_FIRST + 1 + (int)i;
    f.inside = field_text("%d", o.inside > 0 ? o.inside : 0);
    // Subtracting the negative code counts up from 371, so outside -2 checks 373.
    if (o.outside <= -1 && o.outside >= -6) f.outside_button = DOODADS_OUTSIDE_FIRST - o.outside;
    f.outside = field_text("%d", o.outside > 0 ? o.outside : 0);
    f.logmap = field_text("%d", o.logmap);
    f.biomorph = field_text("%d", o.biomorph);
    f.decomp = field_text("%d", o.decomp[0]);
    f.fill = field_text("%d", o.fillcolor);
    f.proximity = field_text("%f", o.proximity);
}

void doodads_to_settings(const DoodadsFields& f) {
    auto& o = engine::fractal_opts;
    const int colours = engine::image.colours;
    const int mode = f.mode_button - DOODADS_MODE_FIRST;
    o.passes = mode >= 0 && mode < (int)std::size(mode_letters) ? mode_letters[mode] : '1';
    o.float_flag = f.float_flag ? 1 : 0;
    o.maxit = clamp(field_int(f.maxit, INT_LENGTH), 10, 32000);
    o.stop_pass = clamp(field_int(f.stop_pass, INT_LENGTH), 0, 6);

    o.inside = clamp(field_int(f.inside, INT_LENGTH), 0, colours - 1);
    const int inside = f.inside_button - DOODADS_INSIDE_FIRST - 1;
    // Runs after the edit was stored, so a special button wins over the typed colour. Button 353
    // gives index 1 and stores -59; button 351 gives -1 and leaves the typed colour alone.
    if (inside >= 0 && inside < (int)std::size(inside_codes)) o.inside = inside_codes[inside];

    int outside = field_int(f.outside, INT_LENGTH);
    // Every negative entry becomes -1, which the next copy-in shows as button 372.
    if (outside < 0) outside = -1;
    if (outside >= colours) outside = colours - 1;
    const int k = f.outside_button - DOODADS_OUTSIDE_FIRST;
    // k is 0 for the colour button, which keeps the typed number; button 373 gives k = 2 and
    // stores -2.
    if (k > 0 && k <= 6) outside = -k;
    o.outside = outside;

    o.logmap = field_int(f.logmap, INT_LENGTH);
    int biomorph = field_int(f.biomorph, INT_LENGTH);
    if (biomorph < 0) biomorph = -1;
    if (biomorph >= colours) biomorph = colours - 1;
    o.biomorph = biomorph;
    o.decomp[0] = clamp(field_int(f.decomp, INT_LENGTH), 0, 256);
    o.fillcolor = field_int(f.fill, INT_LENGTH);
    // The helper also gets the current value and the text the form shows for it, so the "%f" here
    // must match the one in doodads_from_settings.
    o.proximity = field_float_kept(f.proximity, PROXIMITY_LENGTH, field_text("%f", o.proximity), o.proximity);
}

}  // namespace win
