// The routines of the `formula` (fixed point) and `*formula` (floating point) type records:
// loading and compiling the named formula per image, the per-pixel start that runs its
// initialisation section, and the orbit step that runs its iteration section.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "engine/calc.h"
#include "engine/debug_values.h"
#include "engine/geometry.h"
#include "engine/messages.h"
#include "engine/settings.h"
#include "engine/symmetry_codes.h"
#include "engine/type_table.h"
#include "engine/entry_files.h"
#include "formula/compiled_formula.h"
#include "formula/formula.h"
#include "formula/formula_reader.h"
#include "formula/machine.h"

namespace formula {

// Returns nonzero on failure, which run_formula_text shows as message 22. It must follow the final
// compile, because jump targets are positions in the operation, load and store lists.
int resolve_jumps();  // compiler.cpp

namespace {

Machine& m = machine;

void show(const char* text) { engine::stop_message(0, text); }

// The engine reaches the formula through these two hooks, so swapping the pair is what turns a
// formula on or off.
void install(engine::Routine pixel_setup, engine::Routine orbit_step) {
    engine::current_record.pixel_setup = pixel_setup;
    engine::current_record.orbit_step = orbit_step;
}

// The fixed-point constants of the engine's current shift.
void set_fixed_constants() {
    // At a shift of 24, for instance, fudge is 16777216, shift_back is 8 and fudge_limit is just
    // under 128, the largest magnitude a 32-bit value can hold at that scale.
    m.shift = engine::geom.fixed_shift;
    m.shift_back = 32 - m.shift;
    m.fudge = std::ldexp(1.0, m.shift);
    m.inverse_fudge = std::ldexp(1.0, -m.shift);
    m.fudge_limit = 2147483647.0 / m.fudge;
}

// Clearing state.compiled along with the lists matters: formula_per_pixel and formula_orbit test
// it before they index the variable table or the operations.
void release_storage() {
    m.ops = {};
    m.load_d = {}, m.store_d = {}, m.load_l = {}, m.store_l = {};
    m.vars = {};
    m.jumps = {};
    m.op_count = 0;
    release_compiled_formula();
    state.compiled = false;
}

}  // namespace

// Stands in for both hooks while no formula is ready; 1 is also what formula_per_pixel and
// formula_orbit return when nothing is compiled.
int formula_not_running() { return 1; }

// The current formula entry must parse; its usage flags are then known (the formula dialog).
int load_current_formula() {
    const files::EntryKindState& k = files::entry_kinds[files::ENTRY_FORMULA];
    EntryText entry;
    if (load_formula_entry(k.file_name, k.entry_name.c_str(), entry) != 0) return -1;
    std::string compact;
    if (prepare_formula(entry, true, compact) != 0) return -1;
    scan_formula_usage(k.file_name, k.entry_name.c_str());
    fractals::formula_function_count = usage.max_fn;
    return 0;
}

// Fills the entry and rewinds it, returning 0, or -1 after a failed search. The name is copied
// first, so the search cannot alter the caller's string.
int load_formula_entry(const std::string& file_name, const char* formula_name, EntryText& entry) {
    std::string name = file_name;
    FILE* f = nullptr;
    // A failed search has said what is missing, the file or the entry.
    if (files::locate_entry(name, formula_name, &f, files::ENTRY_FORMULA) != 0) return -1;
    if (f == nullptr) {
        show(error_message(13));
        return -1;
    }
    entry.text.clear();
    entry.pos = 0;
    char buffer[4096];
    size_t n;
    // Reading starts where the search left the stream and goes on to the end of the file, so the
    // text can run past the wanted entry into later ones.
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) {
        for (size_t i = 0; i < n; ++i)
            if (buffer[i] != '\r') entry.text += buffer[i];  // text files: CR LF lines
    }
    std::fclose(f);
    return 0;
}

