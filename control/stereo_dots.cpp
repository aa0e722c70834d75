// Decoding the image-map mode's dot image: the GIF reader's rows go to a row output of our
// own, with the palette and the reader's state put back afterwards.
#include "control/stereo_dots.h"

#include <cstring>
#include <vector>

#include "engine/loop_state.h"
#include "engine/palette.h"
#include "engine/settings.h"
#include "engine/timed_run.h"
#include "files/gif_reader.h"
#include "threed/stereogram.h"

namespace engine {

static std::vector<std::vector<uint8_t>> dot_rows;

static int collect_row(int row, const uint8_t* pixels, int count) {
    if (row < 0 || count <= 0) return 0;
    if ((size_t)row >= dot_rows.size()) dot_rows.resize((size_t)row + 1);
    dot_rows[(size_t)row].assign(pixels, pixels + count);
    return 0;
}

int load_stereo_dots() {
    threed::AutoStereo& a = threed::autostereo;
    a.dot_map.clear();
    a.dot_map_width = a.dot_map_height = 0;
    if (loop.restore_target.empty()) return -1;

    const files::DecodeState kept_decode = files::decode;
    uint8_t kept_palette[256][3];
    std::memcpy(kept_palette, palette.dac, sizeof kept_palette);
    const bool kept_colours = run_opts.keep_colours;
    const int kept_state = run_opts.colour_state;
    const long kept_time = calc_time_last;

    files::decode = files::DecodeState{};
    files::decode.image_file = loop.restore_target;
    files::decode.row_output = collect_row;
    run_opts.keep_colours = true;
    dot_rows.clear();
    const int result = files::decode_image();

    files::decode = kept_decode;
    std::memcpy(palette.dac, kept_palette, sizeof kept_palette);
    run_opts.keep_colours = kept_colours;
    run_opts.colour_state = kept_state;
    calc_time_last = kept_time;

    // Every row the same length (the first row's): a short or missing row repeats the one
    // above it.
    if (result != 0 || dot_rows.empty() || dot_rows[0].empty()) {
        dot_rows.clear();
        return -1;
    }
    const size_t width = dot_rows[0].size();
    a.dot_map.resize(width * dot_rows.size());
    for (size_t y = 0; y < dot_rows.size(); y++) {
        const std::vector<uint8_t>& row = dot_rows[y].size() >= width ? dot_rows[y] : dot_rows[y > 0 ? y - 1 : 0];
        std::memcpy(&a.dot_map[y * width], row.data(), width);
        if (row.data() != dot_rows[y].data()) dot_rows[y] = row;
    }
    a.dot_map_width = (int)width;
    a.dot_map_height = (int)dot_rows.size();
    dot_rows.clear();
    return 0;
}

int run_stereogram() {
    if (threed::autostereo.image_map != 0) load_stereo_dots();
    const int result = threed::make_stereogram();
    threed::autostereo.dot_map.clear();
    threed::autostereo.dot_map_width = threed::autostereo.dot_map_height = 0;
    return result;
}

}  // namespace engine
