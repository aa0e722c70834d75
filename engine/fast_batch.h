// Batches of the fast Mandelbrot/Julia routine: the colours of a run of pixels on a row
// computed at once on vector lanes, then polled for and plotted one by one in the drawing
// mode's own order, exactly as the routine computes and plots them a pixel at a time.
#pragma once

#include "engine/drawing_modes.h"
#include "engine/events.h"
#include "engine/image.h"
#include "engine/pixel_writer.h"
#include "engine/symmetry.h"

namespace engine {

// The instruction sets the batches can run on.
enum FastLanes : int {
    LANES_SCALAR = 0,              // no batches: pixel by pixel
    LANES_SSE2 = 1,                // two doubles a register
    LANES_AVX2 = 2,                // four doubles a register
};
// The lanes in effect: the processor's best, or what the debug value asks for.
FastLanes fast_lanes();

// Whether the pixels of the current work may be computed ahead in batches: the fast routine
// runs (not wrapped by the show dot), orbits are not shown, potential is off, and no orbit is
// long enough to poll part-way (65536 iterations): the routine spreads those polls through
// its orbits, and a batch would make them all at once after it, starving the window's events.
bool fast_batch_ready();

// The colours that the fast routine plots for pixels (first + k step, row), k < count, and
// the iterations of all of them together; with `iters`, each pixel's count as the routine
// leaves it in raw_iter. Reads only the image's values and writes nothing else: any thread
// may call it for its rows.
long fast_colours(int row, int first, int step, int count, int* colours, int* iters = nullptr);
// The same for the pixels (cols[k], rows[k]), k < count.
long fast_colours_at(const int* cols, const int* rows, int count, int* colours, int* iters = nullptr);
// The fast routine's colour of an orbit from its iteration count and last value (potential
// off): colouring, colour reduction and the boundary-tracing rule.
int fast_colour(int iter, Complex z);

// The fast routine after its poll: computes, colours and plots (cur_col, cur_row).
int fast_pixel_unpolled();

// Plots a pixel of the fast routine.
inline void plot_fast(int col, int row, int colour) { plot_computed(col, row, colour); }

// A pixel whose colour was computed ahead: the poll the fast routine makes before a pixel,
// then the plot. The colour, or -1 when interrupted (the pixel is not plotted).
inline int place_fast_pixel(int col, int row, int colour) {
    Calc& c = calc;
    c.cur_col = col;
    c.cur_row = row;
    ++c.pixels_computed;
    if (++c.fast_calls >= FAST_POLL_PIXELS) {
        c.fast_calls = 0;
        if (check_interrupt() != 0) return -1;
    }
    // A poll (this one or another's) switched the orbit display on: this pixel shows its
    // orbit, as it would have.
    if (orbit_display_on) return fast_pixel_unpolled();
    ++c.pixels_ahead;
    c.color_out = colour;
    plot_fast(col, row, colour);
    return colour;
}

constexpr int FAST_RUN = 1024;     // pixels computed ahead at a time

// A run of a row whose pixels a drawing mode computes in order, at columns first, first +
// step, ...: compute_ahead gives each pixel's colour as compute_pixel would, from batches of up
// to FAST_RUN pixels when the fast routine allows them.
struct Ahead {
    int row = 0, step = 1, last = -1;
    bool on = false;
    int base = 0, held = 0;        // the batch held: columns base + k step, k < held
    int next = 0;                  // the k of the next pixel expected
    int colours[FAST_RUN];
};
// Start a run (columns up to `last` with step `step`) on a row.
void start_ahead(Ahead& a, int row, int step, int last);
// Compute and plot the pixel at `col` of the run: its colour, -1 when interrupted.
int compute_ahead_batch(Ahead& a, int col);
inline int compute_ahead(Ahead& a, int col) {
    if (!a.on) return compute_pixel(col, a.row);
    // Mostly the next pixel of the batch held.
    if (a.next < a.held && col == a.base + a.next * a.step) return place_fast_pixel(col, a.row, a.colours[a.next++]);
    return compute_ahead_batch(a, col);
}

}  // namespace engine
