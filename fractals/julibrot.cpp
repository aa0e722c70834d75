// Julibrot: the view values, the rays of the pixels drawn in pairs of rows from the centre
// outwards, the orbit type's own step along each ray, and the monocular and red-blue colours.
#include "fractals/julibrot.h"

#include <cmath>

#include "engine/calc.h"
#include "engine/events.h"
#include "engine/geometry.h"
#include "engine/image.h"
#include "engine/messages.h"
#include "engine/palette_loader.h"
#include "engine/settings.h"
#include "engine/type_table.h"

namespace fractals {

using namespace engine;

// Turns each pixel into a ray from an eye through a flat screen and marches along it until an
// orbit stays bounded. julibrot_setup must run first, since it derives the scales, the ray's start
// depth and the orbit type that the rest reads from the shared julibrot view. julibrot_draw then
// fetches that type's step and pixel start, and gives each pixel a screen position. julibrot_start
// converts it to a start point and increments, the march tests one depth after another through the
// shared calc state, and julibrot_colour maps the depth found to a palette entry.
JulibrotView julibrot;

int julibrot_setup() {
    JulibrotView& v = julibrot;
    const FractalOptions& o = fractal_opts;
    if (image.colours < 255) {
        stop_message(0, "Sorry, but Julibrots require a 256-color video mode");
        return 0;
    }
    v.mode = o.julibrot_3d_mode;
    // At least 1, because the increments and the colours divide by it.
    v.zdots = o.julibrot_zdots > 0 ? o.julibrot_zdots : 1;
    v.xoffset = (geom.xxmax + geom.xxmin) / 2;
    v.yoffset = (geom.yymax + geom.yymin) / 2;
    // The reversed sign cancels the -x in julibrot_start. With width 10 and a range of -2 to 2
    // this is -0.4, so x = -5 at depth 0 gives 5 * -0.4 = -2, the left edge.
    v.x_per_inch = (geom.xxmin - geom.xxmax) / o.julibrot_width;
    v.y_per_inch = (geom.yymax - geom.yymin) / o.julibrot_height;
    v.inches_per_col = o.julibrot_width / image.width;
    v.inches_per_row = o.julibrot_height / image.height;
    // The ray is centred on the origin depth: origin 8 and depth 8 start it at 4, and 128 dots
    // then advance it by 1/16 each.
    v.initz = o.julibrot_origin - o.julibrot_depth / 2;
    // julibrotfromto holds mx_max, mx_min, my_max, my_min.
    v.dmx = (o.julibrot_from_to[0] - o.julibrot_from_to[1]) / v.zdots;
    v.dmy = (o.julibrot_from_to[2] - o.julibrot_from_to[3]) / v.zdots;
    v.eye_x = v.mode == 0 ? 0 : o.julibrot_eyes / 2;
    v.brightness = 1.0;
    v.base = 128;

    v.formula = o.julibrot_formula_type;
    // The draw needs an orbit step, so a type out of range or without one falls back to type 1.
    if (v.formula < 0 || v.formula >= TYPE_COUNT || !type_table[v.formula].orbit_step) v.formula = 1;
    if (current_record.int_kind != 0 && type_table[v.formula].int_kind == 0)
        stop_message(0, "Julibrot orbit type isinteger mismatch");

    if (files::load_palette_file(v.mode == 3 ? "glasses1" : "altern") != 0) return 0;
    rebuild_display();
    return 1;
}

// The orbit type's own per-image set-up chooses its step (julzpower's integer or complex
// power among them) and its constants; julibrot's record is put back afterwards.
static void prepare_orbit_type() {
    const int own_type = current_type;
    const TypeRecord own_record = current_record;
    set_current_type(julibrot.formula);
    if (current_record.image_setup) current_record.image_setup();
    // Copied after image_setup, which may change the record, and before the record is restored,
    // which would bring back julibrot's own pointers.
    julibrot.orbit_step = current_record.orbit_step;
    julibrot.orbit_start = current_record.pixel_setup;
    current_type = own_type;
    current_record = own_record;
}

int julibrot_start() {
    JulibrotView& v = julibrot;
    const FractalOptions& o = fractal_opts;
    const int col = calc.cur_col, row = calc.cur_row;
    bool right_eye = v.mode == 2;
    if (v.mode == 3) right_eye = ((row + col) & 1) == 0;
    const double eye = right_eye ? v.eye_x : -v.eye_x;
    const double x = v.screen_x, y = v.screen_y, dist = o.julibrot_dist;
    // The line from the eye through the screen point, taken at depth initz. With eye 0, x = 5,
    // distance 20 and depth 4 the bracket is -5 / 20 * 4 - 5 = -6.
    v.jx = ((eye - x) / dist * v.initz - x) * v.x_per_inch + v.xoffset;
    v.djx = (o.julibrot_depth / dist) * v.x_per_inch * (eye - x) / v.zdots;
    v.jy = ((0 - y) / dist * v.initz - y) * v.y_per_inch + v.yoffset;
    v.djy = (o.julibrot_depth / dist) * v.y_per_inch * (0 - y) / v.zdots;
    return 1;
}

int julibrot_colour(int k, int col, int row) {
    const JulibrotView& v = julibrot;
    // k stays below zdots, so the result runs from 1 to 254 and 0 is left for rays that found
    // nothing.
    if (v.mode != 3) return k * 254 / v.zdots + 1;
    const int b = k * 128 / v.zdots;
    if ((row + col) & 1) return 127 - b;
    int f = (int)std::trunc(b * v.brightness);
    // The clamp keeps this eye's colours within 128 to 254; depth 0 would otherwise give 255.
    if (f < 1) f = 1;
    if (f > 127) f = 127;
    return v.base - f + 127;
}

// Whether the orbit from (jx, jy) with parameter (mx, my) stays bounded for maxit steps.
static bool orbit_stays(double jx, double jy, double mx, double my) {
    calc.pixel_c = {jx, jy};
    if (julibrot.orbit_start) julibrot.orbit_start();
    // Set after orbit_start so that the ray's values replace whatever it left here; the squares
    // below must match this z.
    calc.z_old = {jx, jy};
    calc.orbit_c = {mx, my};
    calc.z_re_sq = jx * jx;
    calc.z_im_sq = jy * jy;
    calc.overflow = false;
    for (int n = 0; n < calc.maxit; n++)
        if (julibrot.orbit_step() || calc.overflow) return false;
    return true;
}

// One pixel along its ray: 0 or the colour, -1 on a pending event.
static int julibrot_pixel(int col, int row, double x, double y) {
    JulibrotView& v = julibrot;
    calc.cur_col = col, calc.cur_row = row;
    v.screen_x = x, v.screen_y = y;
    julibrot_start();
    double mx = fractal_opts.julibrot_from_to[1], my = fractal_opts.julibrot_from_to[3];
    double jx = v.jx, jy = v.jy;
    for (int k = 0; k < v.zdots; k++) {
        // Polled at each depth, since one pixel can cost zdots times maxit steps.
        if (poll_events(false) != 0) return -1;
        if (orbit_stays(jx, jy, mx, my)) {
            const int colour = julibrot_colour(k, col, row);
            calc.plot(col, row, colour);
            v.pair_plotted = true;
            return colour;
        }
        mx += v.dmx, my += v.dmy, jx += v.djx, jy += v.djy;
    }
    return 0;
}

int julibrot_draw() {
    JulibrotView& v = julibrot;
    prepare_orbit_type();
    if (image.height < 2 || !v.orbit_step) return 0;
    const double half_width = fractal_opts.julibrot_width / 2;
    int pairs = 0;
    for (int n = image.height / 2 - 1; n >= 0; n--, pairs++) {
        const double y = -pairs * v.inches_per_row;
        v.pair_plotted = false;
        for (int i = 0; i < image.width; i++) {
            const double x = -half_width + i * v.inches_per_col;
            if (julibrot_pixel(i, n, x, y) < 0) return -1;
            // The partner is the pixel mirrored through the image centre, so both screen
            // coordinates change sign: with height 200, row 99 pairs with row 100.
            if (julibrot_pixel(image.width - 1 - i, image.height - 1 - n, -x, -y) < 0) return -1;
        }
        // Once a pair away from the centre plots nothing, the rows further out are skipped.
        if (!v.pair_plotted && pairs > 0) break;
    }
    return 0;
}

}  // namespace fractals
