// The cellular automaton: each image row is one generation, computed from the row above by a
// rule table indexed by the sum of the 2r + 1 cells around each cell, the sum kept running
// along the row. The first row is the initial string or random cells; a start row computes
// generations silently first so that row 0 shows a later one.
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/calc.h"
#include "engine/events.h"
#include "engine/image.h"
#include "engine/messages.h"
#include "engine/palette.h"
#include "engine/resume.h"
#include "engine/settings.h"
#include "engine/timed_run.h"
#include "fractals/automata.h"
#include "fractals/random15.h"
#include "fractals/escape_state.h"

namespace fractals {

using namespace engine;
using escape_math::whole;

// Draws one row per generation under the rule held in the shared `cellular_rule`. cellular_draw
// first has read_rule check the parameters and fill the table, then makes or reloads a first row.
// From there next_generation turns `previous` into `next`, and the two swap. An interrupted run
// saves just a row number, because a resumed one reads that row's cells back from the image. A
// rejected parameter, a failed allocation, a bad sum or an interruption returns -1, a finished
// drawing 1.
CellularRule cellular_rule;

namespace {

constexpr int CELLULAR_RESUME_VERSION = 1;
constexpr int CELLULAR_RESUME_SIZE = 10;
constexpr int BLOCK_CELLS = 16;

constexpr uint8_t CELL_COLOURS[6][3] = {{0, 0, 0}, {42, 0, 0}, {10, 35, 10}, {13, 12, 29}, {60, 58, 18}, {42, 21, 0}};

bool allowed_type(int t) {
    static const int allowed[] = {21, 22, 23, 24, 25, 26, 27, 31, 32, 33, 41, 42, 51, 61};
    for (int a : allowed)
        if (a == t) return true;
    return false;
}

// The digit value of a character, -1 for anything but a digit.
int digit_value(char c) { return c >= '0' && c <= '9' ? c - '0' : -1; }

void digit_message(const char* text, int highest) {
    char shown[64];
    std::snprintf(shown, sizeof shown, "%s", text);
    // Index 27 is the blank before the closing 's in both callers' texts; a reworded text must
    // keep its blank there. One digit is enough, as the highest state is 5.
    shown[27] = (char)('0' + highest);
    stop_message(0, shown);
}

// Parameters 1 to 3 into the rule: false after the message of the first that is wrong.
bool read_rule(int initial) {
    CellularRule& c = cellular_rule;
    double* p = fractal_opts.params;
    const int type = whole(p[2]);
    if (!allowed_type(type)) {
        stop_message(0, "Type must be 21, 31, 41, 51, 61, 22, 32, 42, 23, 33, 24, 25, 26, 27");
        return false;
    }
    c.states = type / 10;
    c.radius = type % 10;
    // The sum of 2r + 1 cells runs from 0 to (2r + 1)(k - 1), and each value needs one rule digit:
    // type 31 gives 3 * 2 + 1 = 7.
    c.digits = (2 * c.radius + 1) * (c.states - 1) + 1;
    if (!fractal_opts.rseed_given && initial == -1) fractal_opts.rseed--;

    if (initial != 0 && initial != -1) {
        char text[40];
        // A minus sign, decimal point or exponent in this text is refused by the digit test below.
        std::snprintf(text, sizeof text, "%.16g", p[0]);
        const int length = (int)std::strlen(text);
        if (length > BLOCK_CELLS || length == 0) {
            stop_message(0, "String can be a maximum of 16 digits");
            return false;
        }
        std::memset(c.block, 0, sizeof c.block);
        for (int i = 0; i < length; i++) {
            const int v = digit_value(text[i]);
            if (v < 0 || v > c.states - 1) {
                digit_message("Make string of 0's through  's", c.states - 1);
                return false;
            }
            // Centres the string in the block: three digits start at (16 - 3) / 2 = 6 and fill
            // cells 6 to 8.
            c.block[(BLOCK_CELLS - length) / 2 + i] = (uint8_t)v;
        }
    }
    // This has to come before the first random15 call, which may be the random rule just below.
    apply_seed_steps();

    if (p[1] == 0) {
        double rule = random15() % c.states;
        for (int i = 1; i < c.digits; i++) rule = rule * 10 + random15() % c.states;
        p[1] = rule;
    }
    char text[64];
    // The precision equals the digit count, so a longer rule prints in exponent form: with 4
    // digits allowed, 12101 becomes 1.21e+04, which is 8 characters and too long. Where such a
    // form is short enough to pass, its letter e fails the digit test.
    std::snprintf(text, sizeof text, "%.*g", c.digits, p[1]);
    const int length = (int)std::strlen(text);
    if (length > c.digits) {
        char shown[] = "Rule must be    digits long";
        if (c.digits >= 10) shown[13] = (char)('0' + c.digits / 10);
        shown[14] = (char)('0' + c.digits % 10);
        stop_message(0, shown);
        return false;
    }
    std::memset(c.table, 0, sizeof c.table);
    for (int s = 0; s < length; s++) {
        // The last digit belongs to sum 0: for type 21, rule 1010 gives 1 for sums 1 and 3, and 0
        // for sums 0 and 2. Sums beyond a short rule keep the 0 from the memset.
        const int v = digit_value(text[length - 1 - s]);
        if (v < 0 || v > c.states - 1) {
            digit_message("Make Rule with 0's through  's", c.states - 1);
            return false;
        }
        c.table[s] = (uint8_t)v;
    }
    return true;
}

// The generation after `previous` into `next`: false (after the message) on a sum that no
// rule entry covers, which only cells outside 0 .. k - 1 can make.
bool next_generation(const uint8_t* previous, uint8_t* next, int width) {
    const CellularRule& c = cellular_rule;
    const int r = c.radius;
    // Cells near the edges lack a full neighbourhood, so they are random or 0. Column r is filled
    // here too but overwritten by rule(r) below; dropping its draw would shift the random sequence
    // and change the picture.
    for (int col = 0; col <= r; col++) {
        if (col < width) next[col] = c.random_rows ? (uint8_t)(random15() % c.states) : 0;
        if (width - 1 - col >= 0) next[width - 1 - col] = c.random_rows ? (uint8_t)(random15() % c.states) : 0;
    }
    // Below this width the first sum could read past the row, or no column would be left between
    // the edges.
    if (width < 2 * r + 2) return true;
    int sum = 0;
    for (int i = 0; i <= 2 * r; i++) sum += previous[i];
    auto rule = [&](int col) {
        if (sum < 0 || sum > c.digits - 1) {
            char text[40];
            std::snprintf(text, sizeof text, "Bad t=%d, aborting\n", sum);
            stop_message(0, text);
            // The start-row loop may have left the indicator on, and its caller returns at once on
            // false.
            busy_indicator(false, nullptr);
            return false;
        }
        next[col] = c.table[sum];
        return true;
    };
    if (!rule(r)) return false;
    for (int col = r + 1; col < width - 1 - r; col++) {
        // Slides the window one cell: with r = 1, moving to column 2 adds cell 3 and drops cell 0.
        sum += previous[col + r] - previous[col - r - 1];
        if (!rule(col)) return false;
    }
    return true;
}

// Interrupted: the row reached is saved (a row beyond the image means "start afresh").
int interrupted(int row) {
    if (resume_open(CELLULAR_RESUME_SIZE, CELLULAR_RESUME_VERSION) == 0) resume_write(4, &row, 0);
    return -1;
}

}  // namespace

int cellular_draw() {
    CellularRule& c = cellular_rule;
    const int width = image.width, height = image.height;
    if (run_opts.map_name.empty()) {
        std::memcpy(palette.dac, CELL_COLOURS, sizeof CELL_COLOURS);
        rebuild_display();
    }
    const int initial = whole(fractal_opts.params[0]);
    if (!read_rule(initial)) return -1;
    // This flag also makes the edge cells of later generations random, not just the first row.
    c.random_rows = fractal_opts.rseed_given || initial == 0 || initial == -1;

    CellBlock<uint8_t> previous, next;
    CellBlock<uint16_t> read_back;
    if (!previous.allocate((size_t)width) || !next.allocate((size_t)width) || !read_back.allocate((size_t)width)) {
        stop_message(0, "Insufficient free memory for calculation");
        return -1;
    }
    int first_row = 0;
    bool resumed = false;
    if (calc.is_resuming) {
        int saved = 0;
        resume_begin_read();
        resume_read(4, &saved, 0);
        first_row = saved & 0xFFFF;
        resumed = first_row < height;
        if (!resumed) first_row = 0;
    }
    bool start_row_mark = false;
    if (resumed) {
        // The saved row is already on the image, so it becomes `previous` and drawing goes on with
        // the row after it.
        get_row(first_row, 0, width - 1, read_back.data());
        for (int x = 0; x < width; x++) previous[x] = (uint8_t)read_back[x];
    } else {
        if (c.random_rows) {
            for (int x = 0; x < width; x++) previous[x] = (uint8_t)(random15() % c.states);
        } else {
            const int left = (width - 17) / 2;
            for (int i = 0; i < BLOCK_CELLS; i++)
                if (left + i >= 0 && left + i < width) previous[left + i] = c.block[i];
        }
        put_row(0, 0, width - 1, previous.data());
        start_row_mark = whole(fractal_opts.params[3]) != 0;
    }
    int row = first_row + 1;
    if (start_row_mark) {
        const int generations = whole(fractal_opts.params[3]);
        // A start row of 4 runs three silent generations here; the loop below then computes the
        // fourth and draws it as row 0, over the initial row.
        for (int g = 1; g < generations; g++) {
            busy_indicator(true, "Cellular thinking (higher start row takes longer)");
            if (!next_generation(previous.data(), next.data(), width)) return -1;
            previous.swap(next);
            if (poll_events(false) != 0) {
                busy_indicator(false, nullptr);
                // The silent generations are not on the image and cannot be reloaded, so the
                // height is saved as the row to force a fresh start.
                return interrupted(height);
            }
        }
        busy_indicator(false, nullptr);
        row = 0;
    }
    for (; row < height; row++) {
        if (!next_generation(previous.data(), next.data(), width)) return -1;
        put_row(row, 0, width - 1, next.data());
        previous.swap(next);
        if (poll_events(false) != 0) return interrupted(row);
    }
    return 1;
}

// Returns 0 even when cellular_draw ended early with -1.
int cellular_setup() {
    timed_run(TIMED_CALC, cellular_draw);
    return 0;
}

}  // namespace fractals
