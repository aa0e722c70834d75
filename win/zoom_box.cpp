// The zoom drag: drawing the box by inverting pixels (only the difference between the old and
// the new box each move), and the new corners on release.
#include "win/zoom_box.h"

#include <cstdlib>
#include <cstring>

#include "control/new_parameters.h"
#include "engine/big_corners.h"
#include "engine/events.h"
#include "engine/geometry.h"
#include "engine/image.h"
#include "engine/loop_state.h"
#include "engine/palette.h"
#include "win/main_view.h"
#include "win/window_settings.h"

namespace win {

ZoomDrag zoom_drag;

constexpr int TITLE_ZOOMING = 3;
constexpr int TITLE_REMEMBERED = -1;

static void invert(int x, int y, int width, int height) {
    if (main_view.invert_rect && width != 0 && height != 0) main_view.invert_rect(x, y, width, height);
}

static void capture(bool on) {
    if (main_view.capture_mouse) main_view.capture_mouse(on);
}

// The corner column for a corner row: the box keeps the image's proportions, so its width
// follows the vertical movement only (integer arithmetic truncates toward zero exactly).
static int corner_column(int row) {
    const int W = engine::image.width, H = engine::image.height;
    return zoom_drag.left + (row - zoom_drag.top) * W / H;
}

bool zoom_drag_active() { return zoom_drag.active; }

void begin_zoom_drag(int x, int y, bool shift) {
    ZoomDrag& d = zoom_drag;
    if (d.active) return;  // a second button while one is held: the box already on screen stays
    engine::set_title_state(TITLE_ZOOMING);
    d.active = true;
    engine::image.zoom_dragging = true;
    d.left = d.top = d.right = d.bottom = 0;
    if (shift) {
        d.right = x, d.bottom = y;
        invert(0, 0, x, y);
    } else {
        d.left = d.right = x;
        d.top = d.bottom = y;
    }
    capture(true);
}

// Move the corner to the new row, inverting only the two strips in which the old and the
// new box differ; extents may be negative, and inverting twice restores.
static void move_corner(int y) {
    ZoomDrag& d = zoom_drag;
    const int new_right = corner_column(y);
    invert(d.left, d.bottom, d.right - d.left, y - d.bottom);
    invert(d.right, d.top, new_right - d.right, y - d.top);
    d.right = new_right;
    d.bottom = y;
}

void track_zoom_drag(int, int y) {
    if (zoom_drag.active) move_corner(y);
}

// The box drawn at the release point, erased; true when it is large enough to zoom with.
static bool end_drag(int y) {
    ZoomDrag& d = zoom_drag;
    move_corner(y);
    capture(false);
    invert(d.left, d.top, d.right - d.left, d.bottom - d.top);
    d.active = false;
    engine::image.zoom_dragging = false;
    const bool large = std::abs(d.bottom - d.top) > MIN_ZOOM_BOX && std::abs(d.right - d.left) > MIN_ZOOM_BOX;
    if (!large) engine::set_title_state(TITLE_REMEMBERED);  // nothing starts: take " (zooming)" back
    return large;
}

// The new corners take effect at the next image start, with the colours of this one.
static void start_zoomed_image() {
    auto& geom = engine::geom;
    geom.xx3rd = geom.xxmin;
    geom.yy3rd = geom.yymin;
    engine::apply_new_parameters(engine::NEW_IMAGE_KEEP_PALETTE);
}

// With arbitrary precision the new corners are formed from the big ones (big_corner_at).
static void big_zoom_in(double L, double B, double h, double W, double H) {
    using namespace engine;
    // The same steps as the double form below: one plane step per pixel, yr / H.
    const int mark = stack_mark();
    bf_t yr = alloc_bf(), ymin = alloc_bf();
    bf_sub(yr, saved_bf(BIG_YYMAX), saved_bf(BIG_YYMIN));
    bf_copy(ymin, saved_bf(BIG_YYMIN));
    big_corner_at(saved_bf(BIG_XXMIN), saved_bf(BIG_XXMIN), yr, L / H);
    big_corner_at(saved_bf(BIG_YYMIN), ymin, yr, (H - B) / H);
    big_corner_at(saved_bf(BIG_YYMAX), saved_bf(BIG_YYMIN), yr, h / H);
    big_corner_at(saved_bf(BIG_XXMAX), saved_bf(BIG_XXMIN), yr, (h / H) * W / H);
    bf_copy(saved_bf(BIG_XX3RD), saved_bf(BIG_XXMIN));
    bf_copy(saved_bf(BIG_YY3RD), saved_bf(BIG_YYMIN));
    stack_release(mark);
    big_corners_to_doubles();
}

static void big_zoom_out(double h, double W, double H) {
    using namespace engine;
    const int mark = stack_mark();
    bf_t cx = alloc_bf(), cy = alloc_bf(), g = alloc_bf(), t = alloc_bf();
    bf_add(cx, saved_bf(BIG_XXMIN), saved_bf(BIG_XXMAX));
    bf_half_in(cx);
    bf_add(cy, saved_bf(BIG_YYMIN), saved_bf(BIG_YYMAX));
    bf_half_in(cy);
    bf_sub(g, saved_bf(BIG_YYMAX), saved_bf(BIG_YYMIN));
    double_to_bf(t, 0.5 * H / h);
    bf_mul(g, g, t);  // half the new height
    double_to_bf(t, W / H);
    bf_mul(t, g, t);  // half the new width
    bf_sub(saved_bf(BIG_XXMIN), cx, t);
    bf_add(saved_bf(BIG_XXMAX), cx, t);
    bf_sub(saved_bf(BIG_YYMIN), cy, g);
    bf_add(saved_bf(BIG_YYMAX), cy, g);
    bf_copy(saved_bf(BIG_XX3RD), saved_bf(BIG_XXMIN));
    bf_copy(saved_bf(BIG_YY3RD), saved_bf(BIG_YYMIN));
    stack_release(mark);
    big_corners_to_doubles();
}

void finish_zoom_in(int, int y) {
    if (!zoom_drag.active || !end_drag(y)) return;
    const ZoomDrag& d = zoom_drag;
    auto& geom = engine::geom;
    const double W = engine::image.width, H = engine::image.height;
    // The box's left column and bottom row, whichever way it was dragged.
    const double L = d.left < d.right ? d.left : d.right;
    const double B = d.bottom > d.top ? d.bottom : d.top;
    const double h = std::abs(d.bottom - d.top);
    if (engine::big_on()) {
        big_zoom_in(L, B, h, W, H);
        start_zoomed_image();
        return;
    }
    const double yr = geom.yymax - geom.yymin;
    // One plane step per pixel, yr / H, in both directions.
    geom.xxmin = geom.xxmin + yr * L / (W * (H / W));
    geom.yymin = geom.yymin + yr * (H - B) / H;
    geom.yymax = geom.yymin + yr * h / H;
    geom.xxmax = geom.xxmin + (h / H) * yr / (H / W);
    start_zoomed_image();
}

void finish_zoom_out(int, int y) {
    if (!zoom_drag.active || !end_drag(y)) return;
    const ZoomDrag& d = zoom_drag;
    auto& geom = engine::geom;
    const double W = engine::image.width, H = engine::image.height;
    const double h = std::abs(d.bottom - d.top);
    if (engine::big_on()) {
        big_zoom_out(h, W, H);
        start_zoomed_image();
        return;
    }
    // Only the box's height matters: the old region shrinks into that many rows.
    const double g = (geom.yymax - geom.yymin) * H / h;
    const double cx = (geom.xxmin + geom.xxmax) / 2, cy = (geom.yymax + geom.yymin) / 2;
    geom.xxmin = cx - (W / H) * 0.5 * g;
    geom.xxmax = cx + (W / H) * 0.5 * g;
    geom.yymin = cy - 0.5 * g;
    geom.yymax = cy + 0.5 * g;
    start_zoomed_image();
}


}  // namespace win
