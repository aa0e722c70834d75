// tellorin's start-up and end on Qt: the settings, the main window, the colours and buffers,
// then the engine's main loop.
#pragma once

namespace win::qt {

// Everything before the main loop, with the image size of a fresh window: 1, or 0 when
// start-up failed. A QApplication must exist.
int program_start(int argc, const char* const* argv, int width = 800, int height = 600);
// The main loop until the user quits, then the window goes; returns the exit code.
int run_program();

}  // namespace win::qt
