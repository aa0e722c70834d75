// Writing a user's file safely: the data goes to a temporary file of a unique name beside the
// target, created exclusively, and takes the target's name only once it is complete. Open
// temporary files are listed so that a signal handler can remove them.
#pragma once

#include <cstdio>
#include <string>

namespace files {

// One file being written. The stream is the temporary file's; the target is untouched until
// safe_commit.
struct SafeFile {
    FILE* stream = nullptr;
    std::string target;
    std::string temporary;
    int slot = -1;  // entry in the list of open temporary files, -1 none
};

// Create a temporary file beside `target` (never through an existing name or a symlink) and
// open it for writing. 0, or -1 with errno set and nothing created.
int safe_open(SafeFile& f, const std::string& target);
// Flush, close and rename the temporary file over the target (a replaced file keeps its
// permissions). 0, or -1 with errno set: the temporary file is removed, the target untouched.
// With keep_existing a file that has the target's name is never replaced: then -1 with errno
// EEXIST, and the finished temporary file stays, to be committed again under another target
// (set f.target) or abandoned.
int safe_commit(SafeFile& f, bool keep_existing = false);
// Close and remove the temporary file; the target is untouched. Harmless when nothing is open.
void safe_abandon(SafeFile& f);

// Remove every temporary file still open. Uses only async-signal-safe calls, so a signal
// handler may call it; also runs at exit.
void remove_open_temporaries();

}  // namespace files
