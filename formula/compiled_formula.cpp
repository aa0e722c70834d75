// The compiled form of formulas: the operation list turned into direct-threaded steps (each
// step holds the address of its runner code and its operands' addresses), and the two runners,
// floating point and fixed point. Loads disappear into the operands of the step that uses them,
// expressions of constants are computed once here, and jump targets become step addresses.
#include "formula/compiled_formula.h"

#include "formula/compiled_steps.h"
#include "formula/formula_jit.h"

#include <cstdint>
#include <vector>

#include "engine/calc.h"
#include "engine/debug_values.h"
#include "engine/settings.h"
#include "formula/arithmetic.h"
#include "formula/formula.h"
#include "formula/formula_reader.h"
#include "formula/machine.h"

namespace formula {

namespace {

using engine::Complex;

Program<Complex> float_program;
JitCode float_jit, fixed_jit;
Program<FixedComplex> fixed_program;
const void* const* float_labels = nullptr;
const void* const* fixed_labels = nullptr;

Machine& m = machine;

// ---- The runners ---------------------------------------------------------------------------

// Each step ends by jumping straight to the next step's code. Called with nullptr, a runner
// only publishes its table of codes.
#define NEXT goto* s->handler
#define PUT(...)                        \
    do {                                \
        const V put_ = __VA_ARGS__;     \
        *s->d = put_, *s->d2 = put_;    \
        ++s;                            \
        NEXT;                           \
    } while (0)

// The arithmetic of the two runners: the operation list's own routines, so that the compiled
// form computes the same expressions.
struct FloatArith {
    using V = Complex;
    static V add(V a, V b) { return arith::f_add(a, b); }
    static V sub(V a, V b) { return arith::f_sub(a, b); }
    static V mul(V a, V b) { return arith::f_mul(a, b); }
    static V div(V a, V b) { return arith::f_div(a, b); }
    static V power(V a, V b) { return arith::f_power(a, b); }
    static V neg(V a) { return arith::f_neg(a); }
    static V modulus(V a) { return arith::f_modulus(a); }
    static V truth(bool r) { return arith::f_truth(r); }
    static void seed(const V& v) { srand_from_fixed(to_fudged(v.x), to_fudged(v.y)); }
    static const V& rand_value() { return *var(V_RAND).d; }
};

struct FixedArith {
    using V = FixedComplex;
    static V add(V a, V b) { return arith::l_add(a, b); }
    static V sub(V a, V b) { return arith::l_sub(a, b); }
    static V mul(V a, V b) { return arith::l_mul(a, b); }
    static V div(V a, V b) { return arith::l_div(a, b); }
    static V power(V a, V b) { return arith::l_power(a, b); }
    static V neg(V a) { return arith::l_neg(a); }
    static V modulus(V a) { return arith::l_modulus(a); }
    static V truth(bool r) { return arith::l_truth(r); }
    static void seed(const V& v) { srand_from_fixed(v.x, v.y); }
    static const V& rand_value() { return *var(V_RAND).l; }
};

// One runner per arithmetic; `published` receives its table of codes.
template <class A>
void run_steps(const Step<typename A::V>* s, const void* const*& published) {
    static const void* const labels[CODE_COUNT] = {
        &&copy, &&add, &&sub, &&mul, &&div, &&pow, &&neg, &&mod,
        &&lt, &&le, &&gt, &&ge, &&eq, &&ne, &&land, &&lor,
        &&real, &&imag, &&func, &&srand, &&jump_if_false, &&jump, &&stop,
    };
    if (s == nullptr) {
        published = labels;
        return;
    }
    using V = typename A::V;
    NEXT;
copy:
    PUT(*s->a);
add:
    PUT(A::add(*s->a, *s->b));
sub:
    PUT(A::sub(*s->a, *s->b));
mul:
    PUT(A::mul(*s->a, *s->b));
div:
    PUT(A::div(*s->a, *s->b));
pow:
    PUT(A::power(*s->a, *s->b));
neg:
    PUT(A::neg(*s->a));
mod:
    PUT(A::modulus(*s->a));
lt:
    PUT(A::truth(s->a->x < s->b->x));
le:
    PUT(A::truth(s->a->x <= s->b->x));
gt:
    PUT(A::truth(s->a->x > s->b->x));
ge:
    PUT(A::truth(s->a->x >= s->b->x));
eq:
    PUT(A::truth(s->a->x == s->b->x));
ne:
    PUT(A::truth(s->a->x != s->b->x));
land:
    PUT(A::truth(s->a->x != 0 && s->b->x != 0));
lor:
    PUT(A::truth(s->a->x != 0 || s->b->x != 0));
real:
    PUT({s->a->x, 0});
imag:
    PUT({s->a->y, 0});
func:
    *s->d = *s->a;
    (*s->fn)(*s->d);
    PUT(*s->d);
srand:
    *s->d = *s->a;
    A::seed(*s->d);
    PUT(A::rand_value());
jump_if_false:
    s = s->a->x == 0 ? s->to : s + 1;
    NEXT;
jump:
    s = s->to;
    NEXT;
stop:
    return;
}

void run_float(const Step<Complex>* s) { run_steps<FloatArith>(s, float_labels); }
void run_fixed(const Step<FixedComplex>* s) { run_steps<FixedArith>(s, fixed_labels); }

#undef PUT
#undef NEXT

}  // namespace

// One step of the translation run by itself (the machine code calls these for the steps it
// does not translate): the same arithmetic as the threaded loop.
namespace {

template <class A, class V>
void run_step(const Step<V>* s) {
    V r;
    switch (s->code) {
    case C_COPY: r = *s->a; break;
    case C_ADD: r = A::add(*s->a, *s->b); break;
    case C_SUB: r = A::sub(*s->a, *s->b); break;
    case C_MUL: r = A::mul(*s->a, *s->b); break;
    case C_DIV: r = A::div(*s->a, *s->b); break;
    case C_POW: r = A::power(*s->a, *s->b); break;
    case C_NEG: r = A::neg(*s->a); break;
    case C_MOD: r = A::modulus(*s->a); break;
    case C_LT: r = A::truth(s->a->x < s->b->x); break;
    case C_LE: r = A::truth(s->a->x <= s->b->x); break;
    case C_GT: r = A::truth(s->a->x > s->b->x); break;
    case C_GE: r = A::truth(s->a->x >= s->b->x); break;
    case C_EQ: r = A::truth(s->a->x == s->b->x); break;
    case C_NE: r = A::truth(s->a->x != s->b->x); break;
    case C_AND: r = A::truth(s->a->x != 0 && s->b->x != 0); break;
    case C_OR: r = A::truth(s->a->x != 0 || s->b->x != 0); break;
    case C_REAL: r = {s->a->x, 0}; break;
    case C_IMAG: r = {s->a->y, 0}; break;
    case C_FUNC:
        *s->d = *s->a;
        (*s->fn)(*s->d);
        r = *s->d;
        break;
    case C_SRAND:
        *s->d = *s->a;
        A::seed(*s->d);
        r = A::rand_value();
        break;
    default: return;  // jumps and the stop are the translation's own
    }
    *s->d = r, *s->d2 = r;
}

}  // namespace

void run_float_step(const Step<Complex>* s) { run_step<FloatArith>(s); }

void run_fixed_step(const Step<FixedComplex>* s) { run_step<FixedArith>(s); }

namespace {

// ---- The two modes -------------------------------------------------------------------------

struct FloatMode {
    using V = Complex;
    static V* slots() { return m.sd; }
    static V* of(const Variable& v) { return v.d; }
    static const std::vector<V*>& loads() { return m.load_d; }
    static const std::vector<V*>& stores() { return m.store_d; }
    static const ModeOperations& ops() { return float_operations; }
    static void (*const* table_function(int f))(V&) { return &fractals::function_table[f].floating; }
    static void (*const* slot_function(int n))(V&) { return &fractals::fn_slots.floating[n]; }
    static Program<V>& program() { return float_program; }
    static const void* const* labels() {
        run_float(nullptr);
        return float_labels;
    }
};

struct FixedMode {
    using V = FixedComplex;
    static V* slots() { return m.sl; }
    static V* of(const Variable& v) { return v.l; }
    static const std::vector<V*>& loads() { return m.load_l; }
    static const std::vector<V*>& stores() { return m.store_l; }
    static const ModeOperations& ops() { return fixed_operations; }
    static void (*const* table_function(int f))(V&) { return &fractals::function_table[f].fixed; }
    static void (*const* slot_function(int n))(V&) { return &fractals::fn_slots.fixed[n]; }
    static Program<V>& program() { return fixed_program; }
    static const void* const* labels() {
        run_fixed(nullptr);
        return fixed_labels;
    }
};

// The value of an operation on constants, with the runners' arithmetic. False when it would
// set the overflow flag: that must happen while the formula runs.
bool fold(int code, Complex a, Complex b, Complex& out) {
    using namespace arith;
    switch (code) {
    case C_ADD: out = f_add(a, b); return true;
    case C_SUB: out = f_sub(a, b); return true;
    case C_MUL: out = f_mul(a, b); return true;
    case C_DIV: out = f_div(a, b); return true;
    case C_POW: out = f_power(a, b); return true;
    case C_NEG: out = f_neg(a); return true;
    case C_MOD: out = f_modulus(a); return true;
    case C_LT: out = f_truth(a.x < b.x); return true;
    case C_LE: out = f_truth(a.x <= b.x); return true;
    case C_GT: out = f_truth(a.x > b.x); return true;
    case C_GE: out = f_truth(a.x >= b.x); return true;
    case C_EQ: out = f_truth(a.x == b.x); return true;
    case C_NE: out = f_truth(a.x != b.x); return true;
    case C_AND: out = f_truth(a.x != 0 && b.x != 0); return true;
    case C_OR: out = f_truth(a.x != 0 || b.x != 0); return true;
    case C_REAL: out = {a.x, 0}; return true;
    case C_IMAG: out = {a.y, 0}; return true;
    default: return false;
    }
}

bool fold(int code, FixedComplex a, FixedComplex b, FixedComplex& out) {
    using namespace arith;
    const bool overflow = engine::calc.overflow;
    engine::calc.overflow = false;
    bool known = true;
    switch (code) {
    case C_ADD: out = l_add(a, b); break;
    case C_SUB: out = l_sub(a, b); break;
    case C_MUL: out = l_mul(a, b); break;
    case C_DIV: out = l_div(a, b); break;
    case C_POW: out = l_power(a, b); break;
    case C_NEG: out = l_neg(a); break;
    case C_MOD: out = l_modulus(a); break;
    case C_LT: out = l_truth(a.x < b.x); break;
    case C_LE: out = l_truth(a.x <= b.x); break;
    case C_GT: out = l_truth(a.x > b.x); break;
    case C_GE: out = l_truth(a.x >= b.x); break;
    case C_EQ: out = l_truth(a.x == b.x); break;
    case C_NE: out = l_truth(a.x != b.x); break;
    case C_AND: out = l_truth(a.x != 0 && b.x != 0); break;
    case C_OR: out = l_truth(a.x != 0 || b.x != 0); break;
    case C_REAL: out = {a.x, 0}; break;
    case C_IMAG: out = {a.y, 0}; break;
    default: known = false; break;
    }
    const bool folded = known && !engine::calc.overflow;
    engine::calc.overflow = overflow;
    return folded;
}

// ---- Building ------------------------------------------------------------------------------

// What a stack entry holds while building: a value already in its stack slot, or one still in
// a variable (the load that pushed it was not emitted) or a constant.
enum Kind { IN_SLOT, IN_VARIABLE, CONSTANT };

template <class Mode>
struct Builder {
    using V = typename Mode::V;
    struct Entry {
        Kind kind;
        V* at;
    };

