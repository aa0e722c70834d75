// Image geometry: the window on the plane (three corners), the pixel steps, the per-column
// and per-row coordinate arrays, their fixed-point copies and the orbit inverse map.
#pragma once

#include <cstdint>

namespace engine {

constexpr int GRID_SIZE = 2048;    // entries of each coordinate array

struct Geometry {
    // The window: top-left (xxmin, yymax), bottom-right (xxmax, yymin), bottom-left (xx3rd, yy3rd).
    double xxmin = -2.5, xxmax = 1.5, yymin = -1.5, yymax = 1.5, xx3rd = -2.5, yy3rd = -1.5;
    // Pixel steps: x per column, y per row (downwards), x per row, y per column.
    double delxx = 0, delyy = 0, delx2 = 0, dely2 = 0;
    double width_span = 0, height_span = 0;  // width - 1, height - 1
    double aspect_ratio = 0.75;    // height / width of the image
    double final_aspect_ratio = 0.75;  // aspect ratio saved with the image
    bool use_grid = false;         // coordinates come from the arrays below
    double x_by_col[GRID_SIZE], x_by_row[GRID_SIZE], y_by_row[GRID_SIZE], y_by_col[GRID_SIZE];
    int32_t lx_by_col[GRID_SIZE], lx_by_row[GRID_SIZE], ly_by_row[GRID_SIZE], ly_by_col[GRID_SIZE];

    // Arithmetic.
    bool floating = true;          // floating point in effect for this image
    bool arbitrary = false;        // arbitrary precision in effect
    int fixed_shift = 24;
    double fixed_scale = 16777216.0;  // 2^fixed_shift
    int32_t lxmin = 0, lxmax = 0, lymin = 0, lymax = 0, lx3rd = 0, ly3rd = 0;
    int32_t ldelx = 0, ldely = 0, ldelx2 = 0, ldely2 = 0;
    int32_t lparams[4] = {0, 0, 0, 0};
    int32_t lmin_step = 0;
    int32_t lattractor_tolerance = 0;  // scale / 32768
    double min_pixel_step = 0;

    // Orbit inverse map: column = a*(x - xxmin) + b*(y - yymax), row = c*(x - xxmin) + d*(y - yymax).
    double inv_a = 0, inv_b = 0, inv_c = 0, inv_d = 0;
    bool inverse_ok = false;

    // Options used here.
    double math_tolerance[2] = {0.05, 0.05};  // fixed point, floating point
    double aspect_drift = 0.02;
};
extern Geometry geom;

// The per-image set-up; returns 0.
int setup_image_geometry();
// Fixed-point value of v at the current scale, rounded half away from zero.
int32_t to_fixed(double v);

// Plane coordinate of a pixel.
inline double pixel_x(int col, int row) {
    return geom.use_grid ? geom.x_by_col[col] + geom.x_by_row[row]
                         : geom.xxmin + col * geom.delxx + row * geom.delx2;
}
inline double pixel_y(int col, int row) {
    return geom.use_grid ? geom.y_by_row[row] + geom.y_by_col[col]
                         : geom.yymax - row * geom.delyy - col * geom.dely2;
}

// Map a plane point back to a pixel with the orbit inverse map; false when off the image.
bool plane_to_pixel(double x, double y, int* col, int* row);

}  // namespace engine
