// The window-less fixture's recorders.
#include "tests/win/window_logic_fixture.h"

#include "engine/events.h"
#include "engine/front_end.h"
#include "engine/image.h"
#include "engine/palette.h"
#include "tests/support/test_engine.h"
#include "win/colour_cycling.h"
#include "win/commands.h"
#include "win/dialog_entries.h"
#include "win/display.h"
#include "win/main_view.h"
#include "win/window_settings.h"
#include "win/window_ops.h"

namespace win_test {

// The recorders below are plain functions with no context argument, so they share this one object;
// tests read results from it and set the canned answers in it.
Recorded recorded;

// The fallback is returned only for an absent key; a key stored with an empty value yields that
// empty string.
static std::string read_stored(const char* key, const char* fallback) {
    auto it = recorded.settings.find(key);
    return it == recorded.settings.end() ? fallback : it->second;
}
static int write_stored(const char* key, const char* value) {
    recorded.settings[key] = value;
    return 0;
}
static void check_item(int command, bool checked) { recorded.checks[command] = checked; }
// Only the quit question gets the answer a test chose; every other kind is answered 1.
static int window_message(int kind, const char* text) {
    recorded.messages.push_back(text);
    return kind == win::WINDOW_MESSAGE_QUIT ? recorded.quit_answer : 1;
}
static int stop_box(int, const char* text) {
    recorded.messages.push_back(text);
    return -1;
}
// An empty chosen_file plays a cancelled dialog: the title and default name are still recorded,
// but 0 is returned and chosen is left untouched.
static int choose_file(const engine::FileChoice& choice, std::string& chosen) {
    recorded.file_titles.push_back(choice.title);
    recorded.file_defaults.push_back(choice.default_name);
    if (recorded.chosen_file.empty()) return 0;
    chosen = recorded.chosen_file;
    return 1;
}
static void show_bars(bool shown) { (shown ? recorded.scroll_bar_shows : recorded.scroll_bar_hides)++; }
static void invalidate(bool) { recorded.invalidations++; }

void WindowLogic::SetUp() {
    test_support::reset_engine(64, 50);
    recorded = Recorded{};
    // Starting from the console entries keeps the rest of the front end working while two entries
    // are replaced by recorders.
    engine::FrontEnd entries = test_support::console_front_end();
    entries.message_box = stop_box;
    entries.choose_file = choose_file;
    engine::install_front_end(entries);
    win::display = win::Display{};
    // These repeat the 64 by 50 given to reset_engine, so both sides agree on the image size.
    win::display.image_width = 64, win::display.image_height = 50;
    win::colour_controls = win::ColourControls{};
    win::settings_access = {read_stored, write_stored};
    win::main_view = {};
    win::main_view.check_menu_item = check_item;
    win::window_ops = {};
    win::window_ops.message = window_message;
    win::window_ops.show_scroll_bars = show_bars;
    win::window_ops.invalidate = invalidate;
    for (int i = 0; i < win::DIALOG_COUNT; i++)
        if (i != win::DIALOG_SAVE_AS) win::dialog_routines[i] = nullptr;
    win::prompt_style = 0;
}

// Clearing true_table drops the pointer without freeing what it points to.
void WindowLogic::TearDown() {
    win::settings_access = win::settings_file_access;
    win::main_view = {};
    win::window_ops = {};
    engine::palette.true_table = nullptr;
    test_support::reset_engine();
}

}  // namespace win_test
