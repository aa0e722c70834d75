// Lyapunov: each pixel's colour is the Lyapunov exponent of the logistic map driven by a
// periodic sequence of two rates, the pixel's x and y. The running product of the map's
// derivatives is renormalised by powers of e^10 so that it never overflows.
#include <cmath>
#include <cstdint>

#include "engine/calc.h"
#include "engine/colouring.h"
#include "engine/events.h"
#include "engine/geometry.h"
#include "engine/image.h"
#include "engine/messages.h"
#include "engine/releases.h"
#include "engine/settings.h"
#include "fractals/escape_state.h"
#include "fractals/population_types.h"
#include "fractals/random15.h"

namespace fractals {

using namespace engine;
using escape_math::whole;

LyapunovSequence lyapunov_sequence;

constexpr double E_TO_10 = 22026.4657948;         // e^10
constexpr double E_TO_MINUS_10 = 0.0000453999297625;
constexpr double RANDOM_POPULATION_SCALE = 0.000030516646830846227;  // (r + 1) of 32768 in (0, 1]

int lyapunov_setup() {
    LyapunovSequence& s = lyapunov_sequence;
    const int cycles = whole(fractal_opts.params[2]);
    s.filter_cycles = cycles == 0 ? calc.maxit / 2 : cycles;

    // 1, then the binary digits of the order from its highest set bit, then 0.
    const uint32_t order = (uint32_t)whole(fractal_opts.params[0]);
    s.length = 0;
    s.entries[s.length++] = 1;
    int top = 31;
    while (top >= 0 && !(order & (1u << top))) top--;
    for (int bit = top; bit >= 0; bit--) s.entries[s.length++] = (order >> bit) & 1;
    s.entries[s.length++] = 0;

    if (fractal_opts.image_release < FIRST_LYAPUNOV_RATE_ORDER)
        for (int i = 0; i < s.length; i++) s.entries[i] ^= 1;
    if (fractal_opts.image_release <= LAST_OLD_LYAPUNOV_MODE) {
        calc.drawing_mode = '1';
        if (fractal_opts.inside == 1) fractal_opts.inside = 0;
    }
    if (fractal_opts.inside < 0) {
        stop_message(0, "Sorry, inside options other than inside=nnn are not supported by the lyapunov");
        fractal_opts.inside = 1;
    }
    return 1;
}

static double random_population() { return (random15() + 1) * RANDOM_POPULATION_SCALE; }

// The exponent's colour (0 for an escape, a growing product, or a zero product).
static int lyapunov_result(double x, double y) {
    const LyapunovSequence& s = lyapunov_sequence;
    double& p = population.population;
    double& rate = population.rate;
    for (int i = 0; i < s.filter_cycles; i++)
        for (int k = 0; k < s.length; k++) {
            rate = s.entries[k] ? y : x;
            if (lyapunov_step()) return 0;
        }
    const int passes = calc.maxit / 2;
    if (passes <= 0) return 0;
    double total = 1;
    int adjust = 0;
    for (int pass = 0; pass < passes; pass++) {
        for (int k = 0; k < s.length; k++) {
            rate = s.entries[k] ? y : x;
            if (lyapunov_step()) return 0;
            total *= std::fabs(rate * (1 - 2 * p));
            if (total == 0) return 0;
        }
        while (total > E_TO_10) total *= E_TO_MINUS_10, adjust += 10;
        while (total < E_TO_MINUS_10) total *= E_TO_10, adjust -= 10;
    }
    if (!(total > 0)) return 0;
    const double e = std::log(total) + adjust;
    if (e > 0) return 0;
    const double lambda = e / ((double)s.length * passes);
    const double value = fractal_opts.logmap != 0 ? -lambda : 1 - std::exp(lambda);
    return (int)std::trunc((image.colours - 1) * value) + 1;
}

int lyapunov_pixel() {
    if (poll_events(false) != 0) return -1;
    const double seed = fractal_opts.params[1];
    double& p = population.population;
    if (seed == 1) {
        p = random_population();
    } else if (seed != 0) {
        p = seed;
    } else if (std::fabs(p) > POPULATION_ESCAPE || p == 0 || p == 1 || p != p) {
        p = random_population();
    }
    const int col = calc.cur_col, row = calc.cur_row;
    calc.plot(col, row, 1);
    Complex z = {pixel_x(col, row), pixel_y(col, row)};
    if (colouring.invert) z = invert_point(z);
    const int result = lyapunov_result(z.x, z.y);
    int colour;
    if (result == 0 && fractal_opts.inside > 0) colour = fractal_opts.inside;
    else colour = result > image.colours - 1 ? image.colours - 1 : result;
    calc.plot(col, row, colour);
    return colour;
}

}  // namespace fractals
