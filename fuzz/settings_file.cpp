// Fuzz target: the settings file reader and writer: values found in the text and in the file,
// one value written and read back.
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_support.h"
#include "win/profile.h"
#include "win/window_settings.h"

// Feeds one input to the profile functions twice, as a string in memory and as in.ini in the
// working folder. Lookup results are discarded, so those calls only have to return; the two write
// checks at the end abort when a value does not read back.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 16384) return 0;
    fuzz_support::reset();
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string path = fuzz_support::write_input(data, size, "in.ini");
    // The empty name and the pair differing only in case exercise section matching at its edges.
    static const char* const sections[] = {"Settings", "Window", "", "settings"};
    static const char* const keys[] = {win::KEY_PIXEL_BY_PIXEL, win::KEY_WINDOW_SIZING, "Zoom", "x", ""};
    for (const char* section : sections)
        for (const char* key : keys) {
            std::string value;
            if (win::profile_text_find(text, section, key, &value)) win::profile_leading_int(value.c_str());
            win::read_profile_string(path, section, key, "none");
            win::read_profile_int(path, section, key, 7);
        }
    win::profile_leading_int(text.c_str());
    const std::string written = win::profile_text_write(text, "Settings", "Zoom", "42");
    std::string back;
    if (!win::profile_text_find(written, "Settings", "Zoom", &back) || back != "42") std::abort();
    // A nonzero result from the write skips the comparison. The default -1 differs from 12, so a
    // key that was not stored cannot pass.
    if (win::write_profile_string(path, "Window", "Left", "12") == 0 &&
        win::read_profile_int(path, "Window", "Left", -1) != 12)
        std::abort();
    return 0;
}
