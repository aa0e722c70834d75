// The front end of tellorin on Qt: the engine's front-end entries, the window-operations and
// main-view tables, all carried out on the one main window.
#pragma once

namespace win::qt {

class MainWindow;

// Create the main window (once) and install every table over it.
MainWindow* install_qt_front_end();
// The main window, nullptr before install_qt_front_end or after it was destroyed.
MainWindow* main_window();
// Destroy the main window (the end of the program).
void destroy_main_window();

// The caption of every message box of the program.
constexpr const char* MESSAGE_CAPTION = "Morvalen For Windows";

}  // namespace win::qt
