// The image buffer: the colour-index store and the 24-bit display bitmap, and the pixel
// access every image producer uses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

constexpr int MIN_IMAGE_SIZE = 50;
constexpr int MAX_IMAGE_SIZE = 2048;
constexpr int IMAGE_MARGIN = 60;   // extra rows and columns allocated around the image

struct ImageBuffer {
    int width = 800;               // pixels
    int height = 600;
    int colours = 256;             // number of colours
    int colour_mask = 255;         // colours - 1
    int stride = 0;                // cells per store row: width rounded up to 4, + 60
    int rows = 0;                  // rows allocated: height + 60
    int bitmap_row_bytes = 0;      // bytes per bitmap row, a multiple of 4
    std::vector<uint16_t> store;   // colour-index store, rows top-down
    std::vector<uint8_t> bitmap;   // display bitmap: blue, green, red; rows bottom-up
    std::vector<uint8_t> stale_rows;  // per row: written since the bitmap was last brought up to date
    bool any_stale = false;
    // Scratch cells for a drawing mode that keeps a state per pixel (solid guessing), one per
    // pixel. Allocated with the image, so that drawing does not wait for fresh memory.
    std::vector<uint16_t> work_plane;
    int put_count = 0;             // put_pixel calls since the last refresh test
    long last_refresh = 0;         // wall-clock second of the last refresh
    bool pixel_by_pixel = false;   // refresh on every pixel
    bool zoom_dragging = false;    // a zoom box is being dragged: no refresh
};
extern ImageBuffer image;

// Allocate the buffers zero-filled for a width x height image (sizes clamped to 50..2048).
int allocate_image(int width, int height);
void clear_image();

void put_pixel(int x, int y, int colour);
int get_pixel(int x, int y);
void put_row(int row, int first, int last, const uint8_t* colours);
// Columns first..last of a row in one colour (stored as put_row would store it).
void put_run(int row, int first, int last, int colour);
void get_row(int row, int first, int last, uint16_t* out);
// Bring the display bitmap up to date with the store: the rows written since the last time.
void sync_display();
// sync_display, then ask the front end to repaint the rows it brought up to date.
void show_changed_rows();
// The display bitmap, up to date: what painting, the clipboard, printing and export show.
const uint8_t* display_bitmap();
// Recompute the whole display bitmap from the store (after a palette change).
void rebuild_display();

// The stored colour of a pixel with all 16 bits (for tests and savers that need it).
inline int stored_colour(int x, int y) { return image.store[(size_t)y * image.stride + x]; }

}  // namespace engine
