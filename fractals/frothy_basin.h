// The frothy basin: the map z -> z^2 - (1 + a i) conj(z) whose attracting cycles lie on three
// line segments; each pixel is coloured by the cycle that captures its orbit and how fast.
#pragma once

#include <cstdint>

namespace fractals {

constexpr double FROTHY_BIG_A = 1.028713768218725;  // above it the cycles merge

// The constants of one calculation, in floating point and with 28 fraction bits.
struct FrothyData {
    int twice = 0;              // apply the map twice per step
    int alternate = 0;          // alternate shading
    int attractors = 3;         // 2, 3 or 6
    int shades = 0;
    double a = 0, half_a = 0;
    double top[4] = {}, left[4] = {}, right[4] = {};
    int32_t la = 0, lhalf_a = 0;
    int32_t ltop[4] = {}, lleft[4] = {}, lright[4] = {};
};
// The data block: allocated by the first set-up of a calculation, freed after it.
extern FrothyData* frothy;
void free_frothy_data();
// Tests: make the next allocation fail.
extern bool frothy_simulate_no_memory;

int frothy_setup();           // 1, or 0 without memory
int frothy_pixel();           // floating point: the colour, 0 without data, -1 interrupted
int frothy_pixel_fixed();     // the integer record's, in 28-bit fixed point
int frothy_step();            // one application of the map (twice when set), escape test
int frothy_step_fixed();
int frothy_start();           // z0 = the pixel, with its squares
int frothy_start_fixed();

// The colour of a capture by attractor n (0 none) after count iterations.
int frothy_colour(int attractor, int count);

}  // namespace fractals
