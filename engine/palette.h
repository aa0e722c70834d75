// The palette table (256 colours of 6-bit components) and the colour each index is shown in.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/settings.h"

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
// Blue, green and red bytes of colour index c. Every pixel written goes through this, so it
// is inline.
inline void display_colour(int c, uint8_t bgr[3]) {
    const uint8_t* rgb;
    if (c == fractal_opts.maxit) {
        int inside = fractal_opts.inside;
        rgb = palette.dac[(inside >= 0 ? inside : fractal_opts.maxit) & 0xFF];
    } else if (palette.true_colour && palette.true_table) {
        const uint8_t* t = palette.true_table + (size_t)c * 3;
        bgr[0] = t[2], bgr[1] = t[1], bgr[2] = t[0];
        return;
    } else {
        rgb = palette.dac[c & 0xFF];
    }
    bgr[0] = (uint8_t)(rgb[2] * 4);
    bgr[1] = (uint8_t)(rgb[1] * 4);
    bgr[2] = (uint8_t)(rgb[0] * 4);
}

}  // namespace engine
