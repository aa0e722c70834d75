// The main loop: the one place where images are started, computed, loaded and finished. Its
// state is engine/loop_state.h.
#pragma once

#include "engine/loop_state.h"

namespace engine {

// Entered once; returns 0 when quit_requested is set.
int run_main_loop();
// Split the program's command line into words and hand them to the option language.
void process_command_line();
// The command line kept for process_command_line (the program stores it at start).
void set_command_line(int argc, const char* const* argv);

}  // namespace engine
