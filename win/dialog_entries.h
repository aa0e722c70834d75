// One entry point per dialog of the main window's commands. A dialog's binding installs its
// routine in the table; until it does, the entry point says that the dialog is not available
// yet and reads as cancelled. The help commands are entry points of the same kind.
#pragma once

#include <string>
#include <vector>

namespace win {

enum DialogId : int {
    DIALOG_ABOUT,               // "AboutBox"
    DIALOG_SHOW_STATUS,         // "ShowStatus"
    DIALOG_COLOUR,              // "ColourDlg"
    DIALOG_SAVE_AS,             // "SaveAs"
    DIALOG_SELECT_SAVE_PAR,     // "SelectSavePar"
    DIALOG_SELECT_IMAGE,        // "SelectImage"
    DIALOG_SELECT_DOODADS,      // "SelectDoodads"
    DIALOG_SELECT_EXTENDED,     // "SelectExtended"
    DIALOG_SELECT_FRAC_PARAMS,  // "SelectFracParams"
    DIALOG_SELECT_IFS3D,        // "SelectIFS3D"
    DIALOG_SELECT_FUNNY_GLASSES,// "SelectFunnyGlasses"
    DIALOG_STARFIELD,           // "Starfield"
    DIALOG_SELECT_3D,           // "Select3D"
    DIALOG_SELECT_3D_PLANAR,    // "Select3DPlanar"
    DIALOG_SELECT_3D_SPHERICAL, // "Select3DSpherical"
    DIALOG_SELECT_LIGHT_SOURCE, // "SelectLightSource"
    DIALOG_SELECT_FRACTAL,      // "SelectFractal": a list of names (dialog_request)
    DIALOG_HELP_INDEX,          // command 107: the program help at its contents
    DIALOG_HELP_USING,          // command 109: the guide to the help
    DIALOG_HELP_REFERENCE,      // command 201: the fractal reference
    DIALOG_AUTOSTEREO,          // "AutoStereo": the stereogram's depth and grayscale (command 301)
    DIALOG_COUNT
};

// What a dialog is asked with, set by the command before run_dialog.
struct DialogRequest {
    std::string title;                // the designed title ("Select a Fractal Formula")
    std::vector<std::string> names;   // SelectFractal: the lines of the list
    int chosen = 0;                   // SelectFractal: preselected line in, chosen line out
    std::string default_name;         // SaveAs: the default file name
    int type = -1;                    // SelectFracParams: the type whose parameters are set
    bool overlay = false;             // Select3D: the 3D image is laid over the one shown
};
extern DialogRequest dialog_request;

// The dialog routines: 1 confirmed, 0 cancelled. Null: not available yet.
extern int (*dialog_routines[DIALOG_COUNT])();
// The dialog's resource name ("AboutBox").
const char* dialog_name(DialogId id);

// Run a dialog: 1 confirmed, 0 cancelled (also when it is not available yet).
int run_dialog(DialogId id);

// Save As: the file chooser titled "Select a File to Save"; when a name is chosen it becomes
// the save target (engine::loop.save_target, with its kind in engine::loop.save_kind) and
// save_pending is set. 1 chosen, 0 cancelled.
int save_as_dialog();

}  // namespace win
