// A message box a dialog shows over itself while it stays open: the dialog logic says what
// it shows, the window binding shows it and hands back the answer.
#pragma once

#include <string>

namespace win {

enum DialogIcon : int { ICON_NONE = 0, ICON_ERROR = 1, ICON_WARNING = 2, ICON_QUESTION = 3 };

// The caption of a message box that names none.
constexpr const char* DEFAULT_MESSAGE_CAPTION = "Error";

struct DialogMessage {
    std::string text;                               // "" when there is nothing to show
    std::string caption = DEFAULT_MESSAGE_CAPTION;
    int icon = ICON_NONE;
    bool yes_no = false;                            // Yes and No buttons, else OK
};

}  // namespace win
