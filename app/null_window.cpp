// morvalen's event source: no window, no events. A signal ends the event queue, which the
// engine sees at its next checkpoint as a request to quit.
#include "app/null_window.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "engine/events.h"

namespace app {

static volatile std::sig_atomic_t signalled = 0;

static void on_signal(int) { signalled = 1; }

static int pump_one() { return signalled ? -1 : 0; }

// Nothing can ever arrive, so waiting ends the run.
static int wait_one() { return -1; }

static int message_box(int, const char* text) {
    std::fprintf(stderr, "%s\n", text);
    return -1;
}

static void diagnostic(const char* text) { std::fprintf(stderr, "%s\n", text); }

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
    engine::install_front_end(entries);
}

bool interrupted_by_signal() { return signalled != 0; }

}  // namespace app
