// Entry files: formula, L-system, IFS and parameter files of named entries "name { body }".
// The entry scan finds an entry by name; locate_entry searches the places an entry may be.
#pragma once

#include <cstdint>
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
// Find an entry in the places it may be (the file as named, the current parameter file, the
// kind's search directory and its files of the kind, the organised formula directory, the
// program's data directory): 0 when found (file_name becomes the file holding it;
// with `opened` the file is returned positioned at the entry's name), -1 after the stop
// message "'%s' file entry item not found" (or, for an empty formula, L-system or IFS name
// that no entry carries, missing_entry_name_message).
int locate_entry(std::string& file_name, const char* entry_name, FILE** opened, int kind);
// The message for a formula, L-system or IFS type drawn with no entry named: which name is
// missing and the keyword that gives it.
std::string missing_entry_name_message(int kind, const std::string& file_name);
// A file for reading along the search path; "" when there is none.
std::string find_on_search_path(const char* name);
// The program's data directory: share/tellorin beside the installed program, else the source
// tree's data/ ("" when neither exists, or TELLORIN_NO_SOURCE_DATA is set and nothing is
// installed); ends in "/".
std::string data_directory();

// The window of entry text shown below a prompt's fields: up to max_lines lines of the entry
// that starts at the file's position, skipping start_row lines and start_column columns.
// Lines are separated by "\n"; a line longer than 75 columns ends in the cut mark (byte 17).
std::string copy_entry_text(FILE* file, int max_lines, int start_row, int start_column);

// The name list of the selection dialogs.
constexpr int DIALOG_SLOTS = 80;
constexpr int DIALOG_NAME = 20;     // characters of a name in a slot
struct DialogSlot {
    char name[DIALOG_NAME + 1];
    int32_t offset;                 // byte offset of the entry (parameter and L-system scans)
};
struct DialogNameList {
    DialogSlot slots[DIALOG_SLOTS];
    DialogSlot* sorted[DIALOG_SLOTS];  // the slots in name order
    int count = 0;
    int chosen = 0;                 // index into sorted
};
extern DialogNameList dialog_names;

// Formula and IFS files: names of the entries in braces, no offsets. 0, or -1 when the file
// cannot be opened.
int list_brace_entries(const char* file_name);
// Parameter and L-system files: names with the offsets of their entries. 0, or -1.
int list_entries_with_offsets(const char* file_name);
}  // namespace files
