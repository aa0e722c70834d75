// The 15-bit random source: one 32-bit state, wrapping as unsigned arithmetic does.
#include "fractals/random15.h"

#include <cstdint>

namespace fractals {

static uint32_t random_state = 1;

void set_random_seed(unsigned seed) { random_state = seed; }

int random15() {
    random_state = random_state * 214013u + 2531011u;
    return (int)((random_state >> 16) & 0x7FFF);
}

}  // namespace fractals
