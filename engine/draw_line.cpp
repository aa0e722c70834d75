// The line drawer of the orbit types' connect rule and the 3D transform.
#include "engine/draw_line.h"

#include <cstdlib>

#include "engine/calc.h"
#include "engine/image.h"

namespace engine {

// Walks the longer axis and moves the other coordinate once the error term shows the line past the
// midpoint between two pixels.
void draw_line(int x1, int y1, int x2, int y2, int colour) {
    void (*plot)(int, int, int) = calc.plot ? calc.plot : put_pixel;
    const int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
    const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    int x = x1, y = y1;
    if (dx >= dy) {
        int error = 2 * dy - dx;
        // Equal end points give dx = 0 and still plot one pixel.
        for (int i = 0; i <= dx; i++) {
            plot(x, y, colour);
            // An exact tie steps only rightwards, so both directions cover the same pixels: (0,0)
            // to (2,1) and its reverse both plot (1,1).
            if (error > 0 || (error == 0 && sx > 0)) {
                y += sy;
                error -= 2 * dx;
            }
            error += 2 * dy;
            x += sx;
        }
    } else {
        int error = 2 * dx - dy;
        for (int i = 0; i <= dy; i++) {
            plot(x, y, colour);
            // The tie goes by sy here, as y is the stepped axis.
            if (error > 0 || (error == 0 && sy > 0)) {
                x += sx;
                error -= 2 * dy;
            }
            error += 2 * dx;
            y += sy;
        }
    }
}

}  // namespace engine
