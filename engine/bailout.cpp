// The seven bailout tests, and the choice of the one in use from "bailoutest".
#include "engine/bailout.h"

#include <cmath>
#include <iterator>

#include "engine/calc.h"
#include "engine/settings.h"

namespace engine {

const char* const bailout_test_names[7] = {"mod", "real", "imag", "or", "and", "manh", "manr"};

// Store the squares of z_new; on no escape, z_new becomes z_old.
static inline int finish_test(bool escaped) {
    if (!escaped) calc.z_old = calc.z_new;
    return escaped ? 1 : 0;
}

static inline void store_squares() {
    calc.z_re_sq = calc.z_new.x * calc.z_new.x;
    calc.z_im_sq = calc.z_new.y * calc.z_new.y;
    calc.z_magnitude = calc.z_re_sq + calc.z_im_sq;
}

int bailout_mod() {
    store_squares();
    return finish_test(calc.z_magnitude >= calc.escape_limit);
}

int bailout_real() {
    store_squares();
    return finish_test(calc.z_re_sq >= calc.escape_limit);
}

int bailout_imag() {
    store_squares();
    return finish_test(calc.z_im_sq >= calc.escape_limit);
}

int bailout_or() {
    store_squares();
    return finish_test(calc.z_re_sq >= calc.escape_limit || calc.z_im_sq >= calc.escape_limit);
}

int bailout_and() {
    store_squares();
    return finish_test(calc.z_re_sq >= calc.escape_limit && calc.z_im_sq >= calc.escape_limit);
}

int bailout_manh() {
    store_squares();
    double m = std::fabs(calc.z_new.x) + std::fabs(calc.z_new.y);
    return finish_test(m * m >= calc.escape_limit);
}

int bailout_manr() {
    store_squares();
    double m = calc.z_new.x + calc.z_new.y;
    return finish_test(m * m >= calc.escape_limit);
}

// ORDER: the "bailoutest" numbers 0..6.
static int (*const bailout_tests[])() = {bailout_mod, bailout_real, bailout_imag, bailout_or,
                                         bailout_and, bailout_manh, bailout_manr};
static_assert(std::size(bailout_tests) == std::size(bailout_test_names));

void select_bailout_test() {
    int n = fractal_opts.bailoutest;
    calc.bailout_test = (n >= 1 && n <= 6) ? bailout_tests[n] : bailout_mod;
}

}  // namespace engine
