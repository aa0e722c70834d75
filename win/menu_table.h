// The main menu `TelloriMenu` as one plain table: the window binding walks it to build its
// menu bar, the tests walk it to check every item. Texts are as stored: "&" marks the
// mnemonic, the text after "\t" is the shortcut hint, a leading "\b" puts the menu at the
// right end of the bar.
#pragma once

#include <cstddef>

namespace win {

enum MenuRowKind : int {
    MENU_POPUP,      // a menu of the bar, or a submenu inside one: opens a level
    MENU_END,        // closes the level the last MENU_POPUP opened
    MENU_ITEM,       // a command
    MENU_SEPARATOR,
};

struct MenuRow {
    MenuRowKind kind;
    int command;        // MENU_ITEM only, else 0
    const char* text;   // MENU_POPUP and MENU_ITEM
    bool checked;       // initially
    bool grayed;        // initially
};

extern const MenuRow main_menu[];
extern const size_t main_menu_size;

// The row of a command, nullptr when the menu has none.
const MenuRow* find_menu_item(int command);

}  // namespace win
