// The formula type's row of specialised standard loops: the orbit in the loop's locals, each
// step the machine-code iteration with z kept in registers between the steps, or the formula's
// orbit routine (threaded steps, fixed point, the operation list) with z copied from calc.
#include <algorithm>
#include <cmath>

#include "engine/calc.h"
#include "engine/events.h"
#include "formula/compiled_formula.h"
#include "formula/formula.h"
#include "fractals/standard_loop.h"
#include "formula/machine.h"

namespace formula {

namespace {

// z as the engine sees it.
template <bool Fixed> engine::Complex engine_z(PackedComplex z) {
    if constexpr (Fixed) {
        const FixedComplex zl = unpack_fixed(z);
        return {from_fudged(zl.x), from_fudged(zl.y)};
    } else {
        return unpack(z);
    }
}

// The iterations with the machine code, as the standard loop makes them: polls, periodicity
// checking, the orbit display and the finite-attractor test at the same places. Between two
// polls the loop calls nothing but the code, so z stays in registers. z starts as the
// formula's z, which the pixel start set (and the engine's z_old from it), and only the steps
// change it. In fixed point the engine sees its floating-point value.
// The state of one pixel's iterations, in the loop's locals.
struct LoopState {
    PackedComplex z;
    engine::Complex saved;
    double tolerance;
    int iter, maxit, check_from, check_mask, saved_iter, save_countdown;
    bool stepped, caught;
};

// The iterations up to `stop`, the display and the attractor test only where `Slow`; true
// when the orbit ended.
template <bool Fixed, bool Rand, bool Slow>
[[gnu::always_inline]] inline bool iterations(LoopState& st, const void* code, int stop) {
    using namespace engine;
    Calc& c = calc;
    const Machine& m = machine;
    for (; st.iter < stop; ++st.iter) {
        if (c.overflow) return true;
        if constexpr (Rand)
            if (m.uses_rand || m.srand_seeded) new_rand_value();
        PackedComplex top;
        st.z = run_section(code, st.z, top);
        st.stepped = true;
        if constexpr (Fixed) {
            if (unpack_fixed(top).x == 0 || c.overflow) return true;
        } else if (unpack(top).x == 0 || c.overflow) {
            return true;
        }
        const Complex z_new = engine_z<Fixed>(st.z);
        if constexpr (Slow) {
            if (orbit_display_on) draw_orbit_point(z_new.x, z_new.y, -1);
            if (c.attractor_count > 0) {
                int at = st.iter;
                const bool hit = fractals::finite_attractor_test(z_new, at);
                st.iter = at;
                if (hit) return true;
            }
        }
        if (st.iter > st.check_from) {
            if ((st.iter & st.check_mask) == 0) {
                st.saved = z_new;
                st.saved_iter = st.iter;
                if (--st.save_countdown == 0) {
                    st.save_countdown = c.period_save_step;
                    st.check_mask = 2 * st.check_mask + 1;
                }
            } else if (std::fabs(st.saved.x - z_new.x) < st.tolerance && std::fabs(st.saved.y - z_new.y) < st.tolerance) {
                st.caught = true;
                c.period_found = st.iter - st.saved_iter;
                st.iter = st.maxit - 1;
            }
        }
    }
    return false;
}

// The same iterations run by the machine code's own loop (no rand, display or attractors):
// nothing but the section and the loop's tests from one iteration to the next.
inline bool machine_loop(LoopState& st, int stop) {
    engine::Calc& c = engine::calc;
    MachineLoopState ms = {st.z, pack(st.saved), pack({st.tolerance, st.tolerance}), &c.overflow, st.iter, stop,
                           st.check_from, st.check_mask, st.saved_iter, st.save_countdown, c.period_save_step, 0};
    const int end = fast_orbit.loop(&ms);
    st.z = ms.z, st.saved = unpack(ms.saved), st.iter = ms.iter;
    st.check_mask = ms.check_mask, st.saved_iter = ms.saved_iter, st.save_countdown = ms.save_countdown;
    if (ms.stepped) st.stepped = true;
    if (end == LOOP_CAUGHT) {
        st.caught = true;
        c.period_found = st.iter - st.saved_iter;
        st.iter = st.maxit;
    }
    return end == LOOP_ENDED;
}

template <bool Fixed, bool Rand> int machine_code_loop(fractals::PixelLoop& p) {
    using namespace engine;
    Calc& c = calc;
    const void* code = fast_orbit.enter;
    const int poll_mask = p.poll_every - 1;
    LoopState st = {Fixed ? pack_fixed(*fast_orbit.z_fixed) : pack(c.z_old),
                    p.saved, p.tolerance, c.iter + 1, p.maxit, p.check_from, p.check_mask, 0, 1, false, false};
    int result = 0;
    while (st.iter < st.maxit) {
        if ((st.iter & poll_mask) == 0 && st.iter > 0 && check_interrupt() != 0) {
            result = -1;
            break;
        }
        // To the next poll point: only a poll changes the display or the attractors.
        const int stop = std::min(st.maxit, (st.iter | poll_mask) + 1);
        const bool slow = orbit_display_on || c.attractor_count > 0;
        if (!slow && !Rand && fast_orbit.loop != nullptr) {
            if (machine_loop(st, stop)) break;
            continue;
        }
        if (slow ? iterations<Fixed, Rand, true>(st, code, stop) : iterations<Fixed, Rand, false>(st, code, stop)) break;
    }
    c.iter = st.iter;
    if (st.caught) p.caught = true;
    if (st.stepped) {
        if constexpr (Fixed) {
            const FixedComplex zl = unpack_fixed(st.z);
            c.lz_new_x = c.lz_old_x = zl.x;
            c.lz_new_y = c.lz_old_y = zl.y;
        }
        c.z_old = c.z_new = engine_z<Fixed>(st.z);
    }
    return result;
}

// Threaded steps, fixed point or the operation list: the formula's orbit routine.
struct FormulaOrbit {
    template <class Test> static int step(fractals::OrbitLocals& s) {
        const engine::Calc& c = engine::calc;
        const int ended = formula_orbit();
        s.z_new = c.z_new, s.z_old = c.z_old;
        return ended;
    }
};

// Chosen per pixel: each loop then has one kind of step and keeps z in registers.
int formula_loop(fractals::PixelLoop& p) {
    using fractals::local_orbit;
    using fractals::OwnEscapeTest;
    if (fast_orbit.run == nullptr) return local_orbit<FormulaOrbit, OwnEscapeTest>(p);
    if (fast_orbit.fixed) return fast_orbit.rand ? machine_code_loop<true, true>(p) : machine_code_loop<true, false>(p);
    return fast_orbit.rand ? machine_code_loop<false, true>(p) : machine_code_loop<false, false>(p);
}

const fractals::LoopRow rows[] = {
    {formula_orbit, {formula_loop, formula_loop, formula_loop, formula_loop, formula_loop, formula_loop, formula_loop}},
};

}  // namespace

}  // namespace formula

namespace fractals {
const LoopTable formula_loops = {formula::rows, 1};
}
