// Julibrot: a three-dimensional view of the four-dimensional set of a Julia-type orbit. Each
// pixel is a ray through zdots depth steps along which the start z and the parameter c move;
// the pixel takes the depth of the first step whose orbit stays bounded.
#pragma once

#include "engine/complex.h"

namespace fractals {

struct JulibrotView {
    double xoffset = 0, yoffset = 0;
    double x_per_inch = 0, y_per_inch = 0;
    double inches_per_col = 0, inches_per_row = 0;
    double initz = 0;
    double dmx = 0, dmy = 0;
    double eye_x = 0;              // the right eye is (eye_x, 0, distance), the left (-eye_x, 0, distance)
    double brightness = 1.0;       // red-blue brightness ratio
    int base = 128;                // red-blue base
    int mode = 0;                  // 0 monocular, 1 left eye, 2 right eye, 3 red-blue
    int zdots = 128;
    int formula = 0;               // the orbit type
    int (*orbit_step)() = nullptr; // its step and pixel start as its set-up chose them
    int (*orbit_start)() = nullptr;
    // The current pixel's ray.
    double screen_x = 0, screen_y = 0;
    double jx = 0, jy = 0, djx = 0, djy = 0;
    bool pair_plotted = false;
};
extern JulibrotView julibrot;

int julibrot_setup();   // 1, or 0 when the image cannot be drawn
int julibrot_draw();    // 0 complete, -1 interrupted
int julibrot_start();   // the ray of the current pixel (cur_col, cur_row) at (screen_x, screen_y)

// The colour of depth k: k 254 / zdots + 1, or in red-blue mode the eye's half of the palette.
int julibrot_colour(int k, int col, int row);

}  // namespace fractals
