// What the dialog forms share: controls named by their control numbers, the OK and Cancel
// buttons, and the message boxes a dialog shows over itself.
#pragma once

#include <QString>
#include <functional>
#include <string>

#include "win/dialog_message.h"

class QButtonGroup;
class QDialog;
class QDialogButtonBox;
class QGroupBox;
class QLineEdit;
class QWidget;

namespace win {
struct DialogControl;
}

namespace win::qt {

// The caption of every dialog that names none.
constexpr const char* DIALOG_CAPTION = "Morvalen for Windows";

// The object name of a control: "ctl_201".
QString control_name(int number);
// An edit field named for its control, showing `text`, at most `length` characters.
QLineEdit* control_edit(int number, const std::string& text, int length);
// A group of radio buttons in columns, titled unless `title` is null, each named for its
// control and added to `group` under its number; the button numbered `checked` is checked.
QGroupBox* radio_group(const char* title, const DialogControl* buttons, int count, int columns, int checked,
                       QButtonGroup* group);
// "OK" (control 1, the default) and "&Cancel" (control 2): Cancel rejects; OK runs `on_ok`
// when given (which accepts when the values are right), else accepts.
QDialogButtonBox* ok_cancel_buttons(QDialog* dialog, std::function<void()> on_ok = {});
// A dialog's message box: 1 for OK or Yes, 0 for No.
int show_dialog_message(QWidget* parent, const DialogMessage& message);
// The main window, or nullptr, as the parent of a dialog.
QWidget* dialog_parent();

}  // namespace win::qt
