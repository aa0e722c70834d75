// Images as PNG files: 8-bit palette pictures that carry the image's parameter entry (an iTXt
// chunk "morvalen-parameters") and the information blocks of a saved GIF (the private chunk
// "mvIN"), so that a PNG restores and resumes as a GIF does.
#pragma once

#include <cstdio>
#include <string>

#include "files/gif_info_reader.h"
#include "files/gif_reader.h"

namespace files {

// The keyword of the text chunk with the parameter entry, and the private chunk's name.
constexpr const char* PNG_PARAMETERS_KEYWORD = "morvalen-parameters";
constexpr const char* PNG_INFORMATION_CHUNK = "mvIN";

// The file name ends in ".png" (any case).
bool has_png_extension(const std::string& name);
// The first bytes of a file are the PNG signature (8 bytes needed).
bool has_png_signature(const unsigned char* bytes, size_t count);

// The parameter entry of the current image, named `entry_name`, as a parameter file holds it.
std::string png_parameter_entry(const std::string& entry_name);

// Write the current image as a PNG stream to an open file; the results are encode_gif's
// (GIF_COMPLETE, GIF_INTERRUPTED, GIF_WRITE_ERROR with errno set when the system said why).
int encode_png(FILE* out, const std::string& entry_name);

// The record and blocks a PNG file carries (a made-up record when it has none, as for a plain
// GIF), with its size: 0, or -1 when the file is not a PNG that can be read to its end.
int find_png_information(FILE* in, FractalInfo& info, InfoHolders& holders, GifFileInfo& file);

// Decode the picture of an open PNG file into rows for `output` (the decode state's row
// counter, column and row reduction apply); the palette goes into the DAC unless the colours
// are kept. Rows of true-colour or grey pictures get a palette made for them. 0 decoded to
// the end, -1 interrupted or damaged.
int decode_png(FILE* in, RowOutput output, int max_width);

}  // namespace files
