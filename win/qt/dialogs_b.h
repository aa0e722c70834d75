// The Qt forms of the basic-options, extended-options and colour-controls dialogs.
#pragma once

#include "win/qt/dialog_forms.h"  // DIALOG_CAPTION

namespace win::qt {

// Installs the three dialogs' routines in the dialog table.
void install_dialogs_b();

int run_doodads_dialog();   // "SelectDoodads"
int run_extended_dialog();  // "SelectExtended"
int run_colour_dialog();    // "ColourDlg"

}  // namespace win::qt
