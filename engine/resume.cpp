// The resume store: a version and then the blocks a calculation saved, in the order written.
#include "engine/resume.h"

#include <cstdarg>
#include <cstring>

#include "engine/main_loop.h"
#include "engine/messages.h"

namespace engine {

ResumeStore resume;
bool resume_simulate_no_memory = false;

int resume_open(int size, int version) {
    resume_close();
    if (resume_simulate_no_memory || size < 4) {
        stop_message(0, "Warning - insufficient free memory to save status.\n"
                        "You will not be able to resume calculating this image.");
        loop.calc_state = CALC_NOT_RESUMABLE;
        return -1;
    }
    resume.data.assign((size_t)size, 0);
    resume.exists = true;
    resume.write_pos = resume.read_pos = 0;
    loop.calc_state = CALC_RESUMABLE;
    resume_write(4, &version, 0);
    return 0;
}

int resume_write(int length, const void* address, ...) {
    if (!resume.exists) return -1;
    va_list ap;
    va_start(ap, address);
    while (length > 0) {
        size_t n = (size_t)length;
        if (resume.write_pos + n > resume.data.size()) resume.data.resize(resume.write_pos + n);
        std::memcpy(&resume.data[resume.write_pos], address, n);
        resume.write_pos += n;
        length = va_arg(ap, int);
        if (length > 0) address = va_arg(ap, const void*);
    }
    va_end(ap);
    return 0;
}

int resume_begin_read() {
    if (!resume.exists) return -1;
    resume.read_pos = 0;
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
        if (resume.read_pos + n > resume.data.size()) {
            std::memset(address, 0, n);  // short store (a damaged file): read zeros
            result = -1;
        } else {
            std::memcpy(address, &resume.data[resume.read_pos], n);
        }
        resume.read_pos += n;
        length = va_arg(ap, int);
        if (length > 0) address = va_arg(ap, void*);
    }
    va_end(ap);
    return result;
}

void resume_close() {
    resume.exists = false;
    resume.data.clear();
    resume.data.shrink_to_fit();
    resume.write_pos = resume.read_pos = 0;
}

}  // namespace engine
