// What the front-end logic asks of the main window: inverting pixels of the picture it shows
// (the zoom box and the zoom-bar preview), mouse capture and the menu's check and gray marks.
// The Qt binding fills this table when it creates the main window; tests fill it with
// recorders. A null entry does nothing.
#pragma once

namespace win {

struct MainView {
    // Invert the pixels of the rectangle at (x, y) with the given extents in window pixels;
    // negative extents reach left of x or above y. Drawing the same rectangle twice restores
    // the picture. Only the shown copy changes, never the engine's display bitmap.
    void (*invert_rect)(int x, int y, int width, int height);
    // Invert the one-pixel outline of the rectangle left..right-1, top..bottom-1.
    void (*invert_outline)(int left, int top, int right, int bottom);
    // Hold (or release) every mouse event for the main window while a button is down.
    void (*capture_mouse)(bool on);
    // Check or uncheck, enable or gray a main-menu item by its command number.
    void (*check_menu_item)(int command, bool checked);
    void (*enable_menu_item)(int command, bool enabled);
};
extern MainView main_view;

}  // namespace win
