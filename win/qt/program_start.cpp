// Start-up in its order: the settings file, the title, the main window and its stored
// settings, the image size, the colours and the buffers; then the main loop drives the
// window until the user quits.
#include "win/qt/program_start.h"

#include "engine/events.h"
#include "engine/main_loop.h"
#include "engine/settings.h"
#include "win/display_logic.h"
#include "win/program_start.h"
#include "win/qt/main_window.h"
#include "win/qt/qt_front_end.h"
#include "win/settings_start.h"

namespace win::qt {

int program_start(int argc, const char* const* argv, int width, int height) {
    engine::set_command_line(argc, argv);
    load_window_settings();
    engine::loop.title_base = base_title(engine::THIS_RELEASE);
    MainWindow* window = install_qt_front_end();
    window->setWindowTitle(QString::fromStdString(engine::loop.title_base));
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
