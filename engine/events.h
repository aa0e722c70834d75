// The event layer: deferred-command flags and the event poll over the front end's event entries
// (engine/front_end.h). The engine sees the user only through poll_events; the window side only
// sets flags.
#pragma once

#include "engine/front_end.h"

namespace engine {

// Deferred-command flags: each 0 when nothing is pending.
struct DeferredFlags {
    int command_pending = 0;      // a menu or key command waits for the command handler
    int command_number = 0;       // ... and its number
    int command_extra = 0;        // ... and its extra parameter (colour cycling's direction)
    int start_image = 0;          // parameters changed: leave the idle loop, start an image
    int resume_wanted = 0;        // continue an interrupted calculation if possible
    int save_pending = 0;
    int print_pending = 0;
    int restore_pending = 0;
    int stereo_pending = 0;
    int starfield_pending = 0;
    int orbit_toggle_pending = 0; // reported by the poll as the code 111
    int restart_level = 0;        // 1 new parameters, 2 reset all options
    int quit_requested = 0;
    int restore_is_3d = 0;
    int restore_is_overlay = 0;
};
extern DeferredFlags flags;

constexpr int ORBIT_TOGGLE_CODE = 111;


// The flag sum: returns at once with wait false (handling at most one event, and entering
// the front end only when a few milliseconds have passed); with wait true, handles events
// until the sum is non-zero. Either way, while a zoom box is being dragged
// (image.zoom_dragging) it goes on handling events until the drag ends.
int poll_events(bool wait);
// How often the poll enters the front end (default 5 ms; tests use 0 for every call); the
// next poll enters it, and the interval runs from there.
void set_pump_interval(long microseconds);
int wait_for_event();
// The poll of a routine that takes keys besides commands (the ants): the flag sum as
// poll_events(false) gives it when that is not 0, else the key waiting in the front end's key
// source (engine/messages.h ReaderKey codes, taken from the source), else 0.
int poll_key_or_event();
// The same, waiting until a flag is set or a key comes (111 at once for the orbit toggle, as
// wait_for_event). When nothing can ever come the run is asked to quit and the flag sum given.
int wait_for_key_or_event();
// Drop the keys waiting in the key source (pressed before a routine that takes them began).
void drop_waiting_keys();
// Called by every calculation at its checkpoints: 0 go on, -1 stop.
int check_interrupt();
// True when a command is pending (ignores resume_wanted): used by savers between rows.
bool input_pending();

// ORDER TITLE_STATE: the main window title's states, each adding its suffix to the title.
enum TitleState : int {
    TITLE_REPEAT = -1,        // any value below 0: the remembered suffix again
    TITLE_PLAIN = 0,          // the bare title; forgets the remembered suffix
    TITLE_CALCULATING = 1,    // " (calculating)", remembered
    TITLE_COLOUR_CYCLING = 2, // " (color-cycling)"
    TITLE_ZOOMING = 3,        // " (zooming)"
    TITLE_STARFIELD = 4,      // " (starfield generation)"
    TITLE_AUTOSTEREO = 5,     // " (AutoStereo generation)"
    TITLE_STATE_COUNT = 6     // the states with a suffix of their own, TITLE_PLAIN included
};
void set_title_state(int n);
void beep();

// Clock ticks of 18.2 a second, from the steady clock.
long clock_ticks();

}  // namespace engine
