// Orbit sound and the orbit delay: the tone of each shown orbit point, written to the sound
// file when orbits drive the sound, and the calibrated wait after each point.
#pragma once

#include <string>

namespace engine {

constexpr int SOUND_BASE_FREQUENCY = 440;

// The tone of an orbit point at pixel (col, row), by the sound mode; then the orbit delay.
void orbit_point_sound(int col, int row);
// The tone of a frequency for an orbit type's point (sound file and event poll, no delay).
void orbit_tone(int frequency);
// Wait the given number of 0.1 ms units; a pending event ends the wait early.
void orbit_delay_wait(int units);
// Close the sound file (the next sound goes to a new one).
void close_sound_file();
// The name the next sound file gets ("sound001.txt" at start).
extern std::string sound_file_name;

}  // namespace engine
