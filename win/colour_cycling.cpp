// The colour controls, the palette bar and software colour cycling. Colours reach the screen
// by rebuilding the display bitmap from the colour-index store: there is no hardware palette.
#include "win/colour_cycling.h"

#include <cmath>
#include <cstring>
#include <ctime>

#include "engine/events.h"
#include "engine/image.h"
#include "engine/palette.h"
#include "engine/random15.h"
#include "engine/settings.h"
#include "win/display.h"

namespace win {

ColourControls colour_controls;

// The 15-bit random source shared with the engine's generators.
static uint32_t random_state = 1;
static void seed_random(unsigned long seed) { random_state = (uint32_t)seed; }
static int next_random() { return engine::random15_step(random_state); }

void set_colour_control_defaults() {
    auto& c = colour_controls;
    c.palette_bar = true;
    c.red_start = 60, c.green_start = 120, c.blue_start = 30;
    c.red_steps = 100, c.green_steps = 255, c.blue_steps = 200;
    c.divisor = 128;
    c.random_palette = false;
    engine::palette.true_colour = false;
    c.cycling = false;
    display.pixel_by_pixel = 0;
    engine::image.pixel_by_pixel = false;
    engine::fractal_opts.inside = 246;
    engine::fractal_opts.maxit = 250;
}

static uint8_t wave(double x, int start, int steps) {
    int v = (int)(127 * std::sin((x + start * 0.01) * (steps * 0.01) * 6.28318530717958));
    return (uint8_t)((v - 128) & 0xFF);
}

void generate_palette(bool randomise) {
    auto& c = colour_controls;
    if (randomise) {
        seed_random((unsigned long)std::time(nullptr) + (unsigned long)c.seed);
        if (c.random_palette) {
            const int d = c.divisor > 0 ? c.divisor : 1;
            c.red_steps = next_random() / d;
            c.green_steps = next_random() / d;
            c.blue_steps = next_random() / d;
            c.red_start = next_random() / d;
            c.green_start = next_random() / d;
            c.blue_start = next_random() / d;
        }
        c.seed = next_random();
    }
    const int maxit = engine::fractal_opts.maxit;
    // Entries up to the maximum iteration count itself, so that any clamped colour has one,
    // and at least the 256 colour indices the display looks up.
    const int entries = maxit + 1 > 256 ? maxit + 1 : 256;
    c.true_table.assign((size_t)entries * 3, 0);
    if (maxit > 1) {
        const int n = engine::palette.true_colour || maxit < 256 ? maxit : 256;
        for (int i = 1; i < maxit; i++) {
            const double x = (double)i / n;
            uint8_t* e = &c.true_table[(size_t)i * 3];
            e[0] = wave(x, c.red_start, c.red_steps);
            e[1] = wave(x, c.green_start, c.green_steps);
            e[2] = wave(x, c.blue_start, c.blue_steps);
        }
    }
    engine::palette.true_table = c.true_table.data();
    engine::load_default_palette();
}

void load_palette_into_display() {
    engine::rebuild_display();
    engine::repaint_whole_image();
}

void restore_startup_palette() {
    std::memcpy(engine::palette.dac, engine::palette.startup, sizeof engine::palette.dac);
    load_palette_into_display();
}

// The colour of row i of the bar.
static int bar_colour(int row) {
    const int maxit = engine::fractal_opts.maxit;
    const double f = engine::palette.true_colour || maxit < 256 ? (double)maxit / engine::image.height
                                                                : 256.0 / engine::image.width;
    return (int)(f * row);
}

static int bar_first_column() {
    int first = engine::image.width - 15;
    return first < 0 ? 0 : first;
}

void draw_palette_bar() {
    if (!colour_controls.palette_bar) return;
    // The bar is not a calculation: it must not trigger the calculation's refresh throttle.
    const int count = engine::image.put_count;
    const bool by_pixel = engine::image.pixel_by_pixel;
    engine::image.pixel_by_pixel = false;
    for (int i = 0; i < engine::image.height; i++)
        for (int x = bar_first_column(); x < engine::image.width; x++) {
            engine::image.put_count = 0;
            engine::put_pixel(x, i, bar_colour(i));
        }
    engine::image.put_count = count;
    engine::image.pixel_by_pixel = by_pixel;
    if (!engine::image.zoom_dragging) {
        engine::rebuild_display();
        engine::repaint_whole_image();
    }
}

void draw_palette_bar_if_missing() {
    if (!colour_controls.palette_bar || engine::image.store.empty()) return;
    const int maxit = engine::fractal_opts.maxit;
    for (int i = 0; i < engine::image.height; i++) {
        int c = bar_colour(i);
        if (c > maxit) c = engine::palette.true_colour ? maxit : c > 254 ? 255 : c;
        for (int x = bar_first_column(); x < engine::image.width; x++)
            if (engine::stored_colour(x, i) != c) {
                draw_palette_bar();
                return;
            }
    }
}

// Rotate entries first..last of a table of three-byte colours.
static void rotate_table(uint8_t* table, int first, int last, int direction) {
    if (last <= first) return;
    uint8_t kept[3];
    if (direction == 1) {
        std::memcpy(kept, table + last * 3, 3);
        std::memmove(table + (first + 1) * 3, table + first * 3, (size_t)(last - first) * 3);
        std::memcpy(table + first * 3, kept, 3);
    } else {
        std::memcpy(kept, table + first * 3, 3);
        std::memmove(table + first * 3, table + (first + 1) * 3, (size_t)(last - first) * 3);
        std::memcpy(table + last * 3, kept, 3);
    }
}

void rotate_colours(int direction) {
    if (engine::palette.true_colour && !colour_controls.true_table.empty()) {
        rotate_table(colour_controls.true_table.data(), 1, engine::fractal_opts.maxit - 1, direction);
    } else {
        rotate_table(&engine::palette.dac[0][0], 1, 255, direction);
    }
    engine::rebuild_display();
    engine::repaint_whole_image();
}

void toggle_cycling(int direction) {
    auto& c = colour_controls;
    if (c.cycling) {
        c.cycling = false;
        return;
    }
    c.cycling = true;
    c.cycling_direction = direction;
    seed_random((unsigned long)std::time(nullptr));
    engine::set_title_state(2);
    for (;;) {
        if (engine::poll_events(false) != 0 || !c.cycling) break;
        rotate_colours(direction);
    }
    // Any request ends the cycling. A pending 177 is the user's "stop" and finds it running,
    // so it is left on for that command to switch off; any other request switches it off
    // here, so that the next 177 starts it again.
    if (!(engine::flags.command_pending && engine::flags.command_number == 177)) c.cycling = false;
    engine::set_title_state(0);
}

}  // namespace win