    Program<V>& p = Mode::program();
    std::vector<Entry> stack;         // entry 0 is the base slot
    std::vector<const V*> constants;  // the constant variables
    bool skip_base_copies = false;    // no step reads the base slot: copies into it are dead
    size_t barrier = 0;               // a path may enter here: no store folds into a step before

    V* slot(size_t k) { return Mode::slots() + k; }
    void reset_stack_entries() {
        stack.clear();
        stack.push_back({IN_SLOT, slot(0)});
    }

    void emit(int code, const V* a, const V* b, V* d) {
        if (skip_base_copies && code == C_COPY && d == slot(0)) return;
        Step<V> s;
        s.code = code, s.a = a, s.b = b, s.d = d, s.d2 = d;
        p.steps.push_back(s);
    }

    // A store of the value the last step made goes into that step as its second place.
    void store(V* v, const V* value) {
        if (p.steps.size() > barrier) {
            Step<V>& last = p.steps.back();
            const bool makes_value = last.code != C_JUMP_IF_FALSE && last.code != C_JUMP && last.code != C_STOP;
            if (makes_value && last.d == value && last.d2 == last.d) {
                last.d2 = v;
                return;
            }
        }
        emit(C_COPY, value, nullptr, v);
    }

    // Whether a step reads the base slot, or the orbit's end reads it as the top.
    bool reads_base() {
        for (const Step<V>& st : p.steps)
            if (st.a == slot(0) || st.b == slot(0)) return true;
        return p.end_depth == 0;
    }

