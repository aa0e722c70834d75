// Fuzz target: a parameter file: its entries listed and scanned for, then its first entry run
// as "@file/entry" through the main loop into a small image.
#include <cstdio>
#include <string>

#include "engine/entry_files.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 8192) return 0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (text.find("=/") != std::string::npos || text.find("..") != std::string::npos) return 0;
    fuzz_support::reset();
    const std::string path = fuzz_support::write_input(data, size, "in.par");
    const std::string name = fuzz_support::entry_name(text);
    files::list_entries_with_offsets(path.c_str());
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        files::scan_entry_file(f, name.c_str());
        std::fclose(f);
    }
    fuzz_support::reset();
    std::vector<std::string> words = {"@" + path + "/" + name};
    for (const std::string& w : fuzz_support::small_run_words()) words.push_back(w);
    fuzz_support::run_main_loop(words);
    return 0;
}
