// Writers that the option language calls and that are not built yet: the parameter-set writer
// ("makepar") and the joiner of saved pieces ("makemig"). They write nothing, say so in a stop
// message, and keep the last request they were given, so that what the keywords ask for can be
// seen.
#pragma once

#include <string>

namespace files {

// The last requests (the stand-ins' only state; reset with UnbuiltRequests{}).
struct UnbuiltRequests {
    int parameter_sets = 0;          // write_parameter_set calls
    std::string file, entry;         // of the last one
    bool colours_only = false;
    int joins = 0;                   // join_pieces calls
    int pieces_x = 0, pieces_y = 0;  // of the last one
};
extern UnbuiltRequests unbuilt_requests;

// Write the parameter set entry into file; colours_only when only a palette was named.
// 0 written, -1 not written (always, until the writer is built).
int write_parameter_set(const char* file, const char* entry, bool colours_only);
// Join x by y saved pieces into one image. 0 joined, -1 not (always, until it is built).
int join_pieces(int x, int y);

}  // namespace files
