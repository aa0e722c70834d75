// The calculation state, and the reduction of an iteration count to a colour index that every
// pixel routine shares.
#include "engine/calc.h"

#include <cstdlib>

#include "engine/debug_values.h"
#include "engine/image.h"
#include "engine/settings.h"

namespace engine {

thread_local constinit Calc calc;

int reduce_colour(int iter) {
    int colour = std::abs(iter);
    int colours = image.colours;
    if (colour >= colours) colour = colours > 15 ? ((colour - 1) % (colours - 1)) + 1 : colour & (colours - 1);
    return colour;
}

int plotted_colour(int colour_value) {
    const int colour = reduce_colour(colour_value);
    if (calc.drawing_mode == 'b' && colour < 1 && run_opts.debugflag != DEBUG_BOUNDARY_OUTSIDE_ZERO) return 1;
    return colour;
}

}  // namespace engine
