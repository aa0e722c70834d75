// The three-dimensional orbit driver in floating and fixed point, the view transform that
// measures the orbit's extent and then rotates, shifts and projects each point for one or
// both eyes, and stereo_pair_call, which draws the two images of a stereo pair.
#include <cmath>
#include <cstdint>

#include "engine/calc.h"
#include "engine/draw_line.h"
#include "engine/events.h"
#include "engine/geometry.h"
#include "engine/image.h"
#include "engine/loop_state.h"
#include "engine/messages.h"
#include "engine/settings.h"
#include "engine/type_table.h"
#include "threed/matrix.h"
#include "threed/stereo_plot.h"
#include "threed/view3d.h"
#include "fractals/orbit.h"

namespace fractals {

using namespace engine;
using threed::stereo;
using threed::view3d;

// The view transform's state for one orbit.
struct ViewState {
    long count = 0;                // points transformed
    double min[3]{}, max[3]{};     // the extent of the measured points
    threed::Matrix m[2];           // view matrix of each eye
    double eye_z = 0;              // perspective eye (0 without perspective)
    int eyes = 1;                  // 2 in two-colour stereo
    int xadjust[2]{}, yadjust[2]{};  // adjust pixels of each eye
    int xshift[2]{}, yshift[2]{};    // shift pixels of each eye
};
static ViewState view;

// The shifts and adjusts of an eye's image, as set_stereo_plot computes them.
static void eye_offsets(int eye, int image_number) {
    stereo.which_image = image_number;
    threed::set_stereo_plot();
    view.xshift[eye] = stereo.xshift, view.yshift[eye] = stereo.yshift;
    view.xadjust[eye] = stereo.xadjust, view.yadjust[eye] = stereo.yadjust;
}

void reset_view_transform() {
    view.count = 0;
    // In two-colour stereo each eye has its own shifts and adjusts; else the one image's.
    if (threed::two_colour_stereo()) {
        eye_offsets(1, 2);
        eye_offsets(0, 1);
    } else {
        eye_offsets(0, stereo.which_image);
    }
}

int view_transform_3d(ViewPoint& p) {
    if (view.count == 0) {
        for (int i = 0; i < 3; i++) view.min[i] = 100000, view.max[i] = -100000;
        view.eyes = threed::two_colour_stereo() ? 2 : 1;
        for (int e = 0; e < view.eyes; e++) {
            threed::identity(view.m[e]);
            threed::rotate_x(view3d.rotation[0] * threed::DEGREES, view.m[e]);
            threed::rotate_y(view3d.rotation[1] * threed::DEGREES, view.m[e]);
            threed::rotate_z(view3d.rotation[2] * threed::DEGREES, view.m[e]);
        }
        view.eye_z = 0;
    }
    view.count++;
    double v[2][3];
    for (int e = 0; e < view.eyes; e++) {
        for (int i = 0; i < 3; i++) v[e][i] = p.v[i];
        threed::transform_point(v[e], view.m[e]);
    }
    const int waste = orbits.waste;
    if (view.count <= waste) {
        for (int i = 0; i < 3; i++) {
            if (v[0][i] < view.min[i]) view.min[i] = v[0][i];
            if (v[0][i] > view.max[i]) view.max[i] = v[0][i];
        }
        if (view.count == waste) {
            view.eye_z = (view.min[2] - view.max[2]) * view3d.perspective * 0.01;
            const double w = geom.xxmax - geom.xxmin, h = geom.yymax - geom.yymin;
            for (int e = 0; e < view.eyes; e++)
                threed::translate(w * view.xshift[e] / image.width - (view.min[0] + view.max[0]) / 2,
                                  h * view.yshift[e] / image.height - (view.min[1] + view.max[1]) / 2,
                                  -view.max[2], view.m[e]);
        }
        return 0;
    }
    for (int e = 0; e < 2; e++) p.col[e] = p.row[e] = -1;
    for (int e = 0; e < view.eyes; e++) {
        if (view3d.perspective != 0 && threed::perspective(v[e], view.eye_z) != 0) continue;  // behind the eye
        long col = 0, row = 0;
        if (!orbit_screen_position(v[e][0], v[e][1], &col, &row)) {
            p.col[e] = p.row[e] = -2;
            continue;
        }
        col += view.xadjust[e];
        row += view.yadjust[e];
        if (col < 0 || row < 0 || col >= image.width || row >= image.height) {
            if ((col < 0 ? -col : col) + (row < 0 ? -row : row) > FAR_OFF) p.col[e] = p.row[e] = -2;
            continue;
        }
        p.col[e] = static_cast<int>(col), p.row[e] = static_cast<int>(row);
    }
    return 1;
}

// One eye's point: a line from the previous point with connect, else the point.
struct EyeTrail {
    bool have_previous = false;
    int col = 0, row = 0;
};

static void plot_eye(EyeTrail& t, int col, int row, int colour) {
    if (orbits.connect && t.have_previous) draw_line(t.col, t.row, col, row, colour);
    else calc.plot(col, row, colour);
    t.have_previous = true;
    t.col = col, t.row = row;
}

static int run_orbit_3d(bool fixed) {
    Orbits& o = orbits;
    const int colours = image.colours;
    int colour = colours > 2 ? 2 : 1;
    const bool no_budget = o.unlimited || calc.maxit > 2097151;
    const long limit = static_cast<long>(calc.maxit) * 1024;
    const double fudge = geom.fixed_scale;
    const bool two_eyes = threed::two_colour_stereo();
    const int first_image = stereo.which_image;
    reset_view_transform();
    void (*plot)(int, int, int) = calc.plot;
    o.x = o.init[0], o.y = o.init[1], o.z = o.init[2];
    o.lx = o.linit[0], o.ly = o.linit[1], o.lz = o.linit[2];
    open_orbit_save();
    EyeTrail trail[2];
    long count = 0;
    int result = 0;
    while (no_budget || count++ <= limit) {
        if (no_budget) count++;
        if (check_interrupt() != 0) {
            result = -1;
            break;
        }
        if (count % 1000 == 0) colour = next_orbit_colour(colour);
        if (o.step() != 0) break;
        ViewPoint p;
        if (fixed) p.v[0] = o.lx / fudge, p.v[1] = o.ly / fudge, p.v[2] = o.lz / fudge;
        else p.v[0] = o.x, p.v[1] = o.y, p.v[2] = o.z;
        write_orbit_save(p.v[0], p.v[1], p.v[2]);
        const double x = p.v[0], y = p.v[1], z = p.v[2];
        if (view_transform_3d(p) == 0) continue;
        if (p.col[0] == -2) break;
        for (int e = 0; e < (two_eyes ? 2 : 1); e++) {
            if (p.col[e] == -1 || p.col[e] == -2) {
                trail[e].have_previous = false;
                continue;
            }
            if (two_eyes) {
                stereo.which_image = e + 1;
                calc.plot = plot;
            }
            if (e == 0) orbit_point_tone(x, y, z);
            plot_eye(trail[e], p.col[e], p.row[e], colour % colours);
        }
    }
    close_orbit_save();
    if (two_eyes) stereo.which_image = first_image;
    return result;
}

int orbit_3d() { return run_orbit_3d(false); }
int orbit_3d_fixed() { return run_orbit_3d(true); }

int stereo_pair_call() {
    int (*driver)() = orbits.driver_3d ? orbits.driver_3d : orbit_3d;
    stereo.which_image = view3d.stereo != 0 ? 1 : 0;
    threed::set_stereo_plot();
    int result = driver();
    if (result == 0 && (view3d.stereo == 3 || view3d.stereo == 4)) {
        // Photo mode: the right eye's image follows as a picture of its own; a stereo pair
        // draws it beside the first.
        if (view3d.stereo == 3) {
            // A batch run would end on a stop message: there it is a temporary one.
            if (run_opts.batch == BATCH_OFF) stop_message(0, "First (Left Eye) image is complete");
            else temporary_message("First (Left Eye) image is complete");
            clear_image();
        }
        stereo.which_image = 2;
        if (current_record.flags & INFINITE_CALC) current_record.image_setup();
        threed::set_stereo_plot();
        result = driver();
    }
    stereo.which_image = 0;
    calc.plot = put_pixel;
    return result;
}

}  // namespace fractals
