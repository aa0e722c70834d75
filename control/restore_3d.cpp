// The 3D restore: the glasses' palette, the decoder's row handler set to the 3D transform,
// and the passes of a stereo image (red then blue, photo mode's two pictures, a stereo pair).
#include "control/restore_3d.h"

#include <cstring>

#include "engine/calc.h"
#include "engine/disk_video.h"
#include "engine/events.h"
#include "engine/image.h"
#include "engine/messages.h"
#include "engine/palette.h"
#include "engine/settings.h"
#include "files/gif_reader.h"
#include "files/restore.h"
#include "threed/stereo_plot.h"
#include "threed/transform.h"
#include "threed/view3d.h"

namespace engine {

// Red-blue glasses: the red eye's colours dimmed by its brightness factor, the blue eye's by
// its own. A palette the user named is scaled from its loaded colours, so that scaling twice
// never compounds.
static void scale_glasses_palette() {
    const threed::View3D& v = threed::view3d;
    if (v.stereo != 1 && v.stereo != 2) return;
    if (run_opts.map_palette_set) std::memcpy(palette.dac, palette.saved, sizeof palette.dac);
    if (v.stereo == 2 && image.colours < 256) {
        const uint8_t fixed[3][3] = {{0, 0, 63}, {63, 0, 0}, {63, 0, 63}};
        std::memcpy(palette.dac[1], fixed, sizeof fixed);
    }
    const double red = v.bright[0] * 0.01, blue = v.bright[1] * 0.01;
    for (int i = 0; i < 256; i++) {
        palette.dac[i][0] = (uint8_t)(palette.dac[i][0] * red);
        palette.dac[i][2] = (uint8_t)(palette.dac[i][2] * blue);
    }
}

static int one_pass(bool overlay) {
    const bool sixteen_bit = files::decode.sixteen_bit;
    threed::start_3d_image(files::restore.file.colours, sixteen_bit, overlay);
    files::decode.row_output = threed::transform_row;
    files::decode.row_counter = 0;
    int result = files::decode_image();
    // A file the transform could not write fails the image even when the picture was read.
    if (threed::finish_3d(result == 0) != 0) result = -1;
    return result;
}

int decode_3d_image() {
    const bool overlay = flags.restore_is_overlay != 0;
    // The transform draws rows as they come: the 16-bit fractions come with them, and the
    // disk-video store is free for the targa output.
    if (files::disk_holds_potential()) files::end_disk();
    const threed::View3D& v = threed::view3d;
    threed::stereo.ifs_rule = false;
    if (v.stereo == 0) {
        threed::stereo.which_image = 0;
        const int result = one_pass(overlay);
        files::decode.row_output = nullptr;
        return result;
    }
    scale_glasses_palette();
    threed::stereo.which_image = 1;
    int result = one_pass(overlay);
    if (result == 0) {
        if (v.stereo == 3) {
            // Photo mode: the right eye's picture follows as one of its own.
            if (run_opts.batch == BATCH_OFF) stop_message(0, "First (Left Eye) image is complete");
            else temporary_message("First (Left Eye) image is complete");
            clear_image();
        }
        threed::stereo.which_image = 2;
        result = one_pass(overlay);
    }
    threed::stereo.which_image = 0;
    calc.plot = put_pixel;
    files::decode.row_output = nullptr;
    return result;
}

}  // namespace engine
