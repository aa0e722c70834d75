// The fast routine for the plain Mandelbrot and Julia sets: z -> z^2 + c without periodicity
// checking or per-iteration bookkeeping, and its wrapper that colours and plots the pixel.
#include <algorithm>

#include "engine/calc.h"
#include "engine/colouring.h"
#include "engine/debug_values.h"
#include "engine/events.h"
#include "engine/fast_batch.h"
#include "engine/geometry.h"
#include "engine/image.h"
#include "engine/settings.h"
#include "engine/symmetry.h"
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

// The orbit's end, where the colouring and the bailout's callers read it.
[[gnu::always_inline]] static inline void keep_orbit(double x, double y, double x2, double y2) {
    calc.z_new.x = x;
    calc.z_new.y = y;
    calc.z_re_sq = x2;
    calc.z_im_sq = y2;
    calc.z_magnitude = x2 + y2;
}

// One step of z -> z^2 + c, kept as x, y and their squares: y = 2 x y + cy, x = x^2 - y^2 + cx,
// each operation as the plain statements would make it (2 x as x + x, which is exact). Written
// out so that the new x is made where its square goes and copied to x beside the chain: left
// to itself, the compiler puts register copies on the chain from one step to the next
// (x - y^2 into x's register, then copied back for the square), which costs about a tenth.
[[gnu::always_inline]] static inline void orbit_step(double& x, double& y, double& x2, double& y2, double cx,
                                                      double cy) {
#if defined(__x86_64__)
    asm("addsd %[x], %[x]\n\t"
        "subsd %[y2], %[x2]\n\t"
        "mulsd %[x], %[y]\n\t"
        "addsd %[cx], %[x2]\n\t"
        "movapd %[x2], %[x]\n\t"
        "mulsd %[x2], %[x2]\n\t"
        "addsd %[cy], %[y]\n\t"
        "movapd %[y], %[y2]\n\t"
        "mulsd %[y2], %[y2]"
        : [x] "+&x"(x), [y] "+&x"(y), [x2] "+&x"(x2), [y2] "+&x"(y2)
        : [cx] "x"(cx), [cy] "x"(cy));
#else
    y = 2.0 * x * y + cy;
    x = x2 - y2 + cx;
    x2 = x * x;
    y2 = y * y;
#endif
}

// The iteration itself, kept in four scalars: packing x and y into vector registers (which the
// compiler would do to store them together at the end) puts shuffles on the critical path.
// With the orbit shown, the flag is read on every step (a poll may switch it off); otherwise
// the loop has no test for it (an orbit switched on part-way is shown from the next pixel).
// The loop runs in stretches between the polls (every count that is a multiple of
// ORBIT_POLL_STEP), so that its own test is the only one per step.
template <bool Shown>
[[gnu::optimize("no-tree-slp-vectorize"), gnu::always_inline]] static inline int orbit_loop(Complex z, Complex c,
                                                                                          int first_iter) {
    const double limit = calc.escape_limit;
    const int maxit = calc.maxit;
    const double cx = c.x, cy = c.y;
    double x = z.x, y = z.y, x2 = x * x, y2 = y * y;
    int iter = first_iter;
    // The first count that polls: a multiple of the poll step above 0 and above the start.
    long long poll_at = ((long long)(iter > 0 ? iter : 0) / ORBIT_POLL_STEP + 1) * ORBIT_POLL_STEP;
    for (;;) {
        const int stop = poll_at < maxit ? (int)poll_at : maxit;
        bool escaped = false;
        while (++iter < stop) {
            orbit_step(x, y, x2, y2, cx, cy);
            if (Shown && orbit_display_on) draw_orbit_point(x, y, -1);
            if (x2 + y2 > limit) {
                escaped = true;
                break;
            }
        }
        if (escaped || iter >= maxit) break;
        // iter is the poll count, below maxit: poll, then its step.
        if (check_interrupt() != 0) return ORBIT_INTERRUPTED;
        orbit_step(x, y, x2, y2, cx, cy);
        if (Shown && orbit_display_on) draw_orbit_point(x, y, -1);
        if (x2 + y2 > limit) break;
        poll_at += ORBIT_POLL_STEP;
    }
    keep_orbit(x, y, x2, y2);
    return iter;
}

