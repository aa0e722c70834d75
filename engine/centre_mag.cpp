// Conversions between the corner form of a window and its centre-and-magnification form, the
// corner diagnostic, the calculation-time text and the two rounding operations.
#include "engine/centre_mag.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/debug_values.h"
#include "engine/geometry.h"
#include "engine/loop_state.h"
#include "engine/messages.h"
#include "engine/settings.h"

namespace files {

namespace {

constexpr double DEFAULT_ASPECT = 0.75;        // window height / width at factor 1
constexpr double DEG_TO_RAD = 0.017453292519943295;
constexpr double RAD_TO_DEG = 57.29577951308232;
constexpr double CHECK_LIMIT = 0.001;          // sum of squared corner differences allowed

struct Corners {
    double xxmin, xxmax, yymin, yymax, xx3rd, yy3rd;
};

Corners save_corners() {
    const engine::Geometry& g = engine::geom;
    return {g.xxmin, g.xxmax, g.yymin, g.yymax, g.xx3rd, g.yy3rd};
}

void restore_corners(const Corners& c) {
    engine::Geometry& g = engine::geom;
    g.xxmin = c.xxmin, g.xxmax = c.xxmax, g.yymin = c.yymin;
    g.yymax = c.yymax, g.xx3rd = c.xx3rd, g.yy3rd = c.yy3rd;
}

double squared_difference(const Corners& a, const Corners& b) {
    auto sq = [](double d) { return d * d; };
    return sq(a.xxmin - b.xxmin) + sq(a.xxmax - b.xxmax) + sq(a.yymin - b.yymin) +
           sq(a.yymax - b.yymax) + sq(a.xx3rd - b.xx3rd) + sq(a.yy3rd - b.yy3rd);
}

}  // namespace

CentreMag corners_to_centre() {
    const engine::Geometry& g = engine::geom;
    CentreMag cm;
    if (g.xx3rd == g.xxmin && g.yy3rd == g.yymin) {
        const double width = g.xxmax - g.xxmin, height = g.yymax - g.yymin;
        cm.x = (g.xxmin + g.xxmax) / 2;
        cm.y = (g.yymin + g.yymax) / 2;
        cm.magnification = 2.0L / height;
        cm.xmag_factor = height / (DEFAULT_ASPECT * width);
    } else {
        // The triangle of the bottom side (third corner to bottom-right) and the left side
        // (third corner to top-left); the diagonal closes it.
        const double tx1 = g.xxmax - g.xx3rd, ty1 = g.yymin - g.yy3rd;
        const double a2 = tx1 * tx1 + ty1 * ty1, a = std::sqrt(a2);
        cm.rotation = -std::atan2(ty1, tx1) * RAD_TO_DEG;
        const double tx2 = g.xxmin - g.xx3rd, ty2 = g.yymax - g.yy3rd;
        const double b2 = tx2 * tx2 + ty2 * ty2, b = std::sqrt(b2);
        const double dx = g.xxmax - g.xxmin, dy = g.yymax - g.yymin;
        const double c2 = dx * dx + dy * dy;
        const double angle = std::acos((a2 + b2 - c2) / (2 * a * b));
        cm.skew = 90 - angle * RAD_TO_DEG;
        cm.x = (g.xxmin + g.xxmax) * 0.5;
        cm.y = (g.yymin + g.yymax) * 0.5;
        const double height = b * std::sin(angle);
        cm.magnification = 2.0L / height;
        cm.xmag_factor = height / (DEFAULT_ASPECT * a);
        // A left-handed (mirrored) window is a negative factor.
        if (tx1 * ty2 - tx2 * ty1 < 0 && engine::run_opts.debugflag != engine::DEBUG_KEEP_MIRROR_SIGNS) {
            cm.skew = -cm.skew;
            cm.xmag_factor = -cm.xmag_factor;
            cm.magnification = -cm.magnification;
        }
    }
    if (cm.magnification < 0) {
        cm.magnification = -cm.magnification;
        cm.rotation += 180;
    }

    // Converting back must give the same window.
    const Corners saved = save_corners();
    centre_to_corners(cm);
    if (squared_difference(save_corners(), saved) > CHECK_LIMIT) show_corners("cvtcentermag problem");
    restore_corners(saved);
    return cm;
}

void centre_to_corners(const CentreMag& cm) {
    engine::Geometry& g = engine::geom;
    const double factor = cm.xmag_factor == 0 ? 1 : cm.xmag_factor;
    const double h = static_cast<double>(1.0L / cm.magnification);  // half height
    const double w = h / (factor * DEFAULT_ASPECT);                   // half width
    if (cm.rotation == 0 && cm.skew == 0) {
        g.xxmin = g.xx3rd = cm.x - w;
        g.xxmax = cm.x + w;
        g.yymin = g.yy3rd = cm.y - h;
        g.yymax = cm.y + h;
        return;
    }
    const double t = std::tan(cm.skew * DEG_TO_RAD);
    const double r = cm.rotation * DEG_TO_RAD;
    const double cos_r = std::cos(r), sin_r = std::sin(r);
    // Rotate a point given relative to the centre and put it back on the plane.
    auto place = [&](double x, double y, double& px, double& py) {
        px = x * cos_r + y * sin_r + cm.x;
        py = -x * sin_r + y * cos_r + cm.y;
    };
    place(-w + h * t, h, g.xxmin, g.yymax);    // top-left
    place(w - h * t, -h, g.xxmax, g.yymin);    // bottom-right
    place(-w - h * t, -h, g.xx3rd, g.yy3rd);   // bottom-left
}

void show_corners(const char* title) {
    const engine::Geometry& g = engine::geom;
    auto format = [&](char* out, size_t size) {
        return std::snprintf(out, size,
                             "%s\nxxmin= %.20f xxmax= %.20f\nyymin= %.20f yymax= %.20f\n"
                             "xx3rd= %.20f yy3rd= %.20f\ndelxx= %.20Lf delyy= %.20Lf\n"
                             "delx2= %.20Lf dely2= %.20Lf",
                             title, g.xxmin, g.xxmax, g.yymin, g.yymax, g.xx3rd, g.yy3rd,
                             static_cast<long double>(g.delxx), static_cast<long double>(g.delyy),
                             static_cast<long double>(g.delx2), static_cast<long double>(g.dely2));
    };
    // Huge corners print hundreds of digits: size the text first.
    const int length = format(nullptr, 0);
    if (length < 0) return;
    std::string text(static_cast<size_t>(length) + 1, '\0');
    format(text.data(), text.size());
    text.resize(static_cast<size_t>(length));
    if (engine::stop_message(0, text.c_str()) == -1) engine::end_of_run();
}

std::string format_calc_time(long hundredths) {
    // A negative count means the 32-bit count of hundredths has overflowed.
    if (hundredths < 0) return "A long time! (> 24.855 days)";
    char text[64];
    std::snprintf(text, sizeof text, "%3ld:%02ld:%02ld.%02ld", hundredths / 360000,
                  (hundredths % 360000) / 6000, (hundredths % 6000) / 100, hundredths % 100);
    return text;
}

double round_to_7_digits(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%-10.7g", value);
    return std::strtod(text, nullptr);
}

double round_to_15_digits(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%-1.15lg", value);
    return std::strtod(text, nullptr);
}

}  // namespace files