    // The entry's value copied into its slot, as the load would have done.
    void materialize(size_t k) {
        if (stack[k].kind == IN_SLOT) return;
        emit(C_COPY, stack[k].at, nullptr, slot(k));
        stack[k] = {IN_SLOT, slot(k)};
    }
    void materialize_all() {
        for (size_t k = 0; k < stack.size(); ++k) materialize(k);
    }
    // Before a variable changes, the entries that still read it take their value.
    void materialize_reading(const V* v) {
        for (size_t k = 0; k < stack.size(); ++k)
            if (stack[k].kind == IN_VARIABLE && stack[k].at == v) materialize(k);
    }
    bool is_constant(const V* v) const {
        for (const V* c : constants)
            if (c == v) return true;
        return false;
    }

    void result(int code, const Entry& a, const Entry& b, bool binary) {
        V value;
        if (a.kind == CONSTANT && (!binary || b.kind == CONSTANT) &&
            fold(code, *a.at, binary ? *b.at : *a.at, value)) {
            p.constants.push_back(value);
            stack.back() = {CONSTANT, &p.constants.back()};
            return;
        }
        V* d = slot(stack.size() - 1);
        emit(code, a.at, binary ? b.at : nullptr, d);
        stack.back() = {IN_SLOT, d};
    }

