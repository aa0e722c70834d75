// What the command logic asks of the main window besides the main-view table: placing and
// sizing it, the scroll bars, repaint requests, its own message boxes and the clipboard. The
// Qt binding fills this table when it creates the main window; tests fill it with recorders.
// A null entry does nothing (a null message box answers "No" / OK).
#pragma once

namespace win {

// The front end's own message boxes (caption "Morvalen For Windows").
enum WindowMessageKind : int {
    WINDOW_MESSAGE_QUIT = 0,   // "Do you want to Quit?": Yes/No, No the default, warning icon
    WINDOW_MESSAGE_INFO = 1,   // a plain message with OK
};

struct WindowOps {
    // Give the main window's picture area the image size, centre the window on the screen and
    // show it normally.
    void (*center_window)();
    // Show or hide both scroll bars.
    void (*show_scroll_bars)(bool shown);
    // Move a scroll bar's thumb (0..100).
    void (*set_scroll_position)(bool vertical, int position);
    // Request a repaint of the whole client area, with or without erasing it first.
    void (*invalidate)(bool erase);
    // Mark the whole client area painted (no paint follows).
    void (*validate)();
    // A message box of the given kind: 1 for Yes or OK, 0 for No.
    int (*message)(int kind, const char* text);
    // Put the displayed image on the clipboard.
    void (*copy_to_clipboard)();
};
extern WindowOps window_ops;

}  // namespace win
