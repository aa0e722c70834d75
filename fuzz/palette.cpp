// Fuzz target: a palette file loaded into the palette table, and the same text as the value
// of "colors=".
#include <string>

#include "engine/palette_loader.h"
#include "files/options.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 16384) return 0;
    fuzz_support::reset();
    const std::string path = fuzz_support::write_input(data, size, "in.map");
    files::load_palette_file(path);
    fuzz_support::reset();
    const std::string value(reinterpret_cast<const char*>(data), size);
    files::decode_colors_value(value.c_str());
    return 0;
}
