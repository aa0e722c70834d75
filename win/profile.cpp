// Profile strings on our own INI text: the line scan shared by reading and writing, the
// one-line edit, and the file replacement through a temporary file in the same folder.
#include "win/profile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace win {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Equal without regard to ASCII case: text[first, last) against name.
bool same_name(const std::string& text, size_t first, size_t last, const char* name) {
    const size_t length = std::strlen(name);
    if (last - first != length) return false;
    for (size_t i = 0; i < length; ++i)
        if (lower(text[first + i]) != lower(name[i])) return false;
    return true;
}

// One line of the text: [start, content_end) is its text without the line end, next the
// start of the following line (content_end when the line has no line end).
struct Line {
    size_t start = 0, content_end = 0, next = 0;
};

bool next_line(const std::string& text, size_t from, Line& line) {
    if (from >= text.size()) return false;
    line.start = from;
    const size_t lf = text.find('\n', from);
    if (lf == std::string::npos) {
        line.content_end = line.next = text.size();
    } else {
        line.next = lf + 1;
        line.content_end = (lf > from && text[lf - 1] == '\r') ? lf - 1 : lf;
    }
    return true;
}

// What a line is: a section header (name in [name_first, name_last)), a key line (key name
// in [name_first, name_last), value text starting at value_first), or neither.
enum LineKind { LINE_OTHER, LINE_SECTION, LINE_KEY };
struct LineParts {
    LineKind kind = LINE_OTHER;
    size_t name_first = 0, name_last = 0, value_first = 0, value_last = 0;
};

LineParts classify(const std::string& text, const Line& line) {
    LineParts parts;
    size_t p = line.start;
    while (p < line.content_end && is_blank(text[p])) ++p;
    if (p == line.content_end || text[p] == ';') return parts;
    if (text[p] == '[') {
        const size_t close = text.find(']', p + 1);
        if (close != std::string::npos && close < line.content_end) {
            size_t first = p + 1, last = close;
            while (first < last && is_blank(text[first])) ++first;
            while (last > first && is_blank(text[last - 1])) --last;
            parts.kind = LINE_SECTION;
            parts.name_first = first;
            parts.name_last = last;
            return parts;
        }
    }
    const size_t equals = text.find('=', p);
    if (equals == std::string::npos || equals >= line.content_end) return parts;
    size_t name_last = equals;
    while (name_last > p && is_blank(text[name_last - 1])) --name_last;
    size_t value_first = equals + 1;
    while (value_first < line.content_end && is_blank(text[value_first])) ++value_first;
    size_t value_last = line.content_end;
    while (value_last > value_first && is_blank(text[value_last - 1])) --value_last;
    parts.kind = LINE_KEY;
    parts.name_first = p;
    parts.name_last = name_last;
    parts.value_first = value_first;
    parts.value_last = value_last;
    return parts;
}

// Where a key stands in the text, as the scan found it.
struct KeyPlace {
    bool section_found = false;
    size_t insert_at = 0;        // start of the line after the section's last key line (or header)
    bool insert_line_has_end = true;  // that last line ends with a line end
    bool key_found = false;
    Line key_line;
    LineParts key_parts;
};

KeyPlace scan(const std::string& text, const char* section, const char* key) {
    KeyPlace place;
    bool in_section = false;
    Line line;
    for (size_t from = 0; next_line(text, from, line); from = line.next) {
        const LineParts parts = classify(text, line);
        if (parts.kind == LINE_SECTION) {
            if (place.section_found) break;  // only the first section of the name counts
            in_section = same_name(text, parts.name_first, parts.name_last, section);
            if (in_section) {
                place.section_found = true;
                place.insert_at = line.next;
                place.insert_line_has_end = line.next > line.content_end;
            }
            continue;
        }
        if (!in_section || parts.kind != LINE_KEY) continue;
        place.insert_at = line.next;
        place.insert_line_has_end = line.next > line.content_end;
        if (same_name(text, parts.name_first, parts.name_last, key)) {
            place.key_found = true;
            place.key_line = line;
            place.key_parts = parts;
            break;
        }
    }
    return place;
}

std::string line_end_of(const std::string& text) {
    const size_t lf = text.find('\n');
    if (lf != std::string::npos && lf > 0 && text[lf - 1] == '\r') return "\r\n";
    return "\n";
}

// Names and values that would change the meaning of the lines around them are refused.
bool writable(const char* section, const char* key, const char* value) {
    if (section == nullptr || key == nullptr || value == nullptr) return false;
    if (std::strpbrk(section, "]\r\n") || std::strpbrk(key, "=\r\n") || std::strpbrk(value, "\r\n")) return false;
    if (key[0] == '\0' || is_blank(key[0]) || key[0] == ';' || key[0] == '[') return false;
    return true;
}

// Read a whole file: 0 (exists false when there is none), or -1 when it exists but cannot be
// read as a plain file.
int read_whole_file(const std::string& path, std::string& text, bool& exists, struct stat& info) {
    text.clear();
    exists = false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? 0 : -1;
    exists = true;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return -1;
    }
    char chunk[4096];
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got == 0) break;
        if (got < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return -1;
        }
        text.append(chunk, static_cast<size_t>(got));
    }
    ::close(fd);
    return 0;
}

