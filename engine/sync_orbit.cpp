// Synchronous orbit iteration for the Mandelbrot set: the orbits of a rectangle's 3 x 3 grid
// are iterated together while a quadratic fit through them still predicts four test points;
// then the rectangle splits into quadrants that start from the fitted values, and small
// rectangles finish each pixel's orbit on its own.
#include <cmath>
#include <cstdint>

#include "engine/calc.h"
#include "engine/colouring.h"
#include "engine/drawing_modes.h"
#include "engine/events.h"
#include "engine/geometry.h"
#include "engine/image.h"
#include "engine/settings.h"
#include "engine/work_list.h"

namespace engine {

namespace {

constexpr int TILE = 64;            // root rectangles, aligned to the image
constexpr int LEAF = 8;             // rectangles narrower than this finish pixel by pixel
constexpr long STACK_BUDGET = 256 * 1024;  // stack the recursion may use, less the reserve
constexpr int POLL_STEPS = 16;      // whole-rectangle iterations between event polls
constexpr int INTERRUPTED = -1;

struct Sync {
    double tolerance = 0;
    double limit = 4;
    int maxit = 0;
    const char* stack_base = nullptr;  // a local of the mode's entry: stack use is measured from it
    long stack_allowed = 0;
    int polls = 0;
};
Sync so;

// The plane point at a fractional pixel position.
Complex plane(double col, double row) {
    return {geom.xxmin + col * geom.delxx + row * geom.delx2, geom.yymax - row * geom.delyy - col * geom.dely2};
}

// The Lagrange weights of the nodes -1, 0, 1 at u.
void weights(double u, double w[3]) {
    w[0] = u * (u - 1) / 2;
    w[1] = 1 - u * u;
    w[2] = u * (u + 1) / 2;
}

// The quadratic fit through a 3 x 3 grid (g[row][col]) at (u, v) in [-1, 1].
Complex fit(const Complex g[3][3], double u, double v) {
    double wu[3], wv[3];
    weights(u, wu);
    weights(v, wv);
    Complex z{0, 0};
    for (int j = 0; j < 3; j++)
        for (int i = 0; i < 3; i++) {
            const double w = wu[i] * wv[j];
            z.x += w * g[j][i].x;
            z.y += w * g[j][i].y;
        }
    return z;
}

// A rectangle of pixels and the state of its points after `n` iterations.
struct Rect {
    int x1, x2, y1, y2;
    int n;
    Complex grid[3][3];             // z of the grid points
};

// The colour of a finished orbit, as the fast routine gives it.
int colour_of(int iter, Complex z) {
    Calc& c = calc;
    c.iter = iter;
    c.raw_iter = iter;
    c.z_new = z;
    c.z_re_sq = z.x * z.x, c.z_im_sq = z.y * z.y;
    c.z_magnitude = c.z_re_sq + c.z_im_sq;
    if (c.iter >= c.maxit) {
        c.iter = inside_colour(false);
    } else {
        if (c.iter == 0) c.iter = 1;
        if (fractal_opts.outside < OUTSIDE_ITER) c.iter = outside_colour();
        else if (fractal_opts.outside >= 0) c.iter = fractal_opts.outside;
    }
    c.color_out = reduce_colour(c.iter);
    return c.color_out;
}

bool poll() {
    if (++so.polls < POLL_STEPS) return true;
    so.polls = 0;
    return check_interrupt() == 0;
}

// Finish every pixel of a rectangle on its own, from the fitted state.
int finish_pixels(const Rect& r) {
    Calc& c = calc;
    const double uw = r.x2 > r.x1 ? 2.0 / (r.x2 - r.x1) : 0, vh = r.y2 > r.y1 ? 2.0 / (r.y2 - r.y1) : 0;
    for (int y = r.y1; y <= r.y2; y++)
        for (int x = r.x1; x <= r.x2; x++) {
            const Complex pc = plane(x, y);
            Complex z = r.n == 0 ? pc + c.c_param : fit(r.grid, (x - r.x1) * uw - 1, (y - r.y1) * vh - 1);
            int iter = r.n;
            double x2 = z.x * z.x, y2 = z.y * z.y;
            if (x2 + y2 <= so.limit) {
                while (++iter < so.maxit) {
                    z.y = 2.0 * z.x * z.y + pc.y;
                    z.x = x2 - y2 + pc.x;
                    x2 = z.x * z.x, y2 = z.y * z.y;
                    if (x2 + y2 > so.limit) break;
                    if ((iter & 0x3FFF) == 0 && check_interrupt() != 0) return INTERRUPTED;
                }
            }
            ++c.pixels_computed;
            c.symmetry_plot(x, y, colour_of(iter, z));
        }
    return poll() ? 0 : INTERRUPTED;
}

void fill_rect(const Rect& r, int colour) {
    for (int y = r.y1; y <= r.y2; y++) fill_run(y, r.x1, r.x2, colour);
}

// Start a quadrant from the parent's fit (exact starting values before any iteration).
Rect child(const Rect& p, int x1, int x2, int y1, int y2) {
    Rect q{x1, x2, y1, y2, p.n, {}};
    const double px = p.x2 - p.x1, py = p.y2 - p.y1;
    for (int j = 0; j < 3; j++)
        for (int i = 0; i < 3; i++) {
            const double col = x1 + (x2 - x1) * i / 2.0, row = y1 + (y2 - y1) * j / 2.0;
            q.grid[j][i] = p.n == 0 ? plane(col, row) + calc.c_param
                                    : fit(p.grid, px > 0 ? 2 * (col - p.x1) / px - 1 : 0, py > 0 ? 2 * (row - p.y1) / py - 1 : 0);
        }
    return q;
}

int iterate(Rect& r);

int split(const Rect& r) {
    const int xm = (r.x1 + r.x2) / 2, ym = (r.y1 + r.y2) / 2;
    Rect parts[4] = {child(r, r.x1, xm, r.y1, ym), child(r, xm + 1, r.x2, r.y1, ym), child(r, r.x1, xm, ym + 1, r.y2),
                     child(r, xm + 1, r.x2, ym + 1, r.y2)};
    for (Rect& q : parts)
        if (iterate(q) < 0) return INTERRUPTED;
    return 0;
}

// Iterate a rectangle as a whole while the fit holds, then split it or finish it.
int iterate(Rect& r) {
    const char here = 0;
    const bool stack_left = (long)((uintptr_t)so.stack_base - (uintptr_t)&here) < so.stack_allowed;
    if (r.x2 - r.x1 + 1 < LEAF || r.y2 - r.y1 + 1 < LEAF || !stack_left) return finish_pixels(r);

    Complex c[3][3], test_c[4], test[4];
    const double ux[3] = {(double)r.x1, (r.x1 + r.x2) / 2.0, (double)r.x2};
    const double vy[3] = {(double)r.y1, (r.y1 + r.y2) / 2.0, (double)r.y2};
    for (int j = 0; j < 3; j++)
        for (int i = 0; i < 3; i++) {
            c[j][i] = plane(ux[i], vy[j]);
            if (r.n == 0) r.grid[j][i] = c[j][i] + calc.c_param;
        }
    static const double tu[4] = {-0.5, 0.5, -0.5, 0.5}, tv[4] = {-0.5, -0.5, 0.5, 0.5};
    for (int k = 0; k < 4; k++) {
        test_c[k] = plane(r.x1 + (r.x2 - r.x1) * (tu[k] + 1) / 2, r.y1 + (r.y2 - r.y1) * (tv[k] + 1) / 2);
        test[k] = r.n == 0 ? test_c[k] + calc.c_param : fit(r.grid, tu[k], tv[k]);
    }
    calc.pixels_computed += 13;

    Complex next[3][3], next_test[4];
    for (;;) {
        if (r.n + 1 >= so.maxit) {
            // Past the limit as a whole: the inside colour, as each of its pixels would get.
            fill_rect(r, colour_of(so.maxit, r.grid[1][1]));
            return poll() ? 0 : INTERRUPTED;
        }
        bool escaped = false;
        for (int j = 0; j < 3; j++)
            for (int i = 0; i < 3; i++) {
                const Complex z = r.grid[j][i];
                next[j][i] = {z.x * z.x - z.y * z.y + c[j][i].x, 2 * z.x * z.y + c[j][i].y};
                if (next[j][i].x * next[j][i].x + next[j][i].y * next[j][i].y > so.limit) escaped = true;
            }
        bool fits = !escaped;
        for (int k = 0; k < 4 && fits; k++) {
            const Complex z = test[k];
            next_test[k] = {z.x * z.x - z.y * z.y + test_c[k].x, 2 * z.x * z.y + test_c[k].y};
            const Complex guess = fit(next, tu[k], tv[k]);
            if (std::fabs(guess.x - next_test[k].x) > so.tolerance || std::fabs(guess.y - next_test[k].y) > so.tolerance)
                fits = false;
        }
        if (!fits) return split(r);
        for (int j = 0; j < 3; j++)
            for (int i = 0; i < 3; i++) r.grid[j][i] = next[j][i];
        for (int k = 0; k < 4; k++) test[k] = next_test[k];
        r.n++;
        if (!poll()) return INTERRUPTED;
    }
}

}  // namespace

int draw_sync_orbits() {
    Calc& c = calc;
    const char base = 0;
    so.stack_base = &base;
    so.stack_allowed = STACK_BUDGET - run_opts.minstack;
    so.tolerance = 0.1 / (image.width > 1 ? image.width - 1 : 1);
    so.limit = c.escape_limit;
    so.maxit = c.maxit;
    so.polls = 0;
    const int x2 = c.compute_col_limit, y2 = c.compute_row_limit;
    // Rows of tiles aligned to the image: an interrupted entry resumes at its tile row.
    for (int ty = c.yybegin - c.yybegin % TILE; ty <= y2; ty += TILE) {
        const int y1 = ty > c.yybegin ? ty : c.yybegin;
        for (int tx = c.xxstart - c.xxstart % TILE; tx <= x2; tx += TILE) {
            Rect r{tx > c.xxstart ? tx : c.xxstart, tx + TILE - 1 < x2 ? tx + TILE - 1 : x2, y1,
                   ty + TILE - 1 < y2 ? ty + TILE - 1 : y2, 0, {}};
            if (iterate(r) < 0) {
                work_list_add(c.xxstart, c.xxstop, c.xxstart, c.yystart, c.yystop, y1, c.work_pass, c.work_sym);
                return -1;
            }
        }
    }
    return 0;
}

}  // namespace engine
