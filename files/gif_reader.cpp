// The GIF picture reader: header and colour table, the block walk, the LZW decoder with
// column and row reduction, and the default, offset, wrapping and dithering row outputs.
#include "files/gif_reader.h"

#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/events.h"
#include "engine/image.h"
#include "engine/loop_state.h"
#include "engine/palette.h"
#include "engine/timed_run.h"
#include "engine/disk_video.h"
#include "engine/file_names.h"
#include "engine/settings.h"
#include "files/png_file.h"
#include "threed/view3d.h"

namespace files {

DecodeState decode;

constexpr int MAX_CODES = 4096;
constexpr int BAD_CODE_SIZE = -20;
constexpr int READ_ERROR = -2;

// ---- Row outputs ----

static int image_left = 0;       // left column of the image being decoded (offset output)
static int image_width = 0;      // the image width (wrapping output)
static RowOutput chosen_output = nullptr;

static int default_output(int row, const uint8_t* pixels, int count) {
    engine::put_row(row, 0, count - 1, pixels);
    return 0;
}

static int offset_output(int row, const uint8_t* pixels, int count) {
    engine::put_row(row, image_left, image_left + count - 1, pixels);
    return 0;
}

// A row wider than the largest image comes in pieces of the image width.
static int wrapping_output(int row, const uint8_t* pixels, int count) {
    int width = image_width > 0 ? image_width : count;
    for (int done = 0; done < count; done += width, row++)
        engine::put_row(row, 0, std::min(width, count - done) - 1, pixels + done);
    return 0;
}

// A 16-bit potential file holds each row twice as wide: the colours, then the potential's
// fraction bytes. Decoded at the image width they come as pairs of rows.
int potential_row_output(int row, const uint8_t* pixels, int count) {
    const int image_row = row / 2;
    if (row % 2 == 0) {
        engine::put_row(image_row, 0, count - 1, pixels);
        for (int x = 0; x < count; x++) write_disk(x, image_row, pixels[x]);
    } else {
        for (int x = 0; x < count; x++) write_disk(x, image_row + engine::image.height, pixels[x]);
    }
    return 0;
}

// Colour rows shown on a two-colour display: error diffusion on the brightness.
static int dithering_output(int row, const uint8_t* pixels, int count) {
    static std::vector<int> errors;
    static std::vector<uint8_t> out;
    errors.assign((size_t)count + 1, 0);
    out.resize((size_t)count);
    int err = (std::rand() & 31) - 16;
    for (int i = 0; i < count; i++) {
        const uint8_t* c = engine::palette.dac[pixels[i]];
        int brightness = (5 * c[0] + 9 * c[1] + 2 * c[2]) / 16 + err;
        if (brightness > 32) {
            out[(size_t)i] = 1;
            brightness -= 63;
        } else {
            out[(size_t)i] = 0;
        }
        int share = brightness / 3;
        int next = errors[(size_t)i + 1];
        errors[(size_t)i] = errors[(size_t)i + 1] = share;
        err = share + next;
    }
    return default_output(row, out.data(), count);
}

// ---- LZW ----

// Codes come least-significant bit first from the data sub-blocks.
struct CodeReader {
    FILE* in;
    int block_left = 0;      // bytes left in the current sub-block
    uint32_t bits = 0;
    int bit_count = 0;
    bool ended = false;      // the zero-length sub-block was met
    int error = 0;

    int next_byte() {
        while (block_left == 0) {
            if (ended) return -1;
            int n = std::fgetc(in);
            if (n == EOF) {
                error = READ_ERROR;
                return -1;
            }
            if (n == 0) {
                ended = true;
                return -1;
            }
            block_left = n;
        }
        int b = std::fgetc(in);
        if (b == EOF) {
            error = READ_ERROR;
            return -1;
        }
        block_left--;
        return b;
    }

    // The next code of `width` bits, or -1 when the data ran out.
    int code(int width) {
        while (bit_count < width) {
            int b = next_byte();
            if (b < 0) return -1;
            bits |= (uint32_t)b << bit_count;
            bit_count += 8;
        }
        int c = (int)(bits & ((1u << width) - 1));
        bits >>= width;
        bit_count -= width;
        return c;
    }

    // Skip what is left of the image data, up to its terminating zero-length sub-block.
    void skip_rest() {
        while (!ended && next_byte() >= 0) {
        }
    }
};

// The image row of the n-th row stored in an interlaced picture of h rows: every 8th row
// from 0, every 8th from 4, every 4th from 2, then every 2nd from 1.
static int interlaced_row(int n, int h) {
    const int starts[4] = {0, 4, 2, 1}, steps[4] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; pass++) {
        int rows = (h - starts[pass] + steps[pass] - 1) / steps[pass];
        if (rows < 0) rows = 0;
        if (n < rows) return starts[pass] + n * steps[pass];
        n -= rows;
    }
    return h;  // beyond the picture: dropped
}

