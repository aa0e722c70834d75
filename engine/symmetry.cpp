// Symmetry set-up and the symmetry plotters. The set-up finds the axes of the window, makes
// the current work symmetric about them (deferring the rest to new work entries) and picks
// the plotter that writes each computed pixel together with its mirror images.
#include "engine/symmetry.h"

#include <cmath>

#include "engine/big_corners.h"
#include "engine/calc.h"
#include "engine/colouring.h"
#include "engine/drawing_modes.h"
#include "engine/geometry.h"
#include "engine/image.h"
#include "engine/settings.h"
#include "engine/symmetry_codes.h"
#include "engine/type_index.h"
#include "engine/type_table.h"
#include "engine/work_list.h"

namespace engine {

namespace {

constexpr double PI = 3.14159265358979323846;
constexpr double QUARTER_PI = 0.785398163397448279;

bool mirror_row_shown(int row) { return row > calc.compute_row_limit && row < image.height; }
bool mirror_col_shown(int col) { return col >= 0 && col < image.width; }

bool is_basin_type() {
    return (current_type == T_NEWTBASIN || current_type == T_NEWTBASIN_FP) && calc.basin_degree > 0;
}

// The root index of a basin colour and the stripe offset; false for a colour that names no
// basin (0, or beyond the roots), which every mirror keeps.
bool basin_root(int colour, int* root, int* offset) {
    const int degree = calc.basin_degree;
    if (degree <= 0 || colour <= 0) return false;
    *offset = (calc.basin_stripes && colour > 8) ? 8 : 0;
    *root = colour - 1 - *offset;
    return *root >= 0 && *root < degree;
}

int positive_mod(int a, int m) { return ((a % m) + m) % m; }

}  // namespace

int mirror_row(int y) { return calc.yystart + calc.yystop - y; }
int mirror_col(int x) { return calc.xxstart + calc.xxstop - x; }

// The roots lie at angles 2 pi k / degree: across the x axis root k becomes -k, across the
// y axis degree/2 - k, through the origin k + degree/2.
int basin_mirror_x(int colour) {
    int root, offset;
    if (!basin_root(colour, &root, &offset)) return colour;
    const int degree = calc.basin_degree;
    return ((degree + offset - colour + 1) % degree) + offset + 1;
}

int basin_mirror_y(int colour) {
    int root, offset;
    if (!basin_root(colour, &root, &offset)) return colour;
    return positive_mod(calc.basin_degree / 2 - root, calc.basin_degree) + offset + 1;
}

int basin_mirror_origin(int colour) {
    int root, offset;
    if (!basin_root(colour, &root, &offset)) return colour;
    return positive_mod(root + calc.basin_degree / 2, calc.basin_degree) + offset + 1;
}

void plot_plain(int x, int y, int colour) { calc.plot(x, y, colour); }

void plot_none(int, int, int) {}

void plot_xaxis(int x, int y, int colour) {
    calc.plot(x, y, colour);
    const int j = mirror_row(y);
    if (mirror_row_shown(j)) calc.plot(x, j, colour);
}

void plot_yaxis(int x, int y, int colour) {
    calc.plot(x, y, colour);
    const int i = mirror_col(x);
    if (mirror_col_shown(i)) calc.plot(i, y, colour);
}

void plot_origin(int x, int y, int colour) {
    calc.plot(x, y, colour);
    const int i = mirror_col(x), j = mirror_row(y);
    if (mirror_row_shown(j) && mirror_col_shown(i)) calc.plot(i, j, colour);
}

void plot_xyaxis(int x, int y, int colour) {
    calc.plot(x, y, colour);
    const int i = mirror_col(x), j = mirror_row(y);
    if (mirror_col_shown(i)) calc.plot(i, y, colour);
    if (mirror_row_shown(j)) {
        calc.plot(x, j, colour);
        if (mirror_col_shown(i)) calc.plot(i, j, colour);
    }
}

void plot_xaxis_basin(int x, int y, int colour) {
    calc.plot(x, y, colour);
    const int j = mirror_row(y);
    if (mirror_row_shown(j)) calc.plot(x, j, basin_mirror_x(colour));
}

void plot_xyaxis_basin(int x, int y, int colour) {
    calc.plot(x, y, colour);
    const int i = mirror_col(x), j = mirror_row(y);
    if (mirror_col_shown(i)) calc.plot(i, y, basin_mirror_y(colour));
    if (mirror_row_shown(j)) {
        calc.plot(x, j, basin_mirror_x(colour));
        if (mirror_col_shown(i)) calc.plot(i, j, basin_mirror_origin(colour));
    }
}

void plot_pi(int x, int y, int colour) {
    const int period = calc.pi_period;
    for (; x <= calc.xxstop; x += period) calc.plot(x, y, colour);
}

void plot_pi_xaxis(int x, int y, int colour) {
    const int period = calc.pi_period, j = mirror_row(y);
    const bool row_shown = mirror_row_shown(j);
    for (; x <= calc.xxstop; x += period) {
        calc.plot(x, y, colour);
        const int i = mirror_col(x);
        if (row_shown && mirror_col_shown(i)) calc.plot(i, j, colour);
    }
}

void plot_pi_origin(int x, int y, int colour) {
    const int period = calc.pi_period, j = mirror_row(y);
    const int middle = (calc.xxstart + calc.xxstop) / 2;
    const bool row_shown = mirror_row_shown(j);
    for (; x <= middle; x += period) {
        const int i = mirror_col(x);
        calc.plot(x, y, colour);
        if (mirror_col_shown(i)) calc.plot(i, y, colour);
        if (row_shown) {
            calc.plot(x, j, colour);
            if (mirror_col_shown(i)) calc.plot(i, j, colour);
        }
    }
}

namespace {

// An axis of the window in pixels: its row (or column), whether it lies between two pixel
// lines, and whether the window contains it at all.
struct Axis {
    int line = -1;
    bool between = false;
};

// The axis line at `fraction` of the way from the first pixel to the last.
Axis axis_at(double fraction, int pixels, bool use_list) {
    Axis a;
    const double at = (pixels - 1) * fraction + 0.25;
    a.line = (int)std::floor(at);
    a.between = at - a.line >= 0.5;
    if (!use_list) {
        // Without work entries to defer the rest, only an axis in the middle helps.
        const bool middle = a.between ? 2 * a.line + 2 == pixels : 2 * a.line + 1 == pixels;
        if (!middle) a.line = -1;
    }
    return a;
}

// first and last are the plane values at the first and last pixel line; the axis is where
// the coordinate is 0.
Axis find_axis(double first, double last, int pixels, bool use_list) {
    if (!((first < 0 && last > 0) || (first > 0 && last < 0))) return Axis{};  // axis not in the window
    return axis_at(-first / (last - first), pixels, use_list);
}

// The same from big corners: the fraction of the way from the first to the last line.
Axis big_axis(int first, int last, int pixels, bool use_list) {
    const double f = big_axis_fraction(first, last);
    if (!(f > 0 && f < 1)) return Axis{};
    return axis_at(f, pixels, use_list);
}

// One axis split (rows when `rows`, else columns); true when the work is now symmetric about
// the axis and the limit of what is computed has been set.
bool split(const Axis& axis, bool rows, bool use_list) {
    Calc& c = calc;
    const int applied = rows ? XSPLIT_APPLIED : YSPLIT_APPLIED;
    const int tried = rows ? XSPLIT_TRIED : YSPLIT_TRIED;
    int& first = rows ? c.yystart : c.xxstart;
    int& last = rows ? c.yystop : c.xxstop;
    int& limit = rows ? c.compute_row_limit : c.compute_col_limit;

    if ((c.work_sym & (applied | tried)) == tried) return false;
    if (c.work_sym & applied) {
        limit = (first + last) / 2;
        return true;
    }
    c.work_sym |= tried;
    if (axis.line <= first || axis.line >= last) return false;
    const bool room = use_list && work.count <= MAX_WORK - 2;
    auto add_piece = [&](int from, int to) {
        if (rows)
            work_list_add(c.xxstart, c.xxstop, c.xxstart, from, to, from, c.work_pass, 0);
        else
            work_list_add(from, to, from, c.yystart, c.yystop, c.yystart, c.work_pass, 0);
    };
    const int mirror = 2 * axis.line - first + (axis.between ? 1 : 0);
    if (mirror <= last) {
        if (mirror < last) {
            if (!room) return false;
            add_piece(mirror + 1, last);
            last = mirror;
        }
        limit = axis.line;
        c.work_sym |= applied;
        return true;
    }
    // The far side is the shorter one: it becomes its own, symmetric, work entry.
    if (!room) return false;
    const int from = 2 * axis.line - last + (axis.between ? 1 : 0);
    add_piece(from, last);
    last = from - 1;
    limit = last;
    return false;
}

// The parameter tests that decide the _NOPARM, _NOREAL and _NOIMAG codes.
struct ParamZero {
    bool all = false, no_real = false, no_imag = false;
};

ParamZero parameter_tests() {
    const double* p = fractal_opts.params;
    const bool fixed_orbit = fractal_opts.initorbit_mode == 1;
    ParamZero z;
    z.no_real = p[0] == 0 && !fixed_orbit;
    z.no_imag = p[1] == 0;
    z.all = p[0] == 0 && p[1] == 0 && !fixed_orbit;
    switch (current_type) {
    case T_MARKSMANDEL: case T_MARKSMANDEL_FP: case T_MARKSJULIA: case T_MARKSJULIA_FP:
    case T_MANZPOWER: case T_MANZPOWER_FP: case T_JULZPOWER: case T_JULZPOWER_FP:
    case T_MANZZPWR: case T_JULZZPWR:
    case T_LAMBDA_FN_OR_FN: case T_LAMBDA_FN_OR_FN_FP: case T_JULIA_FN_OR_FN: case T_JULIA_FN_OR_FN_FP:
    case T_MANLAM_FN_OR_FN: case T_MANLAM_FN_OR_FN_FP: case T_MANDEL_FN_OR_FN: case T_MANDEL_FN_OR_FN_FP:
        break;
    case T_FORMULA: case T_FORMULA_FP:
        for (int i = 2; i < 10; i++) {
            if (p[i] != 0) z.all = false;
            if (p[i] != 0 && i % 2 == 0) z.no_real = false;
            if (p[i] != 0 && i % 2 == 1) z.no_imag = false;
        }
        break;
    default:
        if (p[2] != 0 || p[3] != 0) z.all = false;
        break;
    }
    return z;
}

bool rotated() {
    return geom.xxmin != geom.xx3rd || geom.yymin != geom.yy3rd || (geom.arbitrary && big_corners_rotated());
}

// Options whose colours depend on more than the orbit's escape, so mirror images differ.
bool colouring_breaks_symmetry() {
    const FractalOptions& o = fractal_opts;
    return (o.outside <= OUTSIDE_REAL && o.outside >= OUTSIDE_TDIS) || o.inside == INSIDE_FMOD || o.bailoutest == 6;
}

}  // namespace

void setup_symmetry(int code, bool use_list) {
    Calc& c = calc;
    FractalOptions& o = fractal_opts;
    c.symmetry_active = true;
    c.symmetry_plot = plot_plain;
    c.compute_row_limit = c.yystop;
    c.compute_col_limit = c.xxstop;
    if (c.drawing_mode == 's') return;
    if (code == NOPLOT && o.forced_symmetry == SYM_NOT_FORCED) {
        c.symmetry_plot = plot_none;
        return;
    }

    const bool inversion = o.inversion[0] != 0;
    if ((o.potential_16bit && c.potential_on) || (inversion && (o.inversion[1] != 0 || o.inversion[2] != 0)) ||
        o.decomp[0] != 0 || rotated() ||
        (code != XAXIS && code != XAXIS_NOPARM && o.inversion[1] != 0 && o.forced_symmetry == SYM_NOT_FORCED))
        return;

    if (o.forced_symmetry < SYM_NOT_FORCED) {
        code = o.forced_symmetry;
    } else if (o.forced_symmetry == SYM_FORCE_OWN) {
        o.forced_symmetry = code;
    } else if (colouring_breaks_symmetry()) {
        return;
    }

    const ParamZero zero = parameter_tests();
    // With arbitrary precision the axes are placed from the big corners.
    const Axis xaxis = geom.arbitrary ? big_axis(BIG_YYMAX, BIG_YYMIN, image.height, use_list)
                                      : find_axis(geom.yymax, geom.yymin, image.height, use_list);
    const Axis yaxis = geom.arbitrary ? big_axis(BIG_XXMIN, BIG_XXMAX, image.width, use_list)
                                      : find_axis(geom.xxmin, geom.xxmax, image.width, use_list);
    const bool basin = is_basin_type();

    // A split that ends with no mirroring plotter leaves the whole work to be computed.
    auto no_mirroring = [&]() {
        c.compute_row_limit = c.yystop;
        c.compute_col_limit = c.xxstop;
        c.work_sym &= ~(XSPLIT_APPLIED | YSPLIT_APPLIED);
    };

    switch (code) {
    case XAXIS_NOPARM: if (!zero.all) return; [[fallthrough]];
    case XAXIS_NOREAL: if (code == XAXIS_NOREAL && !zero.no_real) return; [[fallthrough]];
    case XAXIS_NOIMAG: if (code == XAXIS_NOIMAG && !zero.no_imag) return; [[fallthrough]];
    case XAXIS:
        if (split(xaxis, true, use_list)) c.symmetry_plot = basin ? plot_xaxis_basin : plot_xaxis;
        break;
    case YAXIS_NOPARM: if (!zero.all) return; [[fallthrough]];
    case YAXIS:
        if (split(yaxis, false, use_list)) c.symmetry_plot = plot_yaxis;
        break;
    case XYAXIS_NOPARM: if (!zero.all) return; [[fallthrough]];
    case XYAXIS: {
        const bool x = split(xaxis, true, use_list);
        const bool y = split(yaxis, false, use_list);
        if (x && y) c.symmetry_plot = basin ? plot_xyaxis_basin : plot_xyaxis;
        else if (x) c.symmetry_plot = basin ? plot_xaxis_basin : plot_xaxis;
        else if (y && !basin) c.symmetry_plot = plot_yaxis;
        else no_mirroring();
        break;
    }
    case PI_SYM_NOPARM: if (!zero.all) return; [[fallthrough]];
    case PI_SYM:
        if (geom.xxmax - geom.xxmin >= QUARTER_PI && !(inversion && o.forced_symmetry == SYM_NOT_FORCED)) {
            c.pi_period = (int)std::lround(PI / (geom.xxmax - geom.xxmin) * image.width);
            if (c.pi_period < 1) c.pi_period = 1;
            const int period_limit = c.xxstart + c.pi_period - 1;
            // Both halves mirrored: one period of the upper half is computed.
            if (split(xaxis, true, use_list) && split(yaxis, false, use_list)) {
                c.compute_col_limit = period_limit < c.xxstop ? period_limit : c.xxstop;
                if (zero.all) {
                    const int middle = (c.xxstart + c.xxstop) / 2;
                    if (c.compute_col_limit > middle) c.compute_col_limit = middle;
                    c.symmetry_plot = plot_pi_origin;
                } else {
                    c.symmetry_plot = plot_pi_xaxis;
                }
            } else {
                no_mirroring();
                c.compute_col_limit = period_limit < c.xxstop ? period_limit : c.xxstop;
                c.symmetry_plot = plot_pi;
            }
            break;
        }
        [[fallthrough]];
    case ORIGIN_NOPARM: if (code == ORIGIN_NOPARM && !zero.all) return; [[fallthrough]];
    case ORIGIN:
        if (split(xaxis, true, use_list) && split(yaxis, false, use_list)) {
            c.compute_col_limit = c.xxstop;
            c.symmetry_plot = plot_origin;
        } else {
            no_mirroring();
        }
        break;
    default:
        return;
    }
    if (c.work_sym & (XSPLIT_APPLIED | YSPLIT_APPLIED)) c.symmetry_active = false;
}

}  // namespace engine
