// Entry files: the entry scan that finds an entry by name, the places an entry is looked for,
// the text window of an entry, the name lists of the selection dialogs, and the search for a
// file along the search path (those are its sections, in that order). What is done with a
// chosen name is in files/chosen_entry.cpp.
#include "engine/entry_files.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/messages.h"
#include "engine/settings.h"
#include "engine/file_names.h"

namespace files {

EntryKindState entry_kinds[4] = {
    {"morvalen.par", "", "morvalen.par"},
    {"morvalen.frm", "", "morvalen.frm"},
    {"morvalen.l", "", "morvalen.l"},
    {"morvalen.ifs", "", "morvalen.ifs"},
};

DialogNameList dialog_names;

namespace {

namespace fs = std::filesystem;

constexpr int CTRL_Z = 26;
constexpr size_t NAME_KEPT = 40;          // bytes of a name that count
constexpr size_t NAME_SIGNIFICANT = 18;   // after the kind prefix
constexpr size_t PREFIXED_SEARCH = 23;    // a prefixed search name is cut here
constexpr int TEXT_WIDTH = 75;            // columns of the entry text window
constexpr char CUT_MARK = 17;
constexpr size_t SEARCH_NAME_SHOWN = 12;

const char* const default_extensions[4] = {".par", ".frm", ".l", ".ifs"};
const char* const kind_prefixes[4] = {"", "frm:", "lsys:", "ifs:"};

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool equal_nocase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

bool begins_nocase(const std::string& text, const char* prefix) {
    const size_t n = std::strlen(prefix);
    return text.size() >= n && equal_nocase(text.substr(0, n), prefix);
}

// Length of a kind prefix ("frm:", "ifs:", "par:" 4, "lsys:" 5) at the start of a name.
size_t prefix_length(const std::string& name) {
    if (begins_nocase(name, "frm:") || begins_nocase(name, "ifs:") || begins_nocase(name, "par:"))
        return 4;
    return begins_nocase(name, "lsys:") ? 5 : 0;
}

// A name as far as it is significant: 18 bytes after its prefix.
std::string significant(std::string name) {
    const size_t keep = NAME_SIGNIFICANT + prefix_length(name);
    if (name.size() > keep) name.resize(keep);
    return name;
}

bool is_white(int c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Bytes of an entry file with the offset of the byte just read; Ctrl-Z ends the data.
struct ByteReader {
    FILE* file;
    long offset;
    bool ended = false;

    explicit ByteReader(FILE* f) : file(f), offset(std::ftell(f) - 1) {}

    int get() {
        if (ended) return EOF;
        const int c = std::fgetc(file);
        if (c == EOF || c == CTRL_Z) {
            ended = true;
            return EOF;
        }
        ++offset;
        return c;
    }
    // Read to the end of the line: the CR or LF that ends it (a CR LF pair counts as one), or
    // EOF.
    int skip_line() {
        int c;
        do c = get();
        while (c != EOF && c != '\r' && c != '\n');
        if (c == '\r') {
            const int next = std::fgetc(file);
            if (next == '\n') ++offset;
            else if (next != EOF) std::ungetc(next, file);
        }
        return c;
    }
    void seek(long to) {
        std::fseek(file, to, SEEK_SET);
        offset = to - 1;
        ended = false;
    }
};

bool ends_name(int c, bool semicolon_ends) {
    return c == EOF || c == ' ' || c == '\t' || c == '(' || c == '{' || c == '\r' || c == '\n' ||
           (semicolon_ends && c == ';');
}

// The entry scan: the next complete entry's name and the offset of its first byte; false at
// the end of the data. Unterminated entries are dropped; an entry that begins on a line of
// one of them is still found.
bool next_entry(ByteReader& in, std::string& name, long& name_offset) {
    for (;;) {
        int c;
        do c = in.get();
        while (is_white(c));
        if (c == EOF) return false;
        if (c == ';') {
            if (in.skip_line() == EOF) return false;
            continue;
        }

        name_offset = in.offset;
        long line_offset = name_offset;
        name.clear();
        while (!ends_name(c, true)) {
            if (name.size() < NAME_KEPT) name += static_cast<char>(c);
            c = in.get();
        }
        if (c == '\r' || c == '\n') continue;  // a name alone on its line is no entry

        // The brace must be on the name's line, or on a line after a comment.
        bool dropped = false;
        while (c != '{') {
            if (c == EOF) return false;
            if (c == ';') {
                if (in.skip_line() == EOF) return false;
            } else if (c == '\r' || c == '\n') {
                dropped = true;
                break;
            }
            c = in.get();
        }
        if (dropped) continue;

        bool restart = false;
        for (c = in.get(); c != '}'; c = in.get()) {
            if (c == EOF) return false;  // cut off by the end of the data
            if (c == ';') {
                const int end = in.skip_line();
                if (end == EOF) return false;
                line_offset = in.offset;
            } else if (c == '\r' || c == '\n') {
                line_offset = in.offset;
            } else if (c == '{') {
                // This entry is unterminated; an entry may begin on the line of this brace.
                if (line_offset == name_offset) {
                    if (in.skip_line() == EOF) return false;
                } else {
                    in.seek(line_offset);
                }
                restart = true;
                break;
            }
        }
        if (restart) continue;
        name = significant(name);
        return true;
    }
}

bool try_file(const std::string& path, const std::string& wanted, FILE** opened) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return false;
    if (scan_entry_file(f, wanted.c_str()) == 0) {
        std::fclose(f);
        return false;
    }
    if (opened) *opened = f;
    else std::fclose(f);
    return true;
}

// The organised formula directory's file for a formula name.
std::string organised_file_name(const std::string& name) {
    std::string key;
    const bool carr = begins_nocase(name, "carr");
    const char first = name.empty() ? '\0' : name[0];
    const bool letter = (first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z');
    if (carr) key = (name.size() > 4 && name[4] >= '0' && name[4] <= '9') ? std::string("rc") + name[4] : "rc";
    else if (letter) key = std::string(1, first);
    else if (first >= '0' && first <= '9') key = "num";
    else key = "chr";
    return engine::run_opts.orgfrmdir + "_" + key + ".frm";
}

void clear_dialog_list() {
    for (int i = 0; i < DIALOG_SLOTS; ++i) {
        dialog_names.sorted[i] = &dialog_names.slots[i];
        dialog_names.slots[i].name[0] = '\0';
        dialog_names.slots[i].offset = 0;
    }
    dialog_names.count = 0;
}

void finish_dialog_list(int count) {
    dialog_names.count = count;
    std::sort(dialog_names.sorted, dialog_names.sorted + count,
              [](const DialogSlot* a, const DialogSlot* b) { return std::strcmp(a->name, b->name) < 0; });
}

bool listed_name(const char* name) { return name[0] != '\0' && !equal_nocase(name, "comment"); }

void cant_find(const char* file_name) {
    const std::string message = std::string("I Can't find ") + file_name;
    engine::stop_message(0, message.c_str());
}

bool exists_as_file(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(fs::path(path), ec);
}

}  // namespace

// ---- The entry scan ---------------------------------------------------------------------

int scan_entry_file(FILE* file, const char* wanted) {
    if (file == nullptr || wanted == nullptr) return 0;
    const std::string want = significant(wanted);
    ByteReader in(file);
    std::string name;
    long offset = 0;
    while (next_entry(in, name, offset)) {
        if (equal_nocase(name, want)) {
            std::fseek(file, offset + static_cast<long>(prefix_length(name)), SEEK_SET);
            return -1;
        }
    }
    return 0;
}

// ---- Locating an entry ------------------------------------------------------------------

int locate_entry(std::string& file_name, const char* entry_name, FILE** opened, int kind) {
    if (kind < ENTRY_FORMULA || kind > ENTRY_IFS) kind = ENTRY_PAR;
    if (opened) *opened = nullptr;
    const std::string entry = entry_name ? entry_name : "";
    std::string name = file_name;
    normalise_separators(name);
    const NameParts parts = split_file_name(name);
    const std::string& par_file = entry_kinds[ENTRY_PAR].file_name;

    auto found = [&](const std::string& path) {
        file_name = path;
        return 0;
    };

    // 1: the file as named, then in the current directory.
    if (!equal_nocase(name, par_file)) {
        if (try_file(name, entry, opened)) return found(name);
        if (engine::run_opts.curdir && try_file("./" + parts.base + parts.ext, entry, opened))
            return found("./" + parts.base + parts.ext);
    }
    // 2: the current parameter file, which may carry the definition under the kind's prefix.
    std::string prefixed = kind_prefixes[kind] + entry;
    if (kind != ENTRY_PAR && prefixed.size() > PREFIXED_SEARCH) prefixed.resize(PREFIXED_SEARCH);
    if (try_file(par_file, prefixed, opened)) return found(par_file);
    // 3: the file in the directory of the kind's search path.
    const std::string search_dir = split_file_name(entry_kinds[kind].search_path).dir;
    const std::string in_search_dir = search_dir + parts.base + parts.ext;
    if (try_file(in_search_dir, entry, opened)) return found(in_search_dir);
    // 4: every file of the kind in that directory.
    {
        std::error_code ec;
        const fs::path dir = search_dir.empty() ? fs::path(".") : fs::path(search_dir);
        bool searched = false;
        for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
            std::error_code kind_ec;
            if (it->is_directory(kind_ec)) continue;
            const std::string leaf = it->path().filename().string();
            if (leaf == "." || leaf == ".." || split_file_name(leaf).ext != default_extensions[kind])
                continue;
            char message[160];
            std::snprintf(message, sizeof message, "Searching %13s for %s      ",
                          leaf.substr(0, SEARCH_NAME_SHOWN).c_str(), entry.c_str());
            engine::temporary_message(message);
            searched = true;
            const std::string path = search_dir + leaf;
            if (try_file(path, entry, opened)) {
                engine::clear_temporary_message();
                return found(path);
            }
        }
        if (searched) engine::clear_temporary_message();
    }
    // 5: formulas in the organised formula directory.
    if (kind == ENTRY_FORMULA && !engine::run_opts.orgfrmdir.empty()) {
        const std::string path = organised_file_name(entry);
        if (try_file(path, entry, opened)) return found(path);
    }

