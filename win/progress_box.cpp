// The progress-box table, empty until the box's binding fills it, and its null defaults.
#include "win/progress_box.h"

namespace win {

ProgressBox progress_box = {};

void update_progress(long total, long done) {
    if (progress_box.update_progress) progress_box.update_progress(total, done);
}

bool progress_cancel_requested() { return progress_box.cancel_requested && progress_box.cancel_requested(); }

void close_progress_box() {
    if (progress_box.close) progress_box.close();
}

}  // namespace win
