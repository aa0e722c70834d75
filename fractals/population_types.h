// The population-map types: the bifurcation family (drawn column by column) and lyapunov
// (a per-pixel calculator), with the orbit steps of the map P -> f(P, R) they share.
#pragma once

namespace fractals {

// The population, the rate of the current column or step, and bifmay's exponent.
struct PopulationState {
    double population = 0;
    double rate = 0;
    int beta = 2;
};
extern PopulationState population;

// |P| beyond this ends an orbit as escaped.
constexpr double POPULATION_ESCAPE = 100000;

// Orbit steps: the new population from the current one and the rate; 1 when it escaped.
int bifurcation_step();    // P + R f (1 - f), f = fn1(P)
int biflambda_step();      // R f (1 - f)
int bifstewart_step();     // R f^2 - 1
int bif_eq_sinpi_step();   // R fn1(pi P)
int bif_plus_sinpi_step(); // P + R fn1(pi P)
int bifmay_step();         // R P (1 + P)^-beta
int lyapunov_step();       // R P (1 - P)

// The column routine of every bifurcation record: 0 complete, -1 interrupted or no memory.
int bifurcation_columns();
// The stand-alone set-up of the bifurcation records, and bifmay's (beta from p3 first).
int bifurcation_setup();
int bifmay_setup();

// Lyapunov: the set-up builds the rate sequence (1), the pixel routine colours one pixel.
int lyapunov_setup();
int lyapunov_pixel();
// The rate sequence the set-up built: entries 0 (rate x) and 1 (rate y).
struct LyapunovSequence {
    int entries[34] = {};
    int length = 0;
    int filter_cycles = 0;
};
extern LyapunovSequence lyapunov_sequence;

}  // namespace fractals
