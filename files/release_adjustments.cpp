// Adjustments by the release a restored image or a parameter set was made with: settings
// that older releases read differently, and the compatibility marks for the engine.
#include "engine/colouring.h"
#include "engine/compatibility.h"
#include "engine/debug_values.h"
#include "engine/geometry.h"
#include "engine/settings.h"
#include "engine/type_index.h"
#include "engine/type_table.h"
#include "files/restore.h"
#include "fractals/function_table.h"

namespace files {

using namespace engine;

static bool is_type(std::initializer_list<int> types) {
    for (int t : types)
        if (current_type == t) return true;
    return false;
}

// The two type lists share no member, so at most one selection happens, and only function slot 0
// changes. Other types keep the functions they have.
void set_old_bifurcation_functions() {
    if (is_type({T_BIFURCATION_FP, T_BIFURCATION, T_BIFLAMBDA, T_BIFLAMBDA_FP, T_BIFSTEWART_FP, T_BIFSTEWART}))
        fractals::select_function(0, "ident");
    if (is_type({T_BIF_PLUS_SINPI_FP, T_BIF_EQ_SINPI_FP, T_BIF_EQ_SINPI, T_BIF_PLUS_SINPI}))
        fractals::select_function(0, "sin");
}

// Needs the type, its record and the release settled first, since every test reads them. Run it
// once per loaded set: the params[2] step is cumulative, so a second pass would turn 0 into 2 and
// then 3.
void adjust_for_release() {
    FractalOptions& o = fractal_opts;
    const int release = o.release;
    const bool formula = is_type({T_FORMULA, T_FORMULA_FP});

    if (!o.functions_given) set_old_bifurcation_functions();
    // Only a bailout of 0 is replaced; a nonzero one stays as given.
    if (is_type({T_MANDELFN, T_MANDELFN_FP, T_LAMBDAFN, T_LAMBDAFN_FP}) && o.float_flag && release < FIRST_FN_BAILOUT &&
        o.bailout == 0)
        o.bailout = 2500;
    // Zero becomes 2, and other values go up by one, so 3 becomes 4.
    if (is_type({T_MARKSJULIA, T_MARKSJULIA_FP}) && release <= LAST_OLD_MARKSJULIA)
        o.params[2] = o.params[2] == 0 ? 2 : o.params[2] + 1;
    if (formula && release < FIRST_FORMULA_INVERSION) o.inversion[0] = o.inversion[1] = o.inversion[2] = 0;

    const bool bof = o.inside == INSIDE_BOF60 || o.inside == INSIDE_BOF61;
    const bool standard_loop = current_record.family == FAMILY_E && !(current_record.flags & INFINITE_CALC);
    // The marks are assigned outright, not only raised, so those of the previous image are
    // cleared. old_bof also demands a standard loop or a formula, so it never holds without
    // old_bof_periodicity.
    compat.old_bof = bof && release < FIRST_NEW_BOF && (standard_loop || formula);
    compat.old_bof_periodicity = bof && release < FIRST_NEW_BOF;
    compat.old_distest = release < FIRST_NEW_DISTEST && o.distest != 0;

    compat.old_outside = is_type({T_MANDEL, T_JULIA, T_MANDEL_FP, T_JULIA_FP}) && o.outside >= -5 &&
                         o.outside <= -2 && release <= LAST_OLD_OUTSIDE;
    // The debug value forces the old power for formula types at any release.
    compat.formula_power = formula && (release < FIRST_NEW_POWER || run_opts.debugflag == engine::DEBUG_OLD_FORMULA_POWER);
    if (o.inside == INSIDE_EPSCROSS && release <= LAST_OLD_EPSCROSS) o.proximity = 0.01;

    if (!o.functions_given) {
        if (is_type({T_POPCORN_FP, T_POPCORN, T_POPCORNJUL_FP, T_POPCORNJUL})) {
            const char* names[4] = {"sin", "tan", "sin", "tan"};
            for (int i = 0; i < 4; i++) fractals::select_function(i, names[i]);
        }
        if (current_type == T_LATOOCARFIAN)
            for (int i = 0; i < 4; i++) fractals::select_function(i, "sin");
    }
}

}  // namespace files
