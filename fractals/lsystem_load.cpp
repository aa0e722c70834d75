// Loading an L-system definition: the lines of its entry, each a keyword ("axiom", "angle"),
// a rule (a symbol and its replacement) or the closing "}". Faults are collected and shown
// together in one stop message.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/entry_files.h"
#include "engine/messages.h"
#include "fractals/lsystem.h"

namespace fractals {

// Reads an entry's text from its file and turns it into the shared lsystem_definition.
// load_lsystem gathers the characters after the "{" and hands them to parse_lsystem, which splits
// them into lines and words and fills either a complete definition or an empty one. The file and
// entry names are recorded only after a good parse, and lsystem_is_loaded compares them with the
// current names to tell whether a load is needed.
LsysDefinition lsystem_definition;

namespace {

const char* const RESERVED = "+-/\\@|!c<>][";

// Words of a line the way the definition reads them: the first ends at a blank, a tab or "=";
// the later ones at a blank or a tab. The character that ends a word is used up with it.
struct LineWords {
    // A reference, so the line must outlive this reader.
    const std::string& line;
    size_t at = 0;
    // Skips leading separators, then takes characters up to the next one: "f=ff" gives "f", then
    // "ff". An empty result means the line is used up.
    std::string next(const char* ends) {
        while (at < line.size() && std::strchr(ends, line[at])) at++;
        const size_t begin = at;
        while (at < line.size() && !std::strchr(ends, line[at])) at++;
        std::string word = line.substr(begin, at - begin);
        if (at < line.size()) at++;
        return word;
    }
};

struct Messages {
    std::string text;
    int count = 0;
    void add(const std::string& m) {
        // The count goes on past the limit though the text stops growing; parse_lsystem judges
        // failure by the count.
        if (count++ < LSYS_MAX_MESSAGES) text += m;
    }
};

// The format must take a number and then a string, so a message without a word still carries a %s
// and is given "".
std::string numbered(const char* format, int line, const std::string& word) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, format, line, word.substr(0, 40).c_str());
    return buffer;
}

}  // namespace

int parse_lsystem(const std::string& body, LsysDefinition& out, std::string& messages) {
    out = LsysDefinition{};
    Messages m;
    bool have_axiom = false;
    int line_number = 0;
    size_t at = 0;
    while (at < body.size()) {
        size_t end = body.find('\n', at);
        if (end == std::string::npos) end = body.size();
        std::string line = body.substr(at, end - at);
        at = end + 1;
        line_number++;
        if (size_t semi = line.find(';'); semi != std::string::npos) line.erase(semi);
        for (char& c : line) {
            // Lower case lets "F" match the commands that lsystem.cpp compiles, and the carriage
            // return of a CRLF file becomes a blank.
            c = (char)std::tolower((unsigned char)c);
            if (c == '\r') c = ' ';
        }
        LineWords words{line};
        const std::string first = words.next(" \t\n=");
        if (first.empty()) continue;  // a blank line
        bool accepted = false;
        if (first == "axiom") {
            out.axiom = words.next(" \t\n");
            have_axiom = true;
            accepted = true;
        } else if (first == "angle") {
            // A missing or non-numeric word gives 0, which the range check after the loop refuses.
            out.angle_count = std::atoi(words.next(" \t\n").c_str());
            accepted = true;
        } else if (first == "}") {
            // load_lsystem reads on to the end of the file, so this stop keeps later entries out
            // of the definition.
            break;
        } else if (first.size() == 1 && std::strchr(RESERVED, first[0])) {
            m.add(numbered("Syntax error line %d: Redefined reserved symbol %s\n", line_number, first));
            // Later lines stay unread, so an axiom or angle further down is also reported as
            // missing.
            break;
        } else if (first.size() == 1) {
            if ((int)out.rules.size() == LSYS_MAX_RULES) {
                m.add(numbered("Syntax error line %d: more than 25 rules%s\n", line_number, ""));
                break;
            }
            out.rules.push_back({first[0], words.next(" \t\n")});
            accepted = true;
        } else {
            m.add(numbered("Syntax error line %d: %s\n", line_number, first));
        }
        if (accepted) {
            const std::string extra = words.next(" \t\n");
            if (!extra.empty()) m.add(numbered("Extra text after command line %d: %s\n", line_number, extra));
        }
    }
    if (!have_axiom) m.add("Error:  no axiom\n");
    if (out.angle_count < LSYS_MIN_ANGLES || out.angle_count > LSYS_MAX_ANGLES) m.add("Error:  illegal or missing angle\n");
    messages = m.text;
    if (m.count != 0) {
        out = LsysDefinition{};
        return -1;
    }
    out.loaded = true;
    return 0;
}

int load_lsystem() {
    using namespace files;
    lsystem_definition = LsysDefinition{};
    FILE* f = nullptr;
    std::string file_name = entry_kinds[ENTRY_LSYSTEM].file_name;
    if (locate_entry(file_name, entry_kinds[ENTRY_LSYSTEM].entry_name.c_str(), &f, ENTRY_LSYSTEM) != 0) return -1;
    // Skips the rest of the heading up to the "{"; character 26 ends the text just as EOF does.
    // Without a "{" the body stays empty and the parse fails.
    int c = std::getc(f);
    while (c != EOF && c != 26 && c != '{') c = std::getc(f);
    std::string body;
    if (c == '{')
        for (c = std::getc(f); c != EOF && c != 26; c = std::getc(f)) body.push_back((char)c);
    std::fclose(f);
    std::string messages;
    if (parse_lsystem(body, lsystem_definition, messages) != 0) {
        engine::stop_message(0, messages.c_str());
        return -1;
    }
    // Must follow the parse, which resets the whole definition, names included.
    lsystem_definition.file = entry_kinds[ENTRY_LSYSTEM].file_name;
    lsystem_definition.entry = entry_kinds[ENTRY_LSYSTEM].entry_name;
    return 0;
}

bool lsystem_is_loaded() {
    using namespace files;
    return lsystem_definition.loaded && lsystem_definition.file == entry_kinds[ENTRY_LSYSTEM].file_name &&
           lsystem_definition.entry == entry_kinds[ENTRY_LSYSTEM].entry_name;
}

}  // namespace fractals
