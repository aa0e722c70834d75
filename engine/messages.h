// The message layer: stop messages, temporary messages, the busy indicator, the key reader
// and the screen stack. Presentation is the front end's (window hooks); the results callers
// act on are fixed here.
#pragma once

namespace engine {

// Stop-message flags.
enum StopFlags : int {
    STOP_LOWER_HALF = 1, // shown over the current screen: no screen save
    STOP_CANCEL = 2,     // offer cancelling
    STOP_NO_BEEP = 4,
    STOP_COLOUR2 = 16,
};

// 0 to continue, -1 for cancel (always -1 in batch mode and without a front end; 0 instead
// of -1 with debug value 324).
int stop_message(int flags, const char* text);
// -1: not shown (the text goes to the front end's status line, if it has one).
int temporary_message(const char* text);
void clear_temporary_message();
// The poll result every 101st call while on, else 0; off clears the indicator.
int busy_indicator(bool on, const char* text);
// The key reader: a key from the front end's key source; Esc (27) at once when it has none.
int read_key();

// The screen stack brackets every prompt and message; it is 3 deep. Overflowing it, or
// running out of memory for a saved screen, ends the program with exit code 1.
constexpr int SCREEN_STACK_DEPTH = 3;
void save_screen();
void restore_screen();
int screen_stack_depth();
// Tests: make the next saves fail as if memory had run out.
extern bool screen_simulate_no_memory;
// Start of a run: the next stop message creates "stopmsg.txt" afresh.
void reset_stop_message_log();

}  // namespace engine
