// Colouring and pixel options: the escape limit, periodicity checking, the per-orbit
// bookkeeping of the inside and outside modes, potential, the distance estimator, biomorph,
// decomposition, the colour table and inversion. The escape-time loop calls these at fixed places.
#pragma once

#include <cstdint>

#include "engine/complex.h"

namespace engine {

// Inside-mode codes of the "inside" option.
enum InsideMode : int {
    INSIDE_MAXITER = -1,
    INSIDE_ZMAG = -59,
    INSIDE_BOF60 = -60,
    INSIDE_BOF61 = -61,
    INSIDE_EPSCROSS = -100,
    INSIDE_STARTRAIL = -101,
    INSIDE_PERIOD = -102,
    INSIDE_FMOD = -103,
    INSIDE_ATAN = -104,
};

// Outside-mode codes of the "outside" option.
enum OutsideMode : int {
    OUTSIDE_ITER = -1,
    OUTSIDE_REAL = -2,
    OUTSIDE_IMAG = -3,
    OUTSIDE_MULT = -4,
    OUTSIDE_SUMM = -5,
    OUTSIDE_ATAN = -6,
    OUTSIDE_FMOD = -7,
    OUTSIDE_TDIS = -8,
};

constexpr double AUTO_INVERSION = 123456.789;  // "invert" value chosen from the window
constexpr double DEM_MIN_LIMIT = 535.5;        // escape limit the distance estimator needs
constexpr int TRAIL_SIZE = 16;

// What one orbit leaves for its colour, besides iter and z_new.
struct OrbitRecord {
    double min_magnitude = 100000;  // bof60/bof61: smallest |z|^2 and the iteration + 1
    int min_index = 0;
    int eps_mark = 0;               // epscross: 0, 1 or 2 (negative with proximity <= 0)
    double fmod_measure = 0;        // fmod: the last measure below proximity
    double total_distance = 0;      // tdis
    Complex previous{};
    double trail[TRAIL_SIZE] = {};  // startrail
    Complex deriv{};                // distance estimator: dz/dc (or dz/dz0)
    bool dem_overflow = false;      // the derivative passed its limit
    bool first_escaped = false;     // old estimator: the first escape past the normal limit
    int first_escape_iter = 0;
    Complex first_escape_z{};
};
extern thread_local constinit OrbitRecord orbit_record;  // one per thread, as calc

// Per-image values of the colouring options.
struct ColouringImage {
    // Distance estimator.
    bool dem_old = false;           // the estimator of releases before 1827
    bool dem_plus_one = false;      // derivative of the z^2 + c form
    double dem_delta = 0, dem_width = 0, dem_too_big = 0;
    double saved_escape_limit = 4;  // the limit before the estimator raised it
    // Colour table: entries 0..table_size, or computed on the fly.
    uint8_t* table = nullptr;
    int table_size = 0;
    bool log_on_the_fly = false;
    double log_scale = 0;
    int log_offset = 0;             // the "lf" below which every count gets colour 1
    // Inversion in effect.
    bool invert = false;
    double inv_radius = 0, inv_cx = 0, inv_cy = 0;
    // 16-bit potential goes to the potential store.
    bool potential_16bit = false;
};
extern ColouringImage colouring;

// Set escape_limit (and its root) for the image.
void set_escape_limit();
// The periodicity schedule for the image (period_save_step, period_first_mask).
void set_periodicity_schedule();

// The distance-estimator constants for the whole image (with the estimator on).
void setup_distance_estimator();
// Resolve the automatic inversion radius and centre for the image.
void setup_inversion();
// The pixel's plane coordinate through inversion when it is on.
Complex invert_point(Complex z);

// Build the logarithmic or ranges colour table (or choose the on-the-fly mode); free it.
void build_colour_table();
void free_colour_table();
// The colour table's colour of an iteration value (the value itself without a table).
int map_colour(int iter);
// The logarithmic colour of one iteration count with the current scale.
int log_colour(long x);
// The border scan of the automatic logmap: sets the magnitude of logmap and rebuilds the table.
void automatic_logmap();

// Per-orbit bookkeeping: before the first iteration, and after each orbit step. The step
// routine returns true when the inside mode ends the orbit (an epsilon cross).
void start_orbit_record();
bool record_orbit_step();
// Distance estimator: update the derivative before the orbit step; true on overflow.
bool update_derivative();

// The colour of a point that did not escape (iter >= maxit), before the colour table.
int inside_colour(bool caught_by_periodicity);
// The colour of an escaped point from the outside mode (iter holds its iteration count).
int outside_colour();
// The same for the modes that need only the count and the last orbit value (iter to atan).
int outside_colour_at(int iter, Complex z);
// Continuous potential of the final orbit value; also writes the 16-bit store.
int potential_colour(double magnitude, int iter);
// Fixed-point approximations used for potential in integer mode: ln(mag) / 2^p from a
// fixed-point magnitude (shift bits of fraction) and a square root; accurate to single precision.
float fixed_log_over_power(int32_t magnitude, int shift, int p);
float fast_sqrt(float v);
// Decomposition sector colour of the final orbit value.
int decomposition_colour(Complex z);
// Step 10 of the escape-time loop: the pixel's colour from iter, z_new and the records.
// `caught` is true for a point caught by periodicity checking.
int pixel_colour(bool caught);

}  // namespace engine
