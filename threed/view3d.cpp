// The 3D option record and its reset.
#include "threed/view3d.h"

#include <utility>

namespace threed {

// Keeps the one shared 3D option record and two ways of setting it back: a full reset that carries
// five values over, and a projection reset that overwrites chosen fields and leaves others, such
// as stereo and transparent, untouched.
View3D view3d;

// Fields not copied here fall back to the initialisers in View3D, so an option that must survive
// needs its own line before the final assignment.
void reset_3d_group() {
    View3D fresh;
    fresh.fullcolor = view3d.fullcolor;
    fresh.targa_overlay = view3d.targa_overlay;
    fresh.usegrayscale = view3d.usegrayscale;
    fresh.monitorwidth = view3d.monitorwidth;
    fresh.lightname = std::move(view3d.lightname);
    view3d = std::move(fresh);
}

void set_3d_mode_defaults(bool sphere) {
    View3D& v = view3d;
    v.sphere = sphere;
    v.roughness = 30;
    v.waterline = 0;
    v.perspective = 0;
    v.xyshift[0] = v.xyshift[1] = 0;
    v.xyadjust[0] = v.xyadjust[1] = 0;
    v.smoothing = 0;
    v.randomize = 0;
    v.haze = 0;
    v.ambient = 20;
    v.background[0] = 51, v.background[1] = 153, v.background[2] = 200;
    v.lightsource[2] = 1;
    v.filltype = 2;
    v.lightsource[0] = 1;
    if (sphere) {
        // Longitude 180 to 0, latitude -90 to 90, radius 100 percent.
        v.rotation[0] = 180, v.rotation[1] = 0, v.rotation[2] = -90;
        v.xscale = 90, v.yscale = 100;
        v.lightsource[1] = 1;
    } else {
        // These repeat the View3D initialisers; change both together.
        v.rotation[0] = 60, v.rotation[1] = 30, v.rotation[2] = 0;
        v.xscale = 90, v.yscale = 90;
        v.lightsource[1] = -1;
    }
}

}  // namespace threed
