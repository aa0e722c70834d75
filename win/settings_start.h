// Start-up of the window settings: locate the settings file and give the settings the window
// side they apply stored values to, before the main window applies them
// (apply_stored_settings, win/window_settings.h).
#pragma once

#include "win/window_settings.h"

namespace win {

// window_side brings the toolkit's entries (window positions); the rest is filled here.
void load_window_settings(const SettingsWindowOps& window_side = {});

}  // namespace win
