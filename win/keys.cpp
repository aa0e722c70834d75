// The key table of the main window. A key sends its command like the menu item does.
#include "win/keys.h"

#include <iterator>

#include "win/colour_cycling.h"
#include "win/commands.h"

namespace win {

// key, Ctrl, action, command, extra
const KeyRow key_table[] = {
    {KEY_TAB, -1, KEY_COMMAND, CMD_STATUS, 0},
    {KEY_ENTER, -1, KEY_ASK_QUIT, 0, 0},
    {KEY_ESCAPE, -1, KEY_ASK_QUIT, 0, 0},
    {KEY_INSERT, -1, KEY_COMMAND, CMD_RESET_ALL, 0},
    {KEY_DELETE, -1, KEY_COMMAND, CMD_IMAGE_SIZE, 0},
    {'1', -1, KEY_RANDOM_COLOURS, CMD_COLOURS, 0},
    {'2', -1, KEY_COMMAND, CMD_READ_PAR, 0},
    {'4', -1, KEY_COMMAND, CMD_STRAIGHT_TO_3D, 0},
    {'A', -1, KEY_COMMAND, CMD_STARFIELD, 0},
    {'B', -1, KEY_COMMAND, CMD_SAVE_PAR, 0},
    {'C', 1, KEY_COMMAND, CMD_COPY, 0},
    {'C', 0, KEY_COMMAND, CMD_COLOURS, 0},
    {'I', -1, KEY_COMMAND, CMD_3D_RESTORE, 0},
    {'L', -1, KEY_COMMAND, CMD_LOAD_PALETTE, 0},
    {'O', -1, KEY_COMMAND, CMD_OPEN, 0},
    {'P', -1, KEY_COMMAND, CMD_PRINT, 0},
    {'R', -1, KEY_COMMAND, CMD_STEREOGRAM, 0},
    {'S', -1, KEY_COMMAND, CMD_SAVE_AS, 0},
    {'T', -1, KEY_COMMAND, CMD_FRACTAL_TYPE, 0},
    {'W', -1, KEY_COMMAND, CMD_WRITE_PALETTE, 0},
    {'X', -1, KEY_COMMAND, CMD_BASIC_OPTIONS, 0},
    {'Y', -1, KEY_COMMAND, CMD_EXTENDED_OPTIONS, 0},
    {'Z', -1, KEY_COMMAND, CMD_FRACTAL_PARAMS, 0},
    {KEY_PAD_PLUS, -1, KEY_COMMAND, CMD_COLOUR_CYCLING, 1},
    {KEY_PAD_MINUS, -1, KEY_COMMAND, CMD_COLOUR_CYCLING, 0},
    {KEY_F1, -1, KEY_COMMAND, CMD_HELP_REFERENCE, 0},
};
const size_t key_table_size = std::size(key_table);

// The first matching row wins. A row with ctrl -1 ignores Ctrl, while 'C' has two rows: CMD_COPY
// with Ctrl and CMD_COLOURS without. The pointer refers to the static table, so it stays valid.
const KeyRow* find_key(int key, bool ctrl) {
    // The table holds its letters in upper case only: 'a' (97) becomes 'A' (65).
    if (key >= 'a' && key <= 'z') key -= 'a' - 'A';
    for (const KeyRow& row : key_table)
        if (row.key == key && (row.ctrl < 0 || row.ctrl == (ctrl ? 1 : 0))) return &row;
    return nullptr;
}

namespace {
// A ring of waiting codes: first is the slot of the oldest, the next free slot is (first + count)
// % KEY_SOURCE_SIZE, and count stays within 0..KEY_SOURCE_SIZE.
struct KeySource {
    int codes[KEY_SOURCE_SIZE] = {};
    int first = 0, count = 0;
};
KeySource key_source;
}  // namespace

void keep_key(int reader_code) {
    KeySource& k = key_source;
    // 0 is what take_key returns for an empty source, so it cannot be kept as a key.
    if (reader_code == 0) return;
    // When full, say with first 3 and count 16, slot 3 is given up: first becomes 4, count 15, and
    // the new code lands in (4 + 15) % 16 = 3.
    if (k.count == KEY_SOURCE_SIZE) {
        k.first = (k.first + 1) % KEY_SOURCE_SIZE;
        k.count--;
    }
    k.codes[(k.first + k.count) % KEY_SOURCE_SIZE] = reader_code;
    k.count++;
}

int take_key() {
    KeySource& k = key_source;
    if (k.count == 0) return 0;
    const int code = k.codes[k.first];
    k.first = (k.first + 1) % KEY_SOURCE_SIZE;
    k.count--;
    return code;
}

void drop_keys() { key_source = KeySource{}; }

bool key_down(int key, bool ctrl) {
    const KeyRow* row = find_key(key, ctrl);
    if (row == nullptr) return false;
    switch (row->action) {
    case KEY_ASK_QUIT: ask_quit(); break;
    case KEY_RANDOM_COLOURS:
        // Flipped before the command goes out, so that the command already finds the new choice;
        // 'C' sends the same CMD_COLOURS without flipping it.
        colour_controls.random_palette = !colour_controls.random_palette;
        menu_command(row->command, row->extra);
        break;
    case KEY_COMMAND: menu_command(row->command, row->extra); break;
    }
    return true;
}

}  // namespace win
