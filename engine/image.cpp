// The image buffer and the pixel writer and readers every image producer goes through.
// Writers fill the colour-index store and mark the rows they touch; the display bitmap is
// brought up to date from the store when it is to be shown (before a repaint, at the end of
// an image, on a palette change), so a pixel written many times is converted once.
#include "engine/image.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>

#include <unistd.h>

#include "engine/events.h"
#include "engine/geometry.h"
#include "engine/messages.h"
#include "engine/palette.h"
#include "engine/pixel_writer.h"
#include "engine/settings.h"

namespace engine {

ImageBuffer image;

// The buffer shapes of a width x height image.
struct Layout {
    int width, height, stride, rows, bitmap_row_bytes;
    size_t store_cells, bitmap_bytes, plane_cells;
};

static Layout layout_for(int width, int height) {
    auto clamp = [](int v) { return v < MIN_IMAGE_SIZE ? MIN_IMAGE_SIZE : v > MAX_IMAGE_SIZE ? MAX_IMAGE_SIZE : v; };
    Layout l;
    l.width = clamp(width), l.height = clamp(height);
    l.stride = ((l.width + 3) & ~3) + IMAGE_MARGIN;
    l.rows = l.height + IMAGE_MARGIN;
    l.bitmap_row_bytes = (l.stride * 3 + 3) & ~3;
    l.store_cells = (size_t)l.stride * l.rows;
    l.bitmap_bytes = image.keep_display ? (size_t)l.bitmap_row_bytes * l.rows : 0;
    // Solid guessing, the only user of the work plane, draws only images the grid covers.
    l.plane_cells = l.width <= GRID_SIZE && l.height <= GRID_SIZE ? (size_t)l.width * l.height : 0;
    return l;
}

size_t image_bytes(int width, int height) {
    const Layout l = layout_for(width, height);
    return l.store_cells * sizeof(uint16_t) + l.bitmap_bytes + l.plane_cells * sizeof(uint16_t) + (size_t)l.rows;
}

size_t image_memory_ceiling = 0;

static size_t physical_memory() {
#if defined(_SC_PHYS_PAGES) && defined(_SC_PAGESIZE)
    const long pages = sysconf(_SC_PHYS_PAGES), page = sysconf(_SC_PAGESIZE);
    if (pages > 0 && page > 0) return (size_t)pages * (size_t)page;
#endif
    return SIZE_MAX;
}

int allocate_image(int width, int height) {
    const Layout l = layout_for(width, height);
    const size_t ceiling = image_memory_ceiling != 0 ? image_memory_ceiling : physical_memory();
    // The new buffers are had in full before the old ones go, so a refusal changes nothing.
    CellBlock<uint16_t> store;
    CellBlock<uint8_t> bitmap;
    if (image_bytes(width, height) > ceiling || !store.allocate(l.store_cells) || !bitmap.allocate(l.bitmap_bytes)) {
        char text[160];
        std::snprintf(text, sizeof text,
                      "Allocating %zu Bytes of far memory failed.\nAlternate disk space is also insufficient. Goodbye",
                      image_bytes(width, height));
        stop_message(0, text);
        return -1;
    }
    image.store.swap(store);
    image.bitmap.swap(bitmap);
    image.width = l.width, image.height = l.height;
    image.stride = l.stride, image.rows = l.rows, image.bitmap_row_bytes = l.bitmap_row_bytes;
    image.stale_rows.assign((size_t)image.rows, 0);
    image.any_stale = false;
    // Solid guessing writes every cell of the plane before it reads one: no fill here.
    decltype(image.work_plane) plane;
    plane.resize(l.plane_cells);
    image.work_plane.swap(plane);
    image.fresh = true;
    image.allocations++;
    return 0;
}

void clear_image() {
    // Fresh buffers are zero already: writing them would only take the memory early.
    if (!image.fresh) {
        image.store.clear();
        image.bitmap.clear();
    }
    std::fill(image.stale_rows.begin(), image.stale_rows.end(), 0);
    image.any_stale = false;
}

// Bitmap rows are stored bottom-up: image row y is bitmap row rows - 1 - y.
static inline uint8_t* bitmap_cell(int x, int y) {
    return &image.bitmap[(size_t)(image.rows - 1 - y) * image.bitmap_row_bytes + (size_t)x * 3];
}

static inline void mark_stale(int row) {
    image.stale_rows[row] = 1;
    image.any_stale = true;
    image.fresh = false;
}

// The clock is tested only here: every 61st pixel written.
void refresh_after_puts() {
    image.put_count = 0;
    long now = (long)std::time(nullptr);
    if ((now > image.last_refresh + 2 || image.pixel_by_pixel) && !image.zoom_dragging) {
        if (front_end.repaint) show_changed_rows();
        image.last_refresh = now;
    }
}

void put_pixel(int x, int y, int colour) { write_pixel(x, y, colour); }

int get_pixel(int x, int y) {
    if (x < 0 || y < 0 || x >= image.width || y >= image.height) return 0;
    return image.store[(size_t)y * image.stride + x] & 0xFF;
}

static bool run_inside(int row, int first, int last) {
    return row >= 0 && row < image.height && first >= 0 && first < image.width && last < image.width;
}

// The display bytes of the 256 colours, four per colour (the fourth is padding). Kept from one
// conversion to the next while the palette and the inside colour stay the same; a true-colour
// table is looked up afresh every time.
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
    for (int i = 0; i <= last - first; i++) cell[i] = colours[i];
    mark_stale(row);
}

