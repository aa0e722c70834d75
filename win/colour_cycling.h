// Which colour each index is shown in: the colour controls and their true-colour table, the
// palette table put into the display, the palette bar and software colour cycling.
#pragma once

#include <cstdint>
#include <vector>

namespace win {

struct ColourControls {
    int red_start = 60, green_start = 120, blue_start = 30;
    int red_steps = 100, green_steps = 255, blue_steps = 200;
    int divisor = 128;             // random number divisor
    bool random_palette = false;
    bool palette_bar = true;       // the true-colour flag is engine::palette.true_colour
    long seed = 0;                 // kept from one randomised palette to the next
    bool cycling = false;          // software colour cycling is running
    int cycling_direction = 1;     // 1 forward (numeric-pad +), 0 backward
    int cycling_speed = 15;
    // Red, green, blue per iteration value 1 .. maximum iteration count - 1 (entry 0 unused).
    std::vector<uint8_t> true_table;
};
extern ColourControls colour_controls;

void set_colour_control_defaults();
// Recompute the true-colour table and reset the palette table to the built-in default; with
// randomise, new starts and steps when the random palette is on.
void generate_palette(bool randomise);
// The palette table takes effect: the display bitmap is rebuilt and repainted.
void load_palette_into_display();
void restore_startup_palette();
// The 15 rightmost columns show the colours, when the palette bar is on.
void draw_palette_bar();
// The bar is drawn unless it already stands as drawn (cheap to call while idle).
void draw_palette_bar_if_missing();
// One rotation of the colours: direction 1 moves every colour up one entry (the last becomes
// the first), 0 down; entry 0 never moves.
void rotate_colours(int direction);
// Command 177: start cycling in the direction, or stop it when it runs.
void toggle_cycling(int direction);

}  // namespace win
