// The packed bitmap (image header, rows bottom-up, blue-green-red) turned into a QImage the
// right way up, and handed to the clipboard with the palette block.
#include "win/qt/clipboard.h"

#include <QByteArray>
#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <cstring>

namespace win::qt {

static uint32_t get_u32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | (uint32_t)p[3] << 24; }

bool put_on_clipboard(const uint8_t* packed, size_t bytes, const uint8_t* palette, size_t palette_bytes) {
    if (bytes < 40) return false;
    const int width = (int)get_u32(packed + 4), height = (int)get_u32(packed + 8);
    const size_t row_bytes = (size_t)width * 3;
    if (width <= 0 || height <= 0 || 40 + row_bytes * (size_t)height > bytes) return false;
    QImage image(width, height, QImage::Format_BGR888);
    if (image.isNull()) return false;
    const uint8_t* rows = packed + 40;
    for (int y = 0; y < height; y++) std::memcpy(image.scanLine(y), rows + (size_t)(height - 1 - y) * row_bytes, row_bytes);
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) return true;  // no clipboard: nothing is placed, nothing said
    auto* data = new QMimeData;
    data->setImageData(image);
    data->setData(PALETTE_MIME_TYPE, QByteArray(reinterpret_cast<const char*>(palette), (qsizetype)palette_bytes));
    clipboard->setMimeData(data);
    return true;
}

}  // namespace win::qt
