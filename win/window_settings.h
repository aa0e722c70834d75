// Window settings: the window-side choices kept between runs in the section "Tellorin" of
// "kptools.ini" (tool windows open, window positions, window sizing, pixel-by-pixel update,
// prompt style, image size), the routines that read and write them one value at a time, and
// apply_stored_settings, run when the main window is created.
#pragma once

#include <string>

#include "win/settings_access.h"

namespace win {

constexpr char SETTINGS_FILE_NAME[] = "kptools.ini";
constexpr char SETTINGS_SECTION[] = "Tellorin";
constexpr char SETTINGS_FOLDER[] = "tellorin";  // under the user's configuration folder
constexpr char SETTING_NONE[] = "None";         // what a missing key reads as
constexpr int SETTING_TEXT_LIMIT = 79;          // characters of a value that are read

// The keys, with their kind and who writes them:
//   key                   kind         written when
constexpr char KEY_TELLORIN_POSITION[] = "TellorinPosition";    // position  the main window is moved
constexpr char KEY_IMAGE_WIDTH[] = "ImageWidth";                // number    Image Settings confirmed
constexpr char KEY_IMAGE_HEIGHT[] = "ImageHeight";              // number    the same, new height
constexpr char KEY_MORVALEN_MENUS[] = "MorvalenMenus";          // flag      Hotkey Actions: "True" for 599, "False" for 598
constexpr char KEY_PIXEL_BY_PIXEL[] = "PixelByPixel";           // flag      pixel-by-pixel update toggled (command 180)
constexpr char KEY_WINDOW_SIZING[] = "WindowSizing";            // flag      window sizing toggled (command 1004)
constexpr char KEY_ZOOM_BOX_OPEN[] = "ZoomBoxOpen";             // flag      the zoom bar opens / closes
constexpr char KEY_ZOOM_BOX_POSITION[] = "ZoomBoxPosition";     // position  the zoom bar is moved
constexpr char KEY_COORDINATE_BOX_OPEN[] = "CoordinateBoxOpen"; // flag      the coordinate box opens / closes
constexpr char KEY_COORD_BOX_POSITION[] = "CoordBoxPosition";   // position  the coordinate box is moved
constexpr char KEY_ZOOM_OUT[] = "ZoomOut";                      // flag      the main window is destroyed

constexpr int DEFAULT_IMAGE_WIDTH = 200;
constexpr int DEFAULT_IMAGE_HEIGHT = 150;

// Prompt styles (the Hotkey Actions items).
constexpr int PROMPT_STYLE_WINDOWS_MENUS = 0;   // item 598
constexpr int PROMPT_STYLE_MORVALEN = 1;        // item 599

// The windows that have a stored position.
enum SettingsWindow : int {
    SETTINGS_MAIN_WINDOW = 0,       // "TellorinPosition"
    SETTINGS_ZOOM_BAR = 1,          // "ZoomBoxPosition"
    SETTINGS_COORDINATE_BOX = 2,    // "CoordBoxPosition"
};

// The settings state. The values read at main window creation are kept here for the window
// code; pixel-by-pixel update goes straight to the engine (engine::image.pixel_by_pixel).
struct WindowSettings {
    std::string file_name;          // fixed once by locate_settings_file; "" keeps nothing
    bool settings_applying = false; // while set every write is skipped
    int image_width = DEFAULT_IMAGE_WIDTH;    // "ImageWidth" as read at creation (the start-up
    int image_height = DEFAULT_IMAGE_HEIGHT;  // sequence then sets 800 x 600 regardless)
    int prompt_style = PROMPT_STYLE_WINDOWS_MENUS;  // "MorvalenMenus"; no menu check mark follows it
    bool zoom_out = false;          // the remembered zoom direction (items 1007 out, 1006 in)
};
extern WindowSettings window_settings;

// What the settings need from the window side, filled in by the front end. Every entry may be
// left empty: a position is then unknown and nothing moves, window sizing counts as on and
// the tool windows as closed (their state at creation), and the actions do nothing.
struct SettingsWindowOps {
    // The top-left corner of the window's outer rectangle in screen coordinates: 0, or -1
    // when the window does not exist.
    int (*get_window_position)(SettingsWindow window, int* left, int* top) = nullptr;
    // Move the window so that its outer top-left corner is at (left, top) in screen
    // coordinates, keeping its size and its place in the stacking order. A move event that
    // this causes at once stores nothing (settings_applying is set around the call).
    void (*move_window)(SettingsWindow window, int left, int top) = nullptr;
    // The window-sizing state (item 1004; on at creation).
    bool (*window_sizing_on)() = nullptr;
    // Toggle window sizing as command 1004 does (check mark, scroll bars, and storing
    // "WindowSizing" through write_flag_setting).
    void (*toggle_window_sizing)() = nullptr;
    // The zoom bar's open flag, and open_zoom_bar (which stores "ZoomBoxOpen" as "True" and
    // applies the stored "ZoomBoxPosition" when the bar is created).
    bool (*zoom_bar_open)() = nullptr;
    void (*open_zoom_bar)() = nullptr;
    // The coordinate box's open flag, and toggle_coordinate_box (command 1002; on creation it
    // stores "CoordinateBoxOpen" as "True" and applies the stored "CoordBoxPosition").
    bool (*coordinate_box_open)() = nullptr;
    void (*toggle_coordinate_box)() = nullptr;
};
// Install the window side (a copy is kept); SettingsWindowOps{} removes it.
void install_settings_window_ops(const SettingsWindowOps& ops);

// Fix the settings file at start-up, before the main window is created: "kptools.ini" found
// on the search path (made absolute), else $XDG_CONFIG_HOME/tellorin/kptools.ini (by default
// ~/.config/tellorin/kptools.ini), whose folder is created on the first write.
void locate_settings_file();

// The value of a key, at most SETTING_TEXT_LIMIT characters; "None" when there is none.
std::string read_setting(const char* key);
// True when the value is "True", "Yes" or "1" (any case); anything else, "None" included,
// is false.
bool read_flag_setting(const char* key);
// The value's leading decimal integer (0 when it has no digits); "None" (any case) gives
// `fallback`.
int read_number_setting(const char* key, int fallback);

// Write one value (creating the file, its folder, the section or the key as needed): 0, or
// -1 when it could not be written (callers ignore that: the old file stays as it was).
// Nothing is written while settings_applying is set (result 0).
int write_setting(const char* key, const char* text);
int write_number_setting(const char* key, int value);   // "%d"
int write_flag_setting(const char* key, bool flag);     // "True" or "False"
int write_position_setting(const char* key, int left, int top);  // "%d, %d"

// Move a window to the position stored under the key, if one is stored; a value that does
// not hold two numbers moves nothing.
void apply_window_position(SettingsWindow window, const char* key);
// Write the window's current outer top-left corner under the key (nothing when the window
// side cannot tell it).
void store_window_position(SettingsWindow window, const char* key);

// Run from the main window's create message: image size, prompt style, pixel-by-pixel
// update, the main window's position, window sizing, the zoom bar (or the remembered zoom
// direction) and the coordinate box, in this order, with settings_applying set.
void apply_stored_settings();

// Run at the main window's destruction: "ZoomOut" as "True" when the remembered direction is
// zoom-out, else "False".
void store_zoom_direction();

}  // namespace win
