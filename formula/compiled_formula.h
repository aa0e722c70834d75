// The compiled form of a formula: the operation list turned into direct-threaded steps whose
// operands are the variables and stack entries themselves, with constant expressions folded.
// It computes exactly what the operation list computes; the list stays the reference.
#pragma once

#include "engine/complex.h"
#include "fractals/function_table.h"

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
// Fixed point: the two 32-bit parts in the low half.
inline PackedComplex pack_fixed(fractals::FixedComplex z) {
    return _mm_castsi128_pd(_mm_set_epi32(0, 0, z.y, z.x));
}
inline fractals::FixedComplex unpack_fixed(PackedComplex v) {
    const __m128i i = _mm_castpd_si128(v);
    return {_mm_cvtsi128_si32(i), _mm_cvtsi128_si32(_mm_shuffle_epi32(i, 0x55))};
}
#else
using PackedComplex = engine::Complex;
inline PackedComplex pack(engine::Complex z) { return z; }
inline engine::Complex unpack(PackedComplex v) { return v; }
inline PackedComplex pack_fixed(fractals::FixedComplex z) { return {(double)z.x, (double)z.y}; }
inline fractals::FixedComplex unpack_fixed(PackedComplex v) { return {(int32_t)v.x, (int32_t)v.y}; }
#endif

// The iterations between two polls run by the machine code itself (`FastOrbit::loop`): the
// standard loop's state, read on entry and written back on return. The code reaches the fields
// by their offsets.
struct MachineLoopState {
    PackedComplex z;              // in and out
    PackedComplex saved;          // periodicity checking's saved z, in and out
    PackedComplex tolerance;      // in both parts
    const bool* overflow;         // the calculation's overflow flag
    int iter, stop;               // from iter up to (not including) stop; iter out
    int check_from, check_mask;   // periodicity: checked above check_from; the mask in and out
    int saved_iter, save_countdown, period_save_step;
    int stepped;                  // out: 1 once the section ran
};
// What the loop answers: stop reached, the orbit ended (the answer was zero, or an overflow),
// or periodicity checking caught it at `iter`.
enum MachineLoopEnd : int { LOOP_AT_STOP = 0, LOOP_ENDED = 1, LOOP_CAUGHT = 2 };

// The iteration in machine code, when it was made (else `run` is nullptr): z in and the new
// z out, the answer's real part in the second vector register and in the stack's top as the
// operation list leaves it. In fixed point z is the variable `z_fixed` (the engine's z is its
// floating-point value). `rand`: the formula uses rand or calls srand, so that each step may
// need a new rand first.
struct FastOrbit {
    PackedComplex (*run)(PackedComplex z) = nullptr;
    const void* enter = nullptr;  // the same code entered with its return address in r11
    int (*loop)(MachineLoopState* state) = nullptr;  // the iterations without rand, display or attractors
    const fractals::FixedComplex* z_fixed = nullptr;
    bool fixed = false;
    bool rand = false;
};
extern FastOrbit fast_orbit;

// The machine code entered with z in and out of the first vector register and the answer in
// the second, so that z stays in registers from one step to the next, and its return address
// in r11, so that nothing goes on the stack. It may change the registers a call may change
// except xmm12 to xmm15, where the formula loop keeps its values; below the stack pointer lies the
// red zone of the caller.
[[gnu::always_inline]] inline PackedComplex run_section(const void* code, PackedComplex z, PackedComplex& top) {
#if defined(__x86_64__)
    register PackedComplex z_reg asm("xmm0") = z;
    register PackedComplex top_reg asm("xmm1");
    asm volatile("sub $128, %%rsp\n\tlea 1f(%%rip), %%r11\n\tjmp *%[code]\n1:\n\tadd $128, %%rsp"
                 : "+x"(z_reg), "=x"(top_reg), [code] "+r"(code)
                 :
                 : "rax", "rcx", "rdx", "rsi", "rdi", "r8", "r9", "r10", "r11", "xmm2", "xmm3", "xmm4", "xmm5",
                   "xmm6", "xmm7", "xmm8", "xmm9", "xmm10", "xmm11", "memory", "cc");
    top = top_reg;
    return z_reg;
#else
    // No machine code is made here: never reached.
    (void)code;
    top = z;
    return z;
#endif
}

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
