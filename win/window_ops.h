// What the command logic asks of the main window besides the main-view table: placing and
// sizing it, the scroll bars, repaint requests, its own message boxes and the clipboard. The
// Qt binding fills this table when it creates the main window; tests fill it with recorders.
// A null entry does nothing (a null message box answers "No" / OK).
#pragma once

#include <cstddef>
#include <cstdint>

namespace win {

// The front end's own message boxes (caption "Morvalen For Windows").
enum WindowMessageKind : int {
    WINDOW_MESSAGE_QUIT = 0,   // "Do you want to Quit?": Yes/No, No the default, warning icon
    WINDOW_MESSAGE_INFO = 1,   // a plain message with OK
    WINDOW_MESSAGE_FILE_ERROR = 2,       // caption "File Error . . .", exclamation icon, OK
    WINDOW_MESSAGE_SAVE_CANCELLED = 3,   // caption "Save Cancelled", OK only
    WINDOW_MESSAGE_NO_MEMORY = 4,        // error icon, OK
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
    // Put a packed bitmap (the 40-byte image header, then the bitmap's rows bottom-up) on the
    // clipboard as an image, with the 1032-byte palette block where the clipboard carries
    // one. False when the window system could not take the memory for it.
    bool (*put_on_clipboard)(const uint8_t* packed, size_t bytes, const uint8_t* palette, size_t palette_bytes);
};
extern WindowOps window_ops;

}  // namespace win
