// The test type: z^2 + c from the parameters' start point, drawn row by row in one pass or in
// two interlaced passes (even rows first, doubled, then the odd rows).
#include <cstdint>

#include "engine/calc.h"
#include "engine/events.h"
#include "engine/geometry.h"
#include "engine/image.h"
#include "engine/resume.h"
#include "engine/settings.h"
#include "fractals/image_generators.h"

namespace fractals {

using namespace engine;

namespace {

constexpr int TEST_RESUME_VERSION = 1;
constexpr int TEST_RESUME_SIZE = 20;

}  // namespace

int test_point(double x, double y, double p1, double p2, int maxit, int inside) {
    double zx = p1, zy = p2;
    int count = 0;
    while (count < maxit) {
        const double nx = x + zx * zx - zy * zy;
        zy = y + 2 * zx * zy;
        zx = nx;
        count++;
        if (zx * zx + zy * zy >= 4) return count < maxit ? count : inside;
    }
    return inside;
}

int test_draw() {
    const FractalOptions& o = fractal_opts;
    const bool one_pass = calc.drawing_mode == '1';
    const int step = one_pass ? 1 : 2;
    const int last_pass = one_pass ? 0 : 1;
    int32_t start_row = 0, start_pass = 0;
    if (calc.is_resuming) {
        if (resume_begin_read() == TEST_RESUME_VERSION) resume_read(4, &start_row, 4, &start_pass, 0);
        resume_close();
        // A block that does not fit this image starts it again.
        if (start_pass < 0 || start_pass > last_pass || start_row < 0 || start_row >= image.height)
            start_row = 0, start_pass = 0;
    }
    // The inside modes that colour by the orbit have no orbit here: they colour as "maxiter".
    const int inside = o.inside >= 0 ? o.inside : calc.maxit;
    for (int pass = start_pass; pass <= last_pass; pass++) {
        const int first = pass == start_pass && calc.is_resuming ? start_row : pass;
        for (int row = first; row < image.height; row += step) {
            for (int col = 0; col < image.width; col++) {
                const double x = pixel_x(col, row), y = pixel_y(col, row);
                if (check_interrupt() != 0) {
                    int32_t r = row, p = pass;
                    if (resume_open(TEST_RESUME_SIZE, TEST_RESUME_VERSION) == 0) resume_write(4, &r, 4, &p, 0);
                    return -1;
                }
                const int colour = reduce_colour(test_point(x, y, o.params[0], o.params[1], calc.maxit, inside));
                calc.plot(col, row, colour);
                if (pass == 0 && !one_pass) calc.plot(col, row + 1, colour);
            }
        }
    }
    return 0;
}

}  // namespace fractals
