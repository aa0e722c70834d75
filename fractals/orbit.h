// The orbit types: strange attractors in two and three dimensions, the dynamic systems and the
// inverse Julia set. The point and the constants of the current orbit type, its set-ups, steps
// and drivers.
#pragma once

#include <cstdint>
#include <cstdio>

namespace fractals {

// The state of the current orbit type. A step works on (x, y, z), or (lx, ly, lz) in the
// fixed-point twins, in the order the driver's projection hands them over.
struct Orbits {
    double x = 0, y = 0, z = 0;    // the point handed to orbit_step
    int32_t lx = 0, ly = 0, lz = 0;  // its fixed-point form (scaled by 2^fixed_shift)

    // Driver settings, chosen by the type's set-up.
    bool connect = true;           // join each plotted point to the previous one
    int waste = 100;               // 3D: points only measured for the extent
    int projection = 2;            // 2D: 0 hands (z, x, y), 1 (x, z, y), 2 (x, y, z) to the step
    double init[3] = {1, 1, 1};    // start point
    int32_t linit[3] = {0, 0, 0};
    bool unlimited = false;        // no point budget (the kamtorus types)
    bool density = false;          // plot by density (icons, latoocarfian)
    int (*step)() = nullptr;       // the orbit step: 0 go on, 1 end
    int (*driver_3d)() = nullptr;  // the 3D driver stereo_pair_call runs

    // Constants of the types (a..d as the type reads them).
    double a = 0, b = 0, c = 0, d = 0, dt = 0;
    double adt = 0, bdt = 0, cdt = 0;    // products with the time step
    double cos_b = 0, sin_sum = 0;       // threeply
    double lambda = 0, alpha = 0, beta = 0, gamma = 0, omega = 0;  // icons
    int degree = 3;
    int32_t la = 0, lb = 0, lc = 0, ld = 0, ladt = 0, lbdt = 0, lcdt = 0, ldt = 0;
    int32_t lone = 0;                    // 1 in fixed point

    // Kamtorus.
    double sin_angle = 0, cos_angle = 0, kam_step = 0, stop_value = 0, orbit_value = 0;
    int32_t lsin_angle = 0, lcos_angle = 0, lkam_step = 0, lstop_value = 0, lorbit_value = 0;
    long points_per_orbit = 150, point_counter = 0;

    // Dynamic systems.
    int intervals = 50;
    bool euler = false;
    bool add_colour = false;       // outside -5: plotting adds 1 to the pixel's colour
    double cx = 0, cy = 0;         // mandelcloud's constant

    // Inverse Julia.
    int max_hits = 4;
    long run_length = 1024;
};
extern Orbits orbits;

// [SECTION] Set-ups (fractals/attractors.cpp): each returns 1.
int orbit_3d_setup();              // lorenz3d, rossler3d, pickover, kamtorus3d, icons3d ... (floating)
int orbit_3d_fixed_setup();        // the fixed-point 3D twins
int orbit_2d_setup();              // the floating 2D types
int orbit_2d_fixed_setup();        // the fixed-point 2D twins
int dynamic_setup();
int inverse_julia_setup();

// [SECTION] Steps (fractals/attractors.cpp): 0 go on, 1 the orbit ends.
int lorenz_step();
int lorenz3d1_step();
int lorenz3d3_step();
int lorenz3d4_step();
int rossler_step();
int henon_step();
int pickover_step();
int gingerbread_step();
int kamtorus_step();
int hopalong_step();
int martin_step();
int chip_step();
int quadruptwo_step();
int threeply_step();
int icons_step();
int latoo_step();
int dynamic_step();
int mandelcloud_step();
int lorenz_fixed_step();
int rossler_fixed_step();
int henon_fixed_step();
int kamtorus_fixed_step();

// [SECTION] Drivers: 0 the image is complete, -1 interrupted.
int orbit_2d();                    // fractals/orbit_2d.cpp
int orbit_2d_fixed();
int orbit_3d();                    // fractals/orbit_3d.cpp
int orbit_3d_fixed();
int stereo_pair_call();            // runs orbits.driver_3d once, or twice for a stereo pair
int dynamic_2d();                  // fractals/dynamic_2d.cpp
int inverse_julia();               // fractals/inverse_julia.cpp
int inverse_julia_fixed();

// [SECTION] The view transform (fractals/orbit_3d.cpp)
struct ViewPoint {
    double v[3];                   // the point in plane units
    int col[2], row[2];            // screen position of each eye: -1 off the image, -2 far off
};
// Start a new orbit: the next point is the first one measured; the shifts and adjusts of each
// eye are taken from the stereo plot of stereo.which_image (both eyes in two-colour stereo,
// which leaves the first image selected).
void reset_view_transform();
// 0 while the orbit is being measured, 1 with the screen positions.
int view_transform_3d(ViewPoint& p);

// [SECTION] Orbit helpers (fractals/orbit_save.cpp)
// The colour the 2D drivers start with, and the colour after advancing by one.
int first_orbit_colour();
int next_orbit_colour(int colour);
// The orbit save file "orbits.raw" (with bit 0 of orbitsave): opened with its header line,
// one line a point, closed at the end of the driver.
void open_orbit_save();
void write_orbit_save(double x, double y, double z);
void close_orbit_save();
// The tone of a plotted point for sound modes 2, 3 and 4 (x, y or z in plane units).
void orbit_point_tone(double x, double y, double z);
// The plane-to-screen conversion of the orbit drivers (nearest pixel, also off the image);
// false when the position is beyond any pixel number (the point is then far off).
bool orbit_screen_position(double x, double y, long* col, long* row);
// Far off: the orbit image ends when a point lies this far (|col| + |row|) from the corner.
constexpr long FAR_OFF = 10000;
// Test hook: the name of the orbit save file ("orbits.raw").
extern const char* orbit_save_name;

}  // namespace fractals
