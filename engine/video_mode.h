// The size a restored image is shown at: its own when it is within the largest image the
// system makes; a larger file is reduced by whole factors, and the view window keeps its shape.
#pragma once

#include "engine/image.h"

namespace engine {

// What the restore knows of the file, and what the choice makes of it.
struct VideoChoice {
    int width = 0, height = 0;     // in: the file's size; out: the size to show it at
    // The largest image shown without reduction (the "mode" the file is compared with).
    int mode_width = MAX_IMAGE_SIZE, mode_height = MAX_IMAGE_SIZE;
    double aspect = 0;             // in: the file's aspect ratio (0 when it gives none)
    bool making_parameters = false;  // a parameter set is being made from the image
    bool file_matches_builtin = false;  // the file's video-mode record is the built-in one's
    int col_reduction = 0;         // out: keep every (n + 1)-th column
    int row_reduction = 0;         // out: keep every (n + 1)-th row
    double final_aspect = 0.75;    // out: the aspect ratio the image keeps
};

// Returns 0. May change calc_state and the view-window settings.
int choose_video_mode(VideoChoice& v);

}  // namespace engine
