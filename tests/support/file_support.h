// Test support: reading and writing whole files, the size a GIF declares, and running the real
// morvalen binary in a folder with its standard error kept.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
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

// Start morvalen on a slow 100 x 75 render (one thread) saving to `name` in dir and stop it with SIGTERM
// part-way; on a machine too busy to have begun the image by then, try again later. The
// exit status (1 when it kept the unfinished image), -1 when it did not exit normally.
inline int stop_slow_render(const std::string& dir, const std::string& name) {
    int code = -1;
    for (int wait_ms = 300; wait_ms <= 4800; wait_ms *= 2) {
        std::remove((dir + "/" + name).c_str());
        const pid_t pid = fork();
        if (pid < 0) return -1;
        if (pid == 0) {
            if (chdir(dir.c_str()) != 0) _exit(99);
            const std::string save = "savename=" + name;
            // On one thread: on every core the render may be over before the signal.
            execl(MORVALEN_BINARY, "morvalen", "batch=yes", "video=100x75", "maxiter=300000", "passes=1", "threads=1",
                  save.c_str(), (char*)nullptr);
            _exit(98);
        }
        usleep((useconds_t)wait_ms * 1000);
        kill(pid, SIGTERM);
        int status = 0;
        if (waitpid(pid, &status, 0) != pid) return -1;
        // A signal that came before morvalen set its handler (a slow start on a busy machine)
        // ends the process outright: try again with a longer wait, as for a stop too early to
        // have saved anything.
        if (WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) continue;
        code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        if (code != 1 || std::ifstream(dir + "/" + name).good()) break;
    }
    return code;
}
#endif

}  // namespace test_support
