// The rows of `TelloriMenu`, in the order they appear.
#include "win/menu_table.h"

#include <iterator>

namespace win {

// kind, command, text, checked, grayed
const MenuRow main_menu[] = {
    {MENU_POPUP, 0, "&File", false, false},
    {MENU_ITEM, 101, "&Open...\tO", false, false},
    {MENU_ITEM, 102, "&Save As...\tS", false, false},
    {MENU_ITEM, 104, "&Print...\tP", false, false},
    {MENU_ITEM, 113, "&3D Restore...\t3", false, false},
    {MENU_ITEM, 114, "3D O&verlay...\tO", false, false},
    {MENU_SEPARATOR, 0, nullptr, false, false},
    {MENU_ITEM, 118, "Read &@Batchfile...\t@", false, false},
    {MENU_ITEM, 119, "Save @&Batchfile...\tB", false, false},
    {MENU_SEPARATOR, 0, nullptr, false, false},
    {MENU_ITEM, 117, "&Copy to ClipBrd\tctrl+C", false, false},
    {MENU_SEPARATOR, 0, nullptr, false, false},
    {MENU_ITEM, 105, "E&xit", false, false},
    {MENU_END, 0, nullptr, false, false},

    {MENU_POPUP, 0, "F&ractals", false, false},
    {MENU_ITEM, 172, "&Fractal Formula...\tT", false, false},
    {MENU_ITEM, 174, "&Basic Options...\tX", false, false},
    {MENU_ITEM, 175, "&Extended Options...\tY", false, false},
    {MENU_ITEM, 176, "Fractal &Params...\tZ", false, false},
    {MENU_ITEM, 178, "&3D Params...\tI", false, false},
    {MENU_ITEM, 182, "&Reset All Options\t<INS>", false, false},
    {MENU_SEPARATOR, 0, nullptr, false, false},
    {MENU_ITEM, 179, "&Starfield...\tA", false, false},
    {MENU_ITEM, 300, "Random Dot Stereogram\tR", false, false},
    {MENU_ITEM, 301, "AutoStereo Se&ttings...", false, false},
    {MENU_SEPARATOR, 0, nullptr, false, false},
    {MENU_ITEM, 110, "Straight to 3D\t3", false, false},
    {MENU_END, 0, nullptr, false, false},

    {MENU_POPUP, 0, "&View", false, false},
    {MENU_ITEM, 173, "&Image Settings...\t<DEL>", false, false},
    {MENU_SEPARATOR, 0, nullptr, false, false},
    {MENU_ITEM, 1002, "Coor&dinate Box", false, false},
    {MENU_ITEM, 1004, "&Window Sizing", true, false},
    {MENU_ITEM, 180, "&Pixel-by-Pixel Update", false, false},
    {MENU_POPUP, 0, "&Hotkey Actions", false, false},
    {MENU_ITEM, 599, "&Morvalen-style prompts", false, false},
    {MENU_ITEM, 598, "&Windows-style menus", false, false},
    {MENU_END, 0, nullptr, false, false},
    {MENU_SEPARATOR, 0, nullptr, false, false},
    {MENU_ITEM, 340, "&Status!\t<TAB>", false, false},
    {MENU_END, 0, nullptr, false, false},

    {MENU_POPUP, 0, "&Colors", false, false},
    {MENU_ITEM, 115, "&Load Color-Map...\tL", false, false},
    {MENU_ITEM, 116, "&Write Color-Map...\tW", false, false},
    {MENU_SEPARATOR, 0, nullptr, false, false},
    {MENU_ITEM, 177, "&Color-Cycling...\t+ or -", false, false},
    {MENU_ITEM, 111, "Change Colour Scheme\tC", false, false},
    {MENU_END, 0, nullptr, false, false},

    {MENU_POPUP, 0, "\b&Help", false, false},
    {MENU_ITEM, 107, "&Index", false, false},
    {MENU_ITEM, 109, "Using &Help", false, false},
    {MENU_SEPARATOR, 0, nullptr, false, false},
    {MENU_ITEM, 201, "&Morvalen Help\tF1", false, false},
    {MENU_SEPARATOR, 0, nullptr, false, false},
    {MENU_ITEM, 106, "&About Tellorin...", false, false},
    {MENU_END, 0, nullptr, false, false},
};
// Counts every row, separators and MENU_END rows included. Walks in other files need it as their
// bound, because the header declares the table without a size and no special row marks its end. A
// walk also has to keep track of levels: inside "&View" the popup "&Hotkey Actions" opens a second
// one, and the next MENU_END closes only that, so "&Status!" still belongs to "&View".
const size_t main_menu_size = std::size(main_menu);

// Searches the rows in order without regard to nesting, so 599 inside the submenu is found just
// like an item directly under "&View". The result points into the constant table: checked and
// grayed are the starting marks, and later changes made through main_view, such as the one
// toggle_window_sizing makes for 1004, do not show in it.
const MenuRow* find_menu_item(int command) {
    // The kind is tested as well because popups, ends and separators carry command 0; a search for
    // 0 therefore gives nullptr instead of the "&File" row.
    for (const MenuRow& row : main_menu)
        if (row.kind == MENU_ITEM && row.command == command) return &row;
    return nullptr;
}

}  // namespace win
