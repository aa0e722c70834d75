// The working variables of the big-number calculation, laid out at the front of the work area
// by the precision set-up: numbers of the image's kind (fixed point or big float).
#pragma once

#include <cstdint>

namespace engine {

struct BigVars {
    std::uint8_t* product[6] = {};     // product temporaries (r_length, or rbf_length + 2)
    std::uint8_t* temp[6] = {};        // big-float temporaries (bf_length + 2)
    std::uint8_t *xmin = nullptr, *xmax = nullptr, *ymin = nullptr, *ymax = nullptr,
                 *x3rd = nullptr, *y3rd = nullptr;       // the corners
    std::uint8_t *delx = nullptr, *dely = nullptr, *delx2 = nullptr, *dely2 = nullptr;  // steps
    std::uint8_t *param_x = nullptr, *param_y = nullptr;  // the parameter (p1, p2)
    std::uint8_t *z_x = nullptr, *z_y = nullptr;          // the orbit value
    std::uint8_t *old_x = nullptr, *old_y = nullptr;      // the previous orbit value
    std::uint8_t *sq_x = nullptr, *sq_y = nullptr;        // squares of z's parts
    std::uint8_t *c_x = nullptr, *c_y = nullptr;          // the pixel's point
    std::uint8_t* close_enough = nullptr;                  // periodicity closeness
    std::uint8_t* limit = nullptr;                         // escape limit in the kind's numbers
    std::uint8_t *span_x = nullptr, *span_x2 = nullptr,   // xmax - x3rd, x3rd - xmin,
                 *span_y = nullptr, *span_y2 = nullptr;   // ymax - y3rd, y3rd - ymin
    std::uint8_t *saved_x = nullptr, *saved_y = nullptr;  // the orbit value periodicity compares with
};
extern BigVars big_vars;

}  // namespace engine
