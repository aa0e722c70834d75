// The list chooser's rules: the preselected line, the chosen index, and no choice refused.
#include "win/dialog_select_fractal.h"

#include "win/dialog_entries.h"

namespace win {

ListFields list_fields() {
    ListFields f;
    f.title = dialog_request.title;
    f.names = dialog_request.names;
    const int c = dialog_request.chosen;
    f.selected = c >= 0 && c < (int)f.names.size() ? c : -1;
    return f;
}

int list_accept(const ListFields& fields, DialogMessage& message) {
    if (fields.selected < 0 || fields.selected >= (int)fields.names.size()) {
        message = DialogMessage{"No Choice selected", "Select From a List", ICON_WARNING, false};
        return 0;
    }
    dialog_request.chosen = fields.selected;
    return 1;
}

void list_cancel() { dialog_request.chosen = -1; }

}  // namespace win
