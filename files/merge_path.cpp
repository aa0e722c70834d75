// File-name values of options: a new file or directory name merged into the current path
// of an option, with the rules of each source mode.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "engine/file_names.h"
#include "files/options.h"

namespace files {

namespace {

namespace fs = std::filesystem;

bool is_existing_file(const std::string& name) {
    std::error_code ec;
    return !name.empty() && fs::is_regular_file(fs::path(name), ec);
}

std::string current_directory() {
    std::error_code ec;
    std::string dir = fs::current_path(ec).string();
    if (ec) dir.assign(1, '.');  // assign(1, c): GCC 12 warns wrongly on = "."
    add_trailing_slash(dir);
    return dir;
}

}  // namespace

bool is_existing_directory(const std::string& name) {
    std::error_code ec;
    return !name.empty() && fs::is_directory(fs::path(name), ec);
}

int merge_path(std::string& current, std::string value, int mode) {
    normalise_separators(value);
    normalise_separators(current);
    // A name without a dot or a separator is a plain file name.
    const bool plain_name = value.find_first_of("./") == std::string::npos;
    bool is_directory = false, is_file = false;

    if (is_existing_directory(value)) {
        is_directory = true;
        add_trailing_slash(value);
    }
    if (value == "./") {
        value = current_directory();
        is_directory = true;
    } else if (value.compare(0, 2, "./") == 0) {
        // Relative to the current directory; without a further dot it is a directory.
        const std::string rest = value.substr(2);
        value = current_directory() + rest;
        if (rest.find('.') == std::string::npos) {
            is_directory = true;
            add_trailing_slash(value);
        }
    }
    if (!is_directory || plain_name) {
        if (is_existing_directory(value)) {
            is_directory = true;
            add_trailing_slash(value);
        } else if (is_existing_file(value)) {
            is_file = true;
        }
    }

    const NameParts now = split_file_name(current);
    const NameParts given = split_file_name(value);
    NameParts merged = now;
    // Files named on the command line or in the options file may move the directory; a
    // parameter entry names only the file.
    const bool take_directory = mode == MODE_COMMAND_LINE || mode == MODE_KPTOOLS;
    if (take_directory && !given.dir.empty()) merged.dir = given.dir;
    if (!given.base.empty()) merged.base = given.base;
    if (!given.ext.empty()) merged.ext = given.ext;

    if (take_directory && !is_directory && !is_file && !merged.dir.empty() &&
        !is_existing_directory(merged.dir))
        return -1;
    current = merged.dir + merged.base + merged.ext;
    return is_directory ? 1 : 0;
}

}  // namespace files
