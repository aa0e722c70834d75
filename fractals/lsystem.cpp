// Drawing an L-system: its strings compiled to command lists, expanded by the rules to the
// order asked for and run by the turtle, once to measure the drawing and once to draw it
// scaled to fill the image.
#include "fractals/lsystem.h"

#include <cctype>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/events.h"
#include "engine/geometry.h"
#include "engine/image.h"
#include "engine/messages.h"
#include "engine/settings.h"

namespace fractals {

namespace {

constexpr double PI = 3.14159265358979323846;
constexpr double RADIANS_PER_DEGREE = 0.017453292519943295;
constexpr int NUMBER_ROOM = 31;        // characters of a number read; the rest is passed over
constexpr double EMPTY_EXTENT = 1e37;
// The fixed-point turtle: positions and step in 2^-19 pixel, direction tables in 2^-29, the
// free angle in 2^32 units per turn. Values are kept in the turtle's doubles, always whole
// numbers of those units computed in 64-bit integers; one leaving the 32-bit range is an
// overflow, and the image is then drawn again with the floating-point turtle.
constexpr double POSITION_UNIT = 524288.0;      // 2^19
constexpr double TABLE_UNIT = 536870912.0;      // 2^29
constexpr double ANGLE_UNITS_PER_DEGREE = 11930465;
constexpr double RADIANS_PER_ANGLE_UNIT = 1.4629180792671596e-9;
constexpr double TURN_UNITS = 4294967296.0;     // 2^32
const char* const THINKING = "L-System thinking (higher orders take longer)";
constexpr double LINE_ROOM = 1 << 20;  // positions drawn without clipping first (pixels)

enum Action : char {
    NONE, TURN_PLUS, TURN_MINUS, TURN_HALF, FLIP, FREE_PLUS, FREE_MINUS, GROW, DRAW, MOVE,
    DRAW_FREE, MOVE_FREE, COLOUR, COLOUR_UP, COLOUR_DOWN, PUSH,
};

struct Command {
    char ch = 0;
    Action action = NONE;
    double number = 0;
};
using CommandList = std::vector<Command>;

// The number after a command: modifiers "i" (inverse) and "q" (square root) in the first two
// places, then digits and points. Moves `at` past what it read.
double read_number(const std::string& s, size_t& at) {
    bool inverse = false, root = false;
    for (int k = 0; k < 2 && at < s.size() && (s[at] == 'i' || s[at] == 'q'); k++, at++) (s[at] == 'i' ? inverse : root) = true;
    std::string digits;
    while (at < s.size() && (std::isdigit((unsigned char)s[at]) || s[at] == '.')) {
        if (digits.size() < (size_t)NUMBER_ROOM) digits.push_back(s[at]);
        at++;
    }
    double v = std::atof(digits.c_str());
    if (!(v > 0)) return 0;
    if (root) v = std::sqrt(v);
    if (inverse) v = 1 / v;
    return v;
}

CommandList compile(const std::string& s) {
    CommandList list;
    for (size_t at = 0; at < s.size();) {
        Command c;
        c.ch = s[at++];
        switch (c.ch) {
            case '+': c.action = TURN_PLUS; break;
            case '-': c.action = TURN_MINUS; break;
            case '|': c.action = TURN_HALF; break;
            case '!': c.action = FLIP; break;
            case '/': c.action = FREE_PLUS; c.number = read_number(s, at); break;
            case '\\': c.action = FREE_MINUS; c.number = read_number(s, at); break;
            case '@': c.action = GROW; c.number = read_number(s, at); break;
            case 'f': c.action = DRAW; break;
            case 'g': c.action = MOVE; break;
            case 'd': c.action = DRAW_FREE; break;
            case 'm': c.action = MOVE_FREE; break;
            case 'c': c.action = COLOUR; c.number = read_number(s, at); break;
            case '<': c.action = COLOUR_UP; c.number = read_number(s, at); break;
            case '>': c.action = COLOUR_DOWN; c.number = read_number(s, at); break;
            case '[': c.action = PUSH; break;
            default: break;  // no action; rules may still replace it
        }
        list.push_back(c);
    }
    list.push_back(Command{});
    return list;
}

enum Outcome { RUNNING, INTERRUPTED, TOO_DEEP, OVERFLOW };

// One pass: the compiled lists (0 the axiom, then the rules), which rules each symbol has,
// the direction tables and the turtle.
struct Pass {
    std::vector<CommandList> lists;
    std::vector<int> rules_of[256];
    int n = 0;
    std::vector<double> sines, cosines;  // cosines already times the aspect
    std::vector<int64_t> fixed_sines, fixed_cosines;  // the same in 2^-29 units
    double aspect = 1;
    bool fixed = false;                  // the turtle's values are fixed-point units (below)
    bool drawing = false;
    int colours = 256;
    unsigned char counter = 0;
    int nesting = 0;
    Outcome outcome = RUNNING;
    Turtle t;
};

void widen(Turtle& t) {
    if (t.x < t.xmin) t.xmin = t.x;
    if (t.x > t.xmax) t.xmax = t.x;
    if (t.y < t.ymin) t.ymin = t.y;
    if (t.y > t.ymax) t.ymax = t.y;
}

void plot(int x, int y, int colour) { engine::put_pixel(x, y, colour); }

// Every pixel of the digital line between the two points, both ends included.
void line(int x1, int y1, int x2, int y2, int colour) {
    const int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
    const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    const int steps = dx > dy ? dx : dy;
    int error = 0;
    for (int i = 0; i <= steps; i++) {
        plot(x1, y1, colour);
        if (dx > dy) {
            x1 += sx;
            error += dy;
            if (2 * error >= dx) y1 += sy, error -= dx;
        } else {
            y1 += sy;
            error += dx;
            if (2 * error >= dy) x1 += sx, error -= dy;
        }
    }
}

// Clip the segment to a box around the image (Liang-Barsky) so that far positions draw only
// what can be seen; false when nothing of it is near the image.
bool clip(double& x1, double& y1, double& x2, double& y2) {
    const double lo_x = -2, hi_x = engine::image.width + 1, lo_y = -2, hi_y = engine::image.height + 1;
    double t0 = 0, t1 = 1;
    const double dx = x2 - x1, dy = y2 - y1;
    const double p[4] = {-dx, dx, -dy, dy}, q[4] = {x1 - lo_x, hi_x - x1, y1 - lo_y, hi_y - y1};
    for (int i = 0; i < 4; i++) {
        if (p[i] == 0) {
            if (q[i] < 0) return false;
            continue;
        }
        const double r = q[i] / p[i];
        if (p[i] < 0) { if (r > t1) return false; if (r > t0) t0 = r; }
        else { if (r < t0) return false; if (r < t1) t1 = r; }
    }
    const double ax = x1 + t0 * dx, ay = y1 + t0 * dy;
    x2 = x1 + t1 * dx, y2 = y1 + t1 * dy;
    x1 = ax, y1 = ay;
    return true;
}

// A position's pixel, truncated; a position a rounding error short of a whole pixel (the sum
// of steps that should meet there exactly) counts as that pixel.
int pixel(double v) { return (int)(v + (v >= 0 ? 1e-6 : -1e-6)); }

void segment(double x1, double y1, double x2, double y2, int colour) {
    if (!(std::fabs(x1) < LINE_ROOM && std::fabs(y1) < LINE_ROOM && std::fabs(x2) < LINE_ROOM && std::fabs(y2) < LINE_ROOM))
        if (!std::isfinite(x1 + y1 + x2 + y2) || !clip(x1, y1, x2, y2)) return;
    line(pixel(x1), pixel(y1), pixel(x2), pixel(y2), colour);
}

// Move the turtle by one step along (cx, sy); draw the way when asked.
void step(Pass& p, double cx, double sy, bool draw) {
    Turtle& t = p.t;
    const double x0 = t.x, y0 = t.y;
    t.x += t.size * cx;
    t.y += t.size * sy;
    if (p.drawing) {
        if (draw) segment(x0, y0, t.x, t.y, t.colour);
    } else {
        widen(t);
    }
}

bool in_32_bits(double v) { return v >= -2147483648.0 && v <= 2147483647.0; }

// One step of the fixed-point turtle along the direction (2^-29 units).
void fixed_step(Pass& p, int64_t cx, int64_t sy, bool draw) {
    Turtle& t = p.t;
    const double x0 = t.x, y0 = t.y;
    const int64_t size = (int64_t)t.size;
    t.x += (double)((size * cx) >> 29);
    t.y += (double)((size * sy) >> 29);
    if (!in_32_bits(t.x) || !in_32_bits(t.y)) {
        p.outcome = OVERFLOW;
        return;
    }
    if (p.drawing) {
        // Pixels are the positions shifted right by 19.
        if (draw) line((int)((int64_t)x0 >> 19), (int)((int64_t)y0 >> 19), (int)((int64_t)t.x >> 19), (int)((int64_t)t.y >> 19), t.colour);
    } else {
        widen(t);
    }
}

// The free angle turned by a number of degrees, in 2^32 units per turn.
double fixed_turn(double angle, double degrees) {
    double units = std::fmod(std::trunc(degrees * ANGLE_UNITS_PER_DEGREE), TURN_UNITS);
    double a = std::fmod(angle + units, TURN_UNITS);
    return a < 0 ? a + TURN_UNITS : a;
}

void fixed_act(Pass& p, const Command& c) {
    Turtle& t = p.t;
    const int sign = t.reverse ? -1 : 1;
    switch (c.action) {
        case FREE_PLUS: t.angle = fixed_turn(t.angle, sign * c.number); break;
        case FREE_MINUS: t.angle = fixed_turn(t.angle, -sign * c.number); break;
        case GROW: {
            const double factor = std::trunc(c.number * POSITION_UNIT);
            if (!in_32_bits(factor)) {
                p.outcome = OVERFLOW;
                break;
            }
            t.size = (double)(((int64_t)t.size * (int64_t)factor) >> 19);
            if (!in_32_bits(t.size)) p.outcome = OVERFLOW;
            break;
        }
        case DRAW: fixed_step(p, p.fixed_cosines[t.index], p.fixed_sines[t.index], true); break;
        case MOVE: fixed_step(p, p.fixed_cosines[t.index], p.fixed_sines[t.index], false); break;
        case DRAW_FREE:
        case MOVE_FREE: {
            const double radians = t.angle * RADIANS_PER_ANGLE_UNIT;
            fixed_step(p, (int64_t)(p.aspect * std::cos(radians) * TABLE_UNIT), (int64_t)(std::sin(radians) * TABLE_UNIT),
                       c.action == DRAW_FREE);
            break;
        }
        default: break;
    }
}

int wrap_colour(double v, int colours) {
    double r = std::fmod(v, colours);
    if (r < 0) r += colours;
    return (int)r;
}

void act(Pass& p, const Command& c) {
    Turtle& t = p.t;
    const int n = p.n;
    if (p.fixed) {
        switch (c.action) {
            case FREE_PLUS: case FREE_MINUS: case GROW: case DRAW: case MOVE: case DRAW_FREE: case MOVE_FREE:
                fixed_act(p, c);
                return;
            default: break;
        }
    }
    switch (c.action) {
        case TURN_PLUS: t.index = t.reverse ? (t.index + 1) % n : (t.index + n - 1) % n; break;
        case TURN_MINUS: t.index = t.reverse ? (t.index + n - 1) % n : (t.index + 1) % n; break;
        case TURN_HALF: t.index = (t.index + n / 2) % n; break;
        case FLIP: t.reverse = !t.reverse; break;
        case FREE_PLUS: t.angle += (t.reverse ? -1 : 1) * c.number * RADIANS_PER_DEGREE; break;
        case FREE_MINUS: t.angle -= (t.reverse ? -1 : 1) * c.number * RADIANS_PER_DEGREE; break;
        case GROW: t.size *= c.number; break;
        case DRAW: step(p, p.cosines[t.index], p.sines[t.index], true); break;
        case MOVE: step(p, p.cosines[t.index], p.sines[t.index], false); break;
        case DRAW_FREE: step(p, p.aspect * std::cos(t.angle), std::sin(t.angle), true); break;
        case MOVE_FREE: step(p, p.aspect * std::cos(t.angle), std::sin(t.angle), false); break;
        case COLOUR: t.colour = wrap_colour(c.number, p.colours); break;
        case COLOUR_UP:
            t.colour = wrap_colour(t.colour + c.number, p.colours);
            if (t.colour == 0) t.colour = 1;
            break;
        case COLOUR_DOWN:
            t.colour = wrap_colour(t.colour - c.number, p.colours);
            if (t.colour == 0) t.colour = p.colours - 1;
            break;
        default: break;
    }
}

// Every 256 commands: the indicator while measuring, the look at pending input while drawing.
int poll(Pass& p) {
    const int stop = p.drawing ? engine::check_interrupt() : engine::busy_indicator(true, THINKING);
    if (stop != 0) p.outcome = INTERRUPTED;
    return stop;
}

// Run the list from `c` until its end or a "]" at this level, replacing symbols by their
// rules while depth is left: where it stopped, or nullptr when the pass ends.
const Command* expand_and_run(Pass& p, const Command* c, int depth) {
    if (++p.nesting > LSYS_MAX_NESTING) {
        p.outcome = TOO_DEEP;
        return nullptr;
    }
    for (; c->ch != 0 && c->ch != ']'; c++) {
        if (++p.counter == 0 && poll(p) != 0) return nullptr;
        const std::vector<int>& rules = p.rules_of[(unsigned char)c->ch];
        if (depth > 0 && !rules.empty()) {
            for (int r : rules)
                if (expand_and_run(p, p.lists[r].data(), depth - 1) == nullptr) return nullptr;
            continue;
        }
        if (c->action == PUSH) {
            const Turtle kept = p.t;
            const Command* end = expand_and_run(p, c + 1, depth);
            if (end == nullptr) return nullptr;
            const double xmin = p.t.xmin, xmax = p.t.xmax, ymin = p.t.ymin, ymax = p.t.ymax;
            p.t = kept;
            p.t.xmin = xmin, p.t.xmax = xmax, p.t.ymin = ymin, p.t.ymax = ymax;  // the extent stays
            c = end;
            if (c->ch == 0) break;  // a "[" never closed runs to the end of the list
            continue;
        }
        act(p, *c);
        if (p.outcome == OVERFLOW) return nullptr;
    }
    p.nesting--;
    return c;
}

// Commands one pass at this order runs, counted without running them (saturated past the
// limit), so that an order too high is refused before it starts.
long count_commands(const Pass& p, int order) {
    const size_t lists = p.lists.size();
    std::vector<std::vector<long>> count(order + 1, std::vector<long>(lists, 0));
    for (int d = 0; d <= order; d++)
        for (size_t l = 0; l < lists; l++) {
            long total = 0;
            for (const Command& c : p.lists[l]) {
                if (c.ch == 0) break;
                const std::vector<int>& rules = p.rules_of[(unsigned char)c.ch];
                long add = 1;
                if (d > 0 && !rules.empty()) {
                    add = 0;
                    for (int r : rules) add += count[d - 1][r];
                }
                total += add;
                if (total > LSYS_MAX_COMMANDS) total = LSYS_MAX_COMMANDS + 1;  // saturated
            }
            count[d][l] = total;
        }
    return count[order][0];
}

}  // namespace

long lsystem_command_budget() {
    const long pixels = (long)engine::image.width * engine::image.height;
    return std::clamp(pixels * LSYS_COMMANDS_PER_PIXEL, LSYS_MIN_COMMANDS, LSYS_MAX_COMMANDS);
}

// The turtle in fixed-point units and back; false when it does not fit them.
bool to_fixed_units(Turtle& t) {
    t.x = std::trunc(t.x * POSITION_UNIT), t.y = std::trunc(t.y * POSITION_UNIT);
    t.size = std::trunc(t.size * POSITION_UNIT);
    t.xmin = std::trunc(t.xmin * POSITION_UNIT), t.xmax = std::trunc(t.xmax * POSITION_UNIT);
    t.ymin = std::trunc(t.ymin * POSITION_UNIT), t.ymax = std::trunc(t.ymax * POSITION_UNIT);
    t.angle = fixed_turn(0, t.angle / RADIANS_PER_DEGREE);
    for (double v : {t.x, t.y, t.size, t.xmin, t.xmax, t.ymin, t.ymax})
        if (!in_32_bits(v)) return false;
    return true;
}

void from_fixed_units(Turtle& t) {
    t.x /= POSITION_UNIT, t.y /= POSITION_UNIT, t.size /= POSITION_UNIT;
    t.xmin /= POSITION_UNIT, t.xmax /= POSITION_UNIT, t.ymin /= POSITION_UNIT, t.ymax /= POSITION_UNIT;
    t.angle *= RADIANS_PER_ANGLE_UNIT;
}

int run_lsystem(const LsysDefinition& def, int order, bool drawing, Turtle& turtle, bool fixed) {
    char text[160];
    if (order > LSYS_MAX_NESTING) {
        std::snprintf(text, sizeof text, "This L-system at order %d nests more than %d levels deep: try a lower order",
                      order, LSYS_MAX_NESTING);
        engine::stop_message(0, text);
        return -1;
    }
    Pass p;
    p.drawing = drawing;
    p.n = def.angle_count;
    p.colours = engine::image.colours;
    p.aspect = (double)engine::image.width / engine::image.height * engine::geom.aspect_ratio;
    for (int k = 0; k < p.n; k++) {
        p.sines.push_back(std::sin(2 * PI * k / p.n));
        p.cosines.push_back(p.aspect * std::cos(2 * PI * k / p.n));
        p.fixed_sines.push_back((int64_t)(p.sines.back() * TABLE_UNIT));
        p.fixed_cosines.push_back((int64_t)(p.cosines.back() * TABLE_UNIT));
    }
    p.fixed = fixed;
    p.lists.push_back(compile(def.axiom));
    for (const LsysRule& r : def.rules) {
        p.rules_of[(unsigned char)r.symbol].push_back((int)p.lists.size());
        p.lists.push_back(compile(r.replacement));
    }
    const long budget = lsystem_command_budget();
    if (count_commands(p, order) > budget) {
        std::snprintf(text, sizeof text, "This L-system at order %d runs more than %ld commands: try a lower order",
                      order, budget);
        engine::stop_message(0, text);
        return -1;
    }
    p.t = turtle;
    if (fixed && !to_fixed_units(p.t)) return 1;
    // The indicator shows from the first command on.
    const Command* end = poll(p) != 0 ? nullptr : expand_and_run(p, p.lists[0].data(), order);
    if (!drawing) engine::busy_indicator(false, "");
    if (p.outcome == OVERFLOW) return 1;
    if (fixed) from_fixed_units(p.t);
    turtle = p.t;
    if (end != nullptr) return 0;
    if (p.outcome == TOO_DEEP) {
        std::snprintf(text, sizeof text, "This L-system at order %d nests more than %d levels deep: try a lower order",
                      order, LSYS_MAX_NESTING);
        engine::stop_message(0, text);
    }
    return -1;
}

int lsystem_setup() { return 1; }

namespace {

// Measure, scale and draw: 0, -1 (interrupted or refused), 1 overflow of the fixed-point turtle.
int draw_pass_pair(const LsysDefinition& def, int order, bool fixed) {
    Turtle measured;
    if (const int r = run_lsystem(def, order, false, measured, fixed); r != 0) return r;

    const int w = engine::image.width, h = engine::image.height;
    const double xspan = measured.xmax - measured.xmin, yspan = measured.ymax - measured.ymin;
    const double xfactor = xspan > 0 ? (w - 10) / xspan : EMPTY_EXTENT;
    const double yfactor = yspan > 0 ? (h - 6) / yspan : EMPTY_EXTENT;
    const double factor = xfactor < yfactor ? xfactor : yfactor;
    Turtle t;
    t.x = xfactor == EMPTY_EXTENT ? w / 2 : (w - (measured.xmax + measured.xmin) * factor) / 2;
    t.y = yfactor == EMPTY_EXTENT ? h / 2 : (h - (measured.ymax + measured.ymin) * factor) / 2;
    t.size = factor;
    const int colours = engine::image.colours;
    t.colour = colours > 15 ? 15 : colours - 1;
    return run_lsystem(def, order, true, t, fixed);
}

}  // namespace

int draw_lsystem() {
    if (!lsystem_is_loaded() && load_lsystem() != 0) return -1;
    const LsysDefinition def = lsystem_definition;
    lsystem_definition = LsysDefinition{};  // the next image loads it again
    const double p1 = engine::fractal_opts.params[0];
    const int order = p1 > 0 ? (p1 < 1e6 ? (int)p1 : 1000000) : 0;

    // The fixed-point turtle first unless floating point is in use; its overflow starts the
    // whole drawing again with the floating-point turtle.
    for (bool fixed = !engine::geom.floating;; fixed = false) {
        const int result = draw_pass_pair(def, order, fixed);
        if (result != 1 || !fixed) return result == 0 ? 0 : -1;
        engine::clear_image();
    }
}

}  // namespace fractals
