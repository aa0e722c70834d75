// The 3D matrix operations: row vectors on the left (v' = v x M), transforms appended as
// M := M x T so they apply in the order they were added, the rotation directions, the
// translation row, and the cross product and normalisation with their failures.
#include <gtest/gtest.h>

#include <cmath>

#include "threed/matrix.h"

namespace {

using namespace threed;

constexpr double QUARTER = M_PI / 2;

void expect_vector(const Vector v, double x, double y, double z) {
    EXPECT_NEAR(v[0], x, 1e-12);
    EXPECT_NEAR(v[1], y, 1e-12);
    EXPECT_NEAR(v[2], z, 1e-12);
}

TEST(Matrix, QuarterTurnsMoveTheAxesAsTheRowsSay) {
    // About x the rows are (1,0,0), (0,c,-s), (0,s,c): y goes to -z, z to y.
    struct Case {
        void (*rotate)(double, Matrix);
        double in[3], out[3];
    } cases[] = {
        {rotate_x, {0, 1, 0}, {0, 0, -1}}, {rotate_x, {0, 0, 1}, {0, 1, 0}},
        {rotate_y, {1, 0, 0}, {0, 0, 1}},  {rotate_y, {0, 0, 1}, {-1, 0, 0}},
        {rotate_z, {1, 0, 0}, {0, -1, 0}}, {rotate_z, {0, 1, 0}, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        Matrix m;
        identity(m);
        c.rotate(QUARTER, m);
        Vector v = {c.in[0], c.in[1], c.in[2]};
        transform_point(v, m);
        expect_vector(v, c.out[0], c.out[1], c.out[2]);
    }
}

TEST(Matrix, TransformsApplyInTheOrderTheyWereAdded) {
    Matrix shift_then_scale, scale_then_shift;
    identity(shift_then_scale);
    translate(1, 2, 3, shift_then_scale);
    scale(2, 3, 4, shift_then_scale);
    identity(scale_then_shift);
    scale(2, 3, 4, scale_then_shift);
    translate(1, 2, 3, scale_then_shift);

    Vector a = {1, 1, 1}, b = {1, 1, 1};
    transform_point(a, shift_then_scale);
    transform_point(b, scale_then_shift);
    expect_vector(a, 4, 9, 16);  // (1 + 1) x 2, (1 + 2) x 3, (1 + 3) x 4
    expect_vector(b, 3, 5, 7);   // 1 x 2 + 1, 1 x 3 + 2, 1 x 4 + 3
    EXPECT_EQ(scale_then_shift[3][0], 1);  // the translation sits in the fourth row
    EXPECT_EQ(scale_then_shift[0][3], 0);
}

TEST(Matrix, MultiplyIsTheProductInItsOrder) {
    Matrix a, b;
    identity(a);
    rotate_z(QUARTER, a);
    identity(b);
    translate(5, 0, 0, b);
    multiply(a, b);  // rotate, then move along x
    Vector v = {1, 0, 0};
    transform_point(v, a);
    expect_vector(v, 5, -1, 0);
}

TEST(Matrix, CrossProductAndNormalisation) {
    Vector x = {1, 0, 0}, y = {0, 1, 0}, out;
    cross_product(x, y, out);
    expect_vector(out, 0, 0, 1);
    cross_product(y, x, out);
    expect_vector(out, 0, 0, -1);

    Vector v = {3, 0, 4};
    ASSERT_EQ(normalize(v), 0);
    expect_vector(v, 0.6, 0, 0.8);
    // Too short or too long for a float: refused, the vector untouched.
    Vector tiny = {1e-20, 0, 0}, huge = {1e20, 1e20, 0}, zero = {0, 0, 0};
    EXPECT_EQ(normalize(tiny), -1);
    EXPECT_EQ(tiny[0], 1e-20);
    EXPECT_EQ(normalize(huge), -1);
    EXPECT_EQ(normalize(zero), -1);
}

}  // namespace
