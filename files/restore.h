// Restoring the settings a saved image carries, and the release rules they follow.
#pragma once

#include <string>
#include <vector>

#include "files/gif_info_reader.h"

namespace files {

struct RestoreState {
    std::string image_file;      // the image to restore (start-up or chosen file)
    GifFileInfo file;            // what its header and record say of the picture
    bool loaded_3d = false;      // the file brought 3D settings
    bool three_pass_flag = false;  // saved in the first pass of drawing mode '3'
    int system = 0;              // saved by the main window's save command
    int saved_state = 0;         // the calculation state the file was saved in
    std::vector<unsigned char> evolver;  // the evolution record a restored file brought
};
extern RestoreState restore;

// Apply the settings of restore.image_file: 0, or -1 after its message.
int apply_information();
// Whether the current settings rely on the behaviour of an older release (the release a
// saved file records is then the settings' own).
bool release_is_old();
// The release a saved file records for the current settings: theirs when they rely on an
// older release, else this release. A fresh image follows the rules of this release too.
int release_to_record();
// The adjustments by the settings' release, after a restore or a parameter set that changed
// fractal settings; they also set the compatibility marks of the engine.
void adjust_for_release();
// The first function of the bifurcation types as releases before 1725 had it.
void set_old_bifurcation_functions();
// The height of the picture being restored (the old distance-estimator conversion uses it).
int image_height_for_restore();

}  // namespace files
