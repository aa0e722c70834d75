// The bitmap file writer. The file is built in a temporary file and renamed over the target
// only when every byte is written, so a failed or cancelled save leaves what was there.
#include "win/bmp_export.h"

#include <cstdio>
#include <cstring>

#include "engine/events.h"
#include "engine/safe_write.h"
#include "win/packed_bitmap.h"
#include "win/progress_box.h"
#include "win/window_ops.h"

namespace win {

void write_bmp_headers(uint8_t out[BMP_HEADER_BYTES]) {
    const uint32_t image_size = (uint32_t)packed_image_size();
    std::memset(out, 0, BMP_FILE_HEADER_BYTES);
    put_u16(out + 0, 0x4D42);  // "BM"
    put_u32(out + 2, BMP_HEADER_BYTES + image_size);
    put_u32(out + 10, BMP_HEADER_BYTES);
    write_image_header(out + BMP_FILE_HEADER_BYTES);
}

// A failed or cancelled save: nothing stays behind, the box closes, the user is told.
static int give_up(files::SafeFile& file, int kind, const char* text) {
    files::safe_abandon(file);
    close_progress_box();
    if (window_ops.message) window_ops.message(kind, text);
    return -1;
}

static int io_error(files::SafeFile& file, const std::string& file_name) {
    char text[4200];
    std::snprintf(text, sizeof text, "File I/O error while saving %s.", file_name.c_str());
    return give_up(file, WINDOW_MESSAGE_FILE_ERROR, text);
}

int export_bmp(const std::string& file_name) {
    const size_t image_size = packed_image_size();
    const size_t file_size = BMP_HEADER_BYTES + image_size;
    // Sizes beyond what the header's 32-bit fields hold cannot be written as this format.
    files::SafeFile file;
    if (file_size > 0xFFFFFFFFu || files::safe_open(file, file_name) != 0) return io_error(file, file_name);

    uint8_t chunk[BMP_CHUNK_BYTES];
    write_bmp_headers(chunk);
    size_t written = std::fwrite(chunk, 1, BMP_HEADER_BYTES, file.stream);
    update_progress((long)file_size, (long)written);
    engine::poll_events(false);
    if (written < (size_t)BMP_HEADER_BYTES) return io_error(file, file_name);

    size_t offset = 0;
    while (image_size - offset > (size_t)BMP_CHUNK_BYTES) {
        copy_packed_bytes(offset, BMP_CHUNK_BYTES, chunk);
        if (std::fwrite(chunk, 1, BMP_CHUNK_BYTES, file.stream) != (size_t)BMP_CHUNK_BYTES)
            return io_error(file, file_name);
        offset += BMP_CHUNK_BYTES;
        written += BMP_CHUNK_BYTES;
        update_progress((long)file_size, (long)written);
        engine::poll_events(false);
        if (progress_cancel_requested()) return give_up(file, WINDOW_MESSAGE_SAVE_CANCELLED, "File save cancelled.");
    }
    const size_t rest = image_size - offset;
    copy_packed_bytes(offset, rest, chunk);
    written += std::fwrite(chunk, 1, rest, file.stream);
    if (written != file_size || files::safe_commit(file) != 0) return io_error(file, file_name);
    update_progress((long)file_size, (long)file_size);
    close_progress_box();
    return 0;
}

}  // namespace win
