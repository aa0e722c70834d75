// Writing the current image as a PNG stream: an 8-bit palette picture, the parameter entry in
// an iTXt chunk and, after the picture, the information blocks in the private chunk.
#include <png.h>
#include <strings.h>

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/events.h"
#include "engine/front_end.h"
#include "engine/image.h"
#include "engine/loop_state.h"
#include "engine/palette.h"
#include "engine/settings.h"
#include "files/gif_extensions.h"
#include "files/gif_writer.h"
#include "files/parameter_writer.h"
#include "files/png_file.h"

namespace files {

bool has_png_extension(const std::string& name) {
    return name.size() >= 4 && strcasecmp(name.c_str() + name.size() - 4, ".png") == 0;
}

bool has_png_signature(const unsigned char* bytes, size_t count) {
    return count >= 8 && png_sig_cmp(bytes, 0, 8) == 0;
}

// The text of a stream the writers fill, kept in memory.
struct MemoryText {
    char* data = nullptr;
    size_t size = 0;
    FILE* stream = nullptr;
    bool open() { return (stream = open_memstream(&data, &size)) != nullptr; }
    std::string close() {
        if (stream) std::fclose(stream);
        stream = nullptr;
        std::string text = data ? std::string(data, size) : std::string();
        std::free(data);
        data = nullptr;
        return text;
    }
};

std::string png_parameter_entry(const std::string& entry_name) {
    MemoryText text;
    if (!text.open()) return "";
    std::string name = entry_name.empty() ? std::string("image") : entry_name;
    if (name.size() > 18) name.resize(18);
    std::fprintf(text.stream, "%-19s{\n", name.c_str());
    FILE* before = par_writer.out;
    par_writer.out = text.stream;
    const int colours = engine::image.colours > 0 ? engine::image.colours : 256;
    write_parameter_text("y", false, colours);
    par_writer.out = before;
    std::fprintf(text.stream, "  }\n");
    return text.close();
}

namespace {

// libpng reports errors by a jump back to the writer; warnings are dropped (the engine never
// prints).
void png_failed(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void png_warned(png_structp, png_const_charp) {}

// What the writer needs across libpng's jump, set up before the jump point.
struct PngWriteWork {
    std::vector<png_color> palette;
    std::vector<uint8_t> row;
    std::string entry;
    std::string blocks;          // the GIF information blocks of the record
    png_text text{};
    png_unknown_chunk chunk{};
    bool interrupted = false;
};

void fill_palette(PngWriteWork& w) {
    // 6-bit components widened to 8 bits so that 63 becomes 255, as in a GIF.
    auto widen = [](int v) { return (png_byte)((v * 4) | (v / 16)); };
    if (engine::image.colours == 2) {
        w.palette = {{0, 0, 0}, {255, 255, 255}};
        return;
    }
    w.palette.resize(256);
    for (int i = 0; i < 256; i++) {
        const auto& c = engine::palette.dac[i];
        w.palette[(size_t)i] = {widen(c[0] & 63), widen(c[1] & 63), widen(c[2] & 63)};
    }
}

// The image rows, then the information blocks; libpng jumps back here on an error.
int write_stream(FILE* out, PngWriteWork* w) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, png_failed, png_warned);
    if (!png) return GIF_WRITE_ERROR;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return GIF_WRITE_ERROR;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return GIF_WRITE_ERROR;
    }
    const auto& image = engine::image;
    const int width = image.width, height = image.height;
    png_init_io(png, out);
    png_set_IHDR(png, info, (png_uint_32)width, (png_uint_32)height, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, w->palette.data(), (int)w->palette.size());
    png_set_text(png, info, &w->text, 1);
    png_write_info(png, info);

    const int mask = image.colours == 2 ? 1 : 0xFF;
    for (int y = 0; y < height; y++) {
        // The store's rows directly: the low byte of each cell. An interrupted save keeps
        // the rows so far; the rest stay colour 0.
        if (!w->interrupted) {
            const uint16_t* cells = &image.store[(size_t)y * image.stride];
            for (int x = 0; x < width; x++) w->row[(size_t)x] = (uint8_t)(cells[x] & mask);
            if (y + 1 < height && engine::input_pending()) w->interrupted = true;
        } else if (y > 0) {
            std::fill(w->row.begin(), w->row.end(), 0);
        }
        png_write_row(png, w->row.data());
    }

    // The blocks are made once the picture is out: an interrupted save records state 0.
    // They carry no 16-bit potential: a PNG holds the colours alone.
    MemoryText blocks;
    if (!blocks.open()) png_error(png, "no memory");
    auto& options = engine::fractal_opts;
    const bool potential_16bit = options.potential_16bit;
    options.potential_16bit = false;
    const int written = write_extension_blocks(blocks.stream, w->interrupted);
    options.potential_16bit = potential_16bit;
    w->blocks = blocks.close();
    if (written != 0) png_error(png, "no memory");
    std::memcpy(w->chunk.name, PNG_INFORMATION_CHUNK, 5);
    w->chunk.data = reinterpret_cast<png_bytep>(w->blocks.data());
    w->chunk.size = w->blocks.size();
    w->chunk.location = PNG_AFTER_IDAT;
    // The chunk depends on the picture: unsafe to copy, so libpng writes it only when told to.
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_ALWAYS, reinterpret_cast<png_const_bytep>(PNG_INFORMATION_CHUNK), 1);
    png_set_unknown_chunks(png, info, &w->chunk, 1);
    png_set_unknown_chunk_location(png, info, 0, PNG_AFTER_IDAT);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    if (std::fflush(out) != 0) return GIF_WRITE_ERROR;
    return w->interrupted ? GIF_INTERRUPTED : GIF_COMPLETE;
}

}  // namespace

int encode_png(FILE* out, const std::string& entry_name) {
    const auto& image = engine::image;
    if (image.store.empty() || image.width <= 0 || image.height <= 0 ||
        image.store.size() < (size_t)image.stride * image.height)
        return GIF_INTERRUPTED;
    if (engine::run_opts.batch >= engine::BATCH_ON && engine::front_end.discard_input)
        engine::front_end.discard_input();

    PngWriteWork work;
    fill_palette(work);
    work.row.assign((size_t)image.width, 0);
    work.entry = png_parameter_entry(entry_name);
    work.text.compression = PNG_ITXT_COMPRESSION_NONE;
    work.text.key = const_cast<char*>(PNG_PARAMETERS_KEYWORD);
    work.text.text = work.entry.data();
    work.text.itxt_length = work.entry.size();
    work.text.lang = const_cast<char*>("");
    work.text.lang_key = const_cast<char*>("");
    errno = 0;
    return write_stream(out, &work);
}

}  // namespace files
