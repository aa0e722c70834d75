// State of the calculation driver and the escape-time loop: the per-pixel orbit values, the
// per-image values shared by all pixels, and the current piece of work.
#pragma once

#include <cstdint>

#include "engine/complex.h"

namespace engine {

constexpr int POLL_RELOAD = 80;    // work units between event polls
constexpr int FAST_POLL_PIXELS = 1000;  // pixels of the fast routine between its event polls
constexpr int ORBIT_POLL_STEP = 0x10000;  // iterations of a fast-routine orbit between its polls

struct Calc {
    // Per pixel.
    int iter = 0;                  // iterations done, then the colour
    long raw_iter = 0;             // the iteration count before colour mapping
    int color_out = 0;             // the value handed to symmetry_plot
    double z_magnitude = 0;        // |z|^2 of the last orbit value
    Complex z_old{}, z_new{};      // previous and current orbit value
    double z_re_sq = 0, z_im_sq = 0;
    int32_t lz_old_x = 0, lz_old_y = 0, lz_new_x = 0, lz_new_y = 0;  // fixed-point orbit
    int32_t lz_re_sq = 0, lz_im_sq = 0, lz_magnitude = 0;
    bool overflow = false;         // set by functions that overflowed: ends the orbit
    Complex pixel_c{};             // the pixel's plane coordinate
    Complex orbit_c{};             // the constant c of the orbit
    Complex w{};                   // per-pixel work value of the types that need one

    // Per image.
    Complex c_param{}, c_param2{};  // p1 + i p2, p3 + i p4
    double escape_limit = 4;       // limit on |z|^2 or the chosen bailout measure
    double escape_limit_root = 2;  // its square root
    int32_t lescape_limit = 0;     // fixed-point escape limit
    int maxit = 150;
    double period_tolerance = 0;
    int32_t period_tolerance_fixed = 0;
    int period_save_step = 4;
    int period_first_mask = 9;
    int periodicity_start = 0;     // next pixel's first periodicity check (set by the last pixel)
    bool periodicity_reset = false;  // the drawing mode moved to a non-adjacent pixel
    int periodicity = 1;           // in effect for this image
    int poll_countdown = POLL_RELOAD;
    int fast_calls = 0;            // pixels of the fast routine since its last poll
    long calc_time_total = 0;      // hundredths of a second
    bool is_resuming = false;
    bool first_of_three = false;   // the first pass of drawing mode '3' is running
    char drawing_mode = 'g';       // the mode of the run in progress
    int (*pixel_routine)() = nullptr;   // standard_pixel or the fast routine
    int (*bailout_test)() = nullptr;    // the chosen bailout test
    void (*plot)(int, int, int) = nullptr;  // the pixel writer (put_pixel or a wrapper)
    bool distest_on = false;       // distance estimator in effect
    bool potential_on = false;     // continuous potential in effect
    int attractor_count = 0;       // finite attractors found
    bool attracted = false;        // the current pixel was caught by an attractor
    int period_found = 0;          // the period periodicity checking caught

    // Current work.
    int xxstart = 0, xxstop = 0, yystart = 0, yystop = 0;  // first/last column and row
    int yybegin = 0, xxbegin = 0;  // where drawing of this work resumes
    int work_pass = 0;
    int work_sym = 0;              // symmetry flags of the work entry
    int progress_pass = 0;         // the pass the drawing mode is in, of progress_passes
    int progress_passes = 1;       // (for the progress estimate only)
    int cur_col = 0, cur_row = 0;  // the pixel being computed
    void (*symmetry_plot)(int, int, int) = nullptr;
    int symmetry_code = 0;         // the type's code, as the per-image set-up changed it
    bool symmetry_active = false;
    int pi_period = 0;
    int compute_row_limit = 0;     // last row the drawing mode really computes
    int compute_col_limit = 0;     // last column the drawing mode really computes

    // Finite attractors of the image (attractor_count of them).
    Complex attractors[8]{};
    int32_t lattractors_x[8]{}, lattractors_y[8]{};  // fixed-point copies
    int attractor_period[8]{};
    // Newton basins: the basin plotters map a colour to its mirror basin with these.
    int basin_degree = 0;          // number of roots, 0 when the type colours no basins
    bool basin_stripes = false;    // basin colours alternate by iteration (offset 8)
    long pixels_computed = 0;      // pixels computed for the current image (diagnostics)
    long pixels_ahead = 0;         // of all pixels computed, those taken from batches (diagnostics)
    long calc_microseconds = 0;    // time spent drawing the work list for the current image
    bool speculating = false;      // pixels of this entry may come from the worker threads
};
// One per thread: the worker threads compute pixels on their own copies (engine/worker_pool.h).
extern thread_local constinit Calc calc;

// The standard escape-time loop for (cur_col, cur_row): the colour plotted, -1 interrupted.
int standard_pixel();
// Colour reduction onto the available colours: 1..colours-1 for counts beyond them.
int reduce_colour(int iter);
// The colour a pixel routine plots for a colour value: reduced, and boundary tracing's rule
// (its outside colour is never 0).
int plotted_colour(int colour_value);
// The fast Mandelbrot/Julia routine with its wrapper; same contract as standard_pixel.
int fast_pixel();
// Whether *mandel / *julia may use the fast routine with the current options.
bool fast_path_allowed(bool is_julia);

// Orbit display.
void draw_orbit_point(double x, double y, int colour);  // colour < 0: XOR with the orbit colour
void erase_orbit();
void reset_orbit_display();        // no saved points; the orbit colour for the colour count
extern bool orbit_display_on;

}  // namespace engine
