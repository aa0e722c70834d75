// The fractal type table: one constant record per fractal type, indexed by type number.
// A type is known everywhere (options, saved files, parameter files) by its index here.
#pragma once

#include <vector>

namespace engine {

constexpr int TYPE_COUNT = 172;

// How a type draws its image: the standard escape-time loop or one of the special generators.
enum DrawFamily : int {
    FAMILY_E,          // standard escape-time loop with the drawing modes
    FAMILY_POPCORN,    // popcorn plotter
    FAMILY_PLASMA,
    FAMILY_TEST,
    FAMILY_DIFFUSION,
    FAMILY_BIF,        // bifurcation plotter
    FAMILY_LYAPUNOV,
    FAMILY_FROTHY,     // frothy-basin calculator
    FAMILY_JULIBROT,
    FAMILY_CELLULAR,
    FAMILY_ANT,
    FAMILY_ORBIT,      // two-dimensional orbit plotter, floating point
    FAMILY_ORBIT_INT,  // two-dimensional orbit plotter, integer
    FAMILY_ORBIT3D,
    FAMILY_ORBIT3D_INT,
    FAMILY_DYNAMIC,    // dynamic-system plotter
    FAMILY_INVERSE_JULIA,
    FAMILY_IFS,
    FAMILY_LSYSTEM,
};

// Flag bits of TypeRecord::flags.
enum TypeFlags : unsigned {
    NO_FLAGS       = 0,
    NOT_A_WINDOW   = 0x1,     // corners not shown in the status report
    NO_GUESS       = 0x2,     // solid guessing falls back to one pass
    NO_TRACE       = 0x4,     // boundary tracing falls back to one pass
    AXIS_ALIGNED   = 0x8,     // corners ordered and rotation dropped at set-up
    NO_RESUME      = 0x10,    // cannot resume after an interruption; no autosave
    INFINITE_CALC  = 0x20,    // plots points until interrupted
    FUNCTION_BITS  = 0x1C0,   // (flags & FUNCTION_BITS) >> 6 = user functions used:
    FUNCTIONS_1    = 0x40,    //   fn1
    FUNCTIONS_2    = 0x80,    //   fn1 and fn2
    FUNCTIONS_3    = 0xC0,    //   fn1 to fn3
    FUNCTIONS_4    = 0x100,   //   fn1 to fn4
    OFFERED        = 0x200,   // offered in the fractal-type dialog
    USES_3D_PARAMS = 0x400,   // restoring an image also restores the 3D parameters
    JULIBROT_OK    = 0x800,   // may serve as julibrot's formula
    MORE_PARAMS    = 0x1000,  // parameters 5 to 10 come from the extra-parameter table
    BAILOUT_TEST   = 0x2000,  // "bailoutest" may be chosen
    HAS_ARBITRARY  = 0x4000,  // has arbitrary-precision variants
};

using Routine = int (*)();

// One fractal type. Column order is the order of the table's columns.
struct TypeRecord {
    const char* name;             // as typed in "type"; a leading '*' marks a hidden twin
    const char* param_prompt[4];  // "" = unused; '+' integer, '#' unsigned long
    double param_default[4];
    int help_topic;
    int help_formula;             // -1 julibrot, -2 formula, -3 lsystem, -4 IFS
    unsigned flags;               // TypeFlags
    float xmin_default, xmax_default, ymin_default, ymax_default;
    int int_kind;                 // 0 floating point; >=1 fixed point (>1: the fixed-point shift)
    int julia_link;               // Julia-set counterpart, -1 none
    int mandel_link;              // parameter-plane counterpart, -1 none
    int twin_link;                // same type in the other arithmetic, -1 none
    int symmetry;                 // SymmetryCode
    Routine orbit_step;           // one orbit iteration: 1 escaped, 0 go on
    Routine pixel_setup;          // per-pixel start
    Routine image_setup;          // per-image set-up
    Routine draw_routine;         // pixel routine (family E) or whole-image generator
    int default_bailout;
    DrawFamily family;
};

extern const TypeRecord type_table[TYPE_COUNT];

// Parameters 5 to 10 of the types with MORE_PARAMS.
struct ExtraParams {
    int type;                     // type index, -1 ends the table
    const char* prompt[6];
    double defaults[6];
};
extern const ExtraParams extra_params[];

// The current type: its index and a working copy of its record. Per-image set-ups may put
// variant routines into the copy; set_current_type copies the table's record afresh.
extern int current_type;
extern TypeRecord current_record;
void set_current_type(int type);

// Index of the record whose name equals the text exactly, -1 when none.
int type_by_name(const char* name);
// Prompt of parameter i (0..9) of a type; "" when it has none.
const char* param_prompt(int type, int i);
// Default of parameter i (0..9) of a type; 0 when it has none.
double param_default(int type, int i);
// A default corner of the table as the window takes it: the shortest decimal that gives the
// stored single-precision value, so that a parameter entry that writes the corner reads back
// the very same window.
double corner_default(float stored);
// Number of user-selectable functions a type uses (julibrot: those of its formula type).
int function_count(int type);
// The type's name as shown to the user: without a leading '*'.
const char* display_name(int type);
// False while the record still runs the stand-in routines of a type whose generator or
// orbit function is not built yet (they would draw a blank image).
bool type_is_built(int type);

// Types offered in the fractal-type dialog, sorted by name (at most 100).
extern std::vector<int> selectable_types;
void build_selectable_type_list();

}  // namespace engine
