// The GIF LZW coder: a hashed string table of 16384 slots, codes of 3..12 bits packed low bit
// first into 254-byte data sub-blocks, and a clear code whenever the 4096 codes are used.
#include "files/lzw_encode.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/events.h"
#include "engine/image.h"
#include "engine/disk_video.h"

namespace files {

constexpr int MAX_BITS = 12;
constexpr int TABLE_BITS = 14;      // 16384 slots for at most 4096 strings: short probes
constexpr uint32_t EMPTY = 0;     // no entry is 0: every code made is above the end code
constexpr int CODE_LIMIT = 1 << MAX_BITS;
constexpr int BLOCK_BYTES = 254;

struct LzwCoder {
    FILE* out = nullptr;
    int start_bits = 9;
    int bits = 9;                   // width of the next code
    int max_code = 511;             // largest code of that width
    int clear_code = 256;
    int end_code = 257;
    int free_code = 258;            // next string-table code
    bool clear_pending = false;     // a clear was output: the width returns to the start
    uint32_t accum = 0;             // bits not yet written, low bit first
    int accum_bits = 0;
    uint8_t block[BLOCK_BYTES];
    int block_count = 0;
    bool write_error = false;
    // Per slot the string (pixel << 12 | prefix code) in the high 20 bits and its code in the
    // low 12, EMPTY when free. The table is only a lookup: any layout gives the same codes.
    std::vector<uint32_t> table;
};

static void flush_block(LzwCoder& z) {
    if (z.block_count == 0) return;
    if (!z.write_error && (std::fputc(z.block_count, z.out) == EOF ||
                           std::fwrite(z.block, 1, (size_t)z.block_count, z.out) != (size_t)z.block_count))
        z.write_error = true;
    z.block_count = 0;
}

static void put_byte(LzwCoder& z, int byte) {
    z.block[z.block_count++] = (uint8_t)byte;
    if (z.block_count >= BLOCK_BYTES) flush_block(z);
}

static void output(LzwCoder& z, int code) {
    z.accum |= (uint32_t)code << z.accum_bits;
    z.accum_bits += z.bits;
    while (z.accum_bits >= 8) {
        put_byte(z, (int)(z.accum & 0xFF));
        z.accum >>= 8;
        z.accum_bits -= 8;
    }
    // The decoder widens its codes when its table passes the width, one code after ours.
    if (z.clear_pending) {
        z.bits = z.start_bits;
        z.max_code = (1 << z.bits) - 1;
        z.clear_pending = false;
    } else if (z.free_code > z.max_code) {
        z.bits++;
        z.max_code = z.bits == MAX_BITS ? CODE_LIMIT : (1 << z.bits) - 1;
    }
    if (code == z.end_code) {
        if (z.accum_bits > 0) put_byte(z, (int)(z.accum & 0xFF));
        z.accum = 0;
        z.accum_bits = 0;
        flush_block(z);
    }
}

static void clear_table(LzwCoder& z) {
    std::fill(z.table.begin(), z.table.end(), EMPTY);
    z.free_code = z.clear_code + 2;
    z.clear_pending = true;
    output(z, z.clear_code);
}

// Add pixel c to the current string; when the longer string is not in the table, the
// string's code goes out, the longer string gets the next code and c starts the next one.
static inline void add_pixel(LzwCoder& z, int& current, int c) {
    const uint32_t key = (uint32_t)c << MAX_BITS | (uint32_t)current;
    constexpr uint32_t mask = (1u << TABLE_BITS) - 1;
    // Successive codes of one pixel sit in successive slots (near in the cache); the pixels'
    // ranges are spread over the table.
    uint32_t slot = ((uint32_t)current + (uint32_t)c * 2531u) & mask;
    for (;; slot = (slot + 1) & mask) {
        const uint32_t entry = z.table[slot];
        if (entry == EMPTY) break;
        if (entry >> MAX_BITS == key) {
            current = (int)(entry & (CODE_LIMIT - 1));
            return;
        }
    }
    output(z, current);
    current = c;
    if (z.free_code < CODE_LIMIT) {
        z.table[slot] = key << MAX_BITS | (uint32_t)z.free_code++;
    } else {
        clear_table(z);
    }
}

int lzw_encode(FILE* out, int start_bits, bool sixteen_bit) {
    LzwCoder z;
    z.out = out;
    z.start_bits = z.bits = start_bits;
    z.max_code = (1 << z.bits) - 1;
    z.clear_code = 1 << (start_bits - 1);
    z.end_code = z.clear_code + 1;
    z.free_code = z.clear_code + 2;
    z.table.assign((size_t)1 << TABLE_BITS, EMPTY);
    // Pixel values must stay literal codes: below the clear code.
    const int pixel_mask = z.clear_code - 1;

    const int width = engine::image.width, height = engine::image.height;
    bool interrupted = false;
    int current = engine::get_pixel(0, 0) & pixel_mask;
    output(z, z.clear_code);
    for (int y = 0; y < height && !z.write_error; y++) {
        // The store's rows directly: the low byte of each cell, as get_pixel reads it.
        const uint16_t* row = &engine::image.store[(size_t)y * engine::image.stride];
        for (int x = y == 0 ? 1 : 0; x < width; x++) add_pixel(z, current, row[x] & 0xFF & pixel_mask);
        // With 16-bit potential each row goes on with the potential's fraction bytes.
        if (sixteen_bit)
            for (int x = 0; x < width; x++) add_pixel(z, current, read_disk(x, y + height) & pixel_mask);
        if (y + 1 < height && engine::input_pending()) {
            interrupted = true;
            break;
        }
    }
    output(z, current);
    output(z, z.end_code);
    if (z.write_error) return LZW_WRITE_ERROR;
    return interrupted ? LZW_INTERRUPTED : LZW_COMPLETE;
}

}  // namespace files
