// Batches of the fast routine: the start values of a run of pixels, the orbit loop on the
// widest vector lanes the processor has (chosen at run time: the build targets plain x86-64),
// the colours, and the pixel-by-pixel polls and plots that keep a batch's effects those of
// the routine called once per pixel.
#include "engine/fast_batch.h"

#include <algorithm>

#include "engine/calc.h"
#include "engine/colouring.h"
#include "engine/debug_values.h"
#include "engine/events.h"
#include "engine/fast_lanes.h"
#include "engine/geometry.h"
#include "engine/image.h"
#include "engine/settings.h"
#include "engine/symmetry.h"
#include "engine/type_index.h"
#include "engine/type_table.h"
#include "engine/worker_pool.h"

namespace engine {

FastLanes fast_lanes() {
    const int debug = run_opts.debugflag;
    if (debug == DEBUG_FAST_SCALAR || debug == DEBUG_FAST_PIXEL_CALLS) return LANES_SCALAR;
#if defined(__x86_64__)
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (debug == DEBUG_FAST_SSE2 || !avx2) return LANES_SSE2;
    return LANES_AVX2;
#else
    return LANES_SCALAR;
#endif
}

bool fast_batch_ready() {
    const Calc& c = calc;
    return c.pixel_routine == fast_pixel && !orbit_display_on && !c.potential_on && geom.floating &&
           c.maxit <= ORBIT_POLL_STEP && fast_lanes() != LANES_SCALAR;
}

int fast_colour(int iter, Complex z) {
    const Calc& c = calc;
    const FractalOptions& o = fractal_opts;
    if (iter == 0) iter = 1;
    int colour;
    if (iter >= c.maxit) {
        // The fast routine runs with inside a colour or maxiter only.
        colour = o.inside >= 0 ? o.inside : map_colour(c.maxit);
    } else if (o.outside >= 0 && !c.attracted) {
        colour = o.outside;
    } else {
        colour = map_colour(o.outside < OUTSIDE_ITER ? outside_colour_at(iter, z) : iter);
    }
    return plotted_colour(colour);
}

// The colours of `count` pixels, pixel k at (col_of(k), row_of(k)).
template <class Column, class Row>
static long colours_of(int count, Column col_of, Row row_of, int* colours, int* iters_out) {
    const Calc& c = calc;
    const Geometry& gm = geom;
    const bool julia = current_type == T_JULIA || current_type == T_JULIA_FP;
    const bool avx2 = fast_lanes() == LANES_AVX2;
    const bool invert = colouring.invert;
    // The colour of every point that does not escape, and whether an escaped point's colour
    // is its count as it is (outside iter, no colour table).
    const int inside = fast_colour(c.maxit, {0, 0});
    const bool plain_count = fractal_opts.outside == OUTSIDE_ITER && colouring.table == nullptr &&
                             !colouring.log_on_the_fly;
    const int colours_n = image.colours;
    alignas(32) double zx[FAST_RUN], zy[FAST_RUN], cx[FAST_RUN], cy[FAST_RUN], fx[FAST_RUN], fy[FAST_RUN];
    int iters[FAST_RUN];
    long total = 0;
    for (int done = 0; done < count; done += FAST_RUN) {
        const int n = std::min(count - done, FAST_RUN);
        for (int k = 0; k < n; k++) {
            const int col = col_of(done + k), row = row_of(done + k);
            Complex p;
            if (gm.use_grid)
                p = {gm.x_by_col[col] + gm.x_by_row[row], gm.y_by_row[row] + gm.y_by_col[col]};
            else
                p = {pixel_x(col, row), pixel_y(col, row)};
            if (invert) p = invert_point(p);
            // mandel: c is the pixel, the orbit starts at the pixel plus the perturbation.
            const Complex z = julia ? p : p + c.c_param, k_c = julia ? c.c_param : p;
            zx[k] = z.x, zy[k] = z.y, cx[k] = k_c.x, cy[k] = k_c.y;
        }
        const LaneRun run{zx, zy, cx, cy, n, julia ? -1 : 0, c.maxit, c.escape_limit, iters, fx, fy};
        if (avx2)
            run_lanes_avx2(run);
        else
            run_lanes_sse2(run);
        int* out = colours + done;
        if (iters_out) std::copy(iters, iters + n, iters_out + done);
        for (int k = 0; k < n; k++) {
            const int it = iters[k];
            total += it;
            const int counted = it == 0 ? 1 : it;  // fast_colour colours a count of 0 as 1
            if (counted >= c.maxit) {
                out[k] = inside;
            } else if (plain_count && counted < colours_n) {
                out[k] = counted;  // what fast_colour gives such a count
            } else if (plain_count && colours_n == 256) {
                out[k] = (counted - 1) % 255 + 1;  // and its reduction onto the usual colours
            } else {
                out[k] = fast_colour(it, {fx[k], fy[k]});
            }
        }
    }
    return total;
}

long fast_colours(int row, int first, int step, int count, int* colours, int* iters) {
    return colours_of(count, [first, step](int k) { return first + k * step; }, [row](int) { return row; }, colours,
                      iters);
}

long fast_colours_at(const int* cols, const int* rows, int count, int* colours, int* iters) {
    return colours_of(count, [cols](int k) { return cols[k]; }, [rows](int k) { return rows[k]; }, colours, iters);
}

void start_ahead(Ahead& a, int row, int step, int last) {
    a.row = row;
    a.step = step;
    a.last = last;
    // While the worker threads compute the pixels, the main thread takes their results.
    a.on = fast_batch_ready() && !speculation_active();
    a.held = 0;
}

int compute_ahead_batch(Ahead& a, int col) {
    if (col > a.last) return compute_pixel(col, a.row);
    // Mostly the next pixel of the batch held; else a new batch from this column.
    if (col != a.base + a.next * a.step || a.next >= a.held) {
        int k = a.step > 0 ? (col - a.base) / a.step : -1;
        if (col < a.base || k >= a.held || a.base + k * a.step != col) {
            // A poll may have switched the orbit display on since the run began.
            if (!fast_batch_ready()) return compute_pixel(col, a.row);
            a.base = col;
            a.held = std::min((a.last - col) / a.step + 1, FAST_RUN);
            speculation_measure(a.held, fast_colours(a.row, col, a.step, a.held, a.colours));
            k = 0;
        }
        a.next = k;
    }
    return place_fast_pixel(col, a.row, a.colours[a.next++]);
}

}  // namespace engine
