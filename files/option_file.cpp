// Reading option files and parameter entries: lines of text, ";" comments, arguments split
// at blanks and control bytes, backslash continuation, the "[morvalen]" sections of the
// shared options file, and the entry's braces.
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/settings.h"
#include "files/options.h"
#include "files/restore.h"

namespace files {

namespace {

constexpr size_t ARGUMENT_LIMIT = 10000;  // an argument this long is refused
constexpr size_t LINE_CHUNK = 512;        // characters read at a time
constexpr size_t COMMENT_LENGTH = 56;
constexpr int CTRL_Z = 26;

// The shared scratch that holds the argument being read. Reading may nest (an option may
// read another file), so each reading saves it first and puts it back at the end.
char argument_scratch[ARGUMENT_LIMIT];

// Text lines of a file: CR dropped, LF ends a line, Ctrl-Z or the end of the file ends the
// data. A line comes in chunks of at most LINE_CHUNK characters.
struct LineReader {
    FILE* file;
    bool ended = false;

    // The next line into `line`; false at the end of the data.
    bool next(std::string& line) {
        line.clear();
        if (ended) return false;
        char chunk[LINE_CHUNK];
        size_t used = 0;
        bool any = false;
        for (;;) {
            const int c = std::fgetc(file);
            if (c == EOF || c == CTRL_Z) {
                ended = true;
                line.append(chunk, used);
                return any;
            }
            any = true;
            if (c == '\n') break;
            if (c == '\r') continue;
            chunk[used++] = static_cast<char>(c);
            if (used == LINE_CHUNK) line.append(chunk, used), used = 0;
        }
        line.append(chunk, used);
        return true;
    }
};

bool is_separator(char c) { return static_cast<signed char>(c) <= 32; }

// Mode 1 reads only the lines under "[morvalen]" headers (any case) and those before the
// first header.
bool is_our_section(const std::string& header) {
    static const char name[] = "morvalen]";
    if (header.size() < 1 + sizeof name - 1) return false;
    for (size_t i = 0; i < sizeof name - 1; ++i) {
        char c = header[1 + i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != name[i]) return false;
    }
    return true;
}

// A ";" comment of a parameter entry goes to the first free entry-comment slot.
void keep_entry_comment(const std::string& line, size_t semicolon) {
    size_t start = semicolon + 1;
    while (start < line.size() && (line[start] == ' ' || line[start] == '\t')) ++start;
    if (start >= line.size()) return;
    for (std::string& slot : engine::run_opts.entry_comments) {
        if (slot.empty()) {
            slot = line.substr(start, COMMENT_LENGTH);
            return;
        }
    }
}

// Skip to just past the "{" that opens the entry (a comment after the name may hide one);
// false when there is none.
bool skip_to_entry_body(FILE* file) {
    bool comment = false;
    for (int c; (c = std::fgetc(file)) != EOF;) {
        if (c == CTRL_Z) return false;
        if (c == ';') comment = true;
        else if (c == '\n' || c == '\r') comment = false;
        else if (c == '{' && !comment) return true;
    }
    return false;
}

int read_arguments(FILE* file, int mode) {
    const bool entry = mode == MODE_PAR || mode == MODE_PAR_STARTUP;
    LineReader lines{file};
    std::string line;
    std::string argument;
    int result = 0;
    bool reading_section = true;  // lines before the first header are read
    bool continued = false;       // the previous line ended in a joining backslash

    // Interpret the argument collected so far: false when the reading ends.
    auto finish = [&](bool& done) {
        if (argument.empty()) return true;
        if (entry && argument == "}") {
            done = true;
            return false;
        }
        std::memcpy(argument_scratch, argument.c_str(), argument.size() + 1);
        argument.clear();
        const int r = interpret_argument(argument_scratch, mode);
        if (r == RESULT_BAD) {
            done = true;
            return false;
        }
        result |= r;
        return true;
    };

    bool done = false;
    while (!done && lines.next(line)) {
        if (mode == MODE_KPTOOLS && !continued && !line.empty() && line[0] == '[') {
            reading_section = is_our_section(line);
            continue;
        }
        if (!reading_section) continue;

        size_t i = 0;
        if (continued) {
            // A joined line goes on at its first byte above 32.
            while (i < line.size() && is_separator(line[i])) ++i;
            continued = false;
        }
        for (; i < line.size() && !done; ++i) {
            const char c = line[i];
            if (c == ';') {
                if (entry) keep_entry_comment(line, i);
                break;
            }
            if (c == '\\' && i + 1 == line.size()) {
                continued = true;
                break;
            }
            if (is_separator(c)) {
                if (!finish(done)) break;
                continue;
            }
            argument += c;
            if (argument.size() >= ARGUMENT_LIMIT) {
                report_bad_argument(argument.c_str());
                done = true;
            }
        }
        if (!continued && !done) finish(done);
    }
    if (!done) finish(done);
    return result;
}

}  // namespace

int read_option_file(FILE* file, int mode) {
    if (file == nullptr) return 0;
    const std::string saved_scratch(argument_scratch, sizeof argument_scratch);

    int result = 0;
    const bool entry = mode == MODE_PAR || mode == MODE_PAR_STARTUP;
    bool readable = true;
    if (entry) {
        readable = skip_to_entry_body(file);
        for (std::string& slot : engine::run_opts.entry_comments) slot.clear();
        // What "type" takes from its record depends on what this set gives.
        engine::fractal_opts.corners_given = false;
        engine::fractal_opts.params_given = false;
        engine::fractal_opts.functions_given = false;
    }
    if (readable) result = read_arguments(file, mode);
    std::fclose(file);

    if (result & RESULT_FRACTAL) adjust_for_release();
    std::memcpy(argument_scratch, saved_scratch.data(), sizeof argument_scratch);
    return result;
}

}  // namespace files
