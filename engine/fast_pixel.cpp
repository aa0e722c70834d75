// The fast routine for the plain Mandelbrot and Julia sets: z -> z^2 + c without periodicity
// checking or per-iteration bookkeeping, and its wrapper that colours and plots the pixel.
#include "engine/calc.h"
#include "engine/colouring.h"
#include "engine/debug_values.h"
#include "engine/events.h"
#include "engine/fast_batch.h"
#include "engine/geometry.h"
#include "engine/settings.h"
#include "engine/type_index.h"
#include "engine/type_table.h"

namespace engine {

bool fast_path_allowed(bool is_julia) {
    const FractalOptions& o = fractal_opts;
    return run_opts.debugflag != DEBUG_NO_FAST_ROUTINES && o.distest == 0 && o.decomp[0] == 0 && o.biomorph == -1 &&
           o.inside >= -1 && o.outside >= -6 && o.initorbit_mode != 1 && (o.sound & 7) < 2 &&
           o.bailoutest == 0 && (o.orbitsave & 2) == 0 && !(is_julia && o.finattract != 0);
}

// Iterations of one orbit; leaves the last value in z_new. Long orbits poll now and then so
// that a huge iteration limit stays interruptible: ORBIT_INTERRUPTED then. A julia orbit
// starts at -1: its step 0 is not a poll.
constexpr int ORBIT_INTERRUPTED = -2;

// The iteration itself, kept in four scalars: packing x and y into vector registers (which the
// compiler would do to store them together at the end) puts shuffles on the critical path.
// With the orbit shown, the flag is read on every step (a poll may switch it off); otherwise
// the loop has no test for it (an orbit switched on part-way is shown from the next pixel).
template <bool Shown>
[[gnu::optimize("no-tree-slp-vectorize")]] static int orbit_loop(Complex z, Complex c, int first_iter) {
    const double limit = calc.escape_limit;
    const int maxit = calc.maxit;
    const double cx = c.x, cy = c.y;
    double x = z.x, y = z.y, x2 = x * x, y2 = y * y;
    int iter = first_iter;
    while (++iter < maxit) {
        if ((iter & 0xFFFF) == 0 && iter > 0 && check_interrupt() != 0) return ORBIT_INTERRUPTED;
        y = 2.0 * x * y + cy;
        x = x2 - y2 + cx;
        x2 = x * x;
        y2 = y * y;
        if (Shown && orbit_display_on) draw_orbit_point(x, y, -1);
        if (x2 + y2 > limit) break;
    }
    calc.z_new.x = x;
    calc.z_new.y = y;
    calc.z_re_sq = x2;
    calc.z_im_sq = y2;
    calc.z_magnitude = x2 + y2;
    return iter;
}

static int fast_orbit(Complex z, Complex c, int first_iter) {
    return orbit_display_on ? orbit_loop<true>(z, c, first_iter) : orbit_loop<false>(z, c, first_iter);
}

int fast_pixel_unpolled() {
    Calc& c = calc;
    const int col = c.cur_col, row = c.cur_row;
    const Complex p{pixel_x(col, row), pixel_y(col, row)};
    c.pixel_c = colouring.invert ? invert_point(p) : p;
    const bool julia = current_type == T_JULIA || current_type == T_JULIA_FP;
    c.iter = julia ? fast_orbit(c.pixel_c, c.c_param, -1) : fast_orbit(c.pixel_c + c.c_param, c.pixel_c, 0);
    if (orbit_display_on) erase_orbit();
    if (c.iter == ORBIT_INTERRUPTED) return -1;
    c.raw_iter = c.iter;

    if (c.potential_on || !geom.floating) {
        if (c.iter == 0) c.iter = 1;
        c.iter = pixel_colour(false);
        c.color_out = reduce_colour(c.iter);
        if (c.drawing_mode == 'b' && c.color_out < 1 && run_opts.debugflag != DEBUG_BOUNDARY_OUTSIDE_ZERO)
            c.color_out = 1;
    } else {
        c.color_out = fast_colour(c.iter, c.z_new);
        c.iter = c.iter == 0 ? 1 : c.iter;
    }
    c.symmetry_plot(col, row, c.color_out);
    return c.color_out;
}

int fast_pixel() {
    Calc& c = calc;
    if (++c.fast_calls >= FAST_POLL_PIXELS) {
        c.fast_calls = 0;
        if (check_interrupt() != 0) return -1;
    }
    return fast_pixel_unpolled();
}

}  // namespace engine
