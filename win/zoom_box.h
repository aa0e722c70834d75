// The zoom drag: a box with the image's proportions dragged with the mouse; releasing the left
// button zooms into it, the right button zooms out by the same ratio about the centre.
#pragma once

namespace win {

void begin_zoom_drag(int x, int y, bool shift);
void track_zoom_drag(int x, int y);
void finish_zoom_in(int x, int y);
void finish_zoom_out(int x, int y);
bool zoom_drag_active();

}  // namespace win
