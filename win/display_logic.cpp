// The display reset, the paint decision, window sizing and scrolling of the main window.
// Only the display state changes here; the window binding carries out the requests through
// the window-operations table.
#include "win/display_logic.h"

#include <ctime>

#include "engine/events.h"
#include "engine/image.h"
#include "engine/palette.h"
#include "win/colour_cycling.h"
#include "win/commands.h"
#include "win/display.h"
#include "win/main_view.h"
#include "win/window_settings.h"
#include "win/window_ops.h"

namespace win {

// Tracks what the main window may paint and which part of the picture it shows. A reset copies the
// engine's image size, marks the picture as not yet paintable and asks for a repaint, which
// paint_decision answers with black; the first written pixel or show_image then lets later paints
// copy the bitmap. Scroll positions are percentages and the pixel offsets are derived from them,
// so a change of position, client size or image size must be followed by recompute_scroll_offsets.
void reset_display(bool poll) {
    auto& d = display;
    d.image_width = engine::image.width;
    d.image_height = engine::image.height;
    d.bitmap_height = d.image_height;
    d.bitmap_row_width = (d.image_width + 3) & ~3;
    d.paint_state = PAINT_NOT_YET;
    // Prime the refresh throttle of put_pixel: the first test after 61 pixels may refresh.
    engine::image.last_refresh = (long)std::time(nullptr) - 1;
    engine::image.put_count = 0;
    recompute_scroll_offsets();
    if (window_ops.center_window) window_ops.center_window();
    if (d.colours == 2) {
        for (int k = 0; k < 3; k++) engine::palette.dac[0][k] = 0, engine::palette.dac[1][k] = 63;
        load_palette_into_display();
    } else {
        generate_palette(false);
    }
    d.erase_pending = true;
    if (window_ops.invalidate) window_ops.invalidate(true);
    if (poll) engine::poll_events(false);
}

void show_image() {
    display.paint_state = 0;
    if (window_ops.invalidate) window_ops.invalidate(false);
}

void note_pixel_written(int row) {
    // Only the first pixel after a reset changes the state; a negative row is stored as 0, since a
    // value below 0 would keep the image unpaintable.
    if (display.paint_state < 0) display.paint_state = row < 0 ? 0 : row;
}

PaintAction paint_decision(int update_left, int update_top) {
    auto& d = display;
    // The first paint uses up the flag, so a second paint before any pixel is written returns
    // PAINT_NOTHING and leaves the black area alone.
    if (d.erase_pending && d.paint_state < 0) {
        d.erase_pending = false;
        if (d.paint_state == PAINT_BEFORE_RESET) {
            d.paint_state = PAINT_NOT_YET;
            return PAINT_NOTHING;
        }
        return PAINT_BLACK;
    }
    d.erase_pending = false;
    // Left and top are enough to rule out an overlap: with an image 800 pixels wide, an update
    // starting at x = 800 lies wholly to its right.
    if (d.paint_state >= 0 && update_left < d.image_width && update_top < d.image_height) return PAINT_BITMAP;
    return PAINT_NOTHING;
}

void apply_window_sizing() {
    if (display.window_sizing && window_ops.show_scroll_bars) window_ops.show_scroll_bars(false);
}

void toggle_window_sizing() {
    cancel_zoom();
    auto& d = display;
    d.window_sizing = !d.window_sizing;
    if (main_view.check_menu_item) main_view.check_menu_item(1004, d.window_sizing);
    if (d.window_sizing) {
        apply_window_sizing();
    } else if (window_ops.show_scroll_bars) {
        window_ops.show_scroll_bars(true);
    }
    write_setting_flag("WindowSizing", d.window_sizing);
}

void client_resized(int width, int height) {
    cancel_zoom();
    display.client_width = width;
    display.client_height = height;
    recompute_scroll_offsets();
}

static int scroll_offset(int image_size, int client_size, int position) {
    if (client_size >= image_size) return 0;
    // An 800-pixel image in a 600-pixel client at position 50 gives 200 * 50 / 100 = 100; dividing
    // the position first would give 0 for anything below 100.
    int offset = (image_size - client_size) * position / 100;
    return offset > image_size - client_size ? image_size - client_size : offset;
}

void recompute_scroll_offsets() {
    auto& d = display;
    d.scroll_x_offset = scroll_offset(d.image_width, d.client_width, d.scroll_x);
    d.scroll_y_offset = scroll_offset(d.image_height, d.client_height, d.scroll_y);
}

void scroll(bool vertical, int code, int thumb_position) {
    cancel_zoom();
    int& position = vertical ? display.scroll_y : display.scroll_x;
    int p = position;
    switch (code) {
    case SCROLL_LINE_UP: p -= 1; break;
    case SCROLL_LINE_DOWN: p += 1; break;
    case SCROLL_PAGE_UP: p -= 10; break;
    case SCROLL_PAGE_DOWN: p += 10; break;
    case SCROLL_THUMB: p = thumb_position; break;
    default: break;
    }
    p = p < 0 ? 0 : p > 100 ? 100 : p;
    if (p != position) {
        position = p;
        if (window_ops.set_scroll_position) window_ops.set_scroll_position(vertical, p);
        if (window_ops.invalidate) window_ops.invalidate(true);
    }
    recompute_scroll_offsets();
}

}  // namespace win
