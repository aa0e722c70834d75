// Fuzz target: option arguments and option files in each mode. The first byte chooses the
// mode; every line is one argument, then the whole text is read as an option file.
#include <cstdio>
#include <string>
#include <vector>

#include "files/options.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1 || size > 4096) return 0;
    const int mode = data[0] % 4;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    // Values that name places outside the working folder are left out: the target would
    // write there.
    if (text.find("=/") != std::string::npos || text.find("..") != std::string::npos) return 0;
    fuzz_support::reset();
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::vector<char> argument(text.begin() + (long)start, text.begin() + (long)end);
        argument.push_back('\0');
        files::interpret_argument(argument.data(), mode);
        start = end + 1;
    }
    fuzz_support::reset();
    if (FILE* f = fmemopen(const_cast<char*>(text.data()), text.empty() ? 1 : text.size(), "r")) {
        if (text.empty()) std::fgetc(f);
        files::read_option_file(f, mode);  // it closes the file
    }
    return 0;
}
