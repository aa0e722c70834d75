// Test support for the IFS and L-system tests: a directory of entry files, the engine with
// its stop messages captured, and a render through the main loop.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/events.h"
#include "engine/front_end.h"
#include "engine/loop_state.h"
#include "tests/support/test_engine.h"

namespace entry_test {

inline std::vector<std::string> messages;

inline int capture_message(int, const char* text) {
    messages.push_back(text);
    return 0;
}

inline void reset_with_capture(int width, int height) {
    test_support::reset_engine(width, height);
    engine::FrontEnd hooks = test_support::console_front_end();
    hooks.message_box = capture_message;
    engine::install_front_end(hooks);
    messages.clear();
}

// A lower-case directory (the option interpreter lowers the case of its arguments) with one
// entry file written into it.
struct EntryDir {
    std::string dir, file;
    EntryDir(const std::string& name, const std::string& text) {
        dir = "/tmp/tellorin-entry-test-" + std::to_string(getpid());
        std::filesystem::create_directories(dir);
        file = dir + "/" + name;
        std::ofstream(file) << text;
    }
    ~EntryDir() { test_support::remove_tree(dir); }
};

// The image's cells after running the main loop with these words on a fresh engine.
inline std::vector<uint16_t> render(int width, int height, const std::vector<std::string>& words) {
    reset_with_capture(width, height);
    test_support::run_main_loop_with(words);
    return test_support::image_cells();
}

}  // namespace entry_test
