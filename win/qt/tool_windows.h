// The coordinate box and the zoom bar as Qt dialogs: fills win::tool_windows so that the
// tools' logic in win/ creates, updates and destroys them.
#pragma once

class QWidget;

namespace win {

// Install the tool windows for the main window (their parent; the zoom bar gives the focus
// back to it).
void install_tool_windows(QWidget* main_window);

}  // namespace win

using win::install_tool_windows;
