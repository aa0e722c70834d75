// The words morvalen answers before the option language sees the command line: --help (also
// -h and help), --version, --types and --keywords.
#pragma once

#include <cstdio>

namespace app {

// When one of the words is on the command line, print what it asks for to `out` and return
// true (the run then ends with exit code 0); otherwise false and nothing printed.
bool answer_info_word(int argc, const char* const* argv, std::FILE* out);

void print_help(std::FILE* out);
void print_version(std::FILE* out);
void print_types(std::FILE* out);
void print_keywords(std::FILE* out);

}  // namespace app
