// File names: the pieces of a name, the default extension, existence, and the rule that
// advances the number at the end of a base name to give the next free name.
#include "engine/file_names.h"

#include <cctype>
#include <filesystem>
#include <system_error>

#include "engine/settings.h"

namespace files {

NameParts split_file_name(const std::string& name) {
    NameParts parts;
    size_t slash = name.rfind('/');
    size_t base_start = slash == std::string::npos ? 0 : slash + 1;
    parts.dir = name.substr(0, base_start);
    size_t dot = name.rfind('.');
    if (dot == std::string::npos || dot < base_start) dot = name.size();
    parts.base = name.substr(base_start, dot - base_start);
    parts.ext = name.substr(dot);
    return parts;
}

void normalise_separators(std::string& name) {
    for (char& c : name)
        if (c == '\\') c = '/';
}

std::string with_default_extension(const std::string& name, const char* ext) {
    return split_file_name(name).ext.empty() ? name + ext : name;
}

bool file_exists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::exists(std::filesystem::path(path), ec);
}

// Decimal digits plus one ("" counts as 0).
static std::string increment_decimal(std::string digits) {
    if (digits.empty()) return "1";
    int i = (int)digits.size() - 1;
    while (i >= 0 && digits[i] == '9') digits[i--] = '0';
    if (i < 0) return "1" + digits;
    digits[i]++;
    return digits;
}

void add_trailing_slash(std::string& name) {
    if (!name.empty() && name.back() != '/') name += '/';
}

void next_file_name(std::string& name) {
    NameParts parts = split_file_name(name);
    std::string& base = parts.base;
    size_t end = base.size();
    size_t run = end;
    while (run > 0 && (std::isdigit((unsigned char)base[run - 1]) || base[run - 1] == ' ')) run--;
    size_t first = run;
    while (first < end && base[first] == '0') first++;
    // The number is the digits at the start of what remains (spaces in the run end it).
    size_t digits_end = first;
    while (digits_end < end && std::isdigit((unsigned char)base[digits_end])) digits_end++;
    bool all_nines = true;
    for (size_t i = first; i < end; i++)
        if (base[i] != '9') all_nines = false;
    // A number that gains a digit takes the place of the character before it.
    size_t write_at = first;
    if (all_nines && write_at > 0) write_at--;
    base = base.substr(0, write_at) + increment_decimal(base.substr(first, digits_end - first));
    name = parts.dir + base + parts.ext;
}

std::string free_file_name(std::string& name, const char* ext) {
    std::string path = with_default_extension(name, ext);
    while (!engine::run_opts.overwrite && file_exists(path)) {
        next_file_name(name);
        path = with_default_extension(name, ext);
    }
    return path;
}

}  // namespace files
