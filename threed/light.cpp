// The light-source shading of the 3D surfaces: the normal at a point from its previous and
// upper neighbours, optionally smoothed along the row, against the light direction.
#include "engine/debug_values.h"
#include "engine/messages.h"
#include "engine/settings.h"
#include "threed/transform.h"
#include "threed/view3d.h"

namespace threed {

// Two edge vectors, previous point to current and current to above, are crossed and normalised
// into a unit normal, then set against the light direction to give a brightness. With smoothing
// on, the normal blends into a running one kept in transform between calls, so points must come in
// row order.
int light_brightness(const LightPoint& current, const LightPoint& previous, const LightPoint& above,
                     bool first_of_row) {
    Transform& t = transform;
    Vector a = {current.x - previous.x, current.y - previous.y, current.z - previous.z};
    Vector b = {above.x - current.x, above.y - current.y, above.z - current.z};
    Vector normal;
    cross_product(a, b, normal);
    // Coincident or collinear points have no normal: the darkest value is returned and the running
    // normal stays as it was.
    if (normalize(normal) != 0) {
        if (engine::run_opts.debugflag != 0) engine::stop_message(0, "debug, cur.color=bad");
        return 1;
    }
    const int n = view3d.smoothing;
    if (n >= 1) {
        if (first_of_row || !t.have_running_normal) {
            for (int k = 0; k < 3; k++) t.running_normal[k] = normal[k];
            t.have_running_normal = true;
        } else {
            // The old normal weighs n to 1: with n = 3 it keeps three quarters.
            for (int k = 0; k < 3; k++) t.running_normal[k] = (t.running_normal[k] * n + normal[k]) / (n + 1);
        }
        Vector smoothed = {t.running_normal[0], t.running_normal[1], t.running_normal[2]};
        if (normalize(smoothed) != 0) {
            if (engine::run_opts.debugflag != 0) engine::stop_message(0, "debug, normal vector err2");
            return t.colours - 1;
        }
        for (int k = 0; k < 3; k++) normal[k] = smoothed[k];
    }
    const double facing = t.light_direction[0] * normal[0] + t.light_direction[1] * normal[1] +
                          t.light_direction[2] * normal[2];
    // With 256 colours, facing 1 gives 1 and facing 0 gives 255; negative facing exceeds that and
    // is clamped.
    long brightness = (long)((1 - facing) * (t.colours - 2) + 1);
    if (brightness < 1) brightness = 1;
    if (brightness > t.colours - 1) brightness = t.colours - 1;
    return (int)brightness;
}

}  // namespace threed
