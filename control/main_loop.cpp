// The main loop: the outer cycle applies new parameters, the image start turns the zoom
// rectangle into corners and calculates, and the idle loop services the deferred flags in a
// fixed order. Nothing else starts, computes, loads or finishes an image.
#include "control/calc_driver.h"
#include "control/main_loop.h"
#include "control/restore_3d.h"
#include "control/stereo_dots.h"

#include <string>
#include <vector>

#include "engine/calc.h"
#include "engine/debug_values.h"
#include "engine/events.h"
#include "engine/geometry.h"
#include "engine/image.h"
#include "engine/messages.h"
#include "engine/palette.h"
#include "engine/resume.h"
#include "engine/settings.h"
#include "engine/type_table.h"
#include "engine/disk_video.h"
#include "files/gif_reader.h"
#include "files/gif_writer.h"
#include "files/png_file.h"
#include "engine/memory_handles.h"
#include "files/restore.h"
#include "files/options.h"
#include "threed/starfield.h"
#include "threed/stereogram.h"
#include "threed/transform.h"

namespace engine {

static std::vector<std::string> command_words;

void set_command_line(int argc, const char* const* argv) {
    command_words.assign(argv, argv + argc);
}

void process_command_line() {
    // Every word is read, however many and however long: each argument only obeys the
    // option language's own limits.
    std::vector<const char*> words;
    for (const std::string& w : command_words) words.push_back(w.c_str());
    if (words.empty()) words.push_back("tellorin");
    files::read_startup_options((int)words.size(), words.data());
}

// The image buffers could not be had: a batch run ends with an error, and so does a run
// that has no image at all; otherwise the image keeps its size.
static void image_memory_refused() {
    loop.calc_state = CALC_NO_IMAGE;
    if (run_opts.batch != BATCH_OFF || image.store.empty()) {
        loop.exit_code = 2;
        flags.quit_requested = 1;
    }
}

// Outer cycle: new parameters take effect. -1 when the run must end.
static int outer_cycle() {
    flags.restart_level = 0;
    // The buffers are allocated once, for the size the image about to start has: the one the
    // options chose ("video"), else the current one; a file to restore brings its own size.
    if (flags.restore_pending) {
        // A 3D image is drawn at the size asked for (no larger than the file, see below).
        if (fractal_opts.display3d > 0 && run_opts.pending_width != 0)
            image.width = run_opts.pending_width, image.height = run_opts.pending_height;
        run_opts.pending_width = run_opts.pending_height = 0;
    } else if (run_opts.pending_width != 0 || image.store.empty()) {
        const int width = run_opts.pending_width != 0 ? run_opts.pending_width : image.width;
        const int height = run_opts.pending_width != 0 ? run_opts.pending_height : image.height;
        run_opts.pending_width = run_opts.pending_height = 0;
        if (allocate_image(width, height) != 0) {
            image_memory_refused();
            if (flags.quit_requested) return -1;
        }
    }
    for (int i = 0; i < 4; i++)
        if (fractal_opts.params[i] == UNSET_PARAM) fractal_opts.params[i] = current_record.param_default[i];
    // Corners in falling order stay as given: they are a mirrored window. Swapping two of
    // them would leave the third corner behind and collapse the window; the types that need
    // an axis-aligned window order all three at image set-up.
    loop.zoom_left = 0, loop.zoom_right = image.width - 1;
    loop.zoom_top = 0, loop.zoom_bottom = image.height - 1;
    loop.file_width = image.width, loop.file_height = image.height, loop.file_colours = image.colours;
    return 0;
}

// The corners of the zoom rectangle; any rotation or skew is dropped.
static void apply_zoom_rectangle() {
    auto clamp = [](int v, int size) { return v < 0 ? 0 : v > size - 1 ? size - 1 : v; };
    int left = clamp(loop.zoom_left, image.width), right = clamp(loop.zoom_right, image.width);
    int top = clamp(loop.zoom_top, image.height), bottom = clamp(loop.zoom_bottom, image.height);
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    const double W = image.width - 1, H = image.height - 1;
    const double x0 = geom.xxmin, dx = geom.xxmax - geom.xxmin, y0 = geom.yymin, dy = geom.yymax - geom.yymin;
    geom.xxmin = x0 + dx * left / W;
    geom.xxmax = x0 + dx * right / W;
    geom.yymin = y0 + dy * (H - bottom) / H;
    geom.yymax = y0 + dy * (H - top) / H;
    geom.xx3rd = geom.xxmin;
    geom.yy3rd = geom.yymin;
    loop.zoom_left = 0, loop.zoom_right = image.width - 1;
    loop.zoom_top = 0, loop.zoom_bottom = image.height - 1;
}

static void image_start() {
    flags.start_image = flags.resume_wanted = flags.orbit_toggle_pending = 0;
    set_title_state(TITLE_CALCULATING);
    loop.calc_state = loop.calc_state == CALC_RESUME_REQUESTED ? CALC_RESUMABLE : CALC_CHANGED;

    fractal_opts.maxit = loop.saved_maxit;
    if (image.colours < 256) image.colours = 256;
    image.colour_mask = image.colours - 1;

    // The rectangle is whole after every start; only a zoom moves the corners, so corners
    // given with rotation or skew keep them.
    if (loop.zoom_left != 0 || loop.zoom_top != 0 || loop.zoom_right != image.width - 1 ||
        loop.zoom_bottom != image.height - 1)
        apply_zoom_rectangle();

    // A resumed calculation keeps what it drew, so only a fresh image clears the buffers.
    if (loop.calc_state != CALC_RESUMABLE && !flags.restore_is_overlay) {
        clear_image();
        if (image.colours == 2) {
            for (int k = 0; k < 3; k++) palette.dac[0][k] = 0, palette.dac[1][k] = 63;
        }
        if (front_end.reset_display) front_end.reset_display(true);
        else poll_events(false);
    }
    // The mark is cleared once applied rather than at the outer cycle, which runs after the
    // options that set it: a palette given with them is the palette of this image.
    if (loop.palette_with_params) {
        for (int i = 0; i < 256; i++)
            for (int k = 0; k < 3; k++) palette.dac[i][k] = palette.saved[i][k];
        loop.palette_with_params = false;
    }

    // A fresh image follows the rules of the release its file will record, so that the file
    // resumes and redraws as it was drawn; a resumed or restored one keeps the file's.
    if (loop.calc_state != CALC_RESUMABLE && !loop.showing_file) fractal_opts.image_release = files::release_to_record();

    geom.width_span = image.width - 1;
    geom.height_span = image.height - 1;
    geom.aspect_ratio = (double)image.height / image.width;
    geom.math_tolerance[0] = run_opts.mathtolerance[0];  // "mathtolerance": fixed point, floating point
    geom.math_tolerance[1] = run_opts.mathtolerance[1];
    setup_image_geometry();

    // A restored image: its picture first; only an image saved unfinished calculates on.
    bool calculate = !flags.restore_pending;
    if (loop.showing_file && !flags.restore_pending) {
        const bool resumable = loop.calc_state == CALC_RESUMABLE;
        files::decode.row_output = nullptr;
        files::decode.row_counter = 0;
        files::decode.sixteen_bit = fractal_opts.potential_16bit;
        const bool three_d = fractal_opts.display3d != 0;
        if (three_d) {
            // The rows go to the 3D transform (below).
        } else if (files::decode.sixteen_bit) {
            // The potential goes back into its store, so the image keeps it; without a store
            // the colours still come through.
            files::start_potential_disk();
            files::decode.row_output = files::potential_row_output;
        } else if (files::disk_holds_potential()) {
            files::end_disk();  // the last image's 16-bit values are not this picture's
        }
        if ((three_d ? decode_3d_image() : files::decode_image()) == 0) {
            beep();
            // The 3D image is complete once its picture is; nothing of it is calculated.
            if (three_d) loop.calc_state = CALC_COMPLETE;
            else if (!resumable) loop.calc_state = files::restore.saved_state == CALC_COMPLETE ? CALC_COMPLETE : CALC_CHANGED;
        } else {
            loop.calc_state = CALC_NO_IMAGE;
            // Stopped by the user, the rows so far stay; otherwise the file itself failed.
            // A 3D image that refused its files has said so itself.
            if (!input_pending() && !flags.quit_requested && !(three_d && threed::transform.failed))
                stop_message(0, ("Sorry, the picture in " + files::decode.image_file +
                                 " is damaged or cut short: it could not be read to its end.").c_str());
        }
        loop.showing_file = false;
        // A batch run has no one to look at the picture: settings that were never computed
        // (a plain GIF, a record without a state, an image stopped unresumable) are computed.
        calculate = !three_d && (resumable || (run_opts.batch != BATCH_OFF && loop.calc_state == CALC_CHANGED));
        // Computed afresh, the image starts blank like any new one: a generator that reads
        // the image back (plasma fills only pixels still 0) must not build on the picture.
        if (calculate && !resumable) clear_image();
    }
    if (calculate) {
        loop.calculating = true;
        if (run_opts.savetime != 0 && !(current_record.flags & NO_RESUME)) {
            loop.autosave_start = clock_ticks();
            loop.autosave_interval = run_opts.savetime * 1092;
            if ((loop.autosave_interval & 0xFFFF) == 0) loop.autosave_interval++;
        }
        calc.poll_countdown = 30;
        if (calculate_image() == 0) {
            beep();
            if (files::save_series.started) {
                // The finished image is the series' final save.
                files::save_series.kind = files::SAVE_AUTOMATIC_FINAL;
                files::save_image(run_opts.savename);
                files::save_series.kind = files::SAVE_NORMAL;
            }
        }
        loop.autosave_interval = 0;
        loop.calculating = false;
    }
    // What was drawn or decoded is shown with the colours it was drawn with.
    sync_display();

    flags.restore_is_3d = flags.restore_is_overlay = 0;
    if (poll_events(false) == 0) {
        repaint_whole_image();
        beep();
        set_title_state(TITLE_PLAIN);
    }
}

// Read a saved image's settings; the next image start shows its picture at the file's size.
static void restore_image_file() {
    flags.restore_pending = 0;
    flags.start_image = 0;
    loop.showing_file = true;
    files::restore.image_file = loop.restore_target;
    files::decode.image_file = loop.restore_target;
    // The 3D marks go with the restore: chosen in the window, or "3d=" in the options.
    if (flags.restore_is_3d) {
        fractal_opts.display3d = flags.restore_is_overlay ? -1 : 1;
    } else if (fractal_opts.display3d != 0) {
        flags.restore_is_3d = 1;
        flags.restore_is_overlay = fractal_opts.display3d < 0 && loop.calc_state != CALC_NO_IMAGE;
    }
    if (files::apply_information() != 0) {
        loop.showing_file = false;
        loop.calc_state = CALC_NO_IMAGE;
        flags.restore_is_3d = flags.restore_is_overlay = 0;
        // The run goes on at the size it had (no buffers were had for the file).
        if (image.store.empty() && allocate_image(image.width, image.height) != 0) image_memory_refused();
        return;
    }
    int colours = files::restore.file.colours;
    colours = colours > 16 ? 256 : colours > 2 ? 16 : colours;
    // A plain restore shows the picture at its own size. A 3D image is drawn at the display's
    // size (an overlay over the image shown), unless the file is smaller than the display.
    int width = files::restore.file.width, height = files::restore.file.height;
    bool keep_image = false;
    if (flags.restore_is_3d) {
        if (flags.restore_is_overlay && !image.store.empty()) {
            keep_image = true;
        } else if (width >= image.width && height >= image.height) {
            width = image.width, height = image.height;
        } else {
            const char* text = "3D and Overlay3D file image sizes must be\nat least as large as the display image.\n"
                               "Altering your display image to match the file.";
            if (run_opts.batch == BATCH_OFF) stop_message(0, text);
            else temporary_message(text);
        }
    }
    if (keep_image) {
        colours = image.colours;
    } else if (allocate_image(width, height) != 0) {
        loop.showing_file = false;
        resume_close();
        flags.restore_is_3d = flags.restore_is_overlay = 0;
        image_memory_refused();
        return;
    }
    image.colours = colours;
    loop.zoom_left = 0, loop.zoom_right = image.width - 1;
    loop.zoom_top = 0, loop.zoom_bottom = image.height - 1;
    loop.saved_maxit = fractal_opts.maxit;
    flags.start_image = 1;
    if (loop.calc_state == CALC_RESUMABLE) loop.calc_state = CALC_RESUME_REQUESTED;
    // The 3D marks stay until the image start has decoded the picture (an overlay keeps
    // the image shown); it clears them.
}

// A batch run stopped by the user keeps its unfinished image, resumable, under the save
// name; the run still ends as interrupted.
static void save_stopped_batch_image() {
    if (loop.calc_state != CALC_RESUMABLE || run_opts.stopped_mark) return;
    loop.saving_at_exit = true;  // the quit that is pending must not interrupt this save
    const int saved = files::save_image(run_opts.savename);
    loop.saving_at_exit = false;
    loop.exit_code = saved == 0 ? 1 : 2;  // 1 only when the image was kept resumable
}

// A batch run saves a finished image and ends; an error or an interruption ends it too.
// Any stop message in a batch run (the stopped mark) makes it end with an error.
static void batch_step() {
    if (run_opts.stopped_mark || run_opts.batch == BATCH_STOPPED) {
        loop.exit_code = 2;
    } else if (loop.calc_state == CALC_COMPLETE) {
        // "starfield=yes" and "autostereo=yes" transform the finished image before it is
        // saved, in the idle loop's order; an interrupted or refused one ends the run.
        if (threed::starfield.batch_starfield && threed::make_starfield() != 0) {
            loop.exit_code = run_opts.stopped_mark ? 2 : 1;
            flags.quit_requested = 1;
            return;
        }
        if (threed::autostereo.batch_stereogram && run_stereogram() != 0) {
            loop.exit_code = run_opts.stopped_mark ? 2 : 1;
            flags.quit_requested = 1;
            return;
        }
        int saved = files::save_image(run_opts.savename);
        loop.exit_code = saved == 0 ? 0 : run_opts.stopped_mark ? 2 : 1;
    } else {
        loop.exit_code = 1;
    }
    flags.quit_requested = 1;
}

// A Save As target in the kind chosen with it: a bitmap file through the front end, which
// holds the displayed image, a PNG file, or a GIF file (the older form only for this save).
// Save As has asked before naming an existing file, so the file is replaced, not passed over
// for the next free name.
static void save_chosen_kind() {
    const bool overwrite = run_opts.overwrite;
    run_opts.overwrite = true;
    // A GIF target whose name ends in ".png" is a PNG: the extension chooses the kind.
    SaveKind kind = loop.save_kind;
    if (kind == SAVE_KIND_GIF89A && files::has_png_extension(loop.save_target)) kind = SAVE_KIND_PNG;
    switch (kind) {
    case SAVE_KIND_BMP:
        if (front_end.export_bmp) front_end.export_bmp(loop.save_target.c_str());
        break;
    case SAVE_KIND_GIF87A: {
        const bool gif87a = run_opts.gif87a;
        run_opts.gif87a = true;
        files::save_image(loop.save_target);
        run_opts.gif87a = gif87a;
        break;
    }
    case SAVE_KIND_PNG:
        if (!files::has_png_extension(loop.save_target)) loop.save_target += ".png";
        files::save_image(loop.save_target);
        break;
    case SAVE_KIND_GIF89A: files::save_image(loop.save_target); break;
    }
    run_opts.overwrite = overwrite;
}

// The idle loop; returns when the outer cycle must run again (restart_level), or on quit.
static void idle_loop() {
    for (;;) {
        set_title_state(TITLE_PLAIN);
        if (flags.command_pending) {
            // The command handler belongs to the front end; without one the command is dropped.
            flags.command_pending = 0;
            if (front_end.handle_command) front_end.handle_command(flags.command_number, flags.command_extra);
            if (poll_events(false) == 0) flags.resume_wanted = 1;
        }
        if (flags.quit_requested) {
            if (run_opts.batch != BATCH_OFF) save_stopped_batch_image();
            return;
        }
        if (flags.starfield_pending) {
            flags.starfield_pending = 0;
            set_title_state(TITLE_STARFIELD);
            threed::make_starfield();
            set_title_state(TITLE_PLAIN);
            repaint_whole_image();
        }
        if (flags.stereo_pending) {
            set_title_state(TITLE_AUTOSTEREO);
            flags.stereo_pending = 0;
            run_stereogram();
            set_title_state(TITLE_PLAIN);
            repaint_whole_image();
        }
        if (flags.restore_pending) restore_image_file();
        if (flags.save_pending) {
            flags.save_pending = 0;
            if (loop.autosave_due) {
                // A save of the automatic series: it keeps replacing the series' file.
                loop.autosave_due = false;
                files::save_series.kind = files::SAVE_AUTOMATIC;
                files::save_image(run_opts.savename);
                files::save_series.kind = files::SAVE_NORMAL;
            } else if (!loop.save_target.empty()) {
                save_chosen_kind();
            }
            if (front_end.save_finished) front_end.save_finished();
            if (loop.calc_state == CALC_RESUMABLE) {
                loop.calc_state = CALC_RESUME_REQUESTED;
                flags.start_image = 1;
            }
        }
        if (flags.print_pending) {
            flags.print_pending = 0;
            if (front_end.print_image) front_end.print_image();
            // Printing changes nothing: an image it interrupted continues, as after a save.
            if (loop.calc_state == CALC_RESUMABLE) {
                loop.calc_state = CALC_RESUME_REQUESTED;
                flags.start_image = 1;
            }
        }
        if (flags.restart_level == 2) {
            process_command_line();
            loop.saved_maxit = fractal_opts.maxit;
        }
        if (flags.restart_level != 0) return;
        if (flags.start_image) {
            image_start();
            continue;
        }
        if (flags.resume_wanted && loop.calc_state == CALC_RESUMABLE) {
            loop.calc_state = CALC_RESUME_REQUESTED;
            flags.start_image = 1;
            image_start();
            continue;
        }
        if (run_opts.batch != BATCH_OFF) {
            batch_step();
            return;
        }
        // Nothing to resume: a resume wish left over from a command must not end every wait
        // at once (the idle loop would spin).
        flags.resume_wanted = 0;
        wait_for_event();
    }
}

int run_main_loop() {
    build_selectable_type_list();
    process_command_line();
    loop.calc_state = CALC_NO_IMAGE;
    loop.check_count = 80;
    loop.save_name_increment = false;  // the first image is saved under the name given
    loop.save_release = run_opts.debugflag == DEBUG_SAVE_AS_1750 ? DEBUG_SAVE_RELEASE : THIS_RELEASE;
    loop.saved_maxit = fractal_opts.maxit;
    if (!run_opts.show_file) {
        // The command line named an image to show.
        loop.restore_target = run_opts.filename;
        if (loop.restore_target.find('.') == std::string::npos) loop.restore_target += ".gif";
        flags.restore_pending = 1;
    }
    if (run_opts.debugflag == DEBUG_WAIT_AT_START) wait_for_event();
    if (run_opts.batch == BATCH_STOPPED) {
        loop.exit_code = 2;
        return 0;
    }
    if (flags.quit_requested) return 0;

    while (!flags.quit_requested) {
        if (outer_cycle() != 0) break;
        image_start();
        idle_loop();
    }
    return 0;
}

}  // namespace engine
