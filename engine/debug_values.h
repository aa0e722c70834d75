// The debug values: the numbers given with "debugflag=" (its lowest bit cleared) that switch a
// behaviour of the engine on or off. Every test of run_opts.debugflag names one of these.
#pragma once

namespace engine {

enum DebugValue : int {
    DEBUG_NO_FAST_ROUTINES = 90,        // no fast pixel loop, no special-case orbit routines
    DEBUG_TABLE_LOOP = 92,              // as 90, and the standard loop calls the type table's orbit
                                        // step and bailout test (no loop specialised for them)
    DEBUG_OLD_FORMULA_POWER = 94,       // formulas raise powers as releases before 1900 did
    DEBUG_FORMULA_TRACE = 96,           // the formula parser traces; popcorn's classic routine
    DEBUG_FORMULA_INTERPRETER = 98,     // formulas run their operation list, not the compiled form
    DEBUG_FORMULA_THREADED = 100,       // compiled formulas run their threaded steps, no machine code
    DEBUG_STARTUP_EVERYWHERE = 110,     // start-up-only options act in any file; first_start kept
    DEBUG_TIME_ENCODER = 200,           // the GIF encoder runs timed
    DEBUG_UNANSWERED_IS_OK = 324,       // a message box without an answer counts as answered
    DEBUG_FORCE_DISK = 420,             // every memory handle on disk
    DEBUG_FORCE_DISK_TOO = 422,         // the same, the second value that asks for it
    DEBUG_BOUNDARY_OUTSIDE_ZERO = 470,  // boundary tracing keeps outside colour 0
    DEBUG_EDGE_GUESS = 472,             // solid guessing extends the points of the last row and column
    DEBUG_CORNER_DIGITS = 700,          // 700..719: corners written with (value - 700) digits at least
    DEBUG_CORNER_DIGITS_LAST = 719,
    DEBUG_LONG_DOUBLE_PARAMS = 750,     // "params" written in extended precision
    DEBUG_NO_CURVE_CHECK = 910,         // the colour runs ignore the curvature check
    DEBUG_ALL_COLOURS = 920,            // every colour written out, no "<n>" runs
    DEBUG_FORCE_BIG = 3200,             // corners always read as big numbers
    DEBUG_NO_BIG = 3400,                // no big numbers: corners never read as them, no precision check
    DEBUG_PLASMA_FLAT_CORNERS = 3600,   // plasma starts from four corners of value 1
    DEBUG_NO_GRID = 3800,               // no per-pixel coordinate arrays
    DEBUG_KEEP_MIRROR_SIGNS = 4010,     // centre-magnification keeps a mirrored window's signs
    DEBUG_SCALED_SOUND = 4030,          // orbit sound: column and row scaled to 0..1000
    DEBUG_SMALL_CACHE = 4200,           // a 4 KB disk-video cache
    DEBUG_COMPLEX_POWER = 6000,         // z^n always by the complex power
    DEBUG_CHECK_BOUNDS = 10000,         // memory handles: bounds checks and kind reports
    DEBUG_FAST_SCALAR = 8000,           // the fast routine computes pixel by pixel, no vector batches
    DEBUG_FAST_SSE2 = 8002,             // the fast routine's batches use SSE2 lanes even with AVX2
    DEBUG_FAST_PIXEL_CALLS = 8004,      // as 8000, the routine called for every pixel (no row form)
    DEBUG_SAVE_AS_1750 = 17500,         // saved files carry release 1750
    DEBUG_WAIT_AT_START = 23232,        // wait for the first event before anything else
};

}  // namespace engine
