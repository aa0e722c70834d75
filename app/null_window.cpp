// morvalen's event source: no window, no events. A signal ends the event queue, which the
// engine sees at its next checkpoint as a request to quit. Each poll redraws the progress line.
#include "app/null_window.h"

#include <csignal>
#include <cstdio>

#include "app/progress_line.h"
#include "engine/events.h"

namespace app {

static volatile std::sig_atomic_t signalled = 0;

static void on_signal(int) { signalled = 1; }

static int pump_one() {
    update_progress_line();
    return signalled ? -1 : 0;
}

// The title changes when a calculation starts and ends: the progress line follows.
static void set_title(const char*) { update_progress_line(); }

// Nothing can ever arrive, so waiting ends the run.
static int wait_one() { return -1; }

static int show_stop_message(int, const char* text) {
    clear_progress_line();
    std::fprintf(stderr, "%s\n", text);
    return -1;
}

void install_null_window() {
    std::signal(SIGINT, on_signal);
    std::signal(SIGTERM, on_signal);
    engine::WindowHooks hooks = {};
    hooks.pump_one = pump_one;
    hooks.wait_one = wait_one;
    hooks.show_stop_message = show_stop_message;
    hooks.set_title = set_title;
    engine::install_window_hooks(hooks);
}

bool interrupted_by_signal() { return signalled != 0; }

}  // namespace app
