// Show dot: a small triangle marks the pixel being computed. The pixels under it are saved
// before it is drawn and put back once the pixel is done, so the image is unchanged.
#include <chrono>
#include <thread>

#include "engine/calc.h"
#include "engine/drawing_modes.h"
#include "engine/image.h"
#include "engine/palette.h"
#include "engine/settings.h"

namespace engine {

namespace {

constexpr int SAVE_LIMIT = 2048;   // cells the marker may cover (with its bookkeeping)

struct ShowDot {
    int (*pixel)() = nullptr;      // the pixel routine the dot wraps
    int size = -1;                 // side of the triangle, -1 a single pixel
    int colour = 15;
    int saved_x[SAVE_LIMIT], saved_y[SAVE_LIMIT], saved_colour[SAVE_LIMIT];
    int saved = 0;
};
ShowDot dot;

int palette_sum(int i) { return palette.dac[i][0] + palette.dac[i][1] + palette.dac[i][2]; }

int brightest() {
    int best = 0;
    for (int i = 1; i < image.colours; i++)
        if (palette_sum(i) > palette_sum(best)) best = i;
    return best;
}

int darkest() {
    int best = 0;
    for (int i = 1; i < image.colours; i++)
        if (palette_sum(i) < palette_sum(best)) best = i;
    return best;
}

// A medium grey-like entry: a middling sum with the most even components.
int medium() {
    int best = -1, best_spread = 1000;
    for (int i = 0; i < image.colours; i++) {
        const int sum = palette_sum(i);
        if (sum < 80 || sum > 150) continue;
        int lo = 63, hi = 0;
        for (int k = 0; k < 3; k++) {
            if (palette.dac[i][k] < lo) lo = palette.dac[i][k];
            if (palette.dac[i][k] > hi) hi = palette.dac[i][k];
        }
        if (hi - lo < best_spread) best_spread = hi - lo, best = i;
    }
    if (best < 0) best = image.colours == 2 ? 1 : 7;
    return best;
}

// Draw the marker at the current pixel, pointing into the work area from its nearest edges.
void draw_marker() {
    const Calc& c = calc;
    const int x = c.cur_col, y = c.cur_row;
    const int sx = x - c.xxstart <= c.xxstop - x ? 1 : -1;
    const int sy = y - c.yystart <= c.yystop - y ? 1 : -1;
    const int n = dot.size < 1 ? 1 : dot.size;
    dot.saved = 0;
    for (int j = 0; j < n; j++)
        for (int i = 0; i + j < n; i++) {
            const int px = x + sx * i, py = y + sy * j;
            if (px < 0 || py < 0 || px >= image.width || py >= image.height || dot.saved >= SAVE_LIMIT) continue;
            dot.saved_x[dot.saved] = px;
            dot.saved_y[dot.saved] = py;
            dot.saved_colour[dot.saved++] = stored_colour(px, py);
            put_pixel(px, py, dot.colour);
        }
}

void remove_marker() {
    for (int k = 0; k < dot.saved; k++) put_pixel(dot.saved_x[k], dot.saved_y[k], dot.saved_colour[k]);
    dot.saved = 0;
}

int show_dot_pixel() {
    draw_marker();
    if (fractal_opts.orbit_delay > 0) std::this_thread::sleep_for(std::chrono::milliseconds(fractal_opts.orbit_delay));
    const int colour = dot.pixel();
    remove_marker();
    // Putting the marker's pixels back may have covered the new pixel or its mirror images.
    if (colour >= 0) calc.symmetry_plot(calc.cur_col, calc.cur_row, colour);
    return colour;
}

}  // namespace

int show_dot_size(int width, int size_option) {
    int size = (int)((long)width * size_option / 1024);
    if (size > 150) size = 150;
    if (size_option == 0 || size <= 0) return -1;
    while ((size + 5) * size + 4 > SAVE_LIMIT) size--;
    return size;
}

int show_dot_colour(char letter, int colour_option) {
    int colour;
    switch (letter) {
    case 'a': case 'b': colour = brightest(); break;
    case 'd': colour = darkest(); break;
    case 'm': colour = medium(); break;
    default: colour = colour_option; break;
    }
    return image.colours > 0 ? colour % image.colours : colour;
}

void prepare_show_dot() {
    if (fractal_opts.showdot < 0 || calc.pixel_routine == nullptr || calc.pixel_routine == show_dot_pixel) return;
    dot.size = show_dot_size(image.width, run_opts.showdot_size);
    dot.colour = show_dot_colour(run_opts.showdot_auto, fractal_opts.showdot);
    dot.pixel = calc.pixel_routine;
    calc.pixel_routine = show_dot_pixel;
}

}  // namespace engine
