// Extended options (dialog "SelectExtended"): finite attractor, potential, distance
// estimator, inversion and the colour-cycling range, copied into the fields and back.
#pragma once

#include <string>

#include "win/dialog_doodads.h"

namespace win {

enum ExtendedControl : int {
    EXTENDED_FINATTRACT = 300,
    EXTENDED_POT_MAX = 310,
    EXTENDED_POT_SLOPE = 311,
    EXTENDED_POT_BAILOUT = 312,
    EXTENDED_POT_16BIT = 313,
    EXTENDED_DISTEST = 320,
    EXTENDED_DISTEST_WIDTH = 321,
    EXTENDED_INV_RADIUS = 330,
    EXTENDED_INV_X = 331,
    EXTENDED_INV_Y = 332,
    EXTENDED_CYCLE_FROM = 340,
    EXTENDED_CYCLE_TO = 341,
};
// The controls top to bottom with their texts.
extern const DialogControl extended_controls[12];
extern const char* const EXTENDED_HEADING;  // "Extended Options"

struct ExtendedFields {
    bool finattract = false;
    std::string pot_max, pot_slope, pot_bailout;
    bool pot_16bit = false;
    std::string distest, distest_width;
    std::string inversion[3];
    std::string cycle_from, cycle_to;
};

void extended_from_settings(ExtendedFields& f);
// "OK": stores the values; 1 when one of the values that need a new image changed, else 0
// (a changed colour-cycling range alone is stored and reads as cancelled).
int extended_to_settings(const ExtendedFields& f);

}  // namespace win
