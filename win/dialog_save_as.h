// The Save As dialog "SaveAs": the name offered (with the kind's extension, advanced past
// existing files), the three file kinds, and what "&Save" does with a typed name.
#pragma once

#include <string>

#include "win/dialog_message.h"

namespace win {

// The file kinds by their radio buttons; PNG (116) is ours, after the designed three.
enum SaveKind : int { SAVE_GIF89A = 113, SAVE_GIF87A = 114, SAVE_BMP = 115, SAVE_PNG = 116 };

struct SaveAsFields {
    std::string title;      // control 112
    std::string name;       // control 401
    std::string directory;  // control 403, ends in "/"; "" the current directory
    int kind = SAVE_GIF89A; // radio 113..116
};

// The kind chosen last since the program started (0 before the first choice) and the kind
// of the save that Save As asked for last: the save step writes a bitmap file for SAVE_BMP.
struct SaveAsState {
    int last_kind = 0;
    int chosen_kind = SAVE_GIF89A;
};
extern SaveAsState save_as_state;

// The extension of a kind: ".bmp", ".png" or ".gif".
const char* save_kind_extension(int kind);
// The name with its extension (everything from the first '.' of the base name) replaced.
std::string with_kind_extension(const std::string& name, int kind);

// Copy-in: the title and the default name of dialog_request.
SaveAsFields save_as_fields();
// A kind button: it becomes the kind, and the name in 401 gets its extension.
void save_as_kind(SaveAsFields& fields, int kind, std::string& name);

enum SaveAsResult : int {
    SAVE_AS_CHOSEN = 1,  // stored: the save target, the kind, save_pending; the dialog returns 1
    SAVE_AS_STAYS = 2,   // `message` says why ("Wildcards not allowed.")
    SAVE_AS_ASK = 3,     // `message` asks "Replace existing %s?": Yes confirms `target`
};
// "&Save" with the text of 401 (a name, or a path absolute or relative to the directory).
int save_as_accept(SaveAsFields& fields, const std::string& typed, std::string& target, DialogMessage& message);
// The save is asked for: target, kind, save_pending, the progress box's cancel request cleared.
void save_as_confirm(const SaveAsFields& fields, const std::string& target);
// "&Cancel": save_pending cleared.
void save_as_cancel();

}  // namespace win
