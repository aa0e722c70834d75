// The operations of compiled formulas, in floating-point and fixed-point form, and the
// random numbers of "rand" and "srand". Each operation acts on the machine's stack top
// (first argument) and the entry below it (second argument); none allocates.
#include <climits>
#include <cmath>

#include "engine/calc.h"
#include "engine/random15.h"
#include "formula/arithmetic.h"
#include "formula/formula_reader.h"
#include "formula/machine.h"

namespace formula {

// Defines the one machine state that both sets of operations work on. An operation takes no
// arguments and returns nothing: it finds its values through m.td (floating point) or m.tl (fixed
// point) and uses up entries of the load, store and jump lists as it goes, so operations must run
// in list order unless a jump moves those positions too. The namespaces fp and fx mirror each
// other, and the two tables at the end list them in the same order, so choosing a table chooses
// the arithmetic. The random state is shared by both.
Machine machine;

static Machine& m = machine;

// Scales by m.fudge, truncates toward zero and saturates: with a fudge of 65536, 1.5 becomes
// 98304.
int32_t to_fudged(double v) {
    const double f = v * m.fudge;
    // Negated because a NaN fails every ordered comparison: it returns here and does not reach the
    // cast, which is undefined for it.
    if (!(f > -2147483648.0)) return INT32_MIN;  // also NaN
    if (f >= 2147483647.0) return INT32_MAX;
    return (int32_t)f;
}

// ---- Random numbers ------------------------------------------------------------------------

void seed_generator(uint32_t seed) { m.generator = seed; }

static uint32_t generator_output() {
    return (uint32_t)engine::random15_step(m.generator);
}

// Unsigned arithmetic, so the bits shifted out at the top are dropped. From a running value of 1
// and an output of 5: (32768 + 5) ^ 1 = 32772.
uint32_t new_random() {
    m.running = ((m.running << 15) + generator_output()) ^ m.running;
    return m.running;
}

// Writes the same pair in both forms, so "rand" agrees between the modes. With a shift of 16 and a
// fudge of 65536, a draw of 0x80000000 gives 32768 in l and 0.5 in d.
void new_rand_value() {
    const uint32_t a = new_random() >> m.shift_back;
    const uint32_t b = new_random() >> m.shift_back;
    Variable& r = var(V_RAND);
    r.l->x = (int32_t)a;
    r.l->y = (int32_t)b;
    r.d->x = a / m.fudge;
    r.d->y = b / m.fudge;
}

// x and y count only while srand_seeded is false; later calls reseed from the running value.
void srand_from_fixed(int32_t x, int32_t y) {
    if (!m.srand_seeded) m.running = (uint32_t)x ^ (uint32_t)y;
    // Folds the high half into the low half: 0x00010002 gives 0x00010003.
    seed_generator((m.running >> 16) ^ m.running);
    for (int i = 0; i < 3; ++i) new_random();
    m.srand_seeded = true;
    new_rand_value();
}

// ---- Shared operations ---------------------------------------------------------------------

// A jump: to the target entry's operation (the run loop steps past it).
static inline void take_jump() {
    // The operation, load, store and jump positions move together. The operations jumped over
    // would have used up their own entries, so a position left behind would pair later operations
    // with the wrong variables.
    const JumpEntry& j = m.jumps[(size_t)m.jump];
    m.op = j.target_op;
    set_list_positions(j.target_load, j.target_store);
    m.jump = j.next;
}

static void op_jump() { take_jump(); }
// A label owns an entry of m.jumps; reached without a jump, it must still step past it to keep
// m.jump in line.
static void op_jump_label() { ++m.jump; }

static void op_end_init() {
    m.last_init_op = m.op;
    m.iter_jump = m.jump;
}

// ---- Floating point ------------------------------------------------------------------------

namespace fp {

using engine::Complex;

inline Complex& a1() { return *m.td; }
inline Complex& a2() { return m.td[-1]; }
inline void pop() { --m.td; }

// m.td points at the last entry in use, hence the increment first. The list holds pointers, so the
// variable is read now and shows earlier stores.
void load() { *++m.td = **m.load_at_d++; }
// Does not pop: the stored value stays on top as the value of the assignment.
void store() { **m.store_at_d++ = a1(); }
void clear() {
    // Must come before the reset of m.td, which a1() reads. The statement's value survives as
    // entry 0.
    m.sd[0] = a1();
    m.td = m.sd;
}
void add() {
    a2() = arith::f_add(a2(), a1());
    pop();
}
// The left operand was loaded first and lies below: for 5 - 3, a2 is 5 and a1 is 3.
void subtract() {
    a2() = arith::f_sub(a2(), a1());
    pop();
}
void negate() { a1() = arith::f_neg(a1()); }
void multiply() {
    a2() = arith::f_mul(a2(), a1());
    pop();
}
void divide() {
    a2() = arith::f_div(a2(), a1());
    pop();
}
void power() {
    a2() = arith::f_power(a2(), a1());
    pop();
}
void modulus() { a1() = arith::f_modulus(a1()); }

// The caller works out result before the call, so overwriting a2 here cannot disturb the
// comparison.
inline void compare(bool result) {
    a2() = arith::f_truth(result);
    pop();
}
void lt() { compare(a2().x < a1().x); }
void le() { compare(a2().x <= a1().x); }
void gt() { compare(a2().x > a1().x); }
void ge() { compare(a2().x >= a1().x); }
void eq() { compare(a2().x == a1().x); }
void ne() { compare(a2().x != a1().x); }
// Both sides are already on the stack, so the short circuit skips nothing in the formula: an
// assignment in the right operand has taken place.
void logical_and() { compare(a2().x != 0 && a1().x != 0); }
void logical_or() { compare(a2().x != 0 || a1().x != 0); }

void real() { a1().y = 0; }
void imag() { a1() = {a1().y, 0}; }
// Seeds through the fixed-point form, as fx does, then replaces the argument with the new "rand"
// value.
void srand_op() {
    srand_from_fixed(to_fudged(a1().x), to_fudged(a1().y));
    a1() = *var(V_RAND).d;
}

// The condition stays on the stack. When not taken, the jump still steps past its own entry. A NaN
// does not equal zero, so it does not jump.
void jump_if_false() {
    if (a1().x == 0)
        take_jump();
    else
        ++m.jump;
}

template <int F>
void table_function() { fractals::function_table[F].floating(a1()); }
// The slot is read at each call, so a change of the chosen function takes effect without touching
// the tables.
template <int N>
void slot_function() { fractals::fn_slots.floating[N](a1()); }

}  // namespace fp

// ---- Fixed point ---------------------------------------------------------------------------

namespace fx {

inline FixedComplex& a1() { return *m.tl; }
inline FixedComplex& a2() { return m.tl[-1]; }
inline void pop() { --m.tl; }

void load() { *++m.tl = **m.load_at_l++; }
void store() { **m.store_at_l++ = a1(); }
void clear() {
    m.sl[0] = a1();
    m.tl = m.sl;
}
void add() {
    a2() = arith::l_add(a2(), a1());
    pop();
}
void subtract() {
    a2() = arith::l_sub(a2(), a1());
    pop();
}
void negate() { a1() = arith::l_neg(a1()); }
void multiply() {
    a2() = arith::l_mul(a2(), a1());
    pop();
}
void divide() {
    a2() = arith::l_div(a2(), a1());
    pop();
}
void power() {
    a2() = arith::l_power(a2(), a1());
    pop();
}
// Neither branch pops, so the stack depth does not depend on compat_modulus; the old form also
// needs a valid entry below the top.
void modulus() {
    // Old images: the product of the two arguments' parts, left on the top.
    if (m.compat_modulus)
        a1() = arith::l_old_modulus(a2(), a1());
    else
        a1() = arith::l_modulus(a1());
}

inline void compare(bool result) {
    a2() = arith::l_truth(result);
    pop();
}
// Both sides carry the same scale, so the raw integers compare directly.
void lt() { compare(a2().x < a1().x); }
void le() { compare(a2().x <= a1().x); }
void gt() { compare(a2().x > a1().x); }
void ge() { compare(a2().x >= a1().x); }
void eq() { compare(a2().x == a1().x); }
void ne() { compare(a2().x != a1().x); }
void logical_and() { compare(a2().x != 0 && a1().x != 0); }
void logical_or() { compare(a2().x != 0 || a1().x != 0); }

void real() { a1().y = 0; }
void imag() { a1() = {a1().y, 0}; }
// The parts are already scaled integers and go in unconverted.
void srand_op() {
    srand_from_fixed(a1().x, a1().y);
    a1() = *var(V_RAND).l;
}

void jump_if_false() {
    if (a1().x == 0)
        take_jump();
    else
        ++m.jump;
}

template <int F>
void table_function() { fractals::function_table[F].fixed(a1()); }
template <int N>
void slot_function() { fractals::fn_slots.fixed[N](a1()); }

}  // namespace fx

// ---- The tables ----------------------------------------------------------------------------

using namespace fractals;

// Function slots by function-name id (ORDER FUNCTION_NAMES).
#define FORMULA_FUNCTIONS(NS)                                                                   \
    {                                                                                           \
        NS::table_function<FN_SIN>, NS::table_function<FN_SINH>, NS::table_function<FN_COS>,    \
            NS::table_function<FN_COSH>, NS::table_function<FN_SQR>, NS::table_function<FN_LOG>, \
            NS::table_function<FN_EXP>, NS::table_function<FN_ABS>, NS::table_function<FN_CONJ>, \
            NS::real, NS::imag, NS::slot_function<0>, NS::slot_function<1>, NS::slot_function<2>, \
            NS::slot_function<3>, NS::table_function<FN_FLIP>, NS::table_function<FN_TAN>,      \
            NS::table_function<FN_TANH>, NS::table_function<FN_COTAN>,                         \
            NS::table_function<FN_COTANH>, NS::table_function<FN_COSXX>, NS::srand_op,          \
            NS::table_function<FN_ASIN>, NS::table_function<FN_ASINH>,                          \
            NS::table_function<FN_ACOS>, NS::table_function<FN_ACOSH>,                          \
            NS::table_function<FN_ATAN>, NS::table_function<FN_ATANH>,                          \
            NS::table_function<FN_SQRT>, NS::table_function<FN_CABS>,                           \
            NS::table_function<FN_FLOOR>, NS::table_function<FN_CEIL>,                          \
            NS::table_function<FN_TRUNC>, NS::table_function<FN_ROUND>,                         \
    }
// A shorter initializer list would leave null entries at the end without an error, so a change in
// the number of names stops the build here until the lists are updated.
static_assert(FUNCTION_NAME_COUNT == 34);

// What each entry of the function tables above calls, in the same order, for the compiled form.
const FunctionTarget function_targets[FUNCTION_NAME_COUNT] = {
    {FT_TABLE, FN_SIN}, {FT_TABLE, FN_SINH}, {FT_TABLE, FN_COS}, {FT_TABLE, FN_COSH}, {FT_TABLE, FN_SQR},
    {FT_TABLE, FN_LOG}, {FT_TABLE, FN_EXP}, {FT_TABLE, FN_ABS}, {FT_TABLE, FN_CONJ}, {FT_REAL, 0},
    {FT_IMAG, 0}, {FT_SLOT, 0}, {FT_SLOT, 1}, {FT_SLOT, 2}, {FT_SLOT, 3}, {FT_TABLE, FN_FLIP},
    {FT_TABLE, FN_TAN}, {FT_TABLE, FN_TANH}, {FT_TABLE, FN_COTAN}, {FT_TABLE, FN_COTANH},
    {FT_TABLE, FN_COSXX}, {FT_SRAND, 0}, {FT_TABLE, FN_ASIN}, {FT_TABLE, FN_ASINH}, {FT_TABLE, FN_ACOS},
    {FT_TABLE, FN_ACOSH}, {FT_TABLE, FN_ATAN}, {FT_TABLE, FN_ATANH}, {FT_TABLE, FN_SQRT},
    {FT_TABLE, FN_CABS}, {FT_TABLE, FN_FLOOR}, {FT_TABLE, FN_CEIL}, {FT_TABLE, FN_TRUNC},
    {FT_TABLE, FN_ROUND},
};

// Filled by position: the order must match the fields of ModeOperations. The end of the init
// section, the plain jump and the label touch no stack value, so both tables share them.
const ModeOperations float_operations = {
    fp::load, fp::store, fp::clear, op_end_init,
    fp::add, fp::subtract, fp::negate, fp::multiply, fp::divide, fp::power, fp::modulus,
    fp::lt, fp::le, fp::gt, fp::ge, fp::eq, fp::ne, fp::logical_and, fp::logical_or,
    fp::real, fp::imag, fp::srand_op,
    fp::jump_if_false, op_jump, op_jump_label,
    FORMULA_FUNCTIONS(fp),
};

const ModeOperations fixed_operations = {
    fx::load, fx::store, fx::clear, op_end_init,
    fx::add, fx::subtract, fx::negate, fx::multiply, fx::divide, fx::power, fx::modulus,
    fx::lt, fx::le, fx::gt, fx::ge, fx::eq, fx::ne, fx::logical_and, fx::logical_or,
    fx::real, fx::imag, fx::srand_op,
    fx::jump_if_false, op_jump, op_jump_label,
    FORMULA_FUNCTIONS(fx),
};

#undef FORMULA_FUNCTIONS

}  // namespace formula
