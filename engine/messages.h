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
// The key reader's codes: characters as themselves, other keys 1000 + their scan code.
enum ReaderKey : int {
    READER_ESCAPE = 27,
    READER_SPACE = 32,
    READER_F1 = 1059,          // F2 to F10 follow: 1060 to 1068
    READER_HOME = 1071,
    READER_UP = 1072,
    READER_PAGE_UP = 1073,
    READER_LEFT = 1075,
    READER_RIGHT = 1077,
    READER_END = 1079,
    READER_DOWN = 1080,
    READER_PAGE_DOWN = 1081,
    READER_INSERT = 1082,
    READER_DELETE = 1083,
    READER_CTRL_LEFT = 1115,
    READER_CTRL_RIGHT = 1116,
    READER_CTRL_END = 1117,
    READER_CTRL_PAGE_DOWN = 1118,
    READER_CTRL_HOME = 1119,
    READER_CTRL_PAGE_UP = 1132,
    READER_CTRL_UP = 1141,
    READER_CTRL_DOWN = 1145,
};
// The key reader: the key waiting in the front end's key source; Esc (27) at once when none
// is waiting.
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
