// The blocks a saved GIF carries after its image data: each an application extension
// "morvalenNNN" with its data in sub-blocks, the information record (block 001) last.
#include "files/gif_extensions.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/big_numbers.h"
#include "engine/loop_state.h"
#include "engine/resume.h"
#include "engine/settings.h"
#include "files/fractal_info.h"
#include "files/restore.h"

namespace files {

// Writes the chain of extension blocks and keeps their combined length. write_extension_blocks
// fills the record first, then sends each block that applies through put_extension_block while
// adding its extension_block_length to a total. That total goes into the record, which is packed
// and written at the end, where the reader looks for it and steps back by the total to the first
// block.
int extension_block_length(int n) { return n + (n + 254) / 255 + 15; }

// Fourteen header bytes, one length byte per sub-block and a closing zero must agree with
// extension_block_length: 66 data bytes take 14 + 1 + 66 + 1 = 82.
int put_extension_block(FILE* out, int number, int length, const void* data) {
    char id[12];
    std::snprintf(id, sizeof id, "morvalen%03u", (unsigned)number % 1000);
    bool ok = std::fputc(0x21, out) != EOF && std::fputc(0xFF, out) != EOF && std::fputc(11, out) != EOF &&
              std::fwrite(id, 1, 11, out) == 11;
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    for (int done = 0; ok && done < length;) {
        int n = length - done < 255 ? length - done : 255;
        ok = std::fputc(n, out) != EOF && std::fwrite(bytes + done, 1, (size_t)n, out) == (size_t)n;
        done += n;
    }
    ok = ok && std::fputc(0, out) != EOF;
    return ok ? 1 : 0;
}

int write_extension_blocks(FILE* out, bool interrupted) {
    FractalInfo info;
    fill_information_record(info);
    if (interrupted) info.calc_status = 0;
    int total = 0;
    bool ok = true;

    std::vector<unsigned char> resume_data;
    if (engine::loop.calc_state == engine::CALC_RESUMABLE && engine::resume_copy_out(resume_data) == 0) {
        int n = (int)resume_data.size();
        ok = ok && put_extension_block(out, 2, n, resume_data.data());
        total += extension_block_length(n);
    }
    unsigned char item[66];
    if (fill_item_record(item)) {
        ok = ok && put_extension_block(out, 3, (int)sizeof item, item);
        total += extension_block_length((int)sizeof item);
    }

    // The saved big floats (corners, parameters and the rest), as the work area holds them.
    if (engine::big_on()) {
        const int n = engine::BIG_SAVED_COUNT * (engine::big.bf_length + 2);
        ok = ok && put_extension_block(out, 5, n, engine::saved_bf(0));
        total += extension_block_length(n);
    }

    const std::vector<int>& ranges = engine::fractal_opts.ranges;
    if (engine::fractal_opts.display3d == 0 && !ranges.empty()) {
        std::vector<unsigned char> bytes;
        // Each entry goes out low byte first, so 300 becomes 0x2C, 0x01; the reader rebuilds
        // signed 16-bit entries from these pairs.
        for (int v : ranges) bytes.push_back((unsigned char)(v & 0xFF)), bytes.push_back((unsigned char)((v >> 8) & 0xFF));
        ok = ok && put_extension_block(out, 4, (int)bytes.size(), bytes.data());
        total += extension_block_length((int)bytes.size());
    }

    // A restored evolution record whose mode is on goes back out, with its reserved bytes.
    const std::vector<unsigned char>& evolver = restore.evolver;
    if (evolver.size() >= 2 && (evolver[0] & 1)) {
        // At most 200 bytes are copied and the rest of the 208 stay zero; the reader keeps the
        // first 200.
        std::vector<unsigned char> block(208, 0);
        std::memcpy(block.data(), evolver.data(), std::min<size_t>(evolver.size(), 200));
        ok = ok && put_extension_block(out, 6, (int)block.size(), block.data());
        total += extension_block_length((int)block.size());
    }

    // Block 001 counts itself, since the reader subtracts the total from the position just after
    // this block. The total must be stored before packing, or the packed bytes would carry a
    // length of 0.
    total += extension_block_length(FRACTAL_INFO_SIZE);
    info.tot_extend_len = total;
    unsigned char packed[FRACTAL_INFO_SIZE];
    pack_information_record(info, packed);
    ok = ok && put_extension_block(out, 1, FRACTAL_INFO_SIZE, packed);
    return ok ? 0 : -1;
}

}  // namespace files
