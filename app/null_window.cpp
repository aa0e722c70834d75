// morvalen's event source: no window, no events. A signal ends the event queue, which the
// engine sees at its next checkpoint as a request to quit; a second one ends the run at once.
#include "app/null_window.h"

#include <signal.h>

#include <csignal>
#include <cstdio>

#include "engine/events.h"
#include "files/safe_write.h"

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

static int pump_one() { return signalled ? -1 : 0; }

// Nothing can ever arrive, so waiting ends the run.
static int wait_one() { return -1; }

static int show_stop_message(int, const char* text) {
    std::fprintf(stderr, "%s\n", text);
    return -1;
}

void install_null_window() {
    // The two signals never interrupt each other's handler, so that one of them is the first.
    struct sigaction action {};
    action.sa_handler = on_signal;
    sigemptyset(&action.sa_mask);
    sigaddset(&action.sa_mask, SIGINT);
    sigaddset(&action.sa_mask, SIGTERM);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    engine::WindowHooks hooks = {};
    hooks.pump_one = pump_one;
    hooks.wait_one = wait_one;
    hooks.show_stop_message = show_stop_message;
    engine::install_window_hooks(hooks);
}

bool interrupted_by_signal() { return signalled != 0; }

}  // namespace app
