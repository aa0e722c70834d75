// The coordinate box: a small modeless window that shows the plane coordinates under the
// mouse pointer in rectangular, polar or pixel form, with its "&Options" menu.
#pragma once

#include <string>

namespace win {

struct CoordinateBox {
    bool open = false;
    bool close_request = false;  // destroyed by close_pending_tools
    int mode = 2002;             // ITEM_POLAR, ITEM_RECTANGULAR or ITEM_PIXEL
    int unit = 2005;             // ITEM_RADIANS, ITEM_DEGREES or ITEM_GRAD (polar only)
    bool applying_position = false;  // moving to the stored position: the move stores nothing
};
extern CoordinateBox coordinate_box;

// Mouse move in the main window (also during a drag): the values at the pointer.
void show_pointer_coordinates(int x, int y);
// Command 1002, and start-up when "CoordinateBoxOpen" is stored as true.
void toggle_coordinate_box();
bool coordinate_box_open();

// The two shown values for the pointer at column c, row r, in a mode and unit.
struct CoordinateTexts {
    std::string first, second;
};
CoordinateTexts format_coordinates(int mode, int unit, int c, int r);
// The labels beside the values: "|z|" and "Ø" in polar mode, else "x" and "y".
const char* first_label(int mode);
const char* second_label(int mode);

// What the window reports.
void coordinate_box_command(int command);  // an item of its menu was chosen
void coordinate_box_moved(int x, int y);   // its frame's top-left corner, screen pixels
void coordinate_box_close_requested();     // its close box or system menu
void coordinate_box_destroyed();

}  // namespace win
