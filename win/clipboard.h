// Copy to ClipBrd: the displayed image as a packed bitmap, with the palette block.
#pragma once

#include <cstdint>

namespace win {

constexpr int CLIPBOARD_PALETTE_BYTES = 1032;

// The palette block: version 0x300, 256 entries, then per entry red, green, blue (the palette
// table's 6-bit components times 4) and flags 0. One block, kept for every copy.
struct ClipboardPalette {
    uint8_t block[CLIPBOARD_PALETTE_BYTES] = {};
    bool filled = false;   // a copy has used it
};
extern ClipboardPalette clipboard_palette;

// Fill the palette block from the live palette table.
void fill_clipboard_palette();
// Command 117. 0 placed (or the clipboard is not there: nothing is said), -1 out of memory
// ("Not Enough Free Memory to Copy to the Clipboard", nothing placed).
int copy_to_clipboard();

}  // namespace win
