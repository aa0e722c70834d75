// Puts the Qt forms of the basic-options, extended-options and colour dialogs in the table.
#include "win/qt/dialogs_b.h"

#include "win/dialog_entries.h"

namespace win::qt {

void install_dialogs_b() {
    dialog_routines[DIALOG_SELECT_DOODADS] = run_doodads_dialog;
    dialog_routines[DIALOG_SELECT_EXTENDED] = run_extended_dialog;
    dialog_routines[DIALOG_COLOUR] = run_colour_dialog;
}

}  // namespace win::qt
