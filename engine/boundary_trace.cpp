// Boundary tracing: rows are scanned for pixels not yet drawn (colour 0); where two computed
// pixels agree, the boundary of their colour region is walked, and a second walk along it
// fills the region's inside without computing it.
#include "engine/calc.h"
#include "engine/drawing_modes.h"
#include "engine/image.h"
#include "engine/messages.h"
#include "engine/settings.h"
#include "engine/work_list.h"

namespace engine {

namespace {

enum Direction { NORTH, EAST, SOUTH, WEST };
constexpr int DX[4] = {0, 1, 0, -1};
constexpr int DY[4] = {-1, 0, 1, 0};
constexpr int INTERRUPTED = -2;

struct Trace {
    int scan_row = 0;             // rows above it are finished: the walk never enters them
    int first_col = 0, last_col = 0, last_row = 0;
    int stop_x = -1, stop_y = -1; // the pixel whose computation was interrupted
};
Trace t;

bool in_work(int x, int y) { return y >= t.scan_row && y <= t.last_row && x >= t.first_col && x <= t.last_col; }

// A pixel's colour, computed when it is still 0; INTERRUPTED when the computation stopped.
int read(int x, int y) {
    int c = get_pixel(x, y);
    if (c != 0) return c;
    c = compute_pixel(x, y);
    if (c < 0) {
        t.stop_x = x, t.stop_y = y;
        return INTERRUPTED;
    }
    return c;
}

// Fill the run of undrawn pixels found looking west from (x, y) past the region's colour.
void fill_west(int x, int y, int region, int colour) {
    while (x >= t.first_col && get_pixel(x, y) == region) x--;
    if (x < t.first_col || get_pixel(x, y) != 0) return;
    const int last = x;
    while (x >= t.first_col && get_pixel(x, y) == 0) x--;
    const int saved = calc.poll_countdown;
    if (last == x + 1)
        calc.symmetry_plot(last, y, colour);
    else
        fill_run(y, x + 1, last, colour);
    calc.poll_countdown = saved - 1;
}

// Walk the boundary of the region of `region` colour from (sx, sy), keeping the region on the
// right: a pixel of the region ahead is entered and the walk turns left, anything else turns
// it right. Returns the moves made, or INTERRUPTED. The filling walk reads only what the
// first walk computed.
int walk(int sx, int sy, int region, bool filling, int fill_colour) {
    int x = sx, y = sy, d = EAST, moves = 0, turns = 0, last_move = -1;
    const long limit = 4L * (t.last_col - t.first_col + 1) * (t.last_row - t.scan_row + 1) + 16;
    for (long step = 0; step < limit; step++) {
        const int nx = x + DX[d], ny = y + DY[d];
        int c = -1;
        if (in_work(nx, ny)) {
            c = read(nx, ny);
            if (c == INTERRUPTED) return INTERRUPTED;
        }
        if (c == region) {
            if (filling && (d == SOUTH || (d == WEST && last_move != WEST))) fill_west(nx, ny, region, fill_colour);
            x = nx, y = ny, last_move = d, turns = 0;
            moves++;
            d = (d + 3) & 3;
            if (x == sx && y == sy) break;
        } else {
            d = (d + 1) & 3;
            if (++turns >= 4) break;  // a single pixel: nowhere to go
        }
    }
    return moves;
}

// Refusal: the entry and the rest of this run's work are dropped (they would all be refused).
int refuse(const char* why) {
    char text[96] = "Boundary tracing cannot be used with ";
    int n = 0;
    while (text[n]) n++;
    for (int i = 0; why[i] && n < 95; i++) text[n++] = why[i];
    text[n] = 0;
    stop_message(0, text);
    work.count = 0;
    return -1;
}

}  // namespace

int draw_boundary_trace() {
    Calc& c = calc;
    if (fractal_opts.inside == 0 || fractal_opts.outside == 0) return refuse("inside=0 or outside=0");
    if (image.colours < 16) return refuse("< 16 colors");

    t.first_col = c.xxstart;
    t.last_col = c.compute_col_limit;
    t.last_row = c.compute_row_limit;
    const int fill = fractal_opts.fillcolor > 0 ? fractal_opts.fillcolor : -1;

    for (int row = c.yybegin; row <= t.last_row; row++) {
        t.scan_row = row;
        int col = c.xxstart;
        int previous = -1, previous_col = c.xxstart;  // the last pixel this scan computed
        if (row == c.yybegin) {
            // A resumed row goes on from its begin column; a pixel drawn there is the one
            // computed before the interruption.
            col = c.xxbegin;
            const int drawn = get_pixel(col, row);
            if (drawn != 0) previous = drawn, previous_col = col;
        }
        for (; col <= t.last_col; col++) {
            if (get_pixel(col, row) != 0) continue;
            c.periodicity_reset = true;
            int colour = compute_pixel(col, row);
            int result = 0;
            if (colour < 0) {
                t.stop_x = col, t.stop_y = row;
                result = INTERRUPTED;
            } else if (colour == previous) {
                result = walk(col, row, colour, false, 0);
                if (result > 3) walk(col, row, colour, true, fill > 0 ? fill : colour);
            }
            if (result == INTERRUPTED) {
                // The pixels being computed go back to 0, so the resumed scan meets them
                // exactly as this one did.
                put_pixel(t.stop_x, t.stop_y, 0);
                if (colour >= 0) put_pixel(col, row, 0);
                // Resume at the pixel computed before, or else at the interrupted one (now 0).
                work_list_add(c.xxstart, c.xxstop, previous >= 0 ? previous_col : col, c.yystart, c.yystop, row, 0,
                              c.work_sym);
                return -1;
            }
            previous = colour;
            previous_col = col;
        }
    }
    return 0;
}

}  // namespace engine
