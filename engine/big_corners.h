// The window in big numbers: switching the corners between doubles and big floats, the digits
// a window needs, and the centre-and-magnification form computed with big-number centres.
#pragma once

#include "engine/big_numbers.h"
#include "engine/centre_mag.h"

namespace engine {

// A double as the big float of its shortest decimal text that reads back as the same double:
// a value typed as 0.3 becomes 0.3, not the binary fraction nearest to it.
void double_to_bf_decimal(bf_t r, double v);
// Digits the double corners need at the current resolution (at least 3), -1 for an empty window.
int double_corner_digits();
// Digits the big corners need at the given resolution steps (width - 1, height - 1): the same
// rule on big-number differences; at least 3, and at least the magnification's exponent + 4.
int big_corner_digits(int width_steps, int height_steps);
// Precision for the double corners' digits at the current resolution, then the corners and the
// type parameters as big floats; calc_state becomes CALC_CHANGED. 0, or -1 (precision off).
int corners_to_big();
// The big corners and parameters back to doubles; arbitrary precision off.
void corners_to_double();
// The double corners as the nearest doubles of the big ones.
void big_corners_to_doubles();
// target = base + span * fraction, the fraction a double: how the zoom tools place new big
// corners, so that zooming goes on past what a double holds. target may be base.
void big_corner_at(bf_t target, const_bf base, const_bf span, double fraction);
// Before an image: when the double corners changed since they were last taken from the big ones
// (a reset, a new type's window, a zoom in doubles), the big ones are stale and precision goes
// off (-1); changed parameters are taken into their big forms. 0 while it stays on.
int sync_big_corners();
// Whether the big third corner differs from the first corner in either coordinate.
bool big_corners_rotated();
// -first / (last - first) of two big corners (BigSaved indices): where the axis through 0 lies
// between the first and the last pixel line, as a fraction; -1 when they are equal.
double big_axis_fraction(int first, int last);

}  // namespace engine

namespace files {

// The centre form of the big corners: centre in (cx, cy), the rest in doubles.
CentreMag corners_to_centre_big(engine::bf_t cx, engine::bf_t cy);
// The big corners from a big centre and the double magnification, factor, rotation and skew.
void centre_to_corners_big(engine::const_bf cx, engine::const_bf cy, const CentreMag& cm);

}  // namespace files