// An orbit that is shown or may poll part-way (the limit is above ORBIT_POLL_STEP), out of
// line; with the pixel's values set as the short orbit's caller sets them.
[[gnu::noinline, gnu::optimize("no-tree-slp-vectorize")]] static int polled_orbit(Calc& c, Complex p, Complex z,
                                                                                    Complex k, int first_iter) {
    const int iter = orbit_display_on ? orbit_loop<true>(z, k, first_iter) : orbit_loop<false>(z, k, first_iter);
    c.pixel_c = p;
    c.iter = iter;
    if (orbit_display_on) erase_orbit();
    return iter;
}

// Every other orbit: the loop of orbit_loop without polls, built into the pixel (a limit of
// at most ORBIT_POLL_STEP gives orbit_loop one stretch).
[[gnu::optimize("no-tree-slp-vectorize"), gnu::always_inline]] static inline int short_orbit(Complex z, Complex c,
                                                                                           int first_iter) {
    const double limit = calc.escape_limit;
    const int maxit = calc.maxit;
    const double cx = c.x, cy = c.y;
    double x = z.x, y = z.y, x2 = x * x, y2 = y * y;
    int iter = first_iter;
    while (++iter < maxit) {
        orbit_step(x, y, x2, y2, cx, cy);
        if (x2 + y2 > limit) break;
    }
    keep_orbit(x, y, x2, y2);
    return iter;
}

// The colour fast_colour gives an escape below the limit (or an orbit that reaches it, with
// inside a colour or the limit) counted without a table, without potential, in floating point:
// the count, reduced onto the colours beyond them (with the usual 256 colours by a constant
// divisor); 0 for every other orbit.
static inline int counted_colour(const Calc& c, int iter) {
    if (iter == 0) iter = 1;  // a julia orbit that escapes at its start is coloured as a count of 1
    if (!(!c.potential_on && geom.floating && fractal_opts.outside == OUTSIDE_ITER && colouring.table == nullptr &&
          !colouring.log_on_the_fly)) [[unlikely]]
        return 0;
    if (iter >= c.maxit) [[unlikely]] {
        // Inside: a colour of its own, or the limit as a count (0, boundary tracing's
        // exception, by fast_colour).
        const int inside = fractal_opts.inside == INSIDE_MAXITER ? c.maxit : fractal_opts.inside;
        if (inside < 1) return 0;
        iter = inside;
    }
    const int colours = image.colours;
    if (iter < colours) [[likely]]
        return iter;
    return colours == 256 ? (iter - 1) % 255 + 1 : 0;
}

// The colour of an orbit other than an escape counted as it is: out of line.
[[gnu::noinline]] static int other_colour(Calc& c, int iter) {
    if (c.potential_on || !geom.floating) {
        c.iter = iter == 0 ? 1 : iter;
        c.iter = pixel_colour(false);
        return plotted_colour(c.iter);
    }
    return fast_colour(iter, c.z_new);
}

