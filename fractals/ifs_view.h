// The 3D view of the IFS points: the rotations of the 3D options, the extent measured over the
// first points, the centring translation with the shifts, perspective and the adjusts.
#pragma once

namespace fractals {

constexpr int IFS_VIEW_WASTE = 100;  // points that only measure the extent

struct IfsView {
    double m[4][4];                  // row-vector matrix: v' = v x m, translation in row 3
    double low[3], high[3];          // extent of the measured points
    double eye_z = 0;
    long count = 0;                  // points seen
    int x_adjust = 0, y_adjust = 0;  // pixels
};

// Before the first point of an image: the rotation matrix and an empty extent.
void ifs_view_start(IfsView& v);
// One point: 0 while measuring; 1 with its pixel; -1 off the image (or behind the eye);
// -2 far off, which completes the image.
int ifs_view_point(IfsView& v, double x, double y, double z, int& col, int& row);

}  // namespace fractals
