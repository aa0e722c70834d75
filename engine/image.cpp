// The image buffer and the pixel writer and readers every image producer goes through.
#include "engine/image.h"

#include <cstring>
#include <ctime>

#include "engine/events.h"
#include "engine/palette.h"
#include "engine/settings.h"

namespace engine {

ImageBuffer image;

int allocate_image(int width, int height) {
    auto clamp = [](int v) { return v < MIN_IMAGE_SIZE ? MIN_IMAGE_SIZE : v > MAX_IMAGE_SIZE ? MAX_IMAGE_SIZE : v; };
    image.width = clamp(width);
    image.height = clamp(height);
    image.stride = ((image.width + 3) & ~3) + IMAGE_MARGIN;
    image.rows = image.height + IMAGE_MARGIN;
    image.bitmap_row_bytes = (image.stride * 3 + 3) & ~3;
    image.store.assign((size_t)image.stride * image.rows, 0);
    image.bitmap.assign((size_t)image.bitmap_row_bytes * image.rows, 0);
    image.work_plane.assign((size_t)image.width * image.height, 0);
    return 0;
}

void clear_image() {
    if (image.store.empty()) allocate_image(image.width, image.height);
    std::fill(image.store.begin(), image.store.end(), 0);
    std::fill(image.bitmap.begin(), image.bitmap.end(), 0);
}

// Bitmap rows are stored bottom-up: image row y is bitmap row rows - 1 - y.
static inline uint8_t* bitmap_cell(int x, int y) {
    return &image.bitmap[(size_t)(image.rows - 1 - y) * image.bitmap_row_bytes + (size_t)x * 3];
}

static inline void store_cell(int x, int y, int colour) {
    image.store[(size_t)y * image.stride + x] = (uint16_t)colour;
    display_colour(colour, bitmap_cell(x, y));
}

void put_pixel(int x, int y, int colour) {
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) return;
    int maxit = fractal_opts.maxit;
    if (colour > maxit) colour = palette.true_colour ? maxit : colour > 254 ? 255 : colour;
    store_cell(x, y, colour);
    // Refresh about every two seconds, testing the clock only every 61st pixel.
    if (++image.put_count >= 61 || image.pixel_by_pixel) {
        image.put_count = 0;
        long now = (long)std::time(nullptr);
        if ((now > image.last_refresh + 2 || image.pixel_by_pixel) && !image.zoom_dragging) {
            if (window.invalidate) window.invalidate();
            image.last_refresh = now;
        }
    }
}

int get_pixel(int x, int y) {
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) return 0;
    return image.store[(size_t)y * image.stride + x] & 0xFF;
}

static bool run_inside(int row, int first, int last) {
    return row >= 0 && row < image.height && first >= 0 && first < image.width && last < image.width;
}

// The display bytes of the 256 colours for long runs, four per colour (the fourth is padding).
// Kept from one long run to the next while the palette and the inside colour stay the same;
// a true-colour table is looked up afresh every time.
struct ShownColours {
    uint8_t bgr[256][4];
    uint8_t dac[256][3];
    int maxit = -1, inside = 0;
    bool kept = false;
};
static ShownColours shown_colours;

static const uint8_t (*shown_table())[4] {
    ShownColours& t = shown_colours;
    const bool keep = !(palette.true_colour && palette.true_table);
    if (keep && t.kept && t.maxit == fractal_opts.maxit && t.inside == fractal_opts.inside &&
        std::memcmp(t.dac, palette.dac, sizeof t.dac) == 0)
        return t.bgr;
    for (int c = 0; c < 256; c++) display_colour(c, t.bgr[c]);
    std::memcpy(t.dac, palette.dac, sizeof t.dac);
    t.maxit = fractal_opts.maxit, t.inside = fractal_opts.inside, t.kept = keep;
    return t.bgr;
}

void put_row(int row, int first, int last, const uint8_t* colours) {
    if (!run_inside(row, first, last)) return;
    uint16_t* cell = &image.store[(size_t)row * image.stride + first];
    uint8_t* bgr = bitmap_cell(first, row);
    const int count = last - first + 1;
    if (count < 256) {
        for (int i = 0; i < count; i++, bgr += 3) display_colour(cell[i] = colours[i], bgr);
        return;
    }
    // Long runs (the filling drawing modes write whole rows): the 256 colours looked up once.
    // Each pixel is stored as four bytes, the fourth overwritten by the next pixel.
    const uint8_t(*shown)[4] = shown_table();
    for (int i = 0; i < count - 1; i++, bgr += 3) std::memcpy(bgr, shown[cell[i] = colours[i]], 4);
    std::memcpy(bgr, shown[cell[count - 1] = colours[count - 1]], 3);
}

void put_run(int row, int first, int last, int colour) {
    if (!run_inside(row, first, last)) return;
    const uint8_t c = (uint8_t)colour;
    uint8_t shown[3];
    display_colour(c, shown);  // looked up once for the whole run
    uint16_t* cell = &image.store[(size_t)row * image.stride + first];
    uint8_t* bgr = bitmap_cell(first, row);
    for (int i = 0; i <= last - first; i++, bgr += 3) {
        cell[i] = c;
        bgr[0] = shown[0], bgr[1] = shown[1], bgr[2] = shown[2];
    }
}

void put_row_again(int to, int from, int first, int last, const uint8_t* colours) {
    if (to == from || !run_inside(to, first, last)) return;
    if (!run_inside(from, first, last)) {
        put_row(to, first, last, colours);
        return;
    }
    const int count = last - first + 1;
    uint16_t* cell = &image.store[(size_t)to * image.stride + first];
    const uint16_t* source = &image.store[(size_t)from * image.stride + first];
    uint8_t* bgr = bitmap_cell(first, to);
    const uint8_t* source_bgr = bitmap_cell(first, from);
    if (count > 8) {
        std::memcpy(cell, source, (size_t)count * sizeof(uint16_t));
        std::memcpy(bgr, source_bgr, (size_t)count * 3);
        return;
    }
    for (int i = 0; i < count; i++) cell[i] = source[i];  // short runs: no library calls
    for (int i = 0; i < 3 * count; i++) bgr[i] = source_bgr[i];
}

void get_row(int row, int first, int last, uint16_t* out) {
    if (!run_inside(row, first, last)) return;
    for (int x = first; x <= last; x++) out[x - first] = (uint16_t)get_pixel(x, row);
}

void rebuild_display() {
    for (int y = 0; y < image.height; y++)
        for (int x = 0; x < image.width; x++)
            display_colour(image.store[(size_t)y * image.stride + x], bitmap_cell(x, y));
}

}  // namespace engine
