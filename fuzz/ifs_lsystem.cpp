// Fuzz target: an IFS or L-system file (the first byte chooses): its first entry loaded and
// drawn into a small image, with few iterations so that the point count stays small.
#include <string>

#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 8192) return 0;
    const bool ifs = data[0] % 2 == 0;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::string name = fuzz_support::entry_name(text);
    fuzz_support::reset();
    const std::string path = fuzz_support::write_input(data + 1, size - 1, ifs ? "in.ifs" : "in.l");
    std::vector<std::string> words;
    if (ifs)
        words = {"type=ifs", "ifsfile=" + path, "ifs=" + name};
    else
        words = {"type=lsystem", "lfile=" + path, "lname=" + name, "params=" + std::to_string(data[0] % 8)};
    for (const std::string& w : fuzz_support::small_run_words()) words.push_back(w);
    words.push_back("maxiter=200");
    fuzz_support::run_main_loop(words);
    return 0;
}
