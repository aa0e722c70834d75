// The palette files of the file layer: the "map" option's copy and writing the palette table
// (components multiplied by 4). Loading is engine/palette_loader.cpp.
#include "files/palette_files.h"

#include <cstdio>
#include <cstring>

#include "engine/messages.h"
#include "engine/palette.h"
#include "engine/settings.h"
#include "engine/entry_files.h"
#include "engine/file_names.h"
#include "engine/safe_write.h"

namespace files {

MapColours map_colours;

int load_map_option(const std::string& name) {
    if (load_palette_file(name) != 0) return 1;
    std::memcpy(map_colours.colours, engine::palette.dac, sizeof map_colours.colours);
    map_colours.loaded = true;
    return 0;
}

// Through a temporary file: a palette that cannot be written whole leaves the old file as it was.
int write_palette_file(const std::string& name) {
    SafeFile out;
    if (safe_open(out, with_default_extension(name, ".map")) != 0) return -1;
    std::fprintf(out.stream, "  0   0   0\n");
    for (int i = 1; i < 256; i++) {
        const unsigned char* c = engine::palette.dac[i];
        std::fprintf(out.stream, "%3d %3d %3d\n", c[0] * 4, c[1] * 4, c[2] * 4);
    }
    return safe_commit(out);
}

}  // namespace files