// Not packed into vector registers either: the column and row were just stored one by one,
// and reading them back as one value (or parts of a value just stored whole) stalls. Built
// once for each set (mandel, julia). Any orbit, colour and plotter.
template <bool Julia>
[[gnu::noinline, gnu::optimize("no-tree-slp-vectorize")]] static int any_pixel(Calc& c) {
    const int col = c.cur_col, row = c.cur_row;
    Complex p = geom.use_grid ? Complex{geom.x_by_col[col] + geom.x_by_row[row], geom.y_by_row[row] + geom.y_by_col[col]}
                              : Complex{pixel_x(col, row), pixel_y(col, row)};
    if (colouring.invert) p = invert_point(p);
    // mandel: c is the pixel, the orbit starts at the pixel plus the perturbation.
    const Complex z = Julia ? p : p + c.c_param, k = Julia ? c.c_param : p;
    constexpr int first = Julia ? -1 : 0;
    int iter;
    if (!orbit_display_on && c.maxit <= ORBIT_POLL_STEP) {
        iter = short_orbit(z, k, first);
        c.pixel_c = p;
        c.iter = iter;
    } else {
        iter = polled_orbit(c, p, z, k, first);
        if (iter == ORBIT_INTERRUPTED) return -1;
    }
    c.raw_iter = iter;
    const int counted = counted_colour(c, iter);
    const int colour = counted != 0 ? counted : other_colour(c, iter);
    c.color_out = colour;
    plot_fast(col, row, colour);
    return colour;
}

// The ends of a common pixel that call something, out of line: the common pixel leaves by
// them (a jump, not a call), so that its own path keeps nothing over a call.
[[gnu::noinline]] static int plot_other_colour(Calc& c, int col, int row, int iter) {
    const int colour = other_colour(c, iter);
    c.color_out = colour;
    plot_fast(col, row, colour);
    return colour;
}

[[gnu::noinline]] static int refreshed(int colour) {
    refresh_after_puts();
    return colour;
}

[[gnu::noinline]] static int plot_through_symmetry(int col, int row, int colour) {
    calc.symmetry_plot(col, row, colour);
    return colour;
}

// The common pixel, what any_pixel does when the point is not inverted, the orbit neither
// shown nor polled part-way, the orbit coloured by its count (as counted_colour gives it) and
// plotted by the plain plotter: it calls nothing.
template <bool Julia>
[[gnu::optimize("no-tree-slp-vectorize"), gnu::always_inline]] static inline int common_pixel(Calc& c) {
    if (colouring.invert || orbit_display_on || c.maxit > ORBIT_POLL_STEP || !geom.use_grid) [[unlikely]]
        return any_pixel<Julia>(c);
    const int col = c.cur_col, row = c.cur_row;
    const Complex p = {geom.x_by_col[col] + geom.x_by_row[row], geom.y_by_row[row] + geom.y_by_col[col]};
    // The mandel orbit by orbit_loop (one stretch here).
    const int iter = Julia ? short_orbit(p, c.c_param, -1) : orbit_loop<false>(p + c.c_param, p, 0);
    c.pixel_c = p;
    c.iter = iter;
    c.raw_iter = iter;
    const int colour = counted_colour(c, iter);
    if (colour == 0) [[unlikely]]
        return plot_other_colour(c, col, row, iter);
    c.color_out = colour;
    if (calc.symmetry_plot != plot_plain || calc.plot != put_pixel) [[unlikely]]
        return plot_through_symmetry(col, row, colour);
    if (store_pixel(col, row, colour)) [[unlikely]]
        return refreshed(colour);
    return colour;
}

[[gnu::optimize("no-tree-slp-vectorize")]] static inline int unpolled_pixel() {
    Calc& c = calc;
    return current_type == T_JULIA || current_type == T_JULIA_FP ? common_pixel<true>(c) : common_pixel<false>(c);
}

int fast_pixel_unpolled() { return unpolled_pixel(); }

// ---------------------------------------------------------------------------------------------
// The row form: a run of a row's pixels (columns col, col + step, ... up to last), each as
// compute_pixel computes it through fast_pixel, where every one of them is a common pixel on
// the plain plotter. The tests common_pixel makes per pixel are made once, and between two
// calls out (a poll, the refresh test every 61st pixel, a colour that is not a count) the
// pixels are computed, coloured and stored with nothing else: what calc and the image keep
// of them (the pixel's values, the counts, the stale row) is written before each call out and
// at the end, as the routine would have left it at that pixel.

