// Horizontal and vertical blinds: ten interleaved sweeps over the rows (or the columns), so
// the whole image appears coarsely at once and fills in.
#include "engine/calc.h"
#include "engine/drawing_modes.h"
#include "engine/work_list.h"

namespace engine {

constexpr int SWEEPS = 10;

// An interrupted sweep goes back with its number as the entry's pass and the pixel it stopped
// at as the begin row and column, so that no row of an earlier sweep is lost.
int draw_blinds(bool horizontal) {
    Calc& c = calc;
    const int first = horizontal ? c.yystart : c.xxstart;
    const int last = horizontal ? c.compute_row_limit : c.compute_col_limit;
    const int inner_first = horizontal ? c.xxstart : c.yystart;
    const int inner_last = horizontal ? c.compute_col_limit : c.compute_row_limit;
    const int sweep0 = c.work_pass > 0 && c.work_pass < SWEEPS ? c.work_pass : 0;
    // Where the interrupted line resumes: its index and the pixel along it.
    int resume_line = horizontal ? c.yybegin : c.xxbegin;
    int resume_at = horizontal ? c.xxbegin : c.yybegin;
    for (int k = sweep0; k < SWEEPS; k++) {
        int line = first + k;
        if (k == sweep0 && resume_line > line) line += (resume_line - line) / SWEEPS * SWEEPS;
        for (; line <= last; line += SWEEPS) {
            int at = inner_first;
            if (k == sweep0 && line == resume_line) at = resume_at;
            c.periodicity_reset = true;
            for (; at <= inner_last; at++) {
                const int col = horizontal ? at : line, row = horizontal ? line : at;
                if (compute_pixel(col, row) < 0) {
                    work_list_add(c.xxstart, c.xxstop, col, c.yystart, c.yystop, row, k, c.work_sym);
                    return -1;
                }
                c.periodicity_reset = false;
            }
        }
        resume_line = -1;
    }
    return 0;
}

}  // namespace engine