// Returns 0 on success and 1 on failure. The hooks stay on formula_not_running until the last
// step, so each early return leaves the engine with a harmless pair. state.integer_math must be
// set beforehand.
int run_formula_text(EntryText& entry, bool report) {
    install(formula_not_running, formula_not_running);
    release_storage();
    set_fixed_constants();
    const engine::FractalOptions& o = engine::fractal_opts;
    m.compat_power = o.image_release < engine::FIRST_NEW_POWER || engine::run_opts.debugflag == engine::DEBUG_OLD_FORMULA_POWER;
    m.compat_modulus = state.integer_math && o.image_release <= engine::LAST_OLD_FORMULA_MODULUS;

    std::string compact;
    if (prepare_formula(entry, report, compact) != 0) return 1;
    state.compact = compact;

    // Sizing compile, then the final one at the counted sizes.
    m.op_capacity = SIZING_OPS;
    m.var_capacity = SIZING_ENTRIES;
    if (compile_formula(compact, false) != 0) {
        release_storage();
        show(error_message(11));
        return 1;
    }
    // The sizing pass left its counts in the machine; 40 operations, for example, give a capacity
    // of 44 for the final pass.
    m.op_capacity = m.op_count + 4;
    m.var_capacity = (int)m.vars.size() + 4;
    // Cleared between the passes so that flags found set afterwards come from the final compile,
    // not the sizing one.
    usage.p1 = usage.p2 = usage.p3 = usage.p4 = usage.p5 = false;
    if (compile_formula(compact, true) != 0) {
        release_storage();
        show(error_message(11));
        return 1;
    }
    if (state.uses_jumps && resolve_jumps() != 0) {
        release_storage();
        show(error_message(22));
        return 1;
    }
    // The compiled form, unless the operation list is asked for (it is the reference).
    if (engine::run_opts.debugflag != engine::DEBUG_FORMULA_INTERPRETER) build_compiled_formula();
    state.compiled = true;
    fractals::formula_function_count = usage.max_fn;
    install(formula_per_pixel, formula_orbit);
    return 0;
}

// A null or empty name returns 1 after the hooks are reset. The old program's storage is kept
// then, and is released only once run_formula_text starts.
int run_formula(const char* formula_name, bool report) {
    install(formula_not_running, formula_not_running);
    state.compiled = false;
    if (formula_name == nullptr || formula_name[0] == 0) return 1;
    EntryText entry;
    if (load_formula_entry(files::entry_kinds[files::ENTRY_FORMULA].file_name, formula_name, entry) != 0) return 1;
    return run_formula_text(entry, report);
}

// Returns 1 on success and 0 on failure, the reverse of run_formula. The mode is stored first
// because run_formula_text reads it when it sets the modulus compatibility flag.
static int formula_setup(bool integer) {
    state.integer_math = integer;
    // Without a name there is nothing to draw: say so rather than draw a blank image.
    const files::EntryKindState& k = files::entry_kinds[files::ENTRY_FORMULA];
    if (k.entry_name.empty()) {
        // Called with no name just to reset the hooks and the compiled flag.
        run_formula(nullptr, false);
        engine::calc.symmetry_code = engine::NOSYM;
        engine::stop_message(0, files::missing_entry_name_message(files::ENTRY_FORMULA, k.file_name).c_str());
        return 0;
    }
    const int failed = run_formula(files::entry_kinds[files::ENTRY_FORMULA].entry_name.c_str(), false);
    engine::calc.symmetry_code = failed ? engine::NOSYM : state.symmetry;
    return failed ? 0 : 1;
}

int float_formula_setup() { return formula_setup(false); }
int int_formula_setup() { return formula_setup(true); }

void init_formula_globals() {
    release_storage();
    set_fixed_constants();
    usage = FormulaUsage{};
    fractals::formula_function_count = 0;
    state.uses_jumps = false;
}


// ---- Per pixel and per iteration -----------------------------------------------------------

// The pixel, through the inversion when it is on.
static engine::Complex pixel_point() {
    engine::Complex p = engine::calc.pixel_c;
    const double* inv = engine::fractal_opts.inversion;
    if (inv[0] != 0 && inv[0] != 123456.789) {
        const double dx = p.x - inv[1], dy = p.y - inv[2];
        const double d = dx * dx + dy * dy;
        const double r2 = inv[0] * inv[0];
        // Inversion keeps the direction from the centre and turns distance d into r*r/d: with
        // centre (0,0) and radius 2, pixel (4,0) gives 4*4/16 = 1, so (1,0). The centre itself
        // would divide by zero and gets a far point instead.
        p = d != 0 ? engine::Complex{inv[1] + r2 * dx / d, inv[2] + r2 * dy / d} : engine::Complex{1e10, 1e10};
        // The test is on the squared distance. Far points, including the 1e10 one, are pulled to
        // (8,8), which fits the fixed-point range at a shift of 24.
        if (state.integer_math && p.x * p.x + p.y * p.y >= 127) p = {8, 8};
    }
    return p;
}

