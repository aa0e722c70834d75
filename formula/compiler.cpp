// The formula compiler: compact text to a list of (operation, precedence) pairs, the ordering
// step that turns them into the operation list, the stack-depth check and the resolution of
// the if/elseif/else/endif jumps.
#include <cmath>
#include <cstring>
#include <ctime>
#include <strings.h>
#include <vector>

#include "engine/image.h"
#include "engine/settings.h"
#include "engine/centre_mag.h"
#include "formula/formula.h"
#include "formula/formula_reader.h"
#include "formula/machine.h"

namespace formula {

// compile_formula and resolve_jumps each fetch this table and recognise operations by comparing
// function pointers with it, so state.integer_math must not change between the two calls.
const ModeOperations& mode_operations() { return state.integer_math ? fixed_operations : float_operations; }

namespace {

// A smaller precedence binds tighter. Operators use 1 to 7, so a marker at 15 or 16 is never drawn
// in front of one.
constexpr int MARKER_PRECEDENCE = 15;
constexpr int END_PRECEDENCE = 16;
constexpr int CLEAR_PRECEDENCE = -30000;
// More than the spread from 1 to 7, so the loosest operator one level further in (7 - 15 = -8)
// still binds tighter than the tightest one outside it (1).
constexpr int LEVEL_STEP = 15;

// One entry of the list still in text order; the precedence already includes the level and
// assignment adjustment, so ordering needs no other state.
struct WorkItem {
    Operation op;   // nullptr: a marker
    int precedence;
    int var;        // the variable of a load or store, -1 otherwise
};

struct Compiler {
    const ModeOperations* mo = nullptr;
    std::vector<WorkItem> work;
    int level = 0;              // parenthesis level (modulus bars count as one)
    // Each one deepens the precedence of whatever follows in the statement, so the value is
    // computed before its store.
    int pending = 0;            // pending assignments
    // True where an operand may start: it makes a minus a negation and lets a comma with no
    // statement before it be dropped.
    bool expecting = true;
    // The level at which each open bar stood, innermost last.
    std::vector<int> modulus_levels;
    bool final = false;
    int operations = 0;         // emitted so far, markers not counted
};

// Worked example for a=b+c: the store gets 5, then with one assignment pending the load of b gets
// 1 - 15 = -14, the addition 4 - 15 = -11 and the load of c -14. The order becomes load b, load c,
// add, store.
int adjusted(const Compiler& c, int p, int extra_level = 0) {
    return p - LEVEL_STEP * (c.level + extra_level + c.pending);
}

void emit(Compiler& c, Operation op, int precedence, int var = -1) {
    c.work.push_back({op, precedence, var});
    if (op) ++c.operations;
}

// Writes through the pointers, in floating and in fixed point, so that a load finds its operand
// ready in either mode.
void set_value(Variable& v, engine::Complex value) {
    *v.d = value;
    *v.l = {to_fudged(value.x), to_fudged(value.y)};
}

// The new entry's pointers lead into the entry itself, so the vector must never reallocate while
// they are in use; compile_formula reserves the room beforehand.
int add_variable(const std::string& name, bool constant, engine::Complex value) {
    Machine& m = machine;
    m.vars.push_back(Variable{{0, 0}, {0, 0}, nullptr, nullptr, constant, name});
    Variable& v = m.vars.back();
    v.d = &v.own_d;
    v.l = &v.own_l;
    set_value(v, value);
    return (int)m.vars.size() - 1;
}

// Ignores case and passes over constants, which are stored with an empty name. Returns -1 when the
// name is new.
int find_variable(const char* name) {
    const std::vector<Variable>& vars = machine.vars;
    for (size_t i = 0; i < vars.size(); ++i)
        if (!vars[i].constant && vars[i].name.size() == std::strlen(name) && strcasecmp(vars[i].name.c_str(), name) == 0)
            return (int)i;
    return -1;
}

// Compares sign bits as well, because 0 == -0 holds although arithmetic can tell the two apart;
// each gets its own entry.
int find_constant(engine::Complex value) {
    const std::vector<Variable>& vars = machine.vars;
    for (size_t i = 0; i < vars.size(); ++i)
        if (vars[i].constant && vars[i].own_d.x == value.x && vars[i].own_d.y == value.y &&
            std::signbit(vars[i].own_d.x) == std::signbit(value.x) && std::signbit(vars[i].own_d.y) == std::signbit(value.y))
            return (int)i;
    return -1;
}

// The 19 predefined variables and their values.
void enter_predefined() {
    Machine& m = machine;
    const engine::FractalOptions& o = engine::fractal_opts;
    const files::CentreMag cm = files::corners_to_centre();
    // They go in first and in table order, into an emptied list, so that the V_ indices can be
    // used directly as positions in vars.
    for (int i = 0; i < PREDEFINED_COUNT; ++i) add_variable(variable_names[i], false, {0, 0});
    // LastSqr is the one "sqr" writes.
    m.vars[V_LASTSQR].d = &fractals::last_sqr;
    m.vars[V_LASTSQR].l = &fractals::last_sqr_fixed;
    set_value(var(V_P1), {o.params[0], o.params[1]});
    set_value(var(V_P2), {o.params[2], o.params[3]});
    set_value(var(V_P3), {o.params[4], o.params[5]});
    set_value(var(V_P4), {o.params[6], o.params[7]});
    set_value(var(V_P5), {o.params[8], o.params[9]});
    set_value(var(V_PI), {4 * std::atan(1.0), 0});
    set_value(var(V_E), {std::exp(1.0), 0});
    set_value(var(V_SCRNMAX), {(double)engine::image.width, (double)engine::image.height});
    set_value(var(V_MAXIT), {(double)o.maxit, 0});
    set_value(var(V_ISMAND), {o.ismand ? 1.0 : 0.0, 0});
    set_value(var(V_CENTER), {cm.x, cm.y});
    set_value(var(V_MAGXMAG), {(double)cm.magnification, cm.xmag_factor});
    set_value(var(V_ROTSKEW), {cm.rotation, cm.skew});
}

void note_usage(int v) {
    switch (v) {
    case V_P1: usage.p1 = true; break;
    case V_P2: usage.p2 = true; break;
    case V_P3: usage.p3 = true; break;
    case V_P4: usage.p4 = true; break;
    case V_P5: usage.p5 = true; break;
    case V_ISMAND: usage.ismand = true; break;
    default: break;
    }
}

// Entries are appended in text order. The positions stay 0 until resolve_jumps fills them in.
void add_jump(int kind, bool conditional) {
    machine.jumps.push_back(JumpEntry{kind, conditional, 0, 0, 0, 0, 0, 0, 0});
}

// Appends the current item after every following item that binds tighter.
void order_from(size_t& next, const std::vector<WorkItem>& work, std::vector<WorkItem>& out) {
    // The index is shared by all recursion levels, so each item is taken once. The comparison
    // below is strict, which makes equal precedences group from the left: a-b-c has precedences 1
    // 4 1 4 1 and comes out as a, b, subtract, c, subtract.
    const size_t current = next++;
    while (next < work.size() && work[next].precedence < work[current].precedence) order_from(next, work, out);
    if (work[current].op) out.push_back(work[current]);
}

// These take two stack entries and leave one; stack_fits lowers its depth for them alone.
bool is_binary(const ModeOperations& mo, Operation op) {
    return op == mo.add || op == mo.subtract || op == mo.multiply || op == mo.divide || op == mo.power ||
           op == mo.lt || op == mo.le || op == mo.gt || op == mo.ge || op == mo.eq || op == mo.ne ||
           op == mo.logical_and || op == mo.logical_or;
}

// The stack never holds more than STACK_SIZE values and never reads below its base.
bool stack_fits(const ModeOperations& mo) {
    // The depth is the index of the top entry, with index 0 as the base. The first load after a
    // clear therefore goes to index 1, and at most STACK_SIZE - 1 loads can be outstanding. The
    // walk follows list order, not jumps.
    int top = 0;
    for (Operation op : machine.ops) {
        if (op == mo.load) {
            if (++top >= STACK_SIZE) return false;
        } else if (is_binary(mo, op)) {
            if (top < 1) return false;
            --top;
        } else if (op == mo.clear || op == mo.end_init) {
            top = 0;
        } else if (op == mo.modulus && machine.compat_modulus && top < 1) {
            return false;
        }
    }
    return true;
}

}  // namespace

// Returns 0 on success and 1 on failure, when the machine may be left partly filled. Jumps are
// only recorded here; resolve_jumps has to run afterwards to give them targets. Usage flags for
// parameters are noted only when final is set.
int compile_formula(const std::string& compact, bool final) {
    Machine& m = machine;
    Compiler c;
    c.mo = &mode_operations();
    c.final = final;
    const ModeOperations& mo = *c.mo;
    m.fixed = state.integer_math;

    // 1. Reset.
    m.jumps.clear();
    m.ops.clear();
    m.load_d.clear(), m.store_d.clear(), m.load_l.clear(), m.store_l.clear();
    m.vars.clear();
    // Loads and stores keep addresses of entries in this vector, so it must not grow past this
    // reservation. The check at each token stops the loop once var_capacity is exceeded, and a
    // token adds at most one variable.
    m.vars.reserve((size_t)m.var_capacity + PREDEFINED_COUNT);
    m.op_count = 0;
    m.uses_rand = false;
    m.srand_seeded = false;
    m.last_init_op = 0;
    state.uses_jumps = false;
    state.has_init = false;
    usage.max_fn = 0;
    c.work.reserve((size_t)m.op_capacity + 8);

    // 2. The predefined variables.
    enter_predefined();

    // 3. The text, token by token (the tokens keep complex constants apart from commas).
    EntryText text{compact, 0};
    bool minus_was_negate = false;
    Token t;
    for (;;) {
        get_token(text, t);
        if (t.cls == TK_NOT_A_TOKEN && t.id == BAD_END_OF_FILE) break;
        // Tested before the token is handled, so the last token can still overshoot; the checks
        // after the loop catch that.
        if (c.operations > m.op_capacity || (int)m.vars.size() > m.var_capacity) return 1;
        // The flag lives for exactly one token: in -(3) the parenthesis clears it and the negation
        // stays an operation of its own.
        const bool was_negate = minus_was_negate;
        minus_was_negate = false;
        switch (t.cls) {
        case TK_PAREN:
            if (t.id == 1) {
                ++c.level;
                c.expecting = true;
            } else {
                --c.level;
                c.expecting = false;
            }
            break;
        case TK_OPERATOR:
            switch (t.id) {
            case OP_PLUS: emit(c, mo.add, adjusted(c, 4)); break;
            case OP_MINUS:
                if (c.expecting) {
                    emit(c, mo.negate, adjusted(c, 2));
                    minus_was_negate = true;
                } else {
                    emit(c, mo.subtract, adjusted(c, 4));
                }
                break;
            case OP_TIMES: emit(c, mo.multiply, adjusted(c, 3)); break;
            case OP_DIVIDE: emit(c, mo.divide, adjusted(c, 3)); break;
            case OP_POWER: emit(c, mo.power, adjusted(c, 2)); break;
            case OP_LT: emit(c, mo.lt, adjusted(c, 6)); break;
            case OP_LE: emit(c, mo.le, adjusted(c, 6)); break;
            case OP_GT: emit(c, mo.gt, adjusted(c, 6)); break;
            case OP_GE: emit(c, mo.ge, adjusted(c, 6)); break;
            case OP_EQ: emit(c, mo.eq, adjusted(c, 6)); break;
            case OP_NE: emit(c, mo.ne, adjusted(c, 6)); break;
            case OP_AND: emit(c, mo.logical_and, adjusted(c, 7)); break;
            case OP_OR: emit(c, mo.logical_or, adjusted(c, 7)); break;
            case OP_BAR:
                // A bar closes when the level is just one above that of the innermost open bar. In
                // |(|z|)| the first bar opens at level 0, the parenthesis raises the level to 2,
                // so the second bar opens too; the third closes it at level 3, and the last closes
                // the first at level 1.
                if (!c.modulus_levels.empty() && c.level == c.modulus_levels.back() + 1) {
                    --c.level;
                    c.modulus_levels.pop_back();
                    c.expecting = false;
                    // Goes straight to the next token, since a closing bar ends an operand and
                    // must not set expecting to true below.
                    continue;
                }
                emit(c, mo.modulus, adjusted(c, 2));
                c.modulus_levels.push_back(c.level);
                ++c.level;
                break;
            case OP_ASSIGN: {
                if (c.work.empty() || c.work.back().op != mo.load) return 1;
                // The load just emitted becomes the store, so the operation count stays the same.
                // Its precedence is taken before pending goes up: in a=b=c the stores get 5 and
                // -10 and the load of c -29, giving load c, store b, store a.
                WorkItem& w = c.work.back();
                w.op = mo.store;
                w.precedence = adjusted(c, 5);
                ++c.pending;
                break;
            }
            case OP_COMMA:
            case OP_COLON:
                if (t.id == OP_COMMA && c.expecting) continue;
                // The marker has to come first. Without it the clear, with its very low
                // precedence, would be drawn in front of operators still waiting: in a+b it would
                // land before the addition.
                emit(c, nullptr, MARKER_PRECEDENCE);
                emit(c, t.id == OP_COMMA ? mo.clear : mo.end_init, CLEAR_PRECEDENCE);
                if (t.id == OP_COLON) state.has_init = true;
                c.level = 0;
                c.pending = 0;
                c.modulus_levels.clear();
                break;
            default:
                return 1;
            }
            c.expecting = true;
            break;
        case TK_FLOW_CONTROL:
            state.uses_jumps = true;
            switch (t.id) {
            case FLOW_IF:
                // The precedence is not adjusted: a condition in parentheses has at most 7 - 15 =
                // -8, below 1, and so is computed before the jump tests it.
                emit(c, mo.jump_if_false, 1);
                add_jump(JUMP_IF, true);
                c.expecting = true;
                break;
            case FLOW_ELSEIF:
                // Two entries, in the order of the two operations emitted below: the jump that
                // ends the previous branch, then the test of this one. resolve_jumps matches
                // entries to operations by that order.
                add_jump(JUMP_ELSEIF, false);
                add_jump(JUMP_ELSEIF, true);
                emit(c, mo.jump, 1);
                emit(c, nullptr, MARKER_PRECEDENCE);
                emit(c, mo.clear, CLEAR_PRECEDENCE);
                emit(c, mo.jump_if_false, 1);
                c.expecting = true;
                break;
            case FLOW_ELSE:
                add_jump(JUMP_ELSE, false);
                emit(c, mo.jump, 1);
                // Keeps a comma that follows from being dropped as an empty statement, so that its
                // clear is emitted.
                c.expecting = false;
                break;
            default:
                add_jump(JUMP_ENDIF, false);
                emit(c, mo.jump_label, 1);
                c.expecting = false;
                break;
            }
            break;
        case TK_FUNCTION:
        case TK_PARAM_FUNCTION:
            if (t.cls == TK_PARAM_FUNCTION && t.id - F_FN1 + 1 > usage.max_fn) usage.max_fn = t.id - F_FN1 + 1;
            emit(c, mo.functions[t.id], adjusted(c, 1));
            c.expecting = true;
            break;
        case TK_PARAM_VARIABLE:
        case TK_USER_VARIABLE:
        case TK_PREDEFINED_VARIABLE: {
            int v = find_variable(t.text);
            if (v < 0) v = add_variable(t.text, false, {0, 0});
            // Seeds from the clock at the first mention only, as uses_rand is reset once per
            // compile; the first three numbers are drawn and discarded.
            if (v == V_RAND && !m.uses_rand) {
                seed_generator((uint32_t)std::time(nullptr));
                for (int i = 0; i < 3; ++i) new_random();
                m.uses_rand = true;
            }
            if (final) note_usage(v);
            emit(c, mo.load, adjusted(c, 1), v);
            c.expecting = false;
            break;
        }
        case TK_REAL_CONSTANT:
        case TK_COMPLEX_CONSTANT: {
            engine::Complex value = t.value;
            const bool parenthesised = t.text[0] == '(';
            // A minus standing directly before a number belongs to the number.
            if (!parenthesised && was_negate && !c.work.empty() && c.work.back().op == mo.negate) {
                // The negation is dropped and the constant itself negated, both parts: (3, 0)
                // becomes (-3, -0), which find_constant keeps apart from (-3, 0).
                c.work.pop_back();
                --c.operations;
                value = {-value.x, -value.y};
            }
            int v = find_constant(value);
            if (v < 0) v = add_variable("", true, value);
            // A constant written in parentheses counts as one level deeper, as if the parentheses
            // had been separate tokens.
            emit(c, mo.load, adjusted(c, 1, parenthesised ? 1 : 0), v);
            c.expecting = false;
            break;
        }
        default:
            return 1;
        }
    }
    if ((int)m.vars.size() > m.var_capacity) return 1;

    // 4. The end marker, 5. the order.
    emit(c, nullptr, END_PRECEDENCE);
    std::vector<WorkItem> ordered;
    ordered.reserve(c.work.size());
    size_t next = 0;
    while (next < c.work.size()) {
        // Ordering restarts after each marker, so no item crosses a statement boundary.
        if (c.work[next].op == nullptr)
            ++next;
        else
            order_from(next, c.work, ordered);
    }
    if ((int)ordered.size() > m.op_capacity) return 1;

    m.ops.reserve(ordered.size());
    for (const WorkItem& w : ordered) {
        m.ops.push_back(w.op);
        // The n-th load in the list uses the n-th pointer, and stores likewise. The pointers are
        // therefore appended in final order, for both number formats.
        if (w.op == mo.load) {
            m.load_d.push_back(m.vars[(size_t)w.var].d);
            m.load_l.push_back(m.vars[(size_t)w.var].l);
        } else if (w.op == mo.store) {
            m.store_d.push_back(m.vars[(size_t)w.var].d);
            m.store_l.push_back(m.vars[(size_t)w.var].l);
        }
    }
    m.op_count = (int)m.ops.size();
    if (!stack_fits(mo)) return 1;
    return 0;
}

// ---- Jump resolution -----------------------------------------------------------------------

namespace {

void point_at(int from, int to) {
    JumpEntry& j = machine.jumps[(size_t)from];
    const JumpEntry& t = machine.jumps[(size_t)to];
    // Besides the operation index, a jump needs the number of loads and stores before its target,
    // to pick up the operand lists at the right place.
    j.target_op = t.op;
    j.target_load = t.load;
    j.target_store = t.store;
    j.next = to + 1;
}

// Resolves the block that ends at the "endif" entry; the index of its "if", -1 on failure.
int fill_block(int endif) {
    // Walks backwards from the endif. For if, elseif (jump, test), else, endif at 0 to 4: the else
    // jump 3 goes to 4, the test 2 to 3, the jump 1 to 4 and the if 0 to 1.
    std::vector<JumpEntry>& jumps = machine.jumps;
    int after = endif;  // the entry the branch before it jumps to when its condition fails
    int i = endif;
    while (i > 0) {
        --i;
        switch (jumps[(size_t)i].kind) {
        case JUMP_IF:
            point_at(i, after);
            return i;
        case JUMP_ELSEIF:
            // A test must directly follow its own unconditional jump; a lone half of the pair is
            // an error.
            if (!jumps[(size_t)i].conditional || i == 0 || jumps[(size_t)i - 1].kind != JUMP_ELSEIF ||
                jumps[(size_t)i - 1].conditional)
                return -1;
            point_at(i, after);
            --i;
            point_at(i, endif);
            after = i;
            break;
        case JUMP_ELSE:
            point_at(i, endif);
            after = i;
            break;
        case JUMP_ENDIF:
            // A nested block is resolved first, and the walk resumes before its if, leaving the
            // outer block's target untouched.
            i = fill_block(i);
            if (i < 0) return -1;
            break;
        default:
            return -1;
        }
    }
    return -1;
}

}  // namespace

// 0 when every jump found its operation and every block closes.
int resolve_jumps() {
    Machine& m = machine;
    const ModeOperations& mo = mode_operations();
    const int count = (int)m.jumps.size();
    int found = 0, loads = 0, stores = 0;
    for (int i = 0; i < m.op_count && found < count; ++i) {
        const Operation op = m.ops[(size_t)i];
        // Entries are matched strictly in order. A jump operation of another kind than the one
        // expected is passed over, so the count falls short and the result is -1.
        JumpEntry& j = m.jumps[(size_t)found];
        Operation expected = mo.jump_label;
        if (j.kind == JUMP_IF || (j.kind == JUMP_ELSEIF && j.conditional)) expected = mo.jump_if_false;
        if (j.kind == JUMP_ELSE || (j.kind == JUMP_ELSEIF && !j.conditional)) expected = mo.jump;
        if (op == expected) {
            j.op = i;
            j.load = loads;
            j.store = stores;
            ++found;
        }
        // Counted after the match, so an entry holds the loads and stores that precede its
        // operation.
        if (op == mo.load) ++loads;
        if (op == mo.store) ++stores;
    }
    // A formula without jumps also gives -1 here.
    if (count == 0 || found != count || m.jumps.front().kind != JUMP_IF || m.jumps.back().kind != JUMP_ENDIF) return -1;
    // Top-level blocks are taken from last to first. With if, endif, if, endif the first call
    // returns 2, the next starts at 1 and returns 0, and the loop ends at -1.
    int i = count - 1;
    while (i >= 0) {
        if (m.jumps[(size_t)i].kind != JUMP_ENDIF) return -1;
        i = fill_block(i);
        if (i < 0) return -1;
        --i;
    }
    return 0;
}

}  // namespace formula
