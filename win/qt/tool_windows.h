// The Qt side of the tool windows (coordinate box, zoom bar), installed beside the main window.
#pragma once

class QWidget;

namespace win {

void install_tool_windows(QWidget* main_window);

}  // namespace win
