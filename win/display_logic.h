// The main window's picture: the display reset at every fresh image, the paint decision
// (black, nothing or the display bitmap), window sizing and the scroll offsets.
#pragma once

namespace win {

// What a paint message draws.
enum PaintAction : int {
    PAINT_NOTHING = 0,   // only validate
    PAINT_BLACK = 1,     // fill the image rectangle with black
    PAINT_BITMAP = 2,    // copy the display bitmap 1:1 to the client origin
};

// Prepare the window for a new image of the engine's current size; with poll, one poll of
// the events follows.
void reset_display(bool poll);
// The image may be painted: paint state 0 and a repaint without erase.
void show_image();
// A pixel of the given row was written: the window becomes paintable.
void note_pixel_written(int row);
// The paint decision for an update rectangle whose left and top edges are given.
PaintAction paint_decision(int update_left, int update_top);

// Window sizing: hide the scroll bars while it is on.
void apply_window_sizing();
void toggle_window_sizing();

// The client area was resized.
void client_resized(int width, int height);

// Scroll codes of a scroll message.
enum ScrollCode : int {
    SCROLL_LINE_UP = 0,
    SCROLL_LINE_DOWN = 1,
    SCROLL_PAGE_UP = 2,
    SCROLL_PAGE_DOWN = 3,
    SCROLL_THUMB = 4,     // position given with the message
    SCROLL_OTHER = 5,
};
// A scroll message for the horizontal or vertical bar.
void scroll(bool vertical, int code, int thumb_position);
// The offsets from the positions, the image size and the client size.
void recompute_scroll_offsets();

}  // namespace win
