// The chaos game of the IFS types: a point moved again and again by one of the loaded maps,
// chosen at random by their probabilities, every position plotted. Two dimensions in fixed
// point (16 fraction bits), three dimensions in floating point (or fixed point when floating
// point is off) through the orbit types' view transform and stereo pair.
#include "fractals/ifs.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "engine/calc.h"
#include "engine/events.h"
#include "engine/geometry.h"
#include "engine/image.h"
#include "engine/safe_write.h"
#include "engine/settings.h"
#include "engine/type_index.h"
#include "engine/type_table.h"
#include "fractals/orbit.h"
#include "threed/stereo_plot.h"

namespace fractals {

namespace {

constexpr int SHIFT = 16;               // fraction bits of the two-dimensional game
constexpr double ONE = 65536.0;
constexpr long UNLIMITED_FROM = 2097152;  // an iteration limit from here on plots without end
constexpr int POLL_EVERY = 256;         // points between two looks at pending input
constexpr double FAR_OFF = 10000;       // |column| + |row| beyond this completes the image

bool tried_this_image = false;          // the set-up already tried to load (and said why not)

// The points an image may plot (the counter is compared after it counts, so one more).
long point_budget(bool& unlimited) {
    unlimited = engine::calc.maxit >= UNLIMITED_FROM;
    return (long)engine::calc.maxit * 1024;
}

// "orbits.raw": every computed point, when the orbit-save option asks for it.
struct OrbitSave {
    files::SafeFile file;
    bool open = false;
    void start() {
        if (!(engine::fractal_opts.orbitsave & 1)) return;
        open = files::safe_open(file, "orbits.raw") == 0;
        if (open) std::fputs("pointlist x y z color\n", file.stream);
    }
    void point(double x, double y, double z) {
        if (open) std::fprintf(file.stream, "%g %g %g 15\n", x, y, z);
    }
    void finish() {
        if (open) files::safe_commit(file);  // a file that cannot be written is skipped silently
        open = false;
    }
};

// Plot one point by the colouring method: 0 adds one to the pixel (a density picture), any
// other colours it by the map that put it there. Nothing reaches the colour count.
void plot_point(int col, int row, int map, int method, void (*plot)(int, int, int) = engine::put_pixel) {
    const int colours = engine::image.colours;
    const int colour = method == 0 ? engine::get_pixel(col, row) + 1 : map % colours + 1;
    if (colour < colours) plot(col, row, colour);
}

// Plane point to (unrounded) column and row by the orbit inverse map of the window.
void plane_to_screen(double x, double y, double& col, double& row) {
    const engine::Geometry& g = engine::geom;
    const double dx = x - g.xxmin, dy = y - g.yymax;
    col = g.inv_a * dx + g.inv_b * dy;
    row = g.inv_c * dx + g.inv_d * dy;
}

// -1 outside the image, -2 far off (or not a number), else 0 with the pixel.
int screen_position(double x, double y, int& col, int& row) {
    double c = 0, r = 0;
    plane_to_screen(x, y, c, r);
    if (!(std::fabs(c) + std::fabs(r) <= FAR_OFF)) return -2;
    col = (int)std::floor(c + 0.5);
    row = (int)std::floor(r + 0.5);
    if (col < 0 || row < 0 || col >= engine::image.width || row >= engine::image.height) return -1;
    return 0;
}

// A number of the definition scaled by the fudge; beyond the 32-bit range (or not a number,
// as "nan" scans) it is held at the nearest end (0 for not a number).
int32_t to_fixed(float v, double fudge) {
    const double f = (double)v * fudge;
    if (!(f == f)) return 0;
    if (f >= 2147483647.0) return INT32_MAX;
    if (f <= -2147483648.0) return INT32_MIN;
    return (int32_t)f;
}

int32_t to_fixed16(float v) { return to_fixed(v, ONE); }

// Fixed-point product at the fudge's fraction bits (in double, truncated).
inline int64_t fixed_mul(int32_t a, int32_t b, double fudge = ONE) { return (int64_t)((double)a * (double)b / fudge); }
inline bool fits_32(int64_t v) { return v <= INT32_MAX && v >= INT32_MIN; }

int chaos_game_2d() {
    const IfsDefinition& d = ifs_definition;
    const int n = d.map_count;
    int32_t coef[IFS_MAX_MAPS][6];
    int64_t cumulative[IFS_MAX_MAPS];
    int64_t sum = 0;
    for (int k = 0; k < n; k++) {
        const float* m = &d.table[k * IFS_NUMBERS_2D];
        for (int i = 0; i < 6; i++) coef[k][i] = to_fixed16(m[i]);
        sum += to_fixed16(m[6]);
        cumulative[k] = sum;
    }
    const int method = (int)engine::fractal_opts.params[0];
    IfsRandom random;
    OrbitSave save;
    save.start();
    bool unlimited = false;
    const long budget = point_budget(unlimited);
    int32_t x = 0, y = 0;
    int result = 0;
    for (long count = 0; unlimited || count <= budget; count++) {
        if (count % POLL_EVERY == 0 && engine::check_interrupt() != 0) {
            result = -1;
            break;
        }
        const int64_t r = (int64_t)random.next() * 2;  // r x (2^16 / 32767)
        int k = 0;
        while (k < n - 1 && cumulative[k] < r) k++;
        const int32_t* m = coef[k];
        const int64_t nx = fixed_mul(m[0], x) + fixed_mul(m[1], y) + m[4];
        const int64_t ny = fixed_mul(m[2], x) + fixed_mul(m[3], y) + m[5];
        // A point beyond the fixed-point range is as far off as a point can be.
        if (nx > INT32_MAX || nx < INT32_MIN || ny > INT32_MAX || ny < INT32_MIN) break;
        x = (int32_t)nx, y = (int32_t)ny;
        save.point(x / ONE, y / ONE, 0);
        int col = 0, row = 0;
        const int where = screen_position(x / ONE, y / ONE, col, row);
        if (where == 0) plot_point(col, row, k, method);
        else if (where == -2) break;
    }
    save.finish();
    return result;
}

// The 3D chaos game as the driver stereo_pair_call runs: the first points only measure the
// extent (the waste count the orbit types last set), then each eye's position is plotted by
// the colouring rule through the stereo plot routine.
int chaos_game_3d_driver() {
    const IfsDefinition& d = ifs_definition;
    const int n = d.map_count;
    const int method = (int)engine::fractal_opts.params[0];
    const bool two_eyes = threed::two_colour_stereo();
    const int first_image = threed::stereo.which_image;
    IfsRandom random;
    OrbitSave save;
    save.start();
    reset_view_transform();
    bool unlimited = false;
    const long budget = point_budget(unlimited);
    double x = 0, y = 0, z = 0;
    // Without floating point the maps work on the point scaled by the record's fudge.
    const bool fixed = !engine::geom.floating;
    const double fudge = engine::geom.fixed_scale;
    int32_t coef[IFS_MAX_MAPS][12];
    if (fixed)
        for (int j = 0; j < n; j++)
            for (int i = 0; i < 12; i++) coef[j][i] = to_fixed(d.table[j * IFS_NUMBERS_3D + i], fudge);
    int32_t lx = 0, ly = 0, lz = 0;
    int result = 0;
    for (long count = 0; unlimited || count <= budget; count++) {
        if (count % POLL_EVERY == 0 && engine::check_interrupt() != 0) {
            result = -1;
            break;
        }
        const float r = random.next() / 32767.0f;
        int k = 0;
        float cumulative = d.table[IFS_NUMBERS_3D - 1];
        while (cumulative < r && k < n - 1 && d.table[(k + 1) * IFS_NUMBERS_3D + 12] != 0) {
            k++;
            cumulative += d.table[k * IFS_NUMBERS_3D + 12];
        }
        if (fixed) {
            const int32_t* f = coef[k];
            const int64_t nx = fixed_mul(f[0], lx, fudge) + fixed_mul(f[1], ly, fudge) + fixed_mul(f[2], lz, fudge) + f[9];
            const int64_t ny = fixed_mul(f[3], lx, fudge) + fixed_mul(f[4], ly, fudge) + fixed_mul(f[5], lz, fudge) + f[10];
            const int64_t nz = fixed_mul(f[6], lx, fudge) + fixed_mul(f[7], ly, fudge) + fixed_mul(f[8], lz, fudge) + f[11];
            // A point beyond the fixed-point range is as far off as a point can be.
            if (!fits_32(nx) || !fits_32(ny) || !fits_32(nz)) break;
            lx = (int32_t)nx, ly = (int32_t)ny, lz = (int32_t)nz;
            x = lx / fudge, y = ly / fudge, z = lz / fudge;
        } else {
            const float* m = &d.table[k * IFS_NUMBERS_3D];
            const double nx = m[0] * x + m[1] * y + m[2] * z + m[9];
            const double ny = m[3] * x + m[4] * y + m[5] * z + m[10];
            const double nz = m[6] * x + m[7] * y + m[8] * z + m[11];
            x = nx, y = ny, z = nz;
        }
        save.point(x, y, z);
        ViewPoint p{{x, y, z}, {-1, -1}, {-1, -1}};
        if (view_transform_3d(p) == 0) continue;
        if (p.col[0] == -2 || (two_eyes && p.col[1] == -2)) break;
        for (int e = 0; e < (two_eyes ? 2 : 1); e++) {
            if (p.col[e] < 0) continue;
            if (two_eyes) threed::stereo.which_image = e + 1;
            plot_point(p.col[e], p.row[e], k, method, engine::calc.plot);
        }
    }
    if (two_eyes) threed::stereo.which_image = first_image;
    save.finish();
    return result;
}

int chaos_game_3d() {
    int (*was)() = orbits.driver_3d;
    orbits.driver_3d = chaos_game_3d_driver;
    threed::stereo.ifs_rule = true;
    const int result = stereo_pair_call();
    threed::stereo.ifs_rule = false;
    orbits.driver_3d = was;
    return result;
}

}  // namespace

int ifs_setup() {
    using namespace engine;
    tried_this_image = true;
    if (!ifs_is_loaded() && load_ifs() != 0) return 1;  // the draw routine then refuses
    // The definition chooses the type: its dimension's record, with that record's window
    // unless one was given.
    const int wanted = ifs_definition.three_d ? T_IFS3D_FP : T_IFS;
    if (current_type != wanted) {
        set_current_type(wanted);
        if (!fractal_opts.corners_given) {
            const TypeRecord& r = type_table[wanted];
            geom.xxmin = geom.xx3rd = corner_default(r.xmin_default);
            geom.xxmax = corner_default(r.xmax_default);
            geom.yymin = geom.yy3rd = corner_default(r.ymin_default);
            geom.yymax = corner_default(r.ymax_default);
            setup_image_geometry();
        }
    }
    return 1;
}

int draw_ifs() {
    const bool tried = tried_this_image;
    tried_this_image = false;
    if (!ifs_is_loaded() && (tried || load_ifs() != 0)) return -1;
    return ifs_definition.three_d ? chaos_game_3d() : chaos_game_2d();
}

}  // namespace fractals
