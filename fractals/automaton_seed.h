// The random seed of the types with a "Random Seed Value" parameter (cellular and ant): which
// seed an image starts the random source from, so that a given seed or "reuse last" repeats it.
#pragma once

namespace fractals {

// The whole rule for a seed parameter s: s = 1 reuses the last image's seed, any other value
// but 0 names the seed; the source is seeded, and without the "rseed" option the seed then
// moves on so that the next image differs.
void apply_seed_parameter(double s);
// Only the last two steps: seed the source with the current seed and move it on unless given.
void seed_and_advance();

}  // namespace fractals
