// File-name helpers the writers and readers share: splitting a name into directory, base
// name and extension, the default extension, and the next free name.
#pragma once

#include <string>

namespace files {

// A file name in three pieces: dir keeps its trailing "/", ext keeps its ".".
struct NameParts {
    std::string dir;
    std::string base;
    std::string ext;
};

NameParts split_file_name(const std::string& name);
// Add the directory separator "/" when the name does not end in one.
void add_trailing_slash(std::string& name);
// A "\\" in a name given by the user is taken as the separator "/".
void normalise_separators(std::string& name);
// The name with ext added when it has no extension of its own.
std::string with_default_extension(const std::string& name, const char* ext);
bool file_exists(const std::string& path);
// The file a writer should create: the name with its extension, advancing the name past
// existing files unless "overwrite" is on. The name is left at the one chosen.
std::string free_file_name(std::string& name, const char* ext);
// Advance the number at the end of a file's base name ("fract001" -> "fract002").
void next_file_name(std::string& name);

}  // namespace files
