// The big-float side of perturbation: the window's pixel steps in long doubles and the
// reference orbit of one pixel, iterated in big floats and kept in doubles.
#include <cmath>

#include "engine/big_numbers.h"
#include "engine/calc.h"
#include "engine/events.h"
#include "engine/image.h"
#include "engine/perturbation.h"
#include "engine/settings.h"

namespace engine {

namespace {

constexpr int REFERENCE_POLL = 256;  // big-float iterations between event polls

// The four steps as big floats: x per column, x per row, y per row, y per column.
struct BigSteps {
    bf_t delxx, delx2, delyy, dely2;
};

BigSteps big_steps() {
    BigSteps s{alloc_bf(), alloc_bf(), alloc_bf(), alloc_bf()};
    const uint16_t cols = (uint16_t)std::max(image.width - 1, 1), rows = (uint16_t)std::max(image.height - 1, 1);
    bf_sub(s.delxx, saved_bf(BIG_XXMAX), saved_bf(BIG_XX3RD));
    bf_div_int_in(s.delxx, cols);
    bf_sub(s.delx2, saved_bf(BIG_XX3RD), saved_bf(BIG_XXMIN));
    bf_div_int_in(s.delx2, rows);
    bf_sub(s.delyy, saved_bf(BIG_YYMAX), saved_bf(BIG_YY3RD));
    bf_div_int_in(s.delyy, rows);
    bf_sub(s.dely2, saved_bf(BIG_YY3RD), saved_bf(BIG_YYMIN));
    bf_div_int_in(s.dely2, cols);
    return s;
}

bool stack_ok() { return !big_area.exhausted; }

}  // namespace

int perturbation_steps(long double* delxx, long double* delx2, long double* delyy, long double* dely2) {
    if (!big_on()) return -1;
    const int mark = stack_mark();
    const BigSteps s = big_steps();
    const bool ok = stack_ok() && s.dely2 != nullptr;
    if (ok) {
        *delxx = bf_to_long_double(s.delxx), *delx2 = bf_to_long_double(s.delx2);
        *delyy = bf_to_long_double(s.delyy), *dely2 = bf_to_long_double(s.dely2);
    }
    stack_release(mark);
    return ok ? 0 : -1;
}

// The pixel's point as the arbitrary-precision per-pixel start places it, x = xxmin + column *
// delxx + row * delx2, y = yymax - row * delyy - column * dely2; then its orbit from the start
// of the image's type, z^power + c while |z|^2 stays within the escape limit.
int compute_reference_orbit(int col, int row, ReferenceOrbit& ref) {
    const PerturbationOrbitForm& f = perturbation.form;
    if (!big_on()) return -1;
    const int mark = stack_mark();
    const BigSteps s = big_steps();
    bf_t x = alloc_bf(), y = alloc_bf(), cx = alloc_bf(), cy = alloc_bf(), t = alloc_bf();
    bf_t px = alloc_bf(), py = alloc_bf(), x2 = alloc_bf(), y2 = alloc_bf();
    if (!stack_ok() || y2 == nullptr) {
        stack_release(mark);
        return -1;
    }
    bf_mul_int(t, s.delxx, (int16_t)col);
    bf_add(px, saved_bf(BIG_XXMIN), t);
    bf_mul_int(t, s.delx2, (int16_t)row);
    bf_add_in(px, t);
    bf_mul_int(t, s.delyy, (int16_t)row);
    bf_sub(py, saved_bf(BIG_YYMAX), t);
    bf_mul_int(t, s.dely2, (int16_t)col);
    bf_sub_in(py, t);
    if (f.julia) {
        bf_copy(x, px), bf_copy(y, py);
        bf_copy(cx, saved_bf(BIG_PARAM1)), bf_copy(cy, saved_bf(BIG_PARAM1 + 1));
    } else {
        bf_copy(cx, px), bf_copy(cy, py);
        if (fractal_opts.initorbit_mode == 1) {
            double_to_bf(x, fractal_opts.initorbit[0]);
            double_to_bf(y, fractal_opts.initorbit[1]);
        } else {
            bf_copy(x, px), bf_copy(y, py);
        }
        bf_add_in(x, saved_bf(BIG_PARAM1));
        bf_add_in(y, saved_bf(BIG_PARAM1 + 1));
    }

    int n = 0;
    ref.z[n++] = {bf_to_double(x), bf_to_double(y)};
    int iter = f.first_iter;
    int result = 0;
    while (++iter < f.maxit && n < ref.capacity) {
        if ((iter & (REFERENCE_POLL - 1)) == 0 && check_interrupt() != 0) {
            result = -1;
            break;
        }
        if (f.power == 2) {
            // x' = x^2 - y^2 + cx, y' = 2xy + cy.
            bf_square(x2, x);
            bf_square(y2, y);
            bf_mul(t, x, y);
            bf_double_in(t);
            bf_add(y, t, cy);
            bf_sub(x, x2, y2);
            bf_add_in(x, cx);
        } else {
            // (px + i py) = z^power by repeated multiplication, then + c.
            bf_copy(px, x), bf_copy(py, y);
            for (int k = 1; k < f.power; k++) {
                bf_mul(x2, px, x);
                bf_mul(y2, py, y);
                bf_sub(x2, x2, y2);
                bf_mul(t, px, y);
                bf_mul(y2, py, x);
                bf_add(py, t, y2);
                bf_copy(px, x2);
            }
            bf_add(x, px, cx);
            bf_add(y, py, cy);
        }
        const Complex z{bf_to_double(x), bf_to_double(y)};
        ref.z[n++] = z;
        if (!std::isfinite(z.x) || !std::isfinite(z.y) || magnitude_sq(z) > f.escape_limit) break;
    }
    ref.length = n;
    perturbation.reference_iterations += n - 1;
    stack_release(mark);
    return result;
}

}  // namespace engine
