// Start-up of the window settings: locate the settings file and install the settings access
// table (win/settings_access.h) before the main window applies the stored values.
#pragma once

namespace win {

void load_window_settings();

}  // namespace win
