// The progress box "StatusBox" as the savers see it: a bar of done out of total and a cancel
// request. The box's binding fills this table; a null entry does nothing (no cancel request).
#pragma once

namespace win {

struct ProgressBox {
    // Show `done` of `total` (bytes, rows: the caller's unit).
    void (*update_progress)(long total, long done);
    // The user asked to cancel since the box was opened.
    bool (*cancel_requested)();
    // Close the box; closing a closed box does nothing.
    void (*close)();
};
extern ProgressBox progress_box;

void update_progress(long total, long done);
bool progress_cancel_requested();
void close_progress_box();

}  // namespace win
