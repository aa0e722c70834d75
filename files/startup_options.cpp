// The start-up pass: every option back to its default, then the command-line words in order.
// Run at program start and again whenever the main loop resets all options.
#include <string>

#include "engine/settings.h"
#include "files/options.h"

namespace files {

int read_startup_options(int argc, const char* const* argv) {
    // The run-wide group goes back to its defaults, except what belongs to the process rather
    // than to an option default: whether this is the first start, and the values that are set
    // once (the save name advances past saved files; the processor kind and the temporary
    // directory are decided at the first start).
    const engine::RunOptions kept = engine::run_opts;
    engine::reset_run_group();
    engine::run_opts.first_start = kept.first_start;
    engine::run_opts.stopped_mark = kept.stopped_mark;
    engine::run_opts.savename = kept.savename;
    engine::run_opts.processor_kind = kept.processor_kind;
    engine::run_opts.temp_dir = kept.temp_dir;
    engine::reset_fractal_group();

    // The shared options file "kptools.ini" is read here, in MODE_KPTOOLS.

    std::string word;
    for (int i = 1; i < argc; ++i) {
        if (argv[i] == nullptr || argv[i][0] == '\0') continue;
        word = argv[i];
        if (word[0] == ';') break;  // the rest of the line is a comment
        if (word[0] == '@') {
            // "@file" (an option file, read in MODE_COMMAND_LINE) and "@file/entry" (a
            // parameter set, read in MODE_PAR_STARTUP) are handled here once option files and
            // entries can be read; until then the word is not understood.
            report_bad_argument(word.c_str());
            continue;
        }
        // A word without "=" is to be tried first as a start-up image file; until images can
        // be read it is interpreted like any other word.
        interpret_argument(word.data(), MODE_COMMAND_LINE);
    }

    // After a restart the video mode choice is cleared and the start-up image is taken as
    // shown here, once those exist. The debug value 110 keeps the first-start rules in force.
    constexpr int DEBUG_KEEP_FIRST_START = 110;
    if (engine::run_opts.debugflag != DEBUG_KEEP_FIRST_START) engine::run_opts.first_start = false;
    return 0;
}

}  // namespace files
