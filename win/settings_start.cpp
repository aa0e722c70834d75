// Start-up of the window settings: the settings file is fixed, and the settings get the window
// side they apply stored values to (the tool windows and window sizing here; the main window's
// position from the toolkit binding, which adds its two entries).
#include "win/settings_start.h"

#include "win/coordinate_box.h"
#include "win/display.h"
#include "win/display_logic.h"
#include "win/window_settings.h"
#include "win/zoom_bar.h"

namespace win {

static bool sizing_on() { return display.window_sizing; }
static bool zoom_bar_is_open() { return zoom_bar.open; }

void load_window_settings(const SettingsWindowOps& window_side) {
    locate_settings_file();
    SettingsWindowOps ops = window_side;
    ops.window_sizing_on = sizing_on;
    ops.toggle_window_sizing = toggle_window_sizing;
    ops.zoom_bar_open = zoom_bar_is_open;
    ops.open_zoom_bar = open_zoom_bar;
    ops.coordinate_box_open = coordinate_box_open;
    ops.toggle_coordinate_box = toggle_coordinate_box;
    install_settings_window_ops(ops);
}

}  // namespace win
