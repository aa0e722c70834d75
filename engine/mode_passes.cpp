// One- and two-pass drawing. Two-pass drawing first computes every pixel with an even row
// and column and shows it as a 2x2 block, then computes the rest.
#include "engine/calc.h"
#include "engine/drawing_modes.h"
#include "engine/fast_batch.h"
#include "engine/image.h"
#include "engine/settings.h"
#include "engine/colouring.h"
#include "engine/work_list.h"
#include "engine/worker_pool.h"

namespace engine {

// The rows left of a pass that stopped at `row` go back on the list. A mirrored entry keeps
// the sum of its first and last row, so the mirror row of every pixel stays the same.
static void put_back_rows(int row, int pass) {
    const Calc& c = calc;
    int last = (c.work_sym & 1) ? c.yystop - (row - c.yystart) : c.yystop;
    work_list_add(c.xxstart, c.xxstop, c.xxstart, row, last, row, pass, c.work_sym);
}

// A row starts periodicity checking afresh, except where drawing resumes in the middle of a
// row: the pixel before it was the last one computed.
static bool resumed_mid_row(int row) { return row == calc.yybegin && calc.xxbegin != calc.xxstart; }

// Name the pixels of a pass to the worker threads, row by row in the order the pass takes
// them (rows carry the periodicity start from pixel to pixel, so each row is one run).
// From `first_row` (with `first_col` in it) on.
static void speculate_pass(bool coarse, bool skip_coarse, bool quick, int first_row, int first_col) {
    if (!speculation_start()) return;
    const Calc& c = calc;
    const int inside = fractal_opts.inside;
    int col = first_col;
    for (int row = first_row; row <= c.compute_row_limit; row++, col = c.xxstart) {
        if (coarse && (row & 1)) continue;
        const int step = coarse ? 2 : 1;
        for (int x = coarse ? col + (col & 1) : col; x <= c.compute_col_limit; x += step) {
            if (skip_coarse && !(row & 1) && !(x & 1)) continue;
            if (quick && get_pixel(x, row) != inside) continue;
            speculate(x, row);
        }
        speculate_end_run(false);
    }
}

// Pass 1: even rows and columns only, each plotted as a 2x2 block within the work.
static int coarse_pass() {
    Calc& c = calc;
    speculate_pass(true, false, false, c.yybegin, c.xxbegin);
    int col = c.xxbegin;
    for (int row = c.yybegin; row <= c.compute_row_limit; col = c.xxstart) {
        if (row & 1) {
            row++;
            continue;
        }
        if (speculation_measured()) speculate_pass(true, false, false, row, col);
        c.periodicity_reset = !resumed_mid_row(row);
        Ahead ahead;
        start_ahead(ahead, row, 2, c.compute_col_limit);
        for (col += (col & 1); col <= c.compute_col_limit; col += 2) {
            int colour = compute_ahead(ahead, col);
            if (colour < 0) {
                work_list_add(c.xxstart, c.xxstop, col, c.yystart, c.yystop, row, 0, c.work_sym);
                return -1;
            }
            c.periodicity_reset = false;
            if (row < c.yystop) {
                c.symmetry_plot(col, row + 1, colour);
                if (col < c.xxstop) c.symmetry_plot(col + 1, row + 1, colour);
            }
            if (col < c.xxstop) c.symmetry_plot(col + 1, row, colour);
        }
        row += 2;
    }
    return 0;
}

// Every pixel from the begin row and column; with `skip_coarse`, those pass 1 computed are left.
static int full_pass(bool skip_coarse, int put_back_pass) {
    Calc& c = calc;
    const bool quick = fractal_opts.quick_calc && !c.is_resuming;
    const int inside = fractal_opts.inside;
    speculate_pass(false, skip_coarse, quick, c.yybegin, c.xxbegin);
    int col = c.xxbegin;
    for (int row = c.yybegin; row <= c.compute_row_limit; row++, col = c.xxstart) {
        if (speculation_measured()) speculate_pass(false, skip_coarse, quick, row, col);
        c.periodicity_reset = !resumed_mid_row(row);
        // Without the quick recalculation's skips the row's pixels run at a fixed step.
        const bool every_other = skip_coarse && !(row & 1);
        Ahead ahead;
        if (!quick) start_ahead(ahead, row, every_other ? 2 : 1, c.compute_col_limit);
        if (!quick && !ahead.on) {
            // Pixel by pixel, the fast routine runs the row itself where it can.
            if (every_other && !(col & 1)) col++;
            const int from = col;
            if (fast_row(row, col, every_other ? 2 : 1, c.compute_col_limit) < 0) {
                put_back_rows(row, put_back_pass);
                return -1;
            }
            if (col != from) c.periodicity_reset = false;
        }
        for (; col <= c.compute_col_limit; col++) {
            if (every_other && !(col & 1)) continue;
            if (quick && get_pixel(col, row) != inside) continue;
            if (compute_ahead(ahead, col) < 0) {
                put_back_rows(row, put_back_pass);
                return -1;
            }
            c.periodicity_reset = false;
        }
    }
    return 0;
}

int draw_one_or_two_pass(bool two_pass) {
    Calc& c = calc;
    c.progress_passes = two_pass ? 2 : 1;
    c.progress_pass = two_pass && c.work_pass == 0 ? 0 : c.progress_passes - 1;
    if (two_pass && c.work_pass == 0) {
        const int coarse = coarse_pass();
        speculation_stop();
        if (coarse < 0) return -1;
        if (work.count > 0) {
            // Others wait: finish their coarse passes before refining this one.
            work_list_add(c.xxstart, c.xxstop, c.xxstart, c.yystart, c.yystop, c.yystart, 1, c.work_sym);
            return 0;
        }
        c.yybegin = c.yystart;
        c.xxbegin = c.xxstart;
        c.progress_pass = 1;
    }
    return full_pass(two_pass, two_pass ? 1 : c.work_pass);
}

}  // namespace engine
