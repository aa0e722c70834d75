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

// The machine code called with z in and out of the first vector register and the answer in
// the second, so that z stays in registers from one step to the next. The call may change
// the registers a call may change except xmm12 to xmm15, where this loop keeps its values;
// below the stack pointer lies the red zone of this routine.
[[gnu::always_inline]] inline PackedComplex run_section(PackedComplex (*code)(PackedComplex), PackedComplex z,
                                                        PackedComplex& top) {
#if defined(__x86_64__)
    register PackedComplex z_reg asm("xmm0") = z;
    register PackedComplex top_reg asm("xmm1");
    asm volatile("sub $128, %%rsp\n\tcall *%[code]\n\tadd $128, %%rsp"
                 : "+x"(z_reg), "=x"(top_reg), [code] "+r"(code)
                 :
                 : "rax", "rcx", "rdx", "rsi", "rdi", "r8", "r9", "r10", "r11", "xmm2", "xmm3", "xmm4", "xmm5",
                   "xmm6", "xmm7", "xmm8", "xmm9", "xmm10", "xmm11", "memory", "cc");
    top = top_reg;
    return z_reg;
#else
    // No machine code is made here: never reached.
    top = z;
    return code(z);
#endif
}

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
template <bool Fixed, bool Rand> int machine_code_loop(fractals::PixelLoop& p) {
    using namespace engine;
    Calc& c = calc;
    const auto code = fast_orbit.run;
    const int maxit = p.maxit, check_from = p.check_from, poll_mask = p.poll_every - 1;
    const double tolerance = p.tolerance;
    int check_mask = p.check_mask;
    Complex saved = p.saved;
    int saved_iter = 0;
    int save_countdown = 1;
    int iter = c.iter;
    const Machine& m = machine;
    PackedComplex z = Fixed ? pack_fixed(*fast_orbit.z_fixed) : pack(c.z_old);
    bool stepped = false;
    int result = 0;
    ++iter;
    while (iter < maxit) {
        if ((iter & poll_mask) == 0 && iter > 0 && check_interrupt() != 0) {
            result = -1;
            break;
        }
        // To the next poll point: nothing here changes the display or the attractors.
        const bool display = orbit_display_on, attractors = c.attractor_count > 0;
        const int stop = std::min(maxit, (iter | poll_mask) + 1);
        for (; iter < stop; ++iter) {
            if (c.overflow) goto done;
            if constexpr (Rand)
                if (m.uses_rand || m.srand_seeded) new_rand_value();
            PackedComplex top;
            z = run_section(code, z, top);
            stepped = true;
            if constexpr (Fixed) {
                if (unpack_fixed(top).x == 0 || c.overflow) goto done;
            } else if (unpack(top).x == 0 || c.overflow) {
                goto done;
            }
            const Complex z_new = engine_z<Fixed>(z);
            if (display) draw_orbit_point(z_new.x, z_new.y, -1);
            if (attractors) {
                int at = iter;
                const bool hit = fractals::finite_attractor_test(z_new, at);
                iter = at;
                if (hit) goto done;
            }
            if (iter > check_from) {
                if ((iter & check_mask) == 0) {
                    saved = z_new;
                    saved_iter = iter;
                    if (--save_countdown == 0) {
                        save_countdown = c.period_save_step;
                        check_mask = 2 * check_mask + 1;
                    }
                } else if (std::fabs(saved.x - z_new.x) < tolerance && std::fabs(saved.y - z_new.y) < tolerance) {
                    p.caught = true;
                    c.period_found = iter - saved_iter;
                    iter = maxit - 1;
                }
            }
        }
    }
done:
    c.iter = iter;
    if (stepped) {
        if constexpr (Fixed) {
            const FixedComplex zl = unpack_fixed(z);
            c.lz_new_x = c.lz_old_x = zl.x;
            c.lz_new_y = c.lz_old_y = zl.y;
        }
        c.z_old = c.z_new = engine_z<Fixed>(z);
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
