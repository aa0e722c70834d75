// tellorin: the desktop program. It reads the same command line as morvalen (options, @files,
// an image to open) and shows its main window; with batch=yes it renders and saves like
// morvalen without showing a window.
#include <QApplication>
#include <cctype>
#include <string>

#include "app/null_window.h"
#include "engine/image.h"
#include "control/main_loop.h"
#include "engine/loop_state.h"
#include "engine/palette.h"
#include "win/qt/program_start.h"

// True when an argument asks for a batch run ("batch=yes", any case, "y" for short).
static bool batch_requested(int argc, char** argv) {
    for (int i = 1; i < argc; i++) {
        std::string word = argv[i];
        for (char& c : word) c = (char)std::tolower((unsigned char)c);
        if (word.rfind("batch=", 0) == 0 && word.size() > 6 && word[6] == 'y') return true;
    }
    return false;
}

int main(int argc, char** argv) {
    if (batch_requested(argc, argv)) {
        app::install_null_window();
        // The main loop allocates the buffers once, for the size the command line asks
        // (800 x 600 unless it asks for another).
        engine::image.colours = 256;
        engine::load_default_palette();
        engine::set_command_line(argc, argv);
        engine::run_main_loop();
        return app::interrupted_by_signal() ? 1 : engine::loop.exit_code;
    }
    QApplication application(argc, argv);
    QApplication::setApplicationName("tellorin");
    QApplication::setDesktopFileName("org.tellorin.Tellorin");
    // QApplication has taken its own arguments (-platform ...) out of argv.
    if (!win::qt::program_start(argc, argv)) return 1;
    return win::qt::run_program();
}
