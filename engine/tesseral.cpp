// Tesseral subdivision: a rectangle whose four borders share one colour, and whose middle line
// has it too, is filled without being computed; any other is split at its middle line.
// An interrupted entry resumes by replaying the subdivision from the pixels already drawn.
#include "engine/calc.h"
#include "engine/drawing_modes.h"
#include "engine/events.h"
#include "engine/image.h"
#include "engine/settings.h"
#include "engine/work_list.h"

namespace engine {

namespace {

constexpr int MIXED = -1;         // a border of more than one colour
constexpr int UNKNOWN = -2;       // a border not yet looked at
constexpr int INTERRUPTED = -3;
constexpr int COORD_BITS = 12;    // resume position: coordinate in the low bits, level + 1 above
constexpr int COORD_MASK = (1 << COORD_BITS) - 1;
constexpr int MAX_STACK = 128;

struct Rect {
    int x1, x2, y1, y2;           // border lines, inclusive
    int top, bottom, left, right; // border colours
    int level;
};

struct Tesseral {
    Rect stack[MAX_STACK];
    int depth = 0;
    bool replaying = false;       // re-walking the subdivision of an interrupted entry
    int resume_level = 0, resume_x = 0, resume_y = 0;
};
Tesseral ts;

// The colour of a pixel: read back while replaying, else computed.
int pixel(int x, int y) {
    if (ts.replaying) return get_pixel(x, y);
    calc.periodicity_reset = true;
    const int c = compute_pixel(x, y);
    return c < 0 ? INTERRUPTED : c;
}

// The common colour of a row segment (or column segment), MIXED, or INTERRUPTED.
int line_colour(int x1, int y1, int x2, int y2, bool read_only) {
    int common = UNKNOWN;
    for (int y = y1; y <= y2; y++)
        for (int x = x1; x <= x2; x++) {
            const int c = read_only ? get_pixel(x, y) : pixel(x, y);
            if (c == INTERRUPTED) return INTERRUPTED;
            if (common == UNKNOWN) common = c;
            else if (common != c) common = MIXED;
        }
    return common == UNKNOWN ? MIXED : common;
}

// Fill the inside of a rectangle, polling every 25 rows (every 500 pixels when plotted one
// by one); false when an event is pending afterwards.
bool fill_inside(const Rect& r, int colour) {
    bool stop = false;
    const bool rows = plotter_writes_rows();
    int since_poll = 0;
    for (int y = r.y1 + 1; y < r.y2; y++) {
        fill_run(y, r.x1 + 1, r.x2 - 1, colour);
        since_poll += rows ? 1 : r.x2 - r.x1 - 1;
        if (since_poll >= (rows ? 25 : 500)) {
            since_poll = 0;
            if (check_interrupt() != 0) stop = true;
        }
    }
    return !stop;
}

bool push(const Rect& r) {
    if (r.x2 - r.x1 < 2 || r.y2 - r.y1 < 2) return true;  // no inside left to draw
    if (ts.depth >= MAX_STACK) return false;
    ts.stack[ts.depth++] = r;
    return true;
}

void put_back(const Rect* r) {
    const Calc& c = calc;
    int xbegin = c.xxstart, ybegin = c.yystart;
    if (r) {
        xbegin = ((r->level + 1) << COORD_BITS) | r->x1;
        ybegin = ((r->level + 1) << COORD_BITS) | r->y1;
    }
    work_list_add(c.xxstart, c.xxstop, xbegin, c.yystart, c.yystop, ybegin, c.work_pass, c.work_sym);
}

int fill_colour(int border) {
    const int f = fractal_opts.fillcolor;
    if (f > 0) return f % image.colours;
    if (f == 0) return -1;
    return border;
}

}  // namespace

// One walk over the subdivision; 0 done, -1 interrupted (the entry is back on the list).
static int subdivide() {
    Calc& c = calc;
    const int x1 = c.xxstart, x2 = c.compute_col_limit, y1 = c.yystart, y2 = c.compute_row_limit;
    ts.depth = 0;

    // The outer borders.
    Rect whole{x1, x2, y1, y2, 0, 0, 0, 0, 0};
    whole.top = line_colour(x1, y1, x2, y1, false);
    whole.bottom = y2 > y1 ? line_colour(x1, y2, x2, y2, false) : whole.top;
    whole.left = y2 - y1 > 1 ? line_colour(x1, y1 + 1, x1, y2 - 1, false) : whole.top;
    whole.right = y2 - y1 > 1 ? line_colour(x2, y1 + 1, x2, y2 - 1, false) : whole.top;
    if (whole.top == INTERRUPTED || whole.bottom == INTERRUPTED || whole.left == INTERRUPTED ||
        whole.right == INTERRUPTED) {
        put_back(nullptr);
        return -1;
    }
    push(whole);

    while (ts.depth > 0) {
        Rect r = ts.stack[--ts.depth];
        if (ts.replaying && r.level == ts.resume_level && r.x1 == ts.resume_x && r.y1 == ts.resume_y)
            ts.replaying = false;
        // Borders inherited from a mixed one are looked at again: they were computed.
        if (r.top == UNKNOWN) r.top = line_colour(r.x1, r.y1, r.x2, r.y1, true);
        if (r.bottom == UNKNOWN) r.bottom = line_colour(r.x1, r.y2, r.x2, r.y2, true);
        if (r.left == UNKNOWN) r.left = line_colour(r.x1, r.y1, r.x1, r.y2, true);
        if (r.right == UNKNOWN) r.right = line_colour(r.x2, r.y1, r.x2, r.y2, true);

        const bool wide = r.x2 - r.x1 >= r.y2 - r.y1;
        const int mid = wide ? (r.x1 + r.x2) / 2 : (r.y1 + r.y2) / 2;
        const int line = wide ? line_colour(mid, r.y1 + 1, mid, r.y2 - 1, false)
                              : line_colour(r.x1 + 1, mid, r.x2 - 1, mid, false);
        if (line == INTERRUPTED) {
            put_back(&r);
            return -1;
        }
        const bool uniform = r.top >= 0 && r.top == r.bottom && r.top == r.left && r.top == r.right;
        if (uniform && line == r.top) {
            const int colour = fill_colour(r.top);
            if (colour >= 0 && !ts.replaying && !fill_inside(r, colour)) {
                if (ts.depth > 0) {
                    put_back(&ts.stack[ts.depth - 1]);
                    return -1;
                }
            }
            continue;
        }
        // Split at the middle line; it is the shared border of the halves.
        auto inherit = [](int border) { return border == MIXED ? UNKNOWN : border; };
        Rect a = r, b = r;
        a.level = b.level = r.level + 1;
        a.top = b.top = inherit(r.top);
        a.bottom = b.bottom = inherit(r.bottom);
        a.left = b.left = inherit(r.left);
        a.right = b.right = inherit(r.right);
        if (wide) {
            a.x2 = mid, a.right = line;
            b.x1 = mid, b.left = line;
        } else {
            a.y2 = mid, a.bottom = line;
            b.y1 = mid, b.top = line;
        }
        if (!push(b) || !push(a)) {
            // Deeper than the stack: draw what is left of this rectangle pixel by pixel.
            for (int y = r.y1 + 1; y < r.y2; y++)
                for (int x = r.x1 + 1; x < r.x2; x++)
                    if (!ts.replaying && pixel(x, y) == INTERRUPTED) {
                        put_back(nullptr);
                        return -1;
                    }
        }
    }
    return 0;
}

int draw_tesseral() {
    const Calc& c = calc;
    ts.replaying = c.yybegin > COORD_MASK && c.xxbegin > COORD_MASK;
    if (ts.replaying) {
        ts.resume_level = (c.yybegin >> COORD_BITS) - 1;
        ts.resume_x = c.xxbegin & COORD_MASK;
        ts.resume_y = c.yybegin & COORD_MASK;
    }
    const int result = subdivide();
    if (result == 0 && ts.replaying) {
        // The resume position named no rectangle: draw the entry afresh.
        ts.replaying = false;
        return subdivide();
    }
    return result;
}

}  // namespace engine
