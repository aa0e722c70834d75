// Stand-ins for the parameter-set writer and the piece joiner: they write nothing, and the
// run that asked for them ends as it does with the real ones.
#include "files/unbuilt_writers.h"

namespace files {

UnbuiltRequests unbuilt_requests;

int write_parameter_set(const char* file, const char* entry, bool colours_only) {
    UnbuiltRequests& r = unbuilt_requests;
    r.parameter_sets++;
    r.file = file;
    r.entry = entry;
    r.colours_only = colours_only;
    return -1;
}

int join_pieces(int x, int y) {
    UnbuiltRequests& r = unbuilt_requests;
    r.joins++;
    r.pieces_x = x, r.pieces_y = y;
    return -1;
}

}  // namespace files
