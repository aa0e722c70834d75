// The calculation state, and the reduction of an iteration count to a colour index that every
// pixel routine shares.
#include "engine/calc.h"

#include <cstdlib>

#include "engine/image.h"

namespace engine {

thread_local constinit Calc calc;

int reduce_colour(int iter) {
    int colour = std::abs(iter);
    int colours = image.colours;
    if (colour >= colours) colour = colours > 15 ? ((colour - 1) % (colours - 1)) + 1 : colour & (colours - 1);
    return colour;
}

}  // namespace engine
