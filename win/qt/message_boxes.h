// The program's message boxes: stop messages (OK, or OK and Cancel), the quit question and
// plain notices, all captioned "Morvalen For Windows".
#pragma once

namespace win::qt {

// A stop message: 0 for OK, -1 for Cancel, Escape or the close box.
int stop_message_box(int flags, const char* text);
// The window's own boxes (win/window_ops.h kinds): 1 Yes or OK, 0 No.
int window_message_box(int kind, const char* text);

}  // namespace win::qt
