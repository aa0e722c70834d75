// The toolkit-free steps of tellorin's start-up: the title, the display state of a fresh
// window, the colours and the image buffers.
#pragma once

#include <string>

namespace win {

constexpr const char* DEFAULT_WINDOW_MAP = "defaultw.map";

// "Morvalen for Windows - Vers: 20.02" for release 2002.
std::string base_title(int release);
// The display state and the engine's image of a fresh window: image and bitmap size,
// scroll positions, client size, kept iteration count, pixel-by-pixel off.
void start_display_state(int width, int height);
// The colours: "defaultw.map", the start-up palette, the colour-control defaults and their
// palette. Then the image buffers: 1 allocated, 0 failed.
int start_colours_and_buffers();

}  // namespace win
