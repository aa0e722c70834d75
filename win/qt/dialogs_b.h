// The Qt forms of the basic-options, extended-options and colour-controls dialogs.
#pragma once

namespace win::qt {

// The caption of the parameter dialogs.
constexpr const char* DIALOG_CAPTION = "Morvalen for Windows";

// Installs the three dialogs' routines in the dialog table.
void install_dialogs_b();

int run_doodads_dialog();   // "SelectDoodads"
int run_extended_dialog();  // "SelectExtended"
int run_colour_dialog();    // "ColourDlg"

}  // namespace win::qt
