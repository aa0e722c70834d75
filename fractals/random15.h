// The 15-bit random source the generators draw from, and the seed rule the types with a
// "Random Seed Value" parameter share (plasma, cellular, ant).
#pragma once

#include <cstdint>

namespace fractals {

// One source for the whole program: a generator that seeds it owns it for its image.
struct Random15 {
    uint32_t state = 1;            // advanced by engine::random15_step
};
extern Random15 random15_source;

// Set the state to the seed (as unsigned).
void seed_random15(int seed);
// The next value, 0 to 32767: (state >> 16) AND 0x7FFF of the advanced state.
int random15();

// The seed rule with the type's seed parameter s: s = 1 without "rseed" reuses the last seed,
// s other than 0 and 1 becomes the seed, the source is seeded, and without "rseed" the seed
// moves on by one so that the next image gets a new one.
void apply_seed_rule(double s);
// The last two steps alone (types without a seed parameter).
void apply_seed_steps();

}  // namespace fractals
