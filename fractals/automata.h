// The discrete automata drawn straight into the image, the pixel colours being the cell
// states: the one-dimensional totalistic cellular automaton and the turmites ("ants").
#pragma once

#include <cstdint>

namespace fractals {

// The cellular automaton of one image: k states, radius r, the rule table by neighbourhood sum.
struct CellularRule {
    int states = 0;            // k
    int radius = 0;            // r
    int digits = 0;            // D: the neighbourhood sums 0 .. D - 1
    uint8_t table[16] = {};    // entry s: the cell value for sum s
    uint8_t block[16] = {};    // the initial string's 16 cells
    bool random_rows = false;  // random first row and edge cells
};
extern CellularRule cellular_rule;

int cellular_setup();   // stand-alone: draws, returns 0
int cellular_draw();    // 1 complete, -1 on an error or interrupted (resume data saved)

int ant_setup();        // stand-alone: draws, returns 0
int ant_draw();         // 0

}  // namespace fractals