static int image_height = 0;     // rows of the image being decoded
static int rows_per_row = 1;     // image rows one decoded row fills (wrapping output)
static bool image_interlaced = false;
static int first_row = 0;        // image row of the picture's first row

// Collects decoded pixels into rows, with column and row reduction.
struct RowBuilder {
    std::vector<uint8_t> row;
    int width = 0;           // pixels per file row
    int column = 0;          // file column of the next pixel
    int kept = 0;            // pixels kept in the current row
    int file_row = 0;

    int put(uint8_t pixel) {
        if (decode.col_reduction == 0 || column % (decode.col_reduction + 1) == 0) row[(size_t)kept++] = pixel;
        if (++column < width) return 0;
        column = 0;
        int result = 0;
        // Interlaced pictures store their rows out of order; the others row after row.
        const int target = image_interlaced ? interlaced_row(file_row, image_height) : file_row;
        if (target % (decode.row_reduction + 1) == 0 && target < image_height) {
            decode.row_counter = first_row + target / (decode.row_reduction + 1) * rows_per_row;
            result = chosen_output(decode.row_counter, row.data(), kept);
            decode.row_counter += rows_per_row;
        }
        file_row++;
        kept = 0;
        if (result < 0) return result;
        return engine::input_pending() ? -1 : 0;
    }
};

int decode_lzw(FILE* in, int width) {
    int size = std::fgetc(in);
    if (size < 2 || size > 9) return BAD_CODE_SIZE;
    if (width <= 0) return BAD_CODE_SIZE;
    const int clear = 1 << size, end = clear + 1;

    static uint16_t prefix[MAX_CODES];
    static uint8_t suffix[MAX_CODES];
    static uint8_t stack[MAX_CODES + 1];
    for (int i = 0; i < clear; i++) prefix[i] = 0, suffix[i] = (uint8_t)i;

    CodeReader reader{in};
    RowBuilder rows;
    rows.width = width;
    rows.row.assign((size_t)width, 0);

    int code_width = size + 1, top = 1 << code_width, next_free = end + 1;
    int previous = -1;
    uint8_t first = 0;
    int result = 0;
    for (;;) {
        int c = reader.code(code_width);
        if (c < 0) {
            result = reader.error;
            break;
        }
        if (c == end) break;
        if (c == clear) {
            code_width = size + 1, top = 1 << code_width, next_free = end + 1;
            do c = reader.code(code_width);
            while (c == clear);
            if (c < 0) {
                result = reader.error;
                break;
            }
            if (c == end) break;
            if (c >= next_free) c = 0;
            previous = c;
            first = suffix[c];
            if ((result = rows.put(first)) != 0) break;
            continue;
        }
        // Expand the code's string onto the stack through its prefix chain.
        int sp = 0, cur = c;
        if (previous < 0) {
            if (c >= next_free) c = cur = 0;
        } else if (c >= next_free) {
            if (c > next_free) decode.bad_codes++;
            stack[sp++] = first;
            cur = previous;
        }
        while (cur >= clear && sp < MAX_CODES) {
            stack[sp++] = suffix[cur];
            cur = prefix[cur];
        }
        stack[sp++] = (uint8_t)cur;
        first = (uint8_t)cur;
        while (sp > 0 && result == 0) result = rows.put(stack[--sp]);
        if (result != 0) break;

        if (previous >= 0 && next_free < top) {
            prefix[next_free] = (uint16_t)previous;
            suffix[next_free] = first;
            next_free++;
            if (next_free >= top && code_width < 12) {
                code_width++;
                top <<= 1;
            }
        }
        previous = c;
    }
    if (result == 0 || result == -1) reader.skip_rest();
    return result;
}

// ---- The stream ----

static FILE* decode_in = nullptr;
static int decode_width = 0;
static int run_decode_lzw() { return decode_lzw(decode_in, decode_width); }

static int read_word(FILE* f) {
    int lo = std::fgetc(f), hi = std::fgetc(f);
    return (lo < 0 || hi < 0) ? -1 : lo | (hi << 8);
}

static void skip_sub_blocks(FILE* f) {
    for (int n; (n = std::fgetc(f)) > 0;)
        if (std::fseek(f, n, SEEK_CUR) != 0) return;
}

