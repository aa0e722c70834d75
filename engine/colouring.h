// Colouring and pixel options: the escape limit, periodicity checking, and the inside and
// outside colour of a pixel. The escape-time loop calls these at fixed places.
#pragma once

namespace engine {

// Inside-mode codes of the "inside" option.
enum InsideMode : int {
    INSIDE_MAXITER = -1,
    INSIDE_ZMAG = -59,
    INSIDE_BOF60 = -60,
    INSIDE_BOF61 = -61,
    INSIDE_EPSCROSS = -100,
    INSIDE_STARTRAIL = -101,
    INSIDE_PERIOD = -102,
    INSIDE_FMOD = -103,
    INSIDE_ATAN = -104,
};

// Outside-mode codes of the "outside" option.
enum OutsideMode : int {
    OUTSIDE_ITER = -1,
    OUTSIDE_REAL = -2,
    OUTSIDE_IMAG = -3,
    OUTSIDE_MULT = -4,
    OUTSIDE_SUMM = -5,
    OUTSIDE_ATAN = -6,
    OUTSIDE_FMOD = -7,
    OUTSIDE_TDIS = -8,
};

// Set escape_limit (and its root) for the image.
void set_escape_limit();
// The periodicity schedule for the image (period_save_step, period_first_mask).
void set_periodicity_schedule();

// The colour of a point that did not escape (iter >= maxit), before colour reduction.
int inside_colour(bool caught_by_periodicity);
// The colour of an escaped point from the outside mode (iter holds its iteration count).
int outside_colour();

}  // namespace engine
