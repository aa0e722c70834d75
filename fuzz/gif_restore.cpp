// Fuzz target: a GIF file restored as the program restores a saved image: its information
// record and extension blocks found, the settings applied, the picture decoded.
#include "files/gif_info_reader.h"
#include "files/gif_reader.h"
#include "files/restore.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::reset(64, 48);
    const std::string path = fuzz_support::write_input(data, size, "in.gif");
    files::FractalInfo info;
    files::InfoHolders holders;
    files::GifFileInfo file;
    if (files::find_information(path, info, holders, file) == 0) {
        files::restore = files::RestoreState{};
        files::restore.image_file = path;
        files::apply_information();
    }
    files::decode = files::DecodeState{};
    files::decode.image_file = path;
    files::decode_image();
    return 0;
}
