// The multiple-image GIF: the pieces frmig_CR.gif rendered from a split entry are joined
// into "fractmig.gif", each piece an image of its own at its place on one large screen.
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/front_end.h"
#include "engine/safe_write.h"
#include "engine/settings.h"
#include "files/parameter_writer.h"

namespace files {

namespace {

// The joiner's lines reach the user as diagnostics (morvalen: standard error, since standard
// output carries only the names of saved images).
void say(const char* format, ...) __attribute__((format(printf, 1, 2)));
void say(const char* format, ...) {
    // A longer line is cut to 511 characters, since vsnprintf never writes past the buffer and
    // always ends it with a zero.
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    engine::report_diagnostic(text);
}

// What the helpers share during one join. Both flags are sticky: once one is set, its helper does
// nothing and returns false, so the loops can stop at their next test and the user gets one
// message instead of one per call. `out` is borrowed from the SafeFile in make_multi_image_gif,
// while `in` is opened and closed for each piece.
struct Joiner {
    FILE* in = nullptr;
    FILE* out = nullptr;
    bool early_end = false, write_failed = false;
    std::string name;
};

// A short read counts as a failure even if some bytes arrived, so the contents of p may be used
// only when this returns true.
bool read_bytes(Joiner& j, void* p, size_t n) {
    if (j.early_end) return false;
    if (std::fread(p, 1, n, j.in) != n) {
        j.early_end = true;
        say("\a Process failed = early EOF on input file %s", j.name.c_str());
    }
    return !j.early_end;
}

bool write_bytes(Joiner& j, const void* p, size_t n) {
    if (j.write_failed) return false;
    if (std::fwrite(p, 1, n, j.out) != n) {
        j.write_failed = true;
        say("\a Process failed = out of disk space?");
    }
    return !j.write_failed;
}

// GIF stores 16-bit numbers low byte first: the bytes 0x20 0x03 give 0x0320 = 800. put16 is the
// inverse and keeps only the low 16 bits of v.
int get16(const uint8_t* p) { return p[0] | (p[1] << 8); }
void put16(uint8_t* p, int v) { p[0] = (uint8_t)v, p[1] = (uint8_t)(v >> 8); }

// Copy (copy true) or skip sub-blocks up to the zero length.
bool pass_sub_blocks(Joiner& j, bool copy) {
    for (;;) {
        uint8_t length;
        // The length is a single byte, so at most 255 bytes are read into this.
        uint8_t data[256];
        if (!read_bytes(j, &length, 1)) return false;
        if (copy && !write_bytes(j, &length, 1)) return false;
        if (length == 0) return true;
        if (!read_bytes(j, data, length)) return false;
        if (copy && !write_bytes(j, data, length)) return false;
    }
}

}  // namespace

int make_multi_image_gif(int x_count, int y_count) {
    engine::run_opts.gif87a = true;
    const char* output = "fractmig.gif";
    say("Generating multi-image GIF file %s using %d X and %d Y components", output, x_count, y_count);
    Joiner j;
    SafeFile target;
    int width = 0, height = 0, table_bytes = 0;
    for (int r = 0; r < y_count && !j.early_end && !j.write_failed; ++r)
        for (int c = 0; c < x_count && !j.early_end && !j.write_failed; ++c) {
            // Column first, then row; the deletion loop at the end must build the names the same
            // way.
            j.name = std::string("frmig_") + piece_digit(c) + piece_digit(r) + ".gif";
            j.in = std::fopen(j.name.c_str(), "rb");
            if (!j.in) {
                say("Can't open file %s!", j.name.c_str());
                safe_abandon(target);
                return 1;
            }
            uint8_t header[13];
            if (read_bytes(j, header, 13)) {
                const int w = get16(header + 6), h = get16(header + 8);
                // The top bit of the flags says that a global colour table follows, and the low
                // three bits give its size: 7 means 2^8 = 256 colours of 3 bytes, 768 in all.
                const int bytes = (header[10] & 0x80) ? 3 * (1 << ((header[10] & 7) + 1)) : 0;
                std::vector<uint8_t> table(bytes);
                // Read for every piece, even where it is not used, because the first block starts
                // right after it.
                if (bytes) read_bytes(j, table.data(), table.size());
                // No output stream yet means this is the first piece: it fixes the size and table
                // length the later ones must match, and its colour table becomes the global one of
                // the result.
                if (!target.stream) {
                    if (safe_open(target, output) != 0) {
                        say("Cannot create output file %s!", output);
                        std::fclose(j.in);
                        return 1;
                    }
                    j.out = target.stream;
                    width = w, height = h, table_bytes = bytes;
                    uint8_t screen[13];
                    std::copy(header, header + 13, screen);
                    screen[3] = '8', screen[4] = '7', screen[5] = 'a';
                    // The screen size fields hold 16 bits: 32 pieces 2048 wide would make 65536,
                    // which put16 would store as 0.
                    if ((long)w * x_count > 65535 || (long)h * y_count > 65535) {
                        say("File %s doesn't have the same resolution as its predecessors!", j.name.c_str());
                        std::fclose(j.in);
                        safe_abandon(target);
                        return 1;
                    }
                    put16(screen + 6, w * x_count);
                    put16(screen + 8, h * y_count);
                    // The pixel aspect ratio byte; 0 means that none is given.
                    screen[12] = 0;
                    write_bytes(j, screen, 13);
                    write_bytes(j, table.data(), table.size());
                } else if (w != width || h != height || bytes != table_bytes) {
                    say("File %s doesn't have the same resolution as its predecessors!", j.name.c_str());
                    std::fclose(j.in);
                    safe_abandon(target);
                    return 1;
                }
            }
            // Blocks up to the trailer: images are placed, extensions dropped.
            for (uint8_t kind = 0; !j.early_end && !j.write_failed;) {
                // A trailer ends only this piece and is not copied, as the joined file gets a
                // single one after the last piece.
                if (!read_bytes(j, &kind, 1) || kind == ';') break;
                if (kind == ',') {
                    uint8_t desc[9];
                    if (!read_bytes(j, desc, 9)) break;
                    // Moves the image from its place in the piece to its place on the large
                    // screen: with pieces 800 wide, left edge 0 in column 2 becomes 1600.
                    put16(desc, get16(desc) + width * c);
                    put16(desc + 2, get16(desc + 2) + height * r);
                    write_bytes(j, &kind, 1);
                    write_bytes(j, desc, 9);
                    if (desc[8] & 0x80) {
                        std::vector<uint8_t> local(table_bytes);
                        if (read_bytes(j, local.data(), local.size())) write_bytes(j, local.data(), local.size());
                    }
                    uint8_t code_size;
                    // The compressed data is copied as it is, since LZW codes do not depend on
                    // where the image lies.
                    if (read_bytes(j, &code_size, 1) && write_bytes(j, &code_size, 1)) pass_sub_blocks(j, true);
                } else if (kind == '!') {
                    uint8_t label;
                    if (read_bytes(j, &label, 1)) pass_sub_blocks(j, false);
                } else {
                    // Neither an image nor an extension: the file ends here for the joiner.
                    j.early_end = true;
                    say("\a Process failed = early EOF on input file %s", j.name.c_str());
                }
            }
            std::fclose(j.in);
            j.in = nullptr;
        }
    if (j.early_end || j.write_failed) {
        safe_abandon(target);  // the pieces stay, the output is not left half written
        return 1;
    }
    const uint8_t trailer = ';';
    write_bytes(j, &trailer, 1);
    if (j.write_failed || safe_commit(target) != 0) {
        // A failed write_bytes has already told the user, so only a failed commit is reported
        // here.
        if (!j.write_failed) say("\a Process failed = out of disk space?");
        return 1;
    }
    // The pieces are deleted only after the commit has succeeded; every earlier return leaves them
    // on disk.
    for (int r = 0; r < y_count; ++r)
        for (int c = 0; c < x_count; ++c)
            std::remove((std::string("frmig_") + piece_digit(c) + piece_digit(r) + ".gif").c_str());
    say("File %s has been created (and its component files deleted)", output);
    return 0;
}

}  // namespace files
