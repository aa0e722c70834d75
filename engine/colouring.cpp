// Colouring and pixel options: the escape limit, the periodicity schedule, the per-orbit
// bookkeeping of the inside and outside modes, and the colour of a finished orbit: inside and
// outside modes, potential, the distance estimator, biomorph and decomposition.
#include "engine/colouring.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <utility>

#include "engine/calc.h"
#include "engine/geometry.h"
#include "engine/image.h"
#include "engine/settings.h"
#include "engine/type_index.h"
#include "engine/type_table.h"
#include "engine/disk_video.h"

namespace engine {

// Decides the colour of a pixel from its finished orbit, and gathers during the orbit what the
// colouring modes need. The set-up functions run per image and write their results to `calc` and
// the shared `colouring`; set_escape_limit has to precede setup_distance_estimator, which reads
// and may raise that limit. For a pixel, start_orbit_record clears the thread's `orbit_record`,
// record_orbit_step and update_derivative feed it as the orbit advances, and pixel_colour turns it
// into a colour. pixel_colour tries potential first, then the inside modes, the distance estimator
// and the outside modes.
thread_local constinit OrbitRecord orbit_record;
ColouringImage colouring;

constexpr double DEGREES_PER_RADIAN = 57.29577951308232;
constexpr double SINGLE_MAX = 3.4028235e38;   // largest single-precision value
constexpr double SINGLE_MIN = 1.1754944e-38;  // smallest normal single-precision value

// Truncation toward zero that stays defined for values beyond the int range.
static int trunc_int(double v) {
    if (!(v == v)) return 0;
    if (v >= (double)INT_MAX) return INT_MAX;
    if (v <= (double)INT_MIN) return INT_MIN;
    return (int)v;
}

// The final orbit value: from the fixed-point orbit in integer mode.
static Complex final_z() {
    if (geom.floating) return calc.z_new;
    return {calc.lz_new_x / geom.fixed_scale, calc.lz_new_y / geom.fixed_scale};
}

// The first matching rule wins, so a potential bailout overrides the decomposition one, and that
// overrides the general bailout. The root is stored alongside because the biomorph test compares
// single coordinates with it: a biomorph image without other limits gets 100 and 10.
void set_escape_limit() {
    const FractalOptions& o = fractal_opts;
    double limit;
    if (current_type == T_JULIBROT || current_type == T_JULIBROT_FP)
        limit = 4;
    else if (o.potential_maxcolour != 0 && o.potential_bailout != 0)
        limit = o.potential_bailout;
    else if (o.decomp[0] != 0 && o.decomp[1] >= 1)
        limit = o.decomp[1];
    else if (o.bailout != 0)
        limit = (double)o.bailout;
    else if (o.biomorph != -1)
        limit = 100;
    else
        limit = current_record.default_bailout;
    calc.escape_limit = limit;
    calc.escape_limit_root = std::sqrt(limit);
}

void set_periodicity_schedule() {
    // The step stays 4 until maxit reaches 100000: 150 gives 4 and 9, one million gives 6 and 13.
    int step = (int)std::log10((double)calc.maxit);
    if (step < 4) step = 4;
    calc.period_save_step = step;
    calc.period_first_mask = 2 * step + 1;
    bool bof = fractal_opts.inside == INSIDE_BOF60 || fractal_opts.inside == INSIDE_BOF61;
    if (bof && fractal_opts.image_release < FIRST_NEW_BOF) calc.period_save_step = calc.period_first_mask = 1;
}

// ---------------------------------------------------------------------------------------------
// Distance estimator and inversion set-up

void setup_distance_estimator() {
    ColouringImage& ci = colouring;
    const FractalOptions& o = fractal_opts;
    const Geometry& g = geom;
    const bool res_given = o.distest_res[0] > 0 && o.distest_res[1] > 0;
    const double W = res_given ? o.distest_res[0] : image.width;
    const double H = res_given ? o.distest_res[1] : image.height;
    const double dx = (g.xxmax - g.xx3rd) / (W - 1), dy = (g.yymax - g.yy3rd) / (H - 1);
    const double dx2 = (g.xx3rd - g.xxmin) / (H - 1), dy2 = (g.yy3rd - g.yymin) / (W - 1);

    ci.dem_old = o.image_release < FIRST_NEW_DISTEST;
    ci.saved_escape_limit = calc.escape_limit;
    if ((o.distest != 1 || image.colours == 2) && calc.escape_limit < DEM_MIN_LIMIT) {
        calc.escape_limit = DEM_MIN_LIMIT;
        calc.escape_limit_root = std::sqrt(DEM_MIN_LIMIT);
    }
    // update_derivative adds 1 per step when this is set, the term that comes from differentiating
    // z^2 + c by c.
    ci.dem_plus_one = current_record.julia_link >= 0 || current_type == T_FORMULA ||
                      current_type == T_FORMULA_FP || ci.dem_old;

    // delta is a squared pixel step, so the width enters squared too. A width of 50 gives 0.25 *
    // delta, half a pixel; -10 gives delta / 1000000, a thousandth of a pixel.
    double delta = std::fmax(dx * dx + dy2 * dy2, dy * dy + dx2 * dx2);
    double w = o.distest_width == 0 ? 1 : o.distest_width;
    ci.dem_delta = w >= 1 ? delta * w * w / 10000 : delta / (w * w * 10000);
    // For an upright window this is the height plus the width scaled by H / W, divided by distest:
    // a 4 by 3 window at 800 by 600 with distest 2 gives (3 + 3) / 2 = 3.
    ci.dem_width = (std::sqrt((g.yy3rd - g.yymin) * (g.yy3rd - g.yymin) + (g.yymax - g.yymin) * (g.yymax - g.yymin)) +
                    std::sqrt((g.xx3rd - g.xxmin) * (g.xx3rd - g.xxmin) + (g.xxmax - g.xxmin) * (g.xxmax - g.xxmin)) *
                        H / W) /
                   o.distest;
    // Past this size of derivative the distance would fall below dem_delta, so update_derivative
    // can report it early. The older form bounds the squared length; the newer one is its square
    // root and bounds a single component.
    const double L = std::fmax(calc.escape_limit, DEM_MIN_LIMIT) + 3;
    const double lnL = std::log(L);
    ci.dem_too_big = ci.dem_old ? 4 * L * L * lnL * lnL / ci.dem_delta
                                : 2 * std::fabs(L) * std::fabs(lnL) / std::sqrt(ci.dem_delta);
}

// Rounded through a 15-significant-digit text form, as the values are shown and saved.
static double round15(double v) {
    char text[40];
    std::snprintf(text, sizeof text, "%.15g", v);
    return std::strtod(text, nullptr);
}

void setup_inversion() {
    ColouringImage& ci = colouring;
    const double* inv = fractal_opts.inversion;
    ci.invert = inv[0] != 0;
    if (!ci.invert) return;
    const Geometry& g = geom;
    const double width = std::fabs(g.xxmax - g.xxmin), height = std::fabs(g.yymax - g.yymin);
    ci.inv_radius = inv[0] == AUTO_INVERSION ? std::fmin(width, height) / 6 : inv[0];
    ci.inv_cx = inv[1];
    if (inv[1] == AUTO_INVERSION) {
        ci.inv_cx = (g.xxmin + g.xxmax) / 2;
        // A centre within one percent of the window size of zero snaps to it: x from -2.01 to 1.99
        // has centre -0.01 against a limit of 0.04.
        if (std::fabs(ci.inv_cx) < width / 100) ci.inv_cx = 0;
    }
    ci.inv_cy = inv[2];
    if (inv[2] == AUTO_INVERSION) {
        ci.inv_cy = (g.yymin + g.yymax) / 2;
        if (std::fabs(ci.inv_cy) < height / 100) ci.inv_cy = 0;
    }
    ci.inv_radius = round15(ci.inv_radius);
    ci.inv_cx = round15(ci.inv_cx);
    ci.inv_cy = round15(ci.inv_cy);
}

// Moves z along its ray from the centre to distance inv_radius / d, where d is its old distance:
// with radius 0.5, distance 2 becomes 0.25. Near the centre a fixed large factor avoids dividing
// by zero, and the centre itself maps to itself.
Complex invert_point(Complex z) {
    const ColouringImage& ci = colouring;
    if (!ci.invert) return z;
    const double dx = z.x - ci.inv_cx, dy = z.y - ci.inv_cy;
    const double d2 = dx * dx + dy * dy;
    const double factor = d2 > SINGLE_MIN ? ci.inv_radius / d2 : 3.4028234663852886e38;
    return {ci.inv_cx + dx * factor, ci.inv_cy + dy * factor};
}

// ---------------------------------------------------------------------------------------------
// Per-orbit bookkeeping

void start_orbit_record() {
    OrbitRecord& r = orbit_record;
    const FractalOptions& o = fractal_opts;
    if (o.inside == INSIDE_BOF60 || o.inside == INSIDE_BOF61) {
        calc.z_magnitude = 0;
        r.min_magnitude = 100000;
        r.min_index = 0;
    }
    r.eps_mark = 0;
    r.fmod_measure = 0;
    r.total_distance = 0;
    // The slots are compared after the orbit, so values left from a longer orbit must be cleared.
    if (o.inside == INSIDE_STARTRAIL)
        for (double& t : r.trail) t = 0;
    if (calc.distest_on) {
        r.deriv = {1, 0};
        calc.z_magnitude = 0;
        r.first_escaped = false;
        r.dem_overflow = false;
    }
}

// The measure of the chosen bailout test, for the fmod modes.
static double fmod_measure(Complex z) {
    const double x2 = z.x * z.x, y2 = z.y * z.y;
    if (fractal_opts.inside == INSIDE_FMOD && fractal_opts.image_release <= LAST_OLD_FMOD) return x2 + y2;
    // For z = (3, -4) the tests 1, 2, 3, 5 and 6 give 9, 16, 16, 49 and 1; any other gives 25.
    switch (fractal_opts.bailoutest) {
        case 1: return x2;
        case 2: return y2;
        case 3: return std::fmax(x2, y2);
        case 5: return (std::fabs(z.x) + std::fabs(z.y)) * (std::fabs(z.x) + std::fabs(z.y));
        case 6: return (z.x + z.y) * (z.x + z.y);
        default: return x2 + y2;
    }
}

// Works on the new orbit value, so it belongs after the step. The result is true only when the
// epsilon cross was hit, and eps_mark then makes pixel_colour treat the pixel as inside.
bool record_orbit_step() {
    Calc& c = calc;
    OrbitRecord& r = orbit_record;
    const FractalOptions& o = fractal_opts;
    const int inside = o.inside, outside = o.outside;
    Complex z = final_z();

    if (inside == INSIDE_STARTRAIL) {
        if (o.image_release > LAST_OLD_STARTRAIL) {
            // Clamping keeps the orbit finite, as this mode carries on after an escape. A NaN
            // becomes SINGLE_MAX, since fmin returns its other argument.
            z.x = std::fmax(-SINGLE_MAX, std::fmin(SINGLE_MAX, z.x));
            z.y = std::fmax(-SINGLE_MAX, std::fmin(SINGLE_MAX, z.y));
            c.z_new = z;
        }
        // An escape does not end the orbit: the next step starts from here.
        c.z_old = c.z_new;
        c.z_re_sq = c.z_new.x * c.z_new.x;
        c.z_im_sq = c.z_new.y * c.z_new.y;
        if (c.iter >= 1 && c.iter < TRAIL_SIZE) r.trail[c.iter - 1] = z.y / (z.x + 0.000001);
    } else if (inside == INSIDE_EPSCROSS) {
        const double p = std::fabs(o.proximity);
        const double x = geom.floating ? std::fabs(z.x) : std::fabs((double)c.lz_new_x);
        const double y = geom.floating ? std::fabs(z.y) : std::fabs((double)c.lz_new_y);
        // The integer orbit is compared in its own units, hence the scaled limit. x is tested
        // first, so a point close to both axes gets mark 1 or -1.
        const double limit = geom.floating ? p : p * geom.fixed_scale;
        if (x < limit)
            r.eps_mark = o.proximity > 0 ? 1 : -1;
        else if (y < limit)
            r.eps_mark = o.proximity > 0 ? 2 : -2;
        if (r.eps_mark != 0) return true;
    } else if (inside == INSIDE_BOF60 || inside == INSIDE_BOF61) {
        const bool old_magnitude = o.image_release < FIRST_NEW_BOF && c.z_magnitude != 0 &&
                                   (!(current_record.flags & BAILOUT_TEST) || current_type == T_FORMULA ||
                                    current_type == T_FORMULA_FP);
        const double mag = old_magnitude ? c.z_magnitude : z.x * z.x + z.y * z.y;
        if (mag < r.min_magnitude) {
            r.min_magnitude = mag;
            r.min_index = c.iter + 1;
        }
    }
    if (inside == INSIDE_FMOD || outside == OUTSIDE_FMOD) {
        const double m = fmod_measure(z);
        // The latest measure below proximity stays, not the smallest: with proximity 0.1, the
        // sequence 0.05, 0.5, 0.08 leaves 0.08.
        if (m < o.proximity) r.fmod_measure = m;
    }
    if (outside == OUTSIDE_TDIS) {
        r.total_distance += std::hypot(z.x - r.previous.x, z.y - r.previous.y);
        r.previous = z;
    }
    return false;
}

// Advances the derivative by d = 2 * z * d, plus 1 where dem_plus_one asks for it. It uses z_old,
// so the value the step started from must still be there. For z = (1, 1) and d = (1, 0) it gives
// (2, 2), or (3, 2) with the added 1. True means the derivative passed dem_too_big; images that
// fall between the two release limits skip that test.
bool update_derivative() {
    Calc& c = calc;
    OrbitRecord& r = orbit_record;
    const Complex z = c.z_old, d = r.deriv;
    Complex nd{2 * (z.x * d.x - z.y * d.y), 2 * (z.x * d.y + z.y * d.x)};
    if (colouring.dem_plus_one) nd.x += 1;
    r.deriv = nd;
    if (colouring.dem_old) return nd.x * nd.x + nd.y * nd.y > colouring.dem_too_big;
    if (fractal_opts.image_release > LAST_OLD_DISTEST_LIMIT) return std::fmax(std::fabs(nd.x), std::fabs(nd.y)) > colouring.dem_too_big;
    return false;
}

// ---------------------------------------------------------------------------------------------
// Colours of a finished orbit

// Without the colour table: inside_colour; `mapped` says whether the table may map the result.
static int raw_inside_colour(bool caught, bool* mapped) {
    const Calc& c = calc;
    const OrbitRecord& r = orbit_record;
    const FractalOptions& o = fractal_opts;
    *mapped = false;
    // A negative periodicity makes caught pixels visible, ahead of even a fixed inside colour.
    if (caught && c.periodicity < 0) return 7;
    if (o.inside >= 0) return o.inside;
    *mapped = true;
    const Complex z = final_z();
    switch (o.inside) {
        case INSIDE_PERIOD: return caught ? c.period_found : c.maxit;
        case INSIDE_ZMAG: {
            const double mag = geom.floating ? z.x * z.x + z.y * z.y : c.lz_magnitude / geom.fixed_scale;
            return trunc_int(mag * (c.maxit / 2) + 1);
        }
        case INSIDE_BOF60: return trunc_int(std::sqrt(r.min_magnitude) * 75);
        case INSIDE_BOF61: return r.min_index;
        case INSIDE_EPSCROSS:
            if (r.eps_mark == 1) return 2;
            if (r.eps_mark == 2) return 6;
            if (r.eps_mark < 0) return c.iter;
            return c.maxit;
        case INSIDE_STARTRAIL:
            // The first later slope within 0.05 of the first one gives the apparent cycle length:
            // slopes 0.2, 0.9, 0.21 return 2.
            for (int k = 1; k < TRAIL_SIZE; k++)
                if (std::fabs(r.trail[0] - r.trail[k]) < 0.05) return k;
            return 0;
        // Scales the range from 0 to proximity onto the colours: 256 colours, proximity 0.25 and
        // measure 0.125 give 128.
        case INSIDE_FMOD: return trunc_int(image.colours / o.proximity * r.fmod_measure);
        case INSIDE_ATAN: return trunc_int(std::fabs(std::atan2(z.y, z.x)) * DEGREES_PER_RADIAN);
        default: return c.maxit;
    }
}

int inside_colour(bool caught_by_periodicity) {
    bool mapped;
    int colour = raw_inside_colour(caught_by_periodicity, &mapped);
    return mapped ? map_colour(colour) : colour;
}

// An outside mode's value made a colour: below 1 or above maxit it becomes 0 (1 for newer images).
static int outside_in_range(double v) {
    // The test follows the truncation, so 0.9 and NaN count as out of range too.
    int colour = trunc_int(v);
    if (colour < 1 || colour > calc.maxit) colour = fractal_opts.image_release > LAST_OLD_OUTSIDE ? 1 : 0;
    return colour;
}

int outside_colour_at(int iter, Complex z) {
    double v;
    switch (fractal_opts.outside) {
        // The coordinate is truncated before the sum, not the sum after it.
        case OUTSIDE_REAL: v = iter + std::trunc(z.x) + 7; break;
        case OUTSIDE_IMAG: v = iter + std::trunc(z.y) + 7; break;
        case OUTSIDE_MULT: v = z.y != 0 ? iter * z.x / z.y : iter; break;
        case OUTSIDE_SUMM: v = iter + z.x + z.y; break;
        case OUTSIDE_ATAN: v = std::fabs(std::atan2(z.y, z.x)) * DEGREES_PER_RADIAN; break;
        default: return iter;
    }
    return outside_in_range(v);
}

int outside_colour() {
    const FractalOptions& o = fractal_opts;
    switch (o.outside) {
        case OUTSIDE_FMOD: return trunc_int(image.colours / o.proximity * orbit_record.fmod_measure);
        case OUTSIDE_TDIS: return outside_in_range(orbit_record.total_distance);
        default: return outside_colour_at(calc.iter, final_z());
    }
}

float fast_sqrt(float v) {
    if (!(v > 0)) return 0;
    // A first guess from the exponent, then six Newton steps.
    int e;
    float m = std::frexp(v, &e);
    float g = std::ldexp(0.5f + 0.5f * m, e / 2);
    for (int i = 0; i < 6; i++) g = 0.5f * (g + v / g);
    return g;
}

float fixed_log_over_power(int32_t magnitude, int shift, int p) {
    if (magnitude <= 0) return 0;
    // magnitude = m * 2^e with m in [sqrt(1/2), sqrt(2)); ln m from the atanh series.
    int e = 31 - __builtin_clz((unsigned)magnitude);
    double m = (double)magnitude / (double)(1u << e);
    if (m > 1.4142135623730951) {
        m /= 2;
        e++;
    }
    // Halving m above sqrt(2) keeps |t| under 0.172, where the series converges fast. For a
    // fixed-point 3, m = 0.75 and e = shift + 2, so ln is -0.2877 + 1.3863 = 1.0986.
    const double t = (m - 1) / (m + 1), t2 = t * t;
    const double ln_m = 2 * t * (1 + t2 * (1.0 / 3 + t2 * (1.0 / 5 + t2 * (1.0 / 7 + t2 / 9))));
    const double ln = ln_m + (e - shift) * 0.6931471805599453;
    return (float)std::ldexp(ln, -p);
}

int potential_colour(double magnitude, int iter) {
    const Calc& c = calc;
    const FractalOptions& o = fractal_opts;
    const int max_colour = o.potential_maxcolour;
    float pot;
    if (iter >= c.maxit) {
        pot = (float)(o.inside >= 0 ? o.inside : max_colour);
    } else {
        const int p = iter + 2;
        const bool fixed = !geom.floating && iter < 118;
        if (fixed)
            pot = c.lz_magnitude > (int32_t)geom.fixed_scale ? fixed_log_over_power(c.lz_magnitude, geom.fixed_shift, p) : 0;
        else
            pot = magnitude <= 1 ? 0.0f : (float)(std::log(magnitude) / std::ldexp(1.0, p));
        if (!(pot > (float)SINGLE_MIN)) pot = 0;
        if (pot > 0) {
            const float root = fixed ? fast_sqrt(pot) : std::sqrt(pot);
            // With max_colour 255, slope 2000 and pot 1/4096, root is 1/64 and pot becomes 255 -
            // 31.25 - 1 = 222.75: colour 222, fraction 192.
            pot = (float)max_colour - root * (float)o.potential_slope - 1.0f;
        } else {
            pot = (float)max_colour - 1.0f;
        }
        if (pot < 1) pot = 1;
    }
    int colour = trunc_int(pot);
    int fraction = trunc_int((pot - (float)colour) * 256);
    if (colour >= image.colours) {
        colour = image.colours - 1;
        fraction = 255;
    }
    if (colouring.potential_16bit) {
        files::write_disk(c.cur_col, c.cur_row, colour);
        // The fractions form a second plane under the image, so the disk image needs twice the
        // height in rows.
        files::write_disk(c.cur_col, c.cur_row + image.height, fraction);
    }
    return colour;
}

// Finds the angular sector of z without a trigonometric call. k collects one bit per fold, first
// the signs, then whether the point lay beyond the middle of the remaining wedge; the closing loop
// turns these bits into a sector number counted counter-clockwise from the positive x axis. With 8
// sectors, (-1, 2) gives k = binary 011 and sector 2, the wedge from 90 to 135 degrees.
int decomposition_colour(Complex z) {
    // Each doubling folds the remaining wedge about its middle; the constants are the
    // double-precision tangents, cosines and sines of the half angles.
    constexpr double tan22_5 = 0.41421356237309503, cos45 = 0.7071067811865476;
    constexpr double tan11_25 = 0.198912367379658, cos22_5 = 0.9238795325112867, sin22_5 = 0.3826834323650898;
    constexpr double tan5_625 = 0.09849140335716425, cos11_25 = 0.9807852804032304, sin11_25 = 0.19509032201612825;
    constexpr double tan2_8125 = 0.049126849769467254, cos5_625 = 0.9951847266721969, sin5_625 = 0.0980171403295606;
    constexpr double tan1_40625 = 0.024548622108925444;
    struct Fold { double tan_half, cos_rot, sin_rot; };
    static const Fold folds[] = {  // ORDER: 32, 64, 128 sectors
        {tan11_25, cos22_5, sin22_5}, {tan5_625, cos11_25, sin11_25}, {tan2_8125, cos5_625, sin5_625}};
    static_assert(std::size(folds) == 3);

    const int sectors = fractal_opts.decomp[0];
    double x = z.x, y = z.y;
    unsigned k = 2u * (y < 0) + (x < 0);
    int bits = 2;
    x = std::fabs(x);
    y = std::fabs(y);
    if (sectors >= 8) {
        k *= 2, bits++;
        if (x < y) {
            std::swap(x, y);
            k++;
        }
    }
    if (sectors >= 16) {
        k *= 2, bits++;
        if (x * tan22_5 < y) {
            // Mirrors the point about the 22.5 degree line: an angle a becomes 45 - a, so 30
            // becomes 15 and the next, narrower test applies to it.
            const double nx = (x + y) * cos45, ny = (x - y) * cos45;
            x = nx, y = ny;
            k++;
        }
    }
    for (int i = 0; i < 3; i++) {
        if (sectors < (32 << i)) break;
        k *= 2, bits++;
        if (x * folds[i].tan_half < y) {
            const double nx = x * folds[i].cos_rot + y * folds[i].sin_rot;
            const double ny = x * folds[i].sin_rot - y * folds[i].cos_rot;
            x = nx, y = ny;
            k++;
        }
    }
    if (sectors >= 256) {
        k *= 2, bits++;
        if (x * tan1_40625 < y) k++;
    }
    int sector = 0;
    for (int d = 1; d <= bits; d++)
        if ((k >> (d - 1)) & 1) sector = (1 << d) - sector - 1;
    if (sectors == 2) {
        // Newer images split by half-plane; older ones take the parity of the quadrant number, so
        // opposite quadrants share a colour. On two colours the extra 1 is added here because the
        // return below adds none.
        if (fractal_opts.image_release >= FIRST_NEW_DECOMP_SECTORS)
            sector = (z.y < 0 ? 1 : 0) + (image.colours == 2 ? 1 : 0);
        else
            sector &= 1;
    }
    return sectors < image.colours ? sector + 1 : sector;
}

// The distance estimator's colour of an escaped point; false when the normal outside
// colouring applies. *boundary is set for a point on the boundary.
static bool distance_colour(int* colour, bool* boundary) {
    Calc& c = calc;
    const OrbitRecord& r = orbit_record;
    const FractalOptions& o = fractal_opts;
    const double mag = c.z_new.x * c.z_new.x + c.z_new.y * c.z_new.y;
    const double dmag = r.deriv.x * r.deriv.x + r.deriv.y * r.deriv.y;
    double dist = 0;
    // dist is a squared estimate, on the scale of dem_delta. It stays 0 at the origin, on
    // derivative overflow or for a zero derivative, and 0 then counts as the boundary.
    if (mag != 0 && !r.dem_overflow && dmag > 0) {
        const double l = std::log(mag);
        dist = mag * l * l / dmag;
    }
    *boundary = false;
    if (dist < colouring.dem_delta) {
        *boundary = true;
        return true;
    }
    if (image.colours == 2) {
        *colour = o.inside == 0 ? 1 : 0;
        return true;
    }
    if (o.distest >= 2) {
        double v;
        if (o.olddemmcolors)
            v = std::sqrt(std::sqrt(dist) / colouring.dem_width + 1);
        else if (colouring.dem_old)
            v = std::sqrt(dist / colouring.dem_width + 1);
        else
            v = dist / colouring.dem_width + 1;
        *colour = trunc_int(v);
        if (*colour < 0) *colour = 0;
        return true;
    }
    // Puts calc back to the first escape, so that the outside colouring done by the caller
    // afterwards sees that count and point.
    if (o.distest == 1 && colouring.dem_old && r.first_escaped) {
        c.iter = r.first_escape_iter;
        c.z_new = r.first_escape_z;
    }
    return false;
}

int pixel_colour(bool caught) {
    Calc& c = calc;
    const FractalOptions& o = fractal_opts;
    const bool crossed = o.inside == INSIDE_EPSCROSS && orbit_record.eps_mark != 0;

    if (c.potential_on) {
        const Complex z = c.z_new;
        c.z_magnitude = z.x * z.x + z.y * z.y;
        return map_colour(potential_colour(c.z_magnitude, crossed ? c.maxit : c.iter));
    }
    if (c.iter >= c.maxit || crossed) return inside_colour(caught);

    if (c.distest_on) {
        int colour;
        bool boundary;
        if (distance_colour(&colour, &boundary)) {
            if (!boundary) return colour;
            // A negative distest names the boundary colour: -5 paints it with 5.
            return o.distest < 0 ? -o.distest : inside_colour(false);
        }
    }
    int colour = o.outside < OUTSIDE_ITER ? outside_colour() : c.iter;
    // Read after distance_colour, which may have replaced z_new.
    const Complex z = final_z();
    if (o.biomorph != -1 && o.decomp[0] == 0) {
        if (geom.floating) {
            // One small coordinate is enough: with root 10, the point (3, 40) takes the biomorph
            // colour.
            if (std::fabs(z.x) < c.escape_limit_root || std::fabs(z.y) < c.escape_limit_root) colour = o.biomorph;
        } else {
            const int32_t root = to_fixed(c.escape_limit_root);
            if (std::labs(c.lz_new_x) < root || std::labs(c.lz_new_y) < root) colour = o.biomorph;
        }
    } else if (o.decomp[0] >= 2) {
        colour = decomposition_colour(z);
    }
    // A fixed outside colour replaces biomorph and decomposition colours as well and skips the
    // table; a pixel caught by an attractor keeps its computed colour.
    if (o.outside >= 0 && !c.attracted) return o.outside;
    return map_colour(colour);
}

}  // namespace engine
