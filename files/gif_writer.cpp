// Saving the current image as a GIF file: choosing the name, writing through a temporary file
// beside the target, the questions after an interruption, and the GIF stream itself.
#include "files/gif_writer.h"

#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "engine/debug_values.h"
#include "engine/events.h"
#include "engine/geometry.h"
#include "engine/image.h"
#include "engine/loop_state.h"
#include "engine/messages.h"
#include "engine/palette.h"
#include "engine/settings.h"
#include "engine/timed_run.h"
#include "engine/type_index.h"
#include "engine/type_table.h"
#include "engine/disk_video.h"
#include "engine/file_names.h"
#include "engine/safe_write.h"
#include "files/gif_extensions.h"
#include "files/lzw_encode.h"
#include "files/png_file.h"

namespace files {

SaveSeries save_series;

bool potential_output() {
    const auto& o = engine::fractal_opts;
    // A plasma drawn in 16-bit values ("Save as Pot File") keeps them in the potential store.
    const bool plasma_values = engine::current_type == engine::T_PLASMA && o.params[3] != 0 &&
                               engine::image.width * 2 <= engine::MAX_IMAGE_SIZE;
    return (o.potential_16bit || plasma_values) && !engine::run_opts.gif87a && disk_holds_potential();
}

static bool image_exists() {
    const auto& image = engine::image;
    return !image.store.empty() && image.store.size() >= (size_t)image.stride * image.height;
}

// ---- Saving ----

// The file a save writes: the given name, or the next free one when it is taken and may not be
// replaced. The name advances for the next save (automatic saves keep theirs).
static std::string choose_target(std::string& name, bool& replacing) {
    const auto& series = save_series;
    const auto& opts = engine::run_opts;
    for (;;) {
        std::string target = with_default_extension(name, potential_output() ? ".pot" : ".gif");
        if (series.kind != SAVE_AUTOMATIC) next_file_name(name);
        replacing = file_exists(target);
        if (!replacing) return target;
        if (!opts.overwrite && series.kind == SAVE_NORMAL) continue;
        if (!opts.overwrite && !series.started) {
            if (series.kind == SAVE_AUTOMATIC) next_file_name(name);
            continue;
        }
        return target;
    }
}

// Give the finished file its name. A name that was free when chosen may have been taken since
// (another run saving in the same folder): unless files may be replaced, the file then goes to
// the next free name instead.
static int commit_target(SafeFile& out, std::string& target, std::string& name, bool replacing) {
    if (replacing || engine::run_opts.overwrite) return safe_commit(out);
    for (int attempt = 0; attempt < 1000; attempt++) {
        if (safe_commit(out, true) == 0) return 0;
        if (errno != EEXIST) return -1;
        bool taken = false;
        out.target = target = choose_target(name, taken);
        if (taken) return safe_commit(out);
    }
    safe_abandon(out);
    errno = EEXIST;
    return -1;
}

// A write that failed (a full disk, most often): what happened, and that an older file of the
// name is still there.
static void report_write_error(const std::string& target, bool replacing, int err) {
    std::string text = "Error Writing to disk (Disk full?)\n" + target + " was not saved: ";
    text += err != 0 ? std::strerror(err) : "write error";
    text += replacing ? "; the older file is kept." : ".";
    engine::stop_message(0, text.c_str());
}

static FILE* timed_target = nullptr;  // the stream for the benchmark-timed encode
static int encode_timed_target() { return encode_gif(timed_target); }

std::string saved_file;

int save_image(std::string& name) {
    auto& series = save_series;
    auto& opts = engine::run_opts;
    if (!image_exists()) return -1;
    normalise_separators(name);

    bool replacing = false;
    std::string target = choose_target(name, replacing);
    if (replacing && access(target.c_str(), W_OK) != 0) {
        engine::stop_message(0, ("Can't write " + target + ": " + std::strerror(errno)).c_str());
        return -1;
    }

    // Written under a temporary name beside the target, which it replaces only when complete:
    // an older file stays whole, and no half-written file ever carries the target's name.
    SafeFile out;
    if (safe_open(out, target) != 0) {
        engine::stop_message(0, ("Can't create " + target + ": " + std::strerror(errno)).c_str());
        return -1;
    }
    // Nobody can answer a question in a batch run, so nothing interrupts its saves: a signal
    // that arrives meanwhile is acted on once the file is complete.
    const bool uninterruptible = engine::loop.saving_at_exit;
    if (opts.batch != engine::BATCH_OFF) engine::loop.saving_at_exit = true;
    int result;
    errno = 0;
    if (opts.debugflag == engine::DEBUG_TIME_ENCODER) {
        timed_target = out.stream;
        result = engine::timed_run(engine::TIMED_ENCODE, encode_timed_target);
        timed_target = nullptr;
    } else if (has_png_extension(target)) {
        // The extension chooses the kind: a PNG, its entry named for the file.
        result = encode_png(out.stream, split_file_name(target).base);
    } else {
        result = encode_gif(out.stream);
    }
    engine::loop.saving_at_exit = uninterruptible;
    const bool interrupted = result == GIF_INTERRUPTED;

    bool kept = result == GIF_COMPLETE;
    if (interrupted) {
        std::string text = "Save of " + target + " interrupted.\nCancel to ";
        text += replacing ? "retain the original file,\ncontinue to replace original with new partial image."
                          : "delete the file,\ncontinue to keep the partial image.";
        kept = engine::stop_message(engine::STOP_CANCEL, text.c_str()) >= 0;
    }
    int failure = result == GIF_WRITE_ERROR ? (errno != 0 ? errno : EIO) : 0;
    if (kept && failure == 0 && commit_target(out, target, name, replacing) != 0) failure = errno;
    if (!kept || failure != 0) safe_abandon(out);
    if (failure != 0) {
        report_write_error(target, replacing, failure);
        if (opts.batch >= engine::BATCH_ON) opts.batch = engine::BATCH_SAVE_INTERRUPTED;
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
    saved_file = target;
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
    if (!image_exists()) return GIF_INTERRUPTED;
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

    if (!g.ok) return GIF_WRITE_ERROR;  // errno tells why; the saver reports it
    return lzw == LZW_INTERRUPTED ? GIF_INTERRUPTED : GIF_COMPLETE;
}

}  // namespace files
