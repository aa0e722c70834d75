// The resume store: a version and then the blocks a calculation saved, in the order written.
#include "engine/resume.h"

#include <cstdarg>
#include <cstring>

#include "engine/loop_state.h"
#include "engine/messages.h"
#include "engine/memory_handles.h"

namespace engine {

// Keeps one memory block in which a calculation saves its state and from which it later takes it
// back. resume_open or resume_load replaces the current block; resume_write and resume_read then
// each move their own position through it. Nothing records lengths or types, so a reader must ask
// for the same lengths in the same order as the writer.
ResumeStore resume;
bool resume_simulate_no_memory = false;

int resume_open(int size, int version) {
    resume_close();
    // A size under 4 cannot hold the version, so it ends in the same failure as a refused
    // allocation.
    if (!resume_simulate_no_memory && size >= 4) resume.handle = files::memory_alloc(size, 1, files::HANDLE_MEMORY);
    if (resume.handle == 0) {
        stop_message(0, "Warning - insufficient free memory to save status.\n"
                        "You will not be able to resume calculating this image.");
        loop.calc_state = CALC_NOT_RESUMABLE;
        return -1;
    }
    files::set_memory(0, size, 1, 0, resume.handle);
    resume.size = (size_t)size;
    resume.exists = true;
    resume.write_pos = resume.read_pos = 0;
    loop.calc_state = CALC_RESUMABLE;
    // The version counts towards size: with size 20, 16 bytes remain for the caller's blocks.
    resume_write(4, &version, 0);
    return 0;
}

int resume_write(int length, const void* address, ...) {
    if (!resume.exists) return -1;
    va_list ap;
    va_start(ap, address);
    int result = 0;
    while (length > 0) {
        size_t n = (size_t)length;
        // A block beyond the allocated size is not kept.
        if (resume.write_pos + n > resume.size ||
            files::move_to_memory(address, 1, (long)n, (long)resume.write_pos, resume.handle) == 0)
            result = -1;
        // Advances even when the block was refused, so later blocks keep their offsets.
        resume.write_pos += n;
        // The list must end in an int 0; without it va_arg would read past the arguments.
        length = va_arg(ap, int);
        if (length > 0) address = va_arg(ap, const void*);
    }
    va_end(ap);
    return result;
}

int resume_begin_read() {
    if (!resume.exists) return -1;
    resume.read_pos = 0;
    // Stays 0 if the read fails, while -1 means there is no store.
    int version = 0;
    resume_read(4, &version, 0);
    return version;
}

int resume_read(int length, void* address, ...) {
    if (!resume.exists) return -1;
    va_list ap;
    va_start(ap, address);
    int result = 0;
    while (length > 0) {
        size_t n = (size_t)length;
        if (resume.read_pos + n > resume.size ||
            files::move_from_memory(address, 1, (long)n, (long)resume.read_pos, resume.handle) == 0) {
            std::memset(address, 0, n);  // short store (a damaged file): read zeros
            result = -1;
        }
        // With size 20 and position 16, an 8-byte read gives zeros and moves to 24, so later
        // blocks come back as zeros too.
        resume.read_pos += n;
        length = va_arg(ap, int);
        if (length > 0) address = va_arg(ap, void*);
    }
    va_end(ap);
    return result;
}

void resume_close() {
    if (resume.handle != 0) files::memory_release(resume.handle);
    resume.handle = 0;
    resume.size = 0;
    resume.exists = false;
    resume.write_pos = resume.read_pos = 0;
}

int resume_copy_out(std::vector<unsigned char>& out) {
    out.clear();
    if (!resume.exists) return -1;
    // The full allocated size is copied, not just the part up to write_pos.
    out.resize(resume.size);
    if (files::move_from_memory(out.data(), 1, (long)resume.size, 0, resume.handle) == 0) {
        out.clear();
        return -1;
    }
    return 0;
}

int resume_load(const std::vector<unsigned char>& data) {
    // The old store is gone even if the new data is then rejected.
    resume_close();
    if (data.size() < 4 || resume_simulate_no_memory) return -1;
    resume.handle = files::memory_alloc((long)data.size(), 1, files::HANDLE_MEMORY);
    if (resume.handle == 0) return -1;
    resume.exists = true;
    resume.size = data.size();
    // Marks the block as full, so a further resume_write returns -1.
    resume.write_pos = resume.size;
    resume.read_pos = 0;
    if (files::move_to_memory(data.data(), 1, (long)data.size(), 0, resume.handle) == 0) {
        resume_close();
        return -1;
    }
    return 0;
}

}  // namespace engine
