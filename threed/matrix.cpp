// The 3D matrix operations on row vectors, each transform applied as M := M x T.
#include "threed/matrix.h"

#include <cmath>
#include <cstring>

namespace threed {

// Transforms are built up by multiplying a caller's matrix on the right, so with row vectors the
// first one applied acts first on a point. The caller starts from identity, chains the scale,
// rotate and translate calls, then passes points through transform_point and, for a perspective
// view, through perspective.
void identity(Matrix m) {
    for (int i = 0; i < 4; i++)
        for (int j = 0; j < 4; j++) m[i][j] = i == j ? 1.0 : 0.0;
}

void multiply(Matrix a, const Matrix b) {
    Matrix t;
    for (int i = 0; i < 4; i++)
        for (int j = 0; j < 4; j++) {
            double s = 0;
            for (int k = 0; k < 4; k++) s += a[i][k] * b[k][j];
            t[i][j] = s;
        }
    // The product is built in t because a is still being read; sizeof must be taken of t, as a is
    // only a pointer here.
    std::memcpy(a, t, sizeof t);
}

void scale(double sx, double sy, double sz, Matrix m) {
    Matrix t;
    identity(t);
    t[0][0] = sx, t[1][1] = sy, t[2][2] = sz;
    multiply(m, t);
}

void rotate_x(double angle, Matrix m) {
    Matrix t;
    identity(t);
    const double s = std::sin(angle), c = std::cos(angle);
    // With row vectors this sign takes (0, 1, 0) to (0, 0, -1) at 90 degrees.
    t[1][1] = c, t[1][2] = -s;
    t[2][1] = s, t[2][2] = c;
    multiply(m, t);
}

void rotate_y(double angle, Matrix m) {
    Matrix t;
    identity(t);
    const double s = std::sin(angle), c = std::cos(angle);
    t[0][0] = c, t[0][2] = s;
    t[2][0] = -s, t[2][2] = c;
    multiply(m, t);
}

void rotate_z(double angle, Matrix m) {
    Matrix t;
    identity(t);
    const double s = std::sin(angle), c = std::cos(angle);
    t[0][0] = c, t[0][1] = -s;
    t[1][0] = s, t[1][1] = c;
    multiply(m, t);
}

void translate(double tx, double ty, double tz, Matrix m) {
    Matrix t;
    identity(t);
    t[3][0] = tx, t[3][1] = ty, t[3][2] = tz;
    multiply(m, t);
}

void transform_point(Vector v, const Matrix m) {
    double r[3];
    for (int j = 0; j < 3; j++) r[j] = v[0] * m[0][j] + v[1] * m[1][j] + v[2] * m[2][j] + m[3][j];
    v[0] = r[0], v[1] = r[1], v[2] = r[2];
}

void cross_product(const Vector a, const Vector b, Vector out) {
    const double x = a[1] * b[2] - a[2] * b[1];
    const double y = a[2] * b[0] - a[0] * b[2];
    const double z = a[0] * b[1] - a[1] * b[0];
    out[0] = x, out[1] = y, out[2] = z;
}

int normalize(Vector v) {
    constexpr double FLOAT_MIN = 1.1754944e-38, FLOAT_MAX = 3.4028235e38;
    const double squared = v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
    // The limits apply to the squared length, so lengths below about 1.1e-19 are refused.
    if (squared < FLOAT_MIN || squared > FLOAT_MAX) return -1;
    const double length = std::sqrt(squared);
    if (length < FLOAT_MIN) return -1;
    v[0] /= length, v[1] /= length, v[2] /= length;
    return 0;
}

int perspective(Vector v, double eye_z) {
    const double depth = eye_z - v[2];
    // Visible points have z above eye_z. With eye_z = -100, z = 0 keeps x and y, and z = 100
    // halves them.
    if (depth >= 0) return -1;
    v[0] = eye_z * v[0] / depth;
    v[1] = eye_z * v[1] / depth;
    return 0;
}

}  // namespace threed
