// What every fuzz target shares: a temporary working folder, a quiet engine reset, the input
// as a file, and the option words that keep a run small (its work bounded by the input).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace fuzz_support {

// The engine at its start-up state with a width x height image and a front end that shows
// nothing and answers no prompt; the working folder is a temporary one of this process.
void reset(int width = 32, int height = 24);
// The input written as a file of the working folder; its path.
std::string write_input(const uint8_t* data, size_t size, const char* name);
// The first entry name of an entry text (the word before its first '{'); "fz" when none.
std::string entry_name(const std::string& text);
// The option words that end every run: a small image, few iterations, no waiting, a save
// into the working folder.
std::vector<std::string> small_run_words();
// The main loop run with these words (the program name is added).
void run_main_loop(const std::vector<std::string>& words);
// Words of a text split at blanks and line ends (at most `limit`).
std::vector<std::string> split_words(const std::string& text, size_t limit = 64);

}  // namespace fuzz_support
