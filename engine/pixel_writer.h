// The pixel writer's body, inline for the pixel routines that write one pixel at a time on
// their hot paths; put_pixel is the same, out of line, for every other writer.
#pragma once

#include <cstdint>

#include "engine/calc.h"
#include "engine/image.h"
#include "engine/palette.h"
#include "engine/settings.h"
#include "engine/symmetry.h"

namespace engine {

// The display refresh that every 61st written pixel tests for (every pixel with
// image.pixel_by_pixel): about every two seconds.
void refresh_after_puts();

// The store of write_pixel: true when the refresh test is due (the caller makes it).
inline bool store_pixel(int x, int y, int colour) {
    ImageBuffer& im = image;
    if (x < 0 || y < 0 || x >= im.width || y >= im.height) [[unlikely]]
        return false;
    const int maxit = fractal_opts.maxit;
    if (colour > maxit) [[unlikely]]
        colour = palette.true_colour ? maxit : colour > 254 ? 255 : colour;
    im.store[(size_t)y * im.stride + x] = (uint16_t)colour;
    // A stale row was marked with the image (any_stale set, fresh cleared) when it became so.
    uint8_t& stale = im.stale_rows[y];
    if (!stale) [[unlikely]] {
        stale = 1;
        im.any_stale = true;
        im.fresh = false;
    }
    return ++im.put_count >= 61 || im.pixel_by_pixel;
}

inline void write_pixel(int x, int y, int colour) {
    if (store_pixel(x, y, colour)) refresh_after_puts();
}

// Plots a pixel a pixel routine computed: the common plotter pair (no symmetry, the plain
// writer) built in, any other through the symmetry plotter.
inline void plot_computed(int col, int row, int colour) {
    if (calc.symmetry_plot == plot_plain && calc.plot == put_pixel) [[likely]]
        write_pixel(col, row, colour);
    else
        calc.symmetry_plot(col, row, colour);
}

}  // namespace engine
