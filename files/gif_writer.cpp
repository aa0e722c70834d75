// Saving the current image as a GIF file: choosing the name, writing through "morvalen.tmp"
// when a file is replaced, the questions after an interruption, and the GIF stream itself.
#include "files/gif_writer.h"

#include <unistd.h>

#include <cstdint>

#include "engine/debug_values.h"
#include "engine/events.h"
#include "engine/geometry.h"
#include "engine/image.h"
#include "engine/loop_state.h"
#include "engine/messages.h"
#include "engine/palette.h"
#include "engine/settings.h"
#include "engine/timed_run.h"
#include "engine/disk_video.h"
#include "engine/file_names.h"
#include "files/gif_extensions.h"
#include "files/lzw_encode.h"

namespace files {

SaveSeries save_series;

// 16-bit potential output doubles every row with the potential's fraction bytes, read back
// from the potential store (only an image drawn into one has them).
static bool potential_output() {
    return engine::fractal_opts.potential_16bit && !engine::run_opts.gif87a && disk_holds_potential();
}

static bool image_exists() {
    const auto& image = engine::image;
    return !image.store.empty() && image.store.size() >= (size_t)image.stride * image.height;
}

// ---- Saving ----

static FILE* timed_target = nullptr;  // the stream for the benchmark-timed encode
static int encode_timed_target() { return encode_gif(timed_target); }

int save_image(std::string& name) {
    auto& series = save_series;
    auto& opts = engine::run_opts;
    if (!image_exists()) return -1;
    normalise_separators(name);

    std::string target;
    bool replacing = false;
    for (;;) {
        target = with_default_extension(name, potential_output() ? ".pot" : ".gif");
        // Automatic saves keep their name so that each one replaces the last.
        if (series.kind != SAVE_AUTOMATIC) next_file_name(name);
        if (!file_exists(target)) break;
        if (!opts.overwrite && series.kind == SAVE_NORMAL) continue;
        if (!opts.overwrite && !series.started) {
            if (series.kind == SAVE_AUTOMATIC) next_file_name(name);
            continue;
        }
        replacing = true;
        break;
    }
    if (replacing && access(target.c_str(), W_OK) != 0) {
        engine::stop_message(0, ("Can't write " + target).c_str());
        return -1;
    }

    // A replaced file stays whole until the new one is complete.
    const std::string written = replacing ? split_file_name(target).dir + "morvalen.tmp" : target;
    FILE* out = std::fopen(written.c_str(), "wb");
    if (!out) {
        engine::stop_message(0, ("Can't create " + written).c_str());
        return -1;
    }
    int interrupted;
    if (opts.debugflag == engine::DEBUG_TIME_ENCODER) {
        timed_target = out;
        interrupted = engine::timed_run(engine::TIMED_ENCODE, encode_timed_target);
        timed_target = nullptr;
    } else {
        interrupted = encode_gif(out);
    }
    if (std::fclose(out) != 0 && !interrupted) {
        engine::stop_message(0, "Error Writing to disk (Disk full?)");
        interrupted = 1;
    }

    bool cancelled = false;
    if (interrupted) {
        std::string text = "Save of " + target + " interrupted.\nCancel to ";
        text += replacing ? "retain the original file,\ncontinue to replace original with new partial image."
                          : "delete the file,\ncontinue to keep the partial image.";
        // In batch mode the answer is always cancel, so no partial file is left behind.
        if (engine::stop_message(engine::STOP_CANCEL, text.c_str()) < 0) {
            cancelled = true;
            std::remove(written.c_str());
        }
    }
    if (replacing && !cancelled && std::rename(written.c_str(), target.c_str()) != 0) {
        std::remove(written.c_str());
        engine::stop_message(0, ("Can't write " + target).c_str());
        return -1;
    }

    if (series.kind == SAVE_AUTOMATIC)
        series.started = true;
    else if (series.kind == SAVE_AUTOMATIC_FINAL)
        series.started = false;

    if (interrupted) {
        engine::temporary_message(" *interrupted* save ");
        if (opts.batch >= engine::BATCH_ON) opts.batch = engine::BATCH_SAVE_INTERRUPTED;
        return -1;
    }
    if (series.kind == SAVE_NORMAL) {
        engine::beep();
        if (opts.batch == engine::BATCH_OFF)
            engine::temporary_message((" File saved as " + split_file_name(target).base + " ").c_str());
    }
    if (opts.savetime < 0) engine::end_of_run();
    return 0;
}

// ---- The GIF stream ----

// Little-endian output that remembers the first failed write.
struct GifOut {
    FILE* f;
    bool ok = true;
    void byte(int b) {
        if (ok && std::fputc(b & 0xFF, f) == EOF) ok = false;
    }
    void word(int w) {
        byte(w);
        byte(w >> 8);
    }
    void text(const char* s) {
        while (*s) byte(*s++);
    }
};

// Pixel aspect byte: how far the pixels are from square, 49 for square ones.
static int aspect_byte() {
    if (engine::run_opts.gif87a) return 0;
    const auto& image = engine::image;
    double shape = ((double)image.height / image.width) / engine::geom.final_aspect_ratio;
    double v = shape * 64.0 - 14.5;
    if (!(v >= 1.0)) return 1;  // also a negative or undefined saved aspect ratio
    if (v > 255.0) return 255;
    return (int)v;
}

// 6-bit palette components widened to 8 bits so that 63 becomes 255.
static int widen(int v) { return (v * 4) | (v / 16); }

int encode_gif(FILE* out) {
    const auto& image = engine::image;
    if (!image_exists()) return 1;
    if (engine::run_opts.batch >= engine::BATCH_ON && engine::front_end.discard_input)
        engine::front_end.discard_input();

    const bool two_colours = image.colours == 2;
    const int bits_per_pixel = two_colours ? 1 : 8;
    const int start_bits = two_colours ? 3 : 9;
    const int width = potential_output() ? image.width * 2 : image.width;

    GifOut g{out};
    g.text(engine::run_opts.gif87a ? "GIF87a" : "GIF89a");
    g.word(width);
    g.word(image.height);
    g.byte(0x80 + 5 * 16 + (bits_per_pixel - 1));  // global table, 6-bit colour, table size
    g.byte(0);                                     // background colour
    g.byte(aspect_byte());

    if (two_colours) {
        for (int k = 0; k < 3; k++) g.byte(0);
        for (int k = 0; k < 3; k++) g.byte(widen(63));
    } else {
        for (int i = 0; i < 256; i++)
            for (int k = 0; k < 3; k++) g.byte(widen(engine::palette.dac[i][k] & 63));
    }

    g.byte(',');
    g.word(0);
    g.word(0);
    g.word(width);
    g.word(image.height);
    g.byte(0);  // no local table, not interlaced
    g.byte(start_bits - 1);

    int lzw = g.ok ? lzw_encode(out, start_bits, potential_output()) : LZW_WRITE_ERROR;
    if (lzw == LZW_WRITE_ERROR) g.ok = false;
    g.byte(0);  // end of the image data
    if (!engine::run_opts.gif87a && g.ok && write_extension_blocks(out, lzw == LZW_INTERRUPTED) != 0) g.ok = false;
    g.byte(';');
    if (g.ok && std::fflush(out) != 0) g.ok = false;

    if (!g.ok) {
        engine::stop_message(0, "Error Writing to disk (Disk full?)");
        return 1;
    }
    return lzw == LZW_INTERRUPTED ? 1 : 0;
}

}  // namespace files
