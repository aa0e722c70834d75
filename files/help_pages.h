// The generated help pages: the keyword page from the keyword table and one reference page per
// selectable fractal type from the type table. `morvalen --help-pages DIR` writes them; a test
// compares the copies under data/help/ with fresh ones, so that the pages cannot drift.
#pragma once

#include <string>

namespace files {

// The page file name of a type, relative to the help folder ("types/mandel.html"). Letters,
// digits and '_' stay; every other byte becomes "-XX" in hex, so "fn+fn" and "sqr(fn)" differ.
std::string type_page_name(const char* type_name);
// The picture of a type beside its page ("types/mandel.gif").
std::string type_picture_name(const char* type_name);

std::string keyword_page();           // keywords.html
std::string type_list_page();         // types.html
std::string type_page(int type);      // the page of a selectable type

// Write every generated page into `dir` (it must exist; "types" is made). 0, or -1 with the
// reason in `error`.
int write_help_pages(const std::string& dir, std::string& error);

}  // namespace files
