// The routines the fractal type table points at: per-image set-ups, per-pixel starts and
// orbit steps of the escape-time types, and the whole-image generators.
#pragma once

#include "engine/complex.h"

namespace fractals {

// *mandel and *julia (and their integer records, which compute with them).
int mandel_setup();
int julia_setup();
int mandel_start();    // the Mandel start: c = pixel, z0 = pixel + perturbation
int julia_start();     // the Julia start: z0 = pixel
int mandel_step();     // z^2 + c, then the bailout test

// [SECTION] Pixel starts (fractals/pixel_starts.cpp, with the two above)
int mandellambda_start();  // the Mandel start from 0.5
int magnet_m_start();      // the Mandel start from 0; magnet2m also sets its constants
int other_mandel_start();  // c = pixel, z0 = pixel (or initorbit) + perturbation
int other_julia_start();   // z0 = pixel

// Per-image set-ups shared by many types: the parameter-plane types need nothing, the
// Julia-set types take c from the parameters and search for finite attractors from 0.
int mandel_type_setup();
int julia_type_setup();

// [SECTION] Polynomial types (fractals/mandel_family.cpp)
int lambda_setup();
int lambda_step();
int mandel4_step();
int manowar_step();
int spider_setup();
int spider_step();
int marksmandel_setup();
int marksmandel_start();
int marksjulia_setup();
int cmplxmarksmand_start();
int cmplxmarksjul_setup();
int marks_step();      // k z^2 + c (both marks families)
int manzpower_setup();
int julzpower_setup();
int zpower_step();
int manzzpwr_setup();
int julzzpwr_setup();
int zzpower_step();

// [SECTION] Barnsley and Sierpinski types (fractals/barnsley_family.cpp)
int barnsley1_step();
int barnsley2_step();
int barnsley3_step();
int sierpinski_setup();
int sierpinski_step();

// [SECTION] Function types (fractals/trig_family.cpp)
int mandelfn_setup();
int lambdafn_setup();
int lambdafn_step();
int manfn_zsqrd_setup();
int julfn_zsqrd_setup();
int fn_zsqrd_step();
int manfn_exp_setup();
int julfn_exp_setup();
int fn_exp_step();
int fn_pix_start();
int fn_pix_step();
int sqr_fn_setup();
int sqr_fn_step();
int sqr_recip_fn_step();
int fn_zz_setup();
int fn_zz_step();
int fn_times_fn_setup();
int fn_times_fn_step();
int fn_plus_fn_setup();
int fn_plus_fn_step();
int fn_z_plus_z_setup();
int fn_z_plus_z_step();
int lambda_fnfn_setup();
int manlam_fnfn_setup();
int lambda_fnfn_step();
int julia_fnfn_setup();
int mandel_fnfn_setup();
int julia_fnfn_step();
int marksmandelpwr_setup();
int marksmandelpwr_start();
int marksmandelpwr_step();
int tims_error_step();
int popcorn_setup();
int popcorn_step();

// [SECTION] Phoenix types (fractals/phoenix.cpp)
int phoenix_setup();
int mandphoenix_setup();
int phoenixcplx_setup();
int mandphoenixclx_setup();
int phoenix_start();
int mandphoenix_start();
int phoenix_step();
int phoenixcplx_step();

// [SECTION] Root finders (fractals/newton.cpp)
int newton_setup();
int newton_step();
int complex_newton_setup();
int complex_newton_step();
int halley_setup();
int halley_step();
// Tests: make the root table above degree 16 unobtainable.
extern bool newton_simulate_no_memory;

// [SECTION] Magnet types (fractals/magnet.cpp)
int magnet_m_setup();
int magnet_j_setup();
int magnet1_step();
int magnet2_step();
void magnet2_constants(engine::Complex c);

// [SECTION] Quaternion and hypercomplex types (fractals/quaternion.cpp)
int quat_setup();
int quatjul_setup();
int hypercomplex_setup();
int hypercomplexj_setup();
int quat_start();
int quatjul_start();
int quat_step();
int hypercomplex_step();

// [SECTION] Other escape-time types (fractals/misc_escape.cpp)
int unity_setup();
int unity_step();
int tetrate_step();
int circle_setup();
int circle_step();
int volterra_setup();
int volterra_step();
int escher_setup();
int escher_step();

// [SECTION] Finite attractors (fractals/finite_attractors.cpp)
// Follow the orbit of the current type from a start point and record a finite attractor
// it settles on (at most 8); periodicity checking goes off once one is known.
void find_attractor(engine::Complex start);
// Add an attractor unless the list is full or already holds it.
void add_attractor(engine::Complex z, int period);
// After an orbit step: true when z_new has reached a known attractor (the point is then
// marked attracted and, with phase colouring, its count becomes the phase).
bool finite_attractor_test();
// The same for an orbit value and iteration count held elsewhere (the specialised loops).
bool finite_attractor_test(engine::Complex z_new, int& iter);

// Routines for types whose own routines are not built yet: an escape-time type escapes at
// once (every pixel gets colour 1), a generator draws nothing. Both are safe to run.
int unbuilt_setup();
int unbuilt_start();
int unbuilt_step();
int unbuilt_generator_setup();
int unbuilt_generator();

}  // namespace fractals
