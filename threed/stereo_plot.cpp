// Stereo plotting: the per-eye pixel shifts and crops, and the alternate, superimpose and
// stereo-pair plot rules that draw the two eyes' images into one picture.
#include "threed/stereo_plot.h"

#include <algorithm>

#include "engine/calc.h"
#include "engine/disk_video.h"
#include "engine/image.h"
#include "threed/targa.h"
#include "threed/view3d.h"

namespace threed {

Stereo stereo;

bool two_colour_stereo() { return view3d.stereo == 1 || view3d.stereo == 2; }

static bool in_red_crop(int x) { return x > stereo.red_crop_left && x < stereo.red_crop_right; }
static bool in_blue_crop(int x) { return x > stereo.blue_crop_left && x < stereo.blue_crop_right; }

// Alternate: each eye takes the pixels of one parity.
static void plot_alternate(int x, int y, int colour) {
    const int colours = engine::image.colours;
    const int c = (colours - colour) >> 1;
    if (stereo.which_image == 1) {
        if ((x & 1) == (y & 1) && in_red_crop(x)) engine::put_pixel(x, y, c);
    } else if (((x + y) & 1) && in_blue_crop(x)) {
        engine::put_pixel(x, y, c + colours / 2);
    }
}

// Superimpose with 16 colours: 2 red, 1 blue, 3 both.
static void plot_superimpose_16(int x, int y, int) {
    const int e = engine::get_pixel(x, y);
    if (stereo.which_image == 1) {
        if (in_red_crop(x)) engine::put_pixel(x, y, (e < 1 || e == 2) ? 2 : 3);
    } else if (in_blue_crop(x)) {
        engine::put_pixel(x, y, (e < 1 || e == 1) ? 1 : 3);
    }
}

// A light-shaded 3D image with full-colour output: each eye's inverted colour goes straight
// into its channel of the targa pixel (red for the first image, blue for the second).
static void targa_channel(int x, int y, int colour) {
    if (!targa_open() || view3d.filltype < 5) return;
    int red, green, blue;
    files::read_disk_rgb(x + targa_offset, y, &red, &green, &blue);
    const int inverted = std::clamp(engine::image.colours - colour, 0, 255);
    if (stereo.which_image == 1) red = inverted;
    else blue = inverted;
    files::write_disk_rgb(x + targa_offset, y, red, green, blue);
}

// Superimpose with 256 colours: the red eye's level in the low nibble, the blue eye's in the high.
static void plot_superimpose_256(int x, int y, int colour) {
    const int colours = engine::image.colours;
    const int e = engine::get_pixel(x, y);
    const int level = colour == 0 ? 0 : (colours - colour) / 18 + 1;
    if (stereo.which_image == 1) {
        if (!in_red_crop(x)) return;
        engine::put_pixel(x, y, stereo.ifs_rule ? (level | e) : (level | (e & 0xF0)));
    } else {
        if (!in_blue_crop(x)) return;
        engine::put_pixel(x, y, stereo.ifs_rule ? ((level << 4) | e) : ((e & 0x0F) | (level << 4)));
    }
    targa_channel(x, y, colour);
}

// Stereo pair: two half-size images side by side, the left eye's on the left.
static void plot_pair(int x, int y, int colour) {
    const int w = engine::image.width, h = engine::image.height;
    if (x < 0 || y < 0 || x >= w || y >= h) return;
    const int half_x = x / 2 + (stereo.which_image == 2 ? w / 2 : 0);
    engine::put_pixel(half_x, y / 2 + h / 4, colour);
}

void set_stereo_plot() {
    const int w = engine::image.width, h = engine::image.height;
    stereo.xshift = static_cast<int>(view3d.xyshift[0] * w * 0.01);
    stereo.yshift = static_cast<int>(view3d.xyshift[1] * h * 0.01);
    stereo.xadjust = static_cast<int>(w * view3d.xyadjust[0] * 0.01);
    stereo.yadjust = static_cast<int>(h * view3d.xyadjust[1] * -0.01);
    engine::calc.plot = engine::put_pixel;
    if (view3d.stereo == 0 || stereo.which_image == 0) return;

    stereo.red_crop_left = static_cast<int>(w * view3d.crop[0] * 0.01);
    stereo.red_crop_right = static_cast<int>(w * (100 - view3d.crop[1]) * 0.01);
    stereo.blue_crop_left = static_cast<int>(w * view3d.crop[2] * 0.01);
    stereo.blue_crop_right = static_cast<int>(w * (100 - view3d.crop[3]) * 0.01);
    stereo.red_factor = view3d.bright[0] * 0.01;
    stereo.blue_factor = view3d.bright[1] * 0.01;
    const int eyes = static_cast<int>(w * view3d.interocular * 0.005);
    if (stereo.which_image == 1) {
        stereo.xshift += eyes;
        stereo.xadjust = static_cast<int>(w * (view3d.converge + view3d.xyadjust[0]) * 0.01);
    } else {
        stereo.xshift -= eyes;
        stereo.xadjust = static_cast<int>(w * (view3d.xyadjust[0] - view3d.converge) * 0.01);
    }
    switch (view3d.stereo) {
    case 1: engine::calc.plot = plot_alternate; break;
    case 2: engine::calc.plot = engine::image.colours < 256 && !stereo.ifs_rule ? plot_superimpose_16 : plot_superimpose_256; break;
    case 4: engine::calc.plot = plot_pair; break;
    default: break;
    }
}

}  // namespace threed
