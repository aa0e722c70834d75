// Fuzz target: a formula file: its first entry scanned, checked, compiled and run for a small
// image, once in floating point and once in fixed point.
#include <string>

#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 8192) return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string name = fuzz_support::entry_name(text);
    for (const char* arithmetic : {"float=yes", "float=no"}) {
        fuzz_support::reset();
        const std::string path = fuzz_support::write_input(data, size, "in.frm");
        std::vector<std::string> words = {"type=formula", "formulafile=" + path, "formulaname=" + name,
                                          arithmetic};
        for (const std::string& w : fuzz_support::small_run_words()) words.push_back(w);
        words.push_back("video=16x12");
        words.push_back("maxiter=64");
        fuzz_support::run_main_loop(words);
    }
    return 0;
}
