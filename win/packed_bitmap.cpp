// Packing the engine's display bitmap (which has margins around the image) into the form the
// image header describes.
#include "win/packed_bitmap.h"

#include <algorithm>
#include <cstring>

#include "engine/image.h"

namespace win {

int packed_row_width() { return (engine::image.width + 3) & ~3; }

size_t packed_image_size() { return (size_t)packed_row_width() * 3 * (size_t)engine::image.height; }

void write_image_header(uint8_t out[IMAGE_HEADER_BYTES]) {
    std::memset(out, 0, IMAGE_HEADER_BYTES);
    put_u32(out + 0, IMAGE_HEADER_BYTES);
    put_u32(out + 4, (uint32_t)packed_row_width());
    put_u32(out + 8, (uint32_t)engine::image.height);
    put_u16(out + 12, 1);   // planes
    put_u16(out + 14, 24);  // bits per pixel
    put_u32(out + 20, (uint32_t)packed_image_size());
}

void copy_packed_bytes(size_t offset, size_t count, uint8_t* out) {
    const auto& img = engine::image;
    const size_t row_bytes = (size_t)packed_row_width() * 3;
    const size_t image_bytes = (size_t)img.width * 3;
    const uint8_t* bitmap = engine::display_bitmap();
    while (count > 0) {
        const size_t row = offset / row_bytes, column = offset % row_bytes;
        const size_t n = std::min(count, row_bytes - column);
        // Packed row 0 is the image's bottom row; the engine's bitmap is bottom-up too, with
        // its margin rows below the image.
        const int y = img.height - 1 - (int)row;
        const uint8_t* source = bitmap ? bitmap + (size_t)(img.rows - 1 - y) * img.bitmap_row_bytes : nullptr;
        const size_t shown = column < image_bytes ? std::min(n, image_bytes - column) : 0;
        if (source && shown) std::memcpy(out, source + column, shown);
        else std::memset(out, 0, shown);
        std::memset(out + shown, 0, n - shown);
        out += n, offset += n, count -= n;
    }
}

}  // namespace win
