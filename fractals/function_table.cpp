// The function table in its saved order, the four selections with their active routines,
// and the "function" text of the current type.
#include "fractals/function_table.h"

#include <cctype>
#include <cstring>
#include <iterator>

#include "engine/type_index.h"
#include "engine/type_table.h"
#include "fractals/function_routines.h"

namespace fractals {

// Turns function names into callable routines and back into text. Selecting a name stores its
// table index in a slot and then copies that entry's two routines beside it, so callers go
// straight through the slot. Code that changes an index directly must refresh the slot afterwards,
// or the old routines stay active. The count below is used for the text only while a formula type
// is current.
int formula_function_count = 0;

// ORDER FUNCTION_TABLE (FunctionIndex). Columns: name, fixed-point form, floating form.
const FunctionEntry function_table[FUNCTION_COUNT] = {
    {"sin", sin_fixed, sin_fp},
    {"cosxx", cosxx_fixed, cosxx_fp},
    {"sinh", sinh_fixed, sinh_fp},
    {"cosh", cosh_fixed, cosh_fp},
    {"exp", exp_fixed, exp_fp},
    {"log", log_fixed, log_fp},
    {"sqr", sqr_fixed, sqr_fp},
    {"recip", recip_fixed, recip_fp},
    {"ident", ident_fixed, ident_fp},
    {"cos", cos_fixed, cos_fp},
    {"tan", tan_fixed, tan_fp},
    {"tanh", tanh_fixed, tanh_fp},
    {"cotan", cotan_fixed, cotan_fp},
    {"cotanh", cotanh_fixed, cotanh_fp},
    {"flip", flip_fixed, flip_fp},
    {"conj", conj_fixed, conj_fp},
    {"zero", zero_fixed, zero_fp},
    {"asin", asin_fixed, asin_fp},
    {"asinh", asinh_fixed, asinh_fp},
    {"acos", acos_fixed, acos_fp},
    {"acosh", acosh_fixed, acosh_fp},
    {"atan", atan_fixed, atan_fp},
    {"atanh", atanh_fixed, atanh_fp},
    {"cabs", cabs_fixed, cabs_fp},
    {"abs", abs_fixed, abs_fp},
    {"sqrt", sqrt_fixed, sqrt_fp},
    {"floor", floor_fixed, floor_fp},
    {"ceil", ceil_fixed, ceil_fp},
    {"trunc", trunc_fixed, trunc_fp},
    {"round", round_fixed, round_fp},
    {"one", one_fixed, one_fp},
};
static_assert(std::size(function_table) == FUNCTION_COUNT);

// Initialised as constants, so the routines are valid before any other start-up code runs.
constinit FunctionSlots fn_slots = {
    {FN_SIN, FN_SQR, FN_SINH, FN_COSH},
    {sin_fp, sqr_fp, sinh_fp, cosh_fp},
    {sin_fixed, sqr_fixed, sinh_fixed, cosh_fixed},
};

int select_function(int position, const char* text) {
    if (position < 0 || position > 3 || text == nullptr) return -1;
    // Six characters and a terminator that the zero fill provides. A longer name is cut before the
    // comparison, so "cotanhx" selects cotanh, while empty text matches nothing.
    char name[7] = {};
    // The cast in the body is needed because tolower is undefined for negative char values.
    for (int i = 0; i < 6 && text[i] != '\0' && text[i] != '/'; i++)
        name[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[i])));
    for (int i = 0; i < FUNCTION_COUNT; i++) {
        if (std::strcmp(name, function_table[i].name) == 0) {
            fn_slots.index[position] = i;
            // Must follow the index assignment, since the refresh reads the index.
            refresh_function_slots(position);
            return 0;
        }
    }
    return -1;
}

void refresh_function_slots(int position) {
    for (int p = 0; p < 4; p++) {
        // A negative position refreshes all four slots; one above 3 matches none.
        if (position >= 0 && p != position) continue;
        int i = fn_slots.index[p];
        // The replacement is written back, so index and routines agree afterwards.
        if (i < 0 || i >= FUNCTION_COUNT) i = fn_slots.index[p] = FN_SIN;  // damaged index
        fn_slots.floating[p] = function_table[i].floating;
        fn_slots.fixed[p] = function_table[i].fixed;
    }
}

std::string function_list_text() {
    const int type = engine::current_type;
    int count = (type == engine::T_FORMULA || type == engine::T_FORMULA_FP)
                    ? formula_function_count
                    : engine::function_count(type);
    // There are only four slots to read, whatever the count says.
    if (count > 4) count = 4;
    std::string text;
    for (int p = 0; p < count; p++) {
        if (p > 0) text += '/';
        const int i = fn_slots.index[p];
        // A damaged index shows as "sin", the function a refresh would choose, but the slot itself
        // is not changed here.
        text += function_table[(i >= 0 && i < FUNCTION_COUNT) ? i : FN_SIN].name;
    }
    return text;
}

}  // namespace fractals
