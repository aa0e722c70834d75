// Loading an IFS definition from its entry: the name line (with the "(3d)" marker), then the
// numbers of the maps up to the closing "}". Every fault of the entry has its stop message.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/entry_files.h"
#include "engine/messages.h"
#include "fractals/ifs.h"

namespace fractals {

IfsDefinition ifs_definition;

void discard_ifs() { ifs_definition = IfsDefinition{}; }

bool ifs_is_loaded() {
    using namespace files;
    return ifs_definition.loaded && ifs_definition.file == entry_kinds[ENTRY_IFS].file_name &&
           ifs_definition.entry == entry_kinds[ENTRY_IFS].entry_name;
}

namespace {

constexpr int NAME_LINE = 200;  // characters of the name line looked at
constexpr int WORD = 64;        // characters of a word kept (a longer word is no number)

// One character of the entry's data: EOF at the end of the file or at Ctrl-Z.
int next_char(FILE* f) {
    const int c = std::getc(f);
    return c == 26 ? EOF : c;
}

// The next word of the list, skipping blanks and comments; false at the end of the data.
bool next_word(FILE* f, std::string& word) {
    word.clear();
    int c = next_char(f);
    for (;;) {
        while (c == ' ' || c == '\t' || c == '\r' || c == '\n') c = next_char(f);
        if (c != ';') break;
        while (c != EOF && c != '\n' && c != '\r') c = next_char(f);
    }
    if (c == EOF) return false;
    while (c != EOF && c != ' ' && c != '\t' && c != '\r' && c != '\n' && c != ';') {
        if (word.size() < (size_t)WORD) word.push_back((char)c);
        c = next_char(f);
    }
    // A comment stuck to the word starts here: put it back for the next read.
    if (c == ';') std::ungetc(c, f);
    return true;
}

// The word as one number (the whole word must scan, as " %f " reads it: leading number).
bool scan_number(const std::string& word, float& value) {
    return std::sscanf(word.c_str(), " %f ", &value) == 1;
}

}  // namespace

int load_ifs() {
    using namespace files;
    discard_ifs();
    FILE* f = nullptr;
    std::string file_name = entry_kinds[ENTRY_IFS].file_name;
    if (locate_entry(file_name, entry_kinds[ENTRY_IFS].entry_name.c_str(), &f, ENTRY_IFS) != 0) return -1;

    // The name line: only the marker is read from it.
    char line[NAME_LINE + 1] = {};
    int n = 0, c = next_char(f);
    while (c != EOF && c != '\n' && c != '\r') {
        if (n < NAME_LINE) line[n++] = (char)std::tolower((unsigned char)c);
        c = next_char(f);
    }
    if (char* comment = std::strchr(line, ';')) *comment = '\0';
    const bool three_d = std::strstr(line, "(3d)") != nullptr;
    const int per_map = three_d ? IFS_NUMBERS_3D : IFS_NUMBERS_2D;

    IfsDefinition def;
    def.three_d = three_d;
    int count = 0;
    bool closed = false;
    std::string word;
    while (next_word(f, word)) {
        if (word[0] == '}') {
            closed = true;
            break;
        }
        float value = 0;
        if (!scan_number(word, value)) break;
        if (count == IFS_MAX_MAPS * per_map) {
            std::fclose(f);
            engine::stop_message(0, "IFS definition has too many lines");
            return -1;
        }
        def.table[count++] = value;
    }
    std::fclose(f);

    if (count % per_map != 0 || !closed) {
        engine::stop_message(0, "invalid IFS definition");
        return -1;
    }
    if (count == 0) {
        engine::stop_message(0, "Empty IFS definition");
        return -1;
    }
    def.map_count = count / per_map;
    def.file = entry_kinds[ENTRY_IFS].file_name;
    def.entry = entry_kinds[ENTRY_IFS].entry_name;
    def.loaded = true;
    ifs_definition = def;
    return 0;
}

}  // namespace fractals
