// Palette files (".map"): one colour per line, red green blue on the 0..255 scale.
#pragma once

#include <string>

#include "engine/palette_loader.h"

namespace files {

// The colours "map" loaded, kept for when they are wanted again.
struct MapColours {
    bool loaded = false;
    unsigned char colours[256][3] = {};
};
extern MapColours map_colours;

// load_palette_file, then keep a copy as the map colours: 0 or 1.
int load_map_option(const std::string& name);
// Write the palette table (entry 0 always black): 0, or -1 with errno set when the file cannot
// be written whole (an older file of the name is then left as it was).
int write_palette_file(const std::string& name);

}  // namespace files
