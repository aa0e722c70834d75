// The compiled form of a formula: the operation list turned into direct-threaded steps whose
// operands are the variables and stack entries themselves, with constant expressions folded.
// It computes exactly what the operation list computes; the list stays the reference.
#pragma once

#include "engine/complex.h"

#if defined(__x86_64__)
#include <emmintrin.h>
#endif

namespace formula {

// A complex value in one vector register, real part low: how the machine code takes and
// gives z (a pair of doubles would pass through memory in two halves and back in one piece).
#if defined(__x86_64__)
using PackedComplex = __m128d;
inline PackedComplex pack(engine::Complex z) { return _mm_set_pd(z.y, z.x); }
inline engine::Complex unpack(PackedComplex v) { return {_mm_cvtsd_f64(v), _mm_cvtsd_f64(_mm_unpackhi_pd(v, v))}; }
#else
using PackedComplex = engine::Complex;
inline PackedComplex pack(engine::Complex z) { return z; }
inline engine::Complex unpack(PackedComplex v) { return v; }
#endif

// The floating-point iteration in machine code, when it was made (else `run` is nullptr): z
// in and the new z out, the answer in `top` as the operation list leaves it. A new rand
// comes first when `new_rand`.
struct FastOrbit {
    PackedComplex (*run)(PackedComplex z) = nullptr;
    const engine::Complex* top = nullptr;
    bool new_rand = false;
};
extern FastOrbit fast_orbit;

// Builds the compiled form of the machine's operation list for the current mode, after the
// final compile and the jump resolution. Sets machine.compiled; false (and the operation list
// runs) for the few shapes the compiled form does not take: jumps whose stack depth differs
// at their target, a jump across the end of the initialisation, the old fixed-point modulus.
bool build_compiled_formula();
void release_compiled_formula();

// The initialisation section, when the formula has one (the stack it leaves is not read: the
// iteration starts afresh).
void run_compiled_init();
// The orbit step of the compiled form: a new rand when the formula uses it, the iteration
// section, z handed to the engine; 1 when the orbit ends, as formula_orbit answers. The stack
// top is left where the operation list leaves it.
int compiled_orbit();

}  // namespace formula
