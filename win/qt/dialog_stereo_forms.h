// The Qt forms of the "Starfield" and "AutoStereo" dialogs.
#pragma once

namespace win::qt {

// Installs both dialogs' routines in the dialog table.
void install_stereo_dialogs();

int run_starfield_dialog();   // "Starfield"
int run_autostereo_dialog();  // "AutoStereo"

}  // namespace win::qt
