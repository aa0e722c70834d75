// Reading PNG files: the size, the record and blocks of the private chunk (a made-up record
// for a PNG of another program), and the picture as palette rows for the image.
#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/events.h"
#include "engine/image.h"
#include "engine/loop_state.h"
#include "engine/palette.h"
#include "engine/settings.h"
#include "files/png_file.h"

namespace files {

namespace {

constexpr png_alloc_size_t CHUNK_LIMIT = (png_alloc_size_t)64 << 20;  // largest private chunk read

void png_failed(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void png_warned(png_structp, png_const_charp) {}

// One PNG being read; the buffers are sized before libpng's jump point.
struct PngRead {
    png_structp png = nullptr;
    png_infop info = nullptr;
    png_infop end = nullptr;
    ~PngRead() {
        if (png) png_destroy_read_struct(&png, info ? &info : nullptr, end ? &end : nullptr);
    }
};

// Open the read structures on `in`, keeping the private chunk. False when libpng cannot start.
bool start_read(PngRead& r, FILE* in) {
    r.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, png_failed, png_warned);
    if (!r.png) return false;
    r.info = png_create_info_struct(r.png);
    r.end = png_create_info_struct(r.png);
    if (!r.info || !r.end) return false;
    png_init_io(r.png, in);
    png_set_chunk_malloc_max(r.png, CHUNK_LIMIT);
    png_set_keep_unknown_chunks(r.png, PNG_HANDLE_CHUNK_ALWAYS, reinterpret_cast<png_const_bytep>(PNG_INFORMATION_CHUNK), 1);
    return true;
}

// Pictures of every kind come as 8-bit rows: palette indices stay, grey levels and colours
// are reduced to indices of a palette made for them (see made_palette).
enum PictureKind { PICTURE_PALETTE, PICTURE_GREY, PICTURE_COLOUR };

PictureKind set_transforms(png_structp png, png_infop info) {
    const int colour_type = png_get_color_type(png, info);
    const int depth = png_get_bit_depth(png, info);
    if (depth == 16) png_set_strip_16(png);
    if (colour_type & PNG_COLOR_MASK_ALPHA) png_set_strip_alpha(png);
    if (colour_type == PNG_COLOR_TYPE_PALETTE) {
        if (depth < 8) png_set_packing(png);
        png_set_interlace_handling(png);
        png_read_update_info(png, info);
        return PICTURE_PALETTE;
    }
    if (colour_type == PNG_COLOR_TYPE_GRAY || colour_type == PNG_COLOR_TYPE_GRAY_ALPHA) {
        if (depth < 8) png_set_expand_gray_1_2_4_to_8(png);
        png_set_interlace_handling(png);
        png_read_update_info(png, info);
        return PICTURE_GREY;
    }
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    return PICTURE_COLOUR;
}

// Grey pictures get a ramp of 256 greys; colour pictures 3 bits of red and green, 2 of blue.
void made_palette(PictureKind kind) {
    for (int i = 0; i < 256; i++) {
        auto& c = engine::palette.dac[i];
        if (kind == PICTURE_GREY) {
            c[0] = c[1] = c[2] = (uint8_t)(i >> 2);
        } else {
            c[0] = (uint8_t)(((i >> 5) & 7) * 63 / 7);
            c[1] = (uint8_t)(((i >> 2) & 7) * 63 / 7);
            c[2] = (uint8_t)((i & 3) * 63 / 3);
        }
    }
}

// One row of 8-bit samples to palette indices in place.
void to_indices(PictureKind kind, std::vector<uint8_t>& row, int width) {
    if (kind != PICTURE_COLOUR) return;
    for (int x = 0; x < width; x++) {
        const uint8_t* rgb = &row[(size_t)x * 3];
        row[(size_t)x] = (uint8_t)((rgb[0] & 0xE0) | ((rgb[1] >> 3) & 0x1C) | (rgb[2] >> 6));
    }
}

int palette_colours(png_structp png, png_infop info) {
    if (png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE) return 256;
    png_colorp entries = nullptr;
    int count = 0;
    png_get_PLTE(png, info, &entries, &count);
    return count <= 2 ? 2 : count <= 16 ? 16 : 256;
}

}  // namespace

int find_png_information(FILE* in, FractalInfo& info, InfoHolders& holders, GifFileInfo& file) {
    holders = InfoHolders{};
    PngRead r;
    if (!start_read(r, in)) return -1;
    // Rows are read and dropped: the chunk follows the picture, and a damaged picture shows
    // here, before anything of the file is applied.
    std::vector<uint8_t> row;
    std::vector<unsigned char> blocks;
    row.reserve((size_t)1 << 16);
    if (setjmp(png_jmpbuf(r.png))) return -1;
    png_read_info(r.png, r.info);
    const png_uint_32 width = png_get_image_width(r.png, r.info), height = png_get_image_height(r.png, r.info);
    if (width == 0 || height == 0 || width > 65535 || height > 65535) return -1;
    file.width = (int)width;
    file.height = (int)height;
    file.colours = palette_colours(r.png, r.info);
    file.aspect = SCREEN_ASPECT;
    set_transforms(r.png, r.info);
    row.resize(png_get_rowbytes(r.png, r.info));
    const int passes = png_set_interlace_handling(r.png);
    for (int pass = 0; pass < passes; pass++)
        for (png_uint_32 y = 0; y < height; y++) png_read_row(r.png, row.data(), nullptr);
    png_read_end(r.png, r.end);

    png_unknown_chunkp chunks = nullptr;
    const int count = png_get_unknown_chunks(r.png, r.end, &chunks);
    for (int i = 0; i < count; i++)
        if (std::memcmp(chunks[i].name, PNG_INFORMATION_CHUNK, 4) == 0)
            blocks.assign(chunks[i].data, chunks[i].data + chunks[i].size);
    if (blocks.empty()) {
        made_up_record(info, file);
        return 0;
    }
    // The chunk holds the blocks a GIF ends with; read them as a GIF's end, trailer and all.
    blocks.push_back(';');
    FILE* f = fmemopen(blocks.data(), blocks.size(), "rb");
    if (!f) return -1;
    const bool found = find_record_at_end(f, info, holders);
    std::fclose(f);
    if (!found) made_up_record(info, file);
    return 0;
}

int decode_png(FILE* in, RowOutput output, int max_width) {
    PngRead r;
    if (!start_read(r, in)) return -1;
    std::vector<uint8_t> picture;
    std::vector<uint8_t> row;
    std::vector<uint8_t> kept;
    if (setjmp(png_jmpbuf(r.png))) return -1;
    png_read_info(r.png, r.info);
    const int width = (int)png_get_image_width(r.png, r.info), height = (int)png_get_image_height(r.png, r.info);
    if (width <= 0 || height <= 0 || width > 65535 || height > 65535) return -1;
    const PictureKind kind = set_transforms(r.png, r.info);
    const size_t row_bytes = png_get_rowbytes(r.png, r.info);
    const bool interlaced = png_get_interlace_type(r.png, r.info) != PNG_INTERLACE_NONE;
    // An interlaced picture is complete only after its last pass: read it whole first.
    if (interlaced) picture.resize(row_bytes * (size_t)height);
    row.resize(row_bytes);
    kept.resize((size_t)width);

    auto& opts = engine::run_opts;
    if (kind == PICTURE_PALETTE) {
        png_colorp entries = nullptr;
        int count = 0;
        png_get_PLTE(r.png, r.info, &entries, &count);
        if (!opts.keep_colours)
            for (int i = 0; i < count && i < 256; i++) {
                engine::palette.dac[i][0] = (uint8_t)(entries[i].red >> 2);
                engine::palette.dac[i][1] = (uint8_t)(entries[i].green >> 2);
                engine::palette.dac[i][2] = (uint8_t)(entries[i].blue >> 2);
            }
    } else if (!opts.keep_colours) {
        made_palette(kind);
    }
    opts.colour_state = 1;
    opts.keep_colours = false;

    if (interlaced) {
        std::vector<png_bytep> rows((size_t)height);
        for (int y = 0; y < height; y++) rows[(size_t)y] = &picture[(size_t)y * row_bytes];
        png_read_image(r.png, rows.data());
    }
    if (engine::loop.calc_state == engine::CALC_RUNNING) engine::loop.calc_state = engine::CALC_CHANGED;
    const int columns = decode.col_reduction + 1, lines = decode.row_reduction + 1;
    int result = 0;
    for (int y = 0; y < height; y++) {
        if (interlaced) std::memcpy(row.data(), &picture[(size_t)y * row_bytes], row_bytes);
        else png_read_row(r.png, row.data(), nullptr);
        if (y % lines != 0) continue;
        to_indices(kind, row, width);
        int count = 0;
        for (int x = 0; x < width && count < max_width; x += columns) kept[(size_t)count++] = row[(size_t)x];
        const int out = output(decode.row_counter++, kept.data(), count);
        if (out < 0 || (y + 1 < height && engine::input_pending())) {
            result = -1;
            break;
        }
    }
    if (result == 0) png_read_end(r.png, nullptr);
    if (engine::loop.calc_state == engine::CALC_RUNNING)
        engine::loop.calc_state = engine::input_pending() ? engine::CALC_NOT_RESUMABLE : engine::CALC_COMPLETE;
    return result;
}

}  // namespace files
