// Symmetry set-up and the symmetry plotters. The plain plotter writes one pixel; the mirror
// plotters write the pixel and its images across the axes of the current work.
#include "engine/symmetry.h"

#include "engine/calc.h"
#include "engine/settings.h"
#include "engine/symmetry_codes.h"

namespace engine {

void plot_plain(int x, int y, int colour) { calc.plot(x, y, colour); }

void plot_none(int, int, int) {}

void setup_symmetry(int code, bool /*use_list*/) {
    Calc& c = calc;
    c.symmetry_active = true;
    c.symmetry_plot = plot_plain;
    c.compute_row_limit = c.yystop;
    c.compute_col_limit = c.xxstop;
    if (c.drawing_mode == 's') return;
    if (code == NOPLOT && fractal_opts.forced_symmetry == SYM_NOT_FORCED) {
        c.symmetry_plot = plot_none;
        return;
    }
    // The mirror plotters and the splits of the work come with the symmetric drawing.
}

}  // namespace engine
