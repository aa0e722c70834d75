// The blocks a saved GIF file carries after its image data: the settings needed to
// recalculate or resume the image.
#pragma once

#include <cstdio>

#include "files/fractal_info.h"

namespace files {

// Write the blocks that follow the image data (not with "gif87a"): 0 written, -1 a write
// error. An interrupted save records the calculation state 0.
int write_extension_blocks(FILE* out, bool interrupted);
// One block "morvalenNNN" with its data in sub-blocks of at most 255 bytes: 1 written.
int put_extension_block(FILE* out, int number, int length, const void* data);
// Bytes a block of n data bytes takes in the file.
int extension_block_length(int n);

// The record from the current settings.
void fill_information_record(FractalInfo& info);
// Block 003 for the formula, L-system and IFS types: false for the other types.
bool fill_item_record(unsigned char item[66]);

}  // namespace files
