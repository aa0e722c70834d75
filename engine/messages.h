// The message layer: stop messages, temporary messages and the busy indicator. Presentation
// is the front end's (a window hook); the results callers act on are fixed here.
#pragma once

namespace engine {

// Stop-message flags.
enum StopFlags : int {
    STOP_LOWER_HALF = 1,
    STOP_CANCEL = 2,     // offer cancelling
    STOP_NO_BEEP = 4,
    STOP_COLOUR2 = 16,
};

// 0 to continue, -1 for cancel (always -1 in batch mode and without a front end).
int stop_message(int flags, const char* text);
// -1: not shown.
int temporary_message(const char* text);
void clear_temporary_message();
// The poll result every 101st call while on, else 0.
int busy_indicator(bool on, const char* text);

}  // namespace engine
