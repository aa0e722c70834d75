// Fuzz target: command words through the whole batch run: the words of the input (at most
// 32) then the words that keep the image small, rendered and saved into the working folder.
#include <string>

#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 2048) return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    // Values that name places outside the working folder are left out: the run would write there.
    if (text.find("=/") != std::string::npos || text.find("..") != std::string::npos ||
        text.find("@/") != std::string::npos)
        return 0;
    fuzz_support::reset();
    std::vector<std::string> words = fuzz_support::split_words(text, 32);
    for (const std::string& w : fuzz_support::small_run_words()) words.push_back(w);
    fuzz_support::run_main_loop(words);
    return 0;
}
