// morvalen's event source: no window, no events. A signal ends the event queue, which the
// engine sees at its next checkpoint as a request to quit; a second one ends the run at once.
// Each poll redraws the progress line.
#include "app/null_window.h"

#include <signal.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "app/progress_line.h"
#include "engine/events.h"
#include "engine/safe_write.h"

namespace app {

static volatile std::sig_atomic_t signalled = 0;

// The first signal lets the run finish what it is doing (a save in progress completes, an
// unfinished image is saved resumable). A second one means now: the file being written is
// removed, and the run ends by the signal.
static void on_signal(int number) {
    if (!signalled) {
        signalled = 1;
        return;
    }
    files::remove_open_temporaries();
    std::signal(number, SIG_DFL);
    std::raise(number);
}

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
    // The two signals never interrupt each other's handler, so that one of them is the first.
    struct sigaction action {};
    action.sa_handler = on_signal;
    sigemptyset(&action.sa_mask);
    sigaddset(&action.sa_mask, SIGINT);
    sigaddset(&action.sa_mask, SIGTERM);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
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
