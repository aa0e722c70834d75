// The colour controls dialog ("ColourDlg"): steps and starting values of the three colour
// waves, the random palette and its divisor, true colour and the palette bar; Invert, Reset
// Default and the scroll-bar arithmetic.
#pragma once

namespace win {

enum ColourControl : int {
    COLOUR_STEPS_GROUP = 209,
    COLOUR_STARTS_GROUP = 210,
    COLOUR_RED_START = 213,
    COLOUR_BLUE_START = 214,
    COLOUR_GREEN_START = 215,
    COLOUR_GREEN_STEPS = 216,
    COLOUR_RED_STEPS = 217,
    COLOUR_BLUE_STEPS = 218,
    COLOUR_INVERT = 220,
    COLOUR_RED_BAR = 230,
    COLOUR_GREEN_BAR = 231,
    COLOUR_BLUE_BAR = 232,
    COLOUR_DIVISOR_BAR = 233,
    COLOUR_RANDOM_GROUP = 235,
    COLOUR_RESET_DEFAULT = 237,
    COLOUR_RANDOM = 238,
    COLOUR_DIVISOR = 239,
    COLOUR_TRUE_COLOUR = 166,
    COLOUR_PALETTE_BAR = 167,
};
extern const char* const COLOUR_CAPTION;  // "Dravost Colour Controls"
constexpr int COLOUR_SCROLL_MAX = 1024;

// The dialog's working copy.
struct ColourFields {
    int red_steps, green_steps, blue_steps;
    int red_start, green_start, blue_start;
    int divisor;
    bool random_palette, true_colour, palette_bar;
};

void colour_fields_from_settings(ColourFields& f);
// "&Invert": each start becomes (NOT start) AND 255.
void colour_fields_invert(ColourFields& f);
// "&Reset Default": the default starts and steps.
void colour_fields_reset_default(ColourFields& f);
// "&OK": the working copy becomes the colour controls (a divisor of 0 becomes 1).
void colour_fields_to_settings(const ColourFields& f);

// What a scroll bar was asked to do.
enum ScrollRequest : int {
    SCROLL_LINE_LEFT,
    SCROLL_LINE_RIGHT,
    SCROLL_PAGE_LEFT,
    SCROLL_PAGE_RIGHT,
    SCROLL_LEFT_END,
    SCROLL_RIGHT_END,
    SCROLL_THUMB,       // thumb released or tracking: the reported position
    SCROLL_OTHER,       // ignored
};
// The bar's new position from its old one.
int colour_scroll_position(int position, int request, int reported);
// The edit field a bar shows its value in (213, 215, 214, 239 for 230..233), 0 for none.
int colour_bar_field(int bar);

}  // namespace win
