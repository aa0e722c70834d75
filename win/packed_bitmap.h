// The displayed image as it leaves the program: the 40-byte image header and the display
// bitmap packed behind it (rows bottom-up, each of bitmap-row-width pixels, blue-green-red).
// The clipboard, the printout and the bitmap file all read the image this way.
#pragma once

#include <cstddef>
#include <cstdint>

namespace win {

constexpr int IMAGE_HEADER_BYTES = 40;

// Image width rounded up to a multiple of 4.
int packed_row_width();
// Bytes of the packed bitmap: packed_row_width() x 3 x image height.
size_t packed_image_size();
// The image header: size 40, width = packed row width, height = image height (positive: rows
// bottom-up), 1 plane, 24 bits, no compression, image size, resolutions and colour counts 0.
void write_image_header(uint8_t out[IMAGE_HEADER_BYTES]);
// Bytes [offset, offset + count) of the packed bitmap. Columns right of the image width are
// black; with no display bitmap every byte is 0.
void copy_packed_bytes(size_t offset, size_t count, uint8_t* out);

// Little-endian stores for the headers.
inline void put_u16(uint8_t* p, uint32_t v) { p[0] = (uint8_t)v, p[1] = (uint8_t)(v >> 8); }
inline void put_u32(uint8_t* p, uint32_t v) { put_u16(p, v & 0xFFFF), put_u16(p + 2, v >> 16); }

}  // namespace win
