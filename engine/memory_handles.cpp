// Memory handles: the handle table, allocation in memory or in a scratch file, the moves by
// offset, the bounds checks of the debug value 10000, and the end-of-run report.
#include "engine/memory_handles.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/debug_values.h"
#include "engine/events.h"
#include "engine/loop_state.h"
#include "engine/messages.h"
#include "engine/settings.h"

namespace files {

// Hands out small numbers that stand for blocks of bytes, each kept in heap memory or in an open
// file, so that callers work by offset and never hold a pointer. memory_alloc picks the kind and
// fills a slot in one static table, which has no locking. The three public moves all pass through
// move, which finds the slot, checks the range and then copies or does file transfers.
// memory_release empties the slot, and its number can then be given out again, so a handle must
// not be used after its release.
std::string disk_handle_file;
bool memory_trial_fails = false;

constexpr long MEMORY_LIMIT = 65535;   // requests this large or larger go to disk
constexpr long TRIAL_EXTRA = 8192;     // a memory request must leave this much to spare
constexpr long DISK_PIECE = 2048;      // file transfers go in pieces of this size

// The kind decides which fields count: block for memory, file and path for disk. A slot with these
// default values is a free one.
struct HandleSlot {
    int kind = HANDLE_NONE;
    long size = 0;
    unsigned char* block = nullptr;    // memory
    FILE* file = nullptr;              // disk
    std::string path;                  // disk: the file to delete on release ("" = keep)
};
struct HandleTable {
    HandleSlot slots[MAX_HANDLES];
    int count = 0;
};
static HandleTable handles;

static const char* kind_name(int kind) {
    return kind == HANDLE_MEMORY ? "far" : kind == HANDLE_DISK ? "disk" : "nowhere";
}

static bool valid(int handle) { return handle > 0 && handle < MAX_HANDLES; }

// The scratch file's usual name, "handle.NNN" in the temporary directory.
static std::string usual_file_name(int handle) {
    char name[16];
    std::snprintf(name, sizeof name, "handle.%03d", handle);
    std::string dir = engine::run_opts.temp_dir;
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir + name;
}

// The slot's path comes first because a scratch file may have been given a unique ending. For a
// free handle, or one on a named file, the answer is just the usual name, and no such file need
// exist.
std::string handle_file_name(int handle) {
    if (valid(handle) && handles.slots[handle].kind == HANDLE_DISK && !handles.slots[handle].path.empty())
        return handles.slots[handle].path;
    return usual_file_name(handle);
}

// A scratch file of this process alone: the usual name when no file has it, else the usual
// name with a unique ending. Two runs in one folder would otherwise write into each other's
// store, and a file left by a run that was killed is not ours to overwrite.
static FILE* create_scratch_file(int handle, std::string& path) {
    path = usual_file_name(handle);
    // O_EXCL makes the check for an existing file and the creation one step, so two processes
    // cannot both get the name.
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        // mkostemp writes the real ending over the six X's, so it needs a writable,
        // null-terminated copy. Handle 3 gives a template ending in "handle.003.XXXXXX".
        std::vector<char> unique(path.begin(), path.end());
        for (char c : std::string(".XXXXXX")) unique.push_back(c);
        unique.push_back('\0');
        fd = ::mkostemp(unique.data(), O_CLOEXEC);
        if (fd < 0) return nullptr;
        path = unique.data();
    }
    FILE* f = ::fdopen(fd, "wb+");
    if (f == nullptr) {
        ::close(fd);
        std::remove(path.c_str());
    }
    return f;
}

int handle_kind(int handle) { return valid(handle) ? handles.slots[handle].kind : HANDLE_NONE; }
long handle_size(int handle) { return valid(handle) ? handles.slots[handle].size : 0; }
int handles_in_use() { return handles.count; }

// Only asks whether the bytes could be had just now and gives them straight back. The real
// allocation comes later and can still fail.
static bool trial_allocation(long bytes) {
    if (memory_trial_fails) return false;
    void* p = std::malloc((size_t)bytes);
    std::free(p);
    return p != nullptr;
}

