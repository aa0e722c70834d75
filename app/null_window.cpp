// morvalen's event source: no window, no events. A signal ends the event queue, which the
// engine sees at its next checkpoint as a request to quit. Each poll redraws the progress line.
#include "app/null_window.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>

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

static int message_box(int, const char* text) {
    clear_progress_line();
    std::fprintf(stderr, "%s\n", text);
    return -1;
}

static void diagnostic(const char* text) {
    clear_progress_line();
    std::fprintf(stderr, "%s\n", text);
}

static void fatal(int exit_code, const char*) { std::exit(exit_code); }

void install_null_window() {
    std::signal(SIGINT, on_signal);
    std::signal(SIGTERM, on_signal);
    engine::FrontEnd entries = {};
    entries.pump_one = pump_one;
    entries.wait_one = wait_one;
    entries.message_box = message_box;
    entries.diagnostic = diagnostic;
    entries.fatal = fatal;
    entries.set_title = set_title;
    engine::install_front_end(entries);
}

bool interrupted_by_signal() { return signalled != 0; }

}  // namespace app
