// How much of the current image is done, as a share from 0 to 1: an estimate for status
// lines (morvalen's progress on the terminal, the desktop program's status bar).
#pragma once

namespace engine {

// The share of the current image done, 0..1, from the work list, the current work entry, its
// row and its pass. Cheap enough to call from every poll; 1 once the image is complete.
double image_progress();

}  // namespace engine
