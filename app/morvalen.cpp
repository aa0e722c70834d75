// morvalen: the engine without a window. It takes the same command line as the desktop
// program and runs the same main loop; batch=yes renders and saves an image.
// Exit codes: 0 done, 1 interrupted, 2 an error ended the batch run. With MORVALEN_PIXEL_COUNT
// in the environment it reports the pixels computed and the calculation time on stderr.
#include <cstdio>
#include <cstdlib>

#include "app/null_window.h"
#include "engine/calc.h"
#include "engine/image.h"
#include "engine/main_loop.h"
#include "engine/palette.h"
#include "files/options.h"

int main(int argc, char** argv) {
    app::install_null_window();
    // Nothing is shown, so no display bitmap; the main loop allocates the store once, for the
    // size the command line asks.
    engine::image.keep_display = false;
    files::option_hooks.note_no_effect = [](const char* text) { std::fprintf(stderr, "%s\n", text); };
    engine::image.colours = 256;
    engine::load_default_palette();
    engine::set_command_line(argc, argv);
    engine::run_main_loop();
    // Diagnostics: MORVALEN_PIXEL_COUNT set prints how many pixels the drawing mode computed
    // and how long drawing the work list took.
    if (std::getenv("MORVALEN_PIXEL_COUNT"))
        std::fprintf(stderr, "pixels computed: %ld\ncalculation time: %ld us\n", engine::calc.pixels_computed,
                     engine::calc.calc_microseconds);
    if (app::interrupted_by_signal()) return 1;
    return engine::loop.exit_code;
}
