// The two-dimensional orbit driver in floating and fixed point: follows the point of the
// current type, plots it (joined by lines, or by density), ends on the point budget, on the
// step's end or far off, and saves its state to resume after an interruption.
#include <cstdint>

#include "engine/calc.h"
#include "engine/draw_line.h"
#include "engine/events.h"
#include "engine/geometry.h"
#include "engine/image.h"
#include "engine/loop_state.h"
#include "engine/resume.h"
#include "engine/settings.h"
#include "fractals/orbit.h"

namespace fractals {

using namespace engine;

constexpr int ORBIT_RESUME_SIZE = 100;
constexpr int ORBIT_RESUME_VERSION = 1;

// What an interrupted 2D orbit keeps to go on where it stopped.
struct Orbit2DState {
    long count = 0;                // points computed
    int colour = 1;
    int have_previous = 0;         // a previous point to join the next one to
    long previous_col = 0, previous_row = 0;
    double x = 0, y = 0, z = 0;    // the driver's point (floating)
    int32_t lx = 0, ly = 0, lz = 0;  // the driver's point (fixed)
    double orbit_value = 0;        // the kamtorus counters
    int32_t lorbit_value = 0;
    long point_counter = 0;
};

static void save_state(const Orbit2DState& s) {
    if (resume_open(ORBIT_RESUME_SIZE, ORBIT_RESUME_VERSION) != 0) return;
    resume_write(sizeof s.count, &s.count, sizeof s.colour, &s.colour, sizeof s.have_previous, &s.have_previous,
                 sizeof s.previous_col, &s.previous_col, sizeof s.previous_row, &s.previous_row, sizeof s.x, &s.x,
                 sizeof s.y, &s.y, sizeof s.z, &s.z, 0);
    resume_write(sizeof s.lx, &s.lx, sizeof s.ly, &s.ly, sizeof s.lz, &s.lz, sizeof s.orbit_value,
                 &s.orbit_value, sizeof s.lorbit_value, &s.lorbit_value, sizeof s.point_counter,
                 &s.point_counter, 0);
    loop.calc_state = CALC_RESUMABLE;
}

static bool restore_state(Orbit2DState& s) {
    if (resume_begin_read() != ORBIT_RESUME_VERSION) return false;
    resume_read(sizeof s.count, &s.count, sizeof s.colour, &s.colour, sizeof s.have_previous, &s.have_previous,
                sizeof s.previous_col, &s.previous_col, sizeof s.previous_row, &s.previous_row, sizeof s.x, &s.x,
                sizeof s.y, &s.y, sizeof s.z, &s.z, 0);
    resume_read(sizeof s.lx, &s.lx, sizeof s.ly, &s.ly, sizeof s.lz, &s.lz, sizeof s.orbit_value, &s.orbit_value,
                sizeof s.lorbit_value, &s.lorbit_value, sizeof s.point_counter, &s.point_counter, 0);
    resume_close();
    if (s.count < 0 || s.colour < 1 || s.colour >= image.colours) return false;  // damaged data
    return true;
}

// The budget: maxiter x 1024 points and one more, none for kamtorus or from 2097152 on.
static bool unlimited() { return orbits.unlimited || calc.maxit > 2097151; }
static long budget() { return static_cast<long>(calc.maxit) * 1024; }

// Plot at (col, row) inside the image by the type's rule; s carries the previous point.
static void plot_orbit_point(Orbit2DState& s, long col, long row) {
    const int colours = image.colours;
    if (orbits.density) {
        const int k = get_pixel(col, row) + 1;
        if (k < colours) calc.plot(col, row, k);
    } else if (orbits.connect && s.have_previous) {
        draw_line(s.previous_col, s.previous_row, col, row, s.colour % colours);
    } else {
        calc.plot(col, row, s.colour % colours);
    }
    s.have_previous = 1;
    s.previous_col = col, s.previous_row = row;
}

// Hand the driver's point to the step in the order of the projection, and take it back.
static void to_step(double x, double y, double z) {
    Orbits& o = orbits;
    if (o.projection == 0) o.x = z, o.y = x, o.z = y;
    else if (o.projection == 1) o.x = x, o.y = z, o.z = y;
    else o.x = x, o.y = y, o.z = z;
}
static void from_step(double& x, double& y, double& z) {
    const Orbits& o = orbits;
    if (o.projection == 0) z = o.x, x = o.y, y = o.z;
    else if (o.projection == 1) x = o.x, z = o.y, y = o.z;
    else x = o.x, y = o.y, z = o.z;
}
static void to_step_fixed(int32_t x, int32_t y, int32_t z) {
    Orbits& o = orbits;
    if (o.projection == 0) o.lx = z, o.ly = x, o.lz = y;
    else if (o.projection == 1) o.lx = x, o.ly = z, o.lz = y;
    else o.lx = x, o.ly = y, o.lz = z;
}
static void from_step_fixed(int32_t& x, int32_t& y, int32_t& z) {
    const Orbits& o = orbits;
    if (o.projection == 0) z = o.lx, x = o.ly, y = o.lz;
    else if (o.projection == 1) x = o.lx, z = o.ly, y = o.lz;
    else x = o.lx, y = o.ly, z = o.lz;
}

static void start_state(Orbit2DState& s) {
    Orbits& o = orbits;
    s = Orbit2DState{};
    s.colour = first_orbit_colour();
    s.x = o.init[0], s.y = o.init[1], s.z = o.init[2];
    s.lx = o.linit[0], s.ly = o.linit[1], s.lz = o.linit[2];
    if (calc.is_resuming && restore_state(s)) {
        o.orbit_value = s.orbit_value;
        o.lorbit_value = s.lorbit_value;
        o.point_counter = s.point_counter;
    }
}

// One driver for both arithmetics: the fixed one keeps its point in (lx, ly, lz).
static int run_orbit_2d(bool fixed) {
    Orbits& o = orbits;
    Orbit2DState s;
    start_state(s);
    open_orbit_save();
    const bool no_budget = unlimited();
    const long limit = budget();
    const double fudge = geom.fixed_scale;
    int result = 0;
    while (no_budget || s.count++ <= limit) {
        if (no_budget) s.count++;
        if (check_interrupt() != 0) {
            // The point in hand is not done yet: resuming counts it again.
            Orbit2DState kept = s;
            kept.count--;
            kept.orbit_value = o.orbit_value, kept.lorbit_value = o.lorbit_value, kept.point_counter = o.point_counter;
            save_state(kept);
            result = -1;
            break;
        }
        if (s.count % 1000 == 0) s.colour = next_orbit_colour(s.colour);
        const double px = fixed ? s.lx / fudge : s.x, py = fixed ? s.ly / fudge : s.y;
        long col = 0, row = 0;
        // The fixed-point driver plots from the second point on.
        const bool plotted = !fixed || s.count > 1;
        if (!orbit_screen_position(px, py, &col, &row)) break;  // beyond any pixel: far off
        if (col < 0 || row < 0 || col >= image.width || row >= image.height) {
            if ((col < 0 ? -col : col) + (row < 0 ? -row : row) > FAR_OFF) break;
            s.have_previous = 0;
        } else if (plotted) {
            orbit_point_tone(px, py, fixed ? s.lz / fudge : s.z);
            plot_orbit_point(s, col, row);
        }
        if (fixed) {
            to_step_fixed(s.lx, s.ly, s.lz);
            if (o.step() != 0) break;
            from_step_fixed(s.lx, s.ly, s.lz);
            write_orbit_save(s.lx / fudge, s.ly / fudge, 0);
        } else {
            to_step(s.x, s.y, s.z);
            if (o.step() != 0) break;
            from_step(s.x, s.y, s.z);
            write_orbit_save(s.x, s.y, 0);
        }
    }
    close_orbit_save();
    return result;
}

int orbit_2d() { return run_orbit_2d(false); }
int orbit_2d_fixed() { return run_orbit_2d(true); }

}  // namespace fractals
