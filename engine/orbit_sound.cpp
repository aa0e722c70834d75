// Orbit sound and the orbit delay. The system has no speaker: a tone is silent unless orbits
// drive the sound, when its frequency goes to the sound file.
#include "engine/orbit_sound.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "engine/debug_values.h"
#include "engine/events.h"
#include "engine/image.h"
#include "engine/loop_state.h"
#include "engine/messages.h"
#include "engine/settings.h"
#include "engine/file_names.h"
#include "engine/safe_write.h"

namespace engine {

std::string sound_file_name = "sound001";

struct OrbitSound {
    files::SafeFile out;           // the sound file, written under a temporary name until closed
    FILE* file = nullptr;          // its stream while open
    bool open_failed = false;      // reported once per image
    long last_time = -1;           // clock of the last "time=" line
    long loops_per_unit = 0;       // busy-loop count of 0.1 ms, 0 before calibration
};
static OrbitSound sound;

// The file takes its name when the image ends: an older file of the name stays whole until then,
// and stays as it was when the new one cannot be written whole.
void close_sound_file() {
    if (sound.file != nullptr && files::safe_commit(sound.out) != 0) {
        const std::string text = "Can't write " + sound.out.target + ": " + std::strerror(errno);
        stop_message(0, text.c_str());
    }
    sound.file = nullptr;
    sound.open_failed = false;
    sound.last_time = -1;
}

static void write_sound(int value) {
    if (sound.file == nullptr && !sound.open_failed) {
        const std::string name = sound_file_name + ".txt";
        sound.file = files::safe_open(sound.out, name) == 0 ? sound.out.stream : nullptr;
        if (sound.file == nullptr) {
            sound.open_failed = true;
            stop_message(0, "Can't open SOUND*.TXT");
            return;
        }
        files::next_file_name(sound_file_name);  // the next file does not overwrite this one
    }
    if (sound.file == nullptr) return;
    const long now = clock_ticks();
    if (now != sound.last_time) {
        std::fprintf(sound.file, "time=%-ld\n", now);
        sound.last_time = now;
    }
    std::fprintf(sound.file, "%-d\n", value);
}

void orbit_point_sound(int col, int row) {
    const FractalOptions& o = fractal_opts;
    const int mode = o.sound & 7;
    if (mode >= 2 && mode <= 4) {
        if (run_opts.debugflag == DEBUG_SCALED_SOUND) {
            col = image.width > 0 ? col * 1000 / image.width : col;
            row = image.height > 0 ? row * 1000 / image.height : row;
        }
        const int value = SOUND_BASE_FREQUENCY + (mode == 2 ? col : mode == 3 ? row : col + row);
        if (o.orbitsave & 2) write_sound(value);
        poll_events(false);
    }
    if (o.orbit_delay > 0) orbit_delay_wait(o.orbit_delay);
}

void orbit_tone(int frequency) {
    if (fractal_opts.orbitsave & 2) write_sound(frequency);
    poll_events(false);
}

using Clock = std::chrono::steady_clock;

static volatile long busy_sink = 0;

static void busy_units(long units) {
    for (long i = 0; i < units * sound.loops_per_unit; i++) busy_sink = busy_sink + 1;
}

// Double the loop count until 2500 units take at least 250 ms; twice, keeping the faster count.
static void calibrate() {
    temporary_message("Calibrating timer");
    long best = 0;
    for (int round = 0; round < 2; round++) {
        sound.loops_per_unit = 1;
        for (;;) {
            const auto start = Clock::now();
            busy_units(2500);
            if (Clock::now() - start >= std::chrono::milliseconds(250) || sound.loops_per_unit > (1L << 40)) break;
            sound.loops_per_unit *= 2;
        }
        if (sound.loops_per_unit > best) best = sound.loops_per_unit;
    }
    sound.loops_per_unit = best;
    clear_temporary_message();
}

void orbit_delay_wait(int units) {
    if (units <= 0) return;
    if (sound.loops_per_unit == 0) calibrate();
    if (units <= 2500) {
        // A pending command ends the wait before it starts: a routine that waits after every
        // point (the ants) then reaches its next poll at once.
        for (int done = 0; done < units; done += 100) {
            if (input_pending()) return;
            busy_units(units - done < 100 ? units - done : 100);
        }
        return;
    }
    const auto end = Clock::now() + std::chrono::microseconds(100L * units);
    while (Clock::now() < end)
        if (poll_events(false) != 0) return;
}

}  // namespace engine
