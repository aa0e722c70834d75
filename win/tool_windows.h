// What the zoom and coordinate tools ask of their two small windows (the coordinate box and
// the zoom bar): create and destroy them, set a control's text, mark the box's menu items,
// move a window, set the slider. The Qt binding fills this table (win/qt/tool_windows.h);
// tests fill it with recorders. A null entry does nothing (a null create fails).
#pragma once

namespace win {

enum ToolWindow : int {
    COORDINATE_BOX = 0,  // dialog `CoordBox`, caption "Coordinates"
    ZOOM_BAR = 1,        // dialog `ZoomBar`, caption "Zoom"
};

// Control numbers of the two dialogs.
constexpr int CTL_FIRST_VALUE = 1007;   // coordinate box: the two values
constexpr int CTL_SECOND_VALUE = 1008;
constexpr int CTL_FIRST_LABEL = 1009;   // ... and their labels
constexpr int CTL_SECOND_LABEL = 1010;
constexpr int CTL_ZOOM_PERCENT = 3001;  // zoom bar: the percentage

// The coordinate box's menu `CoordBoxMenu` ("&Options").
constexpr int ITEM_POLAR = 2001, ITEM_RECTANGULAR = 2002, ITEM_PIXEL = 2003;
constexpr int ITEM_RADIANS = 2004, ITEM_DEGREES = 2005, ITEM_GRAD = 2006;

struct ToolWindows {
    // Create and show the modeless window beside the main window; false when it cannot be
    // made. The window starts with its template's texts.
    bool (*create)(int tool);
    void (*destroy)(int tool);
    void (*set_text)(int tool, int control, const char* text);
    // Check or uncheck, enable or gray an item of the coordinate box's menu.
    void (*check_item)(int command, bool checked);
    void (*enable_item)(int command, bool enabled);
    // Move the window so that the top-left corner of its frame is at (x, y) on the screen.
    void (*move_to)(int tool, int x, int y);
    // The zoom bar's slider position, -100..100.
    void (*set_slider)(int position);
    // Give the keyboard focus back to the main window.
    void (*focus_main_window)();
    // A message box with a warning icon and the default caption.
    void (*warning_box)(const char* text);
};
extern ToolWindows tool_windows;

}  // namespace win
