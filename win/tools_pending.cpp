// Stand-ins for the zoom tools and the settings start-up, so that the main window links and
// runs without them: every routine does nothing. Replaced when the zoom tools (zoom box,
// coordinate box, zoom bar) and the window settings land; this file then goes.
#include "win/coordinate_box.h"
#include "win/qt/tool_windows.h"
#include "win/settings_start.h"
#include "win/tools.h"
#include "win/zoom_bar.h"
#include "win/zoom_box.h"

namespace win {

void begin_zoom_drag(int, int, bool) {}
void track_zoom_drag(int, int) {}
void finish_zoom_in(int, int) {}
void finish_zoom_out(int, int) {}
bool zoom_drag_active() { return false; }

void show_pointer_coordinates(int, int) {}
void toggle_coordinate_box() {}
bool coordinate_box_open() { return false; }

void open_zoom_bar() {}
void reset_zoom_bar() {}
int zoom_bar_value() { return 0; }

void close_pending_tools() {}
void install_tool_windows(QWidget*) {}

void load_window_settings() {}

}  // namespace win
