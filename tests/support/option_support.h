// Test support for the option language: arguments interpreted from plain strings, and the
// stop messages a front end would have shown.
#pragma once

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "files/options.h"

namespace test_support {

// The stop messages shown through capture_stop_message, in order.
inline std::vector<std::string> shown;
inline int capture_stop_message(int, const char* text) {
    shown.emplace_back(text);
    return 0;
}

// interpret_argument on a copy of the argument (it lower-cases in place).
inline int interpret(const std::string& argument, int mode = files::MODE_COMMAND_LINE) {
    std::vector<char> text(argument.begin(), argument.end());
    text.push_back('\0');
    return files::interpret_argument(text.data(), mode);
}

// A stream over the given bytes, as the file readers get it.
inline FILE* memory_file(const std::string& bytes) {
    FILE* f = std::tmpfile();
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::rewind(f);
    return f;
}

inline void write_file(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

}  // namespace test_support
