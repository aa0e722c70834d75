// The value of "colors=": a palette file named with "@", or a run of three-character colour
// codes with "<n>" counts that fill smooth steps between two colours.
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/loop_state.h"
#include "engine/palette.h"
#include "engine/settings.h"
#include "files/options.h"
#include "files/palette_files.h"

namespace files {

namespace {

constexpr size_t MAX_PALETTE_NAME = 4095;
constexpr uint8_t UNGIVEN_COMPONENT = 40;  // colours not given
constexpr int COLOURS = 256;

// The 6-bit value of one code character, -1 for a character that is no code.
int code_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    if (c >= '_' && c <= 'z') return c - '_' + 36;
    return -1;
}

// The colours now in the table come with the parameters: they are kept for the next image.
void mark_colours_given() {
    engine::run_opts.colour_preloaded = true;
    std::memcpy(engine::palette.saved, engine::palette.dac, sizeof engine::palette.saved);
    engine::loop.palette_with_params = true;
}

int load_palette_value(const char* name) {
    if (std::strlen(name) > MAX_PALETTE_NAME) return -1;
    engine::RunOptions& r = engine::run_opts;
    if (merge_path(r.palette_path, name, MODE_PAR_STARTUP) < 0)
        report_missing_file(0, "", name, MODE_PAR_STARTUP);
    if (load_palette_file(r.palette_path) != 0) return -1;
    if (engine::fractal_opts.display3d != 0) {
        r.map_palette_set = true;
    } else {
        merge_path(r.colour_file, name, MODE_PAR_STARTUP);
        r.colour_state = 2;
    }
    mark_colours_given();
    return 0;
}

}  // namespace

int decode_colors_value(const char* value) {
    if (value == nullptr) return -1;
    if (value[0] == '@') return load_palette_value(value + 1);

    // Decoded into a copy: a bad value leaves the palette as it was.
    uint8_t table[COLOURS][3];
    int index = 0;
    int fill_start = -1, fill_count = 0;  // a pending "<n>" run
    bool last_was_count = false;
    const char* p = value;
    while (*p) {
        if (*p == '<') {
            // A count stands between two colours and is at least 2.
            if (index == 0 || last_was_count || index >= COLOURS) return -1;
            int n = 0;
            ++p;
            while (*p >= '0' && *p <= '9') {
                n = n * 10 + (*p - '0');
                if (n > COLOURS) return -1;  // the colour after it could not fit
                ++p;
            }
            if (*p != '>' || n < 2) return -1;
            ++p;
            fill_start = index;
            fill_count = n;
            index += n;
            last_was_count = true;
            continue;
        }
        if (index >= COLOURS) return -1;
        for (int k = 0; k < 3; ++k) {
            const int v = code_value(p[k]);
            if (v < 0) return -1;  // includes a colour cut short by the end of the value
            table[index][k] = static_cast<uint8_t>(v);
        }
        p += 3;
        if (last_was_count) {
            const int k = fill_count + 1;
            for (int j = 1; j <= fill_count; ++j)
                for (int c = 0; c < 3; ++c) {
                    const int before = table[fill_start - 1][c], after = table[index][c];
                    table[fill_start + j - 1][c] =
                        static_cast<uint8_t>((j * after + (k - j) * before + k / 2) / k);
                }
        }
        last_was_count = false;
        ++index;
    }
    if (last_was_count) return -1;
    for (int i = index; i < COLOURS; ++i)
        for (int c = 0; c < 3; ++c) table[i][c] = UNGIVEN_COMPONENT;

    std::memcpy(engine::palette.dac, table, sizeof table);
    engine::run_opts.colour_state = 1;
    mark_colours_given();
    return 0;
}

}  // namespace files