// Whether the run's pixels would all be common pixels plotted by the plain plotter.
static bool row_form_ready(int row, int first, int last) {
    const Calc& c = calc;
    const ImageBuffer& im = image;
    return c.pixel_routine == fast_pixel && !c.speculating && run_opts.debugflag != DEBUG_FAST_PIXEL_CALLS &&
           !colouring.invert && !orbit_display_on &&
           c.maxit <= ORBIT_POLL_STEP && geom.use_grid && !c.potential_on && geom.floating &&
           fractal_opts.outside == OUTSIDE_ITER && colouring.table == nullptr && !colouring.log_on_the_fly &&
           c.symmetry_plot == plot_plain && c.plot == put_pixel && !im.pixel_by_pixel && row >= 0 &&
           row < im.height && first >= 0 && last < im.width;
}

// The last pixel computed by the row form, as the routine leaves it in calc.
struct RowPixel {
    int col = 0;
    Complex p{};
    double x = 0, y = 0, x2 = 0, y2 = 0;
    int iter = 0, colour = 0;
};

static inline void keep_row_pixel(Calc& c, int row, const RowPixel& last, bool plotted) {
    c.cur_col = last.col;
    c.cur_row = row;
    c.pixel_c = last.p;
    c.iter = last.iter;
    c.raw_iter = last.iter;
    keep_orbit(last.x, last.y, last.x2, last.y2);
    if (plotted) c.color_out = last.colour;
}

static long row_pixels = 0;  // pixels the row form computed (diagnostics)

long pixels_from_rows() { return row_pixels; }

// Pixels of the row form between two calls out: at most a refresh test's 61.
constexpr int ROW_STRETCH = 64;

