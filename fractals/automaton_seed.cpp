// The seed rule of the chance-driven types over the "rseed" option value and its given mark.
#include "fractals/automaton_seed.h"

#include "engine/settings.h"
#include "fractals/escape_state.h"
#include "fractals/random15.h"

namespace fractals {

using engine::fractal_opts;

void seed_and_advance() {
    set_random_seed((unsigned)fractal_opts.rseed);
    if (!fractal_opts.rseed_given) fractal_opts.rseed++;
}

void apply_seed_parameter(double s) {
    if (!fractal_opts.rseed_given && s == 1) fractal_opts.rseed--;
    if (s != 0 && s != 1) fractal_opts.rseed = escape_math::whole(s);
    seed_and_advance();
}

}  // namespace fractals
