// Reading the picture of a GIF file: the blocks of the stream, the LZW decoder and the row
// outputs that put decoded rows into the image.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace files {

// Where a decoded row goes: 0 to go on, negative to end decoding with that result.
using RowOutput = int (*)(int row, const uint8_t* pixels, int count);

struct DecodeState {
    std::string image_file;      // the image being shown (start-up or chosen file)
    int col_reduction = 0;       // keep every (col_reduction + 1)-th column
    int row_reduction = 0;       // keep every (row_reduction + 1)-th row
    RowOutput row_output = nullptr;  // nullptr: rows go to the image with put_row
    int row_counter = 0;         // the image row the next decoded row goes to
    int file_width = 0, file_height = 0, file_colours = 0;
    bool sixteen_bit = false;    // the file holds 16-bit potential rows (twice as wide)
    int bad_codes = 0;           // codes more than one beyond the table, seen while decoding
};
extern DecodeState decode;

// The row output for 16-bit potential files: colours to the image, fractions to the store.
int potential_row_output(int row, const uint8_t* pixels, int count);

// 0 when the picture was decoded to its end, -1 otherwise.
int decode_image();
// Decode one image's LZW data from the stream into rows of `width` pixels: 0 at the end code,
// -20 for a bad code size, another negative value for a read error or a row output's
// refusal, -1 when interrupted.
int decode_lzw(FILE* in, int width);

}  // namespace files
