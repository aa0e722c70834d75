// Test support for the zoom and coordinate tools: a grid of pixels that records every
// inversion the tools draw on the main window, an in-memory settings store, and a recorder
// in place of the two tool windows.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/big_corners.h"
#include "engine/events.h"
#include "engine/geometry.h"
#include "engine/image.h"
#include "engine/loop_state.h"
#include "tests/support/test_engine.h"
#include "win/coordinate_box.h"
#include "win/display.h"
#include "win/main_view.h"
#include "win/window_settings.h"
#include "win/tool_windows.h"
#include "win/zoom_bar.h"
#include "win/zoom_box.h"

namespace tool_test {

// The window's pixels, each 0 (as painted) or 1 (inverted), over a region that reaches
// `margin` pixels beyond the image on every side, since a box may be dragged outside it.
struct PixelGrid {
    int margin = 0, width = 0, height = 0;
    std::vector<unsigned char> cells;

    void reset(int image_width, int image_height, int reach) {
        margin = reach;
        width = image_width + 2 * reach;
        height = image_height + 2 * reach;
        cells.assign((size_t)width * height, 0);
    }
    void flip(int x, int y) {
        x += margin, y += margin;
        ASSERT_TRUE(x >= 0 && y >= 0 && x < width && y < height) << "inverted outside the grid";
        cells[(size_t)y * width + x] ^= 1;
    }
    bool at(int x, int y) const { return cells[(size_t)(y + margin) * width + (x + margin)] != 0; }
    int count() const { return (int)std::count(cells.begin(), cells.end(), 1); }
    // True when exactly the pixels of the box between two corners (the far edges excluded)
    // are inverted.
    bool shows_box(int x0, int y0, int x1, int y1) const {
        const int l = std::min(x0, x1), r = std::max(x0, x1), t = std::min(y0, y1), b = std::max(y0, y1);
        for (int y = -margin; y < height - margin; y++)
            for (int x = -margin; x < width - margin; x++)
                if (at(x, y) != (x >= l && x < r && y >= t && y < b)) return false;
        return true;
    }
    // True when exactly the one-pixel outline of left..right-1, top..bottom-1 is inverted.
    bool shows_outline(int l, int t, int r, int b) const {
        for (int y = -margin; y < height - margin; y++)
            for (int x = -margin; x < width - margin; x++) {
                const bool inside = x >= l && x < r && y >= t && y < b;
                const bool edge = inside && (x == l || x == r - 1 || y == t || y == b - 1);
                if (at(x, y) != edge) return false;
            }
        return true;
    }
};

inline PixelGrid grid;
inline std::map<std::string, std::string> stored;   // the settings
inline std::map<int, bool> menu_checks;             // main menu items
inline int captures = 0;                            // capture_mouse(true) minus (false)

// A negative extent reaches left of x (above y): the columns x + width .. x - 1.
inline void invert_rect(int x, int y, int width, int height) {
    const int l = std::min(x, x + width), r = std::max(x, x + width);
    const int t = std::min(y, y + height), b = std::max(y, y + height);
    for (int row = t; row < b; row++)
        for (int col = l; col < r; col++) grid.flip(col, row);
}

inline void invert_outline(int l, int t, int r, int b) {
    for (int row = t; row < b; row++)
        for (int col = l; col < r; col++)
            if (col == l || col == r - 1 || row == t || row == b - 1) grid.flip(col, row);
}

// The tool windows as the logic left them.
struct ToolRecord {
    bool exists[2] = {false, false};
    int created = 0, destroyed = 0;
    bool fail_create = false;
    std::map<std::pair<int, int>, std::string> texts;  // (tool, control) -> text
    std::map<int, bool> checked, enabled;              // coordinate box menu items
    std::vector<std::pair<int, int>> moves[2];
    int slider = 0;
    int focus_returns = 0;
    std::vector<std::string> warnings;

