// Memory handles: numbered blocks 1..255 that live in memory or in a scratch file, reached
// only through the move operations by offset. Handle 0 means failure.
#pragma once

#include <cstdint>
#include <string>

namespace files {

// Where a handle's bytes live.
enum HandleKind : int {
    HANDLE_NONE = 0,
    HANDLE_MEMORY = 2,
    HANDLE_DISK = 5,
};

constexpr int MAX_HANDLES = 256;            // slot 0 is never used

// Reserve size x count bytes of the preferred kind; 0 on failure.
int memory_alloc(long size, long count, int kind);
void memory_release(int handle);
// 1 done, 0 failed. The byte offset in the handle is offset x size, the length size x count.
int move_to_memory(const void* buffer, long size, long count, long offset, int handle);
int move_from_memory(void* buffer, long size, long count, long offset, int handle);
int set_memory(int value, long size, long count, long offset, int handle);
// True when the move is out of the handle's bounds (the message has been shown).
bool check_bounds(long start, long length, int handle);
// The diagnostic message for one handle.
void display_handle(int handle);

// The kind of a handle (HANDLE_NONE for a free one), its size, the count in use.
int handle_kind(int handle);
long handle_size(int handle);
int handles_in_use();
// The scratch file of a disk handle.
std::string handle_file_name(int handle);
// End-of-run clean-up: reports and releases every handle still allocated. Returns the count.
int release_all_handles();

// The disk handle made next uses this file (opened for appending and reading) instead of a
// scratch file; the targa store sets it around its allocation. "" = a scratch file.
extern std::string disk_handle_file;
// Test hook: the trial allocation that decides memory against disk fails.
extern bool memory_trial_fails;

}  // namespace files
