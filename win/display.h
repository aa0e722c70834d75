// The main window's display state: what the window procedure, painting, the zoom tools, the
// clipboard and printing share about the window and the picture it shows.
#pragma once

namespace win {

constexpr int PAINT_BEFORE_RESET = -2;  // before the first display reset
constexpr int PAINT_NOT_YET = -1;       // after a display reset, until a pixel is written

struct Display {
    int image_width = 800, image_height = 600;  // pixels (the engine's image size)
    int bitmap_row_width = 800;    // image width rounded up to a multiple of 4
    int bitmap_height = 600;       // rows of the display bitmap
    int client_width = 2000, client_height = 2000;  // last size the window reported
    int scroll_x = 0, scroll_y = 0;               // scroll positions 0..100
    int scroll_x_offset = 0, scroll_y_offset = 0; // pixels, derived from the positions
    int paint_state = PAINT_BEFORE_RESET;         // >= 0: the image may be painted
    bool erase_pending = false;    // the next paint clears the image area to black
    int colours = 256;             // 2, 16 or 256
    int usable_colours = 256;
    int device_palette_size = -1;  // -1: the display reports no count
    bool palette_display = false;  // no hardware palette here
    int pixel_by_pixel = 0;        // 0 off, 2 on
    bool window_sizing = true;     // item 1004: the window follows the image size
};
extern Display display;

}  // namespace win
