// The palette table (256 colours of 6-bit components) and the colour each index is shown in.
#pragma once

#include <cstdint>

namespace engine {

struct PaletteState {
    uint8_t dac[256][3];           // live colours, red, green, blue, each 0..63
    uint8_t startup[256][3];       // the start-up copy
    uint8_t saved[256][3];         // colours kept for the next image
    bool true_colour = false;      // show colours from the true-colour table
    uint8_t* true_table = nullptr; // red, green, blue per iteration value (owned elsewhere)
};
extern PaletteState palette;

// The built-in default palette, 8 bits per component.
extern const uint8_t default_palette[256][3];

// Reset the live palette to the built-in default (components shifted right by 2).
void load_default_palette();
// Blue, green and red bytes of colour index c.
void display_colour(int c, uint8_t bgr[3]);

}  // namespace engine