void put_run(int row, int first, int last, int colour) {
    if (!run_inside(row, first, last)) return;
    std::fill_n(&image.store[(size_t)row * image.stride + first], last - first + 1, (uint8_t)colour);
    mark_stale(row);
}

void get_row(int row, int first, int last, uint16_t* out) {
    if (!run_inside(row, first, last)) return;
    for (int x = first; x <= last; x++) out[x - first] = (uint16_t)get_pixel(x, row);
}

// One row of the bitmap from the store. Colours above 255 (the true-colour palette's) are
// looked up one by one.
static void convert_row(int y, const uint8_t (*shown)[4]) {
    const uint16_t* cell = &image.store[(size_t)y * image.stride];
    uint8_t* bgr = bitmap_cell(0, y);
    const int last = image.width - 1;
    for (int x = 0; x < last; x++, bgr += 3) {
        if (cell[x] < 256) std::memcpy(bgr, shown[cell[x]], 4);  // the fourth byte is the next pixel's
        else display_colour(cell[x], bgr);
    }
    if (cell[last] < 256) std::memcpy(bgr, shown[cell[last]], 3);
    else display_colour(cell[last], bgr);
}

// Converts the stale rows; the first and last converted row, or -1 and -1 when none was.
static void convert_stale_rows(int& first, int& last) {
    first = last = -1;
    if (!image.any_stale) return;
    if (image.bitmap.empty()) {
        // Nothing is shown: the rows need no conversion.
        std::fill(image.stale_rows.begin(), image.stale_rows.end(), 0);
        image.any_stale = false;
        return;
    }
    const uint8_t(*shown)[4] = shown_table();
    for (int y = 0; y < image.height; y++)
        if (image.stale_rows[y]) {
            convert_row(y, shown);
            image.stale_rows[y] = 0;
            if (first < 0) first = y;
            last = y;
        }
    image.any_stale = false;
}

void sync_display() {
    int first, last;
    convert_stale_rows(first, last);
}

void show_changed_rows() {
    int first, last;
    convert_stale_rows(first, last);
    if (first >= 0) repaint_image(0, first, image.width - 1, last);
}

const uint8_t* display_bitmap() {
    sync_display();
    return image.bitmap.data();
}

void rebuild_display() {
    if (image.bitmap.empty()) return;
    image.fresh = false;
    const uint8_t(*shown)[4] = shown_table();
    for (int y = 0; y < image.height; y++) {
        convert_row(y, shown);
        image.stale_rows[y] = 0;
    }
    image.any_stale = false;
}

}  // namespace engine
