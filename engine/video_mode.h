// The display size for a restored image: the one built-in video mode (640 x 480), the
// reduction that shows a larger file in it, and the view window that keeps its shape.
#pragma once

namespace engine {

// What the restore knows of the file, and what the choice makes of it.
struct VideoChoice {
    int width = 0, height = 0;     // in: the file's size; out: the size to show it at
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
