// Test support: reading and writing whole files, the size a GIF declares, and running the real
// morvalen binary in a folder with its standard error kept.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>

namespace test_support {

inline std::string file_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

inline void put_file(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// Width and height from a GIF's logical screen descriptor.
inline std::pair<int, int> gif_size(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    unsigned char head[10] = {};
    in.read(reinterpret_cast<char*>(head), sizeof head);
    return {head[6] | head[7] << 8, head[8] | head[9] << 8};
}

#ifdef MORVALEN_BINARY
struct RunResult {
    int exit_code;    // -1 when it did not exit normally
    std::string err;  // what it wrote on standard error
};

// Run morvalen in dir with the arguments (a shell word list).
inline RunResult run_morvalen(const std::string& dir, const std::string& args) {
    const std::string cmd = "cd '" + dir + "' && '" MORVALEN_BINARY "' " + args + " 2> err.txt";
    const int status = std::system(cmd.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, file_text(dir + "/err.txt")};
}
#endif

}  // namespace test_support
