// The two option groups and their resets. The fractal group's reset also puts back what the
// fractal keywords set outside the group: the corners, the current type and the bailout test
// (the 3D options, above the engine, are reset with it by its callers).
#include "engine/settings.h"

#include "engine/bailout.h"
#include "engine/geometry.h"
#include "engine/type_table.h"

namespace engine {

FractalOptions fractal_opts;
RunOptions run_opts;

void reset_fractal_group() {
    // Orbit-saving bits, once set, stay for the run; the seed is drawn anew by the start-up
    // pass, so a reset keeps the one in use.
    const int orbitsave = fractal_opts.orbitsave;
    const int rseed = fractal_opts.rseed;
    fractal_opts = FractalOptions{};  // also clears corners_given, params_given, functions_given
    fractal_opts.orbitsave = orbitsave;
    fractal_opts.rseed = rseed;
    geom.xxmin = -2.5, geom.xxmax = 1.5;
    geom.yymin = -1.5, geom.yymax = 1.5;
    geom.xx3rd = -2.5, geom.yy3rd = -1.5;
    set_current_type(0);  // mandel
    select_bailout_test();
}

// Everything back to its program-start value, first_start included; the start-up pass keeps
// the values that no group restores (see read_startup_options).
void reset_run_group() {
    run_opts = RunOptions{};
}

}  // namespace engine
