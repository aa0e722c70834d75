// The routines the fractal type table points at: per-image set-ups, per-pixel starts and
// orbit steps of the escape-time types, and the whole-image generators.
#pragma once

namespace fractals {

// *mandel and *julia (and their integer records, which compute with them).
int mandel_setup();
int julia_setup();
int mandel_start();    // the Mandel start: c = pixel, z0 = pixel + perturbation
int julia_start();     // the Julia start: z0 = pixel
int mandel_step();     // z^2 + c, then the bailout test

// Routines for types whose own routines are not built yet: an escape-time type escapes at
// once (every pixel gets colour 1), a generator draws nothing. Both are safe to run.
int unbuilt_setup();
int unbuilt_start();
int unbuilt_step();
int unbuilt_generator_setup();
int unbuilt_generator();

}  // namespace fractals
