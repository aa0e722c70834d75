// The image-size dialog "SelectImage": three fixed sizes or a custom one, the colour choice
// the dialog keeps, and what "OK" does with them.
#pragma once

#include <string>

namespace win {

struct ImageFields {
    std::string width, height;  // controls 259 ("X:") and 260 ("Y:")
    int size_button = 257;      // radio 254 640x480, 255 800x600, 256 1024x768, 257 custom
    int colour_choice = 256;    // 2: the true-colour palette, else a colour count
};

// The sizes of radio buttons 254..256.
struct FixedSize {
    int control, width, height;
};
constexpr FixedSize FIXED_SIZES[3] = {{254, 640, 480}, {255, 800, 600}, {256, 1024, 768}};

// Copy-in: the current image size, its radio button and the colour choice.
ImageFields image_fields();
// A radio button was clicked: it is checked; a fixed size goes into the two fields.
void image_size_button(ImageFields& fields, int control);
// "OK": the size (each side clamped to 1..65535) becomes the engine's image size and the
// stored "ImageWidth" and "ImageHeight"; a fresh image of it follows, with the current
// palette. 1, or 0 when the buffers for that size cannot be had (the image stays as it was).
int image_accept(const ImageFields& fields);

}  // namespace win
