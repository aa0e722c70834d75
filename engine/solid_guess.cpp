// Solid guessing: the first pass computes a coarse grid of blocks and guesses the points
// between from their neighbours; later passes halve the blocks and refine only those marked
// in the refinement map, so uniform areas are filled without being computed.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/calc.h"
#include "engine/debug_values.h"
#include "engine/drawing_modes.h"
#include "engine/events.h"
#include "engine/fast_batch.h"
#include "engine/image.h"
#include "engine/palette.h"
#include "engine/settings.h"
#include "engine/symmetry.h"
#include "engine/work_list.h"
#include "engine/worker_pool.h"

namespace engine {

namespace {

constexpr uint16_t COMPUTED = 0x8000;  // the point was computed, not guessed
constexpr uint16_t COLOUR = 0x7FFF;
constexpr int UNKNOWN = -1;            // outside the entry: equal to nothing

// The guessing state of the current entry. The colour plane covers the entry from its
// rounded first column and row; in the first pass it also serves as the row buffers.
struct Guess {
    int block = 4;                // first-pass block size
    int x0 = 0, y0 = 0;           // rounded first column and first row
    int xlast = 0, ylast = 0;     // last column and row computed
    int width = 0;                // columns of the plane
    uint16_t* plane = nullptr;    // colour | COMPUTED per pixel, in the image's work plane
    int map_cols = 0, map_rows = 0;
    std::vector<uint8_t> marks;   // refinement map: one byte per first-pass block
    std::vector<uint8_t> spread;  // scratch for the dilation
    std::vector<uint8_t> row;     // one row for the row writer
    bool buffered = false;        // first pass: fills go to the plane, rows are written later
    int buffer_top = 0;           // first row not yet written (the block row being guessed)
    bool rows_direct = false;     // fills outside the buffers may go through the row writer
    bool first_pass = false;
    bool edge_bottom = false, edge_right = false;  // DEBUG_EDGE_GUESS: extend edge points
    int first_col = 0, first_row = 0;  // the entry's own first column and row
    // The M points of the rows of blocks being guessed, computed ahead by the fast routine's
    // batches: colour by row (from ahead_y, rows up to ahead_end) and column (from x0), -1
    // where none is held.
    bool ahead = false;
    int ahead_y = 0, ahead_end = 0, ahead_s = 0;
    std::vector<int> ahead_held;
    std::vector<int> ahead_cols, ahead_rows, ahead_colours;  // the batch
};
Guess g;

bool inside(int x, int y) { return x >= g.x0 && y >= g.y0 && x <= g.xlast && y <= g.ylast; }
// Rounding the grid down may reach into rows and columns of other work: those are read as
// drawn but neither computed nor written here.
bool own(int x, int y) { return x >= g.first_col && y >= g.first_row; }
uint16_t& cell(int x, int y) { return g.plane[(size_t)(y - g.y0) * g.width + (x - g.x0)]; }
int colour_at(int x, int y) { return inside(x, y) ? (cell(x, y) & COLOUR) : UNKNOWN; }
bool computed_at(int x, int y) { return inside(x, y) && (cell(x, y) & COMPUTED); }
bool same(int a, int b) { return a >= 0 && a == b; }

uint8_t& mark(int x, int y) { return g.marks[(size_t)((y - g.y0) / g.block) * g.map_cols + (x - g.x0) / g.block]; }

// Compute a point; false when interrupted. A guessed point computed in the first pass marks
// its block for refinement (the grid corners do not).
bool compute(int x, int y, int* colour, bool guessed, Ahead* ahead = nullptr) {
    if (!own(x, y)) {
        *colour = cell(x, y) & COLOUR;
        return true;
    }
    calc.periodicity_reset = true;
    int* held = nullptr;
    if (g.ahead && y >= g.ahead_y && y < g.ahead_end) {
        held = &g.ahead_held[(size_t)(y - g.ahead_y) * g.width + (x - g.x0)];
        if (*held < 0) held = nullptr;
    }
    int c;
    if (held) {
        c = place_fast_pixel(x, y, *held);
        *held = -1;
    } else {
        c = ahead ? compute_ahead(*ahead, x) : compute_pixel(x, y);
    }
    if (c < 0) return false;
    cell(x, y) = (uint16_t)(c | COMPUTED);
    if (g.first_pass && guessed) mark(x, y) = 1;
    *colour = c;
    return true;
}

// Whether the row writer stores a colour as the pixel plotter would (which clamps colours
// above maxit).
bool row_colour(int colour) {
    return colour <= 255 && (colour <= fractal_opts.maxit || !palette.true_colour);
}

// Fill the sub-block of side s at (x, y) with a colour, leaving its corner's own value. The
// corner is plotted too when it was not computed (an assumed point).
void fill(int x, int y, int s, int colour) {
    const int xe = std::min(x + s - 1, g.xlast), ye = std::min(y + s - 1, g.ylast);
    if (!inside(x, y)) return;
    const bool corner_computed = cell(x, y) & COMPUTED;
    if (s == 1 && corner_computed) return;  // nothing but the computed corner
    const int xs = std::max(x, g.first_col), ys = std::max(y, g.first_row);
    // Whole rows, then the computed corner put back: no test per point.
    const uint16_t corner = cell(x, y);
    const int n = std::max(xe - xs + 1, 0);  // none when the sub-block lies left of the entry
    for (int j = ys; j <= ye; j++) std::fill_n(&cell(xs, j), n, (uint16_t)colour);
    if (corner_computed && xs == x && ys == y) cell(x, y) = corner;
    if (g.buffered && y >= g.buffer_top) return;  // the block row's rows are written later
    if (g.rows_direct && xe - xs >= 7) {
        // Whole runs through the row writer; a computed corner was plotted when computed.
        for (int j = ys; j <= ye; j++) fill_run(j, j == y && corner_computed && xs == x ? xs + 1 : xs, xe, colour);
        return;
    }
    if (g.rows_direct && row_colour(colour)) {
        // Short runs through the run writer too, counted as the plotted pixels would be.
        for (int j = ys; j <= ye; j++) {
            const int first = j == y && corner_computed && xs == x ? xs + 1 : xs;
            put_mirrored_run(j, first, xe, colour);
        }
    } else {
        for (int j = ys; j <= ye; j++)
            for (int i = xs; i <= xe; i++)
                if (i != x || j != y || !corner_computed) calc.symmetry_plot(i, j, colour);
    }
    count_fill((xe - xs + 1) * (ye - ys + 1));
}

// Rows y0..y1 of the plane through the row writer, an event poll per row; false when an
// event is pending (every row is still written).
bool write_rows(int y0, int y1) {
    bool stop = false;
    const int n = g.xlast - g.first_col + 1;
    for (int y = std::max(y0, g.first_row); y <= std::min(y1, g.ylast); y++) {
        const uint16_t* p = &g.plane[(size_t)(y - g.y0) * g.width + (g.first_col - g.x0)];
        uint8_t* out = g.row.data();  // a local pointer: the byte stores cannot move it
        for (int i = 0; i < n; i++) out[i] = (uint8_t)(p[i] & 0xFF);
        write_row(y, g.first_col, g.xlast, out);
        if (check_interrupt() != 0) stop = true;
    }
    return !stop;
}

// The points of one block: a 3 x 3 grid in half steps (i right, j down), with the row above
// (j = -1) and the left block's middle column (i = -1).
struct Block {
    int x, y, s;
    int m[3];                     // M1 (x+s, y), M2 (x, y+s), M3 (x+s, y+s)
    bool done[3];                 // computed (or outside the entry)
};

bool is_point(int i, int j) { return !((i == 2 && j == 1) || (i == 1 && j == 2)); }

// A grid point's colour: the M points from the block's own state, the rest from the plane.
// Outside the entry a point is unknown, or under debug 472 takes the colour of the nearest
// point of the block on its column (bottom edge) or row (right edge).
int value(const Block& b, int i, int j) {
    const int x = b.x + i * b.s, y = b.y + j * b.s;
    if (!g.edge_bottom && !g.edge_right) {
        if (x > g.xlast || y > g.ylast || y < g.y0) return UNKNOWN;
        if (j == 0 && i == 1) return b.m[0];
        if (j == 1 && i < 2) return b.m[i == 0 ? 1 : 2];
        return g.plane[(size_t)(y - g.y0) * g.width + (x - g.x0)] & COLOUR;
    }
    if (inside(x, y)) {
        if (j == 0 && i == 1) return b.m[0];
        if (j == 1 && i == 0) return b.m[1];
        if (j == 1 && i == 1) return b.m[2];
        return colour_at(x, y);
    }
    if (j > 0 && y > g.ylast && g.edge_bottom)
        for (int k = j - 1; k >= 0; k--)
            if (is_point(i, k)) return value(b, i, k);
    if (i > 0 && x > g.xlast && g.edge_right)
        for (int k = i - 1; k >= 0; k--)
            if (is_point(k, j)) return value(b, k, j);
    return UNKNOWN;
}

// Compute M point k (0 M1, 1 M2, 2 M3) of the block.
bool compute_m(Block& b, int k) {
    static const int di[3] = {1, 0, 1}, dj[3] = {0, 1, 1};
    if (!compute(b.x + di[k] * b.s, b.y + dj[k] * b.s, &b.m[k], true)) return false;
    b.done[k] = true;
    return true;
}

// Compute a neighbouring point after all when it had only been assumed, filling its
// sub-block when it differs from tl. False when interrupted.
bool recompute(int x, int y, int s, int tl) {
    if (!inside(x, y) || !own(x, y) || computed_at(x, y)) return true;
    int c;
    if (!compute(x, y, &c, true)) return false;
    if (c != tl && s > 1) fill(x, y, s, c);
    return true;
}

// The first pass's uniform block: the whole block takes the corner's colour (its M points
// are assumed equal to it).
void fill_uniform(int x, int y, int s, int tl) {
    const size_t w = g.width;
    const int xs = std::max(x, g.first_col), ys = std::max(y, g.first_row);
    const uint16_t corner = cell(x, y);
    for (int j = ys; j < y + 2 * s; j++) {
        uint16_t* row = &g.plane[(size_t)(j - g.y0) * w + (xs - g.x0)];
        std::fill_n(row, std::max(x + 2 * s - xs, 0), (uint16_t)tl);
    }
    if (xs == x && ys == y) cell(x, y) = corner;
    if (g.buffered && y >= g.buffer_top) return;
    for (int j = ys; j < y + 2 * s; j++)
        for (int i = xs; i < x + 2 * s; i++)
            if (i != x || j != y) calc.symmetry_plot(i, j, tl);
    count_fill(2 * s * 2 * s);
}

// The common case: the block at p and everything around it of one colour. Nothing is
// computed; the first pass fills the block, later passes leave it.
// All eight points are read and combined without branching: which one differs is hard to
// predict, one test at the end is not.
inline bool uniform_at(const uint16_t* p, ptrdiff_t down, int s) {
    const unsigned tl = p[0];
    auto differs = [tl](uint16_t v) { return (v ^ tl) & COLOUR; };
    return (differs(p[2 * s]) | differs(p[2 * down]) | differs(p[2 * down + 2 * s]) | differs(p[-down]) |
            differs(p[s - down]) | differs(p[2 * s - down]) | differs(p[-s]) | differs(p[down - s])) == 0;
}

// Guess one block at (x, y) with half size s (step 5). An interior block has its left
// neighbour, two rows above and its right and bottom edges inside the entry (and no debug
// 472): all its grid points are read straight from the plane, and it alone can be uniform.
template <bool Interior>
bool guess_block_at(int x, int y, int s) {
    Block b{x, y, s, {0, 0, 0}, {false, false, false}};
    static const int di[3] = {1, 0, 1}, dj[3] = {0, 1, 1};
    const uint16_t* const p = &cell(x, y);
    const ptrdiff_t down = (ptrdiff_t)s * g.width;
    // The colour of grid point (x + i s, y + j s) outside the block's own M points.
    auto at = [&](int i, int j) {
        if constexpr (Interior) return (int)(p[j * down + i * s] & COLOUR);
        else return colour_at(x + i * s, y + j * s);
    };
    auto grid = [&](int i, int j) {
        if constexpr (Interior) return at(i, j);
        else return value(b, i, j);
    };
    const int tl = p[0] & COLOUR;
    if constexpr (Interior) {
        // Later passes have tested for a uniform block before.
        if (g.first_pass && uniform_at(p, down, s)) {
            fill_uniform(x, y, s, tl);
            return true;
        }
        for (int k = 0; k < 3; k++) b.m[k] = tl;
    } else {
        for (int k = 0; k < 3; k++) {
            b.m[k] = tl;
            if (!inside(x + di[k] * s, y + dj[k] * s)) {
                b.done[k] = true;
                b.m[k] = UNKNOWN;
            }
        }
        // Resolve the outside M points once (debug 472 may give them a colour).
        for (int k = 0; k < 3; k++)
            if (b.m[k] == UNKNOWN) b.m[k] = value(b, di[k], dj[k]);
    }

    const int tr = grid(2, 0), bl = grid(0, 2), br = grid(2, 2);
    const int a1 = grid(0, -1), a2 = grid(1, -1), a3 = grid(2, -1);
    const bool has_left = Interior || x > g.x0;
    const int left_top = has_left ? at(-1, 0) : UNKNOWN;
    const int left_centre = has_left ? at(-1, 1) : UNKNOWN;

    for (;;) {
        const int m1 = b.m[0], m2 = b.m[1], m3 = b.m[2];
        if (!b.done[2] && !(same(br, m3) && same(tr, m3) && same(bl, m3) && same(m1, m3) && same(m2, m3))) {
            if (!compute_m(b, 2)) return false;
            continue;
        }
        if (b.done[0] ||
            (same(m1, m3) && same(m1, tr) && same(m1, a2) && same(m1, a1) && same(m1, a3) && same(m1, m2))) {
            if (b.done[1] || (same(m2, m3) && same(m2, bl) && same(m2, left_centre) && same(m2, left_top) &&
                              same(m2, m1)))
                break;
            if (!compute_m(b, 1)) return false;
            continue;
        }
        if (!compute_m(b, 0)) return false;
    }

    // Fill the quarters. The first pass fills the whole block, later ones only what changed.
    if (g.first_pass) fill(x, y, s, tl);
    for (int k = 0; k < 3; k++) {
        if (!Interior && (!inside(x + di[k] * s, y + dj[k] * s) || b.m[k] < 0)) continue;
        // A later pass's changed M point of this entry was computed: with s 1 nothing to fill.
        const int px = x + di[k] * s, py = y + dj[k] * s;
        if (g.first_pass || (b.m[k] != tl && (s > 1 || !own(px, py)))) fill(px, py, s, b.m[k]);
    }

    // Where a uniform area above meets a change below, the half row above is computed after all.
    if (Interior || y - s >= g.y0) {
        // The change below is tested first: mostly there is none, and the points two rows up
        // are then not read at all.
        const int m1 = b.m[0];
        auto left_a_ok = [&] { return !has_left || (same(a1, at(-1, -1)) && same(a1, at(-1, -2))); };
        auto right_ok = [&] { return (!Interior && x + s > g.xlast) || same(a1, at(1, -2)); };
        if ((m1 != tl || (has_left && left_top != tl)) && same(a1, a2) && same(a1, tl) && left_a_ok() &&
            same(a1, at(0, -2)) && right_ok()) {
            if (!recompute(x, y - s, s, tl)) return false;
        }
        auto far_ok = [&] { return (!Interior && x + 2 * s > g.xlast) || same(a2, at(2, -2)); };
        if (m1 != tl && same(tl, a1) && same(tl, a2) && same(tl, tr) && same(tl, a3) &&
            (Interior || x + s <= g.xlast) && same(a2, at(0, -2)) && same(a2, at(1, -2)) && far_ok()) {
            if (!recompute(x + s, y - s, s, tl)) return false;
        }
    }
    if (has_left && b.m[1] != tl) {
        if (!recompute(x - s, y, s, tl)) return false;
        if (!recompute(x - s, y + s, s, tl)) return false;
    }
    return true;
}

bool guess_block(int x, int y, int s) {
    // The grid is aligned to the blocks, so a block with a left neighbour (or a row above)
    // has a whole block there.
    if (!g.edge_bottom && !g.edge_right && x > g.x0 && y - s >= g.y0 && x + 2 * s <= g.xlast && y + 2 * s <= g.ylast)
        return guess_block_at<true>(x, y, s);
    return guess_block_at<false>(x, y, s);
}

// Rows of blocks a later pass computes ahead at once (the first pass has only the corners of
// its current row of blocks).
constexpr int AHEAD_BLOCK_ROWS = 4;

// Drop the points held for the last rows of blocks.
void drop_ahead() {
    if (!g.ahead) return;
    for (size_t k = 0; k < g.ahead_cols.size(); k++)
        g.ahead_held[(size_t)(g.ahead_rows[k] - g.ahead_y) * g.width + (g.ahead_cols[k] - g.x0)] = -1;
    g.ahead = false;
}

// The M points guessing is likely to compute, picked a row of blocks at a time for the points
// computed ahead (the main thread's vector batches and the workers). A block's points are
// picked when its corners differ; with `above_known` (the main thread's first row of blocks of
// a batch, whose row above is guessed) an interior block with like corners gets its M1 when the
// points above differ from them. With `generous` (the workers, whose spare time a wrong pick
// costs, while a point missed costs the main thread a whole orbit) also when the grid points
// above or to the left differ from its corner, or, in a later pass, the half-step points around
// it that guessing reads (drawn by the pass before); and with a block picked, the points of the
// blocks above and to its left that guessing computes again when this block changes.
// Points go to `want` in the order guessing computes them (M3, M1, M2), each once. Every colour
// is read from `plane` or through `colour` (a naming worker's copy of the plane).
struct Picker {
    int s = 0, y_next = -1;       // the rows of blocks picked one after another
    std::vector<uint8_t> above, here;  // per block of the row above and of this one: points given
};
Picker picker;
constexpr uint8_t PICK_M3 = 1, PICK_M1 = 2, PICK_M2 = 4, PICK_ALL = 7;

template <class Colour, class Want>
void pick_block_row(const uint16_t* plane, int y, int s, bool generous, Colour colour, Want want,
                    bool above_known = false) {
    const int side = 2 * s;
    const bool later = !g.first_pass;
    const uint8_t* marks = &g.marks[(size_t)((y - g.y0) / g.block) * g.map_cols];
    const size_t cols = (size_t)((g.xlast - g.x0) / side + 1);
    if (generous) {
        if (picker.s != s || picker.y_next != y || picker.above.size() != cols) picker.above.assign(cols, PICK_ALL);
        picker.here.assign(cols, 0);
    }
    auto give = [&want](uint8_t& given, uint8_t bit, int px, int py) {
        if (given & bit) return;
        given |= bit;
        want(px, py);
    };
    uint8_t none = 0;
    // A later pass's interior blocks read every point from the plane: the common uniform one is
    // passed over without the tests one by one.
    const bool row_interior = later && generous && !g.edge_bottom && !g.edge_right && y - side >= g.y0 &&
                              y + side <= g.ylast;
    // The main thread's batches test the corners only: inside the entry they are read from the
    // plane, as colour_at gives them.
    const bool corners_inside = !generous && y + side <= g.ylast;
    const uint16_t* row = &plane[(size_t)(y - g.y0) * g.width];
    const ptrdiff_t down = (ptrdiff_t)s * g.width;
    // Blocks of this row to a mark: a power of two (the block sizes halve from one), so the
    // mark of block k is found by a shift, not a division.
    int mark_shift = 0;
    while ((side << mark_shift) < g.block) mark_shift++;
    const int per_mark = 1 << mark_shift;
    for (int x = g.x0, k = 0; x <= g.xlast; x += side, k++) {
        if (later && !marks[k >> mark_shift]) {
            // The rest of the unmarked block at once.
            const int skip = per_mark - 1 - (k & (per_mark - 1));
            x += skip * side;
            k += skip;
            continue;
        }
        bool picked;
        if (corners_inside && x + side <= g.xlast) {
            const uint16_t* p = row + (x - g.x0);
            const unsigned tl = p[0];
            picked = ((p[side] ^ tl) | (p[2 * down] ^ tl) | (p[2 * down + side] ^ tl)) & COLOUR;
            if (!picked && above_known) {
                // Corners alike: guessing computes M1 when the points above differ from them.
                auto differs = [tl](uint16_t v) { return (v ^ tl) & COLOUR; };
                if (differs(p[-down]) | differs(p[s - down]) | differs(p[side - down])) want(x + s, y);
                continue;
            }
        } else if (row_interior && x - side >= g.x0 && x + side <= g.xlast) {
            // The corners, the grid points above and to the left, the half-step points around.
            const uint16_t* p = row + (x - g.x0);
            const unsigned tl = p[0];
            auto differs = [tl](uint16_t v) { return (v ^ tl) & COLOUR; };
            picked = !uniform_at(p, down, s) ||
                     (differs(p[-2 * down]) | differs(p[side - 2 * down]) | differs(p[-side]) | differs(p[2 * down - side])) != 0;
        } else {
            const int tl = colour(x, y);
            picked = !same(tl, colour(x + side, y)) || !same(tl, colour(x, y + side)) ||
                     !same(tl, colour(x + side, y + side));
            if (generous) {
                picked = picked ||
                         (y - side >= g.y0 && (colour(x, y - side) != tl || colour(x + side, y - side) != tl)) ||
                         (x - side >= g.x0 && (colour(x - side, y) != tl || colour(x - side, y + side) != tl));
                if (later)
                    picked = picked || !same(tl, colour(x, y - s)) || !same(tl, colour(x + s, y - s)) ||
                             !same(tl, colour(x + side, y - s)) || !same(tl, colour(x - s, y)) ||
                             !same(tl, colour(x - s, y + s));
            }
        }
        if (!picked) continue;
        uint8_t& given = generous ? picker.here[k] : none;
        if (!generous) given = 0;
        give(given, PICK_M3, x + s, y + s);
        give(given, PICK_M1, x + s, y);
        give(given, PICK_M2, x, y + s);
        if (!generous) continue;
        // Above: its M2 and M3; to the left: its M1 and M3.
        if (y - side >= g.y0) {
            give(picker.above[k], PICK_M2, x, y - s);
            give(picker.above[k], PICK_M3, x + s, y - s);
        }
        if (k > 0) {
            give(picker.here[k - 1], PICK_M1, x - s, y);
            give(picker.here[k - 1], PICK_M3, x - s, y + s);
        }
    }
    if (generous) {
        picker.above.swap(picker.here);
        picker.s = s;
        picker.y_next = y + side;
    }
}

// Computing ahead on the worker threads. The first pass names its grid rows a little ahead of
// itself, and the M points pick_block_row picks of each block row once its corners are
// computed; a later pass names the points of its marked blocks from what the earlier passes
// drew.
// A wrong guess costs time only: the main thread takes what the workers computed and
// computes the rest itself.
struct Naming {
    int grid_next = 0;            // first grid row not named yet (first pass)
    int m_next = 0;               // first block row whose M points are not named yet
};
Naming naming;

// Before rows of blocks are guessed: the M points of their blocks whose corners differ (those
// that guessing will mostly compute) in one batch. The ones guessing does not ask for are
// dropped unseen; the others are polled for and plotted when it asks, in its order.
void compute_ahead_of_rows(int y, int s) {
    drop_ahead();
    // While the workers compute, their results are taken; but a first pass's row of blocks
    // whose M points were not named in time (its corners came late) is the main thread's.
    if (!fast_batch_ready() || (speculation_active() && (!g.first_pass || naming.m_next > y))) return;
    g.ahead_cols.clear();
    g.ahead_rows.clear();
    auto want = [](int px, int py) {
        if (!inside(px, py) || !own(px, py) || (cell(px, py) & COMPUTED)) return;
        g.ahead_cols.push_back(px);
        g.ahead_rows.push_back(py);
    };
    int end = y;
    for (int j = 0; j < (g.first_pass ? 1 : AHEAD_BLOCK_ROWS) && y + 2 * s * j <= g.ylast; j++) {
        const int row = y + 2 * s * j;
        end = row + 2 * s;
        // The row of blocks above the first one is guessed already: its points are as guessing
        // will read them (unless this row recomputes one).
        pick_block_row(g.plane, row, s, false, [](int px, int py) { return colour_at(px, py); }, want,
                       j == 0 && row - s >= g.y0);
    }
    const size_t n = g.ahead_cols.size();
    if (g.ahead_colours.size() < n) g.ahead_colours.resize(n);
    speculation_measure((long)n, fast_colours_at(g.ahead_cols.data(), g.ahead_rows.data(), (int)n, g.ahead_colours.data()));
    for (size_t k = 0; k < n; k++)
        g.ahead_held[(size_t)(g.ahead_rows[k] - y) * g.width + (g.ahead_cols[k] - g.x0)] = g.ahead_colours[k];
    g.ahead = true;
    g.ahead_y = y;
    g.ahead_end = end;
    g.ahead_s = s;
}

// Guess a row of blocks of side 2s at row y; later passes only the marked blocks.
bool guess_row(int y, int s) {
    if (!(g.ahead && g.ahead_s == s && y >= g.ahead_y && y + 2 * s <= g.ahead_end)) compute_ahead_of_rows(y, s);
    if (g.first_pass) {
        for (int x = g.x0; x <= g.xlast; x += 2 * s)
            if (!guess_block(x, y, s)) return false;
        return true;
    }
    // A uniform interior block is left as it is: tested here, before any of guess_block's work.
    const uint8_t* marks = &g.marks[(size_t)((y - g.y0) / g.block) * g.map_cols];
    const bool row_interior = !g.edge_bottom && !g.edge_right && y - s >= g.y0 && y + 2 * s <= g.ylast;
    const int x_interior = g.xlast - 2 * s;  // the last column of an interior block
    const uint16_t* row = &g.plane[(size_t)(y - g.y0) * g.width];
    const ptrdiff_t down = (ptrdiff_t)s * g.width;
    for (int k = 0, xb = g.x0; xb <= g.xlast; k++, xb += g.block) {
        if (!marks[k]) continue;
        const int end = std::min(xb + g.block - 1, g.xlast);
        for (int x = xb; x <= end; x += 2 * s) {
            if (row_interior && x > g.x0 && x <= x_interior) {
                const uint16_t* p = row + (x - g.x0);
                if (uniform_at(p, down, s)) continue;
                if (!guess_block_at<true>(x, y, s)) return false;
            } else if (!guess_block_at<false>(x, y, s)) {
                return false;
            }
        }
    }
    return true;
}

// Compute row y at every block column; false when interrupted.
bool compute_grid_row(int y) {
    Ahead ahead;
    start_ahead(ahead, y, g.block, g.xlast);
    for (int x = g.x0; x <= g.xlast; x += g.block) {
        int c;
        if (!compute(x, y, &c, false, &ahead)) return false;
    }
    return true;
}

constexpr int NOT_READY = -2;

// A grid point's colour for naming, NOT_READY while a worker has yet to compute it.
int known_colour(int x, int y) {
    if (!inside(x, y)) return UNKNOWN;
    if (!own(x, y) || computed_at(x, y) || !g.first_pass) return cell(x, y) & COLOUR;
    const int colour = speculated_result(x, y);
    return colour >= 0 ? colour : NOT_READY;
}

// A later pass names its points on a worker, from the plane as the pass began: a copy, since the
// main thread's guessing writes the plane meanwhile.
struct LaterNaming {
    std::vector<uint16_t> plane;
    int y = 0, half = 0;
    size_t cells = 0;             // the plane's, for the room made on a worker
    bool room_wanted = false;     // the first pass asks for it once its grid rows are named
};
LaterNaming later_naming;

// The copy's room made on a worker during the first pass: its pages' first touch (some
// hundreds) would otherwise be the main thread's when the second pass begins.
void make_copy_room() { later_naming.plane.resize(later_naming.cells); }

// The first pass's batch has begun: grid rows from grid_next and M points from block row y
// are named from here on.
void first_batch_started(int grid_next, int y) {
    naming = Naming{grid_next, y};
    later_naming.cells = (size_t)g.width * (g.ylast - g.y0 + 1);
    later_naming.room_wanted = later_naming.plane.size() < later_naming.cells;
}

// Name the M points of the block row at y (half size s) that are likely to be computed;
// false when a corner is not known yet (nothing is named then). A later pass reads `plane`.
bool name_block_row(int y, int s, const uint16_t* plane) {
    const int side = 2 * s;
    if (g.first_pass) {
        // A worker computes a grid row in order: its last point comes last.
        const int below = y + side <= g.ylast ? y + side : y;
        if (known_colour(g.x0 + (g.xlast - g.x0) / side * side, below) == NOT_READY) return false;
        for (int x = g.x0; x <= g.xlast; x += side)
            for (int dy = -side; dy <= side; dy += side)
                if (known_colour(x, y + dy) == NOT_READY) return false;
    }
    auto name = [](int px, int py) {
        if (inside(px, py) && own(px, py)) speculate(px, py);
    };
    // A later pass's corners were drawn by the passes before.
    if (g.first_pass) {
        pick_block_row(g.plane, y, s, true, known_colour, name);
    } else {
        auto colour = [plane](int px, int py) {
            return inside(px, py) ? plane[(size_t)(py - g.y0) * g.width + (px - g.x0)] & COLOUR : UNKNOWN;
        };
        pick_block_row(plane, y, s, true, colour, name);
    }
    speculate_end_run(true);
    return true;
}

// On a worker: the rows of blocks of a later pass named in order, each marked done once named.
void name_later_pass() {
    const int side = 2 * later_naming.half;
    for (int y = later_naming.y; y <= g.ylast; y += side) {
        if (speculation_naming_stopped()) return;
        name_block_row(y, later_naming.half, later_naming.plane.data());
        speculation_progress(y + 1);
    }
}

// Keep the naming ahead of the first pass at block row y: the grid rows some way ahead, the
// M points as far as their corners are known.
void name_ahead(int y) {
    if (speculation_measured() && speculation_start()) first_batch_started(y + g.block, y);
    if (!speculation_active()) return;
    const int rows_ahead = 4 * thread_count() * g.block;
    for (; naming.grid_next <= g.ylast && naming.grid_next <= y + rows_ahead; naming.grid_next += g.block) {
        for (int x = g.x0; x <= g.xlast; x += g.block)
            if (own(x, naming.grid_next)) speculate(x, naming.grid_next);
        speculate_end_run(true);
    }
    // After the grid rows, which the workers take first (a worker making room holds no pixel up).
    if (later_naming.room_wanted) {
        later_naming.room_wanted = false;
        speculation_job(make_copy_room);
    }
    while (naming.m_next <= g.ylast && naming.m_next < naming.grid_next &&
           name_block_row(naming.m_next, g.block / 2, g.plane))
        naming.m_next += g.block;
}

int block_size() {
    int block = 4;
    for (int rows = 300; rows <= image.height; rows *= 2) block *= 2;
    while (200 * block < image.width || 80 * block < image.height) block *= 2;
    return block;
}

void put_back(int pass, int row) {
    const Calc& c = calc;
    work_list_add(c.xxstart, c.xxstop, c.xxstart, c.yystart, c.yystop, row, pass, c.work_sym);
}

// Step 4: the blocks beyond the right and bottom edge are marked, then every marked block
// marks its eight neighbours.
void dilate_marks() {
    const int cols = g.map_cols, rows = g.map_rows;
    if (!g.edge_right)
        for (int r = 0; r < rows; r++) g.marks[(size_t)r * cols + cols - 1] = 1;
    if (!g.edge_bottom)
        for (int k = 0; k < cols; k++) g.marks[(size_t)(rows - 1) * cols + k] = 1;
    g.spread.assign(g.marks.size(), 0);
    for (int r = 0; r < rows; r++)
        for (int k = 0; k < cols; k++) {
            if (!g.marks[(size_t)r * cols + k]) continue;
            for (int dr = -1; dr <= 1; dr++)
                for (int dk = -1; dk <= 1; dk++) {
                    const int rr = r + dr, kk = k + dk;
                    if (rr >= 0 && rr < rows && kk >= 0 && kk < cols) g.spread[(size_t)rr * cols + kk] = 1;
                }
        }
    g.marks.swap(g.spread);
}

}  // namespace

int draw_solid_guess() {
    Calc& c = calc;
    const int block = block_size();
    int passes = 1;
    for (int b = block; b > 2; b /= 2) passes++;
    c.progress_passes = passes;
    c.progress_pass = c.work_pass;

    g.block = block;
    g.first_col = c.xxstart;
    g.first_row = c.yystart;
    g.x0 = c.xxstart / block * block;
    g.y0 = c.yystart / block * block;
    g.xlast = c.compute_col_limit;
    g.ylast = c.compute_row_limit;
    g.width = g.xlast - g.x0 + 1;
    const int height = g.ylast - g.y0 + 1;
    if (g.width <= 0 || height <= 0) return 0;

    const bool debug = run_opts.debugflag == DEBUG_EDGE_GUESS;
    const auto plot = c.symmetry_plot;
    g.edge_bottom = debug && (plot == plot_xaxis || (plot == plot_plain && c.yystop == image.height - 1));
    g.edge_right = debug && (plot == plot_origin ||
                             ((plot == plot_plain || plot == plot_xaxis) && c.xxstop == image.width - 1));

    // A resumed entry guesses from what it drew before, and the rows and columns the rounding
    // reaches into are other work's pixels: those are read from the image. A fresh entry's own
    // points are all written before they are read.
    const bool part_way = c.yybegin > c.yystart || c.work_pass > 0;
    const size_t cells = (size_t)g.width * height;
    if (image.work_plane.size() < cells) image.work_plane.resize(cells);
    g.plane = image.work_plane.data();
    for (int y = 0; y < height; y++) {
        uint16_t* row = &g.plane[(size_t)y * g.width];
        const uint16_t* stored = &image.store[(size_t)(g.y0 + y) * image.stride + g.x0];
        const bool whole = part_way || g.y0 + y < g.first_row;
        const int own_from = whole ? g.width : g.first_col - g.x0;
        for (int x = 0; x < own_from; x++) row[x] = stored[x] & 0xFF;
        std::fill(row + own_from, row + g.width, (uint16_t)0);
    }
    g.row.resize((size_t)g.width);
    // Held rows: a block's worth in the first pass, AHEAD_BLOCK_ROWS rows of half blocks later.
    g.ahead = false;
    g.ahead_held.assign((size_t)g.width * block * std::max(1, AHEAD_BLOCK_ROWS / 2), -1);
    g.ahead_cols.reserve(3 * (size_t)g.width);
    g.ahead_rows.reserve(3 * (size_t)g.width);
    g.ahead_colours.reserve(3 * (size_t)g.width);
    g.map_cols = (g.xlast - g.x0) / block + 2;
    g.map_rows = (g.ylast - g.y0) / block + 2;
    g.marks.assign((size_t)g.map_cols * g.map_rows, part_way ? 1 : 0);

    int pass = c.work_pass;
    if (pass == 0) {
        g.first_pass = true;
        g.buffered = plotter_writes_rows();
        g.rows_direct = g.buffered;
        const int half = block / 2;
        int y = std::max(c.yybegin / block * block, g.y0);
        if (speculation_start()) first_batch_started(y, y);
        name_ahead(y);
        if (!compute_grid_row(y)) {
            put_back(0, y);
            return -1;
        }
        for (; y <= g.ylast; y += block) {
            name_ahead(y);
            if (y + block <= g.ylast && !compute_grid_row(y + block)) {
                put_back(0, y);
                return -1;
            }
            g.buffer_top = y;
            if (!guess_row(y, half)) {
                put_back(0, y);
                return -1;
            }
            if (g.buffered && !write_rows(y, y + block - 1)) {
                if (y + block <= g.ylast) {
                    put_back(0, y + block);
                    return -1;
                }
            }
        }
        speculation_stop();
        g.first_pass = false;
        g.buffered = false;
        pass = 1;
        if (c.first_of_three) return 0;
        if (work.count > 0 && passes > 1) {
            put_back(1, c.yystart);
            return 0;
        }
        if (!part_way) dilate_marks();
    }

    g.first_pass = false;
    g.buffered = false;
    g.rows_direct = plotter_writes_rows();
    for (; pass < passes; pass++) {
        if (fractal_opts.stop_pass >= 1 && pass >= fractal_opts.stop_pass) break;
        c.progress_pass = pass;
        const int half = block >> (pass + 1);
        const int side = 2 * half;
        int y = g.y0;
        if (pass == c.work_pass && c.yybegin > c.yystart) y = std::max(g.y0 + (c.yybegin - g.y0) / side * side, g.y0);
        if (speculation_start()) {
            // The naming takes about a third of the pass: on a worker it runs beside the guessing.
            bool on_worker = false;
            if (speculation_names_on_worker()) {
                later_naming.plane.assign(g.plane, g.plane + (size_t)g.width * height);
                later_naming.y = y;
                later_naming.half = half;
                on_worker = speculate_on_worker(name_later_pass);
            }
            if (!on_worker)
                for (int r = y; r <= g.ylast; r += side) name_block_row(r, half, g.plane);
        }
        for (; y <= g.ylast; y += side) {
            speculation_wait_progress(y + 1);
            if (!guess_row(y, half)) {
                put_back(pass, y);
                return -1;
            }
        }
        if (pass + 1 < passes && work.count > 0 && !(fractal_opts.stop_pass >= 1 && pass + 1 >= fractal_opts.stop_pass)) {
            put_back(pass + 1, c.yystart);
            return 0;
        }
    }
    return 0;
}

}  // namespace engine
