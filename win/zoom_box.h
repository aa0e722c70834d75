// The zoom drag: a box with the image's proportions dragged with the left button zooms into
// it on release; dragged with the right button it zooms out by the same ratio about the
// current centre. The main window calls these from its mouse handlers.
#pragma once

namespace win {

constexpr int MIN_ZOOM_BOX = 5;  // a box this small (pixels) in either direction does nothing

struct ZoomDrag {
    bool active = false;
    // Window pixels: left/top is the anchor, right/bottom the moving corner.
    int left = 0, top = 0, right = 0, bottom = 0;
    int draw_style = 2;          // the box is drawn by inverting the pixels inside it
};
extern ZoomDrag zoom_drag;

// Left or right button down in the main window; with Shift the box starts at (0, 0).
void begin_zoom_drag(int x, int y, bool shift);
// Mouse move while the drag is active.
void track_zoom_drag(int x, int y);
// Left (in) or right (out) button up while the drag is active.
void finish_zoom_in(int x, int y);
void finish_zoom_out(int x, int y);
bool zoom_drag_active();

}  // namespace win
