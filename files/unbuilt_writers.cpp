// Stand-ins for the parameter-set writer and the piece joiner: they write nothing and say so,
// so that a run that asked for them never ends as if the file had been written.
#include "files/unbuilt_writers.h"

#include "engine/messages.h"

namespace files {

UnbuiltRequests unbuilt_requests;

int write_parameter_set(const char* file, const char* entry, bool colours_only) {
    UnbuiltRequests& r = unbuilt_requests;
    r.parameter_sets++;
    r.file = file;
    r.entry = entry;
    r.colours_only = colours_only;
    engine::stop_message(0, "Can't write a parameter set: this program has no parameter-set writer yet.");
    return -1;
}

int join_pieces(int x, int y) {
    UnbuiltRequests& r = unbuilt_requests;
    r.joins++;
    r.pieces_x = x, r.pieces_y = y;
    engine::stop_message(0, "Can't join the pieces: this program has no multiple-image writer yet.");
    return -1;
}

}  // namespace files
