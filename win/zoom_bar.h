// The zoom bar: a small modeless window with a vertical slider (-100 "In" at the top .. 100
// "Out" at the bottom) that previews a centred zoom of up to a factor of 100 as a rectangle
// over the picture; applying it zooms there.
#pragma once

namespace win {

constexpr int ZOOM_BAR_MIN = -100, ZOOM_BAR_MAX = 100;

struct ZoomBar {
    bool open = false;
    bool close_request = false;  // destroyed by close_pending_tools
    int value = 0;               // 0: no zoom; negative towards "In", positive towards "Out"
    int centre_x = 0, centre_y = 0;  // preview centre, window pixels
    int left = 0, top = 0, right = 0, bottom = 0;  // the preview rectangle, when value != 0
    bool applying_position = false;  // moving to the stored position: the move stores nothing
};
extern ZoomBar zoom_bar;

// Start-up when "ZoomBoxOpen" is stored as true (a second call closes it).
void open_zoom_bar();
// Take back the preview: value 0, slider and label at 0.
void reset_zoom_bar();
int zoom_bar_value();
// Zoom to the previewed region (nothing when the value is 0), then reset the bar.
void apply_zoom_bar();

// What the slider reports, as scroll-bar codes; `thumb` is the position that comes with the
// thumb codes.
enum SliderCode : int {
    SLIDER_LINE_UP, SLIDER_LINE_DOWN, SLIDER_PAGE_UP, SLIDER_PAGE_DOWN,
    SLIDER_TOP, SLIDER_BOTTOM, SLIDER_THUMB_POSITION, SLIDER_THUMB_TRACK,
};
void zoom_bar_scroll(int code, int thumb);
// A key pressed in the slider: Esc resets (and goes on to the slider's own handling), Enter
// applies (and is used up). True when the key is used up.
bool zoom_bar_key(int key);
void zoom_bar_double_click();        // applies
void zoom_bar_moved(int x, int y);   // its frame's top-left corner, screen pixels
void zoom_bar_close_requested();     // its close box or system menu
void zoom_bar_destroyed();

// The preview rectangle for a value about the preview centre (left, top, right, bottom).
struct PreviewRect {
    int left, top, right, bottom;
};
PreviewRect preview_rectangle(int value);

}  // namespace win
