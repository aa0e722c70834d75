// The tool windows' table, the close requests carried out from the event poll (a tool window
// is never destroyed inside its own event), and the stored positions of the two windows.
#include "win/tools.h"

#include <cstdio>
#include <string>
#include <strings.h>

#include "win/coordinate_box.h"
#include "win/main_view.h"
#include "win/window_settings.h"
#include "win/tool_windows.h"
#include "win/zoom_bar.h"

namespace win {

// Carries out the close requests that the tool windows only flagged, and reads and writes saved
// window positions. close_pending_tools clears a flag and records the window as closed before
// destroying it; the position routines take an applying flag, so that a move made from a stored
// value is not stored again.
ToolWindows tool_windows = {};

constexpr int COMMAND_COORDINATE_BOX = 1002;

static void destroy(int tool) {
    if (tool_windows.destroy) tool_windows.destroy(tool);
}

void close_pending_tools() {
    if (coordinate_box.close_request) {
        coordinate_box.close_request = false;
        write_setting_flag("CoordinateBoxOpen", false);
        if (main_view.check_menu_item) main_view.check_menu_item(COMMAND_COORDINATE_BOX, false);
        destroy(COORDINATE_BOX);
        // The Qt table's destroy already leads to this call through the destroyed signal, so it
        // has to bear running twice; a null destroy entry relies on this one.
        coordinate_box_destroyed();
    }
    if (zoom_bar.close_request) {
        if (zoom_bar.value != 0 && main_view.invert_outline)
            main_view.invert_outline(zoom_bar.left, zoom_bar.top, zoom_bar.right, zoom_bar.bottom);
        // Zeroed only after the outline is inverted, since that test reads it.
        zoom_bar.value = 0;
        zoom_bar.close_request = false;
        write_setting_flag("ZoomBoxOpen", false);
        destroy(ZOOM_BAR);
        zoom_bar_destroyed();
    }
}

void move_to_stored_position(int tool, const char* key, bool& applying) {
    std::string stored = read_setting(key, "None");
    int x, y;
    if (strcasecmp(stored.c_str(), "None") == 0 || std::sscanf(stored.c_str(), "%d, %d", &x, &y) != 2) return;
    applying = true;
    if (tool_windows.move_to) tool_windows.move_to(tool, x, y);
    applying = false;
}

void store_position(const char* key, int x, int y, bool applying) {
    if (applying) return;
    // Two ints of up to 11 characters, the separator and the null need 25 bytes.
    char text[32];
    std::snprintf(text, sizeof text, "%d, %d", x, y);
    write_setting(key, text);
}

}  // namespace win
