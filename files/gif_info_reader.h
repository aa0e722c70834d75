// Finding the settings a saved GIF file carries: the information record at the end of the
// file and the extension blocks before it.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "files/fractal_info.h"

namespace files {

// What the extension blocks of one file held; each `found` says the file supplied it.
struct InfoHolders {
    bool resume_found = false;
    std::vector<unsigned char> resume;       // block 002: the resume data
    bool item_found = false;
    unsigned char item[66] = {};             // block 003: entry name and formula values
    bool ranges_found = false;
    std::vector<int> ranges;                 // block 004, 16-bit entries
    bool big_found = false;
    std::vector<unsigned char> big_numbers;  // block 005
    bool evolver_found = false;
    std::vector<unsigned char> evolver;      // block 006 (200 bytes)
};

// Properties of the file's GIF header (or a PNG's image header).
struct GifFileInfo {
    int width = 0, height = 0, colours = 0;
    double aspect = 0.75;                    // height / width the file asks for
};

constexpr double SCREEN_ASPECT = 0.75;

// 0, or -1 when the file cannot be opened or does not begin with "GIF" (or is a PNG that
// cannot be read). A plain GIF gets a made-up record (type plasma, 150 iterations, corners +-1).
int find_information(const std::string& file_name, FractalInfo& info, InfoHolders& holders, GifFileInfo& file);

// The record and the blocks before it in a stream that ends as a saved GIF does (the blocks,
// then the trailer): false when there is no record.
bool find_record_at_end(FILE* f, FractalInfo& info, InfoHolders& holders);
// The record of a picture without one, of the file's size and colours.
void made_up_record(FractalInfo& info, const GifFileInfo& file);

}  // namespace files
