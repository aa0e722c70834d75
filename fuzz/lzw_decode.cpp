// Fuzz target: the LZW decoder alone. The first two bytes give the row width (1 to 1024); the
// rest is the code size and the data blocks as they follow an image descriptor.
#include <cstdio>

#include "files/gif_reader.h"
#include "fuzz/fuzz_support.h"

namespace {
long pixels_seen = 0;
int count_row(int, const uint8_t* pixels, int count) {
    for (int i = 0; i < count; i++) pixels_seen += pixels[i];
    return 0;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    fuzz_support::reset();
    const int width = 1 + ((data[0] | (data[1] << 8)) % 1024);
    FILE* in = fmemopen(const_cast<uint8_t*>(data + 2), size - 2 == 0 ? 1 : size - 2, "rb");
    if (!in) return 0;
    if (size == 2) std::fgetc(in);  // an empty stream: at its end at once
    files::decode = files::DecodeState{};
    files::decode.row_output = count_row;
    files::decode_lzw(in, width);
    std::fclose(in);
    return 0;
}
