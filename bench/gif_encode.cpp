// The GIF coder on its own: renders one scene with the engine as morvalen does, then codes its
// image over and over into /dev/null and prints the fastest time in milliseconds.
// Usage: gif_encode RUNS OPTION...   (built and run by bench/gif_encode.sh)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/null_window.h"
#include "control/main_loop.h"
#include "engine/image.h"
#include "engine/loop_state.h"
#include "engine/palette.h"
#include "files/lzw_encode.h"

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    const int runs = std::atoi(argv[1]);
    app::install_null_window();
    engine::image.keep_display = false;
    engine::image.colours = 256;
    engine::load_default_palette();
    std::vector<const char*> words = {"gif_encode", "batch=yes", "overwrite=yes", "savename=scene.gif"};
    for (int i = 2; i < argc; ++i) words.push_back(argv[i]);
    engine::set_command_line((int)words.size(), words.data());
    engine::run_main_loop();
    engine::loop.saving_at_exit = true;  // the run has ended: nothing may interrupt the coding
    FILE* out = std::fopen("/dev/null", "wb");
    if (out == nullptr) return 2;
    double best = 1e9;
    for (int r = 0; r < runs; ++r) {
        const auto start = std::chrono::steady_clock::now();
        files::lzw_encode(out, 9);
        const double t = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (t < best) best = t;
    }
    std::fclose(out);
    std::printf("%.3f\n", best * 1e3);
    return 0;
}
