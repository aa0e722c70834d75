// Diffusion drawing: a counter walks the points of a power-of-two square in a dithered
// order, repeated in every square of the tiling of the work, so the image appears everywhere
// at once; early points fill blocks that later points refine.
#include "engine/diffusion.h"

#include <cmath>

#include "engine/calc.h"
#include "engine/drawing_modes.h"
#include "engine/settings.h"
#include "engine/work_list.h"

namespace engine {

namespace {

// The 256-entry offset tables: a byte read as four 2-bit digits d0 (lowest) .. d3.
struct DiffusionTables {
    // The lowest digit gets weight 8, so consecutive counters land far apart: b = 0, 1, 2, 3 give
    // (0,0), (8,8), (0,8), (8,0).
    uint8_t x[256], y[256];
    constexpr DiffusionTables() : x(), y() {
        for (int b = 0; b < 256; b++) {
            int xs = 0, ys = 0;
            for (int k = 0; k < 4; k++) {
                const int d = (b >> (2 * k)) & 3;
                const int weight = 8 >> k;
                xs += weight * (d & 1);
                ys += weight * ((d & 1) + (d >> 1));
            }
            x[b] = (uint8_t)xs;
            // The sum can reach 30 and wraps at 16. The pairs stay distinct, because x is made of
            // the digits' low bits and (y - x) mod 16 of their high bits.
            y[b] = (uint8_t)(ys % 16);
        }
    }
};
constexpr DiffusionTables tables;

}  // namespace

const uint8_t* diffusion_table_x() { return tables.x; }
const uint8_t* diffusion_table_y() { return tables.y; }

// Each table value is one hex digit of a 12-bit coordinate, the lowest byte of t giving the
// highest digit; the shift then keeps log2_side bits. With side 32, t = 1 gives 8 * 256 >> 7 = 16
// on both axes.
void diffusion_offset(long t, int log2_side, int* x, int* y) {
    const int b0 = t & 0xFF, b1 = (t >> 8) & 0xFF, b2 = (t >> 16) & 0xFF;
    const int shift = 12 - log2_side;
    *x = (tables.x[b0] * 256 + tables.x[b1] * 16 + tables.x[b2]) >> shift;
    *y = (tables.y[b0] * 256 + tables.y[b1] * 16 + tables.y[b2]) >> shift;
}

int draw_diffusion() {
    Calc& c = calc;
    const int x1 = c.xxstart, y1 = c.yystart, x2 = c.compute_col_limit, y2 = c.compute_row_limit;
    const int width = x2 - x1 + 1, height = y2 - y1 + 1;
    if (width <= 0 || height <= 0) return 0;
    int log2_side = 0;
    while ((2 << log2_side) <= width && (2 << log2_side) <= height && log2_side < 11) log2_side++;
    const int side = 1 << log2_side;
    const long points = (long)side * side;
    const bool filling = fractal_opts.fillcolor != 0;

    // An interrupted counter comes back in two parts, the bits from 16 up as a row distance and
    // the low 16 as the pass; a value outside the square restarts at 0.
    long t = ((long)(c.yybegin - c.yystart) << 16) | (c.work_pass & 0xFFFF);
    if (t < 0 || t >= points) t = 0;
    for (; t < points; t++) {
        int dx, dy;
        diffusion_offset(t, log2_side, &dx, &dy);
        int block = 1;
        if (filling && t < points / 2) {
            // The 0.5 keeps log2 finite at t = 0, whose block is the whole side; t = 1 to 3 give
            // half the side, 4 to 15 a quarter. Offsets are multiples of the block size, so a
            // block covers no pixel of an earlier counter.
            const int level = (int)std::floor(std::log2(t + 0.5));
            block = 1 << ((2 * log2_side - level - 1) / 2);
        }
        for (int ty = y1; ty <= y2; ty += side) {
            const int y = ty + dy;
            if (y > y2) continue;
            for (int tx = x1; tx <= x2; tx += side) {
                const int x = tx + dx;
                if (x > x2) continue;
                c.periodicity_reset = true;
                const int colour = compute_pixel(x, y);
                if (colour < 0) {
                    work_list_add(c.xxstart, c.xxstop, c.xxstart, c.yystart, c.yystop,
                                  c.yystart + (int)(t >> 16), (int)(t & 0xFFFF), c.work_sym);
                    return -1;
                }
                if (block > 1) {
                    const int xe = x + block - 1 < x2 ? x + block - 1 : x2;
                    const int ye = y + block - 1 < y2 ? y + block - 1 : y2;
                    for (int row = y; row <= ye; row++) {
                        if (row == y) {
                            fill_run(row, x + 1, xe, colour);
                        } else {
                            fill_run(row, x, xe, colour);
                        }
                    }
                }
            }
        }
    }
    return 0;
}

}  // namespace engine
