// Saving images as GIF files: naming, the temporary file beside the target, the GIF stream and LZW.
#pragma once

#include <cstdio>
#include <string>

namespace files {

// Automatic saves during a calculation ("savetime"). The caller sets kind before each save;
// started is kept between saves: repeat saves of a started series replace the series' file.
enum SaveKind : int {
    SAVE_NORMAL = 0,
    SAVE_AUTOMATIC = 1,          // a save of the series (the name is kept for the next one)
    SAVE_AUTOMATIC_FINAL = 2,    // the last save of the series
};
struct SaveSeries {
    int kind = SAVE_NORMAL;
    bool started = false;        // the series has made its first save
};
extern SaveSeries save_series;

// The file the last complete save wrote, "" before the first.
extern std::string saved_file;

// 16-bit output: every row of the file is followed by the low bytes of the 16-bit values in
// the potential store (the continuous potential's fraction, or a 16-bit plasma's low byte),
// and the file is a ".pot" file. Only an image drawn into the store has them, and "gif87a"
// forbids them.
bool potential_output();

// Save the current image: a GIF file, or a PNG file when the name ends in ".png". The name is
// in-out: it advances to the next free name.
// 0 saved, -1 nothing saved or interrupted.
int save_image(std::string& name);
// Write the GIF stream of the current image to an open file. A write error leaves errno set
// and shows nothing: the caller knows the file's name and reports it.
enum GifResult : int { GIF_COMPLETE = 0, GIF_INTERRUPTED = 1, GIF_WRITE_ERROR = 2 };
int encode_gif(FILE* out);

}  // namespace files
