// The iteration section of a compiled formula translated into x86-64 machine
// code: z and the first stack entries live in vector registers for the whole section, the
// other values are read and written where they live, and the steps it does not translate are
// called as routines. The same section also runs inside a loop of its own (`JitCode::loop`).
#pragma once

#include <cstddef>

#include "formula/compiled_formula.h"
#include "formula/compiled_steps.h"

namespace formula {

using fractals::FixedComplex;

// The section's code: z on entry, the new z on return (the first vector register), the
// answer also in the second; the top and the variables left where the steps leave them.
using JitSection = PackedComplex (*)(PackedComplex z);

struct JitCode {
    void* memory = nullptr;   // executable pages, or nullptr: the steps run as they are
    size_t size = 0;
    JitSection run = nullptr;
    const void* enter = nullptr;  // the entry with the return address in r11
    int (*loop)(MachineLoopState* state) = nullptr;  // the section in a loop of its own
};

// Translates the steps from `first` to the section's stop. False, with `out` empty, where the
// processor lacks the instructions or the system gives no executable memory: then the steps
// run through their runner.
bool translate_float_section(const Program<engine::Complex>& p, int first, const engine::Complex* z,
                             const engine::Complex* stack_base, JitCode& out);
// The same in fixed point: z and the values as two 32-bit integers in the low half of a
// register; a product or modulus that overflows runs as a routine, which sets the flag.
bool translate_fixed_section(const Program<FixedComplex>& p, int first, const FixedComplex* z,
                             const FixedComplex* stack_base, JitCode& out);
void release_jit(JitCode& code);

}  // namespace formula
