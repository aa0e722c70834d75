// The 15-bit random source shared by the generators that draw from chance: a linear
// congruential state whose results lie in 0..32767.
#pragma once

namespace fractals {

// Start the sequence from this seed.
void set_random_seed(unsigned seed);
// The next value: state = state * 214013 + 2531011, result (state >> 16) & 0x7FFF.
int random15();

}  // namespace fractals
