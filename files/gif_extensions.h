// The blocks a saved GIF file carries after its image data: the settings needed to
// recalculate or resume the image.
#pragma once

#include <cstdio>

namespace files {

// Write the blocks that follow the image data (not with "gif87a"): 0 written, -1 a write
// error.
int write_extension_blocks(FILE* out);

}  // namespace files
