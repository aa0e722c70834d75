// The random-dot stereogram. Each row gets random dots; columns whose separation the depth
// asks for are linked so that they show the same dot, and the eyes, fusing the repeats, see
// the depth. Target bars above the picture help the eyes find the right separation.
#include "threed/stereogram.h"

#include <cstdlib>
#include <cstring>
#include <ctime>

#include "engine/events.h"
#include "engine/front_end.h"
#include "engine/image.h"
#include "engine/messages.h"
#include "engine/palette.h"
#include "threed/dot_random.h"
#include "threed/view3d.h"

namespace threed {

AutoStereo autostereo;
DotRandom dot_random;

constexpr int MAX_STEREO_WIDTH = 2048;

StereoValues stereo_values(int width, int height) {
    StereoValues v;
    v.width_factor = view3d.monitorwidth * 0.67;
    if (v.width_factor < 1.0) v.width_factor = 1.0;
    v.eye_separation = width / 8;
    // 64 bits: a large depth times the width must not overflow.
    v.depth_pixels = (int)std::llabs((long long)width * autostereo.depth / 4000) + 1;
    v.bar_width = width / 200 + 1;
    v.bar_height = height / 20 + 1;
    v.bar_row = autostereo.target_bars < 2 ? height / 2 : v.bar_height / 2;
    return v;
}

int stereo_separation(const StereoValues& v, int d, int low, int range) {
    long long s = autostereo.depth < 0 ? (long long)(low - d) * v.depth_pixels / range
                                       : (long long)(d - low - range) * v.depth_pixels / range;
    s += v.eye_separation;
    return (int)(s * 10 / v.width_factor);
}

namespace {

// What one run works with: the palette it restores, and the per-row arrays.
struct StereoRun {
    uint8_t palette[256][3];
    int width, height, colours;
    StereoValues v;
    int low = 0, range = 1;
    long long sum = 0;             // separations in the averaging window
    long count = 0;
    std::vector<int> same, colour, dots;
};

int depth_of(const StereoRun& run, int x, int y) {
    const int c = engine::get_pixel(x, y);
    if (!view3d.usegrayscale) return c;
    const uint8_t* rgb = run.palette[c];
    return (rgb[0] * 77 + rgb[1] * 151 + rgb[2] * 28) >> 6;
}

void restore_palette(const StereoRun& run) {
    std::memcpy(engine::palette.dac, run.palette, sizeof run.palette);
    engine::rebuild_display();
    engine::repaint_whole_image();
}

// Link columns left and right so that they show the same dot. same[x] is the column to the
// right whose dot x copies (x itself when none); a new link is merged into the chain.
void link_columns(std::vector<int>& same, int left, int right, int width) {
    for (int guard = 0; guard < width && same[left] != left && same[left] != right; guard++) {
        if (right < same[left]) {
            const int next = same[left];
            same[left] = right;
            left = right;
            right = next;
        } else {
            left = same[left];
        }
    }
    same[left] = right;
}

void stereo_row(StereoRun& run, int r) {
    const StereoValues& v = run.v;
    const int W = run.width;
    const int window_left = W / 2 - W / 16, window_right = W / 2 + W / 16;
    const int window_top = v.bar_row - v.bar_height / 2, window_bottom = v.bar_row + v.bar_height / 2;
    const bool window_row = r >= window_top && r <= window_bottom;
    for (int x = 0; x < W; x++) run.same[x] = x;
    for (int x = 0; x < W; x++) {
        const int s = stereo_separation(v, depth_of(run, x, r), run.low, run.range);
        if (window_row && x >= window_left && x <= window_right) run.sum += s, run.count++;
        const int left = x - (s + (s & r & 1)) / 2, right = left + s;
        // A separation of 0 or less links nothing (a right column left of its left column
        // would point the chain backwards, outside the row).
        if (left >= 0 && right < W && right > left) link_columns(run.same, left, right, W);
    }
    for (int x = W - 1; x >= 0; x--) {
        run.colour[x] = run.same[x] == x ? run.dots[x] : run.colour[run.same[x]];
        engine::put_pixel(x, r, run.colour[x]);
    }
}

// The dots of row r: random colours, or the image map's row (repeated along the row).
void fill_dots(StereoRun& run, int r) {
    const AutoStereo& a = autostereo;
    if (a.image_map != 0 && a.dot_map_width > 0 && a.dot_map_height > 0) {
        const uint8_t* row = &a.dot_map[(size_t)(r % a.dot_map_height) * a.dot_map_width];
        for (int x = 0; x < run.width; x++) run.dots[x] = row[x % a.dot_map_width];
        return;
    }
    for (int x = 0; x < run.width; x++) run.dots[x] = dot_random15() % run.colours;
}

void draw_target_bars(const StereoRun& run) {
    const StereoValues& v = run.v;
    if (autostereo.target_bars == 0) return;
    const int half = run.count > 0 ? (int)(run.sum / run.count) / 2 : 0;
    int brightest = 1;
    if (run.colours != 2) {
        int best = -1;
        for (int i = 0; i < 256; i++) {
            const int sum = run.palette[i][0] + run.palette[i][1] + run.palette[i][2];
            if (sum > best) best = sum, brightest = i;
        }
    }
    for (int i = run.width / 2; i < run.width / 2 + v.bar_width; i++)
        for (int j = v.bar_row; j < v.bar_row + v.bar_height; j++) {
            engine::put_pixel(i + half, j, brightest);
            engine::put_pixel(i - half, j, brightest);
        }
}

}  // namespace

int make_stereogram() {
    StereoRun run;
    std::memcpy(run.palette, engine::palette.dac, sizeof run.palette);
    dot_random.state = (uint32_t)std::time(nullptr);
    run.width = engine::image.width, run.height = engine::image.height;
    run.colours = engine::image.colours > 0 ? engine::image.colours : 256;
    if (run.width > MAX_STEREO_WIDTH) {
        engine::stop_message(0, "Stereo not allowed with resolution > 2048 pixels wide");
        engine::beep();
        restore_palette(run);
        return 1;
    }
    run.v = stereo_values(run.width, run.height);

    int low = 1 << 30, high = -(1 << 30);
    for (int y = 0; y < run.height; y++) {
        if (engine::check_interrupt() != 0) {
            engine::beep();
            return 1;
        }
        if (y == 20) engine::temporary_message("Getting min and max");
        for (int x = 0; x < run.width; x++) {
            const int d = depth_of(run, x, y);
            if (d < low) low = d;
            if (d > high) high = d;
        }
    }
    engine::clear_temporary_message();
    run.low = low, run.range = high - low + 1;

    run.same.assign((size_t)run.width, 0);
    run.colour.assign((size_t)run.width, 0);
    run.dots.assign((size_t)run.width, 0);
    for (int r = 0; r < run.height; r++) {
        if (engine::check_interrupt() != 0) {
            restore_palette(run);
            return 1;
        }
        fill_dots(run, r);
        stereo_row(run, r);
    }
    draw_target_bars(run);
    restore_palette(run);
    engine::beep();
    return 0;
}

}  // namespace threed
