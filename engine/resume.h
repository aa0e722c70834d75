// The resume store: one block holding a version and the blocks a calculation chose to save,
// written and read strictly in sequence. Saved images carry its contents.
#pragma once

#include <cstddef>
#include <vector>

namespace engine {

struct ResumeStore {
    bool exists = false;
    int handle = 0;                   // the memory handle holding the block
    size_t size = 0;                  // its size in bytes
    size_t write_pos = 0;
    size_t read_pos = 0;
};
extern ResumeStore resume;

// Each takes pairs (length, address) ended by a 0 length, like the saved layout itself.
int resume_open(int size, int version);
int resume_write(int length, const void* address, ...);
int resume_begin_read();
int resume_read(int length, void* address, ...);
void resume_close();

// The whole block, as saved images carry it: copy it out, or load one read from a file
// (0, or -1 when there is no block or no memory for one).
int resume_copy_out(std::vector<unsigned char>& out);
int resume_load(const std::vector<unsigned char>& data);

// Test hook: make the next resume_open fail as if memory were short.
extern bool resume_simulate_no_memory;

}  // namespace engine
