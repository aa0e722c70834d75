// The bailout tests: escape_limit compared with a measure of z_new. Each stores the squares
// and the magnitude and, when the point has not escaped, copies z_new into z_old.
#pragma once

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

}  // namespace engine
