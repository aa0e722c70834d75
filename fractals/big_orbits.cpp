// The escape-time routines in big numbers: the set-ups turn the big-float corners into steps,
// the starts compute the pixel's point from them, the steps iterate and test for escape (and
// for periodicity, which the double-precision loop cannot judge at these depths).
#include "fractals/big_orbits.h"

#include <cmath>
#include <cstdlib>
#include <iterator>

#include "engine/big_numbers.h"
#include "engine/big_vars.h"
#include "engine/calc.h"
#include "engine/colouring.h"
#include "engine/geometry.h"
#include "engine/image.h"
#include "engine/settings.h"
#include "engine/symmetry_codes.h"
#include "engine/type_index.h"

namespace fractals {

using namespace engine;

// ORDER: any; the list ends with type -1.
const BigVariant big_variants[] = {
    {T_JULIA_FP, BIG_FIXED, big_fixed_step, big_julia_start, big_fixed_setup},
    {T_MANDEL_FP, BIG_FIXED, big_fixed_step, big_mandel_start, big_fixed_setup},
    {T_JULZPOWER_FP, BIG_FLOAT, big_float_power_step, big_julzpower_start, big_float_setup},
    {T_MANZPOWER_FP, BIG_FLOAT, big_float_power_step, big_manzpower_start, big_float_setup},
    {-1, BIG_OFF, nullptr, nullptr, nullptr},
};

const BigVariant* big_variant(int type) {
    for (const BigVariant* v = big_variants; v->type >= 0; v++)
        if (v->type == type) return v;
    return nullptr;
}

namespace {

// Per image: the integer part of the escape limit, the bailout test, the power step's exponent.
struct BigOrbit {
    double limit = 4;             // floor(escape_limit): a measure at or above it has escaped
    int test = 0;                 // bailoutest 0..6
    int whole_power = 2;          // the exponent when it is a whole number and p4 is 0, else 0
    long fixed_range = 5;         // fixed point: |orbit parts| below it keep products in range
    // Periodicity, per pixel: the saved orbit value and when the next one is saved.
    bool periodicity = false;
    int check_mask = 0, save_countdown = 0, saved_iter = 0, check_from = 0;
};
BigOrbit orbit;

bool periodicity_wanted() {
    const int inside = fractal_opts.inside;
    return calc.periodicity != 0 && inside != INSIDE_ZMAG && inside != INSIDE_STARTRAIL;
}

void start_periodicity() {
    orbit.periodicity = periodicity_wanted();
    orbit.check_mask = fractal_opts.inside == INSIDE_PERIOD ? 16 : calc.period_first_mask;
    orbit.check_from = fractal_opts.inside == INSIDE_PERIOD ? (calc.maxit / 5) * 4 : orbit.check_mask;
    orbit.save_countdown = 1;
    orbit.saved_iter = 0;
}

// The driver loop goes on while iter < maxit: a caught orbit ends it as an inside point.
void caught() {
    calc.period_found = calc.iter - orbit.saved_iter;
    calc.iter = calc.maxit - 1;
}

void set_limit() {
    orbit.limit = std::floor(calc.escape_limit);
    orbit.test = fractal_opts.bailoutest >= 1 && fractal_opts.bailoutest <= 6 ? fractal_opts.bailoutest : 0;
}

// The pixel's point in the kind's numbers: x = xmin + col*delx + row*delx2,
// y = ymax - row*dely - col*dely2, with each product formed as (span * col) / (width - 1): the
// step's own rounding is not multiplied by the column.
void pixel_point_fixed(bn_t x, bn_t y) {
    BigVars& v = big_vars;
    const auto col = static_cast<std::int16_t>(calc.cur_col), row = static_cast<std::int16_t>(calc.cur_row);
    const auto w = static_cast<std::uint16_t>(image.width > 1 ? image.width - 1 : 1);
    const auto h = static_cast<std::uint16_t>(image.height > 1 ? image.height - 1 : 1);
    bn_t t = v.product[0];
    bn_mul_int(x, v.span_x, col);
    bn_div_int_in(x, w);
    bn_add_in(x, v.xmin);
    bn_mul_int(t, v.span_x2, row);
    bn_div_int_in(t, h);
    bn_add_in(x, t);
    bn_mul_int(y, v.span_y, row);
    bn_div_int_in(y, h);
    bn_sub(y, v.ymax, y);
    bn_mul_int(t, v.span_y2, col);
    bn_div_int_in(t, w);
    bn_sub_in(y, t);
}

void pixel_point_float(bf_t x, bf_t y) {
    BigVars& v = big_vars;
    const auto col = static_cast<std::int16_t>(calc.cur_col), row = static_cast<std::int16_t>(calc.cur_row);
    const auto w = static_cast<std::uint16_t>(image.width > 1 ? image.width - 1 : 1);
    const auto h = static_cast<std::uint16_t>(image.height > 1 ? image.height - 1 : 1);
    bf_t t = v.temp[0];
    bf_mul_int(x, v.span_x, col);
    bf_div_int_in(x, w);
    bf_add_in(x, v.xmin);
    bf_mul_int(t, v.span_x2, row);
    bf_div_int_in(t, h);
    bf_add_in(x, t);
    bf_mul_int(y, v.span_y, row);
    bf_div_int_in(y, h);
    bf_sub(y, v.ymax, y);
    bf_mul_int(t, v.span_y2, col);
    bf_div_int_in(t, w);
    bf_sub_in(y, t);
}

bool bof_start() {
    const FractalOptions& o = fractal_opts;
    return (o.inside == INSIDE_BOF60 || o.inside == INSIDE_BOF61) && o.nobof == 0;
}

// The doubles the colouring, the orbit display and the inside modes read.
void publish(Complex z, bool new_value) {
    if (new_value) calc.z_new = z;
    else calc.z_old = z;
    calc.z_re_sq = z.x * z.x;
    calc.z_im_sq = z.y * z.y;
    calc.z_magnitude = calc.z_re_sq + calc.z_im_sq;
}

void publish_fixed(bool new_value) { publish({bn_to_double(big_vars.z_x), bn_to_double(big_vars.z_y)}, new_value); }
void publish_float(bool new_value) { publish({bf_to_double(big_vars.z_x), bf_to_double(big_vars.z_y)}, new_value); }

// ---- The seven bailout tests, on the squares of the new z ---------------------------------

double measure_fixed() {
    BigVars& v = big_vars;
    bn_t t = v.product[1];
    switch (orbit.test) {
    case 1: return static_cast<double>(bn_int_part(v.sq_x));
    case 2: return static_cast<double>(bn_int_part(v.sq_y));
    case 3: return static_cast<double>(std::max(bn_int_part(v.sq_x), bn_int_part(v.sq_y)));
    case 4: return static_cast<double>(std::min(bn_int_part(v.sq_x), bn_int_part(v.sq_y)));
    case 5: {
        // |x| + |y| stays inside the integer part where its square would not: square it as a double.
        bn_t u = v.product[2];
        bn_abs(t, v.z_x);
        bn_abs(u, v.z_y);
        bn_add_in(t, u);
        const double m = bn_to_double(t);
        return std::floor(m * m);
    }
    case 6: {
        bn_add(t, v.z_x, v.z_y);
        const double m = bn_to_double(t);
        return std::floor(m * m);
    }
    default:
        bn_add(t, v.sq_x, v.sq_y);
        return static_cast<double>(bn_int_part(t));
    }
}

double measure_float() {
    BigVars& v = big_vars;
    bf_t t = v.temp[1];
    switch (orbit.test) {
    case 1: return std::floor(bf_to_double(v.sq_x));
    case 2: return std::floor(bf_to_double(v.sq_y));
    case 3: return std::floor(std::max(bf_to_double(v.sq_x), bf_to_double(v.sq_y)));
    case 4: return std::floor(std::min(bf_to_double(v.sq_x), bf_to_double(v.sq_y)));
    case 5: {
        bf_t u = v.temp[2];
        bf_abs(t, v.z_x);
        bf_abs(u, v.z_y);
        bf_add_in(t, u);
        bf_square(u, t);
        return std::floor(bf_to_double(u));
    }
    case 6:
        bf_add(t, v.z_x, v.z_y);
        bf_square(t, t);
        return std::floor(bf_to_double(t));
    default:
        bf_add(t, v.sq_x, v.sq_y);
        return std::floor(bf_to_double(t));
    }
}

}  // namespace

// ---- Per-image set-ups -------------------------------------------------------------------

int big_fixed_setup() {
    BigVars& v = big_vars;
    const int w = image.width > 1 ? image.width - 1 : 1, h = image.height > 1 ? image.height - 1 : 1;
    std::uint8_t* corners[6] = {v.xmin, v.xmax, v.ymin, v.ymax, v.x3rd, v.y3rd};
    for (int i = 0; i < 6; i++) bf_to_bn(corners[i], saved_bf(BIG_XXMIN + i));
    bn_sub(v.span_x, v.xmax, v.x3rd);
    bn_div_int(v.delx, v.span_x, static_cast<std::uint16_t>(w));
    bn_sub(v.span_x2, v.x3rd, v.xmin);
    bn_div_int(v.delx2, v.span_x2, static_cast<std::uint16_t>(h));
    bn_sub(v.span_y, v.ymax, v.y3rd);
    bn_div_int(v.dely, v.span_y, static_cast<std::uint16_t>(h));
    bn_sub(v.span_y2, v.y3rd, v.ymin);
    bn_div_int(v.dely2, v.span_y2, static_cast<std::uint16_t>(w));
    // Periodicity closeness: the largest step, halved |periodicity| times.
    bn_t t = v.product[0];
    bn_abs(v.close_enough, v.delx);
    for (bn_t s : {v.delx2, v.dely, v.dely2}) {
        bn_abs(t, s);
        if (bn_cmp(t, v.close_enough) > 0) bn_copy(v.close_enough, t);
    }
    for (int i = std::abs(calc.periodicity); i > 0 && bn_not_zero(v.close_enough); i--) bn_half_in(v.close_enough);
    bf_to_bn(v.param_x, saved_bf(BIG_PARAM1));
    bf_to_bn(v.param_y, saved_bf(BIG_PARAM1 + 1));
    set_limit();
    orbit.fixed_range = static_cast<long>(std::sqrt(std::ldexp(1.0, 8 * big.int_length - 1)) / 2);
    calc.pixel_routine = standard_pixel;
    calc.orbit_c = {bn_to_double(v.param_x), bn_to_double(v.param_y)};
    return 1;
}

int big_float_setup() {
    BigVars& v = big_vars;
    const int w = image.width > 1 ? image.width - 1 : 1, h = image.height > 1 ? image.height - 1 : 1;
    std::uint8_t* corners[6] = {v.xmin, v.xmax, v.ymin, v.ymax, v.x3rd, v.y3rd};
    for (int i = 0; i < 6; i++) bf_copy(corners[i], saved_bf(BIG_XXMIN + i));
    bf_sub(v.span_x, v.xmax, v.x3rd);
    bf_div_int(v.delx, v.span_x, static_cast<std::uint16_t>(w));
    bf_sub(v.span_x2, v.x3rd, v.xmin);
    bf_div_int(v.delx2, v.span_x2, static_cast<std::uint16_t>(h));
    bf_sub(v.span_y, v.ymax, v.y3rd);
    bf_div_int(v.dely, v.span_y, static_cast<std::uint16_t>(h));
    bf_sub(v.span_y2, v.y3rd, v.ymin);
    bf_div_int(v.dely2, v.span_y2, static_cast<std::uint16_t>(w));
    bf_t t = v.temp[0];
    bf_abs(v.close_enough, v.delx);
    for (bf_t s : {v.delx2, v.dely, v.dely2}) {
        bf_abs(t, s);
        if (bf_cmp(t, v.close_enough) > 0) bf_copy(v.close_enough, t);
    }
    for (int i = std::abs(calc.periodicity); i > 0; i--) bf_half_in(v.close_enough);
    bf_copy(v.param_x, saved_bf(BIG_PARAM1));
    bf_copy(v.param_y, saved_bf(BIG_PARAM1 + 1));
    // The power: a whole exponent without an imaginary part iterates by repeated products.
    const double p3 = fractal_opts.params[2], p4 = fractal_opts.params[3];
    const int n = static_cast<int>(p3);
    orbit.whole_power = (p4 == 0 && static_cast<double>(n) == p3 && n >= 1 && n <= 1024) ? n : 0;
    if (current_type == T_MANZPOWER_FP) {
        if (static_cast<double>(n) == p3 && (n & 1)) calc.symmetry_code = XAXIS_NOPARM;
        if (p4 != 0) calc.symmetry_code = NOSYM;
    } else {
        if ((n & 1) || p4 != 0 || static_cast<double>(n) != p3) calc.symmetry_code = NOSYM;
    }
    set_limit();
    calc.pixel_routine = standard_pixel;
    calc.orbit_c = {bf_to_double(v.param_x), bf_to_double(v.param_y)};
    return 1;
}

// ---- Per-pixel starts --------------------------------------------------------------------

int big_mandel_start() {
    BigVars& v = big_vars;
    pixel_point_fixed(v.c_x, v.c_y);
    if (bof_start()) {
        bn_copy(v.z_x, v.param_x);
        bn_copy(v.z_y, v.param_y);
        calc.iter = -1;
    } else {
        bn_add(v.z_x, v.c_x, v.param_x);
        bn_add(v.z_y, v.c_y, v.param_y);
    }
    bn_square(v.sq_x, v.z_x);
    bn_square(v.sq_y, v.z_y);
    calc.orbit_c = calc.pixel_c = {bn_to_double(v.c_x), bn_to_double(v.c_y)};
    publish_fixed(false);
    start_periodicity();
    return 1;
}

int big_julia_start() {
    BigVars& v = big_vars;
    pixel_point_fixed(v.z_x, v.z_y);
    bn_copy(v.c_x, v.param_x);
    bn_copy(v.c_y, v.param_y);
    bn_square(v.sq_x, v.z_x);
    bn_square(v.sq_y, v.z_y);
    calc.pixel_c = {bn_to_double(v.z_x), bn_to_double(v.z_y)};
    publish_fixed(false);
    start_periodicity();
    return 1;
}

int big_manzpower_start() {
    BigVars& v = big_vars;
    pixel_point_float(v.c_x, v.c_y);
    if (bof_start()) {
        bf_copy(v.z_x, v.param_x);
        bf_copy(v.z_y, v.param_y);
        calc.iter = -1;
    } else {
        bf_add(v.z_x, v.c_x, v.param_x);
        bf_add(v.z_y, v.c_y, v.param_y);
    }
    bf_square(v.sq_x, v.z_x);
    bf_square(v.sq_y, v.z_y);
    calc.orbit_c = calc.pixel_c = {bf_to_double(v.c_x), bf_to_double(v.c_y)};
    publish_float(false);
    start_periodicity();
    return 1;
}

int big_julzpower_start() {
    BigVars& v = big_vars;
    pixel_point_float(v.z_x, v.z_y);
    bf_copy(v.c_x, v.param_x);
    bf_copy(v.c_y, v.param_y);
    bf_square(v.sq_x, v.z_x);
    bf_square(v.sq_y, v.z_y);
    calc.pixel_c = {bf_to_double(v.z_x), bf_to_double(v.z_y)};
    publish_float(false);
    start_periodicity();
    return 1;
}

// ---- Orbit steps -------------------------------------------------------------------------

int big_fixed_step() {
    BigVars& v = big_vars;
    bn_t cross = v.product[0];
    // y' = 2xy + c.y (the product of the old parts, doubled); x' = x^2 - y^2 + c.x.
    bn_mul(cross, v.z_x, v.z_y);
    bn_double_in(cross);
    bn_add(v.z_y, cross, v.c_y);
    bn_sub(v.z_x, v.sq_x, v.sq_y);
    bn_add_in(v.z_x, v.c_x);
    // Beyond half the square root of the integer range the next squares or the doubled product
    // would not fit: the orbit ends there as escaped (only the "and" test and large bailouts
    // let an orbit grow that far without escaping).
    const long rx = bn_int_part(v.z_x), ry = bn_int_part(v.z_y);
    if (rx >= orbit.fixed_range || rx < -orbit.fixed_range || ry >= orbit.fixed_range || ry < -orbit.fixed_range) {
        publish_fixed(true);
        calc.overflow = true;
        return 1;
    }
    bn_square(v.sq_x, v.z_x);
    bn_square(v.sq_y, v.z_y);
    const bool escaped = measure_fixed() >= orbit.limit;
    publish_fixed(true);
    if (escaped) return 1;
    calc.z_old = calc.z_new;
    bn_copy(v.old_x, v.z_x);
    bn_copy(v.old_y, v.z_y);
    if (orbit.periodicity && calc.iter > orbit.check_from) {
        if ((calc.iter & orbit.check_mask) == 0) {
            bn_copy(v.saved_x, v.z_x);
            bn_copy(v.saved_y, v.z_y);
            orbit.saved_iter = calc.iter;
            if (--orbit.save_countdown == 0) {
                orbit.save_countdown = calc.period_save_step;
                orbit.check_mask = 2 * orbit.check_mask + 1;
            }
        } else {
            bn_t d = v.product[1];
            bn_sub(d, v.saved_x, v.z_x);
            bn_abs(d, d);
            if (bn_cmp(d, v.close_enough) < 0) {
                bn_sub(d, v.saved_y, v.z_y);
                bn_abs(d, d);
                if (bn_cmp(d, v.close_enough) < 0) caught();
            }
        }
    }
    return 0;
}

namespace {

// (x, y) = (x, y) * (a, b) in big floats.
void complex_mul_in(bf_t x, bf_t y, const_bf a, const_bf b, bf_t t1, bf_t t2, bf_t t3) {
    bf_mul(t1, x, a);
    bf_mul(t2, y, b);
    bf_mul(t3, x, b);
    bf_mul(y, y, a);
    bf_add_in(y, t3);
    bf_sub(x, t1, t2);
}

}  // namespace

int big_float_power_step() {
    BigVars& v = big_vars;
    bf_t* t = v.temp;
    if (!bf_not_zero(v.z_x) && !bf_not_zero(v.z_y)) {
        // 0 to any power is 0.
    } else if (orbit.whole_power > 0) {
        // z^n by squaring and multiplying, from the top bit of n down.
        bf_t rx = v.product[0], ry = v.product[1];
        bf_copy(rx, v.z_x);
        bf_copy(ry, v.z_y);
        int bit = 1;
        while ((bit << 1) <= orbit.whole_power) bit <<= 1;
        for (bit >>= 1; bit > 0; bit >>= 1) {
            complex_mul_in(rx, ry, rx, ry, t[3], t[4], t[5]);
            if (orbit.whole_power & bit) complex_mul_in(rx, ry, v.z_x, v.z_y, t[3], t[4], t[5]);
        }
        bf_copy(v.z_x, rx);
        bf_copy(v.z_y, ry);
    } else {
        bf_t wx = v.product[2], wy = v.product[3];
        double_to_bf(wx, fractal_opts.params[2]);
        double_to_bf(wy, fractal_opts.params[3]);
        bf_complex_power(v.z_x, v.z_y, v.z_x, v.z_y, wx, wy);
    }
    bf_add_in(v.z_x, v.c_x);
    bf_add_in(v.z_y, v.c_y);
    bf_square(v.sq_x, v.z_x);
    bf_square(v.sq_y, v.z_y);
    const bool escaped = measure_float() >= orbit.limit;
    publish_float(true);
    if (escaped) return 1;
    calc.z_old = calc.z_new;
    bf_copy(v.old_x, v.z_x);
    bf_copy(v.old_y, v.z_y);
    if (orbit.periodicity && calc.iter > orbit.check_from) {
        if ((calc.iter & orbit.check_mask) == 0) {
            bf_copy(v.saved_x, v.z_x);
            bf_copy(v.saved_y, v.z_y);
            orbit.saved_iter = calc.iter;
            if (--orbit.save_countdown == 0) {
                orbit.save_countdown = calc.period_save_step;
                orbit.check_mask = 2 * orbit.check_mask + 1;
            }
        } else {
            bf_t d = t[1];
            bf_sub(d, v.saved_x, v.z_x);
            bf_abs(d, d);
            if (bf_cmp(d, v.close_enough) < 0) {
                bf_sub(d, v.saved_y, v.z_y);
                bf_abs(d, d);
                if (bf_cmp(d, v.close_enough) < 0) caught();
            }
        }
    }
    return 0;
}

}  // namespace fractals
