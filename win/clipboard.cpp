// Copy to ClipBrd. The clipboard gets what the window shows: the display bitmap behind its
// image header, and the live palette beside it.
#include "win/clipboard.h"

#include <cstdlib>

#include "engine/palette.h"
#include "win/packed_bitmap.h"
#include "win/window_ops.h"

namespace win {

// Copies the image in two parts: a heap block with header and packed pixels, made anew for each
// copy, and this palette block, refilled in place. Both go to the window hook in one call.
ClipboardPalette clipboard_palette;

void fill_clipboard_palette() {
    uint8_t* b = clipboard_palette.block;
    put_u16(b, 0x300);
    put_u16(b + 2, 256);
    for (int i = 0; i < 256; i++) {
        // Entry 255 starts at 4 + 4 * 255 = 1024 and ends at 1027, inside the 1032-byte block.
        uint8_t* entry = b + 4 + 4 * i;
        // A 6-bit maximum of 63 becomes 252, so the product fits a byte.
        for (int k = 0; k < 3; k++) entry[k] = (uint8_t)(engine::palette.dac[i][k] * 4);
        entry[3] = 0;
    }
    clipboard_palette.filled = true;
}

static int no_memory() {
    if (window_ops.message) window_ops.message(WINDOW_MESSAGE_NO_MEMORY, "Not Enough Free Memory to Copy to the Clipboard");
    return -1;
}

int copy_to_clipboard() {
    const size_t bytes = IMAGE_HEADER_BYTES + packed_image_size();
    uint8_t* packed = static_cast<uint8_t*>(std::malloc(bytes));
    if (!packed) return no_memory();
    write_image_header(packed);
    copy_packed_bytes(0, bytes - IMAGE_HEADER_BYTES, packed + IMAGE_HEADER_BYTES);
    fill_clipboard_palette();
    // Stays true without a hook, so the copy then returns 0 silently.
    bool placed = true;
    if (window_ops.put_on_clipboard)
        placed = window_ops.put_on_clipboard(packed, bytes, clipboard_palette.block, CLIPBOARD_PALETTE_BYTES);
    // Freed whatever the outcome, so the hook must not keep this pointer.
    std::free(packed);
    return placed ? 0 : no_memory();
}

}  // namespace win
