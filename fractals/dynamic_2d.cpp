// The dynamic-system driver of "dynamic" and "mandelcloud": an orbit from every point of an
// n x n grid over the image, each in the next colour, with the two types' set-up and steps.
#include <cmath>
#include <cstdlib>

#include "engine/calc.h"
#include "engine/draw_line.h"
#include "engine/events.h"
#include "engine/geometry.h"
#include "engine/image.h"
#include "engine/loop_state.h"
#include "engine/resume.h"
#include "engine/settings.h"
#include "engine/type_index.h"
#include "engine/type_table.h"
#include "fractals/function_table.h"
#include "fractals/orbit.h"

namespace fractals {

using namespace engine;

// Set-up turns the type's parameters into the shared orbits state, and the driver then walks the
// grid cells, calling the chosen step through that state. Each step reads and replaces the orbit's
// x and y, so the driver must place the start point, and for the cloud the constant, before the
// first step. Set-up has to run first, because the driver takes the grid size, step and drawing
// mode from it. An interrupted run stores only a cell number and its colour.
constexpr int DYNAMIC_RESUME_SIZE = 100;
constexpr int DYNAMIC_RESUME_VERSION = 1;
constexpr int OUTSIDE_ADDS_COLOUR = -5;   // the outside value with which plotting adds 1

int dynamic_setup() {
    Orbits& o = orbits;
    const double* p = fractal_opts.params;
    // The sign of the first parameter chooses joined points and its size the grid: -50 gives 50 x
    // 50 orbits drawn with lines.
    o.step = current_record.orbit_step;
    o.connect = p[0] < 0;
    const double n = std::fabs(p[0]);
    // A grid beyond the image's pixels adds nothing but time.
    o.intervals = n < 1 ? 1 : n > 4096 ? 4096 : static_cast<int>(n);
    o.euler = false;
    if (current_type == T_DYNAMIC) {
        // A negative value selects the Euler form and its size is the time step; zero falls back
        // to 0.01.
        o.euler = p[1] < 0;
        o.dt = p[1] == 0 ? 0.01 : std::fabs(p[1]);
        o.a = p[2], o.b = p[3];
    }
    o.add_colour = fractal_opts.outside == OUTSIDE_ADDS_COLOUR;
    o.density = false;
    return 1;
}

// The new y is computed from the old x and y. With euler set, x then uses that new y, otherwise
// the old one, so y must be updated first.
int dynamic_step() {
    Orbits& o = orbits;
    const double x = o.x, y = o.y;
    o.y = y + o.dt * std::sin(x + o.a * fn1({o.b * x, 0}).x);
    const double v = o.euler ? o.y : y;
    o.x = x - o.dt * std::sin(v + o.a * fn1({o.b * v, 0}).x);
    return 0;
}

// The test compares the squared distance with 2 and ends the orbit before the point is changed.
int mandelcloud_step() {
    Orbits& o = orbits;
    const double x = o.x, y = o.y;
    if (x * x + y * y > 2) return 1;
    o.x = x * x - y * y + o.cx;
    o.y = 2 * x * y + o.cy;
    return 0;
}

int dynamic_2d() {
    Orbits& o = orbits;
    const int n = o.intervals, colours = image.colours;
    const bool cloud = current_type == T_MANDELCLOUD;
    int first_cell = 0;
    int colour = first_orbit_colour();
    if (calc.is_resuming && resume_begin_read() == DYNAMIC_RESUME_VERSION) {
        int cell = 0, kept_colour = 1;
        resume_read(sizeof cell, &cell, sizeof kept_colour, &kept_colour, 0);
        resume_close();
        // A cell or colour outside the current grid or palette is ignored, and the image starts
        // from the first cell.
        if (cell >= 0 && cell < n * n && kept_colour >= 1 && kept_colour < colours)
            first_cell = cell, colour = kept_colour;
    }
    open_orbit_save();
    int result = 0;
    for (int cell = first_cell; cell < n * n && result == 0; cell++) {
        const int i = cell % n, j = cell / n;
        // Keep the colour from before the advance: on resuming, the loop advances it again and the
        // cell gets the same colour.
        const int cell_colour = colour;
        colour = next_orbit_colour(colour);
        // Orbits start at cell centres: with n = 2 and a width of 101, the columns are 25 and 75.
        const double col_f = (i + 0.5) / n * (image.width - 1), row_f = (j + 0.5) / n * (image.height - 1);
        o.x = geom.xxmin + col_f * geom.delxx + row_f * geom.delx2;
        o.y = geom.yymax - row_f * geom.delyy - col_f * geom.dely2;
        o.z = 0;
        if (cloud) o.cx = o.x, o.cy = o.y;
        bool have_previous = false;
        long previous_col = 0, previous_row = 0;
        for (int k = 0; k < calc.maxit; k++) {
            if ((k & 2047) == 0 && check_interrupt() != 0) {
                // The interrupted grid point is drawn again from its start.
                if (resume_open(DYNAMIC_RESUME_SIZE, DYNAMIC_RESUME_VERSION) == 0) {
                    resume_write(sizeof cell, &cell, sizeof cell_colour, &cell_colour, 0);
                    loop.calc_state = CALC_RESUMABLE;
                }
                result = -1;
                break;
            }
            long col = 0, row = 0;
            if (!orbit_screen_position(o.x, o.y, &col, &row)) break;
            if (col < 0 || row < 0 || col >= image.width || row >= image.height) {
                // A far-off orbit ends; the grid goes on.
                if (std::labs(col) + std::labs(row) > FAR_OFF) break;
                // Without this, a line would join the points on either side of the excursion.
                have_previous = false;
            } else if (k >= fractal_opts.orbit_delay && !(cloud && k == 0)) {
                orbit_point_tone(o.x, o.y, 0);
                if (o.add_colour) {
                    // The count stops at the last colour instead of wrapping to 0.
                    const int c = get_pixel(col, row) + 1;
                    if (c < colours) calc.plot(col, row, c);
                } else if (o.connect && have_previous) {
                    draw_line(previous_col, previous_row, col, row, colour % colours);
                } else {
                    calc.plot(col, row, colour % colours);
                }
                have_previous = true;
                previous_col = col, previous_row = row;
            }
            if (o.step() != 0) break;
            write_orbit_save(o.x, o.y, 0);
        }
    }
    close_orbit_save();
    return result;
}

}  // namespace fractals
