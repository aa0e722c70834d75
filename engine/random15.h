// The 15-bit random step every chance-driven part of the system draws with: a 32-bit state
// multiplied by 214013 and increased by 2531011 (wrapping), the result bits 16 to 30 of it.
// Each user keeps its own state; this is the one place the step is written.
#pragma once

#include <cstdint>

namespace engine {

// Advance the state and return the next value, 0 to 32767.
inline int random15_step(uint32_t& state) {
    state = state * 214013u + 2531011u;
    return (int)((state >> 16) & 0x7FFF);
}

}  // namespace engine
