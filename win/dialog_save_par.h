// The save-parameters dialog "SelectSavePar": the parameter file, the entry's name, two
// comments and the palette file; the colour choice and the number of colours are shown only
// (the parameter-entry writer asks for them itself).
#pragma once

#include <string>

namespace win {

struct SaveParFields {
    std::string file;             // control 210 "Parameter File:"
    std::string entry;            // control 211 "Name:"
    std::string comment[2];       // controls 212, 213
    int record_colours = 222;     // radio 221 "&No", 222 "&Yes", 223 "&From File"
    std::string colour_count;     // control 232 "&Number of Colors:"
    std::string palette_file;     // control 231 "Palette &FileName:"
};

// The number of colours an entry needs for the current image (1..256).
int save_par_colour_count();
// Copy-in from the current parameter file, entry and comments.
SaveParFields save_par_fields();
// "OK": the file, entry name, first two comments and palette file name are stored, and the
// parameter entry is written.
void save_par_accept(const SaveParFields& fields);

}  // namespace win
