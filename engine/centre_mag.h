// Conversions between the corner form of a window and its centre-and-magnification form,
// the corner diagnostic, the calculation-time text and the two rounding operations.
#pragma once

#include <string>

namespace files {

struct CentreMag {
    double x = 0, y = 0;          // centre
    long double magnification = 1;  // 2 / window height
    double xmag_factor = 1;       // 1: the default 4:3 shape
    double rotation = 0;          // degrees
    double skew = 0;              // degrees
};

// From the engine's current double corners.
CentreMag corners_to_centre();
// Sets the engine's six double corners.
void centre_to_corners(const CentreMag& cm);

void show_corners(const char* title);
std::string format_calc_time(long hundredths);
double round_to_7_digits(double value);
double round_to_15_digits(double value);

}  // namespace files
