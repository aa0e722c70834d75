// The per-image calculation driver: prepares what all pixels share, then runs the work list
// through the drawing modes (escape-time types) or hands the image to the type's generator.
#include "control/calc_driver.h"

#include <chrono>
#include <cmath>
#include <string>

#include "engine/bailout.h"
#include "engine/big_corners.h"
#include "engine/calc.h"
#include "engine/colouring.h"
#include "engine/drawing_modes.h"
#include "engine/events.h"
#include "engine/geometry.h"
#include "engine/image.h"
#include "engine/loop_state.h"
#include "engine/messages.h"
#include "engine/orbit_sound.h"
#include "engine/perturbation.h"
#include "engine/resume.h"
#include "engine/settings.h"
#include "engine/symmetry.h"
#include "engine/timed_run.h"
#include "engine/type_table.h"
#include "engine/work_list.h"
#include "engine/disk_video.h"
#include "engine/file_names.h"
#include "files/gif_writer.h"
#include "formula/formula.h"
#include "fractals/big_orbits.h"
#include "fractals/frothy_basin.h"

namespace engine {

constexpr int RESUME_VERSION = 2;
constexpr int RESUME_SIZE = 404;

static void set_period_tolerance() {
    calc.period_tolerance = geom.min_pixel_step * std::pow(0.5, std::abs(calc.periodicity));
    // Doubles cannot tell big-number orbit values apart: the big-number steps check periodicity.
    if (geom.arbitrary) calc.period_tolerance = -1;
    calc.period_tolerance_fixed = to_fixed(calc.period_tolerance);
}

// Whether the saved work list fits this image: a list saved for another size (or damaged)
// would send the drawing modes outside the image, where nothing they draw stays.
static bool resume_fits_image() {
    WorkList saved;
    if (resume_begin_read() != RESUME_VERSION) return false;
    resume_read(4, &saved.count, (int)sizeof saved.entries, saved.entries, 0);
    if (saved.count < 0 || saved.count > MAX_WORK) return false;
    auto inside = [](int first, int begin, int last, int size) {
        return first >= 0 && first <= last && last < size && begin >= first && begin <= last + 1;
    };
    for (int i = 0; i < saved.count; i++) {
        const WorkEntry& e = saved.entries[i];
        if (!inside(e.xxstart, e.xxbegin, e.xxstop, image.width) || !inside(e.yystart, e.yybegin, e.yystop, image.height) ||
            e.pass < 0)
            return false;
    }
    return true;
}

// True for types drawn by the escape-time engine through the work list: the escape-time loop
// and the per-pixel calculators of lyapunov and the frothy basin.
static bool is_engine_type() {
    Routine r = current_record.draw_routine;
    return r == standard_pixel || r == fast_pixel || current_record.family == FAMILY_LYAPUNOV ||
           current_record.family == FAMILY_FROTHY;
}

// One run over the work list in calc.drawing_mode.
static int run_work_list() {
    Calc& c = calc;
    const char user_mode = c.drawing_mode;
    // 16-bit potential is drawn in one pass into the potential store.
    // A file holds the potential as rows twice the image's width, which its 16-bit width
    // field must hold: a wider image keeps only the colours.
    if (fractal_opts.potential_16bit && image.width * 2 > MAX_IMAGE_SIZE) fractal_opts.potential_16bit = false;
    colouring.potential_16bit = c.potential_on && fractal_opts.potential_16bit;
    if (colouring.potential_16bit) {
        c.drawing_mode = '1';
        // Mode 3 runs the list twice: the second run keeps the store of the first.
        if (!c.is_resuming && !files::disk_holds_potential() && files::start_potential_disk() != 0) {
            colouring.potential_16bit = false;
            fractal_opts.potential_16bit = false;
            c.drawing_mode = user_mode;
        }
    }
    // Synchronous orbits iterate the plane points in doubles: a window beyond them is drawn pixel by pixel.
    if ((c.drawing_mode == 'b' && (current_record.flags & NO_TRACE)) ||
        (c.drawing_mode == 'g' && (current_record.flags & NO_GUESS)) || (c.drawing_mode == 's' && geom.arbitrary))
        c.drawing_mode = '1';

    work.count = 1;
    work.entries[0] = WorkEntry{0, image.width - 1, 0, image.height - 1, 0, 0, 0, 0};
    if (c.is_resuming) {
        resume_begin_read();
        resume_read(4, &work.count, (int)sizeof work.entries, work.entries, 0);
        if (work.count < 0 || work.count > MAX_WORK) work.count = 0;  // damaged resume data
        resume_close();
    }
    if (c.distest_on) setup_distance_estimator();

    // With arbitrary precision the type's big-number routines run this list.
    const TypeRecord kept_record = current_record;
    if (geom.arbitrary) {
        if (const fractals::BigVariant* v = fractals::big_variant(current_type)) {
            current_record.orbit_step = v->orbit_step;
            current_record.pixel_setup = v->pixel_setup;
            current_record.image_setup = v->image_setup;
            current_record.draw_routine = standard_pixel;
        } else {
            corners_to_double();
            geom.arbitrary = false;
        }
    }

    const auto started = std::chrono::steady_clock::now();
    while (work.count > 0) {
        const WorkEntry e = work.entries[0];
        for (int i = 1; i < work.count; i++) work.entries[i - 1] = work.entries[i];
        work.count--;
        c.xxstart = e.xxstart, c.xxstop = e.xxstop, c.yystart = e.yystart, c.yystop = e.yystop;
        c.yybegin = e.yybegin, c.xxbegin = e.xxbegin, c.work_pass = e.pass, c.work_sym = e.sym;
        loop.calc_state = CALC_RUNNING;

        c.symmetry_code = current_record.symmetry;
        c.pixel_routine = current_record.draw_routine;
        current_record.image_setup();
        if (perturbation.active) c.pixel_routine = perturbation_pixel;
        prepare_show_dot();
        set_period_tolerance();
        c.poll_countdown = POLL_RELOAD;
        setup_symmetry(c.symmetry_code, true);
        c.progress_pass = 0, c.progress_passes = 1;  // the multi-pass modes say otherwise
        if (!c.is_resuming && (std::abs(fractal_opts.logmap) == 2 || fractal_opts.logmap_auto)) automatic_logmap();
        run_drawing_mode();
        if (check_interrupt() != 0) break;
    }
    c.calc_microseconds += (long)std::chrono::duration_cast<std::chrono::microseconds>(
                               std::chrono::steady_clock::now() - started).count();
    current_record.orbit_step = kept_record.orbit_step;
    current_record.pixel_setup = kept_record.pixel_setup;
    current_record.image_setup = kept_record.image_setup;
    current_record.draw_routine = kept_record.draw_routine;

    if (work.count == 0) {
        loop.calc_state = CALC_COMPLETE;
    } else if (resume_open(RESUME_SIZE, RESUME_VERSION) == 0) {
        resume_write(4, &work.count, (int)sizeof work.entries, work.entries, 0);
    }
    c.drawing_mode = user_mode;
    return 0;
}

// Whole-image generators: their set-up returns 0 when it has drawn everything itself.
static void run_generator() {
    Calc& c = calc;
    calc_time_last = 0;
    c.symmetry_code = current_record.symmetry;
    c.plot = put_pixel;
    c.xxstart = c.xxbegin = 0, c.xxstop = image.width - 1;
    c.yystart = c.yybegin = 0, c.yystop = image.height - 1;
    c.distest_on = false;
    loop.calc_state = CALC_RUNNING;
    if (current_record.image_setup() != 0) {
        set_period_tolerance();
        setup_symmetry(c.symmetry_code, false);
        timed_run(TIMED_CALC, current_record.draw_routine);
    }
    if (check_interrupt() != 0) {
        if (loop.calc_state == CALC_RUNNING) loop.calc_state = CALC_NOT_RESUMABLE;
    } else {
        loop.calc_state = CALC_COMPLETE;
    }
}

int calculate_image() {
    Calc& c = calc;
    const FractalOptions& o = fractal_opts;
    // A type whose routines are still stand-ins would draw a blank image and call it done.
    if (!type_is_built(current_type)) {
        const std::string text = std::string("The fractal type ") + display_name(current_type) +
                                 " is not built yet in this release: it cannot be drawn.";
        stop_message(0, text.c_str());
        loop.calc_state = CALC_NO_IMAGE;
        return -1;
    }
    c.attractor_count = 0;
    c.plot = put_pixel;
    select_bailout_test();
    c.maxit = o.maxit;
    c.periodicity = o.periodicity;
    formula::init_formula_globals();
    // The image set-up chose the drawing mode and the distance estimator; integer arithmetic
    // has no distance estimator.
    if (!geom.floating) c.distest_on = false;

    if (image.width > GRID_SIZE || image.height > GRID_SIZE || o.truecolor) c.drawing_mode = '1';

    c.c_param = {o.params[0], o.params[1]};
    c.c_param2 = {o.params[2], o.params[3]};

    if (o.logmap != 0 && image.colours < 16) {
        stop_message(0, "Need at least 16 colors to use logmap");
        fractal_opts.logmap = 0;
    }
    set_periodicity_schedule();
    build_colour_table();
    reset_orbit_display();
    c.lescape_limit = (int32_t)(4L << geom.fixed_shift);
    if (run_opts.showorbit) orbit_display_on = true;
    setup_inversion();

    set_period_tolerance();
    c.escape_limit_root = std::sqrt(c.escape_limit);

    c.is_resuming = loop.calc_state == CALC_RESUMABLE;
    if (c.is_resuming && is_engine_type() && !resume_fits_image()) {
        // Work that does not fit is refused: the image is computed afresh.
        c.is_resuming = false;
        c.first_of_three = false;
        loop.calc_state = CALC_CHANGED;
        clear_image();
    }
    if (!c.is_resuming) {
        resume_close();
        // A new image replaces the 16-bit potential of the last one.
        if (files::disk_holds_potential()) files::end_disk();
        if (loop.save_name_increment) {
            files::next_file_name(run_opts.savename);
            loop.save_name_increment = false;
        }
        c.calc_time_total = 0;
        c.pixels_computed = 0;
        c.calc_microseconds = 0;
    }

    // A deep window of a type the method holds for: its reference orbit, before any pixel.
    if (is_engine_type() && perturbation_applies()) perturbation_setup();
    if (is_engine_type()) {
        if (c.drawing_mode == '3') {
            const char sweep = image.width >= 640 ? '2' : '1';
            bool first_pass_unfinished = !c.is_resuming || c.first_of_three;
            if (first_pass_unfinished) {
                c.first_of_three = true;
                c.drawing_mode = 'g';
                timed_run(TIMED_CALC, run_work_list);
                c.calc_time_total += calc_time_last;
                if (loop.calc_state == CALC_COMPLETE) {
                    c.first_of_three = false;
                    c.is_resuming = false;
                    c.drawing_mode = sweep;
                    timed_run(TIMED_CALC, run_work_list);
                    c.calc_time_total += calc_time_last;
                }
            } else {
                c.drawing_mode = sweep;
                timed_run(TIMED_CALC, run_work_list);
                c.calc_time_total += calc_time_last;
            }
            c.drawing_mode = '3';
        } else {
            c.first_of_three = false;
            timed_run(TIMED_CALC, run_work_list);
            c.calc_time_total += calc_time_last;
        }
    } else {
        run_generator();
        c.calc_time_total += calc_time_last;
    }
    free_colour_table();
    perturbation_end();
    if (current_record.family == FAMILY_FROTHY) fractals::free_frothy_data();
    close_sound_file();
    return loop.calc_state == CALC_COMPLETE ? 0 : -1;
}

}  // namespace engine
