// The fractal-parameters dialog "SelectFracParams": six lines of parameters, functions and
// extra parameters, the bailout, its test and the four corners of the dialog's type.
#pragma once

#include <string>

#include "win/dialog_message.h"

namespace win {

constexpr int FRAC_PARAM_LINES = 6;

struct FracParamsFields {
    int type = 0;                              // the dialog type, the current type on "OK"
    std::string label[FRAC_PARAM_LINES];       // controls 207..212
    std::string value[FRAC_PARAM_LINES];       // controls 201..206
    int params = 0;                            // P: lines 0..P-1 are parameters 1..P
    int functions = 0;                         // F: lines P..P+F-1 are fn1..fnF
    int extras = 0;                            // lines P+F.. are parameters 5..
    std::string bailout;                       // control 220
    std::string corner[4];                     // 221 xxmin, 222 xxmax, 223 yymin, 224 yymax
    int bailoutest = 0;                        // radio 1043..1049 (Mod 0 .. Manr 6)
};

// The radio buttons of the bailout test, by test.
constexpr int BAILOUT_TEST_CONTROLS[7] = {1043, 1044, 1045, 1046, 1047, 1048, 1049};

// Copy-in for a type: the current values when it is the current type, else its defaults
// (parameters and corners) with the current functions and bailout.
FracParamsFields frac_params_fields(int type);
// "OK": 1 with every value stored and the type made current; 0 with the function-name stop
// message in `message` when a function field names no function (nothing is stored).
int frac_params_accept(const FracParamsFields& fields, DialogMessage& message);

}  // namespace win
