// Symmetry codes of the fractal type table and their names.
#pragma once

namespace engine {

enum SymmetryCode : int {
    NOSYM = 0,
    XAXIS = 1,
    YAXIS = 2,
    XYAXIS = 3,
    ORIGIN = 4,
    PI_SYM = 5,
    XAXIS_NOREAL = 6,
    XAXIS_NOPARM = -1,
    YAXIS_NOPARM = -2,
    XYAXIS_NOPARM = -3,
    ORIGIN_NOPARM = -4,
    PI_SYM_NOPARM = -5,
    XAXIS_NOIMAG = -6,
    NOPLOT = 99,
    SYM_FROM_SETUP = 100,  // the per-image set-up supplies the symmetry (formula types)
    SYM_NOT_FORCED = 999,  // "symmetry" option: nothing forced
    SYM_FORCE_OWN = 1000,  // "symmetry" option: take the type's own code and force it
};

// The name accepted wherever a symmetry is named, or nullptr for an unknown code.
const char* symmetry_name(int code);
// The code of a symmetry name, or -999 when the name is unknown.
int symmetry_by_name(const char* name);

}  // namespace engine
