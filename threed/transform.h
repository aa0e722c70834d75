// The 3D transform of a restored image: each decoded row becomes a row of 3D points (column,
// row, colour as height), placed on a plane or a sphere, and drawn as points, lines, triangles
// or light-shaded surfaces; optionally a targa file and a ray-trace scene of them.
#pragma once

#include <cstdint>
#include <vector>

#include "threed/matrix.h"

namespace threed {

constexpr int BAD_POINT = -10000;   // a point that could not be placed
constexpr int FAR_OFF = 3000;       // beyond this many pixels outside the image a point is far off

struct ScreenPoint {
    int x = BAD_POINT, y = BAD_POINT, colour = BAD_POINT;
};
struct LightPoint {
    double x = BAD_POINT, y = BAD_POINT, z = BAD_POINT;   // before perspective
};

// The working values of the 3D image being drawn, set up at its first row.
struct Transform {
    // Given by the restore before decoding.
    int file_colours = 256;      // colours of the file being read (the scene's depth scale)
    bool sixteen_bit = false;    // rows come in pairs: colours, then fraction bytes
    bool overlay = false;        // drawn over the image shown (targa: over its file)

    bool started = false;        // the set-up ran for this image
    int width = 0, height = 0, colours = 256;
    int light_scale = 1;
    int random_shift = 14;
    uint32_t random_state = 1;
    double xscale = 0, yscale = 0, zscale = 0, aspect = 1;
    Matrix view{}, light{};      // planar placement (the light matrix lacks the shifts)
    double box_min[3]{}, box_max[3]{};
    bool perspective = false;
    double eye[3]{};
    // Sphere: column angle tables, the row angle's sine and cosine with their last values.
    std::vector<double> column_sin, column_cos;
    double row_sin = 0, row_cos = 0, row_sin_before = 0, row_cos_before = 0, row_turn = 0;
    double radius = 0, radius_factor = 0, height_factor = 0, centre_x = 0, centre_y = 0;
    Vector light_direction{};
    // The previous kept row, the fraction bytes of a 16-bit pair, the row being worked on.
    std::vector<ScreenPoint> last_row;
    std::vector<LightPoint> last_light;
    std::vector<uint8_t> colour_row, fraction_row;
    std::vector<int> span_left, span_right;
    int rows_kept = 0;
    int haze_factor = 100;
    int source_colour = 0;       // the colour of the point being drawn
    double running_normal[3]{};  // smoothing
    bool have_running_normal = false;
    void (*pixel_plot)(int, int, int) = nullptr;   // the pixel writer (or a stereo rule)
    void (*triangle_plot)(int, int) = nullptr;     // the plot rule of the triangle fill
    ScreenPoint corner[3];       // the triangle being filled
    bool failed = false;
};
extern Transform transform;

// Before decoding a 3D image (each pass of a stereo pair): the next row runs the set-up.
void start_3d_image(int file_colours, bool sixteen_bit, bool overlay);
// The row handler of the decoder: 0 to go on, -1 to stop.
int transform_row(int row, const uint8_t* bytes, int length);
// When the decoding ends (also interrupted or cut short: `complete` false): the scene and
// targa files are finished, or removed when the transform failed. 0, or -1 when a file could
// not be finished.
int finish_3d(bool complete);

// Placement of one point (set-up done): screen position with its colour, and the light
// coordinates. Either may come back bad.
void place_point(int column, int row, double height, ScreenPoint& screen, LightPoint& light);
// The colour jitter of "randomize" for a colour above the water level.
int randomize_colour(int colour);
// The brightness of a light-shaded point from the surface normal at it (light.cpp).
int light_brightness(const LightPoint& current, const LightPoint& previous, const LightPoint& above,
                     bool first_of_row);

// triangle_fill.cpp: 0 inside the image, 1 outside but within FAR_OFF, 99 farther.
int far_off_class(const ScreenPoint& p);
bool within_border(const ScreenPoint& p);
void fill_triangle(const ScreenPoint& a, const ScreenPoint& b, const ScreenPoint& c);
// The plot rules: single points, and the triangle rules chosen at set-up.
void plain_plot(int x, int y, int colour);
void transparency_plot(int x, int y, int colour);
void plain_triangle_plot(int x, int y);
void transparency_triangle_plot(int x, int y);
void interpolating_plot(int x, int y);
bool transparent_colour(int colour);

}  // namespace threed
