// The file chooser "Open": what it shows when it opens (title, name, pattern, default
// extension, directory) and what a name typed into it does when "&Open" is pressed.
#pragma once

#include <string>

#include "engine/front_end.h"
#include "win/dialog_message.h"

namespace win {

struct OpenFields {
    std::string title;      // control 112
    std::string name;       // control 401: the name offered first
    std::string pattern;    // the files listed ("*.gif")
    std::string extension;  // appended to a name without one (".gif")
    std::string directory;  // control 403: the directory listed, ends in "/"; "" the current one
};

// The directory the file choosers list first: the one the last chosen file was in.
extern std::string file_chooser_directory;

// Copy-in: the fields of a file choice. The name is the default name without its
// directory, which becomes the directory listed when it has one.
OpenFields open_fields(const engine::FileChoice& choice);

enum OpenResult : int {
    OPEN_CHOSEN = 1,   // `chosen` holds the path; the dialog returns 1
    OPEN_LIST = 2,     // a pattern was typed: list the fields' directory and pattern again
    OPEN_STAYS = 3,    // `message` says why the dialog stays open
};
// "&Open" with the text of field 401.
int open_accept(OpenFields& fields, const std::string& typed, std::string& chosen, DialogMessage& message);

}  // namespace win
