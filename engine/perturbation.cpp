// The perturbation method's per-image set-up and pixel routine: which images it draws, the
// centre's reference orbit, and the choice of reference per pixel, with a new reference made
// at a pixel that every nearby reference glitches on.
#include "engine/perturbation.h"

#include <chrono>
#include <cmath>
#include <cstdlib>

#include "engine/calc.h"
#include "engine/colouring.h"
#include "engine/debug_values.h"
#include "engine/events.h"
#include "engine/geometry.h"
#include "engine/image.h"
#include "engine/settings.h"
#include "engine/type_index.h"
#include "engine/type_table.h"

namespace engine {

Perturbation perturbation;

namespace {

// Memory for the reference orbits of one image; the count of references shrinks to fit it.
constexpr double REFERENCE_BUDGET = 512.0 * 1024 * 1024;
constexpr int MAX_PERTURBED_POWER = 32;

bool is_julia_type(int type) { return type == T_JULIA_FP || type == T_JULZPOWER_FP; }

// The whole power of a power type, or 0 when its exponent is not a whole number from 2 up.
int power_of_type() {
    if (current_type == T_MANDEL_FP || current_type == T_JULIA_FP) return 2;
    if (current_type != T_MANZPOWER_FP && current_type != T_JULZPOWER_FP) return 0;
    const double p3 = fractal_opts.params[2], p4 = fractal_opts.params[3];
    if (p4 != 0 || p3 != std::floor(p3) || p3 < 2 || p3 > MAX_PERTURBED_POWER) return 0;
    if (run_opts.debugflag == DEBUG_COMPLEX_POWER) return 0;
    return static_cast<int>(p3);
}

// Options whose pixels need more than the escape count and the last orbit value, or whose
// orbits are not the plain z^n + c from the pixel, stay with the arbitrary-precision loop.
bool options_allow() {
    const FractalOptions& o = fractal_opts;
    return o.distest == 0 && o.decomp[0] == 0 && o.biomorph == -1 && o.inside >= INSIDE_MAXITER &&
           o.outside >= OUTSIDE_ATAN && o.bailoutest == 0 && (o.sound & 7) < 2 && (o.orbitsave & 2) == 0 &&
           o.inversion[0] == 0 && o.finattract == 0 && run_opts.showorbit == 0 && o.potential_maxcolour == 0;
}

int references_allowed(int maxit) {
    const double per_reference = (double)(maxit + 1) * (sizeof(Complex) + sizeof(double));
    const double n = REFERENCE_BUDGET / per_reference;
    return n >= MAX_REFERENCES ? MAX_REFERENCES : static_cast<int>(n);
}

void free_reference(ReferenceOrbit& r) {
    std::free(r.z);
    std::free(r.glitch_sq);
    r = ReferenceOrbit{};
}

// Room for an orbit of the image's length; false when memory is short.
bool reserve_reference(ReferenceOrbit& r, int values) {
    if (r.capacity >= values) return true;
    free_reference(r);
    r.z = static_cast<Complex*>(std::malloc(sizeof(Complex) * (size_t)values));
    r.glitch_sq = static_cast<double*>(std::malloc(sizeof(double) * (size_t)values));
    if (!r.z || !r.glitch_sq) {
        free_reference(r);
        return false;
    }
    r.capacity = values;
    return true;
}

int orbit_values(const PerturbationOrbitForm& f) { return f.maxit - f.first_iter + 1; }

// Whether the orbit's last value came before, exactly, within the last MAX_PERIOD steps.
bool ends_on_cycle(const ReferenceOrbit& r) {
    constexpr int MAX_PERIOD = 4096;
    const int last = r.length - 1;
    if (last < 1 || magnitude_sq(r.z[last]) > perturbation.form.escape_limit) return false;
    for (int k = 1; k <= MAX_PERIOD && k <= last; k++)
        if (r.z[last - k].x == r.z[last].x && r.z[last - k].y == r.z[last].y) return true;
    return false;
}

// Makes refs[slot] the orbit of pixel (col, row): 0, or -1 when interrupted (or, for the
// centre's, out of memory).
int make_reference(int slot, int col, int row) {
    Perturbation& p = perturbation;
    ReferenceOrbit& r = p.refs[slot];
    if (!reserve_reference(r, orbit_values(p.form))) return -1;
    r.length = 0;
    r.skip = 0;
    const auto started = std::chrono::steady_clock::now();
    const int result = compute_reference_orbit(col, row, r);
    p.reference_microseconds += (long)std::chrono::duration_cast<std::chrono::microseconds>(
                                    std::chrono::steady_clock::now() - started).count();
    if (result != 0) {
        r.length = 0;
        return -1;
    }
    for (int n = 0; n < r.length; n++) r.glitch_sq[n] = GLITCH_RATIO_SQ * magnitude_sq(r.z[n]);
    r.cycles = ends_on_cycle(r);
    r.col = col, r.row = row;
    r.last_used = p.stamp;
    p.references_made++;
    return 0;
}

PixelDelta delta_of(const ReferenceOrbit& r, int col, int row) {
    const Perturbation& p = perturbation;
    const long double dcol = col - r.col, drow = row - r.row;
    const long double dx = dcol * p.delxx + drow * p.delx2;
    const long double dy = -drow * p.delyy - dcol * p.dely2;
    PixelDelta d{dx, dy, dx, dy};
    // A fixed initial orbit value is the same for every pixel: no difference in the start.
    if (!p.form.julia && fractal_opts.initorbit_mode == 1) d.dz0x = d.dz0y = 0;
    if (r.skip > 0) {
        // The series in d: a d + b d^2 + c d^3, by Horner's rule.
        const long double sx = r.cx * dx - r.cy * dy + r.bx, sy = r.cx * dy + r.cy * dx + r.by;
        const long double tx = sx * dx - sy * dy + r.ax, ty = sx * dy + sy * dx + r.ay;
        d.dz0x = tx * dx - ty * dy;
        d.dz0y = tx * dy + ty * dx;
        d.skip = r.skip;
    }
    return d;
}

long distance_sq(const ReferenceOrbit& r, int col, int row) {
    const long dc = col - r.col, dr = row - r.row;
    return dc * dc + dr * dr;
}

// The pixel's escape count from the first of the nearest references that does not glitch on
// it, or from a reference made at the pixel itself (which cannot: its difference stays 0).
int perturbed_count(int col, int row, Complex* z_last) {
    Perturbation& p = perturbation;
    bool tried[MAX_REFERENCES] = {};
    for (int t = 0; t < TRIES_PER_PIXEL && t < p.ref_count; t++) {
        int best = -1;
        for (int i = 0; i < p.ref_count; i++)
            if (!tried[i] && (best < 0 || distance_sq(p.refs[i], col, row) < distance_sq(p.refs[best], col, row)))
                best = i;
        tried[best] = true;
        ReferenceOrbit& r = p.refs[best];
        const int iter = perturbed_orbit(p.form, r, delta_of(r, col, row), z_last);
        if (iter == PERTURB_INTERRUPTED) return iter;
        if (iter != PERTURB_GLITCH) {
            r.last_used = p.stamp;
            p.iterations += iter - p.form.first_iter - r.skip;
            p.skipped += r.skip;
            return iter;
        }
        p.glitched++;
    }
    // A new reference here, in a free slot or in place of the one unused longest (never the
    // centre's, which most pixels use). Memory short for a new slot keeps the slots there are.
    int slot = p.ref_count;
    if (slot < p.max_refs && !reserve_reference(p.refs[slot], orbit_values(p.form))) p.max_refs = slot;
    if (slot >= p.max_refs) {
        slot = 1;
        for (int i = 2; i < p.ref_count; i++)
            if (p.refs[i].last_used < p.refs[slot].last_used) slot = i;
    }
    if (make_reference(slot, col, row) != 0) return PERTURB_INTERRUPTED;
    if (slot == p.ref_count) p.ref_count++;
    // The reference is this pixel's own orbit: its count is the reference's.
    const ReferenceOrbit& r = p.refs[slot];
    *z_last = r.z[r.length - 1];
    const int steps = r.length - 1;
    const double mag = magnitude_sq(*z_last);
    return mag > p.form.escape_limit || !std::isfinite(mag) ? p.form.first_iter + steps : p.form.maxit;
}

long double largest_step(long double a, long double b, long double c, long double d) {
    return std::fmax(std::fmax(std::fabs(a), std::fabs(b)), std::fmax(std::fabs(c), std::fabs(d)));
}

}  // namespace

bool perturbation_applies() {
    if (fractal_opts.deepzoom != DEEPZOOM_PERTURBATION || !geom.arbitrary || power_of_type() == 0 || !options_allow() ||
        references_allowed(calc.maxit) < 2)
        return false;
    long double a, b, c, d;
    if (perturbation_steps(&a, &b, &c, &d) != 0) return false;
    return largest_step(a, b, c, d) > PERTURBATION_LIMIT;
}

int perturbation_setup() {
    Perturbation& p = perturbation;
    perturbation_end();
    PerturbationOrbitForm& f = p.form;
    f.julia = is_julia_type(current_type);
    f.power = power_of_type();
    f.first_iter = current_type == T_JULIA_FP ? -1 : 0;
    f.maxit = calc.maxit;
    f.escape_limit = calc.escape_limit;
    if (perturbation_steps(&p.delxx, &p.delx2, &p.delyy, &p.dely2) != 0) return -1;
    const long double largest = largest_step(p.delxx, p.delx2, p.delyy, p.dely2);
    f.long_double = largest < LONG_DOUBLE_BELOW;
    // As the escape-time loop's: the largest step halved |periodicity| times; "show" is left to
    // the loops that colour what they catch.
    f.period_tolerance = calc.periodicity > 0 ? largest * std::pow(0.5L, calc.periodicity) : 0;
    p.max_refs = references_allowed(f.maxit);
    p.stamp = 0;
    p.glitched = 0, p.references_made = 0, p.iterations = 0, p.reference_iterations = 0, p.skipped = 0;
    p.reference_microseconds = 0;
    // The centre's reference and room for one more, so that a glitched pixel always has a slot;
    // without the memory the image keeps the arbitrary-precision routines.
    if (!reserve_reference(p.refs[0], orbit_values(f)) || !reserve_reference(p.refs[1], orbit_values(f))) {
        perturbation_end();
        return -1;
    }
    // Interrupted in the centre's orbit, the image is still drawn by perturbation: its pixel
    // routine reports the interruption before any pixel, so the work list stays resumable.
    p.active = true;
    if (make_reference(0, image.width / 2, image.height / 2) != 0) return -1;
    // The centre's reference serves most pixels: its series skips their first steps together.
    // (The image's farthest pixel from it bounds the series' error.)
    const long double w = image.width, h = image.height;
    const long double far_x = std::fabs(p.delxx) * w / 2 + std::fabs(p.delx2) * h / 2;
    const long double far_y = std::fabs(p.delyy) * h / 2 + std::fabs(p.dely2) * w / 2;
    if (fractal_opts.initorbit_mode != 1) series_approximation(f, p.refs[0], std::hypot(far_x, far_y));
    p.ref_count = 1;
    return 0;
}

void perturbation_end() {
    Perturbation& p = perturbation;
    for (ReferenceOrbit& r : p.refs) free_reference(r);
    p.ref_count = 0;
    p.active = false;
}

int perturbation_pixel() {
    Calc& c = calc;
    static int calls = 0;
    if (++calls >= 1000) {
        calls = 0;
        if (check_interrupt() != 0) return -1;
    }
    if (perturbation.ref_count == 0) return -1;  // the set-up was interrupted
    perturbation.stamp++;
    Complex z{};
    c.iter = perturbed_count(c.cur_col, c.cur_row, &z);
    if (c.iter < 0) return -1;
    c.z_new = z;
    c.z_re_sq = z.x * z.x;
    c.z_im_sq = z.y * z.y;
    c.z_magnitude = c.z_re_sq + c.z_im_sq;
    c.raw_iter = c.iter;

    if (c.iter == 0) c.iter = 1;
    c.iter = pixel_colour(false);
    c.color_out = plotted_colour(c.iter);
    c.symmetry_plot(c.cur_col, c.cur_row, c.color_out);
    return c.color_out;
}

}  // namespace engine
