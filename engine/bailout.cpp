// The seven bailout tests on calc, and the choice of the one in use from "bailoutest".
#include "engine/bailout.h"

#include <iterator>

#include "engine/calc.h"
#include "engine/settings.h"

namespace engine {

const char* const bailout_test_names[7] = {"mod", "real", "imag", "or", "and", "manh", "manr"};

int bailout_mod() { return bailout_on::mod(calc); }
int bailout_real() { return bailout_on::real(calc); }
int bailout_imag() { return bailout_on::imag(calc); }
int bailout_or() { return bailout_on::either(calc); }
int bailout_and() { return bailout_on::both(calc); }
int bailout_manh() { return bailout_on::manh(calc); }
int bailout_manr() { return bailout_on::manr(calc); }

// ORDER: the "bailoutest" numbers 0..6.
static int (*const bailout_tests[])() = {bailout_mod, bailout_real, bailout_imag, bailout_or,
                                         bailout_and, bailout_manh, bailout_manr};
static_assert(std::size(bailout_tests) == std::size(bailout_test_names));

void select_bailout_test() {
    int n = fractal_opts.bailoutest;
    calc.bailout_test = (n >= 1 && n <= 6) ? bailout_tests[n] : bailout_mod;
}

}  // namespace engine