int formula_per_pixel() {
    engine::Calc& c = engine::calc;
    if (!state.compiled) return 1;
    reset_stack();
    set_list_positions(0, 0);
    m.op = m.jump = 0;
    c.overflow = false;
    const int col = c.cur_col, row = c.cur_row;
    // A checkerboard: (0,0) gives 0, (1,0) gives 1 and (1,1) gives 0 again.
    const bool white = ((col + row) & 1) != 0;
    const engine::Complex pixel = pixel_point();
    if (state.integer_math) {
        *var(V_SCRNPIX).l = {(int32_t)(col * m.fudge), (int32_t)(row * m.fudge)};
        *var(V_WHITESQ).l = {white ? (int32_t)m.fudge : 0, 0};
        *var(V_PIXEL).l = {to_fudged(pixel.x), to_fudged(pixel.y)};
    } else {
        *var(V_SCRNPIX).d = {(double)col, (double)row};
        *var(V_WHITESQ).d = {white ? 1.0 : 0.0, 0};
        *var(V_PIXEL).d = pixel;
    }
    m.iter_jump = 0;
    if (m.compiled) {
        if (state.has_init) run_compiled_init();
    } else if (state.has_init) {
        m.last_init_op = m.op_count;
        const Operation* ops = m.ops.data();
        // The bound is read again on every step because the end-of-initialisation operation can
        // lower it. The index lives in the machine, not in a local, so operations can move it too.
        for (m.op = 0; m.op < m.last_init_op; ++m.op) ops[m.op]();
    }
    // Records where initialisation stopped, so that formula_orbit can restart there each time.
    // Without an initialisation section the operation list starts at 0.
    m.iter_op = m.op;
    m.iter_load = load_position();
    m.iter_store = store_position();
    if (state.integer_math) {
        const FixedComplex z = *var(V_Z).l;
        c.lz_old_x = z.x, c.lz_old_y = z.y;
        c.z_old = {from_fudged(z.x), from_fudged(z.y)};
    } else {
        c.z_old = *var(V_Z).d;
    }
    // An overflow during initialisation gives 0, otherwise 1.
    return c.overflow ? 0 : 1;
}

// Returns 1 to end the orbit and 0 to go on. The formula's last value decides: a real part of 0,
// such as a failed closing test, ends it.
int formula_orbit() {
    engine::Calc& c = engine::calc;
    if (!state.compiled || c.overflow) return 1;
    if (m.compiled) return compiled_orbit();
    // The previous pass moved the cursors, so they go back to the start of the iteration section
    // before any operation runs.
    set_list_positions(m.iter_load, m.iter_store);
    m.jump = m.iter_jump;
    if (m.uses_rand || m.srand_seeded) new_rand_value();
    reset_stack();
    const Operation* ops = m.ops.data();
    const int count = m.op_count;
    for (m.op = m.iter_op; m.op < count; ++m.op) ops[m.op]();
    if (state.integer_math) {
        const FixedComplex z = *var(V_Z).l;
        c.lz_new_x = c.lz_old_x = z.x;
        c.lz_new_y = c.lz_old_y = z.y;
        c.z_new = c.z_old = {from_fudged(z.x), from_fudged(z.y)};
        return (c.overflow || m.tl->x == 0) ? 1 : 0;
    }
    c.z_new = c.z_old = *var(V_Z).d;
    return m.td->x == 0 ? 1 : 0;
}

// ---- Evaluation for tests ------------------------------------------------------------------

Value evaluate_once() {
    // Runs initialisation and iteration straight through once, always from the operation list even
    // if a compiled form exists. Variables keep whatever values they already hold, and the result
    // is the top of the stack.
    reset_stack();
    set_list_positions(0, 0);
    m.op = m.jump = 0;
    m.last_init_op = m.op_count;
    const Operation* ops = m.ops.data();
    for (m.op = 0; m.op < m.op_count; ++m.op) ops[m.op]();
    if (state.integer_math) return {from_fudged(m.tl->x), from_fudged(m.tl->y)};
    return {m.td->x, m.td->y};
}

// Matches names without regard to case and skips constants, whose names are empty. If nothing
// matches, it returns false and leaves the output untouched.
bool variable_value(const char* name, Value& out) {
    for (const Variable& v : m.vars)
        if (!v.constant && strcasecmp(v.name.c_str(), name) == 0) {
            // Read through the pointers rather than own_d and own_l, since LastSqr lives in the
            // function table.
            out = state.integer_math ? Value{from_fudged(v.l->x), from_fudged(v.l->y)} : Value{v.d->x, v.d->y};
            return true;
        }
    return false;
}

}  // namespace formula
