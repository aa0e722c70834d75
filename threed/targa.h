// The full-colour (targa) output of the 3D transform: a 24-bit uncompressed file of the shaded
// image, kept in the disk-video store while it is drawn, and the shading of its pixels.
#pragma once

#include <cstdint>
#include <string>

namespace threed {

constexpr int TARGA_BITS = 24;
constexpr int TARGA_DESCRIPTOR = 0x20;   // rows from the top down
constexpr const char* TARGA_OVERLAY_FILE = "fractemp.tga";

// The file's name: the light name's base ("fract001" by default) with ".tga".
std::string targa_file_name(const std::string& light_name);
// The 18-byte header (22 with the true-colour option, which adds the iteration count).
int targa_header(uint8_t out[22], int width, int height, bool true_colour, long maxit);

// Create the file filled with the background colour, or (overlay) check the existing one and
// copy it into "fractemp.tga" beside it; then draw into it through the disk-video store. 0, or -1 after
// the message (nothing is left behind).
int start_targa(const std::string& name, bool overlay, const int background[3]);
bool targa_open();
// Close the store; an overlay's copy takes the first name. 0, or -1 after a message.
int finish_targa();
// Give up the file (an interrupted or failed image): the store ends, the new file is removed.
void abandon_targa();

// A colour as hue (0..23039, 3840 a sextant), saturation (0..65535) and value (0..65535),
// from 8-bit red, green and blue, and back.
struct Hsv {
    long hue, saturation, value;
};
Hsv rgb_to_hsv(int red, int green, int blue);
void hsv_to_rgb(const Hsv& c, int* red, int* green, int* blue);

// Shade palette colour `lookup` and write it at (x, y): for light fills `light` is the plotted
// brightness times the light scale (darker as it grows), -1 otherwise; `haze` the row's haze
// factor (100 none).
void targa_pixel(int x, int y, int lookup, long light, int haze);
// Added to x for the second image of a stereo pair drawn side by side.
extern int targa_offset;

}  // namespace threed