template <bool Julia>
[[gnu::optimize("no-tree-slp-vectorize")]] static int common_row(int row, int& col_io, int step, int last) {
    Calc& c = calc;
    ImageBuffer& im = image;
    const int shift = step == 2 ? 1 : 0;  // step is 1 or 2: no division for the pixel counts
    int col = col_io;
    bool counted = false;          // the pixel at col was counted at its poll
    // The start values of a stretch's pixels, computed before their orbits, so that an orbit
    // starts with loads that do not wait for the one before: the point (mandel: the orbit's
    // constant), and for mandel the orbit's start, the point plus the perturbation.
    alignas(16) double px[ROW_STRETCH], py[ROW_STRETCH], zx[ROW_STRETCH], zy[ROW_STRETCH];
    while (col <= last) {
        if (!counted && c.fast_calls + 1 >= FAST_POLL_PIXELS) {
            // The poll fast_pixel makes before this pixel, calc as compute_pixel leaves it.
            c.cur_col = col;
            c.cur_row = row;
            ++c.pixels_computed;
            c.fast_calls = 0;
            if (check_interrupt() != 0) {
                col_io = col;
                return -1;
            }
            if (!row_form_ready(row, col, last)) {
                // The poll changed what the pixels need (the orbit display switched on):
                // this pixel as the routine goes on after its poll, the rest one by one.
                col_io = col + step;
                return unpolled_pixel() < 0 ? -1 : 0;
            }
            counted = true;
        }
        // A stretch: until its end (the next poll, refresh test or the run's end) nothing else
        // reads or writes what its pixels change.
        const int calls = c.fast_calls;
        const int before_poll = counted ? FAST_POLL_PIXELS : FAST_POLL_PIXELS - 1 - calls;
        const int before_refresh = im.put_count < 61 ? 61 - im.put_count : 1;
        const int n = std::min({((last - col) >> shift) + 1, before_poll, before_refresh});
        const double xr = geom.x_by_row[row], yr = geom.y_by_row[row];
        const Complex k = c.c_param;
        for (int j = 0, x = col; j < n; j++, x += step) {
            px[j] = geom.x_by_col[x] + xr;
            py[j] = yr + geom.y_by_col[x];
            if (!Julia) zx[j] = px[j] + k.x, zy[j] = py[j] + k.y;
        }
        const int maxit = c.maxit, colours = image.colours, stored_max = fractal_opts.maxit;
        const int inside = counted_colour(c, maxit);  // the colour of an orbit that reaches maxit
        // Counts below this are their own colour, stored as they are.
        const int as_counted = std::min({maxit, colours, stored_max + 1});
        const double limit = c.escape_limit;
        const bool true_colour = palette.true_colour;
        uint16_t* cell = im.store.data() + (size_t)row * im.stride + col;
        RowPixel pixel;
        int j = 0;
        bool other = false;        // pixel j has a colour that is not a count
        for (; j < n; j++, cell += step) {
            // mandel: c is the pixel, the orbit starts at the pixel plus the perturbation.
            const double cx = Julia ? k.x : px[j], cy = Julia ? k.y : py[j];
            double x = Julia ? px[j] : zx[j], y = Julia ? py[j] : zy[j], x2 = x * x, y2 = y * y;
            int iter = Julia ? -1 : 0;
            while (++iter < maxit) {
                orbit_step(x, y, x2, y2, cx, cy);
                if (x2 + y2 > limit) break;
            }
            // The count as a value of its own: else the reduction below takes count - 1 from a
            // copy the loop keeps of it, one more instruction per step.
            asm("" : "+r"(iter));
            // counted_colour's colour of the count (a julia orbit escaping at its start counts
            // 1), as store_pixel keeps it; mostly the count itself.
            const int counted_iter = Julia ? iter + (iter == 0) : iter;
            int colour = counted_iter;
            if (counted_iter >= as_counted) [[unlikely]] {
                colour = counted_iter >= maxit    ? inside
                         : counted_iter < colours ? counted_iter
                         : colours == 256         ? (counted_iter - 1) % 255 + 1
                                                  : 0;
            }
            pixel = RowPixel{j, {px[j], py[j]}, x, y, x2, y2, iter, colour};
            if (counted_iter >= as_counted) [[unlikely]] {
                if (colour == 0) {
                    other = true;
                    break;
                }
                if (colour > stored_max) colour = true_colour ? stored_max : colour > 254 ? 255 : colour;
            }
            *cell = (uint16_t)colour;
        }
        // What the pixels stored leave, as the routine leaves it after the last of them.
        const int stored = j;
        const int done = stored + (other ? 1 : 0);
        c.pixels_computed += done - (counted ? 1 : 0);
        row_pixels += done;
        c.fast_calls = counted ? done - 1 : calls + done;
        counted = false;
        if (stored > 0) {
            im.put_count += stored;
            uint8_t& stale = im.stale_rows[row];
            if (!stale) {
                stale = 1;
                im.any_stale = true;
                im.fresh = false;
            }
        }
        if (done > 0) {
            pixel.col = col + (pixel.col << shift);
            keep_row_pixel(c, row, pixel, !other);
        }
        col += stored << shift;
        if (other) {
            // The colour by the routine's own end for such pixels (which plots it).
            plot_other_colour(c, col, row, pixel.iter);
            col += step;
        } else if (stored > 0 && im.put_count >= 61) {
            refresh_after_puts();
        }
    }
    col_io = col;
    return 0;
}

int fast_row(int row, int& col, int step, int last) {
    if (col > last || (step != 1 && step != 2) || !row_form_ready(row, col, last)) return 0;
    return current_type == T_JULIA || current_type == T_JULIA_FP ? common_row<true>(row, col, step, last)
                                                                  : common_row<false>(row, col, step, last);
}

[[gnu::optimize("no-tree-slp-vectorize")]] int fast_pixel() {
    Calc& c = calc;
    if (++c.fast_calls >= FAST_POLL_PIXELS) {
        c.fast_calls = 0;
        if (check_interrupt() != 0) return -1;
    }
    return unpolled_pixel();
}

}  // namespace engine
