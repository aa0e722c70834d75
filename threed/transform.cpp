// The 3D transform: the image set-up at the first row (scales, matrices, perspective, sphere
// tables, light direction, files), and per row the placement of every kept point, the colour
// jitter, and the drawing by fill type or the writing of the ray-trace scene.
#include "threed/transform.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/calc.h"
#include "engine/draw_line.h"
#include "engine/image.h"
#include "engine/loop_state.h"
#include "engine/palette.h"
#include "engine/random15.h"
#include "engine/settings.h"
#include "threed/ray_trace.h"
#include "threed/stereo_plot.h"
#include "threed/targa.h"
#include "threed/view3d.h"

namespace threed {

// Turns the rows of a decoded image into a 3D view, a flat height field or a sphere.
// start_3d_image notes what the file is like, then transform_row takes the rows in order, and the
// first of them triggers image_setup. Each kept point is placed by place_point and joined to the
// point before it and to the last kept row, either as drawing or as triangles of a ray-trace
// scene. finish_3d closes the files and puts the normal plot back. The working state lives in
// `transform`, the settings in view3d and stereo; after a failure transform_row returns -1 until
// start_3d_image is called again.
Transform transform;

constexpr int MAX_3D_WIDTH = 2048;
constexpr double SPHERE_DEGREES = 0.017453292519943295;

static bool light_fill() { return view3d.filltype >= 5; }
// Two-colour glasses and the stereo pair draw both eyes into one picture, and one targa file.
static bool targa_for_both_eyes() { return two_colour_stereo() || view3d.stereo == 4; }
static bool ray_output() { return view3d.ray != RAY_NONE; }

// Only notes the facts; the set-up waits for the first row because the sphere tables and row
// buffers depend on its length. A colour count of 0 or less is taken as 256.
void start_3d_image(int file_colours, bool sixteen_bit, bool overlay) {
    transform.file_colours = file_colours > 0 ? file_colours : 256;
    transform.sixteen_bit = sixteen_bit;
    transform.overlay = overlay;
    transform.started = false;
    transform.failed = false;
}

// The box of the height field as the view matrix places it.
static void transformed_box() {
    Transform& t = transform;
    for (int k = 0; k < 3; k++) t.box_min[k] = 1e300, t.box_max[k] = -1e300;
    // The bits of i choose the corner: i = 5 is the right column, row 0 and the top height. All
    // eight are needed, because after a rotation any of them may be the extreme.
    for (int i = 0; i < 8; i++) {
        Vector v = {(i & 1) ? t.width - 1.0 : 0.0, (i & 2) ? t.height - 1.0 : 0.0, (i & 4) ? t.colours - 1.0 : 0.0};
        transform_point(v, t.view);
        for (int k = 0; k < 3; k++) {
            t.box_min[k] = std::min(t.box_min[k], v[k]);
            t.box_max[k] = std::max(t.box_max[k], v[k]);
        }
    }
}

// Perspective towards the eye and rounding to a pixel; false when the point is at or
// behind the eye.
static bool project(double x, double y, double z, double adjust_x, double adjust_y, ScreenPoint& s) {
    const Transform& t = transform;
    if (t.perspective) {
        // The eye looks from negative z, and points at z = 0 keep their place. With the eye at x
        // 160, z -200, a point at x 100, z -100 gives (-20000 + 16000) / -100 = 40: halfway to the
        // eye, its distance from the eye's x doubles from 60 to 120.
        const double depth = t.eye[2] - z;
        if (depth >= 0) return false;
        const double px = (t.eye[2] * x - z * t.eye[0]) / depth;
        const double py = (y * t.eye[2] - z * t.eye[1]) / depth;
        x = px, y = py;
    }
    // Adding 0.5 and taking the floor rounds to the nearest pixel, also left of 0, where a plain
    // cast would round towards 0. The limit keeps the results within the range of int.
    const double sx = adjust_x + x + 0.5, sy = adjust_y + y + 0.5;
    if (std::fabs(sx) > 1e9 || std::fabs(sy) > 1e9) return false;
    s.x = (int)std::floor(sx);
    s.y = (int)std::floor(sy);
    return true;
}

// A point that cannot be placed leaves `s` and `l` at their defaults, and callers test s.x against
// BAD_POINT. In the sphere case `row` is not used: the angle comes from row_sin and row_cos, so
// the call must come before advance_row_angle moves them on.
void place_point(int column, int row, double height, ScreenPoint& s, LightPoint& l) {
    const Transform& t = transform;
    s = ScreenPoint{};
    l = LightPoint{};
    if (!view3d.sphere) {
        Vector v = {(double)column, (double)row, height};
        transform_point(v, t.view);
        l.x = v[0], l.y = v[1], l.z = v[2];
        if (!project(v[0], v[1], v[2], stereo.xadjust, stereo.yadjust, s)) {
            l = LightPoint{};
            s = ScreenPoint{};
        }
        return;
    }
    const double sin_c = t.column_sin[(size_t)column], cos_c = t.column_cos[(size_t)column];
    const double sin_r = t.row_sin, cos_r = t.row_cos;
    if (sin_r < 0 && !ray_output() && view3d.filltype != -1) return;  // the back half
    double r = t.radius;
    // Height changes the radius. With radius 100, radius_factor 0.09 and 256 colours, height 128
    // at cos_c = 1 adds 4.5 and the subtraction takes 9, giving 95.5. For a positive factor the
    // relief is thus sunk into the sphere and does not grow past its radius.
    if (t.radius_factor != 0) {
        r = t.radius + height * cos_c * t.height_factor;
        if (t.radius_factor > 0) r -= t.radius * t.radius_factor;
    }
    const double x = sin_c * r * t.xscale + stereo.xadjust + t.centre_x;
    const double y = cos_c * cos_r * r * t.yscale + t.centre_y + stereo.yadjust;
    if (!t.perspective && !ray_output()) {
        if (std::fabs(x) > 1e9 || std::fabs(y) > 1e9) return;
        s.x = (int)x, s.y = (int)y;
        l.x = x, l.y = y, l.z = -(r * t.zscale * cos_c * sin_r);
        return;
    }
    const double z = -std::trunc(sin_r * r * cos_c + t.radius);
    l.x = x, l.y = y, l.z = z;
    // The adjusts are already part of x and y here; passing them to project as well would apply
    // them twice.
    if (!project(x, y, z, 0, 0, s)) {
        l = LightPoint{};
        s = ScreenPoint{};
    }
}

// Squaring the step makes small changes more frequent than large ones. A step of 127 with
// randomize 3 (shift 11) gives 16129 >> 11 = 7, and a second draw decides the sign. The waterline
// test comes last, so the result stays above the waterline and land does not turn into water.
int randomize_colour(int colour) {
    Transform& t = transform;
    const int step = engine::random15_step(t.random_state) >> 8;
    int r = (step * step) >> t.random_shift;
    if (engine::random15_step(t.random_state) & 1) r = -r;
    colour += r;
    if (colour >= t.colours) colour = t.colours - 2;
    if (colour <= view3d.waterline) colour = view3d.waterline + 1;
    return colour;
}

// The outline of the placed box and the light's direction from its centre.
static void draw_box() {
    const Transform& t = transform;
    ScreenPoint p[8];
    LightPoint l;
    for (int i = 0; i < 8; i++)
        place_point((i & 1) ? t.width - 1 : 0, (i & 2) ? t.height - 1 : 0, (i & 4) ? t.colours - 1 : 0, p[i], l);
    // Corners are numbered as in transformed_box, so the two ends of an edge differ in one bit.
    // The first four edges are the bottom face, the next four the top, and the last four join
    // them.
    static const int edges[12][2] = {{0, 1}, {2, 3}, {0, 2}, {1, 3}, {4, 5}, {6, 7},
                                     {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    static const int colours[12] = {2, 2, 2, 2, 5, 5, 5, 5, 6, 6, 8, 8};
    for (int e = 0; e < 12; e++) {
        const ScreenPoint& a = p[edges[e][0]];
        const ScreenPoint& b = p[edges[e][1]];
        if (within_border(a) && within_border(b)) engine::draw_line(a.x, a.y, b.x, b.y, colours[e]);
    }
    // The light figure: a line from the centre of the bottom face along the light, with a
    // short cross at its far end.
    ScreenPoint centre;
    place_point(t.width / 2, t.height / 2, 0, centre, l);
    if (!within_border(centre)) return;
    const int length = std::min(t.width, t.height) / 6;
    const int ex = centre.x + (int)(t.light_direction[0] * length), ey = centre.y + (int)(t.light_direction[1] * length);
    engine::draw_line(centre.x, centre.y, ex, ey, 8);
    engine::draw_line(ex - 2, ey, ex + 2, ey, 8);
    engine::draw_line(ex, ey - 2, ex, ey + 2, 8);
}

// Runs once per image. The order matters: stereo values before the matrices that use them, files
// before the tables, and the box measured before the eye is set and the picture centred. A return
// of -1 makes transform_row mark the transform as failed.
static int image_setup(int length) {
    Transform& t = transform;
    const View3D& v = view3d;
    t.started = true;
    engine::loop.calc_state = engine::CALC_RUNNING;
    t.width = engine::image.width, t.height = engine::image.height, t.colours = engine::image.colours;
    // Ambient 0 gives 255; ambient 100 would give 0, so 1 is the least.
    t.light_scale = std::max(1, (int)((100 - v.ambient) * 255 * 0.01));
    set_stereo_plot();
    // The stereo mode's plot has to be saved here, because calc.plot is replaced further down.
    t.pixel_plot = engine::calc.plot ? engine::calc.plot : engine::put_pixel;
    // The view matrix and the sphere's coordinates include these shifts, which would otherwise end
    // up in the scene's corners.
    if (ray_output()) stereo.xshift = stereo.yshift = stereo.xadjust = stereo.yadjust = 0;
    t.rows_kept = 0;
    t.have_running_normal = false;
    // A fixed start gives each image the same random sequence.
    t.random_state = 1;
    if (t.width > MAX_3D_WIDTH) return -1;

    if (ray_output() &&
        start_scene(scene_file_name(v.lightname), v.ray, v.brief, t.width, t.height, t.file_colours) != 0)
        return -1;
    targa_offset = 0;
    if (v.stereo == 4 && engine::image.width >= 2 * t.width)
        targa_offset = stereo.which_image == 2 ? engine::image.width / 2 : engine::image.width / 2 - t.width;
    // For the second eye the targa file of the first is still open, and start_targa would give it
    // up.
    const bool second_of_pair = targa_for_both_eyes() && stereo.which_image == 2;
    if (v.fullcolor && !second_of_pair &&
        start_targa(targa_file_name(v.lightname), t.overlay && v.targa_overlay, v.background) != 0)
        return -1;

    t.random_shift = 14 - v.randomize;
    const size_t w = (size_t)t.width;
    t.last_row.assign(w, ScreenPoint{});
    t.last_light.assign(w, LightPoint{});
    // The buffers take the longer of picture width and first row; transform_row cuts a later,
    // longer row to this size.
    t.colour_row.assign(std::max<size_t>(w, (size_t)length), 0);
    t.fraction_row.assign(std::max<size_t>(w, (size_t)length), 0);
    t.span_left.assign((size_t)t.height, 0);
    t.span_right.assign((size_t)t.height, 0);

    t.xscale = v.xscale * 0.01;
    t.yscale = v.yscale * 0.01;
    // Negative, so greater heights lie nearer the eye. Roughness 30 gives -0.3; roughness 0 still
    // leaves a tiny depth instead of a field squashed to exactly zero.
    t.zscale = v.roughness != 0 ? -v.roughness * 0.01 : -0.0001;
    t.radius_factor = v.roughness != 0 ? v.roughness * 0.003 : -0.0001;
    // This is 1 for a 4:3 picture such as 640 x 480, and 1.2 for 320 x 200.
    t.aspect = (double)t.width / t.height * 0.75;

    if (!v.sphere) {
        for (Matrix* m : {&t.view, &t.light}) {
            identity(*m);
            // The middle of the field goes to the origin first, so that scaling and rotation act
            // about it. Ray-trace scenes are written unrotated.
            translate(-t.width / 2.0, -t.height / 2.0, -t.colours / 2.0, *m);
            scale(t.xscale, t.yscale, t.zscale, *m);
            if (!ray_output()) {
                rotate_x(v.rotation[0] * DEGREES, *m);
                rotate_y(v.rotation[1] * DEGREES, *m);
                rotate_z(v.rotation[2] * DEGREES, *m);
            }
        }
        transformed_box();
    }
    t.perspective = v.perspective != 0;
    t.eye[0] = t.width / 2, t.eye[1] = t.height / 2;
    // For a flat field the distance is a percentage of the box's depth: depth 100 and perspective
    // 150 put the eye at -150. Since the box is later moved to end at z = 0, a perspective below
    // 100 puts the eye inside it, and project refuses the points at or behind the eye.
    t.eye[2] = v.sphere ? -std::trunc(v.perspective * t.height * 0.01)
                        : std::trunc((t.box_min[2] - t.box_max[2]) * v.perspective * 0.01);

    if (v.sphere) {
        const int n = length > 0 ? std::min(length, t.width) : t.width;
        // For a sphere, v.xscale and v.rotation[2] are the end and start angles in degrees. From 0
        // to 180 over 360 columns the step is half a degree.
        const double step = (v.xscale - v.rotation[2]) * SPHERE_DEGREES / n;
        const double start = v.rotation[2] * SPHERE_DEGREES;
        t.column_sin.assign(w, 0);
        t.column_cos.assign(w, 0);
        // From the third column on, sin(a + h) = 2 cos(h) sin(a) - sin(a - h), and likewise for
        // the cosine, so two library values start the whole table.
        const double turn = 2 * std::cos(step);
        for (int k = 0; k < t.width; k++) {
            if (k < 2) {
                t.column_sin[(size_t)k] = std::sin(start + k * step);
                t.column_cos[(size_t)k] = std::cos(start + k * step);
            } else {
                t.column_sin[(size_t)k] = turn * t.column_sin[(size_t)k - 1] - t.column_sin[(size_t)k - 2];
                t.column_cos[(size_t)k] = turn * t.column_cos[(size_t)k - 1] - t.column_cos[(size_t)k - 2];
            }
        }
        const double row_step = (v.rotation[1] - v.rotation[0]) * SPHERE_DEGREES / t.height;
        const double first = v.rotation[0] * SPHERE_DEGREES;
        t.row_turn = 2 * std::cos(row_step);
        t.row_sin = std::sin(first), t.row_cos = std::cos(first);
        // The row angles use the same recurrence one row at a time, so the values of the row
        // before the first are needed too.
        t.row_sin_before = std::sin(first - row_step), t.row_cos_before = std::cos(first - row_step);
        t.radius = t.height * 0.5;
        // This replaces the scales set above: on a sphere roughness acts through radius_factor,
        // and the aspect goes into xscale.
        t.yscale = t.zscale = v.yscale * 0.01;
        t.xscale = t.aspect * t.yscale;
        t.height_factor = t.radius_factor / t.colours * t.radius;
        t.centre_x = t.width / 2 + stereo.xshift;
        t.centre_y = t.height / 2 - stereo.yshift;
    } else {
        // Centres the rotated box and moves its far side to z = 0. With width 320 and x from -100
        // to 140 the shift is 140, giving 40 to 280.
        for (Matrix* m : {&t.view, &t.light})
            translate((t.width - t.box_max[0] - t.box_min[0]) / 2, (t.height - t.box_max[1] - t.box_min[1]) / 2,
                      -t.box_max[2], *m);
        // Only the view matrix gets the stereo shift; the light matrix stays the same for both
        // eyes.
        translate(stereo.xshift, -stereo.yshift, 0, t.view);
    }

    t.triangle_plot = interpolating_plot;
    if (v.filltype == 3) {
        const bool transparent = v.transparent[0] != 0 || v.transparent[1] != 0;
        t.triangle_plot = transparent ? transparency_triangle_plot : plain_triangle_plot;
    }
    const bool transparent = v.transparent[0] != 0 || v.transparent[1] != 0;
    engine::calc.plot = transparent ? transparency_plot : plain_plot;

    // y is negated because rows grow downwards.
    Vector light = {(double)v.lightsource[0], -(double)v.lightsource[1], (double)v.lightsource[2]};
    if (v.filltype == 5) light[2] = -light[2];
    // The light is turned along with the field. Subtracting the transformed origin cancels the
    // matrix's translations, so only rotation and scale act on the direction.
    if (v.filltype == 6 && !v.sphere) {
        Vector origin = {0, 0, 0};
        transform_point(light, t.view);
        transform_point(origin, t.view);
        for (int k = 0; k < 3; k++) light[k] -= origin[k];
    }
    if (normalize(light) != 0) light[0] = light[1] = 0, light[2] = 1;
    for (int k = 0; k < 3; k++) t.light_direction[k] = light[k];

    // Drawn last because the box needs the finished view matrix and the light direction.
    if (v.preview && v.showbox && !v.sphere) draw_box();
    return 0;
}

// Must run once for every row of the picture, including rows that are skipped; otherwise all later
// rows of the sphere would be placed at the wrong angle.
static void advance_row_angle() {
    Transform& t = transform;
    if (!view3d.sphere) return;
    const double s = t.row_turn * t.row_sin - t.row_sin_before;
    const double c = t.row_turn * t.row_cos - t.row_cos_before;
    t.row_sin_before = t.row_sin, t.row_cos_before = t.row_cos;
    t.row_sin = s, t.row_cos = c;
}

static bool water_triangle(const ScreenPoint& a, const ScreenPoint& b, const ScreenPoint& c) {
    const int w = view3d.waterline;
    return a.colour == w && b.colour == w && c.colour == w;
}

// The light points supply the coordinates and the screen points the colours and the border test.
// Triangles lying wholly at the waterline are left out of the scene.
static void scene_triangle(const ScreenPoint& sa, const LightPoint& la, const ScreenPoint& sb, const LightPoint& lb,
                           const ScreenPoint& sc, const LightPoint& lc) {
    if (!within_border(sa) || !within_border(sb) || !within_border(sc) || water_triangle(sa, sb, sc)) return;
    write_triangle(SceneCorner{la.x, la.y, la.z, sa.colour}, SceneCorner{lb.x, lb.y, lb.z, sb.colour},
                   SceneCorner{lc.x, lc.y, lc.z, sc.colour});
}

// The line takes the colour of `b`, so callers pass the current point second.
static void line_between(const ScreenPoint& a, const ScreenPoint& b) {
    if (within_border(a) && within_border(b)) engine::draw_line(a.x, a.y, b.x, b.y, b.colour);
}

int transform_row(int row_counter, const uint8_t* bytes, int length) {
    Transform& t = transform;
    const View3D& v = view3d;
    if (t.failed) return -1;
    if (!t.started && image_setup(length) != 0) {
        t.failed = true;
        return -1;
    }
    int row = row_counter;
    const uint8_t* fraction = nullptr;
    if (t.sixteen_bit) {
        // The first row of a pair is kept until its fraction bytes come.
        row = row_counter / 2;
        const size_t n = std::min((size_t)length, t.colour_row.size());
        if (row_counter % 2 == 0) {
            std::memcpy(t.colour_row.data(), bytes, n);
            return 0;
        }
        std::memcpy(t.fraction_row.data(), bytes, n);
        bytes = t.colour_row.data();
        fraction = t.fraction_row.data();
    } else if (v.usegrayscale) {
        const size_t n = std::min((size_t)length, t.colour_row.size());
        for (size_t i = 0; i < n; i++) {
            const uint8_t* c = engine::palette.dac[bytes[i]];
            // The weights add up to 256, so a white of 63, 63, 63 gives 16128 >> 6 = 252. The mask
            // keeps the result within a byte.
            t.colour_row[i] = (uint8_t)(((c[0] * 77 + c[2] * 28 + c[1] * 151) & 0x3FFF) >> 6);
        }
        bytes = t.colour_row.data();
    }
    const int w = t.width, h = t.height;
    if (row < 0 || row >= h) return 0;
    const int last = std::min(w - 1, length - 1);
    if (last < 0) return 0;
    t.haze_factor = 100;
    if (light_fill() && v.haze != 0 && v.fullcolor && h > 1)
        t.haze_factor = 100 - (int)((double)(h - row - 1) * (h - row - 1) / ((double)(h - 1) * (h - 1)) * v.haze);

    // `coarse` is the wanted number of mesh steps down the picture: 200 rows and 30 give a row
    // step of 200 / 30 = 6, and at aspect 1.2 a column step of 7.
    int factor = v.coarse;
    if (factor >= h || factor > last) factor = std::min(h - 1, last);
    if (factor < 1) factor = 1;
    const int row_step = std::max(1, h / factor);
    const bool coarse = v.preview || ray_output() || v.filltype == -1;
    // The last row is kept so that the mesh reaches the edge, and row 1 for light fills because
    // their triangles need a preceding row that already has brightness.
    if (coarse && row % row_step != 0 && row != h - 1 && !(row == 1 && light_fill() && !ray_output())) {
        advance_row_angle();
        return 0;
    }
    const bool first_kept_row = t.rows_kept == 0;
    // The first kept row has nothing above it to form triangles with, so neither the start nor the
    // end of a scene row is called for it.
    if (ray_output() && !first_kept_row) start_scene_row();
    int column_step = coarse ? std::max(1, (int)(row_step * t.aspect)) : 1;

    ScreenPoint previous;
    LightPoint previous_light;
    bool have_previous = false;
    for (int c = 0; c <= last; c++) {
        const bool kept = !coarse || c == last || c % column_step == 0 || (light_fill() && c == 1);
        if (!kept) continue;
        int next = c + 1;
        // `next` must be a column that is kept as well, since last_row is read there: with step 7,
        // column 14 leads to 21.
        if (coarse && !(light_fill() && c == 0)) next = (c / column_step + 1) * column_step;
        if (next > last) next = last;

        const int byte = bytes[c];
        double height = byte;
        // Heights under the waterline are raised to it, but 0 stays 0. A fraction byte of 128 adds
        // half a step.
        if (byte != 0 && byte < v.waterline) height = v.waterline;
        if (fraction != nullptr) height += fraction[c] / 256.0;
        ScreenPoint cur;
        LightPoint cur_light;
        place_point(c, row, height, cur, cur_light);
        const bool placed = cur.x != BAD_POINT;
        int colour = (int)height;
        t.source_colour = colour;
        if (placed && v.randomize != 0 && colour > v.waterline) colour = randomize_colour(colour);
        if (placed) cur.colour = colour;

        // These still hold the last kept row, as does the entry at `next`, because column c is
        // overwritten only at the end of the loop body.
        const ScreenPoint& above = t.last_row[(size_t)c];
        const LightPoint& above_light = t.last_light[(size_t)c];
        if (ray_output()) {
            if (v.ray == RAY_ACROSPIN) {
                if (placed) write_point(cur_light.x, cur_light.y, cur_light.z);
            } else if (placed && !first_kept_row) {
                // Each mesh cell is split into two triangles, one with the upper right neighbour
                // and one with the left neighbour.
                if (c != last)
                    scene_triangle(t.last_row[(size_t)next], t.last_light[(size_t)next], above, above_light, cur, cur_light);
                if (c > 0 && have_previous) scene_triangle(previous, previous_light, above, above_light, cur, cur_light);
            }
            // The screen shows the mesh meanwhile.
            if (placed) {
                if (have_previous) line_between(previous, cur);
                if (!first_kept_row) line_between(above, cur);
            }
        } else if (placed && within_border(cur)) {
            switch (v.filltype) {
            case -1:
                if (have_previous) line_between(previous, cur);
                if (!first_kept_row) line_between(above, cur);
                break;
            case 0: engine::calc.plot(cur.x, cur.y, cur.colour); break;
            case 1:
                if (have_previous && previous.x >= 0 && previous.x < w && within_border(previous))
                    engine::draw_line(previous.x, previous.y, cur.x, cur.y, cur.colour);
                break;
            case 4: {
                ScreenPoint base;
                if (v.sphere) {
                    base.x = (int)t.centre_x, base.y = (int)t.centre_y;
                } else {
                    LightPoint unused;
                    place_point(c, row, 0, base, unused);
                }
                // Tested before the clamps, which would turn the marker into an ordinary column of
                // the picture.
                if (base.x == BAD_POINT) break;
                base.x = std::clamp(base.x, 0, w - 1);
                base.y = std::clamp(base.y, 0, h - 1);
                engine::draw_line(base.x, base.y, cur.x, cur.y, cur.colour);
                break;
            }
            default: {
                const bool light = light_fill();
                if (light && row >= 1 && c >= 1) {
                    // Brightness comes from the slope between this point, its left neighbour and
                    // the one above, so all three must have been placed. It replaces the palette
                    // colour in cur.colour.
                    if (have_previous && cur_light.z > -FAR_OFF && previous_light.z > -FAR_OFF && above_light.z > -FAR_OFF)
                        cur.colour = light_brightness(cur_light, previous_light, above_light, c == 1);
                }
                // Row 0 of a light fill holds plain colours, not brightness, so triangles between
                // rows 0 and 1 would mix the two.
                if (first_kept_row || (light && row < 2)) break;
                if (c != last) fill_triangle(t.last_row[(size_t)next], above, cur);
                if (c > 0 && have_previous) fill_triangle(previous, above, cur);
                break;
            }
            }
        }
        // Points that were not placed are stored too, so the next row meets a gap here and not a
        // point from an older row.
        t.last_row[(size_t)c] = cur;
        t.last_light[(size_t)c] = cur_light;
        previous = cur;
        previous_light = cur_light;
        have_previous = true;
    }
    t.rows_kept++;
    if (ray_output() && !first_kept_row && end_scene_row() != 0) {
        t.failed = true;
        return -1;
    }
    advance_row_angle();
    return 0;
}

// Returns -1 only when finishing a file fails; a failure of the transform itself was already
// reported by transform_row. `complete` matters only for the first image of a stereo pair.
int finish_3d(bool complete) {
    // What was drawn stays, also when the decoding was interrupted or the file cut short;
    // when the transform itself failed (a file it could not write) its files are removed.
    const bool keep = !transform.failed;
    int result = 0;
    if (scene_open()) {
        if (!keep) abandon_scene();
        else if (finish_scene() != 0) result = -1;
    }
    // The first image of a pair drawn into one picture leaves the targa file for the second.
    const bool pair_goes_on = complete && targa_for_both_eyes() && stereo.which_image == 1;
    if (targa_open() && !pair_goes_on) {
        if (!keep) abandon_targa();
        else if (finish_targa() != 0) result = -1;
    }
    // The 3D plots depend on the state of the transform, so ordinary drawing gets its plot back
    // here. Clearing `started` makes the next image, such as the second eye's, run the set-up
    // again.
    engine::calc.plot = engine::put_pixel;
    transform.started = false;
    transform.last_row.clear();
    transform.last_light.clear();
    return result;
}

}  // namespace threed
