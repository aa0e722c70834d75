// The 15-bit random source of the stereogram's dots and the starfield's stars, seeded from
// the clock by the stereogram (the same rule as the generators' source).
#pragma once

#include <cstdint>

namespace threed {

struct DotRandom {
    uint32_t state = 1;            // state x 214013 + 2531011 each draw (mod 2^32)
};
extern DotRandom dot_random;

inline int dot_random15() {
    dot_random.state = dot_random.state * 214013u + 2531011u;
    return (int)((dot_random.state >> 16) & 0x7FFF);
}

}  // namespace threed
