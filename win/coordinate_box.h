// The coordinate box: the plane coordinates under the mouse pointer in rectangular, polar or
// pixel form, in a small modeless window beside the main window.
#pragma once

namespace win {

void show_pointer_coordinates(int x, int y);
void toggle_coordinate_box();
bool coordinate_box_open();

}  // namespace win