    static int binary_code(const ModeOperations& mo, Operation op) {
        const Operation ops[] = {mo.add, mo.subtract, mo.multiply, mo.divide, mo.power, mo.lt, mo.le,
                                 mo.gt, mo.ge, mo.eq, mo.ne, mo.logical_and, mo.logical_or};
        const int codes[] = {C_ADD, C_SUB, C_MUL, C_DIV, C_POW, C_LT, C_LE, C_GT, C_GE, C_EQ, C_NE, C_AND, C_OR};
        for (size_t i = 0; i < sizeof ops / sizeof ops[0]; ++i)
            if (op == ops[i]) return codes[i];
        return -1;
    }

    bool build() {
        const ModeOperations& mo = Mode::ops();
        const int n = m.op_count;
        for (const Variable& v : m.vars)
            if (v.constant) constants.push_back(Mode::of(v));
        V* const last_sqr = Mode::of(var(V_LASTSQR));
        V* const rand = Mode::of(var(V_RAND));
        p.z = Mode::of(var(V_Z));
        p.steps.reserve((size_t)n * 2 + 2);
        p.constants.reserve((size_t)n + 1);
        reset_stack_entries();

        std::vector<int> depth_after((size_t)n), steps_after((size_t)n), jump_ops;
        std::vector<size_t> jump_steps;   // the step of each jump operation that jumps, else SIZE_MAX
        size_t loads = 0, stores = 0;
        int end_init = -1;
        for (int i = 0; i < n; ++i) {
            const Operation op = m.ops[(size_t)i];
            const int binary = binary_code(mo, op);
            if (op == mo.load) {
                if (loads >= Mode::loads().size()) return false;
                V* v = Mode::loads()[loads++];
                stack.push_back({is_constant(v) ? CONSTANT : IN_VARIABLE, v});
            } else if (op == mo.store) {
                if (stores >= Mode::stores().size()) return false;
                V* v = Mode::stores()[stores++];
                if (is_constant(v)) return false;
                materialize_reading(v);
                store(v, stack.back().at);
            } else if (op == mo.clear) {
                // The top becomes the base of an empty stack.
                if (stack.size() > 1) {
                    const Entry top = stack.back();
                    stack.erase(stack.begin() + 1, stack.end());
                    if (top.kind == IN_SLOT) {
                        emit(C_COPY, top.at, nullptr, slot(0));
                        stack[0] = {IN_SLOT, slot(0)};
                    } else {
                        stack[0] = top;
                    }
                }
                barrier = p.steps.size();  // a jump may come in after the end of a statement
            } else if (op == mo.end_init) {
                if (end_init >= 0) return false;
                end_init = i;
                materialize_all();
                emit(C_STOP, nullptr, nullptr, nullptr);
                p.init_depth = (int)stack.size() - 1;
                p.iter_start = (int)p.steps.size();
                barrier = p.steps.size();
                reset_stack_entries();
            } else if (binary >= 0) {
                if (stack.size() < 2) return false;
                const Entry b = stack.back();
                stack.pop_back();
                result(binary, stack.back(), b, true);
            } else if (op == mo.modulus) {
                if (m.fixed && m.compat_modulus) return false;
                result(C_MOD, stack.back(), stack.back(), false);
            } else if (op == mo.negate || op == mo.real || op == mo.imag) {
                result(op == mo.negate ? C_NEG : op == mo.real ? C_REAL : C_IMAG, stack.back(), stack.back(), false);
            } else if (op == mo.jump_if_false || op == mo.jump || op == mo.jump_label) {
                // Every path meets the next step with the whole stack in its slots.
                materialize_all();
                jump_ops.push_back(i);
                jump_steps.push_back(op == mo.jump_label ? SIZE_MAX : p.steps.size());
                if (op != mo.jump_label)
                    emit(op == mo.jump ? C_JUMP : C_JUMP_IF_FALSE, stack.back().at, nullptr, nullptr);
                barrier = p.steps.size();
            } else {
                int k = 0;
                while (k < FUNCTION_NAME_COUNT && mo.functions[k] != op) ++k;
                if (k == FUNCTION_NAME_COUNT) return false;
                const FunctionTarget t = function_targets[k];
                // A function may write LastSqr ("sqr") and "srand" writes rand.
                materialize_reading(last_sqr);
                materialize_reading(rand);
                V* d = slot(stack.size() - 1);
                if (t.kind == FT_SRAND) {
                    emit(C_SRAND, stack.back().at, nullptr, d);
                } else if (t.kind == FT_TABLE || t.kind == FT_SLOT) {
                    emit(C_FUNC, stack.back().at, nullptr, d);
                    p.steps.back().fn = t.kind == FT_TABLE ? Mode::table_function(t.index) : Mode::slot_function(t.index);
                } else {
                    return false;  // real and imag are matched above
                }
                stack.back() = {IN_SLOT, d};
            }
            depth_after[(size_t)i] = (int)stack.size() - 1;
            steps_after[(size_t)i] = (int)p.steps.size();
        }
        materialize_all();
        emit(C_STOP, nullptr, nullptr, nullptr);
        p.end_depth = (int)stack.size() - 1;
        if (end_init < 0) p.iter_start = 0;

        // The jumps: the operation list's jump index always names the next jump operation, so
        // each entry is the jump operation of its own index; its target must be ahead and inside
        // the same section. Where the stack there is not as deep as the jump leaves it (an "if"
        // leaves its test on the stack), the target must be followed by the end of a statement,
        // which the jump then makes through steps of its own at its depth, or by the end of the
        // initialisation, where the jump goes straight to the end of the section.
        if (jump_ops.size() != m.jumps.size()) return false;
        for (size_t e = 0; e < m.jumps.size(); ++e) {
            const JumpEntry& j = m.jumps[e];
            if (j.op != jump_ops[e]) return false;
            if (jump_steps[e] == SIZE_MAX) continue;  // a label: it only moves the jump index on
            if (j.target_op <= j.op || j.target_op >= n) return false;
            if (j.next < 1 || (size_t)j.next > m.jumps.size() || m.jumps[(size_t)j.next - 1].op != j.target_op) return false;
            if (end_init >= 0 && (j.op < end_init) != (j.target_op < end_init)) return false;
            const int depth = depth_after[(size_t)j.op];
            if (depth == depth_after[(size_t)j.target_op]) {
                p.steps[jump_steps[e]].target = steps_after[(size_t)j.target_op];
                continue;
            }
            const int clear = j.target_op + 1;
            if (clear == end_init) {
                // The section ends there; the next one starts on an empty stack.
                p.steps[jump_steps[e]].target = p.iter_start - 1;
                continue;
            }
            if (clear >= n || m.ops[(size_t)clear] != mo.clear) return false;
            p.steps[jump_steps[e]].target = (int)p.steps.size();
            if (depth > 0) emit(C_COPY, slot((size_t)depth), nullptr, slot(0));
            emit(C_JUMP, nullptr, nullptr, nullptr);
            p.steps.back().target = steps_after[(size_t)clear];
        }

        const void* const* labels = Mode::labels();
        for (Step<V>& s : p.steps) {
            s.handler = labels[s.code];
            if (s.code == C_JUMP || s.code == C_JUMP_IF_FALSE) s.to = p.steps.data() + s.target;
        }
        return true;
    }
};

template <class Mode>
bool build_mode() {
    Mode::program() = {};
    Builder<Mode> first;
    if (!first.build()) {
        Mode::program() = {};
        return false;
    }
    if (first.reads_base()) return true;
    // Again without the copies into the base slot (each statement's end makes one).
    Mode::program() = {};
    Builder<Mode> second;
    second.skip_base_copies = true;
    if (second.build()) return true;
    Mode::program() = {};
    return false;
}

}  // namespace

FastOrbit fast_orbit;

bool build_compiled_formula() {
    release_compiled_formula();
    m.compiled = m.fixed ? build_mode<FixedMode>() : build_mode<FloatMode>();
    if (!m.compiled || engine::run_opts.debugflag == engine::DEBUG_FORMULA_THREADED) return m.compiled;
    bool seeds = false;
    if (m.fixed) {
        const Program<FixedComplex>& p = fixed_program;
        if (!translate_fixed_section(p, p.iter_start, p.z, m.sl, fixed_jit)) return true;
        fast_orbit.run = fixed_jit.run, fast_orbit.enter = fixed_jit.enter, fast_orbit.loop = fixed_jit.loop;
        fast_orbit.z_fixed = p.z;
        for (const Step<FixedComplex>& st : p.steps) seeds = seeds || st.code == C_SRAND;
    } else {
        const Program<Complex>& p = float_program;
        if (!translate_float_section(p, p.iter_start, p.z, m.sd, float_jit)) return true;
        fast_orbit.run = float_jit.run, fast_orbit.enter = float_jit.enter, fast_orbit.loop = float_jit.loop;
        for (const Step<Complex>& st : p.steps) seeds = seeds || st.code == C_SRAND;
    }
    fast_orbit.fixed = m.fixed;
    fast_orbit.rand = m.uses_rand || seeds;
    return true;
}

void release_compiled_formula() {
    fast_orbit = {};
    release_jit(float_jit);
    release_jit(fixed_jit);
    float_program = {};
    fixed_program = {};
    m.compiled = false;
}

void run_compiled_init() {
    if (m.fixed) {
        run_fixed(fixed_program.steps.data());
        m.tl = m.sl + fixed_program.init_depth;
    } else {
        run_float(float_program.steps.data());
        m.td = m.sd + float_program.init_depth;
    }
}

int compiled_orbit() {
    engine::Calc& c = engine::calc;
    if (m.uses_rand || m.srand_seeded) new_rand_value();
    if (m.fixed) {
        const Program<FixedComplex>& p = fixed_program;
        if (fast_orbit.run != nullptr) fast_orbit.run(pack_fixed(*p.z));
        else run_fixed(p.steps.data() + p.iter_start);
        m.tl = m.sl + p.end_depth;
        const FixedComplex z = *p.z;
        c.lz_new_x = c.lz_old_x = z.x;
        c.lz_new_y = c.lz_old_y = z.y;
        c.z_new = c.z_old = {from_fudged(z.x), from_fudged(z.y)};
        return (c.overflow || m.tl->x == 0) ? 1 : 0;
    }
    const Program<Complex>& p = float_program;
    if (fast_orbit.run != nullptr) {
        c.z_new = c.z_old = unpack(fast_orbit.run(pack(*p.z)));
        m.td = m.sd + p.end_depth;
        return m.td->x == 0 ? 1 : 0;
    }
    run_float(p.steps.data() + p.iter_start);
    m.td = m.sd + p.end_depth;
    c.z_new = c.z_old = *p.z;
    return m.td->x == 0 ? 1 : 0;
}

}  // namespace formula
