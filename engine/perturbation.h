// Deep zooms by perturbation ("deepzoom=perturbation"): one reference orbit per image computed in
// big floats, every pixel iterated as a small difference from it in doubles (long doubles when the
// pixel steps leave the double range), with glitched pixels drawn again from another reference.
#pragma once

#include "engine/complex.h"

namespace engine {

// "deepzoom" values.
enum DeepZoomMethod : int {
    DEEPZOOM_ARBITRARY = 0,     // every pixel in big-number arithmetic
    DEEPZOOM_PERTURBATION = 1,  // differences from reference orbits
};

// Results of a perturbed orbit besides an iteration count.
constexpr int PERTURB_GLITCH = -3;       // the difference lost its precision, or outlived the reference
constexpr int PERTURB_INTERRUPTED = -2;  // a pending command stopped a long orbit

// A pixel is glitched when its |z|^2 falls below this share of the reference's |Z|^2: the
// difference then carries the whole value and its low bits are rounding noise.
constexpr double GLITCH_RATIO_SQ = 1e-6;

// Windows whose pixel steps are smaller than this are iterated in long doubles: below it the
// differences would reach the subnormal doubles.
constexpr double LONG_DOUBLE_BELOW = 1e-290;
// And below this even the long double range ends: such windows stay with arbitrary precision.
constexpr long double PERTURBATION_LIMIT = 1e-4900L;

// One reference orbit: Z_0 (the start) to Z_{length-1}, in doubles. The orbit's own values are
// of the size of the plane, so doubles hold them; only the pixels' differences need the range.
struct ReferenceOrbit {
    Complex* z = nullptr;            // capacity values, taken once per image
    double* glitch_sq = nullptr;     // GLITCH_RATIO_SQ * |Z_n|^2
    int capacity = 0;
    int length = 0;                  // values held (the orbit escaped or reached maxit)
    bool cycles = false;             // it ends on a cycle that repeats exactly in doubles
    int col = 0, row = 0;            // the pixel it starts at
    unsigned long last_used = 0;     // pixel stamp of its last use (for replacement)
    // Series approximation: for every pixel of the image, the difference after `skip` steps is
    // a d + b d^2 + c d^3 in the pixel's starting difference d (0: not used).
    int skip = 0;
    long double ax = 0, ay = 0, bx = 0, by = 0, cx = 0, cy = 0;
};

// The per-pixel difference from a reference: of the orbit value at step `skip` (dz0) and of
// the constant (dc).
struct PixelDelta {
    long double dz0x, dz0y;
    long double dcx, dcy;
    int skip = 0;                    // steps already taken (the series approximation's)
};

// Truncation bound of the series approximation: its cubic term stays below this share of the
// linear one, so the terms left out are far below the rounding of doubles.
constexpr long double SERIES_CUBIC_SHARE = 1e-13L;
// And the difference it stands for stays below this share of |Z|: the skipped steps can then
// neither escape nor glitch.
constexpr long double SERIES_DELTA_SHARE = 1e-3L;

// How the pixels of one image are iterated.
struct PerturbationOrbitForm {
    bool julia = false;              // c fixed (dc = 0), z starts at the pixel
    int power = 2;                   // z^power + c, a whole power of 2 or more
    int first_iter = 0;              // -1 for the Julia sets, as the escape-time loop counts
    int maxit = 0;
    double escape_limit = 4;         // on |z|^2
    bool long_double = false;        // differences in long doubles
    long double period_tolerance = 0;  // periodicity checking's closeness, 0 off
};

// The series approximation of ref for the image's squaring form and pixel differences up to
// max_delta: sets ref.skip and the terms.
void series_approximation(const PerturbationOrbitForm& form, ReferenceOrbit& ref, long double max_delta);

// Iterate one pixel against a reference: the iteration count, PERTURB_GLITCH, or
// PERTURB_INTERRUPTED. On an escape or at maxit, *z_last is the pixel's last orbit value.
int perturbed_orbit(const PerturbationOrbitForm& form, const ReferenceOrbit& ref, const PixelDelta& d,
                    Complex* z_last);

// Per-image state of the method.
constexpr int MAX_REFERENCES = 12;  // the image's reference orbits (the first at the centre)
constexpr int TRIES_PER_PIXEL = 3;  // references tried before one is made at the pixel itself

struct Perturbation {
    bool active = false;             // the pixel routine of this image is perturbation_pixel
    PerturbationOrbitForm form;
    long double delxx = 0, delx2 = 0, delyy = 0, dely2 = 0;  // pixel steps, as in geom
    ReferenceOrbit refs[MAX_REFERENCES];
    int ref_count = 0;
    int max_refs = MAX_REFERENCES;   // fewer for long orbits (memory)
    unsigned long stamp = 0;         // pixels computed, for last_used
    // Counts for diagnostics and the benchmark.
    long glitched = 0;               // pixel tries caught by the glitch test
    long references_made = 0;        // reference orbits computed (the centre's included)
    long long iterations = 0;        // pixel iterations done by the perturbed orbits
    long long reference_iterations = 0;  // big-float iterations of the reference orbits
    long long skipped = 0;           // pixel iterations the series approximation stood for
    long reference_microseconds = 0; // time spent computing reference orbits
};
extern Perturbation perturbation;

// Whether the current image is drawn by perturbation: "deepzoom=perturbation", arbitrary
// precision in effect, a type and options the method holds for, and steps it can express.
bool perturbation_applies();
// The per-image set-up: the centre's reference orbit. 0; or -1 when memory is short (the image
// keeps the arbitrary-precision routines) or when interrupted (the pixel routine then reports
// the interruption at once).
int perturbation_setup();
// The pixel routine for (cur_col, cur_row), with the contract of standard_pixel.
int perturbation_pixel();
// Frees the reference orbits at the end of an image.
void perturbation_end();

// From the big-float window (engine/perturbation_reference.cpp):
// the pixel steps delxx, delx2, delyy, dely2 in long doubles: 0, or -1 without big corners;
int perturbation_steps(long double* delxx, long double* delx2, long double* delyy, long double* dely2);
// the orbit of the pixel (col, row), Z_0 onwards, into ref.z and ref.length (at most
// ref.capacity values): 0, or -1 when interrupted.
int compute_reference_orbit(int col, int row, ReferenceOrbit& ref);

}  // namespace engine
