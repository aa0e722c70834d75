// Colouring and pixel options: the escape limit, the periodicity schedule, and the inside
// and outside colours of a pixel.
#include "engine/colouring.h"

#include <cmath>

#include "engine/calc.h"
#include "engine/settings.h"
#include "engine/type_table.h"
#include "engine/type_index.h"

namespace engine {

void set_escape_limit() {
    const FractalOptions& o = fractal_opts;
    double limit;
    if (current_type == T_JULIBROT || current_type == T_JULIBROT_FP)
        limit = 4;
    else if (o.potential_maxcolour != 0 && o.potential_bailout != 0)
        limit = o.potential_bailout;
    else if (o.decomp[0] != 0 && o.decomp[1] >= 1)
        limit = o.decomp[1];
    else if (o.bailout != 0)
        limit = (double)o.bailout;
    else if (o.biomorph != -1)
        limit = 100;
    else
        limit = current_record.default_bailout;
    calc.escape_limit = limit;
    calc.escape_limit_root = std::sqrt(limit);
}

void set_periodicity_schedule() {
    int step = (int)std::log10((double)calc.maxit);
    if (step < 4) step = 4;
    calc.period_save_step = step;
    calc.period_first_mask = 2 * step + 1;
    bool bof = fractal_opts.inside == INSIDE_BOF60 || fractal_opts.inside == INSIDE_BOF61;
    if (bof && fractal_opts.image_release < 1826) calc.period_save_step = calc.period_first_mask = 1;
}

int inside_colour(bool caught_by_periodicity) {
    int inside = fractal_opts.inside;
    if (caught_by_periodicity && calc.periodicity < 0) return 7;
    if (inside >= 0) return inside;
    return calc.maxit;
}

int outside_colour() {
    return calc.iter;
}

}  // namespace engine
