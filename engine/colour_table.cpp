// The colour table of the logarithmic palette and of colour ranges: one byte per iteration
// value, built per image, or the logarithmic colour computed on the fly; and the border scan
// of the automatic logmap.
#include <climits>
#include <cmath>
#include <cstdlib>

#include "engine/calc.h"
#include "engine/colouring.h"
#include "engine/image.h"
#include "engine/messages.h"
#include "engine/settings.h"

namespace engine {

// Turns iteration counts into palette colours, either through a byte table filled once per image
// or by evaluating the logarithmic curve for each pixel. build_colour_table decides which and
// leaves the result in `colouring`; map_colour reads it, and returns the count itself when neither
// is set. set_log_scale must run before log_colour, which depends on the offset and scale it
// stores. automatic_logmap computes the border pixels first to choose the offset, then builds the
// table with it.
constexpr int LOG_TABLE_LIMIT = 32767;
constexpr int RANGES_TABLE_LIMIT = 32766;

void free_colour_table() {
    std::free(colouring.table);
    colouring.table = nullptr;
    colouring.table_size = 0;
    colouring.log_on_the_fly = false;
}

// The scale of the logarithmic palette for a table (or count range) of `size`.
static void set_log_scale(int size) {
    ColouringImage& ci = colouring;
    const int logmap = fractal_opts.logmap;
    const int colours = image.colours;
    int lf = 0;
    if (logmap < -1) lf = -logmap;
    else if (logmap > 1) lf = logmap;
    // At least one count must lie above the offset, so size - lf stays at 1 or more and its
    // logarithm at 0 or more.
    if (lf > size - 1) lf = size - 1;
    if (lf < 0) lf = 0;
    ci.log_offset = lf;
    double denominator;
    if (logmap >= 1) {
        denominator = std::log((double)(size - lf));
        // With an offset the top count lands on the last colour: 256 colours give 254 steps, and
        // log_colour adds 1 to make 255.
        ci.log_scale = (colours - (lf != 0 ? 2 : 1)) / denominator;
    } else if (logmap == -1) {
        denominator = std::log((double)size);
        ci.log_scale = (colours - 1) / denominator;
    } else {
        denominator = std::sqrt((double)(size - lf));
        ci.log_scale = (colours - 2) / denominator;
    }
    if (!(denominator > 0)) ci.log_scale = colours;  // a one-entry range: every count is colour 1
}

static int clamp_int(double v) { return v >= (double)INT_MAX ? INT_MAX : v <= 0 ? 0 : (int)v; }

int log_colour(long x) {
    const ColouringImage& ci = colouring;
    const int logmap = fractal_opts.logmap;
    const int lf = ci.log_offset;
    const double scale = ci.log_scale;
    if (logmap == -1) return x <= 0 ? 1 : clamp_int(scale * std::log((double)x)) + 1;
    if (x <= lf) return 1;
    const long n = x - lf;
    if (logmap >= 1) {
        // Straight counting applies until the curve drops below it: with scale 50, n = 100 gives n
        // / d = 21.7, so newer images get 100 here rather than 231.
        const double d = std::log((double)n);
        // n = 1 has d = 0: the quotient is infinite, so the logarithmic branch.
        if (d == 0 || n / d > scale) return clamp_int(d * scale) + 1;
        return (int)(fractal_opts.image_release >= FIRST_NEW_LOG_MAP ? n : n + (lf != 0));
    }
    // The line n + 1 and the root curve meet where n equals scale squared: with scale 10, n = 100
    // gives 101 either way and n = 144 gives 121.
    if ((long)(scale * scale) >= n) return (int)(n + 1);
    return clamp_int(scale * std::sqrt((double)n)) + 1;
}

// Ranges: each range's colour up to its limit, striped ranges (stored as -1, w, limit)
// alternating every w entries.
static void fill_ranges(uint8_t* table, int size) {
    // Limits are inclusive. With {5, -1, 2, 11, 20}, entries 0 to 5 get colour 0, entries 6 and 7
    // colour 1, 8 and 9 colour 2, 10 and 11 colour 1, and the rest colour 3, since a striped range
    // uses up two colours.
    const std::vector<int>& r = fractal_opts.ranges;
    const int n = (int)r.size();
    int pos = 0, colour = 0;
    for (int k = 0; k < n && pos <= size; k++) {
        int stripe = 0;
        if (r[k] < 0) {
            if (k + 2 >= n) break;
            stripe = r[++k];
            ++k;
            if (stripe < 1) stripe = 1;
        }
        int limit = r[k];
        // The last limit is stretched to the table end, whatever number was given.
        if (k == n - 1 || limit > size) limit = size;
        int count = 0, c = colour;
        while (pos <= limit) {
            table[pos++] = (uint8_t)c;
            if (stripe > 0 && ++count >= stripe) {
                count = 0;
                c = c == colour ? colour + 1 : colour;
            }
        }
        colour += stripe > 0 ? 2 : 1;
    }
    while (pos <= size) table[pos++] = (uint8_t)(colour > 0 ? colour - 1 : 0);
}

void build_colour_table() {
    ColouringImage& ci = colouring;
    const FractalOptions& o = fractal_opts;
    free_colour_table();
    const bool ranges = !o.ranges.empty();
    if (!ranges && o.logmap == 0) return;

    int size = calc.maxit;
    if (ranges) {
        if (size > RANGES_TABLE_LIMIT) size = RANGES_TABLE_LIMIT;
    } else {
        // "logmode=table" asks for the cut table whatever the release.
        if ((size > LOG_TABLE_LIMIT && o.image_release > LAST_OLD_LOG_TABLE && o.logmode != 2) || o.logmode == 1) {
            ci.log_on_the_fly = true;
            set_log_scale(size);
            return;
        }
        if (size > LOG_TABLE_LIMIT) size = LOG_TABLE_LIMIT;
    }
    if (size < 1) size = 1;

    ci.table = static_cast<uint8_t*>(std::malloc((size_t)size + 1));
    if (ci.table == nullptr) {
        if (ranges || o.logmode == 2) {
            stop_message(0, "Insufficient memory for logmap/ranges with this maxiter");
        } else {
            stop_message(0, "Insufficient memory for logTable, using on-the-fly routine");
            ci.log_on_the_fly = true;
            set_log_scale(size);
        }
        return;
    }
    ci.table_size = size;
    if (ranges) {
        fill_ranges(ci.table, size);
        return;
    }
    set_log_scale(size);
    ci.table[0] = 0;
    for (int x = 1; x <= size; x++) {
        int v = log_colour(x);
        // Colours climb by at most one per count, so none is skipped: after 5, a computed 9 is
        // stored as 6. This needs the entries filled in ascending order.
        if (o.logmap != -1 && v > ci.table[x - 1] + 1) v = ci.table[x - 1] + 1;
        ci.table[x] = (uint8_t)(v > 255 ? 255 : v);
    }
}

int map_colour(int iter) {
    const ColouringImage& ci = colouring;
    if (ci.log_on_the_fly) return iter <= 0 ? 0 : log_colour(iter);
    if (ci.table == nullptr) return iter;
    if (iter < 0) iter = 0;
    // Counts past a shortened table share its last entry.
    if (iter > ci.table_size) iter = ci.table_size;
    return ci.table[iter];
}

static void plot_nothing(int, int, int) {}

void automatic_logmap() {
    Calc& c = calc;
    free_colour_table();
    void (*const saved_plot)(int, int, int) = c.symmetry_plot;
    const int saved_col = c.cur_col, saved_row = c.cur_row;
    c.symmetry_plot = plot_nothing;
    c.periodicity_reset = true;

    // Top row, right column, bottom row, left column.
    const int w = image.width, h = image.height;
    long lowest = LONG_MAX;
    bool interrupted = false;
    auto scan = [&](int col, int row) {
        if (interrupted) return;
        c.cur_col = col, c.cur_row = row;
        if (c.pixel_routine() < 0) {
            interrupted = true;
            return;
        }
        if (c.raw_iter < lowest) lowest = c.raw_iter;
    };
    // For a 4 by 3 image these loops visit 4 + 2 + 3 + 1 = 10 pixels, with no corner taken twice.
    for (int x = 0; x < w; x++) scan(x, 0);
    for (int y = 1; y < h; y++) scan(w - 1, y);
    for (int x = w - 2; x >= 0; x--) scan(x, h - 1);
    for (int y = h - 2; y > 0; y--) scan(0, y);

    c.symmetry_plot = saved_plot;
    c.cur_col = saved_col, c.cur_row = saved_row;
    c.periodicity_reset = true;
    if (!interrupted && lowest != LONG_MAX) {
        if (lowest < 1) lowest = 1;
        if (lowest > INT_MAX) lowest = INT_MAX;
        // The sign picks the curve, so it is kept: a lowest count of 12 becomes 12 for the
        // logarithm or -12 for the square root. An interrupted scan leaves the option as it was,
        // and the table is still built.
        fractal_opts.logmap = fractal_opts.logmap < 0 ? -(int)lowest : (int)lowest;
    }
    build_colour_table();
}

}  // namespace engine
