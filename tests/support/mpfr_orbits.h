// Test support: orbits of z^n + c computed independently with MPFR, for checking the deep-zoom
// methods. A window is its centre (decimal text), width and pixel grid; pixel points follow
// x = xxmin + col * delxx, y = yymax - row * delyy, as the image geometry places them.
#pragma once

#include <mpfr.h>

#include <string>
#include <vector>

#include "engine/complex.h"

namespace test_support {

// One MPFR number that frees itself.
struct Mp {
    mpfr_t v;
    explicit Mp(mpfr_prec_t bits) { mpfr_init2(v, bits); mpfr_set_zero(v, 1); }
    Mp(const Mp&) = delete;
    Mp& operator=(const Mp&) = delete;
    ~Mp() { mpfr_clear(v); }
};

struct DeepWindow {
    const char* name;
    const char* centre_x;
    const char* centre_y;
    const char* width;        // of the window; its height is width * (height - 1) / (width - 1)
    int maxit;
    bool julia = false;       // z starts at the pixel and c is (julia_x, julia_y)
    const char* julia_x = "0";
    const char* julia_y = "0";
    int power = 2;
};

// The window laid out on a cols x rows grid at enough bits for its depth.
struct MpGrid {
    mpfr_prec_t bits;
    Mp xxmin, yymax, delxx, delyy, jx, jy;
    int cols, rows;
    MpGrid(const DeepWindow& w, int cols_, int rows_, mpfr_prec_t bits_)
        : bits(bits_), xxmin(bits_), yymax(bits_), delxx(bits_), delyy(bits_), jx(bits_), jy(bits_), cols(cols_),
          rows(rows_) {
        Mp cx(bits), cy(bits), width(bits), half(bits);
        mpfr_set_str(cx.v, w.centre_x, 10, MPFR_RNDN);
        mpfr_set_str(cy.v, w.centre_y, 10, MPFR_RNDN);
        mpfr_set_str(width.v, w.width, 10, MPFR_RNDN);
        mpfr_set_str(jx.v, w.julia_x, 10, MPFR_RNDN);
        mpfr_set_str(jy.v, w.julia_y, 10, MPFR_RNDN);
        mpfr_div_ui(delxx.v, width.v, cols - 1, MPFR_RNDN);
        mpfr_set(delyy.v, delxx.v, MPFR_RNDN);  // square pixels
        mpfr_div_ui(half.v, width.v, 2, MPFR_RNDN);
        mpfr_sub(xxmin.v, cx.v, half.v, MPFR_RNDN);
        mpfr_mul_ui(half.v, delyy.v, rows - 1, MPFR_RNDN);
        mpfr_div_ui(half.v, half.v, 2, MPFR_RNDN);
        mpfr_add(yymax.v, cy.v, half.v, MPFR_RNDN);
    }
    void point(int col, int row, Mp& x, Mp& y) const {
        mpfr_mul_si(x.v, delxx.v, col, MPFR_RNDN);
        mpfr_add(x.v, x.v, xxmin.v, MPFR_RNDN);
        mpfr_mul_si(y.v, delyy.v, row, MPFR_RNDN);
        mpfr_sub(y.v, yymax.v, y.v, MPFR_RNDN);
    }
};

// Bits for a window of this width: its digits, the digits lost to the pixel grid, and guard.
inline mpfr_prec_t bits_for_width(const char* width) {
    Mp w(64);
    mpfr_set_str(w.v, width, 10, MPFR_RNDN);
    return static_cast<mpfr_prec_t>(-mpfr_get_exp(w.v)) + 96;
}

// The orbit of pixel (col, row): z0 = the point (Julia sets) or c + 0 (parameter plane), then
// z^power + c while |z|^2 <= 4. Fills `orbit` with the values as doubles when given; returns the
// count in the escape-time loop's numbering (Julia sets from -1) or maxit.
inline int mpfr_orbit(const DeepWindow& w, const MpGrid& g, int col, int row, std::vector<engine::Complex>* orbit) {
    const mpfr_prec_t b = g.bits;
    Mp px(b), py(b), x(b), y(b), cx(b), cy(b), x2(b), y2(b), t(b), u(b), m(b);
    g.point(col, row, px, py);
    mpfr_set(x.v, px.v, MPFR_RNDN);
    mpfr_set(y.v, py.v, MPFR_RNDN);
    mpfr_set(cx.v, w.julia ? g.jx.v : px.v, MPFR_RNDN);
    mpfr_set(cy.v, w.julia ? g.jy.v : py.v, MPFR_RNDN);
    if (orbit) orbit->assign(1, {mpfr_get_d(x.v, MPFR_RNDN), mpfr_get_d(y.v, MPFR_RNDN)});
    int iter = w.julia && w.power == 2 ? -1 : 0;
    while (++iter < w.maxit) {
        // (x + iy)^power by repeated multiplication.
        mpfr_set(t.v, x.v, MPFR_RNDN);
        mpfr_set(u.v, y.v, MPFR_RNDN);
        for (int k = 1; k < w.power; k++) {
            mpfr_mul(x2.v, t.v, x.v, MPFR_RNDN);
            mpfr_mul(y2.v, u.v, y.v, MPFR_RNDN);
            mpfr_sub(x2.v, x2.v, y2.v, MPFR_RNDN);
            mpfr_mul(y2.v, t.v, y.v, MPFR_RNDN);
            mpfr_mul(m.v, u.v, x.v, MPFR_RNDN);
            mpfr_add(u.v, y2.v, m.v, MPFR_RNDN);
            mpfr_set(t.v, x2.v, MPFR_RNDN);
        }
        mpfr_add(x.v, t.v, cx.v, MPFR_RNDN);
        mpfr_add(y.v, u.v, cy.v, MPFR_RNDN);
        const double dx = mpfr_get_d(x.v, MPFR_RNDN), dy = mpfr_get_d(y.v, MPFR_RNDN);
        if (orbit) orbit->push_back({dx, dy});
        if (dx * dx + dy * dy > 4) break;
    }
    return iter;
}

}  // namespace test_support
