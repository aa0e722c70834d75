// The turmites ("ants"): up to 256 ants walk the image as a torus or a bounded field; each
// reads the colour under it, turns by its rule, recolours the pixel and steps on. Type 1 is
// the generalised Langton's ant (a turn per colour), type 2 gives each ant a 32-bit rule word
// read through a rotating bit mask.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/events.h"
#include "engine/image.h"
#include "engine/messages.h"
#include "engine/orbit_sound.h"
#include "engine/settings.h"
#include "engine/timed_run.h"
#include "fractals/automata.h"
#include "fractals/random15.h"
#include "fractals/escape_state.h"

namespace fractals {

using namespace engine;
using escape_math::whole;

namespace {

constexpr int MAX_ANTS = 256;
constexpr int SWEEPS_PER_BATCH = 100;
constexpr int ANT_COLOUR = 15;          // drawn under an ant while it waits
constexpr int KEY_UP = READER_UP, KEY_LEFT = READER_LEFT, KEY_RIGHT = READER_RIGHT, KEY_DOWN = READER_DOWN;
constexpr int KEY_CTRL_LEFT = READER_CTRL_LEFT, KEY_CTRL_RIGHT = READER_CTRL_RIGHT;
constexpr int KEY_CTRL_UP = READER_CTRL_UP, KEY_CTRL_DOWN = READER_CTRL_DOWN;

struct Ants {
    int count = 0;                     // N
    int x[MAX_ANTS + 1] = {}, y[MAX_ANTS + 1] = {}, dir[MAX_ANTS + 1] = {};
    uint32_t rule[MAX_ANTS + 1] = {};  // type 2: rule word per slot (slot 0 stays 0)
    // Steps per direction (0 row + 1, 1 column - 1, 2 row - 1, 3 column + 1), torus-wrapped.
    std::vector<int> col_step[4], row_step[4];
    bool wrap = true;
    bool step_mode = false;
    long delay = 0;
    long long batches = 0;
    int rule_length = 0;               // L, 0 for a random rule
    char digits[64] = {};              // the rule text as digits 0 and 1
};

bool is_delay_key(int code) {
    return code == KEY_UP || code == KEY_DOWN || code == KEY_LEFT || code == KEY_RIGHT || code == KEY_CTRL_LEFT ||
           code == KEY_CTRL_RIGHT || code == KEY_CTRL_UP || code == KEY_CTRL_DOWN;
}

void show_delay(long delay) {
    char text[40];
    std::snprintf(text, sizeof text, "Delay %4ld", delay);
    std::string shown = text;
    if (shown.size() < 15) shown.append(15 - shown.size(), ' ');
    temporary_message(shown.c_str());
}

void edit_delay(Ants& a) {
    show_delay(a.delay);
    while (true) {
        const int code = wait_for_key_or_event();
        long change = 0;
        if (code == KEY_UP || code == KEY_RIGHT) change = 10;
        else if (code == KEY_LEFT || code == KEY_DOWN) change = -10;
        else if (code == KEY_CTRL_RIGHT || code == KEY_CTRL_UP) change = 100;
        else if (code == KEY_CTRL_LEFT || code == KEY_CTRL_DOWN) change = -100;
        else break;
        a.delay += change;
        if (a.delay < 0) a.delay = 0;
        show_delay(a.delay);
    }
    clear_temporary_message();
}

// Before each batch: false when the run ends. The codes are the keys of the front end's key
// source (space, the direction keys) or a pending command's flag sum, which ends the run.
bool batch_control(Ants& a) {
    const int code = a.step_mode ? wait_for_key_or_event() : poll_key_or_event();
    if (code == 0) return true;
    if (code == READER_SPACE) a.step_mode = !a.step_mode;
    else if (is_delay_key(code)) edit_delay(a);
    else return false;
    poll_key_or_event();  // one further pending event is dropped
    return true;
}

// The next position in direction d; false when it would leave an unwrapped image.
bool move(Ants& a, int i) {
    const int d = a.dir[i];
    int& x = a.x[i];
    int& y = a.y[i];
    if (!a.wrap) {
        if ((d == 0 && y == image.height - 1) || (d == 1 && x == 0) || (d == 2 && y == 0) ||
            (d == 3 && x == image.width - 1))
            return false;
    }
    x = a.col_step[d][(size_t)x];
    y = a.row_step[d][(size_t)y];
    return true;
}

void wait_delay(const Ants& a) {
    if (a.delay >= 1 && !a.step_mode) orbit_delay_wait((int)a.delay);
}

void random_place(Ants& a, int i) {
    a.x[i] = random15() * image.width >> 15;
    a.y[i] = random15() * image.height >> 15;
}

void run_type1(Ants& a) {
    int turn[256];
    if (a.rule_length > 0) {
        for (int c = 0; c < 256; c++) {
            const int digit = a.digits[c % a.rule_length];
            turn[c] = digit == 1 ? 1 : -1;
        }
    } else {
        for (int c = 0; c < 256; c++) turn[c] = 1 - 2 * (random15() >> 14);
    }
    for (int i = a.count; i >= 1; i--) {
        if (a.rule_length > 0) {
            a.x[i] = image.width / 2, a.y[i] = image.height / 2, a.dir[i] = 1;
        } else {
            a.dir[i] = random15() >> 13;
            random_place(a, i);
        }
    }
    for (long long b = 0; b < a.batches; b++) {
        if (!batch_control(a)) return;
        for (int sweep = 0; sweep < SWEEPS_PER_BATCH; sweep++)
            for (int i = a.count; i >= 1; i--) {
                const int c = get_pixel(a.x[i], a.y[i]);
                if (a.delay >= 1 && !a.step_mode) {
                    put_pixel(a.x[i], a.y[i], ANT_COLOUR);
                    wait_delay(a);
                }
                put_pixel(a.x[i], a.y[i], c + 1);
                a.dir[i] = (a.dir[i] + turn[c]) & 3;
                if (!move(a, i)) return;
            }
    }
}

void run_type2(Ants& a) {
    auto set_up = [&](int i) {
        if (a.rule_length > 0) {
            uint32_t word = 0;
            for (int k = 0; k < a.rule_length && k < 32; k++) word = (word << 1) | (uint32_t)a.digits[k];
            a.x[i] = image.width / 2, a.y[i] = image.height / 2, a.dir[i] = 0, a.rule[i] = word;
        } else {
            a.dir[i] = random15() >> 13;
            const uint32_t r1 = (uint32_t)random15();
            const int b1 = random15() >> 14, b2 = random15() >> 14;
            a.rule[i] = (r1 << b1) | (uint32_t)b2;
            random_place(a, i);
        }
    };
    if (a.rule_length > 0)
        for (int i = 1; i < MAX_ANTS; i++) set_up(i);
    else
        for (int i = MAX_ANTS - 1; i >= 1; i--) set_up(i);
    if (a.count == MAX_ANTS) set_up(MAX_ANTS);
    a.rule[0] = 0;
    uint32_t mask = 1;
    for (long long b = 0; b < a.batches; b++) {
        if (!batch_control(a)) return;
        for (int sweep = 0; sweep < SWEEPS_PER_BATCH; sweep++) {
            for (int i = a.count; i >= 1; i--) {
                const int c = get_pixel(a.x[i], a.y[i]);
                put_pixel(a.x[i], a.y[i], ANT_COLOUR);
                wait_delay(a);
                if (a.rule[c] & mask) {
                    a.dir[i]--;
                    put_pixel(a.x[i], a.y[i], 0);
                } else {
                    a.dir[i]++;
                    put_pixel(a.x[i], a.y[i], i);
                }
                a.dir[i] &= 3;
                if (!move(a, i)) return;
            }
            mask = (mask << 1) | (mask >> 31);
        }
    }
}

}  // namespace

int ant_draw() {
    static Ants a;  // large tables: kept between runs
    a = Ants{};
    for (int d = 0; d < 4; d++) {
        a.col_step[d].resize((size_t)image.width);
        a.row_step[d].resize((size_t)image.height);
        for (int x = 0; x < image.width; x++) {
            const int dx = d == 1 ? -1 : d == 3 ? 1 : 0;
            a.col_step[d][(size_t)x] = (x + dx + image.width) % image.width;
        }
        for (int y = 0; y < image.height; y++) {
            const int dy = d == 0 ? 1 : d == 2 ? -1 : 0;
            a.row_step[d][(size_t)y] = (y + dy + image.height) % image.height;
        }
    }
    double* p = fractal_opts.params;
    char text[64];
    std::snprintf(text, sizeof text, "%.17g", p[0]);
    const int length = (int)std::strlen(text);
    if (length > 1) {
        a.rule_length = length;
        for (int i = 0; i < length; i++) a.digits[i] = text[i] == '1' ? 1 : 0;
    }
    const double points = p[1] < 0 ? -p[1] : p[1];
    a.batches = (long long)(points >= 9.2e18 ? 9.2e18 : points) / SWEEPS_PER_BATCH;
    apply_seed_rule(p[5]);
    a.count = whole(p[2]);
    if (a.count < 1) a.count = (random15() * 254 >> 15) + 2;
    else if (a.count > MAX_ANTS) a.count = MAX_ANTS, p[2] = MAX_ANTS;
    int type = whole(p[3]);
    if (type != 1 && type != 2) type = ((random15() * 2) >> 15) == 0 ? 1 : 2;
    a.wrap = p[4] != 0;
    a.delay = std::labs((long)fractal_opts.orbit_delay);
    if (a.delay == 1) a.step_mode = true, a.delay = 0;
    drop_waiting_keys();  // keys pressed before the run are not meant for it
    if (type == 1) run_type1(a);
    else run_type2(a);
    return 0;
}

int ant_setup() {
    timed_run(TIMED_CALC, ant_draw);
    return 0;
}

}  // namespace fractals
