// Entry files: formula, L-system, IFS and parameter files of named entries "name { body }".
// The entry scan finds an entry by name; locate_entry searches the places an entry may be.
#pragma once

#include <cstdio>
#include <string>

namespace files {

// Entry kinds.
enum EntryKind : int {
    ENTRY_PAR = 0,
    ENTRY_FORMULA = 1,
    ENTRY_LSYSTEM = 2,
    ENTRY_IFS = 3,
};

// Per-kind state: the current file, the current entry, and where entries are looked for.
struct EntryKindState {
    std::string file_name;     // "morvalen.par", "morvalen.frm", "morvalen.l", "morvalen.ifs"
    std::string entry_name;
    std::string search_path;   // a copy of file_name once the start-up options are done
};
extern EntryKindState entry_kinds[4];

// -1 when the wanted entry is found (the file is then positioned at its name, after any kind
// prefix), 0 otherwise.
int scan_entry_file(FILE* file, const char* wanted);
// Find an entry in the places it may be: 0 when found (file_name becomes the file holding it;
// with `opened` the file is returned positioned at the entry's name), -1 after the stop
// message "'%s' file entry item not found".
int locate_entry(std::string& file_name, const char* entry_name, FILE** opened, int kind);
// A file for reading along the search path; "" when there is none.
std::string find_on_search_path(const char* name);

}  // namespace files
