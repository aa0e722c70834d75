// The LZW coder of the GIF writer: the current image's pixels as variable-length codes in
// data sub-blocks.
#pragma once

#include <cstdio>

namespace files {

enum LzwResult : int {
    LZW_COMPLETE = 0,
    LZW_INTERRUPTED = 1,    // pending input stopped it; the data is ended properly but short
    LZW_WRITE_ERROR = -1,
};

// Compress the rows of the current image, starting with codes start_bits wide (3 for two
// colours, 9 otherwise). Writes the sub-blocks only, not the size byte before them or the
// zero byte after them.
int lzw_encode(FILE* out, int start_bits, bool sixteen_bit = false);

}  // namespace files