static FILE* open_image_file() {
    std::string name = decode.image_file;
    normalise_separators(name);
    if (split_file_name(name).ext.empty()) {
        std::string gif = name + ".gif";
        name = file_exists(gif) ? gif : name + ".fra";
    }
    return std::fopen(name.c_str(), "rb");
}

int decode_image() {
    FILE* f = open_image_file();
    if (!f) return -1;
    unsigned char header[13];
    const size_t got = std::fread(header, 1, 13, f);
    if (has_png_signature(header, got)) {
        // A PNG's rows take the same outputs; its width is never wider than the image.
        std::rewind(f);
        RowOutput output = decode.row_output ? decode.row_output : default_output;
        if (!decode.row_output && engine::run_opts.dither && engine::image.colours == 2) output = dithering_output;
        const int result = decode_png(f, output, decode.row_output ? engine::MAX_IMAGE_SIZE : engine::image.width);
        std::fclose(f);
        return result;
    }
    if (got != 13 || std::memcmp(header, "GIF", 3) != 0 || header[3] < '0' ||
        header[3] > '9' || header[4] < '0' || header[4] > '9' || header[5] < 65 || header[5] > 122) {
        std::fclose(f);
        return -1;
    }
    chosen_output = decode.row_output ? decode.row_output : default_output;
    const int screen_width = header[6] | (header[7] << 8);
    // A 3D image keeps the red-blue glasses' palette, and a palette the user named.
    const int stereo_mode = threed::view3d.stereo;
    const bool three_d_palette_kept = engine::fractal_opts.display3d != 0 &&
                                      (stereo_mode == 1 || stereo_mode == 2 || engine::run_opts.map_palette_set);
    if (header[10] & 0x80) {
        const int entries = 1 << ((header[10] & 0x0F) + 1);
        if (engine::run_opts.dither && entries > 2 && engine::image.colours == 2 && !decode.row_output)
            chosen_output = dithering_output;
        for (int i = 0; i < entries; i++) {
            unsigned char rgb[3];
            if (std::fread(rgb, 1, 3, f) != 3) {
                std::fclose(f);
                return -1;
            }
            if (i < 256 && !engine::run_opts.keep_colours && !three_d_palette_kept)
                for (int k = 0; k < 3; k++) engine::palette.dac[i][k] = (unsigned char)(rgb[k] >> 2);
        }
        engine::run_opts.colour_state = 1;
        engine::run_opts.keep_colours = false;
    }

    int result = -1;
    for (;;) {
        int block = std::fgetc(f);
        if (block == '!') {
            std::fgetc(f);  // the label
            skip_sub_blocks(f);
        } else if (block == ',') {
            int left = read_word(f), top = read_word(f), width = read_word(f), height = read_word(f);
            int flags = std::fgetc(f);
            if (left < 0 || top < 0 || width <= 0 || height < 0 || flags < 0) break;
            decode.row_counter = first_row = top / (decode.row_reduction + 1);
            image_height = decode.sixteen_bit ? 2 * height : height;
            image_interlaced = (flags & 0x40) != 0;
            image_left = left / (decode.col_reduction + 1);
            image_width = engine::image.width;
            RowOutput saved_output = chosen_output;
            if (chosen_output == default_output && (width != screen_width || top > 0)) chosen_output = offset_output;
            decode_width = decode.sixteen_bit ? width / 2 : width;
            // Rows wider than the largest image come in pieces of the image width.
            if (decode.col_reduction == 0 && decode_width > engine::MAX_IMAGE_SIZE) decode_width = engine::MAX_IMAGE_SIZE;
            rows_per_row = 1;
            if (width > engine::MAX_IMAGE_SIZE && decode.col_reduction == 0) {
                chosen_output = wrapping_output;
                rows_per_row = (decode_width + image_width - 1) / image_width;
            }
            if (flags & 0x80) std::fseek(f, 3L << ((flags & 7) + 1), SEEK_CUR);
            if (engine::loop.calc_state == engine::CALC_RUNNING) engine::loop.calc_state = engine::CALC_CHANGED;
            decode_in = f;
            int r = engine::timed_run(engine::TIMED_DECODE, run_decode_lzw);
            decode_in = nullptr;
            chosen_output = saved_output;
            if (engine::loop.calc_state == engine::CALC_RUNNING)
                engine::loop.calc_state = engine::input_pending() ? engine::CALC_NOT_RESUMABLE : engine::CALC_COMPLETE;
            if (r != 0) break;
        } else if (block == ';') {
            result = 0;
            break;
        } else {
            break;
        }
    }
    std::fclose(f);
    return result;
}

}  // namespace files
