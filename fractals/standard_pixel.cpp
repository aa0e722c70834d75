// The standard escape-time loop: one pixel's orbit (by the loop specialised for the orbit step
// and bailout test, or the table-driven one), its colour, and the plot through the symmetry
// plotter. The colouring options act at the marked places.
#include <climits>
#include <cmath>
#include <cstdlib>

#include "engine/calc.h"
#include "engine/colouring.h"
#include "engine/debug_values.h"
#include "engine/events.h"
#include "engine/geometry.h"
#include "engine/image.h"
#include "engine/pixel_writer.h"
#include "engine/settings.h"
#include "engine/type_index.h"
#include "engine/type_table.h"
#include "fractals/escape_state.h"
#include "fractals/fractal_routines.h"
#include "fractals/standard_loop.h"

namespace fractals {

ChosenLoop& chosen_loop_cache() {
    static thread_local ChosenLoop k;
    return k;
}

}  // namespace fractals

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

// Whether pixel_colour colours an escape (a count from 1 below maxit) by its count as it is,
// and map_colour leaves it: no potential, distance estimator, outside mode, biomorph,
// decomposition, epsilon cross or colour table.
static bool escape_colour_is_count() {
    const FractalOptions& o = fractal_opts;
    return !calc.potential_on && !calc.distest_on && o.outside == OUTSIDE_ITER && o.biomorph == -1 && o.decomp[0] < 2 &&
           o.inside != INSIDE_EPSCROSS && colouring.table == nullptr && !colouring.log_on_the_fly;
}

// The table-driven loop: the orbit in calc, the type's orbit step called through the table.
static int table_orbit(fractals::PixelLoop& p) { return fractals::orbit_iterations<Calc, fractals::TableStep>(calc, p); }

// The specialised loop for the type's orbit step and the image's bailout test, found again
// only when either changes; none with the table-driven loop asked for. One cache a thread:
// worker threads run this loop too.
static fractals::OrbitLoop chosen_loop() {
    fractals::ChosenLoop& k = fractals::chosen_loop_cache();
    const bool table = run_opts.debugflag == DEBUG_TABLE_LOOP;
    if (k.step != current_record.orbit_step || k.test != calc.bailout_test || k.table != table) {
        k.step = current_record.orbit_step;
        k.test = calc.bailout_test;
        k.table = table;
        k.loop = table ? nullptr : fractals::specialised_loop(k.step, k.test);
    }
    return k.loop;
}

int standard_pixel() {
    Calc& c = calc;
    OrbitRecord& r = orbit_record;
    const FractalOptions& o = fractal_opts;
    const int saved_maxit = c.maxit;
    const int inside = o.inside;
    const bool startrail = inside == INSIDE_STARTRAIL;
    if (startrail && o.image_release > LAST_OLD_STARTRAIL) c.maxit = TRAIL_SIZE;

    // Read one by one: the drawing mode has just stored them so, and a load of both as one pair
    // (which the compiler would make) waits until those stores have reached the cache.
    const int col = *(volatile const int*)&c.cur_col, row = *(volatile const int*)&c.cur_row;
    const Complex pixel = {pixel_x(col, row), pixel_y(col, row)};
    c.pixel_c = colouring.invert ? invert_point(pixel) : pixel;
    const bool dem = c.distest_on;
    if (dem && colouring.dem_old) {
        // The old estimator iterates on to its own limit and remembers the first escape.
        c.escape_limit = colouring.saved_escape_limit;
        if (c.escape_limit < DEM_MIN_LIMIT && !(o.distest == 1 && image.colours > 2)) c.escape_limit = DEM_MIN_LIMIT;
    }

    c.iter = (current_type == T_JULIA || current_type == T_JULIA_FP) ? -1 : 0;
    c.overflow = false;
    c.attracted = false;
    start_orbit_record();

    current_record.pixel_setup();
    r.previous = c.z_old;

    const bool slow_poll = o.orbit_delay > 0 && ((o.sound & 7) > 2 || o.showdot >= 0);
    const bool bookkeeping = startrail || inside == INSIDE_EPSCROSS || inside == INSIDE_FMOD || inside == INSIDE_BOF60 ||
                             inside == INSIDE_BOF61 || o.outside == OUTSIDE_TDIS || o.outside == OUTSIDE_FMOD;
    fractals::PixelLoop p = {
        .saved = o.initorbit_mode == 1 ? Complex{o.initorbit[0], o.initorbit[1]} : Complex{0, 0},
        .tolerance = c.period_tolerance,
        .step = current_record.orbit_step,
        .maxit = c.maxit,
        .check_from = periodicity_check_start(),
        .check_mask = inside == INSIDE_PERIOD ? 16 : c.period_first_mask,
        .poll_every = slow_poll ? 16 : 2048,  // a power of two: tested by mask
        .dem = dem,
        .dem_old = dem && colouring.dem_old,  // read again: a flag kept over the calls would wait
        .startrail = startrail,
        .bookkeeping = bookkeeping,
        .caught = false,
    };

    // The estimator and the bookkeeping modes read the orbit from calc at every step.
    const fractals::OrbitLoop specialised = dem || bookkeeping ? nullptr : chosen_loop();
    const int ended = specialised != nullptr ? specialised(p) : table_orbit(p);
    if (ended != 0) {
        c.maxit = saved_maxit;
        return -1;
    }
    const bool caught = p.caught;
    if (orbit_display_on) erase_orbit();
    if (p.dem_old) c.escape_limit = colouring.saved_escape_limit;

    c.raw_iter = c.iter;
    if (c.iter < c.maxit) {
        c.periodicity_start = c.iter + 10;
        if (c.iter == 0) c.iter = 1;
    } else {
        c.periodicity_start = 0;
    }

    // An escape that pixel_colour gives as its count, and plotted_colour as it is or reduced
    // onto the usual 256 colours: without the calls. (A type may leave a count below 0, which
    // plotted_colour makes positive: not here.)
    if (c.iter >= 1 && c.iter < c.maxit && (c.iter < image.colours || image.colours == 256) &&
        escape_colour_is_count()) [[likely]] {
        c.color_out = c.iter < image.colours ? c.iter : (c.iter - 1) % 255 + 1;
    } else {
        c.iter = pixel_colour(caught);
        c.color_out = plotted_colour(c.iter);
    }
    plot_computed(c.cur_col, c.cur_row, c.color_out);

    c.maxit = saved_maxit;
    c.poll_countdown -= (int)std::labs(c.raw_iter);
    if (c.poll_countdown < 1) {
        if (check_interrupt() != 0) return -1;
        c.poll_countdown = POLL_RELOAD;
    }
    return c.color_out;
}

}  // namespace engine
