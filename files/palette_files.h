// Palette files (".map"): one colour per line, red green blue on the 0..255 scale.
#pragma once

#include <string>

namespace files {

struct PaletteFiles {
    std::string map_name;        // the current palette file ("map")
    std::string colour_file;     // the name last loaded
    int colour_state = 0;        // 0 default colours, 1 colours given, 2 colours from a file
    bool have_map_colours = false;
    unsigned char map_colours[256][3] = {};  // kept by "map"
};
extern PaletteFiles palette_files;

// Fill the palette table from a file: 0, or 1 after "Could not load color map %s".
int load_palette_file(const std::string& name);
// load_palette_file, then keep a copy as the map colours: 0 or 1.
int load_map_option(const std::string& name);
// Write the palette table (entry 0 always black): 0, or -1 when the file cannot be created.
int write_palette_file(const std::string& name);

}  // namespace files