static bool open_disk_slot(HandleSlot& s, int handle, long total) {
    const bool targa = !disk_handle_file.empty();
    std::string path = disk_handle_file;
    // Append mode keeps what a named file already holds and creates the file if it is missing. For
    // a scratch file, path receives the name really used.
    FILE* f = targa ? std::fopen(path.c_str(), "ab+") : create_scratch_file(handle, path);
    if (f == nullptr) return false;
    // Reserve the whole size now so that a full disk shows at allocation.
    bool ok = std::fseek(f, 0, SEEK_SET) == 0 && std::fseek(f, total, SEEK_SET) == 0;
    if (targa) {
        // In append mode each write goes to the end of the file whatever the position, so the file
        // is reopened as "rb+" to let moves write at their offset.
        std::fclose(f);
        f = ok ? std::fopen(path.c_str(), "rb+") : nullptr;
        ok = f != nullptr;
    }
    if (!ok) {
        if (f != nullptr) std::fclose(f);
        // Only a scratch file is deleted on failure; a named file belongs to the caller.
        if (!targa) std::remove(path.c_str());
        return false;
    }
    std::rewind(f);
    s.file = f;
    s.path = targa ? "" : path;
    return true;
}

int memory_alloc(long size, long count, int kind) {
    const int debug = engine::run_opts.debugflag;
    // Multiplied in 64 bits so that the limit test sees the true product: 70000 x 40000 is
    // 2,800,000,000, above 2,147,483,647, and gets 0.
    const long long total64 = (long long)size * count;
    if (total64 <= 0 || total64 > 0x7FFFFFFFLL) return 0;
    const long total = (long)total64;

    if (kind == HANDLE_NONE) {
        char text[160];
        std::snprintf(text, sizeof text,
                      "Allocating %ld Bytes of %s memory failed.\nAlternate disk space is also insufficient. Goodbye",
                      total, kind_name(kind));
        engine::stop_message(0, text);
        // This releases every handle in the table, so the numbers other callers hold are dead
        // afterwards.
        engine::end_of_run();
        return 0;
    }
    int got = HANDLE_DISK;
    // Memory is used only if it was asked for, no debug value forces disk, the total is below the
    // limit and the trial succeeds. 65534 bytes need a trial of 73726; 65535 bytes go to disk.
    if (debug != engine::DEBUG_FORCE_DISK && debug != engine::DEBUG_FORCE_DISK_TOO && kind == HANDLE_MEMORY && total < MEMORY_LIMIT &&
        trial_allocation(total + TRIAL_EXTRA))
        got = HANDLE_MEMORY;

    int handle = 1;
    while (handle < MAX_HANDLES && handles.slots[handle].kind != HANDLE_NONE) handle++;
    if (handle == MAX_HANDLES) return 0;

    HandleSlot& s = handles.slots[handle];
    if (got == HANDLE_MEMORY) {
        s.block = static_cast<unsigned char*>(std::calloc((size_t)total, 1));
        // The trial can pass and this allocation still fail; the request then falls back to disk.
        if (s.block == nullptr) got = HANDLE_DISK;
    }
    if (got == HANDLE_DISK && !open_disk_slot(s, handle, total)) {
        engine::beep();
        return 0;
    }
    // The kind is set only once the storage exists, so a failed request leaves the slot free and
    // the count unchanged.
    s.kind = got;
    s.size = total;
    handles.count++;
    if (debug == engine::DEBUG_CHECK_BOUNDS && got != kind) {
        char text[160];
        std::snprintf(text, sizeof text, "Asked for %s, allocated %lu bytes of %s, handle = %u.", kind_name(kind),
                      (unsigned long)total, kind_name(got), (unsigned)handle);
        engine::stop_message(engine::STOP_COLOUR2 | engine::STOP_NO_BEEP, text);
    }
    return handle;
}

void memory_release(int handle) {
    if (!valid(handle)) return;
    HandleSlot& s = handles.slots[handle];
    if (s.kind == HANDLE_NONE) return;
    if (s.kind == HANDLE_MEMORY) std::free(s.block);
    if (s.kind == HANDLE_DISK) {
        if (s.file != nullptr) std::fclose(s.file);
        if (!s.path.empty()) std::remove(s.path.c_str());
    }
    // Resetting the slot marks it free and drops the old pointers, so a second release of the same
    // handle does nothing.
    s = HandleSlot{};
    handles.count--;
}

bool check_bounds(long start, long length, int handle) {
    const long size = handle_size(handle);
    const char* error = nullptr;
    // The end of the range is tested first, so it decides the message when several faults apply.
    // With size 100, start 90 and length 20, the end is 110 and the move is refused.
    if (start + length > size)
        error = "Memory reference out of bounds.";
    else if (length >= 65536)
        error = "Tried to move > 65,535 bytes.";
    else if (length <= 0)
        error = "Zero or negative length.";
    else if (start < 0)
        error = "Negative offset.";
    if (error == nullptr) return false;
    engine::stop_message(engine::STOP_COLOUR2 | engine::STOP_NO_BEEP, error);
    display_handle(handle);
    return true;
}

