// The option values the engine reads, in two groups: the fractal group ("reset" restores it)
// and the run-wide group (restored only by the start-up pass). Default member values are
// the option defaults, so a group is reset by assigning a fresh struct (see reset_*_group).
#pragma once

#include <string>
#include <vector>

#include "engine/releases.h"

namespace engine {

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
    double proximity = 0.01;        // "proximity": closeness for inside epscross and fmod
    int logmode = 0;                // "logmode": 0 table, 1 on the fly ("fly"), 2 table cut at 32767
    bool logmap_auto = false;       // "logmode=auto": the automatic logmap
    std::vector<int> ranges;        // "ranges": limits; -1, w, limit is a range striped every w
    int nobof = 0;                  // "nobof": bof60/bof61 keep the type's own start
    bool olddemmcolors = false;     // "olddemmcolors"
    int distest_res[2] = {0, 0};    // "distest" resolution (x, y) for scaling, 0 = the image's
    // ---- Option-language block: the remaining fractal-group keywords ----
    int display3d = 0;              // "3d": 0 off, 1 on, -1 on as an overlay
    bool rseed_given = false;       // "rseed" named the seed
    int rseed = 0;                  // random seed, from the clock unless given
    bool view_window = false;       // "viewwindows": on/off, reduction, aspect, crop, size
    double view_reduction = 1.0;
    double view_aspect = 0.75;
    bool view_crop = true;
    int view_xdots = 0, view_ydots = 0;
    int julibrot_3d_mode = 0;       // "3dmode": monocular, lefteye, righteye, red-blue
    int julibrot_zdots = 128;       // "julibrot3d": z pixels, origin, depth, height, width, distance
    double julibrot_origin = 8, julibrot_depth = 8, julibrot_height = 7;
    double julibrot_width = 10, julibrot_dist = 24;
    double julibrot_eyes = 2.5;     // "julibroteyes"
    double julibrot_from_to[4] = {-0.83, -0.83, 0.25, -0.25};  // "julibrotfromto"
    int miim_method = 0;            // "miim": 0 breadth first, 1 depth first, 2 random walk, 3 random run
    int miim_side = 0;              // 0 left, 1 right
    int cyclerange_lo = 1, cyclerange_hi = 255;  // "cyclerange"
    int truemode = 0;               // "truemode": 0, 1 iterations, 2, 3
    int deepzoom = 0;               // "deepzoom": 0 arbitrary, 1 perturbation (DeepZoomMethod)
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
    int threads = 0;                // threads that compute pixels, 0 every core ("threads")
    bool first_start = true;        // true during the first start-up pass
    std::string temp_dir;           // directory for temporary files, "" = current
    // ---- Option-language block: run-wide keywords and the state of the option sources ----
    // "(file)" marks values restored by no group: the start-up pass keeps them.
    int maxhistory = 10;            // (file) history depth
    bool exitnoask = false;
    char recordcolors = 'a';        // how the parameter writer records colours: a, c, y
    int maxlinelength = 72;         // (file) line width of the parameter writer
    std::string comments[4];        // (first start) the comment-option slots, 56 characters
    std::string entry_comments[4];  // ";" comments of the parameter entry being read
    bool dither = false;
    bool fastrestore = false;       // (file)
    bool curdir = false;            // look in the current directory first
    std::string orgfrmdir;          // organised formula directory ("" off), ends in "/"
    std::string workdir;            // directory for written files, ends in "/"
    std::string filename = "./";    // start-up image file (path merge target)
    std::string browse_name;        // base name and extension of the start-up image
    std::string image_pattern = "*.gif";  // image-file pattern of the file choosers
    std::string map_name;           // palette file named by "map" (path merge target)
    bool map_loaded = false;        // "map" loaded a palette: types with colours of their own keep it
    std::string colour_file;        // palette file the colours came from
    std::string palette_path;       // palette file named by "colors=@"
    bool show_file = true;          // clear while a start-up image waits to be shown
    bool colour_preloaded = false;  // "colors" or "map" gave the colours
    bool keep_colours = false;      // a restored image does not replace the colours
    int colour_state = 0;           // 0 default colours, 1 given in options, 2 from a file
    bool map_palette_set = false;   // with 3D on, the palette was chosen by the user
    int bfdigits = 0;               // (file) digits of arbitrary precision, 0 automatic
    double aspectdrift = 0.02;      // (file)
    double mathtolerance[2] = {0.05, 0.05};  // (file)
    int minstack = 2200;            // (file)
    int showdot_size = 0;           // (file) size of the calculation dot
    char showdot_auto = 0;          // automatic dot colour letter a, b, d, m (0 none)
    int showorbit = 0;              // (file) orbits shown while calculating
    unsigned char textcolors[31] = {
        0x1f, 0x2b, 0x2e, 0x7e, 0x7f, 0x1e, 0x2f, 0x3f, 0x4f, 0x5f, 0x6f,
        0x70, 0x71, 0x72, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7a,
        0x7b, 0x7c, 0x7d, 0x7e, 0x7f, 0x0f, 0x07, 0x70, 0x4f};
    int pending_width = 0;          // "video": the size of the next image, 0 none
    int pending_height = 0;
};

extern FractalOptions fractal_opts;
extern RunOptions run_opts;

// Restore the groups to their defaults. The fractal group also resets the corners, the
// type and what else the fractal keywords set.
void reset_fractal_group();
void reset_run_group();

}  // namespace engine
