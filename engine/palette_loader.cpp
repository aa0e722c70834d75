// Reading a palette file: components are kept as 6-bit values, so file values are divided
// by 4; a short file leaves the rest of the table grey.
#include "engine/palette_loader.h"

#include <cstdio>
#include <cstring>

#include "engine/entry_files.h"
#include "engine/file_names.h"
#include "engine/messages.h"
#include "engine/palette.h"
#include "engine/settings.h"

namespace files {

std::string palette_file_path(const std::string& name) {
    std::string path = with_default_extension(name, ".map");
    normalise_separators(path);
    std::string found = find_on_search_path(path.c_str());
    return found.empty() ? path : found;
}

int load_palette_file(const std::string& name) {
    FILE* f = std::fopen(palette_file_path(name).c_str(), "r");
    if (!f) {
        engine::stop_message(0, ("Could not load color map " + name).c_str());
        return 1;
    }
    auto& dac = engine::palette.dac;
    unsigned rgb[3] = {0, 0, 0};
    char line[100];
    int count = 0;
    // Lines longer than 99 characters are read as several lines, as the format says.
    while (count < 256 && std::fgets(line, sizeof line, f)) {
        if (char* z = std::strchr(line, 26)) {  // Ctrl-Z ends the data
            *z = 0;
            if (line[0] == 0) break;
        }
        std::sscanf(line, "%u %u %u", &rgb[0], &rgb[1], &rgb[2]);  // missing values keep the last
        for (int k = 0; k < 3; k++) dac[count][k] = (unsigned char)((rgb[k] >> 2) & 63);
        count++;
    }
    std::fclose(f);
    for (int i = count; i < 256; i++) dac[i][0] = dac[i][1] = dac[i][2] = 40;
    engine::run_opts.colour_state = 2;
    engine::run_opts.colour_file = name;
    return 0;
}

}  // namespace files
