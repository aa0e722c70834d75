// The engine's own threads (the pump clock, the workers) take no signals: a signal for the
// process goes to the main thread, whose handler then sees the signals one after the other
// (a first one asks the run to end, a second one ends it at once).
#pragma once

#include <signal.h>

#include <thread>
#include <utility>

namespace engine {

template <class F, class... Args>
std::thread start_quiet_thread(F&& f, Args&&... args) {
    sigset_t all, before;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &before);  // the new thread inherits the mask
    std::thread t(std::forward<F>(f), std::forward<Args>(args)...);
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
    return t;
}

}  // namespace engine
