// Rendering small images straight through the calculation driver, with an event source that
// interrupts after a number of polls and a resumption after each interruption, as the main
// loop would do it. Shared by the drawing-mode and symmetry tests.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "control/calc_driver.h"
#include "engine/calc.h"
#include "engine/events.h"
#include "engine/geometry.h"
#include "engine/image.h"
#include "engine/loop_state.h"
#include "engine/settings.h"
#include "engine/type_table.h"
#include "files/options.h"
#include "tests/support/test_engine.h"

namespace drawing_test {

using test_support::Interrupter;

// A scene: option words, the drawing mode, and settings made directly afterwards.
struct Scene {
    std::vector<std::string> options;
    char mode = '1';
    std::function<void()> settings = [] {};
    int width = 96, height = 72;
};

struct Render {
    std::vector<uint16_t> cells;
    long computed = 0;             // pixels the drawing mode computed, over all its runs
    int runs = 0;                  // calculations (1 + the resumptions)
};

// The engine at start-up with the scene's options, drawing mode and settings.
inline void prepare(const Scene& s) {
    using namespace engine;
    test_support::reset_engine(s.width, s.height);
    for (const std::string& w : s.options) {
        std::string word = w;
        files::interpret_argument(word.data(), files::MODE_COMMAND_LINE);
    }
    for (int i = 0; i < 4; i++)
        if (fractal_opts.params[i] == UNSET_PARAM) fractal_opts.params[i] = current_record.param_default[i];
    fractal_opts.passes = s.mode;
    s.settings();
}

// Render a scene, interrupted after every `every` polls `times` times, resuming after each.
inline Render render(const Scene& s, int every = 1, int times = 0) {
    using namespace engine;
    prepare(s);
    Interrupter::install(every, times);
    loop.calc_state = CALC_CHANGED;
    clear_image();
    Render r;
    for (r.runs = 1; r.runs <= 40; r.runs++) {
        setup_image_geometry();
        calculate_image();
        if (loop.calc_state != CALC_RESUMABLE) break;
        flags = DeferredFlags{};
    }
    r.cells = test_support::image_cells();
    r.computed = calc.pixels_computed;
    return r;
}

// Polls that switch the orbit display on or off, by number from 1 (the 0 that ends the list is
// never a poll's number).
struct OrbitToggles {
    static inline const int* at = nullptr;
    static inline int polls = 0;
    static int pump_one() {
        ++polls;
        for (const int* p = at; p && *p; p++)
            if (*p == polls) engine::flags.orbit_toggle_pending = 1;
        return 0;
    }
};

// Render a scene in one calculation, the orbit display switched at the polls listed in `at`
// (ended by 0); the polls made are in OrbitToggles::polls. The display is off afterwards.
inline Render render_toggling_orbits(const Scene& s, const int* at) {
    using namespace engine;
    prepare(s);
    calc.fast_calls = 0;
    engine::FrontEnd hooks = test_support::console_front_end();
    hooks.pump_one = OrbitToggles::pump_one;
    hooks.wait_one = test_support::no_more_events;
    install_front_end(hooks);
    OrbitToggles::at = at;
    OrbitToggles::polls = 0;
    loop.calc_state = CALC_CHANGED;
    clear_image();
    image.put_count = 0;  // carried from image to image
    setup_image_geometry();
    calculate_image();
    EXPECT_EQ(loop.calc_state, CALC_COMPLETE);
    orbit_display_on = false;
    Render r;
    r.cells = test_support::image_cells();
    r.computed = calc.pixels_computed;
    r.runs = 1;
    return r;
}

inline int count_differences(const std::vector<uint16_t>& a, const std::vector<uint16_t>& b) {
    int n = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); i++) n += a[i] != b[i];
    return n;
}

}  // namespace drawing_test
