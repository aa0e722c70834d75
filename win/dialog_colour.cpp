// The colour controls dialog's values: the copy in and out and its buttons and scroll bars.
#include "win/dialog_colour.h"

#include "engine/palette.h"
#include "win/colour_cycling.h"

namespace win {

// Carries the colour settings into a working copy and back, so edits, Invert and Reset Default
// touch only the copy until it is written back. The copy must be filled from the settings first,
// because ColourFields has no initial values. The scroll-bar functions keep no state: one works
// out a position, the other names the field that shows it.
const char* const COLOUR_CAPTION = "Dravost Colour Controls";

void colour_fields_from_settings(ColourFields& f) {
    const auto& c = colour_controls;
    f.red_steps = c.red_steps, f.green_steps = c.green_steps, f.blue_steps = c.blue_steps;
    f.red_start = c.red_start, f.green_start = c.green_start, f.blue_start = c.blue_start;
    f.divisor = c.divisor;
    f.random_palette = c.random_palette;
    f.true_colour = engine::palette.true_colour;
    f.palette_bar = c.palette_bar;
}

// Only the low eight bits survive: 60 becomes 195 and back again, but 1024 becomes 255 and then 0.
void colour_fields_invert(ColourFields& f) {
    f.red_start = ~f.red_start & 255;
    f.green_start = ~f.green_start & 255;
    f.blue_start = ~f.blue_start & 255;
}

// Repeats the initial values in ColourControls, so change both together; divisor and flags stay as
// edited.
void colour_fields_reset_default(ColourFields& f) {
    f.red_start = 60, f.green_start = 120, f.blue_start = 30;
    f.red_steps = 100, f.green_steps = 255, f.blue_steps = 200;
}

// Only stores values; colour_dialog regenerates the palette afterwards.
void colour_fields_to_settings(const ColourFields& f) {
    auto& c = colour_controls;
    c.red_steps = f.red_steps, c.green_steps = f.green_steps, c.blue_steps = f.blue_steps;
    c.red_start = f.red_start, c.green_start = f.green_start, c.blue_start = f.blue_start;
    c.divisor = f.divisor == 0 ? 1 : f.divisor;
    c.random_palette = f.random_palette;
    engine::palette.true_colour = f.true_colour;
    c.palette_bar = f.palette_bar;
}

// Steps stop at the ends: a page right from 1010 gives 1024, not 1026.
int colour_scroll_position(int position, int request, int reported) {
    switch (request) {
    case SCROLL_LINE_LEFT: return position - 1 < 0 ? 0 : position - 1;
    case SCROLL_LINE_RIGHT: return position + 1 > COLOUR_SCROLL_MAX ? COLOUR_SCROLL_MAX : position + 1;
    case SCROLL_PAGE_LEFT: return position - 16 < 0 ? 0 : position - 16;
    case SCROLL_PAGE_RIGHT: return position + 16 > COLOUR_SCROLL_MAX ? COLOUR_SCROLL_MAX : position + 16;
    case SCROLL_LEFT_END: return 0;
    case SCROLL_RIGHT_END: return COLOUR_SCROLL_MAX;
    case SCROLL_THUMB: return reported;
    default: return position;
    }
}

// Green and blue field numbers run opposite to their bars, so an offset would not work.
int colour_bar_field(int bar) {
    switch (bar) {
    case COLOUR_RED_BAR: return COLOUR_RED_START;
    case COLOUR_GREEN_BAR: return COLOUR_GREEN_START;
    case COLOUR_BLUE_BAR: return COLOUR_BLUE_START;
    case COLOUR_DIVISOR_BAR: return COLOUR_DIVISOR;
    default: return 0;
    }
}

}  // namespace win
