// The drawing modes: the order in which a work entry's pixels are computed.
#pragma once

namespace engine {

// Each draws the current work; 0 done, -1 interrupted (the rest is back on the work list).
int draw_one_or_two_pass(bool two_pass);

// Draw the current work in the mode of calc.drawing_mode.
int run_drawing_mode();
// Whether a mode letter has its own drawing routine; the others draw as '1' for now.
bool drawing_mode_built(char mode);

}  // namespace engine
