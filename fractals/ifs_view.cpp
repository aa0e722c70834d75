// The 3D view of the IFS points: rotate by the 3D options' three angles, measure the extent of
// the first points, then centre the figure (with the shifts), apply the perspective and map
// to pixels with the adjusts.
#include "fractals/ifs_view.h"

#include <cmath>

#include "engine/geometry.h"
#include "engine/image.h"
#include "threed/view3d.h"

namespace fractals {

namespace {

constexpr double DEGREES = 0.01745329541779437;
constexpr double FAR_OFF = 10001;

void multiply_by(double m[4][4], const double t[4][4]) {
    double r[4][4];
    for (int i = 0; i < 4; i++)
        for (int j = 0; j < 4; j++) {
            r[i][j] = 0;
            for (int k = 0; k < 4; k++) r[i][j] += m[i][k] * t[k][j];
        }
    for (int i = 0; i < 4; i++)
        for (int j = 0; j < 4; j++) m[i][j] = r[i][j];
}

void identity(double m[4][4]) {
    for (int i = 0; i < 4; i++)
        for (int j = 0; j < 4; j++) m[i][j] = i == j;
}

// Rotation about axis a (0 x, 1 y, 2 z) by the angle, appended to the matrix.
void rotate(double m[4][4], int axis, double angle) {
    double t[4][4];
    identity(t);
    const double c = std::cos(angle), s = std::sin(angle);
    const int i = axis == 0 ? 1 : 0, j = axis == 2 ? 1 : 2;  // the plane rotated
    t[i][i] = c, t[j][j] = c;
    if (axis == 1) t[i][j] = s, t[j][i] = -s;  // about y: rows (c, 0, s), (0, 1, 0), (-s, 0, c)
    else t[i][j] = -s, t[j][i] = s;
    multiply_by(m, t);
}

void translate(double m[4][4], double tx, double ty, double tz) {
    double t[4][4];
    identity(t);
    t[3][0] = tx, t[3][1] = ty, t[3][2] = tz;
    multiply_by(m, t);
}

}  // namespace

void ifs_view_start(IfsView& v) {
    const threed::View3D& o = threed::view3d;
    identity(v.m);
    for (int axis = 0; axis < 3; axis++) rotate(v.m, axis, o.rotation[axis] * DEGREES);
    for (int i = 0; i < 3; i++) v.low[i] = 100000, v.high[i] = -100000;
    v.eye_z = 0;
    v.count = 0;
    const engine::ImageBuffer& im = engine::image;
    v.x_adjust = (int)(im.width * o.xyadjust[0] * 0.01);
    v.y_adjust = (int)(im.height * o.xyadjust[1] * -0.01);
}

int ifs_view_point(IfsView& v, double x, double y, double z, int& col, int& row) {
    const threed::View3D& o = threed::view3d;
    const engine::Geometry& g = engine::geom;
    const engine::ImageBuffer& im = engine::image;
    double p[3];
    for (int j = 0; j < 3; j++) p[j] = x * v.m[0][j] + y * v.m[1][j] + z * v.m[2][j] + v.m[3][j];
    if (++v.count <= IFS_VIEW_WASTE) {
        for (int j = 0; j < 3; j++) {
            if (p[j] < v.low[j]) v.low[j] = p[j];
            if (p[j] > v.high[j]) v.high[j] = p[j];
        }
        if (v.count == IFS_VIEW_WASTE) {
            v.eye_z = (v.low[2] - v.high[2]) * o.perspective * 0.01;
            const int x_shift = (int)(o.xyshift[0] * im.width * 0.01);
            const int y_shift = (int)(o.xyshift[1] * im.height * 0.01);
            translate(v.m, (g.xxmax - g.xxmin) * x_shift / im.width - (v.low[0] + v.high[0]) / 2,
                      (g.yymax - g.yymin) * y_shift / im.height - (v.low[1] + v.high[1]) / 2, -v.high[2]);
        }
        return 0;
    }
    double px = p[0], py = p[1];
    if (o.perspective != 0) {
        const double depth = v.eye_z - p[2];
        if (!(depth < 0)) return -1;  // at or behind the eye
        px = v.eye_z * px / depth;
        py = v.eye_z * py / depth;
    }
    const double dx = px - g.xxmin, dy = py - g.yymax;
    const double c = g.inv_a * dx + g.inv_b * dy + v.x_adjust;
    const double r = g.inv_c * dx + g.inv_d * dy + v.y_adjust;
    if (!(std::fabs(c) + std::fabs(r) < FAR_OFF)) return -2;
    col = (int)std::floor(c + 0.5);
    row = (int)std::floor(r + 0.5);
    if (col < 0 || row < 0 || col >= im.width || row >= im.height) return -1;
    return 1;
}

}  // namespace fractals
