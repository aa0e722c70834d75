// The file chooser "Open" over Qt's file dialog.
#include "win/qt/file_chooser.h"

#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>

#include "win/dialog_open.h"
#include "win/qt/dialog_forms.h"
#include "win/qt/file_dialog.h"
#include "win/qt/main_window.h"
#include "win/qt/qt_front_end.h"

namespace win::qt {

// Runs a file dialog whose accept step is decided by open_accept. The choice is turned into
// OpenFields, which set the title, filters, directory and name. On each attempt to accept, the
// typed name and current directory go to that routine, which may end the dialog, show another
// listing or report a message. The result is 1 only when a name was chosen.
int choose_file(const engine::FileChoice& choice, std::string& chosen) {
    OpenFields fields = open_fields(choice);
    RuledFileDialog dialog(main_window(), QString::fromStdString(fields.title));
    dialog.setObjectName("file_chooser");
    dialog.setAcceptMode(choice.for_saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setLabelText(QFileDialog::FileName, "Open File &Name:");
    // The directory line is no buddy label in this dialog: no mnemonic.
    dialog.setLabelText(QFileDialog::LookIn, "Files in");
    dialog.setLabelText(QFileDialog::Accept, choice.for_saving ? "&Save" : "&Open");
    dialog.setLabelText(QFileDialog::Reject, "&Cancel");
    dialog.setNameFilters({QString::fromStdString(fields.pattern), "*"});
    if (!fields.directory.empty()) dialog.setDirectory(QString::fromStdString(fields.directory));
    if (!fields.name.empty()) dialog.selectFile(QString::fromStdString(fields.name));
    dialog.on_accept = [&](const QString& typed) {
        // The user may have browsed elsewhere since the last attempt, so the directory is read
        // again before the name is judged.
        fields.directory = dialog.directory_text();
        DialogMessage message;
        switch (open_accept(fields, typed.toStdString(), chosen, message)) {
        case OPEN_CHOSEN: return true;
        case OPEN_LIST:
            dialog.setDirectory(QString::fromStdString(fields.directory));
            dialog.setNameFilters({QString::fromStdString(fields.pattern), "*"});
            return false;
        default: show_dialog_message(&dialog, message); return false;
        }
    };
    return dialog.exec() == QDialog::Accepted ? 1 : 0;
}

}  // namespace win::qt
