// The Qt forms of the 3D dialogs: "Select3D", "Select3DPlanar", "Select3DSpherical",
// "SelectLightSource", "SelectIFS3D" and "SelectFunnyGlasses".
#pragma once

namespace win::qt {

// Installs the six dialogs' routines in the dialog table.
void install_3d_dialogs();

int run_select3d_dialog();        // "Select3D"
int run_planar_dialog();          // "Select3DPlanar"
int run_spherical_dialog();       // "Select3DSpherical"
int run_light_source_dialog();    // "SelectLightSource"
int run_ifs3d_dialog();           // "SelectIFS3D"
int run_funny_glasses_dialog();   // "SelectFunnyGlasses"

}  // namespace win::qt
