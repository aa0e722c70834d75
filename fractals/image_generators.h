// The generators that draw a whole image their own way instead of the escape-time engine:
// plasma, diffusion, test and popcorn, and the stand-alone set-up most such types share.
#pragma once

namespace fractals {

// The per-image set-up of a generator that draws the whole image itself: runs the current
// record's draw_routine timed and returns 0, so that the driver runs nothing further.
int standalone_setup();

// Plasma clouds: 0 complete, non-zero when an event is pending at the end, -1 refused.
int plasma_draw();
// Diffusion-limited aggregation: 0 complete, 1 interrupted (resume data saved).
int diffusion_draw();
// The test image: 0 complete, -1 interrupted (resume data saved).
int test_draw();
// The colour of one pixel of the test image at (x, y): the escape count of z^2 + c from
// z = (p1, p2), c = (x, y), or `inside` when it stays for maxit iterations.
int test_point(double x, double y, double p1, double p2, int maxit, int inside);
// Popcorn row by row through standard_pixel, with an empty plotter: 0 complete (calc_state 4),
// -1 interrupted (resume data saved).
int popcorn_draw();

// Plasma's 256-colour palette: black, then blue to green, green to red, red to blue.
void set_plasma_palette();

}  // namespace fractals
