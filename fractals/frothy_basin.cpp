// The frothy basin calculator: capture of each pixel's orbit by the attracting cycles on the
// top segment and the two segments of slope +-sqrt(3), in floating point and in 28-bit fixed
// point, its colour rules by colour count, and the palettes it brings.
#include "fractals/frothy_basin.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/calc.h"
#include "engine/colouring.h"
#include "engine/events.h"
#include "engine/geometry.h"
#include "engine/image.h"
#include "engine/messages.h"
#include "engine/palette_loader.h"
#include "engine/releases.h"
#include "engine/settings.h"
#include "fractals/escape_state.h"
#include "fractals/function_table.h"

namespace fractals {

using namespace engine;
using escape_math::whole;

// Iterates a quadratic map for a pixel until the orbit escapes, runs out of iterations or lands on
// one of three lines inside a capturing interval. Set-up must run first: it fills the shared block
// below with the interval ends, in floating point and fixed point, and the shade count. Both pixel
// routines share the same opening, capture test and finish, and differ only in their arithmetic.
// The finish turns the attractor number and iteration count into a colour. The step and start
// routines at the end run the map without any capture test.
FrothyData* frothy = nullptr;
// Consulted only while no block exists, so it has no effect on a set-up that reuses one.
bool frothy_simulate_no_memory = false;

constexpr double SQRT3 = 1.7320508075688772;
constexpr double HALF_SQRT3 = 0.8660254037844386;
constexpr double CLOSENESS = 1e-6;
// Leaves three integer bits and a sign in 32 bits, so values run from -8 to just below 8.
constexpr int FROTHY_SHIFT = 28;
constexpr int32_t CLOSENESS_FIXED = 268;         // 1e-6 with 28 fraction bits
constexpr int32_t SQRT3_FIXED = 464943848;
constexpr double MIN_ESCAPE_LIMIT = 7;

void free_frothy_data() {
    delete frothy;
    // The null pointer makes the next set-up allocate again and makes the pixel routines return 0.
    frothy = nullptr;
}

static int32_t fixed28(double v) { return (int32_t)(v * (double)(1 << FROTHY_SHIFT)); }

int frothy_setup() {
    if (!frothy) {
        frothy = frothy_simulate_no_memory ? nullptr : new (std::nothrow) FrothyData;
        if (!frothy) {
            stop_message(0, "Sorry, not enough memory to run the frothybasin fractal type");
            return 0;
        }
    }
    FrothyData& f = *frothy;
    double* p = fractal_opts.params;
    if (fractal_opts.image_release > LAST_OLD_FROTHY) {
        // Parameters are normalised in place: anything but 2 means one application of the map, and
        // any nonzero second value means alternate shading.
        if (p[0] != 2) p[0] = 1;
        f.twice = p[0] == 2;
        if (p[1] != 0) p[1] = 1;
        f.alternate = (int)p[1];
        f.a = p[2];
        if (std::fabs(f.a) > FROTHY_BIG_A) f.attractors = f.twice ? 3 : 2;
        else f.attractors = f.twice ? 6 : 3;
        f.half_a = f.a / 2;
        const double a2 = 0.75 * f.a * f.a;
        // On the line y = a/2 the map keeps y and reduces to x -> x^2 - x - 0.75a^2. Its minimum,
        // at x = 1/2, is -0.25 - 0.75a^2, and the next three iterates give the other interval
        // ends. With a = 0 they are -0.25, 0.3125, -0.2148 and 0.2610, so in order of size they
        // run top[0], top[2], top[3], top[1].
        f.top[0] = -a2 - 0.25;
        for (int n = 1; n < 4; n++) f.top[n] = f.top[n - 1] * (f.top[n - 1] - 1) - a2;
        const double s = f.half_a * HALF_SQRT3;
        for (int n = 0; n < 4; n++) {
            // The x coordinates of the top points after turning by 120 degrees either way. The
            // factor -0.5 reverses their order, so left[1] and right[1] are the lower ends.
            f.left[n] = -0.5 * f.top[n] - s;
            f.right[n] = -0.5 * f.top[n] + s;
        }
    } else {
        const int mapping = whole(p[0]);
        f.twice = mapping == 2 || mapping == 6;
        f.alternate = whole(p[1]);
        // Images of these releases always use the built-in a below, so the parameter is cleared.
        p[2] = 0;
        f.attractors = f.twice ? 6 : 3;
        f.a = 1.02871376822;
        f.half_a = f.a / 2;
        // Entries 2 and 3 are equal in these tables, so the intervals have no uncaptured gap in
        // the middle.
        const double top[4] = {-1.0436890127, 1.33928675524, -0.33928675522, -0.33928675522};
        const double left[4] = {0.0763983781, -1.11508950586, -0.27580275066, -0.27580275066};
        const double right[4] = {0.9672906346, -0.22419724936, 0.61508950585, 0.61508950585};
        std::copy(top, top + 4, f.top);
        std::copy(left, left + 4, f.left);
        std::copy(right, right + 4, f.right);
    }
    // Colour 0 is kept for uncaptured points and the rest is split evenly: 256 colours give 85
    // shades for three attractors and 42 for six. Two attractors also get 85, as the divisor is at
    // least 3.
    f.shades = (image.colours - 1) / std::max(f.attractors, 3);
    if (calc.escape_limit < MIN_ESCAPE_LIMIT) calc.escape_limit = MIN_ESCAPE_LIMIT;

    if (run_opts.colour_state == 0 && image.colours >= 16) {
        const char* name = f.attractors == 6 ? (image.colours < 256 ? "froth616" : "froth6")
                                             : (image.colours < 256 ? "froth316" : "froth3");
        if (files::load_palette_file(name) == 0) {
            // Put back to 0 after the load, so that a later set-up still meets the condition above
            // and can load the palette for its own attractor count.
            run_opts.colour_state = 0;
            rebuild_display();
        }
    }
    // Converted last, once either branch has settled the floating values.
    f.la = fixed28(f.a), f.lhalf_a = fixed28(f.half_a);
    for (int n = 0; n < 4; n++) {
        f.ltop[n] = fixed28(f.top[n]);
        f.lleft[n] = fixed28(f.left[n]);
        f.lright[n] = fixed28(f.right[n]);
    }
    return 1;
}

// The colour the orbit display draws in.
static int orbit_colour() {
    if (frothy->attractors == 6 || image.colours < 16) return image.colours - 1;
    // The first shade of the third attractor's band, 171 with 256 colours.
    return 2 * frothy->shades + 1;
}

int frothy_colour(int attractor, int count) {
    if (attractor == 0) return 0;
    const FrothyData& f = *frothy;
    const int n = attractor;
    if (image.colours > 255) {
        // Alternate shading scales the count by the iteration limit, the plain kind stops at the
        // last shade. With 85 shades, count 100 and limit 1000 they give 8 and 85. The product is
        // formed in 64 bits to avoid overflow.
        int k = f.alternate ? (int)((long long)f.shades * count / calc.maxit) : std::min(count, f.shades);
        // Shade 0 would fall on the last colour of the previous attractor, or on colour 0 for the
        // first.
        if (k == 0) k = 1;
        return (n - 1) * f.shades + k;
    }
    if (image.colours >= 16) {
        // The share of the iteration limit used, in 65536ths. The steps below lie at about 4, 16,
        // 36 and 64 percent. Six attractors get two shades each, up to colour 12, and fewer get
        // five each, up to 15. For instance, count 100 of 1000 gives 6553, so level 2, and
        // attractor 2 gets colour 7.
        const long long q = (long long)count * 65536 / calc.maxit;
        if (f.attractors == 6) return 2 * n + (q <= 10485 ? 1 : 2) - 2;
        const int level = q <= 2621 ? 1 : q <= 10485 ? 2 : q <= 23592 ? 3 : q <= 41942 ? 4 : 5;
        return 5 * n + level - 5;
    }
    return n;
}

namespace {

// Capture by one of the segments, in whichever arithmetic: 0 when not (yet) captured.
template <typename T>
int captured(T x, bool on_top, bool on_right, bool on_left, const T* top, const T* right, const T* left) {
    const FrothyData& f = *frothy;
    // The merged cycles of |a| above the limit: 2 attractors, or 3 with the map twice. (Older
    // images keep 3 or 6 with an a just above the limit, and all of their attractors.)
    const bool big = f.attractors == 2 || (f.attractors == 3 && f.twice);
    if (on_top && top[0] <= x && x <= top[1]) {
        if (big || x <= top[2]) return 1;
        // Between the two inner ends the orbit is not captured yet and must go on.
        if (x < top[3]) return 0;
        // One application of the map swaps the two outer pieces, so they form one cycle. Applied
        // twice, it keeps a point in its own piece, and they count as two.
        return f.twice ? 2 : 1;
    }
    if (on_right && right[1] <= x && x <= right[0]) {
        // The map sends the right line to the left one and back. Applied once, a cycle therefore
        // visits both and they share a number; applied twice, they are separate.
        if (big) return f.twice ? 3 : 2;
        // The numbers must agree with the left branch: with a single application, the upper piece
        // here and the lower piece there are both 2, and the remaining two are both 3.
        if (x >= right[2]) return f.twice ? 4 : 2;
        if (x <= right[3]) return f.twice ? 6 : 3;
        return 0;
    }
    if (on_left && left[1] <= x && x <= left[0]) {
        if (big) return 2;
        if (x >= left[2]) return f.twice ? 5 : 3;
        if (x <= left[3]) return f.twice ? 3 : 2;
        return 0;
    }
    return 0;
}

// What follows every orbit: the orbit display erased, the poll countdown charged with the
// iterations, the colour written.
int finish_pixel(int attractor, int count) {
    if (orbit_display_on) erase_orbit();
    calc.raw_iter = count;
    calc.poll_countdown -= count;
    if (calc.poll_countdown < 1) {
        // An interrupt returns before the pixel is plotted and without reloading the countdown.
        if (check_interrupt() != 0) return -1;
        calc.poll_countdown = POLL_RELOAD;
    }
    const int colour = frothy_colour(attractor, count);
    calc.plot(calc.cur_col, calc.cur_row, colour);
    return colour;
}

// The pixel's plane point (through inversion when it is on).
Complex pixel_point() {
    Complex z = {pixel_x(calc.cur_col, calc.cur_row), pixel_y(calc.cur_col, calc.cur_row)};
    if (colouring.invert) z = invert_point(z);
    return z;
}

// Common start of both pixel routines: false when the pixel is done (result set).
bool begin_pixel(int& result) {
    if (check_interrupt() != 0) {
        result = -1;
        return false;
    }
    if (!frothy) {
        result = 0;
        return false;
    }
    reset_orbit_display();
    if (fractal_opts.showdot > 0) calc.plot(calc.cur_col, calc.cur_row, fractal_opts.showdot % image.colours);
    return true;
}

// Multiplying out (1 + ai) conj(z) gives x + ay for the real part and ax - y for the imaginary
// one, both subtracted from z^2.
Complex frothy_map(Complex z, double a) {
    return {z.x * z.x - z.y * z.y - a * z.y - z.x, 2 * z.x * z.y + z.y - a * z.x};
}

}  // namespace

int frothy_pixel() {
    int result = 0;
    if (!begin_pixel(result)) return result;
    const FrothyData& f = *frothy;
    Complex z = pixel_point();
    int count = 0, attractor = 0;
    while (true) {
        // Tested before the map, so a start point already outside the limit ends with count 0 and
        // colour 0.
        if (z.x * z.x + z.y * z.y >= calc.escape_limit || count >= calc.maxit) break;
        z = frothy_map(z, f.a);
        if (f.twice) z = frothy_map(z, f.a);
        // Counts steps, not applications: with the map applied twice, one step is still one
        // iteration.
        count++;
        if (orbit_display_on) {
            if (poll_events(false) != 0) break;
            draw_orbit_point(z.x, z.y, orbit_colour());
        }
        // The lines are y = a/2, y = sqrt(3)x - a and y = -sqrt(3)x - a. The chained conditions
        // let at most one flag be true, even where two lines cross.
        const bool on_top = std::fabs(f.half_a - z.y) < CLOSENESS;
        const bool on_right = !on_top && std::fabs(SQRT3 * z.x - f.a - z.y) < CLOSENESS;
        const bool on_left = !on_top && !on_right && std::fabs(f.a + SQRT3 * z.x + z.y) < CLOSENESS;
        attractor = captured(z.x, on_top, on_right, on_left, f.top, f.right, f.left);
        if (attractor) break;
    }
    return finish_pixel(attractor, count);
}

namespace {

int32_t mul28(int32_t a, int32_t b) { return fixed_mul(a, b, FROTHY_SHIFT); }

// One map in fixed point; sets the overflow flag when a value leaves the 32-bit range.
void frothy_map_fixed(int32_t& x, int32_t& y, int32_t a) {
    // Summed in 64 bits so that a result too large for 32 bits can be seen. Both parts are
    // computed before either is stored, because each needs the old x and y.
    const int64_t nx = (int64_t)mul28(x, x) - mul28(y, y) - mul28(a, y) - x;
    const int64_t ny = 2 * (int64_t)mul28(x, y) + y - mul28(a, x);
    if (nx > INT32_MAX || nx < INT32_MIN || ny > INT32_MAX || ny < INT32_MIN) calc.overflow = true;
    x = (int32_t)nx, y = (int32_t)ny;
}

int64_t abs64(int64_t v) { return v < 0 ? -v : v; }

}  // namespace

int frothy_pixel_fixed() {
    int result = 0;
    if (!begin_pixel(result)) return result;
    const FrothyData& f = *frothy;
    const Complex start = pixel_point();
    int32_t x = fixed28(start.x), y = fixed28(start.y);
    const int64_t limit = (int64_t)(calc.escape_limit * (double)(1 << FROTHY_SHIFT));
    // A flag left from earlier work would end the orbit before its first step.
    calc.overflow = false;
    int count = 0, attractor = 0;
    while (true) {
        // The second bound caps the magnitude just below 8, however large the escape limit is. The
        // smallest limit, 7, is 1879048192 in this format and still fits.
        const int64_t magnitude = (((int64_t)x * x) >> FROTHY_SHIFT) + (((int64_t)y * y) >> FROTHY_SHIFT);
        if (calc.overflow || magnitude >= limit || magnitude > INT32_MAX || count >= calc.maxit) break;
        frothy_map_fixed(x, y, f.la);
        if (f.twice) frothy_map_fixed(x, y, f.la);
        count++;
        // Checked before the values are drawn or tested, since an overflowing step stores only the
        // low 32 bits.
        if (calc.overflow) break;
        if (orbit_display_on) {
            if (poll_events(false) != 0) break;
            draw_orbit_point(x / (double)(1 << FROTHY_SHIFT), y / (double)(1 << FROTHY_SHIFT), orbit_colour());
        }
        const int64_t sx = ((int64_t)SQRT3_FIXED * x) >> FROTHY_SHIFT;
        const bool on_top = abs64((int64_t)f.lhalf_a - y) < CLOSENESS_FIXED;
        const bool on_right = !on_top && abs64(sx - f.la - y) < CLOSENESS_FIXED;
        const bool on_left = !on_top && !on_right && abs64(f.la + sx + y) < CLOSENESS_FIXED;
        attractor = captured(x, on_top, on_right, on_left, f.ltop, f.lright, f.lleft);
        if (attractor) break;
    }
    // Overflow counts as escape here, so the flag is not passed on to the caller.
    calc.overflow = false;
    return finish_pixel(attractor, count);
}

// The escape-time form of the map, for the record's orbit-step column.
int frothy_step() {
    // Without the data block the step takes a from the parameters and applies the map once.
    const double a = frothy ? frothy->a : fractal_opts.params[2];
    calc.z_new = frothy_map(calc.z_old, a);
    if (frothy && frothy->twice) calc.z_new = frothy_map(calc.z_new, a);
    calc.z_re_sq = calc.z_new.x * calc.z_new.x;
    calc.z_im_sq = calc.z_new.y * calc.z_new.y;
    calc.z_magnitude = calc.z_re_sq + calc.z_im_sq;
    // On escape z_old is left at the previous point, while z_new and the squares hold the escaped
    // one.
    if (calc.z_magnitude >= calc.escape_limit) return 1;
    calc.z_old = calc.z_new;
    return 0;
}

int frothy_step_fixed() { return frothy_step(); }

int frothy_start() {
    calc.z_old = calc.pixel_c;
    calc.z_re_sq = calc.z_old.x * calc.z_old.x;
    calc.z_im_sq = calc.z_old.y * calc.z_old.y;
    return 1;
}

int frothy_start_fixed() { return frothy_start(); }

}  // namespace fractals
