// The 3D options: one record shared by the 3D transform, the ray-trace output, the stereo
// modes and the option keywords. "3d" and the fractal-group reset put it back to defaults.
#pragma once

#include <string>

namespace threed {

struct View3D {
    bool sphere = false;            // spherical instead of planar projection
    int rotation[3] = {60, 30, 0};  // x, y, z rotation; spherical: longitude start/stop, latitude start
    int xscale = 90;                // x scale; spherical: latitude stop
    int yscale = 90;                // y scale; spherical: radius
    int roughness = 30;
    int waterline = 0;
    int filltype = 2;               // -1 to 6
    int perspective = 0;            // 0 none, else the viewer distance
    int xyshift[2] = {0, 0};
    int xyadjust[2] = {0, 0};
    int lightsource[3] = {1, -1, 1};
    int smoothing = 0;
    int ambient = 20;
    int haze = 0;
    int randomize = 0;
    int transparent[2] = {0, 0};
    bool preview = false;
    bool showbox = false;
    int coarse = 20;
    int stereo = 0;                 // 0 none, 1 alternate, 2 superimpose, 3 photo, 4 pair
    int interocular = 0;
    int converge = 0;
    int crop[4] = {4, 0, 0, 4};     // left red, right red, left blue, right blue
    int bright[2] = {80, 100};      // red, blue
    int background[3] = {51, 153, 200};
    int ray = 0;                    // ray-trace output kind, 0 none
    bool brief = false;
    // Values restored by no reset (the start-up pass keeps them too).
    bool fullcolor = false;
    bool targa_overlay = false;
    bool usegrayscale = false;
    double monitorwidth = 10;
    std::string lightname = "fract001";
};
extern View3D view3d;

// Every 3D option back to its default, except those restored by no reset.
void reset_3d_group();
// The defaults of a projection, applied when the spherical flag changes (the 3D dialog and
// "sphere="): roughness, water level, perspective, shifts, adjusts, smoothing, randomize,
// haze, ambient, background, the light vector, the five view values and the fill type.
// Sets view3d.sphere too.
void set_3d_mode_defaults(bool sphere);

}  // namespace threed
