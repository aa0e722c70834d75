// The dialog entry points and the Save As file choice.
#include "win/dialog_entries.h"

#include <cstdio>
#include <iterator>
#include <strings.h>

#include "engine/events.h"
#include "engine/front_end.h"
#include "engine/loop_state.h"
#include "win/window_ops.h"

namespace win {

// Sends each dialog id to its routine and supplies the file chooser behind Save As. A command
// fills dialog_request first and then calls run_dialog, which calls the entry in dialog_routines
// or, for a null entry, shows a notice and reports a cancel. save_as_dialog takes its title and
// default name from that same request and leaves its result in engine::loop and engine::flags.
DialogRequest dialog_request;

// Save As is the file chooser until its dialog comes.
int (*dialog_routines[DIALOG_COUNT])() = {nullptr, nullptr, nullptr, save_as_dialog};

// Resource names, in DialogId order.
static const char* const dialog_names[] = {
    "AboutBox",       "ShowStatus",        "ColourDlg",        "SaveAs",           "SelectSavePar",
    "SelectImage",    "SelectDoodads",     "SelectExtended",   "SelectFracParams", "SelectIFS3D",
    "SelectFunnyGlasses", "Starfield",     "Select3D",         "Select3DPlanar",   "Select3DSpherical",
    "SelectLightSource", "SelectFractal",  "Help Index",       "Using Help",       "Morvalen Help",
    "AutoStereo",
};
// Checks the count only; the order must be kept by hand when a DialogId is added.
static_assert(std::size(dialog_names) == DIALOG_COUNT, "one name per dialog");

const char* dialog_name(DialogId id) { return id >= 0 && id < DIALOG_COUNT ? dialog_names[id] : "?"; }

int run_dialog(DialogId id) {
    if (id < 0 || id >= DIALOG_COUNT) return 0;
    // A routine's result other than 1 is reported as cancelled.
    if (dialog_routines[id]) return dialog_routines[id]() == 1 ? 1 : 0;
    char text[160];
    const bool help = id == DIALOG_HELP_INDEX || id == DIALOG_HELP_USING || id == DIALOG_HELP_REFERENCE;
    std::snprintf(text, sizeof text, help ? "The help \"%s\" is not available yet." : "The dialog \"%s\" is not available yet.",
                  dialog_names[id]);
    // Without a message handler the notice is dropped and the dialog still reads as cancelled.
    if (window_ops.message) window_ops.message(WINDOW_MESSAGE_INFO, text);
    return 0;
}

int save_as_dialog() {
    engine::FileChoice choice;
    choice.title = dialog_request.title.empty() ? "Select a File to Save" : dialog_request.title;
    choice.default_name = dialog_request.default_name;
    choice.pattern = "*.gif";
    choice.extension = ".gif";
    choice.for_saving = true;
    std::string chosen;
    // Leaving here keeps an earlier save target, kind and pending flag as they were.
    if (engine::ask_file_choice(choice, chosen) != 1 || chosen.empty()) return 0;
    engine::loop.save_target = chosen;
    // Until the dialog offers the kinds, a name ending in ".bmp" asks for a bitmap file.
    const bool bmp = chosen.size() >= 4 && strcasecmp(chosen.c_str() + chosen.size() - 4, ".bmp") == 0;
    // The comparison ignores case, so "A.BMP" is a bitmap too; the length test before it keeps the
    // pointer inside names shorter than four characters.
    engine::loop.save_kind = bmp ? engine::SAVE_KIND_BMP : engine::SAVE_KIND_GIF89A;
    engine::flags.save_pending = 1;
    return 1;
}

}  // namespace win
