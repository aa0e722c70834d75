// The event poll: the flag sum the engine acts on, and the front-end hooks behind it.
// The poll is called very often, so it reads the flags and one mark set by the pump clock,
// and enters the front end only every few milliseconds.
#include "engine/events.h"
#include "engine/quiet_thread.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>

#include "engine/calc.h"
#include "engine/front_end.h"
#include "engine/image.h"
#include "engine/loop_state.h"
#include "engine/worker_pool.h"

namespace engine {

DeferredFlags flags;
static std::atomic<long> pump_interval_us{5000};

// The pump clock: reading the clock costs more than a whole poll of the calculation, so a
// thread of its own marks the front end due once the pump interval has passed since the
// poll last entered it. It times an interval only when the poll has taken the last mark, so
// it sleeps while nothing polls. An event is seen as before: at the first poll after the
// interval.
static std::atomic<bool> pump_due{true};

struct PumpClock {
    std::mutex lock;
    std::condition_variable wake;
    bool armed = false;            // the poll took the mark: time the next interval
    long generation = 0;           // a new interval: the one being timed is dropped
};
static std::atomic<PumpClock*> pump_clock{nullptr};

static void run_pump_clock(PumpClock& clock) {
    std::unique_lock<std::mutex> hold(clock.lock);
    for (;;) {
        clock.wake.wait(hold, [&clock] { return clock.armed; });
        clock.armed = false;
        const long generation = clock.generation;
        const auto until = std::chrono::steady_clock::now() +
                           std::chrono::microseconds(pump_interval_us.load(std::memory_order_relaxed));
        clock.wake.wait_until(hold, until, [&clock, generation] { return clock.generation != generation; });
        if (clock.generation == generation) pump_due.store(true, std::memory_order_relaxed);
    }
}

// The poll took the mark: the clock times the next interval (started on first use; never
// ended, it waits for the next turn until the process ends).
static void arm_pump_clock() {
    PumpClock* clock = pump_clock.load(std::memory_order_acquire);
    if (clock == nullptr) {
        clock = new PumpClock;
        start_quiet_thread(run_pump_clock, std::ref(*clock)).detach();
        pump_clock.store(clock, std::memory_order_release);
    }
    {
        std::lock_guard<std::mutex> hold(clock->lock);
        clock->armed = true;
    }
    clock->wake.notify_one();
}

void set_pump_interval(long microseconds) {
    pump_interval_us.store(microseconds, std::memory_order_relaxed);
    // The next poll enters the front end and times the new interval from there.
    pump_due.store(true, std::memory_order_relaxed);
    if (PumpClock* clock = pump_clock.load(std::memory_order_acquire)) {
        {
            std::lock_guard<std::mutex> hold(clock->lock);
            clock->generation++;
        }
        clock->wake.notify_one();
    }
}

// Whether the front end is due; with an interval of 0, at every poll.
static bool pump_turn_waiting() {
    return pump_interval_us.load(std::memory_order_relaxed) <= 0 || pump_due.load(std::memory_order_relaxed);
}

// Takes the turn to enter the front end when it is due.
static bool take_pump_turn() {
    if (pump_interval_us.load(std::memory_order_relaxed) <= 0) return true;
    if (!pump_due.load(std::memory_order_relaxed)) return false;
    pump_due.store(false, std::memory_order_relaxed);
    arm_pump_clock();
    return true;
}

long clock_ticks() {
    using namespace std::chrono;
    auto ms = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    return (long)(ms * 182 / 10000);
}

static int command_sum() {
    const DeferredFlags& f = flags;
    return f.quit_requested + f.restart_level + f.start_image + f.command_pending + f.starfield_pending +
           f.stereo_pending + f.restore_pending + f.print_pending + f.save_pending;
}

static int flag_sum(bool include_resume) {
    if (flags.orbit_toggle_pending) return ORBIT_TOGGLE_CODE;
    int sum = command_sum();
    if (include_resume) sum += flags.resume_wanted;
    return sum;
}

// Handle at most one queued event; true when one was handled.
static bool pump_once() {
    if (!front_end.pump_one || !take_pump_turn()) return false;
    int r = front_end.pump_one();
    if (r < 0) flags.quit_requested = 1;
    return r > 0;
}

int poll_events(bool wait) {
    if (!wait) {
        bool handled = pump_once();
        // A zoom box being dragged holds the calculation until its button is released.
        while (image.zoom_dragging) {
            if (!front_end.wait_one || front_end.wait_one() < 0) {
                flags.quit_requested = 1;
                break;
            }
            handled = true;
        }
        return flag_sum(!handled);
    }
    while (flag_sum(true) == 0 || image.zoom_dragging) {
        if (!front_end.wait_one || front_end.wait_one() < 0) {
            flags.quit_requested = 1;
            break;
        }
    }
    return flag_sum(true);
}

int wait_for_event() {
    if (flags.orbit_toggle_pending) {
        flags.orbit_toggle_pending = 0;
        return ORBIT_TOGGLE_CODE;
    }
    return poll_events(true);
}

static int waiting_key() { return ask_front_end_key(); }

int poll_key_or_event() {
    const int code = poll_events(false);
    return code != 0 ? code : waiting_key();
}

int wait_for_key_or_event() {
    if (flags.orbit_toggle_pending) {
        flags.orbit_toggle_pending = 0;
        return ORBIT_TOGGLE_CODE;
    }
    for (;;) {
        if (!image.zoom_dragging) {
            if (const int code = flag_sum(true)) return code;
            if (const int key = waiting_key()) return key;
        }
        if (!front_end.wait_one || front_end.wait_one() < 0) {
            flags.quit_requested = 1;
            return flag_sum(true);
        }
    }
}

void drop_waiting_keys() {
    // A source that never runs dry cannot hold the routine up.
    for (int i = 0; i < 1000 && waiting_key() != 0; i++) {
    }
}

// The automatic save interrupts the calculation like a save command. Its clock is read only
// when the front end is due: intervals are of minutes.
static void check_autosave() {
    if (loop.autosave_interval > 0 && clock_ticks() - loop.autosave_start >= loop.autosave_interval) {
        loop.autosave_start = clock_ticks();
        loop.autosave_due = true;
        flags.save_pending = 1;
    }
}

int check_interrupt() {
    if (on_worker_thread()) return worker_poll();  // the main thread makes the real poll
    int code;
    if (!pump_turn_waiting() && !image.zoom_dragging) {
        code = flag_sum(true);  // what poll_events(false) gives when the front end is not due
    } else {
        if (loop.autosave_interval > 0) check_autosave();
        code = poll_events(false);
    }
    if (code == 0) return 0;
    if (orbit_display_on) erase_orbit();
    if (code == ORBIT_TOGGLE_CODE || code == 79) {
        flags.orbit_toggle_pending = 0;
        stop_workers();  // they read the switch
        orbit_display_on = !orbit_display_on;
        return 0;
    }
    return -1;
}

bool input_pending() {
    if (loop.saving_at_exit) return false;
    pump_once();
    return command_sum() != 0;
}

void set_title_state(int n) {
    // ORDER TITLE_STATE
    static const char* const suffixes[] = {"", " (calculating)", " (color-cycling)", " (zooming)",
                                           " (starfield generation)", " (AutoStereo generation)"};
    static_assert(std::size(suffixes) == TITLE_STATE_COUNT);
    std::string title = loop.title_base;
    if (n == TITLE_PLAIN) {
        loop.title_suffix.clear();
    } else if (n < 0) {
        title += loop.title_suffix;
    } else if (n < TITLE_STATE_COUNT) {
        title += suffixes[n];
        if (n == TITLE_CALCULATING) loop.title_suffix = suffixes[TITLE_CALCULATING];
    }
    if (front_end.set_title) front_end.set_title(title.c_str());
}

void beep() {
    if (front_end.beep) front_end.beep();
}

}  // namespace engine
