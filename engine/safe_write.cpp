// Safe writing of a user's file: a uniquely named temporary file beside the target, renamed
// over it when complete, and the list of open temporary files that signal handlers clear.
#include "engine/safe_write.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace files {

namespace {

// Open temporary files, by name. A slot's name is complete before it is marked used. A slot
// is released after its rename (the name is then gone, and unique, so a late removal finds
// nothing) and before a deliberate removal.
constexpr int TEMPORARY_SLOTS = 16;
constexpr size_t TEMPORARY_NAME_SIZE = 4096;
struct TemporarySlot {
    char name[TEMPORARY_NAME_SIZE];
    volatile std::sig_atomic_t used;
};
TemporarySlot temporaries[TEMPORARY_SLOTS];
bool cleanup_at_exit = false;

int register_temporary(const std::string& name) {
    if (name.size() >= TEMPORARY_NAME_SIZE) return -1;
    for (int i = 0; i < TEMPORARY_SLOTS; i++) {
        if (temporaries[i].used) continue;
        std::memcpy(temporaries[i].name, name.c_str(), name.size() + 1);
        std::atomic_signal_fence(std::memory_order_seq_cst);
        temporaries[i].used = 1;
        return i;
    }
    return -1;  // more files open at once than slots: written safely, only not cleared by a signal
}

void release_temporary(SafeFile& f) {
    if (f.slot >= 0) temporaries[f.slot].used = 0;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    f.slot = -1;
}

// Letters for the unique part of a temporary name, from the process, the clock and a count.
std::string unique_suffix() {
    static uint64_t count = 0;
    uint64_t v = ((uint64_t)getpid() << 32) ^ (uint64_t)std::time(nullptr) ^ (++count * 0x9E3779B97F4A7C15ull);
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    v ^= (uint64_t)now.tv_nsec * 0xBF58476D1CE4E5B9ull;
    v ^= v >> 31;
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string s;
    for (int i = 0; i < 8; i++, v /= 36) s += letters[v % 36];
    return s;
}

// The temporary file's name: hidden, beside the target, and saying which file it is for.
std::string temporary_name(const std::string& target) {
    const size_t slash = target.find_last_of('/');
    const std::string dir = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    if (base.size() > 100) base.resize(100);  // room for the suffix within a name's length limit
    return dir + "." + base + "." + unique_suffix() + ".tmp";
}

// Holds back SIGINT and SIGTERM while a temporary file's name and its slot change together,
// so that a handler clearing the slots never finds a file that is not in its slot yet (or a
// slot whose file is already gone).
struct SignalHold {
    sigset_t kept;
    SignalHold() {
        sigset_t held;
        sigemptyset(&held);
        sigaddset(&held, SIGINT);
        sigaddset(&held, SIGTERM);
        pthread_sigmask(SIG_BLOCK, &held, &kept);
    }
    ~SignalHold() { pthread_sigmask(SIG_SETMASK, &kept, nullptr); }
};

// The rename is on disk only when the directory is: done where the system allows it.
void sync_directory_of(const std::string& target) {
    const size_t slash = target.find_last_of('/');
    const std::string dir = slash == std::string::npos ? "." : target.substr(0, slash + 1);
    const int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

}  // namespace

int safe_open(SafeFile& f, const std::string& target) {
    if (!cleanup_at_exit) {
        std::atexit(remove_open_temporaries);
        cleanup_at_exit = true;
    }
    f = SafeFile{};
    f.target = target;
    if (target.empty() || target.back() == '/') {
        errno = EISDIR;
        return -1;
    }
    for (int attempt = 0; attempt < 100; attempt++) {
        const std::string name = temporary_name(target);
        SignalHold hold;
        // Exclusive creation: an existing file or symlink of that name is never opened.
        const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return -1;
        }
        f.temporary = name;
        f.slot = register_temporary(name);
        f.stream = fdopen(fd, "wb");
        if (f.stream == nullptr) {
            const int err = errno;
            close(fd);
            safe_abandon(f);
            errno = err;
            return -1;
        }
        return 0;
    }
    errno = EEXIST;
    return -1;
}

// Flush the temporary file to disk and close it; a replaced file's permissions carry over.
static int finish_temporary(SafeFile& f) {
    int err = 0;
    if (std::fflush(f.stream) != 0 || std::ferror(f.stream)) err = errno ? errno : EIO;
    // On disk before it takes the name: a crash leaves the old file or the new, never half.
    if (err == 0 && fsync(fileno(f.stream)) != 0 && errno != EINVAL) err = errno;
    struct stat old{};
    if (err == 0 && stat(f.target.c_str(), &old) == 0 && S_ISREG(old.st_mode))
        fchmod(fileno(f.stream), old.st_mode & 07777);
    if (std::fclose(f.stream) != 0 && err == 0) err = errno ? errno : EIO;
    f.stream = nullptr;
    errno = err;
    return err == 0 ? 0 : -1;
}

// Give the temporary file the target's name without replacing a file that has it: where the
// file system cannot rename that way, a hard link does the same; where it has neither, the
// check and the rename are two steps.
static int place_without_replacing(const SafeFile& f) {
    if (renameat2(AT_FDCWD, f.temporary.c_str(), AT_FDCWD, f.target.c_str(), RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return -1;
    if (link(f.temporary.c_str(), f.target.c_str()) == 0) {
        unlink(f.temporary.c_str());
        return 0;
    }
    if (errno != EPERM && errno != ENOTSUP && errno != EOPNOTSUPP) return -1;
    struct stat st{};
    if (lstat(f.target.c_str(), &st) == 0) {
        errno = EEXIST;
        return -1;
    }
    return std::rename(f.temporary.c_str(), f.target.c_str());
}

int safe_commit(SafeFile& f, bool keep_existing) {
    if (f.temporary.empty()) {
        errno = EBADF;
        return -1;
    }
    if (f.stream != nullptr && finish_temporary(f) != 0) {
        const int err = errno;
        safe_abandon(f);
        errno = err;
        return -1;
    }
    SignalHold hold;
    const int placed = keep_existing ? place_without_replacing(f) : std::rename(f.temporary.c_str(), f.target.c_str());
    if (placed != 0) {
        const int err = errno;
        if (err != EEXIST || !keep_existing) safe_abandon(f);  // a taken name: the file waits for another
        errno = err;
        return -1;
    }
    release_temporary(f);
    sync_directory_of(f.target);
    f.temporary.clear();
    return 0;
}

void safe_abandon(SafeFile& f) {
    if (f.stream != nullptr) std::fclose(f.stream);
    f.stream = nullptr;
    SignalHold hold;
    release_temporary(f);
    if (!f.temporary.empty()) unlink(f.temporary.c_str());
    f.temporary.clear();
}

void remove_open_temporaries() {
    for (int i = 0; i < TEMPORARY_SLOTS; i++) {
        if (!temporaries[i].used) continue;
        temporaries[i].used = 0;
        unlink(temporaries[i].name);
    }
}

}  // namespace files
