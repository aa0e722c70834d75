// The standard escape-time loop: one pixel's orbit, its colour, and the plot through the
// symmetry plotter. The colouring options act at the marked places.
#include <climits>
#include <cmath>
#include <cstdlib>

#include "engine/calc.h"
#include "engine/colouring.h"
#include "engine/debug_values.h"
#include "engine/events.h"
#include "engine/geometry.h"
#include "engine/image.h"
#include "engine/settings.h"
#include "engine/type_index.h"
#include "engine/type_table.h"
#include "fractals/fractal_routines.h"

namespace engine {

// The iteration from which periodicity checking may start for this pixel.
static int periodicity_check_start() {
    const int inside = fractal_opts.inside;
    if (calc.periodicity == 0 || inside == INSIDE_ZMAG || inside == INSIDE_STARTRAIL) return INT_MAX;
    int start;
    if (inside == INSIDE_PERIOD)
        start = (calc.maxit / 5) * 4;
    else if (calc.periodicity_reset)
        start = 255;
    else
        start = calc.periodicity_start;
    return start < calc.period_first_mask ? calc.period_first_mask : start;
}

int standard_pixel() {
    Calc& c = calc;
    OrbitRecord& r = orbit_record;
    const int saved_maxit = c.maxit;
    const int inside = fractal_opts.inside;
    const bool startrail = inside == INSIDE_STARTRAIL;
    if (startrail && fractal_opts.image_release > LAST_OLD_STARTRAIL) c.maxit = TRAIL_SIZE;

    const int check_from = periodicity_check_start();
    Complex saved = fractal_opts.initorbit_mode == 1 ? Complex{fractal_opts.initorbit[0], fractal_opts.initorbit[1]}
                                                     : Complex{0, 0};
    int saved_iter = 0;
    c.pixel_c = invert_point({pixel_x(c.cur_col, c.cur_row), pixel_y(c.cur_col, c.cur_row)});
    const bool dem = c.distest_on;
    const bool dem_old = dem && colouring.dem_old;
    if (dem_old) {
        // The old estimator iterates on to its own limit and remembers the first escape.
        c.escape_limit = colouring.saved_escape_limit;
        if (c.escape_limit < DEM_MIN_LIMIT && !(fractal_opts.distest == 1 && image.colours > 2))
            c.escape_limit = DEM_MIN_LIMIT;
    }

    c.iter = (current_type == T_JULIA || current_type == T_JULIA_FP) ? -1 : 0;
    c.overflow = false;
    c.attracted = false;
    int check_mask = inside == INSIDE_PERIOD ? 16 : c.period_first_mask;
    int save_countdown = 1;
    bool caught = false;
    start_orbit_record();

    current_record.pixel_setup();
    r.previous = c.z_old;

    const bool slow_poll = fractal_opts.orbit_delay > 0 && ((fractal_opts.sound & 7) > 2 || fractal_opts.showdot >= 0);
    const int poll_every = slow_poll ? 16 : 2048;  // a power of two: tested by mask
    const double tolerance = c.period_tolerance;
    int (*const step)() = current_record.orbit_step;
    const bool bookkeeping = startrail || inside == INSIDE_EPSCROSS || inside == INSIDE_FMOD ||
                             inside == INSIDE_BOF60 || inside == INSIDE_BOF61 ||
                             fractal_opts.outside == OUTSIDE_TDIS || fractal_opts.outside == OUTSIDE_FMOD;

    while (++c.iter < c.maxit) {
        if ((c.iter & (poll_every - 1)) == 0 && c.iter > 0 && check_interrupt() != 0) {
            c.maxit = saved_maxit;
            return -1;
        }
        if (dem) {
            if (update_derivative()) {
                r.dem_overflow = true;
                break;
            }
            const int escaped = step();
            if (dem_old && !r.first_escaped && c.z_magnitude >= colouring.saved_escape_limit) {
                r.first_escaped = true;
                r.first_escape_iter = c.iter;
                r.first_escape_z = c.z_new;
            }
            if (escaped != 0 || c.overflow) break;
        } else if ((step() != 0 && !startrail) || c.overflow) {
            break;
        }
        if (orbit_display_on) draw_orbit_point(c.z_new.x, c.z_new.y, -1);
        if (bookkeeping && record_orbit_step()) break;
        // Finite-attractor test, after the inside and outside bookkeeping.
        if (c.attractor_count > 0 && fractals::finite_attractor_test()) break;
        if (c.iter > check_from) {
            if ((c.iter & check_mask) == 0) {
                saved = c.z_new;
                saved_iter = c.iter;
                if (--save_countdown == 0) {
                    save_countdown = c.period_save_step;
                    check_mask = 2 * check_mask + 1;
                }
            } else if (std::fabs(saved.x - c.z_new.x) < tolerance && std::fabs(saved.y - c.z_new.y) < tolerance) {
                caught = true;
                c.period_found = c.iter - saved_iter;
                c.iter = c.maxit - 1;
            }
        }
    }
    if (orbit_display_on) erase_orbit();
    if (dem_old) c.escape_limit = colouring.saved_escape_limit;

    c.raw_iter = c.iter;
    if (c.iter < c.maxit) {
        c.periodicity_start = c.iter + 10;
        if (c.iter == 0) c.iter = 1;
    } else {
        c.periodicity_start = 0;
    }

    c.iter = pixel_colour(caught);

    c.color_out = reduce_colour(c.iter);
    if (c.drawing_mode == 'b' && c.color_out < 1 && run_opts.debugflag != DEBUG_BOUNDARY_OUTSIDE_ZERO) c.color_out = 1;
    c.symmetry_plot(c.cur_col, c.cur_row, c.color_out);

    c.maxit = saved_maxit;
    c.poll_countdown -= (int)std::labs(c.raw_iter);
    if (c.poll_countdown < 1) {
        if (check_interrupt() != 0) return -1;
        c.poll_countdown = POLL_RELOAD;
    }
    return c.color_out;
}

}  // namespace engine
