// The per-image geometry set-up: the arithmetic used for the image, the window kept inside the
// numeric limits and snapped, the pixel steps, the coordinate arrays and their fixed-point
// copies, the smallest pixel step and the orbit inverse map.
#include "engine/geometry.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>

#include "engine/big_corners.h"
#include "engine/calc.h"
#include "engine/colouring.h"
#include "engine/debug_values.h"
#include "engine/image.h"
#include "engine/loop_state.h"
#include "engine/settings.h"
#include "engine/type_index.h"
#include "engine/type_table.h"
#include "engine/centre_mag.h"

namespace engine {

Geometry geom;

namespace {

constexpr double FLOAT_LIMIT = 32767.99;     // window limit with floating point
constexpr double NUDGE = 1.0000000000000004;   // widens a zero-width window by about one step
constexpr double SNAP_RATIO = 10000;         // a third corner this close to an edge snaps to it

bool is_mandel(int type) { return type == T_MANDEL || type == T_MANDEL_FP; }
bool is_julibrot(int type) { return type == T_JULIBROT || type == T_JULIBROT_FP; }

// A record computes in the wrong arithmetic for the image.
bool wrong_arithmetic(const TypeRecord& r) { return geom.floating ? r.int_kind != 0 : r.int_kind == 0; }

// Fixed-point sums that wrap like the 32-bit registers they stand for, instead of overflowing.
int32_t wrapping_add(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
int32_t wrapping_sub(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

// The user's drawing mode, periodicity, distance estimator and potential for this pass.
void take_user_values() {
    const FractalOptions& o = fractal_opts;
    calc.drawing_mode = o.passes;
    // Synchronous orbits are kept only for mandel; every other type draws in one pass.
    if (calc.drawing_mode == 's' && !is_mandel(current_type)) calc.drawing_mode = '1';
    // Without the coordinate arrays only the one-pass mode can run.
    if (!geom.use_grid) calc.drawing_mode = '1';
    calc.periodicity = o.periodicity;
    calc.distest_on = o.distest != 0;
    const bool engine_type =
        current_record.draw_routine == standard_pixel || current_record.draw_routine == fast_pixel;
    calc.potential_on = o.potential_maxcolour != 0 && image.colours > 63 && engine_type;
    if (calc.potential_on) calc.distest_on = false;
    if (calc.distest_on) geom.floating = true;
}

// Make current the record whose arithmetic matches the image.
void choose_record() {
    const bool escape_time =
        current_record.family == FAMILY_E && current_type != T_FORMULA && current_type != T_FORMULA_FP;
    if (escape_time) {
        // The escape-time types other than formula always compute with their floating-point
        // record; their integer records only carry the name and the fixed-point shift.
        if (current_record.int_kind != 0 && current_record.twin_link >= 0)
            set_current_type(current_record.twin_link);
        geom.floating = true;
    } else if (current_record.twin_link >= 0 && wrong_arithmetic(current_record)) {
        set_current_type(current_record.twin_link);
    }

    if (is_julibrot(current_type)) {
        int& formula = fractal_opts.julibrot_formula_type;
        if (formula >= 0 && formula < TYPE_COUNT && wrong_arithmetic(type_table[formula])) {
            if (type_table[formula].twin_link >= 0) {
                formula = type_table[formula].twin_link;
            } else if (current_record.twin_link >= 0) {
                // The formula exists in one arithmetic only: julibrot follows it.
                set_current_type(current_record.twin_link);
                geom.floating = current_record.int_kind == 0;
            }
        }
    }
}

// Types that need an axis-aligned window lose rotation and skew.
void order_corners() {
    if (geom.xxmin > geom.xxmax) std::swap(geom.xxmin, geom.xxmax);
    if (geom.yymin > geom.yymax) std::swap(geom.yymin, geom.yymax);
    geom.xx3rd = geom.xxmin;
    geom.yy3rd = geom.yymin;
}

// The fixed-point shift: the one the integer twin asks for, 24 by default, 16 without a twin.
void set_fixed_shift() {
    int shift = 24;
    if (current_record.twin_link < 0)
        shift = 16;
    else if (type_table[current_record.twin_link].int_kind > 1)
        shift = type_table[current_record.twin_link].int_kind;
    geom.fixed_shift = shift;
    geom.fixed_scale = std::ldexp(1.0, shift);
}

// The largest coordinate the image's arithmetic can hold.
double window_limit() {
    if (geom.floating) return FLOAT_LIMIT;
    double limit = FLOAT_LIMIT;
    if (fractal_opts.image_release > LAST_OLD_WINDOW_LIMIT) limit = 1023.99;
    if (geom.fixed_shift > 23) limit = 31.99;
    if (geom.fixed_shift > 28) limit = 3.99;
    return limit;
}

// Widen a zero-width extent: hi grows by about one step, lo and a third corner at the centre
// move the other way. Widening away from the centre keeps negative windows the right way round.
void nudge_zero_extent(double& lo, double& hi, double& third) {
    const double centre = (lo + hi) / 2;
    double step = std::fabs(hi * NUDGE - hi);
    if (step == 0) step = DBL_MIN;  // at 0 the multiplication moves nothing
    if (lo == centre) {
        hi += step;
        lo -= step;
    }
    if (third == centre) third -= step;
}

// Keep all four corners within the limit, optionally enlarged by zoom about the
// centre. True when the limit moved the window.
bool limit_window(double zoom) {
    Geometry& g = geom;
    const double limit = window_limit();
    nudge_zero_extent(g.xxmin, g.xxmax, g.xx3rd);
    nudge_zero_extent(g.yymin, g.yymax, g.yy3rd);

    // Top-left, bottom-right, bottom-left, top-right.
    double xs[4] = {g.xxmin, g.xxmax, g.xx3rd, g.xxmin + g.xxmax - g.xx3rd};
    double ys[4] = {g.yymax, g.yymin, g.yy3rd, g.yymin + g.yymax - g.yy3rd};
    const double cx = (g.xxmin + g.xxmax) / 2, cy = (g.yymin + g.yymax) / 2;
    auto scale = [&](double f) {
        for (int i = 0; i < 4; ++i) {
            xs[i] = cx + (xs[i] - cx) * f;
            ys[i] = cy + (ys[i] - cy) * f;
        }
    };
    if (zoom != 1) scale(zoom);

    bool moved = false;
    const double extent = std::max(*std::max_element(xs, xs + 4) - *std::min_element(xs, xs + 4),
                                   *std::max_element(ys, ys + 4) - *std::min_element(ys, ys + 4));
    if (extent > 2 * limit) {
        scale(2 * limit / extent);
        moved = true;
    }
    // Shift back by the largest excess, each axis on its own.
    auto shift_back = [&](double* v) {
        double excess = 0;
        for (int i = 0; i < 4; ++i) {
            if (v[i] > limit && v[i] - limit > std::fabs(excess)) excess = v[i] - limit;
            if (v[i] < -limit && -limit - v[i] > std::fabs(excess)) excess = v[i] + limit;
        }
        if (excess != 0) {
            for (int i = 0; i < 4; ++i) v[i] -= excess;
            moved = true;
        }
    };
    shift_back(xs);
    shift_back(ys);

    g.xxmin = xs[0], g.yymax = ys[0];
    g.xxmax = xs[1], g.yymin = ys[1];
    g.xx3rd = xs[2], g.yy3rd = ys[2];
    return moved;
}

// An aspect near the default becomes exact, and a third corner very close to an
// edge of the window snaps onto it.
void snap_corners() {
    Geometry& g = geom;
    if (g.floating) {
        files::CentreMag cm = files::corners_to_centre();
        if (std::fabs(cm.xmag_factor - 1) <= g.aspect_drift) {
            cm.xmag_factor = 1;
            files::centre_to_corners(cm);
        } else if (std::fabs(cm.xmag_factor + 1) <= g.aspect_drift) {
            cm.xmag_factor = -1;
            files::centre_to_corners(cm);
        }
    }
    if (std::fabs(g.xx3rd - g.xxmin) * SNAP_RATIO < std::fabs(g.xxmax - g.xx3rd) && g.yy3rd != g.yymax)
        g.xx3rd = g.xxmin;
    if (std::fabs(g.xxmax - g.xx3rd) * SNAP_RATIO < std::fabs(g.xx3rd - g.xxmin) && g.yy3rd != g.yymin)
        g.xx3rd = g.xxmax;
    if (std::fabs(g.yy3rd - g.yymin) * SNAP_RATIO < std::fabs(g.yymax - g.yy3rd) && g.xx3rd != g.xxmax)
        g.yy3rd = g.yymin;
    if (std::fabs(g.yymax - g.yy3rd) * SNAP_RATIO < std::fabs(g.yy3rd - g.yymin) && g.xx3rd != g.xxmin)
        g.yy3rd = g.yymax;
}

int grid_columns() { return std::min(image.width, GRID_SIZE); }
int grid_rows() { return std::min(image.height, GRID_SIZE); }

// Pixel steps and coordinate arrays. Each array entry is first value + i * step, so that it equals the direct formula.
void compute_steps() {
    Geometry& g = geom;
    g.delxx = (g.xxmax - g.xx3rd) / g.width_span;
    g.delyy = (g.yymax - g.yy3rd) / g.height_span;
    g.delx2 = (g.xx3rd - g.xxmin) / g.height_span;
    g.dely2 = (g.yy3rd - g.yymin) / g.width_span;
    if (!g.use_grid) return;
    for (int i = 0; i < grid_columns(); ++i) {
        g.x_by_col[i] = g.xxmin + i * g.delxx;
        g.y_by_col[i] = -(i * g.dely2);
    }
    for (int i = 0; i < grid_rows(); ++i) {
        g.x_by_row[i] = i * g.delx2;
        g.y_by_row[i] = g.yymax - i * g.delyy;
    }
}

// The fixed-point copies; the arrays are built by adding the fixed steps.
void compute_fixed_copies() {
    Geometry& g = geom;
    for (int i = 0; i < 4; ++i) g.lparams[i] = to_fixed(fractal_opts.params[i]);
    g.lxmin = to_fixed(g.xxmin), g.lxmax = to_fixed(g.xxmax), g.lx3rd = to_fixed(g.xx3rd);
    g.lymin = to_fixed(g.yymin), g.lymax = to_fixed(g.yymax), g.ly3rd = to_fixed(g.yy3rd);
    g.ldelx = to_fixed(g.delxx), g.ldely = to_fixed(g.delyy);
    g.ldelx2 = to_fixed(g.delx2), g.ldely2 = to_fixed(g.dely2);
    if (!g.use_grid) return;
    int32_t x = g.lxmin, y = 0;
    for (int i = 0; i < grid_columns(); ++i) {
        g.lx_by_col[i] = x;
        g.ly_by_col[i] = y;
        x = wrapping_add(x, g.ldelx);
        y = wrapping_sub(y, g.ldely2);
    }
    x = 0, y = g.lymax;
    for (int i = 0; i < grid_rows(); ++i) {
        g.lx_by_row[i] = x;
        g.ly_by_row[i] = y;
        x = wrapping_add(x, g.ldelx2);
        y = wrapping_sub(y, g.ldely);
    }
}

// Types that use the window without needing precise pixel steps.
bool accepts_any_window() {
    return current_type == T_PLASMA || current_type == T_LSYSTEM || current_record.family == FAMILY_IFS;
}

// Whether the accumulated span lies within the tolerance (fixed point 0, floating point 1) of
// the exact one.
bool span_ok(double accumulated, double expected, int arithmetic = 1) {
    if (expected == 0) return true;
    const double tolerance = geom.math_tolerance[arithmetic];
    if (tolerance <= 0) return false;
    if (tolerance >= 1) return true;
    const double ratio = accumulated / expected;
    return !(ratio < 1 - tolerance || ratio > 1 + tolerance);
}

// Add the steps up pixel by pixel, as a drawing that walks the image would, and
// compare with the exact spans. Doubles that cannot tell neighbouring pixels apart fail.
bool steps_precise() {
    const Geometry& g = geom;
    const int W = static_cast<int>(g.width_span), H = static_cast<int>(g.height_span);
    double by_col = g.xxmin, by_row = g.xxmin;
    for (int i = 0; i < W; ++i) by_col += g.delxx;
    for (int i = 0; i < H; ++i) by_row += g.delx2;
    const double col_span = g.xxmax - g.xx3rd, row_span = g.xx3rd - g.xxmin;
    const bool x_ok = std::fabs(col_span) >= std::fabs(row_span) ? span_ok(by_col - g.xxmin, col_span)
                                                                  : span_ok(by_row - g.xxmin, row_span);
    double down_rows = g.yymax, down_cols = g.yymax;
    for (int i = 0; i < H; ++i) down_rows -= g.delyy;
    for (int i = 0; i < W; ++i) down_cols -= g.dely2;
    const double rows_span = g.yymax - g.yy3rd, cols_span = g.yy3rd - g.yymin;
    const bool y_ok = std::fabs(rows_span) >= std::fabs(cols_span) ? span_ok(g.yymax - down_rows, rows_span)
                                                                    : span_ok(g.yymax - down_cols, cols_span);
    return x_ok && y_ok;
}

// The fixed-point steps times the pixel counts against the exact spans in fixed-point units:
// a step that rounds to a few units (or to none, on a deep window) cannot tell the pixels
// apart, and the whole image would take the few values of the fixed-point grid.
bool fixed_steps_precise() {
    const Geometry& g = geom;
    const double W = g.width_span, H = g.height_span, scale = g.fixed_scale;
    const double col_span = (g.xxmax - g.xx3rd) * scale, row_span = (g.xx3rd - g.xxmin) * scale;
    const bool x_ok = std::fabs(col_span) >= std::fabs(row_span) ? span_ok(W * g.ldelx, col_span, 0)
                                                                  : span_ok(H * g.ldelx2, row_span, 0);
    const double rows_span = (g.yymax - g.yy3rd) * scale, cols_span = (g.yy3rd - g.yymin) * scale;
    const bool y_ok = std::fabs(rows_span) >= std::fabs(cols_span) ? span_ok(H * g.ldely, rows_span, 0)
                                                                    : span_ok(W * g.ldely2, cols_span, 0);
    return x_ok && y_ok;
}

// Put the corners exactly where the pixel formulas place the corner pixels.
void make_corners_grid_exact() {
    Geometry& g = geom;
    const double W = g.width_span, H = g.height_span;
    g.xxmax = g.xxmin + W * g.delxx + H * g.delx2;
    g.yymin = g.yymax - H * g.delyy - W * g.dely2;
    g.xx3rd = g.xxmin + H * g.delx2;
    g.yy3rd = g.yymax - H * g.delyy;
}

void end_resumability() {
    if (loop.calc_state == CALC_RESUMABLE) loop.calc_state = CALC_CHANGED;
}

// The orbit inverse map, when the window is not degenerate.
void compute_inverse_map() {
    Geometry& g = geom;
    const double W = g.width_span, H = g.height_span;
    const double window_det = g.delx2 * H * W * (-g.dely2) - (g.yy3rd - g.yymax) * (g.xxmax - g.xx3rd);
    const double step_det = g.delxx * g.delyy - g.delx2 * g.dely2;
    g.inverse_ok = window_det != 0 && step_det != 0 && std::isfinite(step_det);
    if (!g.inverse_ok) return;
    // Inverse of x - xxmin = col*delxx + row*delx2, y - yymax = -row*delyy - col*dely2.
    g.inv_a = g.delyy / step_det;
    g.inv_b = g.delx2 / step_det;
    g.inv_c = -g.dely2 / step_det;
    g.inv_d = -g.delxx / step_det;
}

}  // namespace

// Arbitrary precision for this image, or off: the type's twin with big-number routines,
// the digits the window needs, the double corners from the big ones.
static void setup_arbitrary_precision() {
    if (!(current_record.flags & HAS_ARBITRARY)) {
        const int twin = current_record.twin_link;
        if (twin >= 0 && (type_table[twin].flags & HAS_ARBITRARY)) set_current_type(twin);
    }
    if (!(current_record.flags & HAS_ARBITRARY)) {
        corners_to_double();
        return;
    }
    const int digits = big_corner_digits(std::max(image.width - 1, 1), std::max(image.height - 1, 1));
    const bool needed = digits > 16 || run_opts.debugflag == DEBUG_FORCE_BIG;
    if (!needed || geom.math_tolerance[1] >= 1 || set_precision_digits(digits) != 0) {
        corners_to_double();
        return;
    }
    big_corners_to_doubles();
}

int32_t to_fixed(double v) {
    const double scaled = std::round(v * geom.fixed_scale);
    if (std::isnan(scaled)) return 0;
    if (scaled >= 2147483647.0) return INT32_MAX;
    if (scaled <= -2147483648.0) return INT32_MIN;
    return static_cast<int32_t>(scaled);
}

int setup_image_geometry() {
    Geometry& g = geom;
    const int debug = run_opts.debugflag;
    g.width_span = std::max(image.width - 1, 1);
    g.height_span = std::max(image.height - 1, 1);

    // 1. Per-image state and the grid decision.
    calc.attractor_count = 0;
    calc.attracted = false;
    g.arbitrary = false;
    g.use_grid = image.width <= GRID_SIZE && image.height <= GRID_SIZE && debug != DEBUG_NO_GRID;
    g.aspect_drift = run_opts.aspectdrift;  // "aspectdrift": 0 keeps every window as given (pieces)

    // 2. Arbitrary precision: a type without big-number routines goes to a twin that has them,
    // else the corners go back to doubles; it stays on only while the window needs more than
    // 16 digits (or with debug value 3200).
    if (big_on() && sync_big_corners() == 0) setup_arbitrary_precision();
    g.arbitrary = big_on();

    // 3. The arithmetic.
    const bool resuming_float = loop.calc_state == CALC_RESUMABLE && current_record.int_kind == 0;
    const bool float_only = current_record.int_kind == 0 && current_record.twin_link < 0;
    g.floating = !g.use_grid || g.arbitrary || fractal_opts.float_flag == 1 || resuming_float || float_only;
    if (fractal_opts.passes == 's' && is_mandel(current_type)) g.floating = true;

    // 4. Settle the window; at most one retry, with the window enlarged twice.
    double zoom = 1;
    for (bool first_try = true;;) {
        take_user_values();
        choose_record();
        set_escape_limit();
        if (current_record.flags & AXIS_ALIGNED) order_corners();
        set_fixed_shift();
        if (limit_window(zoom) && zoom == 1) end_resumability();
        snap_corners();
        compute_steps();
        if (current_type != T_CELLULAR && current_type != T_ANT) compute_fixed_copies();
        if (accepts_any_window() || g.arbitrary) break;
        // The escape-time types compute in fixed point only where its steps resolve the
        // pixels; elsewhere the floating-point record takes over, as for the built-in types.
        if (!g.floating && current_record.family == FAMILY_E && !fixed_steps_precise()) {
            g.floating = true;
            end_resumability();
            continue;
        }

        const bool check = g.floating && first_try && !g.arbitrary && debug != DEBUG_NO_BIG;
        if (!check || steps_precise()) {
            make_corners_grid_exact();
            break;
        }
        // Imprecise doubles: the types with big-number routines switch to them, every other
        // type zooms out.
        if ((current_record.flags & HAS_ARBITRARY) && corners_to_big() == 0) {
            setup_arbitrary_precision();
            g.arbitrary = big_on();
            g.floating = true;
            if (g.arbitrary) continue;
        }
        zoom = 2;
        end_resumability();
        first_try = false;
    }

    // With arbitrary precision the double corners stay the nearest doubles of the big ones,
    // whatever the window checks above did to them.
    if (g.arbitrary) big_corners_to_doubles();

    // 5. The smallest step (periodicity checking compares against it) and the inverse map.
    g.min_pixel_step = std::min(std::max(std::fabs(g.delxx), std::fabs(g.delx2)),
                                std::max(std::fabs(g.delyy), std::fabs(g.dely2)));
    g.lmin_step = to_fixed(g.min_pixel_step);
    g.lattractor_tolerance = static_cast<int32_t>(g.fixed_scale / 32768);
    compute_inverse_map();
    // 6. pixel_x / pixel_y choose the arrays or the direct formulas from use_grid.
    return 0;
}

bool plane_to_pixel(double x, double y, int* col, int* row) {
    if (!geom.inverse_ok) return false;
    const double dx = x - geom.xxmin, dy = y - geom.yymax;
    const double c = geom.inv_a * dx + geom.inv_b * dy;
    const double r = geom.inv_c * dx + geom.inv_d * dy;
    // Nearest pixel; the range test also refuses NaN.
    if (!(c >= -0.5 && c < image.width - 0.5 && r >= -0.5 && r < image.height - 0.5)) return false;
    *col = static_cast<int>(std::floor(c + 0.5));
    *row = static_cast<int>(std::floor(r + 0.5));
    return true;
}

}  // namespace engine
