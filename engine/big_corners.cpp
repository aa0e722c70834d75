// The window's corners in big numbers: conversions to and from the double corners, the digits
// a window needs, and the centre form with big centres (the rest of it in doubles).
#include "engine/big_corners.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/debug_values.h"
#include "engine/geometry.h"
#include "engine/image.h"
#include "engine/loop_state.h"
#include "engine/settings.h"

namespace engine {

namespace {

// Height over width of a window whose factor is 1: 4 wide by 3 high gives 3 / (0.75 * 4) = 1.
constexpr double DEFAULT_ASPECT = 0.75;
constexpr double DEG_TO_RAD = 3.14159265358979323846 / 180.0;
constexpr double RAD_TO_DEG = 180.0 / 3.14159265358979323846;

// The double corners and parameters as they were when last taken from (or given to) the big
// ones: a double that differs since was set by someone else, and wins.
struct Synced {
    double corners[6] = {};
    double params[10] = {};
};
Synced synced;

void remember_sync();

// The order must stay that of the big corners from BIG_XXMIN on, since the loops below pair
// double_corner(i) with saved_bf(BIG_XXMIN + i). i must be 0 to 5.
double* double_corner(int i) {
    Geometry& g = geom;
    double* corners[6] = {&g.xxmin, &g.xxmax, &g.yymin, &g.yymax, &g.xx3rd, &g.yy3rd};
    return corners[i];
}

// Decimal logarithm of |a| for any exponent (a not zero).
double log10_abs(const_bf a) {
    std::uint8_t t[2100];
    bf_abs(t, a);
    // Scaled by its own exponent the number fits a double, and the powers of 256 taken out come
    // back as e times log10(256). Converted directly, 1e-400 would become 0 and have no logarithm.
    const int e = bf_exponent(t);
    bf_scale_256(t, -e);
    return std::log10(bf_to_double(t)) + e * 2.4082399653118496;
}

// The digit rule on a step: 1, plus one for every factor of 10 that takes it to 1 or more.
int digits_of_step(double log10_step) {
    int digits = 1;
    // A step of 0.004 has logarithm -2.4, which gives 1 + 3 = 4 digits. The 1e-12 keeps rounding
    // noise on an exact power of ten from adding a digit: 0.001 gives 4 too, not 5.
    if (log10_step < 0) digits += static_cast<int>(std::ceil(-log10_step - 1e-12));
    return digits < 3 ? 3 : digits;
}

void remember_sync() {
    for (int i = 0; i < 6; i++) synced.corners[i] = *double_corner(i);
    for (int i = 0; i < 10; i++) synced.params[i] = fractal_opts.params[i];
}

}  // namespace

void double_to_bf_decimal(bf_t r, double v) {
    if (!std::isfinite(v)) {
        double_to_bf(r, v);
        return;
    }
    char text[40];
    for (int digits = 15; digits <= 17; digits++) {
        std::snprintf(text, sizeof text, "%.*g", digits, v);
        if (std::strtod(text, nullptr) == v) break;
    }
    if (text_to_bf(r, text) != 0) double_to_bf(r, v);
}

int sync_big_corners() {
    if (!big_on()) return -1;
    // Corners are checked before parameters: a changed corner drops the big numbers altogether,
    // while a changed parameter replaces just its own big copy.
    for (int i = 0; i < 6; i++)
        if (*double_corner(i) != synced.corners[i]) {
            clear_precision();
            return -1;
        }
    for (int i = 0; i < 10; i++)
        if (fractal_opts.params[i] != synced.params[i]) double_to_bf_decimal(saved_bf(BIG_PARAM1 + i), fractal_opts.params[i]);
    remember_sync();
    return 0;
}

int double_corner_digits() {
    const Geometry& g = geom;
    // n pixels span n - 1 steps; a side of one pixel counts as one step, which avoids a division
    // by zero.
    const double w = image.width > 1 ? image.width - 1 : 1, h = image.height > 1 ? image.height - 1 : 1;
    const double xdel = (g.xxmax - g.xx3rd) / w, ydel2 = (g.yy3rd - g.yymin) / w;
    const double ydel = (g.yymax - g.yy3rd) / h, xdel2 = (g.xx3rd - g.xxmin) / h;
    const double del = std::fmin(std::fabs(xdel) + std::fabs(xdel2), std::fabs(ydel) + std::fabs(ydel2));
    if (del == 0 || !std::isfinite(del)) return -1;
    // A 4 by 3 window on 800 by 600 pixels has steps near 0.005, logarithm -2.3, hence 4 digits.
    return digits_of_step(std::log10(del));
}

int big_corner_digits(int width_steps, int height_steps) {
    if (!big_on()) return -1;
    const int mark = stack_mark();
    bf_t a = alloc_bf(), b = alloc_bf(), t = alloc_bf();
    // del1 = |xdel + xdel2|, del2 = |ydel + ydel2| with the differences in big floats.
    bf_sub(a, saved_bf(BIG_XXMAX), saved_bf(BIG_XX3RD));
    // The step counts are narrowed to 16 bits here and below, so both must lie in 1 to 65535.
    bf_div_int_in(a, static_cast<std::uint16_t>(width_steps));
    bf_sub(t, saved_bf(BIG_XX3RD), saved_bf(BIG_XXMIN));
    bf_div_int_in(t, static_cast<std::uint16_t>(height_steps));
    bf_add_in(a, t);
    bf_sub(b, saved_bf(BIG_YYMAX), saved_bf(BIG_YY3RD));
    bf_div_int_in(b, static_cast<std::uint16_t>(height_steps));
    bf_sub(t, saved_bf(BIG_YY3RD), saved_bf(BIG_YYMIN));
    bf_div_int_in(t, static_cast<std::uint16_t>(width_steps));
    bf_add_in(b, t);
    int digits = -1;
    if (bf_not_zero(a) || bf_not_zero(b)) {
        // A zero step gets 1e9, so that fmin picks the other one.
        double la = bf_not_zero(a) ? log10_abs(a) : 1e9, lb = bf_not_zero(b) ? log10_abs(b) : 1e9;
        digits = digits_of_step(std::fmin(la, lb));
        // The magnification 2 / height: its decimal exponent + 4.
        bf_sub(t, saved_bf(BIG_YYMAX), saved_bf(BIG_YYMIN));
        if (bf_not_zero(t)) {
            // A window 2e-20 high has magnification 1e20, exponent 20, and so gets at least 24
            // digits even if its pixel step asks for fewer.
            const double lmag = std::log10(2.0) - log10_abs(t);
            const int exponent = static_cast<int>(std::floor(lmag + 1e-12));
            if (digits < exponent + 4) digits = exponent + 4;
        }
    }
    stack_release(mark);
    return digits;
}

int corners_to_big() {
    const int digits = double_corner_digits();
    // A window without extent reports -1 and gets 3 digits. The precision is set before the
    // corners and parameters are converted, and a failure returns before that.
    if (set_precision_digits(digits < 3 ? 3 : digits) != 0) return -1;
    for (int i = 0; i < 6; i++) double_to_bf_decimal(saved_bf(BIG_XXMIN + i), *double_corner(i));
    for (int i = 0; i < 10; i++) double_to_bf_decimal(saved_bf(BIG_PARAM1 + i), fractal_opts.params[i]);
    remember_sync();
    loop.calc_state = CALC_CHANGED;
    return 0;
}

// Sets target to base + span * fraction, 0.5 being the middle. The double limits the accuracy
// relative to span, not to base, so points in a tiny window stay distinct.
void big_corner_at(bf_t target, const_bf base, const_bf span, double fraction) {
    const int mark = stack_mark();
    bf_t t = alloc_bf();
    double_to_bf(t, fraction);
    bf_mul(t, span, t);
    bf_add(target, base, t);
    stack_release(mark);
}

void big_corners_to_doubles() {
    if (!big_on()) return;
    for (int i = 0; i < 6; i++) *double_corner(i) = bf_to_double(saved_bf(BIG_XXMIN + i));
    // Without this the next sync_big_corners would take the rounded values for an outside change
    // and drop the precision.
    remember_sync();
}

// An upright window has its third corner at (xxmin, yymin). The big numbers are compared because
// corners that differ far down can round to the same double.
bool big_corners_rotated() {
    return bf_cmp(saved_bf(BIG_XXMIN), saved_bf(BIG_XX3RD)) != 0 || bf_cmp(saved_bf(BIG_YYMIN), saved_bf(BIG_YY3RD)) != 0;
}

// How far along the axis zero lies: from -1 to 3 it is 1/4 = 0.25. A result outside 0 to 1 means
// zero is not on the axis; an axis of no length gives -1.
double big_axis_fraction(int first, int last) {
    const int mark = stack_mark();
    bf_t d = alloc_bf(), q = alloc_bf();
    bf_sub(d, saved_bf(last), saved_bf(first));
    double f = -1;
    if (bf_not_zero(d)) {
        bf_div(q, saved_bf(first), d);
        f = -bf_to_double(q);
    }
    stack_release(mark);
    return f;
}

void corners_to_double() {
    if (big_on()) {
        big_corners_to_doubles();
        for (int i = 0; i < 10; i++) fractal_opts.params[i] = bf_to_double(saved_bf(BIG_PARAM1 + i));
    }
    // Comes last, because the values above are read from the big numbers.
    clear_precision();
}

}  // namespace engine