int write_all(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t put = ::write(fd, text.data() + done, text.size() - done);
        if (put < 0) {
            if (errno == EINTR) continue;
            return -1;
        }
        done += static_cast<size_t>(put);
    }
    return 0;
}

// The file a write replaces: the target of a symbolic link, so that the link stays.
std::string replaced_file(const std::string& path) {
    struct stat info;
    if (::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
        if (char* resolved = ::realpath(path.c_str(), nullptr)) {
            std::string target = resolved;
            std::free(resolved);
            return target;
        }
    }
    return path;
}

// Put the text in place of the file through a temporary file in the same folder.
int replace_file(const std::string& path, const std::string& text, bool exists, const struct stat& old_info) {
    const size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
    const std::string leaf = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string pattern = folder + (folder.back() == '/' ? "" : "/") + "." + leaf + ".XXXXXX";
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) return -1;
    if (exists) {
        // The replacement keeps the old file's permissions and, where allowed, its owner.
        (void)::fchmod(fd, old_info.st_mode & 07777);
        if (::fchown(fd, old_info.st_uid, old_info.st_gid) != 0) { /* not ours to give away */ }
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        (void)::fchmod(fd, 0666 & ~mask);
    }
    const bool written = write_all(fd, text) == 0;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || std::rename(pattern.c_str(), path.c_str()) != 0) {
        ::unlink(pattern.c_str());
        return -1;
    }
    return 0;
}

}  // namespace

bool profile_text_find(const std::string& text, const char* section, const char* key, std::string* value) {
    if (section == nullptr || key == nullptr) return false;
    const KeyPlace place = scan(text, section, key);
    if (!place.key_found) return false;
    size_t first = place.key_parts.value_first, last = place.key_parts.value_last;
    if (last - first >= 2 && (text[first] == '"' || text[first] == '\'') && text[last - 1] == text[first]) {
        ++first;
        --last;
    }
    if (value) value->assign(text, first, last - first);
    return true;
}

std::string profile_text_write(const std::string& text, const char* section, const char* key, const char* value) {
    const KeyPlace place = scan(text, section, key);
    const std::string eol = line_end_of(text);
    const std::string entry = std::string(key) + "=" + value;
    if (place.key_found) {
        return text.substr(0, place.key_parts.value_first) + value + text.substr(place.key_line.content_end);
    }
    if (place.section_found) {
        std::string result = text.substr(0, place.insert_at);
        if (place.insert_line_has_end) {
            result += entry + eol;
        } else {
            result += eol + entry;  // the last line of a text without a final line end
        }
        return result + text.substr(place.insert_at);
    }
    const std::string header = "[" + std::string(section) + "]";
    if (text.empty()) return header + eol + entry + eol;
    const bool final_end = text.back() == '\n';
    std::string result = text;
    if (!final_end) result += eol;
    // A blank line before the new section, unless the text already ends in one.
    size_t last_start = result.size() - 1;  // the final '\n'
    while (last_start > 0 && result[last_start - 1] != '\n') --last_start;
    bool last_blank = true;
    for (size_t i = last_start; i + 1 < result.size(); ++i)
        if (!is_blank(result[i])) last_blank = false;
    if (!last_blank) result += eol;
    result += header + eol + entry;
    if (final_end) result += eol;
    return result;
}

int profile_leading_int(const char* text) {
    if (text == nullptr) return 0;
    const char* p = text;
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\v' || *p == '\f') ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    long long magnitude = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        magnitude = magnitude * 10 + (*p - '0');
        if (magnitude > static_cast<long long>(INT_MAX) + 1) magnitude = static_cast<long long>(INT_MAX) + 1;
    }
    const long long result = negative ? -magnitude : magnitude;
    if (result > INT_MAX) return INT_MAX;
    return static_cast<int>(result);
}

std::string read_profile_string(const std::string& file, const char* section, const char* key, const char* fallback) {
    std::string text, value;
    bool exists = false;
    struct stat info;
    if (file.empty() || read_whole_file(file, text, exists, info) != 0) return fallback ? fallback : "";
    if (profile_text_find(text, section, key, &value)) return value;
    return fallback ? fallback : "";
}

int read_profile_int(const std::string& file, const char* section, const char* key, int fallback) {
    std::string text, value;
    bool exists = false;
    struct stat info;
    if (file.empty() || read_whole_file(file, text, exists, info) != 0) return fallback;
    if (!profile_text_find(text, section, key, &value)) return fallback;
    return profile_leading_int(value.c_str());
}

int write_profile_string(const std::string& file, const char* section, const char* key, const char* value) {
    if (file.empty() || !writable(section, key, value)) return -1;
    const std::string path = replaced_file(file);
    std::string old_text;
    bool exists = false;
    struct stat info {};
    if (read_whole_file(path, old_text, exists, info) != 0) return -1;
    const std::string new_text = profile_text_write(old_text, section, key, value);
    if (exists && new_text == old_text) return 0;
    return replace_file(path, new_text, exists, info);
}

int write_profile_int(const std::string& file, const char* section, const char* key, int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    return write_profile_string(file, section, key, text);
}

}  // namespace win
