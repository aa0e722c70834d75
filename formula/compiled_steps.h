// The steps of the compiled form of formulas: the codes, one step (its runner code and the
// addresses of its operands) and a program of steps, shared by the builder and runners
// (compiled_formula.cpp) and the machine-code translation (formula_jit.cpp).
#pragma once

#include <vector>

#include "engine/complex.h"
#include "fractals/function_table.h"

namespace formula {

enum Code : int {
    C_COPY, C_ADD, C_SUB, C_MUL, C_DIV, C_POW, C_NEG, C_MOD,
    C_LT, C_LE, C_GT, C_GE, C_EQ, C_NE, C_AND, C_OR,
    C_REAL, C_IMAG, C_FUNC, C_SRAND, C_JUMP_IF_FALSE, C_JUMP, C_STOP,
    CODE_COUNT
};

template <class V>
struct Step {
    const void* handler = nullptr;   // the runner's code for `code`
    const V* a = nullptr;            // the operand; for binary operations the second argument
    const V* b = nullptr;            // binary operations: the top
    V* d = nullptr;                  // where the result goes
    V* d2 = nullptr;                 // and a second place for it: a store folded in, else d
    void (*const* fn)(V&) = nullptr; // C_FUNC: where the routine's address is read at run time
    const Step* to = nullptr;        // jumps: the step to continue at
    int code = C_STOP;
    int target = 0;                  // jumps, while building: the index of `to`
};

template <class V>
struct Program {
    std::vector<Step<V>> steps;
    std::vector<V> constants;        // folded values; reserved up front, so their addresses hold
    int iter_start = 0;              // the first step of the iteration section
    int init_depth = 0, end_depth = 0;  // the stack top at the end of each section
    const V* z = nullptr;            // the variable z, which the orbit hands to the engine
};

// One step in floating point through the runner's arithmetic, on its operands in memory: what
// the machine-code translation calls for the steps it does not translate itself.
void run_float_step(const Step<engine::Complex>* s);
void run_fixed_step(const Step<fractals::FixedComplex>* s);

}  // namespace formula
