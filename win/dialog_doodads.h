// Basic options (dialog "SelectDoodads"): the drawing mode, floating point, the iteration
// count, stop pass, inside and outside colouring, log palette, biomorph, decomposition, fill
// colour and proximity, copied into the dialog's fields and back with their clamps.
#pragma once

#include <string>

namespace win {

// Control numbers of the form.
enum DoodadsControl : int {
    DOODADS_MODE_FIRST = 301,       // radio 301..309: the drawing modes
    DOODADS_FLOAT = 310,
    DOODADS_MAXIT = 320,
    DOODADS_STOP_PASS = 321,
    DOODADS_BIOMORPH = 330,
    DOODADS_DECOMP = 340,
    DOODADS_INSIDE = 350,
    DOODADS_INSIDE_FIRST = 351,     // radio 351..360 (352 has no button: inside -1)
    DOODADS_OUTSIDE = 364,
    DOODADS_OUTSIDE_FIRST = 371,    // radio 371..377
    DOODADS_FILL = 381,
    DOODADS_PROXIMITY = 382,
    DOODADS_LOGMAP = 390,
};

// One radio button, one check box or labelled edit of the form, in the form's order.
struct DialogControl {
    int number;
    const char* text;
};
extern const DialogControl doodads_modes[9];     // 301..309
extern const DialogControl doodads_insides[9];   // 351, 353..360
extern const DialogControl doodads_outsides[7];  // 371..377
extern const DialogControl doodads_edits[10];    // the check box and the edits, top to bottom
extern const char* const DOODADS_HEADING;        // "Basic Options"

// The dialog's working copy: the checked radio button of each group and the edits' texts.
struct DoodadsFields {
    int mode_button = DOODADS_MODE_FIRST;
    bool float_flag = false;
    std::string maxit, stop_pass;
    int inside_button = DOODADS_INSIDE_FIRST;
    std::string inside;
    int outside_button = DOODADS_OUTSIDE_FIRST;
    std::string outside, logmap, biomorph, decomp, fill, proximity;
};

void doodads_from_settings(DoodadsFields& f);
// "OK": the values go back to the options with their clamps. The caller applies them.
void doodads_to_settings(const DoodadsFields& f);

}  // namespace win
