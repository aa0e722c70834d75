// Diffusion drawing's dithered order: the offset tables and the offset of counter t.
#pragma once

#include <cstdint>

namespace engine {

// The 256-entry tables X and Y.
const uint8_t* diffusion_table_x();
const uint8_t* diffusion_table_y();
// The offset within a square of side 2^log2_side of the point numbered t.
void diffusion_offset(long t, int log2_side, int* x, int* y);

}  // namespace engine
