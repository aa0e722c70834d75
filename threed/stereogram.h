// The random-dot stereogram: the finished image becomes a single-image stereogram whose
// hidden depth is each pixel's colour (or its grey value), and the settings it is made with.
#pragma once

#include <cstdint>
#include <vector>

namespace threed {

// Stereogram settings that no reset restores; the screen width ("monitorwidth") and the
// grayscale flag ("usegrayscale") are the 3D record's (threed/view3d.h).
struct AutoStereo {
    int depth = 100;               // depth strength; negative reverses near and far
    int target_bars = 1;           // 0 none, 1 bars in the middle, 2 or more bars at the top
    int image_map = 0;             // 0 random dots, else the dots come from dot_map
    // The dot pattern of image-map mode: the rows of a decoded image (filled by the caller).
    std::vector<uint8_t> dot_map;
    int dot_map_width = 0, dot_map_height = 0;
    bool batch_stereogram = false; // "autostereo=yes": a batch run makes one before saving
};
extern AutoStereo autostereo;

// The working values of one run for a width x height image.
struct StereoValues {
    double width_factor;           // screen width x 0.67, at least 1.0
    int eye_separation;            // W / 8
    int depth_pixels;              // |W x depth / 4000| + 1
    int bar_width, bar_height;     // W / 200 + 1, H / 20 + 1
    int bar_row;                   // row of the bars' centre
};
StereoValues stereo_values(int width, int height);

// The separation in pixels of two columns showing depth d, with the smallest depth value
// `low` and the range of depth values `range`.
int stereo_separation(const StereoValues& v, int d, int low, int range);

// 0 finished, 1 interrupted or refused (an image wider than 2048 pixels).
int make_stereogram();

}  // namespace threed
