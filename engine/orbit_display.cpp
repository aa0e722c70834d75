// The orbit display: orbit points drawn over the image while a pixel is computed, and put
// back afterwards, newest first.
#include "engine/calc.h"
#include "engine/geometry.h"
#include "engine/image.h"
#include "engine/orbit_sound.h"

namespace engine {

bool orbit_display_on = false;

constexpr int MAX_ORBIT_POINTS = 500;

struct OrbitDisplay {
    int col[MAX_ORBIT_POINTS];
    int row[MAX_ORBIT_POINTS];
    int old_colour[MAX_ORBIT_POINTS];
    int count = 0;
    int colour = 15;               // XOR-ed into the pixels under the orbit
};
static OrbitDisplay orbit;

void reset_orbit_display() {
    orbit.count = 0;
    orbit.colour = image.colours < 16 ? 1 : 15;
}

void draw_orbit_point(double x, double y, int colour) {
    int col, row;
    if (!plane_to_pixel(x, y, &col, &row) || orbit.count >= MAX_ORBIT_POINTS) return;
    int old = get_pixel(col, row);
    orbit.col[orbit.count] = col;
    orbit.row[orbit.count] = row;
    orbit.old_colour[orbit.count] = old;
    orbit.count++;
    put_pixel(col, row, colour < 0 ? (old ^ orbit.colour) : colour);
    orbit_point_sound(col, row);
}

void erase_orbit() {
    while (orbit.count > 0) {
        orbit.count--;
        put_pixel(orbit.col[orbit.count], orbit.row[orbit.count], orbit.old_colour[orbit.count]);
    }
}

}  // namespace engine
