// The list chooser "SelectFractal": a title over a list of names (fractal types, formulas,
// L-systems, IFS types, parameter entries), the preselected line in, the chosen one out.
#pragma once

#include <string>
#include <vector>

#include "win/dialog_message.h"

namespace win {

struct ListFields {
    std::string title;               // control 112
    std::vector<std::string> names;  // list 171, in order
    int selected = -1;               // the selected line, -1 none
};

// Copy-in from dialog_request: its title, names and preselected line (none when out of range).
ListFields list_fields();
// "OK" or a double click with the selected line: 1 with dialog_request.chosen set, or 0 with
// `message` ("No Choice selected") when no line is selected, and the dialog stays.
int list_accept(const ListFields& fields, DialogMessage& message);
// "&Cancel": dialog_request.chosen becomes -1.
void list_cancel();

}  // namespace win
