// morvalen: the engine without a window. It takes the same command line as the desktop
// program and runs the same main loop, always as in batch mode: it renders, saves the image
// and ends. Exit codes: 0 done, 1 interrupted (the image saved resumable), 2 an error.
// Standard output gets one line naming the saved file; messages and progress go to standard
// error. With MORVALEN_PIXEL_COUNT in the environment it also reports the pixels computed,
// the calculation time and the main loop's time (set-up, calculation and save) on stderr.
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/help.h"
#include "files/help_pages.h"
#include "app/null_window.h"
#include "app/progress_line.h"
#include "engine/calc.h"
#include "engine/image.h"
#include "control/main_loop.h"
#include "engine/palette.h"
#include "engine/perturbation.h"
#include "engine/worker_pool.h"
#include "files/gif_writer.h"

namespace {

// Without a window nobody could answer a prompt: batch mode is implied, so "batch=yes" goes
// first (its errors end the run) and a "batch=no" of the command line is dropped.
std::vector<const char*> batch_command_line(int argc, char** argv) {
    std::vector<const char*> words;
    words.push_back(argc > 0 ? argv[0] : "morvalen");
    words.push_back("batch=yes");
    for (int i = 1; i < argc; ++i) {
        std::string word = argv[i];
        for (char& ch : word) ch = (char)std::tolower((unsigned char)ch);
        if (word.rfind("batch=n", 0) == 0 || word.rfind("batch:=n", 0) == 0) {
            std::fprintf(stderr, "morvalen has no window and always runs in batch mode: %s is ignored\n", argv[i]);
            continue;
        }
        words.push_back(argv[i]);
    }
    return words;
}

// The one line of standard output: the saved file, its size and the calculation time.
void report_saved_file() {
    if (files::saved_file.empty()) return;
    std::string name = files::saved_file;
    if (name.rfind("./", 0) == 0) name.erase(0, 2);
    std::printf("%s: %d x %d pixels, %.2f s of calculation\n", name.c_str(), engine::image.width,
                engine::image.height, engine::calc.calc_time_total / 100.0);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    const auto entered = std::chrono::steady_clock::now();
    if (app::answer_info_word(argc, argv, stdout)) return 0;
    // The generated help pages (data/help/make_pages.sh keeps the committed copies fresh).
    if (argc == 3 && !std::strcmp(argv[1], "--help-pages")) {
        std::string error;
        if (files::write_help_pages(argv[2], error) == 0) return 0;
        std::fprintf(stderr, "morvalen: %s\n", error.c_str());
        return 2;
    }
    app::install_null_window();
    // Nothing is shown, so no display bitmap; the main loop allocates the store once, for the
    // size the command line asks.
    engine::image.keep_display = false;
    engine::image.colours = 256;
    engine::load_default_palette();
    const std::vector<const char*> words = batch_command_line(argc, argv);
    engine::set_command_line((int)words.size(), words.data());
    engine::run_main_loop();
    const long main_loop_us =
        (long)std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - entered).count();
    app::clear_progress_line();
    report_saved_file();
    // Diagnostics: MORVALEN_PIXEL_COUNT set prints how many pixels the drawing mode computed,
    // how long drawing the work list took, and the time from entering main to the end of the
    // main loop (the rest of a run's time is the process start and end).
    if (std::getenv("MORVALEN_PIXEL_COUNT"))
    {
        std::fprintf(stderr,
                     "pixels computed: %ld\npixels from workers: %ld\ncalculation time: %ld us\nmain loop time: %ld us\n",
                     engine::calc.pixels_computed, engine::pixels_from_workers(), engine::calc.calc_microseconds,
                     main_loop_us);
        const engine::Perturbation& p = engine::perturbation;
        if (p.references_made > 0)
            std::fprintf(stderr,
                         "perturbation: %ld references, %lld reference iterations, %ld us in references, "
                         "%lld pixel iterations, %lld skipped by the series, %ld glitched\n",
                         p.references_made, p.reference_iterations, p.reference_microseconds, p.iterations, p.skipped,
                         p.glitched);
    }
    // Interrupted, unless an error (a save that failed) ended the run.
    if (app::interrupted_by_signal() && engine::loop.exit_code != 2) return 1;
    return engine::loop.exit_code;
}
