// Finite attractors: the per-image search that follows one orbit of the current type until it
// settles on a cycle, and the per-iteration test that ends an orbit caught by a known one.
#include <cmath>
#include <cstdlib>

#include "engine/calc.h"
#include "engine/geometry.h"
#include "engine/settings.h"
#include "engine/type_table.h"
#include "fractals/fractal_routines.h"

namespace fractals {

using namespace engine;

constexpr int MAX_ATTRACTORS = 8;
constexpr int SEARCH_MIN_ITERATIONS = 500;
constexpr int RETURN_STEPS = 10;
constexpr double ATTRACTOR_RADIUS = 1.0 / 32768;  // squared distance of a hit, 2^-15

void add_attractor(Complex z, int period) {
    Calc& c = calc;
    // The set-up runs once per work entry: a known attractor is not added twice.
    for (int i = 0; i < c.attractor_count; i++)
        if (std::fabs(c.attractors[i].x - z.x) < c.period_tolerance &&
            std::fabs(c.attractors[i].y - z.y) < c.period_tolerance)
            return;
    if (c.attractor_count >= MAX_ATTRACTORS) return;
    c.attractors[c.attractor_count] = z;
    c.lattractors_x[c.attractor_count] = to_fixed(z.x);
    c.lattractors_y[c.attractor_count] = to_fixed(z.y);
    c.attractor_period[c.attractor_count] = period;
    c.attractor_count++;
}

// One orbit step of the current type: true when the orbit goes on.
static bool step_stays() {
    calc.overflow = false;
    return current_record.orbit_step() == 0 && !calc.overflow;
}

void find_attractor(Complex start) {
    Calc& c = calc;
    // Magnets know an attractor already and always look for more; others only on request.
    if (c.attractor_count == 0 && fractal_opts.finattract == 0) return;
    if (c.attractor_count >= MAX_ATTRACTORS) return;

    const int saved_periodicity = c.periodicity;
    const int saved_maxit = c.maxit;
    const int saved_iter = c.iter;
    c.periodicity = 0;
    c.z_old = start;
    c.w = start;
    c.z_re_sq = start.x * start.x;
    c.z_im_sq = start.y * start.y;
    c.lz_old_x = to_fixed(start.x);
    c.lz_old_y = to_fixed(start.y);
    if (c.maxit < SEARCH_MIN_ITERATIONS) c.maxit = SEARCH_MIN_ITERATIONS;

    c.iter = 0;
    while (++c.iter < c.maxit)
        if (!step_stays()) break;
    if (c.iter >= c.maxit) {
        // The orbit stayed: see whether it comes back to where it got to.
        const Complex reached = c.z_new;
        const int32_t lx = c.lz_new_x, ly = c.lz_new_y;
        for (int i = 0; i < RETURN_STEPS; i++) {
            if (!step_stays()) break;
            bool back;
            if (geom.floating)
                back = std::fabs(reached.x - c.z_new.x) < c.period_tolerance &&
                       std::fabs(reached.y - c.z_new.y) < c.period_tolerance;
            else
                back = std::labs((long)lx - c.lz_new_x) < c.period_tolerance_fixed &&
                       std::labs((long)ly - c.lz_new_y) < c.period_tolerance_fixed;
            if (back) {
                const int before = c.attractor_count;
                add_attractor(c.z_new, i + 1);
                if (!geom.floating && c.attractor_count > before) {
                    c.lattractors_x[before] = c.lz_new_x;
                    c.lattractors_y[before] = c.lz_new_y;
                }
                break;
            }
        }
    }
    if (c.attractor_count == 0) c.periodicity = saved_periodicity;
    c.maxit = saved_maxit;
    c.iter = saved_iter;
}

bool finite_attractor_test() { return finite_attractor_test(calc.z_new, calc.iter); }

bool finite_attractor_test(Complex z_new, int& iter) {
    Calc& c = calc;
    for (int i = 0; i < c.attractor_count; i++) {
        bool hit;
        if (geom.floating) {
            const double dx = z_new.x - c.attractors[i].x, dy = z_new.y - c.attractors[i].y;
            const double dx2 = dx * dx, dy2 = dy * dy;
            hit = dx2 < ATTRACTOR_RADIUS && dy2 < ATTRACTOR_RADIUS && dx2 + dy2 < ATTRACTOR_RADIUS;
        } else {
            const int64_t dx = (int64_t)c.lz_new_x - c.lattractors_x[i];
            const int64_t dy = (int64_t)c.lz_new_y - c.lattractors_y[i];
            const int64_t dx2 = (dx * dx) >> geom.fixed_shift, dy2 = (dy * dy) >> geom.fixed_shift;
            const int64_t radius = geom.lattractor_tolerance;
            hit = dx2 < radius && dy2 < radius && dx2 + dy2 < radius;
        }
        if (hit) {
            c.attracted = true;
            if (fractal_opts.finattract < 0) iter = (iter % c.attractor_period[i]) + 1;
            return true;
        }
    }
    return false;
}

}  // namespace fractals
