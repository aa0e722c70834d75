// Stand-in routines for types whose own routines are not built yet. They are safe: an
// escape-time type escapes on the first iteration, a generator draws nothing.
#include "engine/calc.h"
#include "fractals/fractal_routines.h"

namespace fractals {

using namespace engine;

int unbuilt_setup() {
    calc.orbit_c = calc.c_param;
    return 1;
}

int unbuilt_start() {
    calc.z_old = calc.pixel_c;
    calc.z_re_sq = calc.z_old.x * calc.z_old.x;
    calc.z_im_sq = calc.z_old.y * calc.z_old.y;
    return 1;
}

int unbuilt_step() {
    calc.z_new = calc.z_old;
    return 1;
}

int unbuilt_generator_setup() { return 0; }

int unbuilt_generator() { return 0; }

}  // namespace fractals
