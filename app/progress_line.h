// morvalen's progress line: the share of the image done, on standard error while it is a
// terminal, redrawn at most four times a second and cleared when the calculation ends.
#pragma once

namespace app {

// Redraw the line when a quarter second has passed, or clear it once nothing calculates.
// Called from every poll of the event source.
void update_progress_line();
// Remove the line (when shown), so that a message or the prompt starts on a clean line.
void clear_progress_line();
// Tests: draw on any stream, terminal or not.
void set_progress_line_forced(bool forced);

}  // namespace app
