// Stereo plotting for the 3D types (funny glasses): which eye's image is drawn, the pixel
// shifts and adjusts of each eye, the crops, and the plot rule of the stereo mode.
#pragma once

namespace threed {

struct Stereo {
    int which_image = 0;           // 0 no stereo, 1 first image (red, left eye), 2 second (blue)
    int xshift = 0, yshift = 0;    // x and y shift in pixels (with perspective)
    int xadjust = 0, yadjust = 0;  // x and y adjust in pixels
    int red_crop_left = 0, red_crop_right = 0;    // columns strictly between are drawn
    int blue_crop_left = 0, blue_crop_right = 0;
    double red_factor = 1, blue_factor = 1;
    bool ifs_rule = false;         // the 3D IFS type's superimpose rule (no masking)
};
extern Stereo stereo;

// True for the modes that draw both eyes in one pass (alternate and superimpose).
bool two_colour_stereo();
// The shifts, adjusts and crops for stereo.which_image, and the plot rule (into calc.plot).
void set_stereo_plot();

}  // namespace threed
