// The 15-bit random source of the stereogram's dots and the starfield's stars, seeded from
// the clock by the stereogram (the same rule as the generators' source).
#pragma once

#include <cstdint>

#include "engine/random15.h"

namespace threed {

struct DotRandom {
    uint32_t state = 1;
};
extern DotRandom dot_random;

inline int dot_random15() { return engine::random15_step(dot_random.state); }

}  // namespace threed
