// Loading a palette file (".map") into the palette table: below the file layer, because the
// types and 3D modes that bring their own colours load them at their image set-up.
#pragma once

#include <string>

namespace files {

// Fill the palette table from a file: 0, or 1 after "Could not load color map %s". The colour
// state becomes 2 and the colour file the name given.
int load_palette_file(const std::string& name);

}  // namespace files
