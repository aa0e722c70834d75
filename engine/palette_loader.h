// Loading a palette file (".map") into the palette table: below the file layer, because the
// types and 3D modes that bring their own colours load them at their image set-up.
#pragma once

#include <string>

namespace files {

// The file a palette name is read from: ".map" is added when the name has no extension, and
// the file is looked for along the search path (which ends in the data directory); the name
// itself when it is found nowhere.
std::string palette_file_path(const std::string& name);

// Fill the palette table from a file: 0, or 1 after "Could not load color map %s". The colour
// state becomes 2 and the colour file the name given.
int load_palette_file(const std::string& name);

}  // namespace files