namespace files {

using namespace engine;

// cx and cy receive the centre in big numbers; cm holds it rounded to doubles. The caller
// allocates both beforehand, as the stack release at the end gives up whatever was taken after the
// mark.
CentreMag corners_to_centre_big(bf_t cx, bf_t cy) {
    CentreMag cm;
    const int mark = stack_mark();
    bf_t t = alloc_bf();
    // Subtracting before rounding keeps the sides of a tiny window whose corners would be equal as
    // doubles.
    auto diff = [&](int a, int b) {
        bf_sub(t, saved_bf(a), saved_bf(b));
        return static_cast<long double>(bf_to_long_double(t));
    };
    bf_sub(t, saved_bf(BIG_XX3RD), saved_bf(BIG_XXMIN));
    const bool x_same = !bf_not_zero(t);
    bf_sub(t, saved_bf(BIG_YY3RD), saved_bf(BIG_YYMIN));
    const bool y_same = !bf_not_zero(t);
    if (x_same && y_same) {
        const long double width = diff(BIG_XXMAX, BIG_XXMIN), height = diff(BIG_YYMAX, BIG_YYMIN);
        cm.magnification = 2.0L / height;
        cm.xmag_factor = static_cast<double>(height / (DEFAULT_ASPECT * width));
    } else {
        // a is the side from the third corner to (xxmax, yymin), b the side to (xxmin, yymax), and
        // c the diagonal joining their far ends.
        const long double tx1 = diff(BIG_XXMAX, BIG_XX3RD), ty1 = diff(BIG_YYMIN, BIG_YY3RD);
        const long double a2 = tx1 * tx1 + ty1 * ty1, a = std::sqrt(a2);
        cm.rotation = tx1 == 0 ? 0 : static_cast<double>(-std::atan2(ty1 / std::fabs(tx1), tx1 < 0 ? -1.0L : 1.0L) * RAD_TO_DEG);
        const long double tx2 = diff(BIG_XXMIN, BIG_XX3RD), ty2 = diff(BIG_YYMAX, BIG_YY3RD);
        const long double b2 = tx2 * tx2 + ty2 * ty2, b = std::sqrt(b2);
        const long double dx = diff(BIG_XXMAX, BIG_XXMIN), dy = diff(BIG_YYMAX, BIG_YYMIN);
        const long double c2 = dx * dx + dy * dy;
        // The law of cosines gives the angle at the third corner; a right angle means skew 0.
        const long double angle = std::acos((a2 + b2 - c2) / (2 * a * b));
        cm.skew = static_cast<double>(90 - angle * RAD_TO_DEG);
        const long double height = b * std::sin(angle);
        cm.magnification = 2.0L / height;
        cm.xmag_factor = static_cast<double>(height / (DEFAULT_ASPECT * a));
        // A left-handed (mirrored) window is a negative factor, as in the double form.
        if (tx1 * ty2 - tx2 * ty1 < 0 && engine::run_opts.debugflag != engine::DEBUG_KEEP_MIRROR_SIGNS) {
            cm.skew = -cm.skew;
            cm.xmag_factor = -cm.xmag_factor;
            cm.magnification = -cm.magnification;
        }
    }
    // A negative magnification equals a half turn. An upright window with yymin above yymax also
    // arrives here, through its negative height.
    if (cm.magnification < 0) {
        cm.magnification = -cm.magnification;
        cm.rotation += 180;
    }
    // The midpoint of a diagonal is the centre of a turned or skewed window too.
    bf_add(cx, saved_bf(BIG_XXMIN), saved_bf(BIG_XXMAX));
    bf_half_in(cx);
    bf_add(cy, saved_bf(BIG_YYMIN), saved_bf(BIG_YYMAX));
    bf_half_in(cy);
    cm.x = bf_to_double(cx);
    cm.y = bf_to_double(cy);
    stack_release(mark);
    return cm;
}

// The inverse of corners_to_centre_big. cx and cy must not be saved corners themselves, since
// those are overwritten while the centre is still being read. The double corners are left alone;
// big_corners_to_doubles brings them into line.
void centre_to_corners_big(const_bf cx, const_bf cy, const CentreMag& cm) {
    const int mark = stack_mark();
    bf_t t = alloc_bf();
    const long double factor = cm.xmag_factor == 0 ? 1 : cm.xmag_factor;
    // h and w are half sides: magnification 2/3 with factor 1 gives h = 1.5 and w = 2, a 4 by 3
    // window.
    const long double h = 1.0L / cm.magnification;
    const long double w = h / (factor * DEFAULT_ASPECT);
    auto set = [&](int index, const_bf centre, long double offset) {
        double_to_bf(t, static_cast<double>(offset));
        bf_add(saved_bf(index), centre, t);
    };
    if (cm.rotation == 0 && cm.skew == 0) {
        set(BIG_XXMIN, cx, -w);
        set(BIG_XX3RD, cx, -w);
        set(BIG_XXMAX, cx, w);
        set(BIG_YYMIN, cy, -h);
        set(BIG_YY3RD, cy, -h);
        set(BIG_YYMAX, cy, h);
    } else {
        const long double tk = std::tan(cm.skew * DEG_TO_RAD), r = cm.rotation * DEG_TO_RAD;
        const long double cos_r = std::cos(r), sin_r = std::sin(r);
        auto place = [&](long double x, long double y, int ix, int iy) {
            set(ix, cx, x * cos_r + y * sin_r);
            set(iy, cy, -x * sin_r + y * cos_r);
        };
        // Offsets from the centre before the turn: skew moves the top edge right by h * tk and the
        // bottom edge left by as much. The fourth corner follows from these three.
        place(-w + h * tk, h, BIG_XXMIN, BIG_YYMAX);
        place(w - h * tk, -h, BIG_XXMAX, BIG_YYMIN);
        place(-w - h * tk, -h, BIG_XX3RD, BIG_YY3RD);
    }
    stack_release(mark);
}

}  // namespace files
