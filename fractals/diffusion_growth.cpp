// Diffusion-limited aggregation: particles released around the growth walk at random until
// they touch it and stick. Three kinds: central, falling onto the bottom row, and a square
// cavity growing inwards.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/calc.h"
#include "engine/events.h"
#include "engine/geometry.h"
#include "engine/image.h"
#include "engine/loop_state.h"
#include "engine/resume.h"
#include "engine/settings.h"
#include "fractals/image_generators.h"
#include "fractals/random15.h"

namespace fractals {

using namespace engine;

namespace {

constexpr int DIFFUSION_RESUME_VERSION = 1;
// The version, the four limits; then what continues the image exactly: the random state, the
// walking particle, the colour and its countdown and the step count.
constexpr int DIFFUSION_RESUME_SIZE = 44;
constexpr double ANGLE_PER_RANDOM = 0.00019175345033660654;  // 2 pi / 32767

enum DiffusionKind : int { CENTRAL = 0, FALLING = 1, SQUARE_CAVITY = 2 };

struct DiffusionState {
    int border = 10;               // b
    int kind = CENTRAL;
    int rate = 0;                  // colour change rate, 0 random colours
    int colour = 1;                // current colour
    int countdown = 0;             // particles until the colour changes
    int32_t xmin = 0, xmax = 0, ymin = 0, ymax = 0;
    float radius = 0;              // R: the square cavity's release diameter
    int32_t steps = 0;             // walk steps, for the event polls
};
DiffusionState dla;

int random_colour() { return random15() % (image.colours - 1) + 1; }

bool touches_growth(int x, int y) {
    return get_pixel(x + 1, y + 1) || get_pixel(x + 1, y) || get_pixel(x + 1, y - 1) || get_pixel(x, y + 1) ||
           get_pixel(x, y - 1) || get_pixel(x - 1, y + 1) || get_pixel(x - 1, y) || get_pixel(x - 1, y - 1);
}

void plant_seeds() {
    const int w = image.width, h = image.height;
    switch (dla.kind) {
    case CENTRAL: calc.plot(w / 2, h / 2, 1); break;
    case FALLING:
        for (int x = 0; x < w; x++) calc.plot(x, h - 1, 1);
        break;
    default:
        if (h < w) {
            for (int y = 0; y < h; y++) calc.plot(w / 2 - h / 2, y, 1), calc.plot(w / 2 + h / 2, y, 1);
            for (int i = 0; i < h; i++) calc.plot(w / 2 - h / 2 + i, 0, 1), calc.plot(w / 2 - h / 2 + i, h - 1, 1);
        } else {
            for (int i = 0; i < w; i++) calc.plot(0, h / 2 - w / 2 + i, 1), calc.plot(w - 1, h / 2 - w / 2 + i, 1);
            for (int x = 0; x < w; x++) calc.plot(x, h / 2 - w / 2, 1), calc.plot(x, h / 2 + w / 2, 1);
        }
        break;
    }
}

void release(int* x, int* y) {
    const int w = image.width, h = image.height;
    const int r = random15();
    if (dla.kind == FALLING) {
        *y = dla.ymin;
        *x = r % (dla.xmax - dla.xmin) + (w + dla.xmin - dla.xmax) / 2;
        return;
    }
    const double a = r * ANGLE_PER_RANDOM;
    if (dla.kind == CENTRAL) {
        *x = (int)std::trunc((dla.xmax - dla.xmin) * std::cos(a) + w) >> 1;
        *y = (int)std::trunc((dla.ymax - dla.ymin) * std::sin(a) + h) >> 1;
    } else {
        *x = (int)std::trunc(dla.radius * std::cos(a) + w) >> 1;
        *y = (int)std::trunc(dla.radius * std::sin(a) + h) >> 1;
    }
}

// Keeps a central or falling particle inside its limits, then one random step.
void step(int* x, int* y) {
    const int w = image.width;
    if (dla.kind == CENTRAL) {
        if (*x == dla.xmax) --*x;
        else if (*x == dla.xmin) ++*x;
        if (*y == dla.ymax) --*y;
        else if (*y == dla.ymin) ++*y;
    } else if (dla.kind == FALLING) {
        if (*x >= w - 1) --*x;
        else if (*x <= 1) ++*x;
        if (*y < dla.ymin) ++*y;
    }
    *x += random15() % 3 - 1;
    *y += random15() % 3 - 1;
}

void save_state(int x, int y) {
    if (resume_open(DIFFUSION_RESUME_SIZE, DIFFUSION_RESUME_VERSION) != 0) return;
    int32_t last = dla.ymin;
    if (dla.kind == SQUARE_CAVITY) std::memcpy(&last, &dla.radius, sizeof last);
    uint32_t state = random15_source.state;
    int32_t px = x, py = y, colour = dla.colour, countdown = dla.countdown;
    resume_write(4, &dla.xmax, 4, &dla.xmin, 4, &dla.ymax, 4, &last, 4, &state, 4, &px, 4, &py, 4, &colour, 4,
                 &countdown, 4, &dla.steps, 0);
}

// Reads the limits back, and the walking particle when the block holds it: true then.
bool read_state(int* x, int* y) {
    if (resume_begin_read() != DIFFUSION_RESUME_VERSION) return false;
    int32_t xmax, xmin, ymax, last;
    if (resume_read(4, &xmax, 4, &xmin, 4, &ymax, 4, &last, 0) != 0) return false;
    dla.xmax = xmax, dla.xmin = xmin, dla.ymax = ymax;
    if (dla.kind == SQUARE_CAVITY) std::memcpy(&dla.radius, &last, sizeof last);
    else dla.ymin = last;
    uint32_t state;
    int32_t px, py, colour, countdown, steps;
    if (resume_read(4, &state, 4, &px, 4, &py, 4, &colour, 4, &countdown, 4, &steps, 0) != 0) return false;
    random15_source.state = state;
    *x = px, *y = py;
    dla.colour = colour >= 1 && colour < image.colours ? colour : 1;
    dla.countdown = countdown;
    dla.steps = steps;
    return true;
}

// After a particle stuck at (x, y): true when the image is complete.
bool grow_limits(int x, int y) {
    const int b = dla.border;
    switch (dla.kind) {
    case CENTRAL:
        if (x + b > dla.xmax || x - b < dla.xmin || y - b < dla.ymin || y + b > dla.ymax) {
            dla.ymin--, dla.ymax++, dla.xmin--, dla.xmax++;
        }
        return dla.ymin <= 0 || dla.xmin <= 0;
    case FALLING:
        if (y - b < dla.ymin) dla.ymin--;
        return dla.ymin <= 0;
    default: {
        const float dy = (float)(y - image.height / 2), dx = (float)(x - image.width / 2);
        const float d2 = dy * dy + dx * dx;
        const float fb = (float)b;
        if (fb * fb >= d2) return true;
        if ((dla.radius - fb) * (dla.radius - fb) > d2) {
            // R - b comes down to the particle's distance; below b it could only move away.
            do dla.radius -= 1;
            while ((dla.radius - fb) * (dla.radius - fb) > d2 && dla.radius > fb);
        }
        return false;
    }
    }
}

}  // namespace

int diffusion_draw() {
    const FractalOptions& o = fractal_opts;
    const int w = image.width, h = image.height;
    dla = DiffusionState{};
    const double p1 = o.params[0], p2 = o.params[1], p3 = o.params[2];
    dla.border = p1 < 1 || !(p1 < 1e6) ? 10 : (int)p1;
    // A negative kind has no rules of its own: it draws as central.
    dla.kind = p2 < 0 || !(p2 < 3) ? CENTRAL : (int)p2;
    // A negative rate counts down like its size.
    dla.rate = std::isfinite(p3) && std::fabs(p3) < 1e9 ? std::abs((int)p3) : 0;
    dla.countdown = dla.rate;
    geom.fixed_shift = 16;
    geom.fixed_scale = 65536.0;

    apply_seed_steps();
    const int b = dla.border;
    switch (dla.kind) {
    case CENTRAL:
        dla.xmin = w / 2 - b, dla.xmax = w / 2 + b;
        dla.ymin = h / 2 - b, dla.ymax = h / 2 + b;
        break;
    case FALLING:
        dla.xmin = w / 2 - b, dla.xmax = w / 2 + b;
        dla.ymin = h - b;
        break;
    default: dla.radius = (float)((w < h ? w : h) - b); break;
    }
    int x = 0, y = 0;
    bool walking = calc.is_resuming && read_state(&x, &y);
    resume_close();
    plant_seeds();

    for (;;) {
        if (walking) {
            walking = false;  // the particle continues where the interruption left it
            if (orbit_display_on) calc.plot(x, y, random_colour());
        } else {
            release(&x, &y);
        }
        while (!touches_growth(x, y)) {
            if (orbit_display_on) calc.plot(x, y, 0);
            step(&x, &y);
            if ((++dla.steps & 127) == 0 && check_interrupt() != 0) {
                save_state(x, y);
                return 1;
            }
            if (orbit_display_on) calc.plot(x, y, random_colour());
        }
        calc.plot(x, y, dla.rate != 0 ? dla.colour : random_colour());
        if (dla.rate != 0 && --dla.countdown == 0) {
            dla.colour = (dla.colour + 1) % image.colours;
            if (dla.colour == 0) dla.colour = 1;
            dla.countdown = dla.rate;
        }
        if (grow_limits(x, y)) return 0;
    }
}

}  // namespace fractals
