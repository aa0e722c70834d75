// Start-up in its order: the settings file, the title, the main window and its stored
// settings, the image size, the colours and the buffers; then the main loop drives the
// window until the user quits.
#include "win/qt/program_start.h"

#include "engine/events.h"
#include "control/main_loop.h"
#include "engine/loop_state.h"
#include "engine/settings.h"
#include "win/display_logic.h"
#include "win/program_start.h"
#include "win/qt/main_window.h"
#include "win/qt/qt_front_end.h"
#include "win/settings_start.h"

namespace win::qt {

// The main window's place for the stored settings; the tool windows place themselves.
static int get_window_position(SettingsWindow which, int* left, int* top) {
    MainWindow* window = main_window();
    if (which != SETTINGS_MAIN_WINDOW || window == nullptr) return -1;
    const QPoint corner = window->frameGeometry().topLeft();
    *left = corner.x(), *top = corner.y();
    return 0;
}

static void move_window(SettingsWindow which, int left, int top) {
    MainWindow* window = main_window();
    if (which == SETTINGS_MAIN_WINDOW && window != nullptr) window->move(left, top);
}

int program_start(int argc, const char* const* argv, int width, int height) {
    engine::set_command_line(argc, argv);
    SettingsWindowOps window_side{};
    window_side.get_window_position = get_window_position;
    window_side.move_window = move_window;
    load_window_settings(window_side);
    engine::loop.title_base = base_title(engine::THIS_RELEASE);
    MainWindow* window = install_qt_front_end();
    window->setWindowTitle(QString::fromStdString(engine::loop.title_base));
    apply_stored_settings();  // what the main window's creation applies
    start_display_state(width, height);
    apply_window_sizing();
    window->center_window();
    return start_colours_and_buffers();
}

int run_program() {
    engine::run_main_loop();
    destroy_main_window();
    return engine::loop.exit_code;
}

}  // namespace win::qt
