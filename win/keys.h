// The main window's keys: one table from key to command. Letters act the same with and
// without Shift; keys not in the table are ignored.
#pragma once

#include <cstddef>

namespace win {

// Keys that are not characters (characters are their upper-case codes: 'A', '1').
enum WindowKey : int {
    KEY_TAB = 0x100,
    KEY_ENTER,
    KEY_ESCAPE,
    KEY_INSERT,
    KEY_DELETE,
    KEY_F1,
    KEY_PAD_PLUS,
    KEY_PAD_MINUS,
};

enum KeyAction : int {
    KEY_COMMAND,        // the command with its extra parameter, as from the menu
    KEY_ASK_QUIT,       // "Do you want to Quit?"
    KEY_RANDOM_COLOURS, // toggle the colour dialog's random choice, then the command
};

struct KeyRow {
    int key;
    int ctrl;           // -1 either, 0 without Ctrl, 1 with Ctrl
    KeyAction action;
    int command;
    int extra;
};
extern const KeyRow key_table[];
extern const size_t key_table_size;

// The row for a key, nullptr when it is ignored.
const KeyRow* find_key(int key, bool ctrl);
// A key-down message of the main window: true when the key was in the table.
bool key_down(int key, bool ctrl);

// The key source of the engine's key reader (engine/front_end.h read_key): a key the table
// does not take is kept in its key-reader code (engine/messages.h ReaderKey), oldest first;
// when KEY_SOURCE_SIZE keys wait, the oldest gives way. Keeping a key sets no flag, so a
// calculation goes on; only a routine that reads keys (the ants) sees it.
constexpr int KEY_SOURCE_SIZE = 16;
void keep_key(int reader_code);
// The oldest waiting key, taken from the source; 0 when none waits.
int take_key();
void drop_keys();

}  // namespace win
