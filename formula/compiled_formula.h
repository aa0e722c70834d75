// The compiled form of a formula: the operation list turned into direct-threaded steps whose
// operands are the variables and stack entries themselves, with constant expressions folded.
// It computes exactly what the operation list computes; the list stays the reference.
#pragma once

namespace formula {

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
