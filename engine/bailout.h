// The bailout tests: escape_limit compared with a measure of z_new. Each stores the squares
// and the magnitude and, when the point has not escaped, copies z_new into z_old.
#pragma once

#include <cmath>

namespace engine {

int bailout_mod();
int bailout_real();
int bailout_imag();
int bailout_or();
int bailout_and();
int bailout_manh();
int bailout_manr();

// Choose calc.bailout_test from the "bailoutest" value (anything but 1..6 means "mod").
void select_bailout_test();
// The bailout test names in number order ("mod", "real", ...).
extern const char* const bailout_test_names[7];

// The tests on any orbit state with the fields of Calc they use (z_new, z_old, z_re_sq,
// z_im_sq, z_magnitude, escape_limit): the routines above run them on calc, the specialised
// standard loops on the copy they keep in locals.
namespace bailout_on {

template <class S> inline void store_squares(S& s) {
    s.z_re_sq = s.z_new.x * s.z_new.x;
    s.z_im_sq = s.z_new.y * s.z_new.y;
    s.z_magnitude = s.z_re_sq + s.z_im_sq;
}

template <class S> inline int finish(S& s, bool escaped) {
    if (!escaped) s.z_old = s.z_new;
    return escaped ? 1 : 0;
}

template <class S> inline int mod(S& s) {
    store_squares(s);
    return finish(s, s.z_magnitude >= s.escape_limit);
}

template <class S> inline int real(S& s) {
    store_squares(s);
    return finish(s, s.z_re_sq >= s.escape_limit);
}

template <class S> inline int imag(S& s) {
    store_squares(s);
    return finish(s, s.z_im_sq >= s.escape_limit);
}

template <class S> inline int either(S& s) {
    store_squares(s);
    return finish(s, s.z_re_sq >= s.escape_limit || s.z_im_sq >= s.escape_limit);
}

template <class S> inline int both(S& s) {
    store_squares(s);
    return finish(s, s.z_re_sq >= s.escape_limit && s.z_im_sq >= s.escape_limit);
}

template <class S> inline int manh(S& s) {
    store_squares(s);
    double m = std::fabs(s.z_new.x) + std::fabs(s.z_new.y);
    return finish(s, m * m >= s.escape_limit);
}

template <class S> inline int manr(S& s) {
    store_squares(s);
    double m = s.z_new.x + s.z_new.y;
    return finish(s, m * m >= s.escape_limit);
}

}  // namespace bailout_on

// The tests as types, one per "bailoutest" number, for loops built per test: Test::run(s).
struct BailoutMod { template <class S> static int run(S& s) { return bailout_on::mod(s); } };
struct BailoutReal { template <class S> static int run(S& s) { return bailout_on::real(s); } };
struct BailoutImag { template <class S> static int run(S& s) { return bailout_on::imag(s); } };
struct BailoutOr { template <class S> static int run(S& s) { return bailout_on::either(s); } };
struct BailoutAnd { template <class S> static int run(S& s) { return bailout_on::both(s); } };
struct BailoutManh { template <class S> static int run(S& s) { return bailout_on::manh(s); } };
struct BailoutManr { template <class S> static int run(S& s) { return bailout_on::manr(s); } };

}  // namespace engine