void display_handle(int handle) {
    static bool showing = false;  // a cancelled report runs the clean-up, which may report again
    if (showing) return;
    showing = true;
    char text[120];
    std::snprintf(text, sizeof text, "Handle %u, type %s, size %li", (unsigned)handle, kind_name(handle_kind(handle)),
                  handle_size(handle));
    // stop_message also returns -1 in batch mode and when there is no message box, so the other
    // two tests make sure that somebody really cancelled.
    if (engine::stop_message(engine::STOP_CANCEL | engine::STOP_NO_BEEP, text) == -1 &&
        engine::run_opts.batch == engine::BATCH_OFF && engine::front_end.message_box != nullptr)
        engine::end_of_run();
    showing = false;
}

enum MoveKind { MOVE_IN, MOVE_OUT, MOVE_FILL };

static int move(MoveKind how, unsigned char* buffer, int value, long size, long count, long offset, int handle) {
    const bool debug = engine::run_opts.debugflag == engine::DEBUG_CHECK_BOUNDS;
    // The offset counts items, not bytes: size 4, count 10, offset 3 covers bytes 12 to 51.
    const long start = offset * size, length = size * count;
    int result = 0;
    if (!valid(handle) || handles.slots[handle].kind == HANDLE_NONE) {
        display_handle(handle);
        return 0;
    }
    HandleSlot& s = handles.slots[handle];
    // Stricter than the test below: a move of zero bytes, or of 65536 or more, fails here but can
    // pass without the debug value. Return at once, because a cancelled report may have released
    // this handle.
    if (debug && check_bounds(start, length, handle)) return 0;
    // Without the debug checks a move beyond the handle is still refused: it would write
    // outside the block.
    if (start < 0 || length < 0 || start + length > s.size) {
        if (debug) display_handle(handle);
        return 0;
    }
    if (s.kind == HANDLE_MEMORY) {
        if (how == MOVE_IN) std::memcpy(s.block + start, buffer, (size_t)length);
        else if (how == MOVE_OUT) std::memcpy(buffer, s.block + start, (size_t)length);
        else std::memset(s.block + start, value, (size_t)length);
        return 1;
    }
    unsigned char piece[DISK_PIECE];
    if (how == MOVE_FILL) std::memset(piece, value, sizeof piece);
    // C requires a reposition between reading and writing one stream. It also clears an
    // end-of-file mark left by an earlier read.
    std::rewind(s.file);
    result = std::fseek(s.file, start, SEEK_SET) == 0 ? 1 : 0;
    for (long done = 0; result == 1 && done < length;) {
        // 5000 bytes go as 2048, 2048 and 904.
        const size_t n = (size_t)(length - done < DISK_PIECE ? length - done : DISK_PIECE);
        if (how == MOVE_OUT) {
            const size_t got = std::fread(buffer + done, 1, n, s.file);
            if (got != n) {
                // The file may end before its reserved size: the rest reads as zeros.
                if (!std::feof(s.file)) result = 0;
                std::memset(buffer + done + got, 0, n - got);
            }
        } else {
            const unsigned char* from = how == MOVE_IN ? buffer + done : piece;
            if (std::fwrite(from, 1, n, s.file) != n) result = 0;
        }
        done += (long)n;
    }
    std::fflush(s.file);
    // Kept after the last use of the file, since cancelling the report can close it.
    if (result == 0 && debug) display_handle(handle);
    return result;
}

int move_to_memory(const void* buffer, long size, long count, long offset, int handle) {
    // The cast is harmless because MOVE_IN only reads from the buffer.
    return move(MOVE_IN, const_cast<unsigned char*>(static_cast<const unsigned char*>(buffer)), 0, size, count, offset,
                handle);
}
int move_from_memory(void* buffer, long size, long count, long offset, int handle) {
    return move(MOVE_OUT, static_cast<unsigned char*>(buffer), 0, size, count, offset, handle);
}
int set_memory(int value, long size, long count, long offset, int handle) {
    return move(MOVE_FILL, nullptr, value, size, count, offset, handle);
}

int release_all_handles() {
    if (handles.count == 0) return 0;
    // Taken before the loop, as each memory_release lowers the count.
    const int left = handles.count;
    engine::stop_message(0, "Error - not all memory released, I'll get it.");
    for (int h = 1; h < MAX_HANDLES; h++) {
        if (handles.slots[h].kind == HANDLE_NONE) continue;
        char text[80];
        std::snprintf(text, sizeof text, "Memory type %s still allocated.  Handle = %i.",
                      kind_name(handles.slots[h].kind), h);
        engine::stop_message(0, text);
        memory_release(h);
    }
    return left;
}

}  // namespace files
