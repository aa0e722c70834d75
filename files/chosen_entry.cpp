// What the selection dialogs do with the chosen name: make it the current formula and load it,
// or read the chosen parameter set from its offset in the current parameter file.
#include "files/chosen_entry.h"

#include <cstdio>
#include <string>

#include "engine/entry_files.h"
#include "engine/messages.h"
#include "files/options.h"
#include "formula/formula.h"

namespace files {

int load_chosen_formula() {
    std::string& name = entry_kinds[ENTRY_FORMULA].entry_name;
    const int chosen = dialog_names.chosen;
    name = (chosen >= 0 && chosen < dialog_names.count) ? dialog_names.sorted[chosen]->name : "";
    if (formula::load_current_formula() == 0) return 1;
    name.clear();
    engine::stop_message(0, "Can't Parse that Formula");
    return 0;
}

int read_chosen_parameter_set() {
    const int chosen = dialog_names.chosen;
    if (chosen < 0 || chosen >= dialog_names.count) return -1;
    const DialogSlot& slot = *dialog_names.sorted[chosen];
    EntryKindState& par = entry_kinds[ENTRY_PAR];
    FILE* f = std::fopen(par.file_name.c_str(), "rb");
    if (f == nullptr) {
        engine::stop_message(0, (std::string("I Can't find ") + par.file_name).c_str());
        return -1;
    }
    par.entry_name = slot.name;
    std::fseek(f, slot.offset, SEEK_SET);
    return read_option_file(f, MODE_PAR);
}

}  // namespace files
