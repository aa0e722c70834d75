// The zoom bar: the slider's value, the preview rectangle drawn by inverting its outline
// (drawing it twice removes it), reset, and the zoom it previews.
#include "win/zoom_bar.h"

#include <cstdio>
#include <cstdlib>

#include "control/new_parameters.h"
#include "engine/big_corners.h"
#include "engine/events.h"
#include "engine/geometry.h"
#include "engine/image.h"
#include "engine/loop_state.h"
#include "win/main_view.h"
#include "win/window_settings.h"
#include "win/tool_windows.h"
#include "win/tools.h"

namespace win {

ZoomBar zoom_bar;

constexpr int KEY_ENTER = 13, KEY_ESC = 27;

int zoom_bar_value() { return zoom_bar.value; }

PreviewRect preview_rectangle(int value) {
    const ZoomBar& bar = zoom_bar;
    const double f = 1 - std::abs(value * 0.01) * 0.99;
    const int half_width = (int)(f * (engine::image.width / 2));
    const int half_height = (int)(f * (engine::image.height / 2));
    return {bar.centre_x - half_width - 1, bar.centre_y - half_height - 1, bar.centre_x + half_width + 1,
            bar.centre_y + half_height + 1};
}

// Draw the preview outline, or remove it when it is drawn; nothing at 0.
static void draw_preview() {
    const ZoomBar& bar = zoom_bar;
    if (bar.value != 0 && main_view.invert_outline) main_view.invert_outline(bar.left, bar.top, bar.right, bar.bottom);
}

static void centre_preview() {
    zoom_bar.centre_x = engine::image.width / 2;
    zoom_bar.centre_y = engine::image.height / 2;
}

static void show_value() {
    char text[16];
    std::snprintf(text, sizeof text, "%d%%", zoom_bar.value);
    if (tool_windows.set_slider) tool_windows.set_slider(zoom_bar.value);
    if (tool_windows.set_text) tool_windows.set_text(ZOOM_BAR, CTL_ZOOM_PERCENT, text);
}

void open_zoom_bar() {
    ZoomBar& bar = zoom_bar;
    if (bar.open) {
        bar.close_request = true;
        return;
    }
    if (!tool_windows.create || !tool_windows.create(ZOOM_BAR)) {
        if (tool_windows.warning_box) tool_windows.warning_box("Error Opening Zoom Bar");
        return;
    }
    bar.open = true;
    bar.close_request = false;
    write_setting_flag("ZoomBoxOpen", true);
    centre_preview();
    move_to_stored_position(ZOOM_BAR, "ZoomBoxPosition", bar.applying_position);
    bar.value = 0;
    show_value();
    if (tool_windows.focus_main_window) tool_windows.focus_main_window();
}

void reset_zoom_bar() {
    draw_preview();
    centre_preview();
    zoom_bar.value = 0;
    show_value();
}

void zoom_bar_scroll(int code, int thumb) {
    ZoomBar& bar = zoom_bar;
    draw_preview();
    int v = bar.value;
    switch (code) {
    case SLIDER_LINE_UP: v -= 1; break;
    case SLIDER_LINE_DOWN: v += 1; break;
    case SLIDER_PAGE_UP: v -= 21; break;
    case SLIDER_PAGE_DOWN: v += 21; break;
    case SLIDER_TOP: v = ZOOM_BAR_MIN; break;
    case SLIDER_BOTTOM: v = ZOOM_BAR_MAX; break;
    case SLIDER_THUMB_POSITION:
    case SLIDER_THUMB_TRACK: v = thumb; break;
    default: break;
    }
    bar.value = v < ZOOM_BAR_MIN ? ZOOM_BAR_MIN : v > ZOOM_BAR_MAX ? ZOOM_BAR_MAX : v;
    show_value();
    PreviewRect r = preview_rectangle(bar.value);
    bar.left = r.left, bar.top = r.top, bar.right = r.right, bar.bottom = r.bottom;
    draw_preview();
}

// The region the preview shows becomes the image: its centre is the preview centre (the
// picture is drawn at the window's origin, so window pixels are image pixels), its half
// ranges those of the image times g.
// The same zoom in the big corners while arbitrary precision is on: the preview centre and the
// half ranges as fractions of the big spans, so that zooming goes on past what a double holds.
static void big_zoom_bar(double g) {
    using namespace engine;
    const double W = image.width, H = image.height;
    const double wsteps = W > 1 ? W - 1 : 1, hsteps = H > 1 ? H - 1 : 1;
    const double fx = zoom_bar.centre_x / wsteps, fy = zoom_bar.centre_y / hsteps;
    const double hx = (double)(image.width / 2) * g / wsteps, hy = (double)(image.height / 2) * g / hsteps;
    const int mark = stack_mark();
    bf_t sx = alloc_bf(), sy = alloc_bf(), xmin = alloc_bf(), ymax = alloc_bf();
    bf_sub(sx, saved_bf(BIG_XXMAX), saved_bf(BIG_XXMIN));
    bf_sub(sy, saved_bf(BIG_YYMAX), saved_bf(BIG_YYMIN));
    bf_copy(xmin, saved_bf(BIG_XXMIN));
    bf_copy(ymax, saved_bf(BIG_YYMAX));
    big_corner_at(saved_bf(BIG_XXMIN), xmin, sx, fx - hx);
    big_corner_at(saved_bf(BIG_XXMAX), xmin, sx, fx + hx);
    big_corner_at(saved_bf(BIG_YYMIN), ymax, sy, -(fy + hy));
    big_corner_at(saved_bf(BIG_YYMAX), ymax, sy, -(fy - hy));
    bf_copy(saved_bf(BIG_XX3RD), saved_bf(BIG_XXMIN));
    bf_copy(saved_bf(BIG_YY3RD), saved_bf(BIG_YYMIN));
    stack_release(mark);
    big_corners_to_doubles();
}

void apply_zoom_bar() {
    const int value = zoom_bar.value;
    if (value == 0) return;
    auto& geom = engine::geom;
    const double shrink = 1 - std::abs(value * 0.0099);
    const double g = value <= 0 ? shrink : 1 / shrink;
    if (engine::big_on()) {
        big_zoom_bar(g);
        engine::apply_new_parameters(engine::NEW_TYPE_PARAMETERS);
        reset_zoom_bar();
        return;
    }
    const double x = zoom_bar.centre_x * geom.delxx + geom.xxmin;
    const double y = geom.yymax - zoom_bar.centre_y * geom.delyy;
    const double half_x = geom.delxx * (engine::image.width / 2) * g;
    const double half_y = geom.delyy * (engine::image.height / 2) * g;
    geom.xxmin = geom.xx3rd = x - half_x;
    geom.xxmax = x + half_x;
    geom.yymin = geom.yy3rd = y - half_y;
    geom.yymax = y + half_y;
    engine::apply_new_parameters(engine::NEW_TYPE_PARAMETERS);
    reset_zoom_bar();
}

bool zoom_bar_key(int key) {
    if (key == KEY_ESC) {
        reset_zoom_bar();
        return false;
    }
    if (key == KEY_ENTER) {
        apply_zoom_bar();
        return true;
    }
    return false;
}

void zoom_bar_double_click() { apply_zoom_bar(); }

void zoom_bar_moved(int x, int y) {
    if (zoom_bar.open) store_position("ZoomBoxPosition", x, y, zoom_bar.applying_position);
}

void zoom_bar_close_requested() {
    if (zoom_bar.open) zoom_bar.close_request = true;
}

void zoom_bar_destroyed() {
    zoom_bar.open = false;
    zoom_bar.close_request = false;
}

}  // namespace win
