// The option values the engine reads, in two groups: the fractal group ("reset" restores it)
// and the run-wide group (restored only by the start-up pass). Default member values are
// the option defaults, so a group is reset by assigning a fresh struct (see reset_*_group).
#pragma once

#include <string>

namespace engine {

constexpr int THIS_RELEASE = 2002;
constexpr double UNSET_PARAM = 3.4028235e38;  // "take the type's default" marker for p1..p4

// Batch states.
enum BatchState : int {
    BATCH_OFF = 0,          // interactive
    BATCH_ON = 1,           // batch run in progress
    BATCH_SAVE_INTERRUPTED = 3,
    BATCH_STOPPED = 4,      // ended with an error (a stop message or a bad argument)
};

struct FractalOptions {
    double params[10] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0};  // p1..p10
    int maxit = 150;                // "maxiter"
    int inside = 1;                 // colour >= 0, or a mode code (-1 "maxiter", ...)
    int outside = -1;               // colour 0..255, or a mode code (-1 "iter", ...)
    long bailout = 0;               // 0: the type's own bailout
    int bailoutest = 0;             // 0 mod, 1 real, 2 imag, 3 or, 4 and, 5 manh, 6 manr
    char passes = 'g';              // drawing mode letter
    int stop_pass = 0;              // solid guessing stops at this pass (0 = all)
    int float_flag = 1;             // "float": 1 floating point, 0 integer records
    int periodicity = 1;            // 0 off, 1 on, <0 show, else the tolerance exponent
    int forced_symmetry = 999;      // "symmetry": 999 not forced
    int release = THIS_RELEASE;     // release the settings were written for ("reset"/"release")
    int image_release = THIS_RELEASE;  // release whose rules the current image follows
    bool corners_given = false;     // corners set since the last reset / parameter set start
    bool params_given = false;
    bool functions_given = false;
    bool use_center_mag = false;    // corners shown in centre-and-magnification form
    int initorbit_mode = 0;         // 0 off, 1 fixed point, 2 pixel
    double initorbit[2] = {0, 0};   // the fixed initial orbit value
    bool ismand = true;             // "ismand": the image is of the parameter plane
    int julibrot_formula_type = 1;  // type julibrot uses as its formula ("orbitname", julia)
    bool quick_calc = false;        // keep non-inside colours of a restored image
    int biomorph = -1;              // biomorph colour, -1 off
    int decomp[2] = {0, 0};         // decomposition sectors, decomposition bailout
    int distest = 0;                // distance estimator value, 0 off
    int distest_width = 71;         // its width factor
    int finattract = 0;             // finite attractors: 0 off, >0 on, <0 phase colouring
    int potential_maxcolour = 0;    // continuous potential: max colour (0 off), slope, bailout
    double potential_slope = 0;
    int potential_bailout = 0;
    bool potential_16bit = false;
    int logmap = 0;                 // logarithmic palette mapping
    double inversion[3] = {0, 0, 0};  // inversion radius (0 off), centre x, centre y
    int sound = 9;                  // sound setting; (sound & 7) is the sound mode
    int orbitsave = 0;              // 1 orbits to a file, 2 orbits drive the sound
    int orbit_delay = 0;
    int showdot = -1;               // show-dot colour, -1 off
    int fillcolor = -1;             // fill colour of the filling modes, -1 "normal"
    bool truecolor = false;         // true-colour output
    int showdot_size = 0;           // show-dot size option: dot width = image width * size / 1024
    char showdot_auto = 0;          // automatic dot colour: 'a'/'b' brightest, 'd' darkest, 'm' medium
    long minstack = 2200;           // stack reserve (bytes) kept by the synchronous orbit iteration
};

struct RunOptions {
    int batch = BATCH_OFF;          // BatchState
    bool stopped_mark = false;      // a stop message ended batch processing
    int debugflag = 0;              // the debug value (lowest bit cleared)
    bool timer = false;             // append timings to "bench"
    std::string savename = "fract001";  // base name for saved images
    bool overwrite = false;         // saving may replace an existing file
    bool gif87a = false;            // save in the older GIF form
    long savetime = 0;              // minutes between automatic saves
    int processor_kind = 387;       // 387, -1 after "fpu=387", 0 with debug value 70
    bool first_start = true;        // true during the first start-up pass
    std::string temp_dir;           // directory for temporary files, "" = current
};

extern FractalOptions fractal_opts;
extern RunOptions run_opts;

// Restore the groups to their defaults. The fractal group also resets the corners, the
// type and what else the fractal keywords set.
void reset_fractal_group();
void reset_run_group();

}  // namespace engine
