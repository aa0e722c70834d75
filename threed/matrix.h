// The 3D matrix operations: 4 x 4 matrices of doubles acting on row vectors (v' = v x M, the
// translation in the fourth row), shared by the 3D transform, the 3D orbit and IFS types.
#pragma once

namespace threed {

using Matrix = double[4][4];
using Vector = double[3];

// Degrees to radians as the 3D options use it.
constexpr double DEGREES = 0.01745329541779437;

void identity(Matrix m);
void multiply(Matrix a, const Matrix b);        // a := a x b
void scale(double sx, double sy, double sz, Matrix m);
void rotate_x(double angle, Matrix m);          // m := m x rotation (angle in radians)
void rotate_y(double angle, Matrix m);
void rotate_z(double angle, Matrix m);
void translate(double tx, double ty, double tz, Matrix m);
void transform_point(Vector v, const Matrix m);  // v := v x m
void cross_product(const Vector a, const Vector b, Vector out);  // out := a x b
// v := v / |v|: 0, or -1 (v untouched) when its length is too small or too large for a float.
int normalize(Vector v);
// Perspective division towards the eye (0, 0, eye_z): 0 done, -1 the point is at or behind the eye.
int perspective(Vector v, double eye_z);

}  // namespace threed
