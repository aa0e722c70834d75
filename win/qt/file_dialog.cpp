// The file dialog with the control numbers as names: 401 the name, 403 the directory, 404
// the list, 113 the file kinds; a typed directory is entered, anything else goes to the rule.
#include "win/qt/file_dialog.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>

#include "win/qt/dialog_forms.h"

namespace win::qt {

RuledFileDialog::RuledFileDialog(QWidget* parent, const QString& title) : QFileDialog(parent, title) {
    setOption(QFileDialog::DontUseNativeDialog);
    setOption(QFileDialog::DontConfirmOverwrite);
    // Every name reaches the rule, which decides what a name that does not exist means.
    setFileMode(QFileDialog::AnyFile);
    if (auto* e = findChild<QLineEdit*>("fileNameEdit")) e->setObjectName(control_name(401));
    if (auto* c = findChild<QComboBox*>("lookInCombo")) c->setObjectName(control_name(403));
    if (auto* v = findChild<QAbstractItemView*>("listView")) v->setObjectName(control_name(404));
    if (auto* c = findChild<QComboBox*>("fileTypeCombo")) c->setObjectName(control_name(113));
}

QLineEdit* RuledFileDialog::name_field() const { return findChild<QLineEdit*>(control_name(401)); }

std::string RuledFileDialog::directory_text() const {
    std::string dir = directory().absolutePath().toStdString();
    if (dir.empty() || dir.back() != '/') dir += '/';
    return dir;
}

void RuledFileDialog::accept() {
    QLineEdit* field = name_field();
    QString typed = field ? field->text() : QString();
    // Names picked in the list may stand quoted in the field: the first one is meant.
    if (typed.startsWith('"') && !selectedFiles().isEmpty()) typed = selectedFiles().first();
    // A directory typed or picked is entered, as the list does on a double click.
    if (!typed.isEmpty() && !typed.contains('*') && !typed.contains('?')) {
        const QFileInfo info(QDir(directory()), typed);
        if (info.isDir()) {
            setDirectory(info.absoluteFilePath());
            if (field) field->clear();
            return;
        }
    }
    if (on_accept && on_accept(typed)) done(QDialog::Accepted);
}

}  // namespace win::qt
