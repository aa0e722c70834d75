// The triangle fill of the 3D surfaces: far-off classification of the corners, the span table
// traced along the three edges, and the plain, transparency and interpolating plot rules.
#include <climits>
#include <cstdlib>

#include <algorithm>

#include "engine/image.h"
#include "engine/settings.h"
#include "threed/stereo_plot.h"
#include "threed/targa.h"
#include "threed/transform.h"
#include "threed/view3d.h"

namespace threed {

int far_off_class(const ScreenPoint& p) {
    const int w = transform.width, h = transform.height;
    if (p.x >= 0 && p.x < w && p.y >= 0 && p.y < h) return 0;
    if (p.x > -FAR_OFF && p.x < w + FAR_OFF && p.y > -FAR_OFF && p.y < h + FAR_OFF) return 1;
    return 99;
}

bool within_border(const ScreenPoint& p) { return far_off_class(p) < 99; }

bool transparent_colour(int colour) {
    const int lo = view3d.transparent[0], hi = view3d.transparent[1];
    if (lo == 0 && hi == 0) return false;  // 0..0 is off
    return colour >= lo && colour <= hi;
}

// The targa pixel as the plot rules write it: the colour looked up is the plotted one for
// the interpolated surface, two-colour stereo and true colour, else the point's own colour.
static void write_targa(int x, int y, int plotted, long light) {
    if (!targa_open() || two_colour_stereo()) return;
    const bool plotted_colour = view3d.filltype == 2 || two_colour_stereo() || engine::fractal_opts.truecolor;
    if (view3d.stereo == 4 && stereo.which_image != 0) {
        // The pair's half-size pictures side by side, as on the screen.
        x = x / 2 + (stereo.which_image == 2 ? transform.width / 2 : 0);
        y = y / 2 + transform.height / 4;
    }
    targa_pixel(x, y, plotted_colour ? plotted : transform.source_colour, light, transform.haze_factor);
}

static bool in_image(int x, int y) { return x >= 0 && y >= 0 && x < transform.width && y < transform.height; }

void plain_plot(int x, int y, int colour) {
    if (!in_image(x, y) || colour < 0 || colour >= transform.colours) return;
    write_targa(x, y, colour, -1);
    transform.pixel_plot(x, y, colour);
}

void transparency_plot(int x, int y, int colour) {
    if (transparent_colour(colour)) return;
    plain_plot(x, y, colour);
}

void plain_triangle_plot(int x, int y) { plain_plot(x, y, transform.corner[2].colour); }
void transparency_triangle_plot(int x, int y) { transparency_plot(x, y, transform.corner[2].colour); }

// The colour of a pixel from the corners', weighted by the distances |dx| + |dy| to them.
void interpolating_plot(int x, int y) {
    if (!in_image(x, y)) return;
    const ScreenPoint* c = transform.corner;
    const long d1 = std::abs(x - c[0].x) + std::abs(y - c[0].y);
    const long d2 = std::abs(x - c[1].x) + std::abs(y - c[1].y);
    const long d3 = std::abs(x - c[2].x) + std::abs(y - c[2].y);
    const long sum = d1 + d2 + d3;
    long colour = c[0].colour;
    if (sum != 0) colour = ((d3 + d1) * c[1].colour + (d1 + d2) * c[2].colour + (d2 + d3) * c[0].colour) / (2 * sum);
    if (colour < 0 || colour >= transform.colours) return;
    if (transparent_colour(transform.source_colour)) return;
    const bool light = view3d.filltype >= 5;
    write_targa(x, y, (int)colour, light ? colour * transform.light_scale : -1);
    if (light) {
        colour = (colour * transform.light_scale + 1) >> 8;
        if (colour < 1) colour = 1;
    }
    transform.pixel_plot(x, y, (int)colour);
}

// Trace one edge into the span table: per row the leftmost and rightmost column reached.
static void trace_edge(int x1, int y1, int x2, int y2) {
    const int h = transform.height;
    const int dx = std::abs(x2 - x1), dy = std::abs(y2 - y1);
    const int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    int x = x1, y = y1, error = dx - dy;
    for (;;) {
        if (y >= 0 && y < h) {
            if (x < transform.span_left[(size_t)y]) transform.span_left[(size_t)y] = x;
            if (x > transform.span_right[(size_t)y]) transform.span_right[(size_t)y] = x;
        }
        if (x == x2 && y == y2) break;
        const int e2 = 2 * error;
        if (e2 > -dy) error -= dy, x += sx;
        if (e2 < dx) error += dx, y += sy;
    }
}

void fill_triangle(const ScreenPoint& a, const ScreenPoint& b, const ScreenPoint& c) {
    if (far_off_class(a) + far_off_class(b) + far_off_class(c) > 2) return;
    transform.corner[0] = a, transform.corner[1] = b, transform.corner[2] = c;
    const int h = transform.height, w = transform.width;
    int top = std::min(a.y, std::min(b.y, c.y)), bottom = std::max(a.y, std::max(b.y, c.y));
    if (top < 0) top = 0;
    if (bottom > h - 1) bottom = h - 1;
    if (top > bottom) return;
    for (int y = top; y <= bottom; y++) transform.span_left[(size_t)y] = INT_MAX, transform.span_right[(size_t)y] = INT_MIN;
    // Coinciding corners trace as a point or a line.
    trace_edge(a.x, a.y, b.x, b.y);
    trace_edge(b.x, b.y, c.x, c.y);
    trace_edge(c.x, c.y, a.x, a.y);
    for (int y = top; y <= bottom; y++) {
        int left = transform.span_left[(size_t)y], right = transform.span_right[(size_t)y];
        if (left > right) continue;
        if (left < 0) left = 0;
        if (right > w - 1) right = w - 1;
        for (int x = left; x <= right; x++) transform.triangle_plot(x, y);
    }
}

}  // namespace threed
