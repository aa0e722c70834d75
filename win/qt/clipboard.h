// The clipboard on Qt: the packed bitmap becomes the clipboard's image; the palette block
// travels beside it under its own format.
#pragma once

#include <cstddef>
#include <cstdint>

namespace win::qt {

// The clipboard format of the palette block (1032 bytes: version, count, 256 x RGB + flags).
constexpr const char* PALETTE_MIME_TYPE = "application/x-tellorin-palette";

// window_ops.put_on_clipboard: false when the image could not be allocated.
bool put_on_clipboard(const uint8_t* packed, size_t bytes, const uint8_t* palette, size_t palette_bytes);

}  // namespace win::qt
