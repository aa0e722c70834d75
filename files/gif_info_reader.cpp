// Finding the information record: at its usual place just before the trailer, else by a
// backward scan of the file's end; then the walk over the extension blocks before it.
#include "files/gif_info_reader.h"

#include "files/png_file.h"

#include <cstdio>
#include <cstring>

namespace files {


namespace {

// Sub-blocks up to the zero length byte; bytes beyond `limit` are read and dropped.
void read_sub_blocks(FILE* f, std::vector<unsigned char>& out, size_t limit) {
    out.clear();
    for (int n; (n = std::fgetc(f)) > 0;) {
        for (int i = 0; i < n; i++) {
            int b = std::fgetc(f);
            if (b == EOF) return;
            if (out.size() < limit) out.push_back((unsigned char)b);
        }
    }
}

bool is_record_start(const unsigned char* p) { return std::memcmp(p, "Fractal", 8) == 0; }

// The record read from `offset` bytes before the end; false when it is not there.
bool record_at_end(FILE* f, long offset, FractalInfo& info) {
    unsigned char bytes[FRACTAL_INFO_SIZE] = {};
    if (std::fseek(f, -offset, SEEK_END) != 0) return false;
    if (std::fread(bytes, 1, FRACTAL_INFO_SIZE, f) < 8 || !is_record_start(bytes)) return false;
    unpack_information_record(bytes, info);
    return true;
}

// The backward scan: ten windows of 100 positions each, 180 to 1080 bytes from the end.
bool scan_for_record(FILE* f, FractalInfo& info, long* record_offset) {
    for (long back = 180; back <= 1080; back += 100) {
        unsigned char window[110];
        if (std::fseek(f, -back, SEEK_END) != 0) continue;
        size_t got = std::fread(window, 1, sizeof window, f);
        for (size_t i = 0; i < 100 && i + 8 <= got; i++) {
            if (!is_record_start(window + i)) continue;
            long at = -back + (long)i;
            if (record_at_end(f, -at, info)) {
                std::fseek(f, at, SEEK_END);
                *record_offset = std::ftell(f);
                return true;
            }
        }
    }
    return false;
}

}  // namespace

void made_up_record(FractalInfo& info, const GifFileInfo& file) {
    std::memset(&info, 0, sizeof info);
    std::memcpy(info.info_id, "GIFFILE", 8);
    info.iterations = 150;
    info.iterations32 = 150;
    info.fractal_type = 7;  // plasma
    info.xmin = -1, info.xmax = 1, info.ymin = -1, info.ymax = 1;
    info.x3rd = -1, info.y3rd = -1;
    info.videomodeax = info.videomodebx = info.videomodecx = info.videomodedx = 255;
    info.xdots = (int16_t)file.width;
    info.ydots = (int16_t)file.height;
    info.colors = (int16_t)file.colours;
    info.version = 0;
}

namespace {

// The blocks "morvalen001" .. "morvalen006", walked from block 001 back to the first block.
void walk_blocks(FILE* f, long record_offset, FractalInfo& info, InfoHolders& h) {
    if (std::fseek(f, record_offset - 15, SEEK_SET) != 0) return;
    int seen_001 = 0;
    for (;;) {
        unsigned char head[14];
        if (std::fread(head, 1, 14, f) != 14 || head[0] != 0x21 || std::memcmp(head + 3, "morvalen", 8) != 0) return;
        const char digits[4] = {(char)head[11], (char)head[12], (char)head[13], 0};
        int number = std::atoi(digits);
        std::vector<unsigned char> data;
        switch (number) {
        case 1: {
            if (++seen_001 > 1) return;
            read_sub_blocks(f, data, FRACTAL_INFO_SIZE);
            unsigned char bytes[FRACTAL_INFO_SIZE] = {};
            if (!data.empty()) std::memcpy(bytes, data.data(), data.size());
            unpack_information_record(bytes, info);
            // Back to the first block: block 001 is the last one and the record knows them all.
            long first = std::ftell(f) - info.tot_extend_len;
            if (info.tot_extend_len <= 0 || first < 0 || std::fseek(f, first, SEEK_SET) != 0) return;
            break;
        }
        case 2:
            read_sub_blocks(f, h.resume, (size_t)1 << 30);
            h.resume_found = true;
            break;
        case 3:
            read_sub_blocks(f, data, sizeof h.item);
            if (!data.empty()) std::memcpy(h.item, data.data(), data.size());
            if (data.size() <= 65) {
                // An older, shorter block: the formula values it lacks.
                const int16_t older[7] = {1, 1, 1, 0, 1, 0, 0};
                std::memcpy(h.item + 40, older, sizeof older);
            }
            h.item_found = true;
            break;
        case 4:
            read_sub_blocks(f, data, (size_t)1 << 20);
            h.ranges.clear();
            for (size_t i = 0; i + 1 < data.size(); i += 2) h.ranges.push_back((int16_t)(data[i] | (data[i + 1] << 8)));
            h.ranges_found = true;
            break;
        case 5:
            read_sub_blocks(f, h.big_numbers, (size_t)1 << 20);
            h.big_found = true;
            break;
        case 6:
            read_sub_blocks(f, h.evolver, 200);
            h.evolver_found = true;
            break;
        default:
            read_sub_blocks(f, data, 0);
            break;
        }
    }
}

}  // namespace

bool find_record_at_end(FILE* f, FractalInfo& info, InfoHolders& holders) {
    long record_offset = -1;
    if (record_at_end(f, FRACTAL_INFO_SIZE + 3, info)) {
        std::fseek(f, -(FRACTAL_INFO_SIZE + 3), SEEK_END);
        record_offset = std::ftell(f);
    } else if (!scan_for_record(f, info, &record_offset)) {
        return false;
    }
    if (info.version >= 4) walk_blocks(f, record_offset, info, holders);
    return true;
}

int find_information(const std::string& file_name, FractalInfo& info, InfoHolders& holders, GifFileInfo& file) {
    holders = InfoHolders{};
    FILE* f = std::fopen(file_name.c_str(), "rb");
    if (!f) return -1;
    unsigned char header[13];
    const size_t got = std::fread(header, 1, 13, f);
    if (has_png_signature(header, got)) {
        // A PNG carries the same blocks in a chunk of its own.
        std::rewind(f);
        const int result = find_png_information(f, info, holders, file);
        std::fclose(f);
        return result;
    }
    if (got != 13 || std::memcmp(header, "GIF", 3) != 0) {
        std::fclose(f);
        return -1;
    }
    file.width = header[6] | (header[7] << 8);
    file.height = header[8] | (header[9] << 8);
    file.colours = 2 << (header[10] & 7);
    if (header[12] != 0) {
        file.aspect = 64.0 / (header[12] + 15) * file.height / (file.width ? file.width : 1);
        if (file.aspect > SCREEN_ASPECT - 0.03 && file.aspect < SCREEN_ASPECT + 0.03) file.aspect = SCREEN_ASPECT;
    } else if (file.height * 4 == file.width * 3) {
        file.aspect = SCREEN_ASPECT;
    }

    if (!find_record_at_end(f, info, holders)) {
        made_up_record(info, file);
        std::fclose(f);
        return 0;
    }
    std::fclose(f);
    file.aspect = SCREEN_ASPECT;  // records of version 5 and later give their own
    return 0;
}

}  // namespace files
