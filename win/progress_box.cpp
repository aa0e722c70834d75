// The progress box's state and its percentage rule.
#include "win/progress_box.h"

namespace win {

// Keeps the box's state apart from the window that draws it. Opening, reporting and closing update
// progress_box first and then call the matching progress_box_ops entry if it is set; cancelling
// only raises a flag.
ProgressBox progress_box;
ProgressBoxOps progress_box_ops;

void open_progress_box(const char* caption) {
    progress_box.open = true;
    progress_box.caption = caption;
    progress_box.percent = -1;
    if (progress_box_ops.open) progress_box_ops.open(caption);
}

void update_progress(long total, long done) {
    // The shift costs precision: 100000 of 200000 becomes 1 of 3, so 33 percent is reported.
    if (total >= 65536) {
        total >>= 16;
        done >>= 16;
    }
    if (total <= 0 || done < 0) return;
    const long percent = done * 100 / total;
    if (percent > 100) return;
    progress_box.percent = (int)percent;
    if (progress_box.open && progress_box_ops.show_percent) progress_box_ops.show_percent((int)percent);
}

void close_progress_box() {
    if (!progress_box.open) return;
    progress_box.open = false;
    if (progress_box_ops.close) progress_box_ops.close();
}

void progress_box_cancel() { progress_box.cancel_requested = true; }

bool progress_cancel_requested() { return progress_box.cancel_requested; }

}  // namespace win
