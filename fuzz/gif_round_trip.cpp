// Fuzz target: a picture encoded as GIF and decoded again comes back pixel for pixel. The
// first bytes give the size and the colour count; the rest are the pixels, repeated.
#include <cstdlib>
#include <vector>

#include "engine/image.h"
#include "files/gif_reader.h"
#include "fuzz/fuzz_support.h"
#include "tests/support/test_engine.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) return 0;
    const int width = 1 + data[0] % 96, height = 1 + data[1] % 72;
    static const int colour_counts[] = {2, 4, 16, 256};
    const int colours = colour_counts[data[2] % 4];
    fuzz_support::reset(width, height);
    engine::image.colours = colours;
    const size_t n = size - 3;
    size_t k = 0;
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) engine::put_pixel(x, y, data[3 + (k++ % n)] % colours);
    const std::vector<uint16_t> drawn = test_support::image_cells();
    const std::string path = test_support::save_gif("round.gif");
    if (path.empty()) std::abort();
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) engine::put_pixel(x, y, 0);
    files::decode = files::DecodeState{};
    files::decode.image_file = path;
    if (files::decode_image() != 0) std::abort();
    if (test_support::image_cells() != drawn) std::abort();
    return 0;
}
