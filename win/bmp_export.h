// The Save As kind BMP: the displayed image as a Windows bitmap file (14-byte file header,
// the 40-byte image header, the packed bitmap), written in chunks with progress and cancel.
#pragma once

#include <cstdint>
#include <string>

namespace win {

constexpr int BMP_FILE_HEADER_BYTES = 14;
constexpr int BMP_HEADER_BYTES = 54;       // file header and image header: the pixel data's offset
constexpr int BMP_CHUNK_BYTES = 10240;     // pixel data between two progress reports

// The 54 bytes in front of the pixel data.
void write_bmp_headers(uint8_t out[BMP_HEADER_BYTES]);

// Write the file through a temporary file beside it, reporting progress to the progress box
// and polling the window once per chunk. 0 written; -1 when the file cannot be made or a
// write falls short ("File I/O error while saving %s.") or the progress box asked to cancel
// ("File save cancelled."): the message is shown and no file is left. The progress box is
// closed in every case.
int export_bmp(const std::string& file_name);

}  // namespace win
