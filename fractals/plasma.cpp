// Plasma clouds: random midpoint displacement from four random corners, by recursive
// subdivision or pass by pass, in the image's colours or in 16-bit values kept in the
// potential store.
#include <cstdint>

#include "engine/calc.h"
#include "engine/debug_values.h"
#include "engine/disk_video.h"
#include "engine/events.h"
#include "engine/front_end.h"
#include "engine/image.h"
#include "engine/messages.h"
#include "engine/palette.h"
#include "engine/settings.h"
#include "fractals/image_generators.h"
#include "fractals/random15.h"

namespace fractals {

using namespace engine;

namespace {

// Displays here have no hardware palette: every one of the 256 colours is usable.
constexpr int USABLE_COLOURS = 256;
constexpr int MAX_VALUE_16 = 65535;
// The pass algorithm walks the halvings of each side with a stack of positions: one more
// than the deepest pass, which images of up to 65535 pixels keep below 17.
constexpr int HALVING_ROOM = 20;

struct PlasmaState {
    int32_t graininess = 0;        // G: p1 x 8
    int shift = 0;                 // S: scales a displacement down to the value range
    int ceiling = 0;               // M: values stay below it (8-bit) or at most 65535
    int level = 0;                 // recursion level or pass
    int32_t scale = 0;             // L = 320 >> level: displacements shrink with the cells
    bool sixteen_bit = false;      // values in the potential store, colours from their high byte
    int calls = 0;                 // subdivision calls or cell rows, for the event polls
    bool stopped = false;          // an event stopped the drawing
};
PlasmaState plasma;

int value(int x, int y) {
    if (plasma.sixteen_bit) return files::read_disk(x, y) * 256 + files::read_disk(x, y + image.height);
    return get_pixel(x, y);
}

// Writes a value: a border pixel takes a fixed outside colour instead, and 0 (unset) is never
// written.
void write_value(int x, int y, int v) {
    if (fractal_opts.outside >= 0 && (x == 0 || y == 0 || x == image.width - 1 || y == image.height - 1))
        v = fractal_opts.outside;
    if (v < 1) v = 1;
    if (plasma.sixteen_bit) {
        calc.plot(x, y, v < 256 ? 1 : v >> 8);
        files::write_disk(x, y, v >> 8);
        files::write_disk(x, y + image.height, v & 0xFF);
    } else {
        calc.plot(x, y, v);
    }
}

// The value at (x, y): the mean of the two ends plus a random displacement of the cell's scale.
int adjust(int xa, int ya, int x, int y, int xb, int yb) {
    const int64_t q = random15() - 16383;
    int64_t v = ((q * plasma.graininess * plasma.scale) >> plasma.shift) + ((value(xa, ya) + value(xb, yb) + 1) >> 1);
    if (plasma.sixteen_bit) {
        if (v >= MAX_VALUE_16) v = MAX_VALUE_16;
    } else if (v >= plasma.ceiling) {
        v = plasma.ceiling - 1;
    }
    if (v < 1) v = 1;
    write_value(x, y, (int)v);
    return (int)v;
}

// The value at (x, y), or adjust(...) when it is not set yet.
int edge(int xa, int ya, int x, int y, int xb, int yb) {
    const int v = value(x, y);
    return v != 0 ? v : adjust(xa, ya, x, y, xb, yb);
}

// An event stops the drawing; the call counter steps back so that every call still on
// the way out polls again and returns.
bool poll_due(int every) {
    if (plasma.stopped) return true;
    if (plasma.calls++ % every == 0 && check_interrupt() != 0) {
        plasma.calls--;
        plasma.stopped = true;
    }
    return plasma.stopped;
}

void subdivide(int x1, int y1, int x2, int y2) {
    if (poll_due(128)) return;
    if (x2 - x1 < 2 && y2 - y1 < 2) return;
    plasma.level++;
    plasma.scale = 320 >> plasma.level;
    const int x = (x1 + x2) >> 1, y = (y1 + y2) >> 1;
    const int t = edge(x1, y1, x, y1, x2, y1);
    const int r = edge(x2, y1, x2, y, x2, y2);
    const int b = edge(x1, y2, x, y2, x2, y2);
    const int l = edge(x1, y1, x1, y, x1, y2);
    if (value(x, y) == 0) write_value(x, y, (t + r + b + l + 2) >> 2);
    subdivide(x1, y1, x, y);
    subdivide(x, y1, x2, y);
    subdivide(x, y, x2, y2);
    subdivide(x1, y, x, y2);
    plasma.level--;
}

// The intervals of [first, last] after `depth` halvings, left to right: each interval
// [a, c] splits at (a + c) >> 1. The stack holds the right ends still to come.
struct Halving {
    int depth = 0;
    int left = 0;                  // left end of the next interval
    int count = 0;
    int end[HALVING_ROOM]{};
    int end_depth[HALVING_ROOM]{};
};

void halving_start(Halving& h, int first, int last, int depth) {
    h.depth = depth, h.left = first, h.count = 1;
    h.end[0] = last, h.end_depth[0] = 0;
}

// The next interval [a, c]; false when none is left.
bool halving_next(Halving& h, int* a, int* c) {
    if (h.count == 0) return false;
    while (h.end_depth[h.count - 1] < h.depth) {
        const int top = h.count - 1;
        const int mid = (h.left + h.end[top]) >> 1;
        const int d = ++h.end_depth[top];
        h.end[h.count] = mid, h.end_depth[h.count] = d;
        h.count++;
    }
    *a = h.left;
    *c = h.end[--h.count];
    h.left = *c;
    return true;
}

// Pass k: the cells of the grid halved k - 1 times, so that their midpoints are the points
// of the k-th halving; the right and bottom edges first, which the next cells share.
void draw_pass(int k) {
    plasma.level = k;
    plasma.scale = 320 >> k;
    Halving rows, cols;
    halving_start(rows, 0, image.height - 1, k - 1);
    int y1, y2;
    while (halving_next(rows, &y1, &y2)) {
        if (poll_due(16)) return;
        const int y = (y1 + y2) >> 1;
        halving_start(cols, 0, image.width - 1, k - 1);
        int x1, x2;
        while (halving_next(cols, &x1, &x2)) {
            const int x = (x1 + x2) >> 1;
            const int r = edge(x2, y1, x2, y, x2, y2);
            const int b = edge(x1, y2, x, y2, x2, y2);
            if (value(x, y) == 0) {
                const int t = edge(x1, y1, x, y1, x2, y1);
                const int l = edge(x1, y1, x1, y, x1, y2);
                write_value(x, y, (r + b + t + l + 2) >> 2);
            }
        }
    }
}

void draw_passes() {
    const int longest = image.width > image.height ? image.width - 1 : image.height - 1;
    draw_pass(1);
    for (int k = 1; !plasma.stopped && k < HALVING_ROOM - 1 && longest >= (1 << k); k++) {
        if (check_interrupt() != 0) {
            plasma.stopped = true;
            break;
        }
        draw_pass(k + 1);
    }
}

}  // namespace

void set_plasma_palette() {
    static const int red[3] = {63, 0, 0}, green[3] = {0, 63, 0}, blue[3] = {0, 0, 63};
    for (int k = 0; k < 3; k++) palette.dac[0][k] = 0;
    for (int i = 1; i <= 85; i++)
        for (int k = 0; k < 3; k++) {
            palette.dac[i][k] = (uint8_t)((green[k] * i + blue[k] * (86 - i)) / 85);
            palette.dac[85 + i][k] = (uint8_t)((red[k] * i + green[k] * (86 - i)) / 85);
            palette.dac[170 + i][k] = (uint8_t)((blue[k] * i + red[k] * (86 - i)) / 85);
        }
    rebuild_display();
    repaint_whole_image();
}

int plasma_draw() {
    FractalOptions& o = fractal_opts;
    const int colours = image.colours;
    if (colours < 4) {
        stop_message(0, "Plasma Clouds can currently only be run in a 4-or-more-color video\n"
                        "mode (and color-cycled only on VGA adapters [or EGA adapters in their\n"
                        "640x350x16 mode]).");
        return -1;
    }
    plasma = PlasmaState{};
    const double p1 = o.params[0];
    plasma.graininess = p1 <= 0 ? 16 : p1 >= 100 ? 800 : (int32_t)(p1 * 8);
    apply_seed_rule(o.params[2]);

    if (o.params[3] != 0) {
        plasma.sixteen_bit = files::start_potential_disk() == 0;
        if (!plasma.sixteen_bit) o.params[3] = 0;
    }
    if (colours == 256 && !run_opts.map_loaded) set_plasma_palette();

    if (plasma.sixteen_bit) {
        plasma.shift = 10;
        plasma.ceiling = MAX_VALUE_16;
    } else {
        plasma.shift = colours == 4 ? 24 : colours <= 16 ? 22 : 18;
        plasma.ceiling = colours < USABLE_COLOURS ? colours : USABLE_COLOURS;
    }

    const int w = image.width - 1, h = image.height - 1;
    const int corner_x[4] = {0, w, w, 0}, corner_y[4] = {0, 0, h, h};
    for (int i = 0; i < 4; i++) {
        int v;
        if (run_opts.debugflag == DEBUG_PLASMA_FLAT_CORNERS) {
            v = 1;
        } else if (plasma.sixteen_bit) {
            const int r1 = random15();
            v = ((r1 << 1) | (random15() & 1)) & 0xFFFF;
        } else {
            v = ((random15() / plasma.ceiling) * (plasma.ceiling - 1) >> (plasma.shift - 11)) + 1;
        }
        write_value(corner_x[i], corner_y[i], v);
    }

    if (o.params[1] == 0) {
        plasma.level = 0;
        subdivide(0, 0, w, h);
    } else {
        draw_passes();
    }
    return plasma.stopped ? 1 : 0;
}

}  // namespace fractals
