// The main loop's state: calc_state, the zoom rectangle, the kept iteration count, the save and
// restore targets. The loop itself is control/main_loop.cpp; everything below it reads this.
#pragma once

#include <string>

#include "engine/releases.h"

namespace engine {

// calc_state values.
enum CalcState : int {
    CALC_NO_IMAGE = -1,
    CALC_CHANGED = 0,
    CALC_RUNNING = 1,
    CALC_RESUMABLE = 2,
    CALC_NOT_RESUMABLE = 3,
    CALC_COMPLETE = 4,
    CALC_RESUME_REQUESTED = -99,
};

// The file kind chosen in Save As: what the save step writes save_target as.
enum SaveKind : int {
    SAVE_KIND_GIF89A = 0,   // the GIF writer, with the information blocks
    SAVE_KIND_GIF87A = 1,   // the GIF writer in the older form (as the "gif87a" option)
    SAVE_KIND_BMP = 2,      // the display bitmap as a bitmap file (front_end.export_bmp)
    SAVE_KIND_PNG = 3,      // a PNG file with the parameter entry and the information blocks
};

struct MainLoop {
    int calc_state = CALC_NO_IMAGE;
    // Zoom rectangle in pixels, inclusive.
    int zoom_left = 0, zoom_right = 0, zoom_top = 0, zoom_bottom = 0;
    int saved_maxit = 150;         // maximum iteration count kept per image start
    int file_width = 0, file_height = 0, file_colours = 0;  // of the last loaded image
    int check_count = 80;          // checks between key polls
    bool save_name_increment = true;  // advance the save name at the next fresh image
    int save_release = THIS_RELEASE;  // release written into saved files
    std::string default_file_name = "Fract001";
    std::string restore_target;    // image to restore
    std::string save_target;       // image to save when save_pending is serviced
    SaveKind save_kind = SAVE_KIND_GIF89A;  // how to save it; set with save_target
    bool palette_with_params = false;  // a palette came with the parameters in this cycle
    bool calculating = false;
    bool showing_file = false;     // an image is being shown from a file
    long autosave_interval = 0;    // ticks (18.2 a second), 0 off
    long autosave_start = 0;
    bool autosave_due = false;     // the pending save is one of the automatic series
    std::string title_base = "Tellorin";
    std::string title_suffix;      // remembered by set_title_state(TITLE_CALCULATING)
    int exit_code = 0;             // what the program should end with
    bool saving_at_exit = false;   // a save nothing interrupts (any save of a batch run)
};
extern MainLoop loop;

// End-of-run clean-up: release what the run holds (resume data, the disk-video store, every
// memory handle); the run itself goes on.
void end_of_run();

}  // namespace engine
