// The progress box "StatusBox": a modeless box over the main window while a file is saved,
// with the status text as its caption, a bar with the percentage done and "Cancel", which
// sets the cancel request that the writer polls.
#pragma once

#include <string>

namespace win {

struct ProgressBox {
    bool open = false;
    std::string caption;            // the status text ("Saving:  fract001.gif")
    bool cancel_requested = false;  // Enter, Esc or "Cancel"; cleared when a save is chosen
    int percent = -1;               // the bar's share done, -1 before the first report
};
extern ProgressBox progress_box;

// What the window side does for the box; a null entry does nothing.
struct ProgressBoxOps {
    void (*open)(const char* caption);   // create the box, focus on "Cancel"
    void (*show_percent)(int percent);   // fill the bar of control 3001 and centre "%d%"
    void (*close)();                     // destroy the box
};
extern ProgressBoxOps progress_box_ops;

void open_progress_box(const char* caption);
// A report of `done` out of `total`: beyond 16 bits both are shifted down first; shares
// above 100 percent draw nothing.
void update_progress(long total, long done);
// Close the box; closing a closed box does nothing.
void close_progress_box();
// Enter, Esc or "Cancel" in the box.
void progress_box_cancel();
// Whether the user asked to cancel since the box was opened (what a writer polls).
bool progress_cancel_requested();

}  // namespace win
