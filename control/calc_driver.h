// The calculation driver: draws the current image through the work list and the drawing
// modes; the main loop's image start calls it.
#pragma once

namespace engine {

// The per-image driver: 0 when the image is complete, -1 otherwise.
int calculate_image();

}  // namespace engine