    std::string text(int tool, int control) const {
        auto it = texts.find({tool, control});
        return it == texts.end() ? "" : it->second;
    }
};
inline ToolRecord tools;

inline bool record_create(int tool) {
    if (tools.fail_create) return false;
    tools.exists[tool] = true;
    tools.created++;
    return true;
}
inline void record_destroy(int tool) {
    tools.exists[tool] = false;
    tools.destroyed++;
}
inline void record_text(int tool, int control, const char* text) { tools.texts[{tool, control}] = text; }
// A window reports its move as a real one would.
inline void record_move(int tool, int x, int y) {
    tools.moves[tool].push_back({x, y});
    if (tool == win::COORDINATE_BOX) win::coordinate_box_moved(x, y);
    else win::zoom_bar_moved(x, y);
}

inline std::string read_store(const char* key, const char* fallback) {
    auto it = stored.find(key);
    return it == stored.end() ? fallback : it->second;
}
inline int write_store(const char* key, const char* value) {
    stored[key] = value;
    return 0;
}

// Every tool's state fresh, the engine at start-up with an image of the given size.
class ToolFixture : public ::testing::Test {
protected:
    void prepare(int width, int height, int reach) {
        test_support::reset_engine(width, height);
        engine::loop.title_base = "Tellorin";
        grid.reset(width, height, reach);
        stored.clear();
        menu_checks.clear();
        captures = 0;
        tools = ToolRecord{};
        win::zoom_drag = win::ZoomDrag{};
        win::coordinate_box = win::CoordinateBox{};
        win::zoom_bar = win::ZoomBar{};
        win::display = win::Display{};
        win::main_view = win::MainView{invert_rect, invert_outline, [](bool on) { captures += on ? 1 : -1; },
                                       [](int command, bool on) { menu_checks[command] = on; }, nullptr};
        win::settings_access = win::SettingsAccess{read_store, write_store};
        win::tool_windows = win::ToolWindows{
            record_create, record_destroy, record_text,
            [](int command, bool on) { tools.checked[command] = on; },
            [](int command, bool on) { tools.enabled[command] = on; },
            record_move, [](int position) { tools.slider = position; }, [] { tools.focus_returns++; },
            [](const char* text) { tools.warnings.push_back(text); }};
    }
    void SetUp() override { prepare(800, 600, 100); }
    void TearDown() override {
        win::main_view = win::MainView{};
        win::settings_access = win::settings_file_access;
        win::tool_windows = win::ToolWindows{};
        engine::image.zoom_dragging = false;
        engine::install_front_end(test_support::console_front_end());
    }
};

inline void set_corners(double xxmin, double xxmax, double yymin, double yymax) {
    auto& g = engine::geom;
    g.xxmin = g.xx3rd = xxmin;
    g.xxmax = xxmax;
    g.yymin = g.yy3rd = yymin;
    g.yymax = yymax;
}

// Arbitrary precision on a window 1e-30 high and 1e-30 wide at y = 1, where the doubles of the
// corners are all one number: the zoom tools must place their new corners in big numbers.
inline constexpr const char* BIG_LEFT = "-0.0000000000000000000000000000005";
inline constexpr const char* BIG_TOP = "1.000000000000000000000000000000375";
inline void set_big_window() {
    using namespace engine;
    ASSERT_EQ(set_precision_digits(40), 0);
    text_to_bf(saved_bf(BIG_XXMIN), BIG_LEFT);
    text_to_bf(saved_bf(BIG_XXMAX), "0.0000000000000000000000000000005");
    text_to_bf(saved_bf(BIG_YYMIN), "0.999999999999999999999999999999625");
    text_to_bf(saved_bf(BIG_YYMAX), BIG_TOP);
    bf_copy(saved_bf(BIG_XX3RD), saved_bf(BIG_XXMIN));
    bf_copy(saved_bf(BIG_YY3RD), saved_bf(BIG_YYMIN));
    big_corners_to_doubles();
    ASSERT_EQ(geom.yymin, geom.yymax) << "the doubles cannot tell the corners apart";
}

// The difference of two saved big floats (BigSaved indices), b - a, as a double.
inline double big_span(int a, int b) {
    using namespace engine;
    const int mark = stack_mark();
    bf_t d = alloc_bf();
    bf_sub(d, saved_bf(b), saved_bf(a));
    const double v = bf_to_double(d);
    stack_release(mark);
    return v;
}

// The difference of a text and a saved big float, text - saved (or saved - text when
// saved_first), as a double.
inline double big_span_to(const char* text, int saved, bool saved_first) {
    engine::text_to_bf(engine::saved_bf(engine::BIG_SAVED_SPARE), text);
    return saved_first ? big_span(saved, engine::BIG_SAVED_SPARE) : big_span(engine::BIG_SAVED_SPARE, saved);
}

}  // namespace tool_test
