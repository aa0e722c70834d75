// Test support: put the engine back into its start-up state and render small images
// without a window.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/events.h"
#include "engine/front_end.h"

namespace test_support {

// A front end with no window: diagnostics go to standard error and a fatal error ends the
// process with its exit code, as in morvalen. Tests fill in the entries they watch.
engine::FrontEnd console_front_end();

// Start-up state: the console front end (unless another is installed afterwards), every option at its
// default, a width x height image with the default palette, polls entering the hooks every time.
void reset_engine(int width = 64, int height = 48);

// Run the main loop with these option words, as morvalen would (no program name needed).
void run_main_loop_with(const std::vector<std::string>& words);

// The whole colour-index store of the image, row by row.
std::vector<uint16_t> image_cells();

// The colour indexes of a saved GIF at its own size, read back through our own decoder
// (empty when it cannot be read). The engine is reset to that size.
std::vector<uint16_t> gif_cells(const std::string& path);

// Write the current image as a GIF file (nothing pending, so nothing interrupts the save);
// the path, or "" when it could not be written completely.
std::string save_gif(const std::string& path);

// An event source that raises a command after every `interval` polls, `limit` times.
struct Interrupter {
    static inline int polls = 0, interval = 1, raised = 0, limit = 0;
    static int pump_one() {
        ++polls;
        if (raised < limit && polls % interval == 0) {
            raised++;
            engine::flags.command_pending = 1;
            return 1;
        }
        return 0;
    }
    static int wait_one() { return -1; }
    static inline std::string last_message;
    static inline int messages = 0;
    static int message_box(int, const char* text) {
        last_message = text;
        messages++;
        return 0;
    }
    static void install(int every, int times) {
        polls = 0, interval = every < 1 ? 1 : every, raised = 0, limit = times;
        last_message.clear();
        messages = 0;
        engine::FrontEnd hooks = test_support::console_front_end();
        hooks.pump_one = pump_one;
        hooks.wait_one = wait_one;
        hooks.message_box = message_box;
        engine::install_front_end(hooks);
    }
};

// A message box that keeps every text it is asked to show and answers Cancel.
inline std::vector<std::string> shown_messages;
inline int capture(int, const char* text) {
    shown_messages.emplace_back(text);
    return -1;
}

// A front end's pump that asks once, at its 40th poll, for the image to be saved to `target`
// (part-way through a calculation, so an unfinished image is saved resumable).
struct SaveMidway {
    static inline int polls = 0;
    static inline std::string target;
    static int pump_one();
};
// A front end's wait when no event can ever come.
int no_more_events();

// A fresh temporary directory, removed by remove_tree.
std::string make_temp_dir();
void remove_tree(const std::string& dir);

}  // namespace test_support
