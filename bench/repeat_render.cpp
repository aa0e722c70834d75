// repeat_render: one morvalen command line rendered several times in one process, printing
// each render's calculation time. Set against the same command run once per process, it
// shows whether a spread of times lives inside a process (the machine's, or what the code
// does) or between processes (where the code, the data and the stack landed).
// Usage: repeat_render COUNT WORD...   (the words of a morvalen command line; built by
// bench/formula.sh and bench/speed.sh against the release engine library)
// REPEAT_ADDRESSES=1 adds where the formula's code, variables and stack lie; REPEAT_DUMP=FILE
// also writes the first kilobyte of the formula's machine code there.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/null_window.h"
#include "control/main_loop.h"
#include "engine/calc.h"
#include "engine/events.h"
#include "engine/image.h"
#include "engine/palette.h"
#include "formula/compiled_formula.h"
#include "formula/machine.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: repeat_render COUNT WORD...\n");
        return 2;
    }
    const int count = std::atoi(argv[1]);
    app::install_null_window();
    engine::image.keep_display = false;
    engine::image.colours = 256;
    engine::load_default_palette();
    std::vector<const char*> words = {"morvalen", "batch=yes"};
    for (int i = 2; i < argc; ++i) words.push_back(argv[i]);
    for (int k = 0; k < count; ++k) {
        // The same words each time: every render starts from the options alone.
        engine::flags.quit_requested = 0;
        engine::set_command_line((int)words.size(), words.data());
        engine::run_main_loop();
        if (engine::loop.exit_code != 0) {
            std::fprintf(stderr, "repeat_render: render %d ended with %d\n", k + 1, engine::loop.exit_code);
            return 2;
        }
        std::printf("%ld", engine::calc.calc_microseconds);
        if (std::getenv("REPEAT_ADDRESSES")) {
            const formula::Machine& m = formula::machine;
            std::printf(" code %p", formula::fast_orbit.enter);
            for (const formula::Variable& v : m.vars) std::printf(" %s=%p", v.name.c_str(), (const void*)v.d);
            std::printf(" sd=%p", (const void*)m.sd);
            if (const char* dump = std::getenv("REPEAT_DUMP")) {
                FILE* f = std::fopen(dump, "wb");
                std::fwrite((const char*)formula::fast_orbit.enter - 2, 1, 1024, f);
                std::fclose(f);
            }
        }
        std::printf("\n");
        std::fflush(stdout);
    }
    return 0;
}
