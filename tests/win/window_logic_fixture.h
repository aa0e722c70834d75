// A fixture for the front-end logic without a window: the engine at its start-up state with a
// small image, the window tables filled with recorders, settings kept in memory.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace win_test {

// What the recorders saw.
struct Recorded {
    std::map<std::string, std::string> settings;
    std::map<int, bool> checks;            // menu item -> checked
    std::vector<std::string> messages;     // window message boxes and stop messages
    int quit_answer = 0;                   // the answer to "Do you want to Quit?"
    std::vector<std::string> file_titles;  // file choices asked for, by title
    std::vector<std::string> file_defaults;
    std::string chosen_file;               // "" cancels the file choice
    int scroll_bar_shows = 0, scroll_bar_hides = 0;
    int invalidations = 0;
};
extern Recorded recorded;

class WindowLogic : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

}  // namespace win_test
