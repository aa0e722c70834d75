// The live palette table and the display colour of a colour index.
#include "engine/palette.h"

#include "engine/colouring.h"
#include "engine/settings.h"

namespace engine {

PaletteState palette;

void load_default_palette() {
    for (int i = 0; i < 256; i++)
        for (int k = 0; k < 3; k++) palette.dac[i][k] = (uint8_t)(default_palette[i][k] >> 2);
}

void display_colour(int c, uint8_t bgr[3]) {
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
