// The targa output: header, background fill, the overlay copy through "fractemp.tga" with its
// checks, and the hue-saturation-value shading of each pixel written to the store.
#include "threed/targa.h"

#include <unistd.h>

#include <algorithm>

#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/disk_video.h"
#include "engine/events.h"
#include "engine/file_names.h"
#include "engine/image.h"
#include "engine/messages.h"
#include "engine/palette.h"
#include "engine/safe_write.h"
#include "engine/settings.h"

namespace threed {

// Writes the shaded 3D picture as a 24-bit targa file. start_targa builds a full-size file on
// disk, either filled with the background or copied from an existing picture, and hands it to the
// disk-video store. While the store is open, targa_pixel looks up a palette colour, shades it in
// hue, saturation and value, and writes it there. finish_targa then closes the store, cuts the
// file to its length and gives it the user's name, while abandon_targa removes it instead. One
// record, `targa`, holds the state, so one file can be in work at a time.
int targa_offset = 0;

namespace {

// `overlay` decides whether `copy` or `file` names the working file. `open` becomes true only once
// the store has accepted that file, so earlier failures in start_targa must clean up for
// themselves.
struct Targa {
    bool open = false;
    bool overlay = false;
    std::string name;            // the file the user gets
    std::string copy;            // an overlay's working copy, "fractemp.tga" beside it
    files::SafeFile file;        // a new file: written under a temporary name until finished
    long length = 0;             // header and pixels
};
Targa targa;

void oops(const char* what, const std::string& name) {
    engine::stop_message(0, ("OOPS, " + std::string(what) + name + " >").c_str());
}

// Copy or fill the file row by row; every row checks for a write error and polls.
// 0 done, -1 after the message.
int write_rows(FILE* out, FILE* in, const std::string& shown, const int background[3], int header_length) {
    const int w = engine::image.width, h = engine::image.height;
    std::vector<uint8_t> row((size_t)w * 3);
    if (in == nullptr)
        for (int x = 0; x < w; x++) {
            // Targa pixels are stored blue, green, red, so a background of 10, 20, 30 goes out as
            // the bytes 30, 20, 10.
            row[3 * (size_t)x] = (uint8_t)background[2];
            row[3 * (size_t)x + 1] = (uint8_t)background[1];
            row[3 * (size_t)x + 2] = (uint8_t)background[0];
        }
    (void)header_length;
    for (int y = 0; y < h; y++) {
        // An overlay file that ends early is not an error: the row that comes up short and those
        // after it are written as black.
        if (in != nullptr && std::fread(row.data(), 1, row.size(), in) != row.size())
            std::memset(row.data(), 0, row.size());
        // Flushing after every row makes a full disk show up here, at the row that did not fit.
        if (std::fwrite(row.data(), 1, row.size(), out) != row.size() || std::fflush(out) != 0) {
            oops("ran out of disk space. < ", shown);
            return -1;
        }
        if (engine::input_pending()) return -1;
    }
    return 0;
}

}  // namespace

std::string targa_file_name(const std::string& light_name) {
    files::NameParts parts = files::split_file_name(light_name.empty() ? std::string("fract001") : light_name);
    return parts.dir + (parts.base.empty() ? std::string("fract001") : parts.base) + ".tga";
}

// Numbers go low byte first: a width of 800 (0x320) is stored as 0x20, 0x03. Byte 0 is the length
// of the identification field, which carries the four bytes of maxit. The return value is the
// offset at which the pixels begin.
int targa_header(uint8_t out[22], int width, int height, bool true_colour, long maxit) {
    std::memset(out, 0, 22);
    out[0] = true_colour ? 4 : 0;
    out[2] = 2;  // uncompressed true colour, no colour map
    out[12] = (uint8_t)(width & 0xFF), out[13] = (uint8_t)(width >> 8);
    out[14] = (uint8_t)(height & 0xFF), out[15] = (uint8_t)(height >> 8);
    out[16] = TARGA_BITS;
    out[17] = TARGA_DESCRIPTOR;
    if (!true_colour) return 18;
    for (int i = 0; i < 4; i++) out[18 + i] = (uint8_t)((unsigned long)maxit >> (8 * i));
    return 22;
}

bool targa_open() { return targa.open; }

int start_targa(const std::string& name, bool overlay, const int background[3]) {
    // This has to come before the record is cleared, because the names needed to remove an
    // unfinished file are in it.
    abandon_targa();
    targa = Targa{};
    targa.name = name;
    targa.overlay = overlay;
    const int w = engine::image.width, h = engine::image.height;
    uint8_t header[22];
    int header_length = targa_header(header, w, h, engine::fractal_opts.truecolor, engine::fractal_opts.maxit);
    std::string store_file;

    if (!overlay) {
        if (files::safe_open(targa.file, name) != 0) {
            oops("couldn't open  < ", name);
            return -1;
        }
        if (std::fwrite(header, 1, (size_t)header_length, targa.file.stream) != (size_t)header_length ||
            write_rows(targa.file.stream, nullptr, name, background, header_length) != 0) {
            files::safe_abandon(targa.file);
            return -1;
        }
        store_file = targa.file.temporary;
    } else {
        FILE* in = std::fopen(name.c_str(), "rb");
        if (in == nullptr) {
            oops("couldn't open  < ", name);
            return -1;
        }
        uint8_t h18[18];
        const bool read = std::fread(h18, 1, 18, in) == 18;
        if (!read || h18[1] != 0 || h18[2] != 2) {
            std::fclose(in);
            engine::stop_message(0, "OOPS, can't handle this type of file.\n");
            return -1;
        }
        // The size is read low byte first, so 0x20, 0x03 gives 32 + 3 * 256 = 800. It must equal
        // the picture's, since rows are copied and later addressed with the picture's own width.
        const int fw = h18[12] | (h18[13] << 8), fh = h18[14] | (h18[15] << 8);
        if (fw != w || fh != h) {
            std::fclose(in);
            engine::stop_message(0, "OOPS, image wrong size\n");
            return -1;
        }
        if (h18[16] != TARGA_BITS || h18[17] != TARGA_DESCRIPTOR) {
            std::fclose(in);
            engine::stop_message(0, "OOPS, can't handle this type of file.\n");
            return -1;
        }
        // The identification field is kept as the file had it.
        header_length = 18 + h18[0];
        std::vector<uint8_t> whole((size_t)header_length);
        std::memcpy(whole.data(), h18, 18);
        if (h18[0] > 0 && std::fread(whole.data() + 18, 1, h18[0], in) != h18[0]) {
            std::fclose(in);
            engine::stop_message(0, "OOPS, can't handle this type of file.\n");
            return -1;
        }
        // Drawing goes into a copy, so the user's file stays as it was until finish_targa renames
        // the copy over it.
        targa.copy = files::split_file_name(name).dir + TARGA_OVERLAY_FILE;
        const std::string& copy = targa.copy;
        FILE* out = std::fopen(copy.c_str(), "wb");
        if (out == nullptr) {
            std::fclose(in);
            oops("couldn't open  < ", copy);
            return -1;
        }
        int result = std::fwrite(whole.data(), 1, whole.size(), out) == whole.size() ? 0 : -1;
        if (result != 0) oops("ran out of disk space. < ", copy);
        else result = write_rows(out, in, copy, background, header_length);
        std::fclose(in);
        // Closing can still fail on buffered data. The test of `result` avoids a second message
        // when the copy had already failed.
        if (std::fclose(out) != 0 && result == 0) {
            oops("ran out of disk space. < ", copy);
            result = -1;
        }
        if (result != 0) {
            std::remove(copy.c_str());
            return -1;
        }
        store_file = copy;
    }
    // For 800 x 600 with an 18-byte header this is 18 + 1440000 = 1440018 bytes.
    targa.length = header_length + 3L * w * h;
    // `open` is still false here, so abandon_targa would do nothing and the working file is
    // removed directly.
    if (files::start_targa_disk(store_file, header_length) != 0) {
        if (overlay) std::remove(targa.copy.c_str());
        else files::safe_abandon(targa.file);
        return -1;
    }
    targa.open = true;
    return 0;
}

int finish_targa() {
    if (!targa.open) return 0;
    files::end_disk();
    targa.open = false;
    // The store writes whole blocks: the file ends where its pixels end.
    const std::string written = targa.overlay ? targa.copy : targa.file.temporary;
    // The cut follows end_disk, so that the store's last blocks cannot lengthen the file again.
    const bool cut = ::truncate(written.c_str(), (off_t)targa.length) == 0;
    if (targa.overlay) {
        if (!cut || std::rename(targa.copy.c_str(), targa.name.c_str()) != 0) {
            oops("ran out of disk space. < ", targa.name);
            std::remove(targa.copy.c_str());
            return -1;
        }
        return 0;
    }
    if (!cut || files::safe_commit(targa.file) != 0) {
        files::safe_abandon(targa.file);
        oops("ran out of disk space. < ", targa.name);
        return -1;
    }
    return 0;
}

void abandon_targa() {
    if (!targa.open) return;
    files::end_disk();
    targa.open = false;
    if (targa.overlay) std::remove(targa.copy.c_str());
    else files::safe_abandon(targa.file);
}

// Black and greys return early with hue and saturation 0, which also avoids dividing by zero.
// Otherwise the largest component picks a pair of sextants and the smallest picks one of the two.
// For example 252, 126, 0 has d = 252 and hue 3840 - 126 * 3840 / 252 = 1920, halfway from red to
// yellow.
Hsv rgb_to_hsv(int red, int green, int blue) {
    Hsv c{0, 0, 0};
    const long hi = std::max(red, std::max(green, blue)), lo = std::min(red, std::min(green, blue));
    c.value = hi * 256;
    if (hi == 0 || hi == lo) return c;
    const long d = hi - lo;
    c.saturation = d * 65536 / hi - 1;
    if (red == hi) {
        // Green alone the smallest: the last sextant (green and blue equal is pure red, 0).
        c.hue = green == lo && blue != lo ? (hi - blue) * 3840 / d + 19200 : 3840 - (hi - green) * 3840 / d;
    } else if (green == hi) {
        c.hue = blue == lo ? (hi - red) * 3840 / d + 3840 : 11520 - (hi - blue) * 3840 / d;
    } else {
        c.hue = red == lo ? (hi - green) * 3840 / d + 11520 : 19200 - (hi - red) * 3840 / d;
    }
    return c;
}

void hsv_to_rgb(const Hsv& c, int* red, int* green, int* blue) {
    const long v = c.value, s = c.saturation;
    // The remainder keeps the sign of a negative hue, hence the correction: -3840 becomes 19200.
    long hue = c.hue % 23040;
    if (hue < 0) hue += 23040;
    const long sextant = hue / 3840, f = hue % 3840;
    // p is the lowest component, q falls and t rises across the sextant. The products can reach
    // about 65535 * 65535, which `long` has to hold.
    const long p = v * (65535 - s) / 65535;
    const long q = v * (65535 - s * f / 3840) / 65535;
    const long t = v * (65535 - s * (3840 - f) / 3840) / 65535;
    long r, g, b;
    switch (sextant) {
    case 0: r = v, g = t, b = p; break;
    case 1: r = q, g = v, b = p; break;
    case 2: r = p, g = v, b = t; break;
    case 3: r = p, g = q, b = v; break;
    case 4: r = t, g = p, b = v; break;
    default: r = v, g = p, b = q; break;
    }
    auto byte = [](long x) { return (int)(x < 0 ? 0 : x > 65535 ? 255 : x >> 8); };
    *red = byte(r), *green = byte(g), *blue = byte(b);
}

void targa_pixel(int x, int y, int lookup, long light, int haze) {
    if (!targa.open) return;
    const uint8_t* dac = engine::palette.dac[lookup & 0xFF];
    Hsv c = rgb_to_hsv(dac[0] * 4, dac[1] * 4, dac[2] * 4);
    // Light 0 keeps the full value and 32767 about halves it, 64512 becoming 32256.
    if (light >= 0) c.value = (65535 - light) * c.value / 65535;
    // Haze draws the colour towards a middle grey of value 32640. At 50 the saturation is halved
    // and a value of 64512 becomes 32640 + 15936 = 48576.
    if (haze < 100) {
        c.saturation = c.saturation * haze / 100;
        c.value = 32640 + (c.value - 32640) * haze / 100;
    }
    int r, g, b;
    hsv_to_rgb(c, &r, &g, &b);
    files::write_disk_rgb(x + targa_offset, y, r, g, b);
}

}  // namespace threed