    // 6: the file that comes with the program, in its data directory.
    const std::string data = data_directory();
    if (!data.empty() && try_file(data + parts.base + parts.ext, entry, opened))
        return found(data + parts.base + parts.ext);

    // Say which is missing: the entry, or the file that was to hold it.
    const bool file_somewhere = file_exists(name) || file_exists(in_search_dir) ||
                                (!data.empty() && file_exists(data + parts.base + parts.ext));
    std::string message = file_somewhere ? "'" + entry + "' file entry item not found"
                                         : "Can't find the file " + name + " (to look in it for '" + entry + "')";
    // No name at all is not a missing entry: say which name to give.
    if (entry.empty() && kind != ENTRY_PAR) message = missing_entry_name_message(kind, name);
    engine::stop_message(0, message.c_str());
    return -1;
}

std::string missing_entry_name_message(int kind, const std::string& file_name) {
    static const char* const what[4] = {"parameter set", "formula", "L-system", "IFS"};
    static const char* const keyword[4] = {"@", "formulaname=", "lname=", "ifs="};
    if (kind < ENTRY_PAR || kind > ENTRY_IFS) kind = ENTRY_PAR;
    std::string file = file_name;
    normalise_separators(file);
    const NameParts parts = split_file_name(file);
    return std::string("No ") + what[kind] + " name given: add " + keyword[kind] + "NAME, naming an entry of " +
           parts.base + parts.ext;
}

// ---- The entry text window --------------------------------------------------------------

std::string copy_entry_text(FILE* file, int max_lines, int start_row, int start_column) {
    std::string out;
    if (file == nullptr || max_lines <= 0) return out;
    bool in_comment = false;
    // One byte of the entry; a "}" outside a comment ends it (returned as '}' once).
    auto get = [&]() {
        const int c = std::fgetc(file);
        if (c == EOF || c == CTRL_Z) return EOF;
        if (c == ';') in_comment = true;
        if (c == '\n') in_comment = false;
        return c;
    };

    for (int row = 0; row < start_row; ++row) {
        for (int c = get();; c = get()) {
            if (c == EOF) return out;
            if (c == '}' && !in_comment) return out;
            if (c == '\n') break;
        }
    }

    bool finished = false;
    for (int line = 0; line < max_lines && !finished; ++line) {
        if (line > 0) out += '\n';
        int column = 0;   // display column in the file's line
        int c = 0;
        // Skip start_column display columns.
        while (column < start_column) {
            c = get();
            if (c == EOF) return out;
            if (c == '\n') break;
            if (c == '}' && !in_comment) {
                out += '}';
                return out;
            }
            if (c == '\r') continue;
            column = c == '\t' ? (column / 8 + 1) * 8 : column + 1;
        }
        if (column < start_column) continue;  // the line was shorter: an empty line
        int width = 0;    // columns written for this line
        if (column > start_column) {
            // A tab that passed the start column leaves spaces.
            width = column - start_column;
            out.append(static_cast<size_t>(width), ' ');
        }
        for (;;) {
            c = get();
            if (c == EOF) {
                finished = true;
                break;
            }
            if (c == '\n') break;
            if (c == '\r') continue;
            const bool closing = c == '}' && !in_comment;
            if (c == '\t') {
                const int to = std::min((width / 8 + 1) * 8, TEXT_WIDTH);
                if (width < TEXT_WIDTH) out.append(static_cast<size_t>(to - width), ' ');
                width = std::max(width, to);
            } else if (width < TEXT_WIDTH) {
                out += static_cast<char>(c);
                ++width;
            } else if (width == TEXT_WIDTH) {
                out += CUT_MARK;
                ++width;
            }
            if (closing) {
                finished = true;
                break;
            }
        }
    }
    if (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

// ---- The dialog lists -------------------------------------------------------------------

int list_brace_entries(const char* file_name) {
    clear_dialog_list();
    FILE* f = file_name ? std::fopen(file_name, "r") : nullptr;
    if (f == nullptr) {
        cant_find(file_name ? file_name : "");
        return -1;
    }
    entry_kinds[ENTRY_FORMULA].entry_name.clear();

    // A name token: white space skipped, then up to 20 characters other than space, LF, tab,
    // "(" and "{". A read that finds none leaves the slot as it was.
    auto read_token = [&](DialogSlot& slot) {
        int c;
        do c = std::fgetc(f);
        while (c == ' ' || c == '\t' || c == '\r' || c == '\n');
        size_t n = 0;
        char token[DIALOG_NAME + 1];
        while (c != EOF && c != ' ' && c != '\n' && c != '\t' && c != '(' && c != '{' && n < DIALOG_NAME) {
            token[n++] = static_cast<char>(c);
            c = std::fgetc(f);
        }
        if (c != EOF) std::ungetc(c, f);
        if (n > 0) {
            std::memcpy(slot.name, token, n);
            slot.name[n] = '\0';
        }
    };

    int count = 0;
    bool more = true;
    while (more && count < DIALOG_SLOTS) {
        DialogSlot& slot = dialog_names.slots[count];
        read_token(slot);
        int c;
        while ((c = std::fgetc(f)) != EOF && c != '{')
            if (c == '\n') read_token(slot);
        if (c == EOF) break;
        ++count;
        if (count == DIALOG_SLOTS) break;
        while ((c = std::fgetc(f)) != EOF && c != '}') {
        }
        if (c == EOF) more = false;
        if (!listed_name(slot.name)) {
            --count;
            slot.name[0] = '\0';
        }
    }
    std::fclose(f);
    finish_dialog_list(count);
    return 0;
}

int list_entries_with_offsets(const char* file_name) {
    clear_dialog_list();
    FILE* f = file_name ? std::fopen(file_name, "rb") : nullptr;
    if (f == nullptr) {
        cant_find(file_name ? file_name : "");
        entry_kinds[ENTRY_LSYSTEM].entry_name.clear();
        return -1;
    }
    ByteReader in(f);
    int count = 0;
    for (;;) {
        int c;
        do c = in.get();
        while (is_white(c));
        if (c == EOF) break;
        if (c == ';') {
            while ((c = in.get()) != EOF && c != '\n') {
            }
            continue;
        }
        const long offset = in.offset;
        std::string name;
        while (!ends_name(c, false)) {
            if (name.size() < NAME_KEPT) name += static_cast<char>(c);
            c = in.get();
        }
        while (c != EOF && c != '{' && c != '\r' && c != '\n') c = in.get();
        if (c == EOF) break;
        if (c != '{') continue;  // the brace must be on the name's line
        while ((c = in.get()) != EOF && c != '}') {
        }
        if (c == EOF) break;
        if (name.size() > NAME_SIGNIFICANT) name.resize(NAME_SIGNIFICANT);
        if (!listed_name(name.c_str())) continue;
        if (count == DIALOG_SLOTS) {
            // Said only when there is an entry that does not fit.
            char message[80];
            std::snprintf(message, sizeof message, "Too many entries in file, first %d used", DIALOG_SLOTS);
            engine::stop_message(0, message);
            break;
        }
        DialogSlot& slot = dialog_names.slots[count++];
        std::memcpy(slot.name, name.c_str(), name.size() + 1);
        slot.offset = static_cast<int32_t>(offset);
    }
    std::fclose(f);
    finish_dialog_list(count);
    return 0;
}

// ---- The search path --------------------------------------------------------------------

std::string data_directory() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const fs::path installed = exe.parent_path().parent_path() / "share" / "tellorin";
        if (fs::is_directory(installed, ec)) return installed.string() + "/";
    }
#ifdef TELLORIN_SOURCE_DATA_DIR
    // A program run from its build folder uses the source tree's data, unless
    // TELLORIN_NO_SOURCE_DATA says to rely on the installed data alone.
    const char* installed_only = std::getenv("TELLORIN_NO_SOURCE_DATA");
    const bool source_allowed = installed_only == nullptr || installed_only[0] == '\0' || installed_only[0] == '0';
    if (source_allowed && fs::is_directory(fs::path(TELLORIN_SOURCE_DATA_DIR), ec))
        return std::string(TELLORIN_SOURCE_DATA_DIR) + "/";
#endif
    return "";
}

std::string find_on_search_path(const char* name_text) {
    if (name_text == nullptr || name_text[0] == '\0') return "";
    std::string name = name_text;
    normalise_separators(name);
    const NameParts parts = split_file_name(name);
    const std::string leaf = parts.base + parts.ext;
    if (engine::run_opts.curdir && exists_as_file(leaf)) return "./" + leaf;
    // A name with a directory is taken as given when it exists; otherwise only its last
    // part is looked for.
    if (!parts.dir.empty() && exists_as_file(name)) return name;
    if (exists_as_file(leaf)) return "./" + leaf;
    if (const char* path = std::getenv("PATH")) {
        std::string list = path;
        size_t start = 0;
        while (start <= list.size()) {
            size_t end = list.find(':', start);
            if (end == std::string::npos) end = list.size();
            std::string dir = list.substr(start, end - start);
            if (!dir.empty()) {
                add_trailing_slash(dir);
                if (exists_as_file(dir + leaf)) return dir + leaf;
            }
            start = end + 1;
        }
    }
    const std::string data = data_directory();
    if (!data.empty() && exists_as_file(data + leaf)) return data + leaf;
    return "";
}

}  // namespace files
