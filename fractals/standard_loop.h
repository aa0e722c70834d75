// The iterations of the standard escape-time loop as one template: run on calc through the
// type table's orbit step (the table-driven loop), or on a local copy of the orbit with the
// orbit step and bailout test compiled in (the specialised loops, one per pair).
#pragma once

#include <cmath>
#include <type_traits>

#include "engine/bailout.h"
#include "engine/calc.h"
#include "engine/colouring.h"
#include "engine/complex.h"
#include "engine/events.h"
#include "engine/type_table.h"
#include "fractals/fractal_routines.h"

namespace fractals {

using engine::Calc;
using engine::Complex;

// What the iterations of one pixel need besides the orbit: set by standard_pixel. The doubles
// come first and the whole is aligned so that no field straddles the wide stores that fill
// it (a load of a field written in two parts waits for both).
struct alignas(16) PixelLoop {
    Complex saved;         // first saved orbit value
    double tolerance;
    engine::Routine step;  // the type's orbit step (the table-driven loop calls it)
    int maxit;
    int check_from;        // periodicity checking after this iteration
    int check_mask;        // first save mask
    int poll_every;        // a power of two
    bool dem, dem_old, startrail, bookkeeping;
    bool caught;           // out: caught by periodicity checking
};

// The orbit of one pixel in locals, under the names Calc gives them, so that the orbit steps
// and bailout tests are the same templates on either. The overflow flag stays in calc, where
// the user functions set it.
struct OrbitLocals {
    int iter;
    Complex z_old, z_new;
    double z_re_sq, z_im_sq, z_magnitude;
    Complex w;
    Complex orbit_c;
    bool& overflow;
    double escape_limit, escape_limit_root;
    Complex c_param, c_param2;
};

inline OrbitLocals load_orbit() {
    const Calc& c = engine::calc;
    return {c.iter, c.z_old, c.z_new, c.z_re_sq, c.z_im_sq, c.z_magnitude, c.w, c.orbit_c,
            engine::calc.overflow, c.escape_limit, c.escape_limit_root, c.c_param, c.c_param2};
}

// Write the orbit back for the routines that read it from calc (the colouring).
inline void store_orbit(const OrbitLocals& s) {
    Calc& c = engine::calc;
    c.iter = s.iter;
    c.z_old = s.z_old, c.z_new = s.z_new;
    c.z_re_sq = s.z_re_sq, c.z_im_sq = s.z_im_sq, c.z_magnitude = s.z_magnitude;
    c.w = s.w;
    c.orbit_c = s.orbit_c;
}

// The test the image chose, through calc: what the type table's orbit steps end with (on calc
// only: it tests calc's orbit).
struct TableBailout {
    static int run(Calc&) { return engine::calc.bailout_test(); }
};

// The steps of the two kinds of loop.
struct TableStep {
    static int run(Calc&, const PixelLoop& p) { return p.step(); }
};
template <class Orbit, class Test> struct LocalStep {
    static int run(OrbitLocals& s, const PixelLoop&) { return Orbit::template step<Test>(s); }
};

// The iterations: 0 when the orbit ended, -1 when a poll found an event. Periodicity checking,
// polling, the orbit display and the finite-attractor test act as the loop has always had
// them. The distance estimator and the inside and outside bookkeeping read the orbit from
// calc: only the table-driven loop runs them (the specialised loops are not chosen with them).
// The specialised loops run the iterations between two polls in a loop of their own, with
// nothing but the step and, past check_from, the periodicity check, while the orbit is not
// shown and the image has no finite attractor (neither changes between two polls).
template <class S, class Step>
[[gnu::always_inline]] inline int orbit_iterations(S& s, PixelLoop& p) {
    using namespace engine;
    constexpr bool table = std::is_same_v<S, Calc>;
    Calc& c = calc;
    const int maxit = p.maxit, check_from = p.check_from, poll_mask = p.poll_every - 1;
    const double tolerance = p.tolerance;
    int check_mask = p.check_mask;
    Complex saved = p.saved;
    int saved_iter = 0;
    int save_countdown = 1;
    // Past check_from: save the orbit value now and then, else compare with the one saved.
    auto check_period = [&] {
        if ((s.iter & check_mask) == 0) {
            saved = s.z_new;
            saved_iter = s.iter;
            if (--save_countdown == 0) {
                save_countdown = c.period_save_step;
                check_mask = 2 * check_mask + 1;
            }
        } else if (std::fabs(saved.x - s.z_new.x) < tolerance && std::fabs(saved.y - s.z_new.y) < tolerance) {
            p.caught = true;
            c.period_found = s.iter - saved_iter;
            s.iter = maxit - 1;
        }
    };

    while (++s.iter < maxit) {
        if constexpr (!table) {
            if (!orbit_display_on && c.attractor_count == 0) {
                // s.iter up to the next poll (a multiple of poll_every above 0) or the end.
                const long long poll = s.iter > 0 && (s.iter & poll_mask) == 0 ? s.iter : ((long long)s.iter | poll_mask) + 1;
                const int stop = poll < maxit ? (int)poll : maxit;
                const int plain_stop = check_from < stop ? check_from + 1 : stop;
                for (; s.iter < plain_stop; ++s.iter)
                    if (Step::run(s, p) != 0 || c.overflow) return 0;
                for (; s.iter < stop; ++s.iter) {
                    if (Step::run(s, p) != 0 || c.overflow) return 0;
                    check_period();
                }
                if (s.iter >= maxit) break;
                // s.iter is the poll's: run in full below.
            }
        }
        if ((s.iter & poll_mask) == 0 && s.iter > 0 && check_interrupt() != 0) return -1;
        if constexpr (table) {
            OrbitRecord& r = orbit_record;
            if (p.dem) {
                if (update_derivative()) {
                    r.dem_overflow = true;
                    break;
                }
                const int escaped = Step::run(s, p);
                if (p.dem_old && !r.first_escaped && s.z_magnitude >= colouring.saved_escape_limit) {
                    r.first_escaped = true;
                    r.first_escape_iter = s.iter;
                    r.first_escape_z = s.z_new;
                }
                if (escaped != 0 || c.overflow) break;
            } else if ((Step::run(s, p) != 0 && !p.startrail) || c.overflow) {
                break;
            }
        } else if (Step::run(s, p) != 0 || c.overflow) {
            break;
        }
        if (orbit_display_on) draw_orbit_point(s.z_new.x, s.z_new.y, -1);
        if constexpr (table)
            if (p.bookkeeping && record_orbit_step()) break;
        // Finite-attractor test, after the inside and outside bookkeeping.
        if (c.attractor_count > 0) {
            int iter = s.iter;  // a copy: the orbit state stays in registers
            const bool hit = finite_attractor_test(s.z_new, iter);
            s.iter = iter;
            if (hit) break;
        }
        if (s.iter > check_from) check_period();
    }
    return 0;
}

// One specialised loop: the orbit loaded into locals after the pixel start, written back once.
// Not for the distance estimator or the bookkeeping inside and outside modes (PixelLoop::dem,
// ::bookkeeping).
template <class Orbit, class Test> int local_orbit(PixelLoop& p) {
    OrbitLocals s = load_orbit();
    const int result = orbit_iterations<OrbitLocals, LocalStep<Orbit, Test>>(s, p);
    store_orbit(s);
    return result;
}

using OrbitLoop = int (*)(PixelLoop&);

// A type-table orbit step and its specialised loops, one per bailout test in "bailoutest"
// order (the same loop seven times for a step with its own escape test).
struct LoopRow {
    engine::Routine step;
    OrbitLoop loops[7];
};

template <class Orbit> constexpr LoopRow loops_per_test(engine::Routine step) {
    using namespace engine;
    return {step,
            {local_orbit<Orbit, BailoutMod>, local_orbit<Orbit, BailoutReal>, local_orbit<Orbit, BailoutImag>,
             local_orbit<Orbit, BailoutOr>, local_orbit<Orbit, BailoutAnd>, local_orbit<Orbit, BailoutManh>,
             local_orbit<Orbit, BailoutManr>}};
}

// For the steps with their own escape test: no bailout test to call.
struct OwnEscapeTest {};

template <class Orbit> constexpr LoopRow loop_any_test(engine::Routine step) {
    const OrbitLoop l = local_orbit<Orbit, OwnEscapeTest>;
    return {step, {l, l, l, l, l, l, l}};
}

struct LoopTable {
    const LoopRow* rows;
    int count;
};

// The rows, each beside its orbit steps.
extern const LoopTable mandel_julia_loops;   // fractals/mandel_julia.cpp
extern const LoopTable polynomial_loops;     // fractals/mandel_family.cpp
extern const LoopTable barnsley_loops;       // fractals/barnsley_family.cpp
extern const LoopTable function_type_loops;  // fractals/trig_family.cpp
extern const LoopTable magnet_loops;         // fractals/magnet.cpp
extern const LoopTable other_escape_loops;   // fractals/misc_escape.cpp
extern const LoopTable phoenix_loops;        // fractals/phoenix.cpp
extern const LoopTable newton_loops;         // fractals/newton.cpp
extern const LoopTable formula_loops;        // formula/formula_loop.cpp

// The specialised loop for an orbit step and a bailout test routine; nullptr when there is
// none (the table-driven loop runs).
OrbitLoop specialised_loop(engine::Routine step, int (*test)());

}  // namespace fractals
