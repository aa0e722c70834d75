// Start-up steps that need no toolkit, in the order the program runs them.
#include "win/program_start.h"

#include <cstdio>
#include <cstring>

#include "engine/image.h"
#include "engine/loop_state.h"
#include "engine/palette.h"
#include "files/palette_files.h"
#include "win/colour_cycling.h"
#include "win/display.h"
#include "win/display_logic.h"

namespace win {

// Builds the window title and sets the display, palette and image state that a new window begins
// with. start_display_state must run before start_colours_and_buffers, which takes the colour
// count and image size from display. A release of 950 gives " 9.50", because %5.2f pads to five
// characters.
std::string base_title(int release) {
    char text[64];
    std::snprintf(text, sizeof text, "Morvalen for Windows - Vers: %5.2f", release / 100.0);
    return text;
}

void start_display_state(int width, int height) {
    auto& d = display;
    d.image_width = width, d.image_height = height;
    // Rounds the row up to a multiple of 4: 637 becomes 640, and 640 stays 640.
    d.bitmap_row_width = (width + 3) & ~3;
    d.bitmap_height = height;
    d.scroll_x = d.scroll_y = 0;
    d.client_width = d.client_height = 2000;
    d.paint_state = PAINT_BEFORE_RESET;
    engine::loop.saved_maxit = 150;
    recompute_scroll_offsets();
    d.pixel_by_pixel = 0;
    engine::image.pixel_by_pixel = false;
    // No hardware palette: 256 colours, all usable.
    d.colours = 256;
    d.usable_colours = 256;
    d.palette_display = false;
}

static bool palette_is_black_at_start() {
    for (int i = 0; i < 2; i++)
        for (int k = 0; k < 3; k++)
            if (engine::palette.dac[i][k] != 0) return false;
    return true;
}

int start_colours_and_buffers() {
    auto& pal = engine::palette;
    engine::load_default_palette();
    files::load_palette_file(DEFAULT_WINDOW_MAP);
    std::memcpy(pal.startup, pal.dac, sizeof pal.startup);
    set_colour_control_defaults();
    generate_palette(false);
    // The file is read again only if entries 0 and 1 are both black after generate_palette, and
    // startup is replaced only if that read returns 0.
    if (palette_is_black_at_start() && files::load_palette_file(DEFAULT_WINDOW_MAP) == 0)
        std::memcpy(pal.startup, pal.dac, sizeof pal.startup);
    colour_controls.cycling_speed = 15;
    engine::image.colours = display.colours;
    // allocate_image reports success as 0, so the result is turned round to 1.
    return engine::allocate_image(display.image_width, display.image_height) == 0 ? 1 : 0;
}

}  // namespace win
