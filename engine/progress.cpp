// The progress estimate of the current image. The pixels still to draw are the work list's
// rectangles plus what is left of the current entry; within the entry, later passes of the
// multi-pass modes compute more pixels than earlier ones, so each pass is weighted by its
// share of the entry's pixels.
#include "engine/progress.h"

#include <algorithm>

#include "engine/calc.h"
#include "engine/image.h"
#include "engine/loop_state.h"
#include "engine/work_list.h"

namespace engine {

namespace {

double area(int x0, int x1, int y0, int y1) {
    return x1 < x0 || y1 < y0 ? 0.0 : double(x1 - x0 + 1) * double(y1 - y0 + 1);
}

// Share of an entry done before its pass `pass` starts, and the share of that pass: each
// pass of the multi-pass modes computes a grid about four times denser than the one before.
void pass_shares(int pass, int passes, double& before, double& share) {
    passes = std::max(passes, 1);
    pass = std::clamp(pass, 0, passes - 1);
    double total = 0, weight = 1;
    before = 0, share = 1;
    for (int p = 0; p < passes; ++p, weight *= 4) {
        if (p < pass) before += weight;
        if (p == pass) share = weight;
        total += weight;
    }
    before /= total;
    share /= total;
}

}  // namespace

double image_progress() {
    if (loop.calc_state == CALC_COMPLETE) return 1.0;
    const double total = area(0, image.width - 1, 0, image.height - 1);
    if (loop.calc_state != CALC_RUNNING || total <= 0) return 0.0;
    const Calc& c = calc;

    double left = 0;
    for (int i = 0; i < work.count && i < MAX_WORK; ++i) {
        const WorkEntry& e = work.entries[i];
        left += area(e.xxstart, e.xxstop, e.yystart, e.yystop);
    }
    // The current entry: rows done of the rows its drawing mode computes (symmetry mirrors
    // the rest), weighted by the pass.
    const double entry = area(c.xxstart, c.xxstop, c.yystart, c.yystop);
    const int last_row = c.compute_row_limit >= c.yystart && c.compute_row_limit <= c.yystop ? c.compute_row_limit : c.yystop;
    const double rows = last_row - c.yystart + 1;
    const double row_share = rows > 0 ? std::clamp((c.cur_row - c.yystart) / rows, 0.0, 1.0) : 0.0;
    double before = 0, share = 1;
    pass_shares(c.progress_pass, c.progress_passes, before, share);
    left += entry * (1.0 - std::clamp(before + share * row_share, 0.0, 1.0));

    return std::clamp(1.0 - left / total, 0.0, 1.0);
}

}  // namespace engine
