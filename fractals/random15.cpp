// The 15-bit random source and the shared seed rule.
#include "fractals/random15.h"

#include <cmath>

#include "engine/random15.h"
#include "engine/settings.h"

namespace fractals {

Random15 random15_source;

void seed_random15(int seed) { random15_source.state = (uint32_t)seed; }

int random15() {
    return engine::random15_step(random15_source.state);
}

// The seed moves by one with wrap-around, as a 32-bit counter would.
static int seed_plus(int seed, int step) { return (int)((uint32_t)seed + (uint32_t)step); }

void apply_seed_steps() {
    engine::FractalOptions& o = engine::fractal_opts;
    seed_random15(o.rseed);
    if (!o.rseed_given) o.rseed = seed_plus(o.rseed, 1);
}

void apply_seed_rule(double s) {
    engine::FractalOptions& o = engine::fractal_opts;
    if (!o.rseed_given && s == 1) o.rseed = seed_plus(o.rseed, -1);
    if (s != 0 && s != 1) {
        // The integer part; a value beyond 32 bits keeps the nearest one that fits.
        const double whole = std::trunc(s);
        o.rseed = !(whole > -2147483648.0) ? INT32_MIN : whole > 2147483647.0 ? INT32_MAX : (int)whole;
    }
    apply_seed_steps();
}

}  // namespace fractals
