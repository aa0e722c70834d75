// Test support: engine reset, small renders and temporary directories.
#include "tests/support/test_engine.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/big_numbers.h"
#include "engine/calc.h"
#include "engine/events.h"
#include "engine/image.h"
#include "control/main_loop.h"
#include "engine/palette.h"
#include "engine/resume.h"
#include "engine/settings.h"
#include "engine/type_table.h"
#include "files/gif_reader.h"
#include "files/gif_writer.h"
#include "tests/support/file_support.h"
#include "threed/view3d.h"

namespace test_support {

static void print_diagnostic(const char* text) { std::fprintf(stderr, "%s\n", text); }
static void end_process(int exit_code, const char*) { std::exit(exit_code); }

// Entries other than these two keep the defaults of an empty FrontEnd; a test that needs polls,
// waits or message boxes fills them in on the returned copy and installs that.
engine::FrontEnd console_front_end() {
    engine::FrontEnd entries{};
    entries.diagnostic = print_diagnostic;
    entries.fatal = end_process;
    return entries;
}

void reset_engine(int width, int height) {
    engine::install_front_end(console_front_end());
    engine::set_pump_interval(0);
    engine::flags = engine::DeferredFlags{};
    engine::loop = engine::MainLoop{};
    engine::reset_run_group();
    engine::reset_fractal_group();
    threed::reset_3d_group();
    engine::fractal_opts.orbitsave = 0;  // kept by the reset for the run; each test is a run of its own
    engine::clear_precision();  // arbitrary precision is off at start
    engine::resume_close();
    engine::resume_simulate_no_memory = false;
    engine::calc.first_of_three = false;
    engine::orbit_display_on = false;
    engine::image.keep_display = true;
    engine::image_memory_ceiling = 0;
    engine::allocate_image(width, height);
    engine::image.colours = 256;
    engine::load_default_palette();
}

void run_main_loop_with(const std::vector<std::string>& words) {
    std::vector<const char*> argv{"morvalen"};
    for (const std::string& w : words) argv.push_back(w.c_str());
    engine::set_command_line((int)argv.size(), argv.data());
    engine::run_main_loop();
}

std::vector<uint16_t> image_cells() {
    std::vector<uint16_t> cells;
    // Pixel (x, y) lands at index y * width + x: in a 4 x 3 image, (1, 2) is cell 9.
    for (int y = 0; y < engine::image.height; y++)
        for (int x = 0; x < engine::image.width; x++) cells.push_back((uint16_t)engine::stored_colour(x, y));
    return cells;
}

std::vector<uint16_t> gif_cells(const std::string& path) {
    // The size is read first because the reset needs it. The reset also replaces the image in
    // memory, so cells to compare with must be taken before this call.
    const auto [w, h] = gif_size(path);
    if (w == 0 || h == 0) return {};
    reset_engine(w, h);
    files::decode = files::DecodeState{};
    files::decode.image_file = path;
    if (files::decode_image() != 0) return {};
    return image_cells();
}

std::string save_gif(const std::string& path) {
    engine::flags = engine::DeferredFlags{};
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return "";
    const int result = files::encode_gif(f);
    std::fclose(f);
    return result == 0 ? path : "";
}

std::string make_temp_dir() {
    char pattern[] = "/tmp/tellorin-test-XXXXXX";
    // mkdtemp fills in the X's in place and returns a pointer into pattern, so the array must be
    // writable and the name is copied into the returned string before the array goes.
    const char* dir = mkdtemp(pattern);
    return dir ? dir : "";
}

void remove_tree(const std::string& dir) {
    std::error_code ec;
    // An empty name, which make_temp_dir gives on failure, removes nothing; the error code keeps a
    // failed removal from throwing out of a teardown.
    if (!dir.empty()) std::filesystem::remove_all(dir, ec);
}

int SaveMidway::pump_one() {
    // The equality makes the request once, at poll 40. The count is shared and is not reset here,
    // so it must be put back to 0 before another run.
    if (++polls == 40) {
        engine::loop.save_target = target;
        engine::flags.save_pending = 1;
        return 1;
    }
    return 0;
}

int no_more_events() { return -1; }

}  // namespace test_support
