// The formula machine: the compiled program (operation list, load and store lists, variable
// table, jump table) and the run state the operations act on. Shared by the compiler, the
// executor's operations and the type routines.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/complex.h"
#include "fractals/function_table.h"

namespace formula {

using fractals::FixedComplex;
using Operation = void (*)();

constexpr int STACK_SIZE = 20;        // complex values a formula may hold at once
constexpr int SIZING_OPS = 2300;      // capacities of the sizing compile
constexpr int SIZING_ENTRIES = 920;

// Each variable on a cache line of its own with its values first: a value never straddles two
// lines, and where the values lie does not change with the names' lengths.
struct alignas(64) Variable {
    engine::Complex own_d;
    FixedComplex own_l;
    engine::Complex* d;     // where the value lives: `own_d`, or LastSqr of the function table
    FixedComplex* l;
    bool constant;
    std::string name;       // lower case; empty for constants
};

// Jump kinds.
enum JumpKind : int { JUMP_IF = 1, JUMP_ELSEIF = 2, JUMP_ELSE = 3, JUMP_ENDIF = 4 };

struct JumpEntry {
    int kind;
    bool conditional;                 // an "elseif" has an unconditional and a conditional entry
    int op, load, store;              // the entry's own operation and the list positions there
    int target_op, target_load, target_store;
    int next;                         // jump index after the jump
};

struct Machine {
    // The program.
    std::vector<Operation> ops;
    std::vector<engine::Complex*> load_d, store_d;  // per load / store operation, in order
    std::vector<FixedComplex*> load_l, store_l;
    std::vector<Variable> vars;
    std::vector<JumpEntry> jumps;
    int op_count = 0;
    int op_capacity = SIZING_OPS, var_capacity = SIZING_ENTRIES;

    // Run state: the operation index, the cursors into the load and store lists of the mode
    // that runs (`fixed`), and the jump index.
    bool fixed = false;
    int op = 0, jump = 0;
    engine::Complex* const* load_at_d = nullptr;
    engine::Complex* const* store_at_d = nullptr;
    FixedComplex* const* load_at_l = nullptr;
    FixedComplex* const* store_at_l = nullptr;
    int last_init_op = 0;             // the end-of-initialisation operation stops the run here
    int iter_op = 0, iter_load = 0, iter_store = 0, iter_jump = 0;

    // The stack: entry 0 is the base; td / tl point at the top.
    alignas(64) engine::Complex sd[STACK_SIZE + 4];
    FixedComplex sl[STACK_SIZE + 4];
    engine::Complex* td = sd;
    FixedComplex* tl = sl;

    // Fixed point.
    int shift = 24;                   // F
    int shift_back = 8;               // 32 - F
    double fudge = 16777216.0;        // 2^F
    double inverse_fudge = 1.0 / 16777216.0;
    double fudge_limit = 127.99;      // (2^31 - 1) / 2^F
    bool compat_power = false;        // no zero-base shortcut
    bool compat_modulus = false;      // the old fixed-point modulus

    // Random numbers.
    uint32_t running = 0;
    uint32_t generator = 1;
    bool srand_seeded = false;
    bool uses_rand = false;

    // The compiled form (compiled_formula.cpp) runs in place of the operation list.
    bool compiled = false;
};
extern Machine machine;

// The stack emptied; the list cursors at the given positions.
inline void reset_stack() {
    machine.td = machine.sd;
    machine.tl = machine.sl;
}
inline void set_list_positions(int load, int store) {
    Machine& m = machine;
    m.load_at_d = m.load_d.data() + load, m.store_at_d = m.store_d.data() + store;
    m.load_at_l = m.load_l.data() + load, m.store_at_l = m.store_l.data() + store;
}
inline int load_position() {
    const Machine& m = machine;
    return (int)(m.fixed ? m.load_at_l - m.load_l.data() : m.load_at_d - m.load_d.data());
}
inline int store_position() {
    const Machine& m = machine;
    return (int)(m.fixed ? m.store_at_l - m.store_l.data() : m.store_at_d - m.store_d.data());
}

// Variables of fixed index.
inline Variable& var(int index) { return machine.vars[(size_t)index]; }

// Operations, in the two modes. The compiler picks them by name through these tables.
struct ModeOperations {
    Operation load, store, clear, end_init;
    Operation add, subtract, negate, multiply, divide, power, modulus;
    Operation lt, le, gt, ge, eq, ne, logical_and, logical_or;
    Operation real, imag, srand;
    Operation jump_if_false, jump, jump_label;
    Operation functions[34];          // by function-name id (ORDER FUNCTION_NAMES)
};
extern const ModeOperations float_operations;
extern const ModeOperations fixed_operations;
const ModeOperations& mode_operations();   // of the current mode

// What the function entries of the operation tables call: a routine of the function table, an
// fnN slot, or one of the three the executor defines itself.
enum FunctionTargetKind : int { FT_TABLE, FT_SLOT, FT_REAL, FT_IMAG, FT_SRAND };
struct FunctionTarget {
    int kind;
    int index;    // the function-table index (FT_TABLE) or the slot 0..3 (FT_SLOT)
};
extern const FunctionTarget function_targets[34];  // by function-name id, as `functions`

// Random numbers.
void srand_from_fixed(int32_t x, int32_t y);   // "srand" of a fixed-point argument
uint32_t new_random();
void seed_generator(uint32_t seed);
void new_rand_value();

// Value conversions of the current fixed-point scale.
int32_t to_fudged(double v);
inline double from_fudged(int32_t v) { return v / machine.fudge; }

}  // namespace formula
