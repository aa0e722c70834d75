// The file chooser over QFileDialog.
#include "win/qt/file_chooser.h"

#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>

#include "win/qt/main_window.h"
#include "win/qt/qt_front_end.h"

namespace win::qt {

int choose_file(const engine::FileChoice& choice, std::string& chosen) {
    QFileDialog dialog(main_window(), QString::fromStdString(choice.title));
    dialog.setObjectName("file_chooser");
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(choice.for_saving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(choice.for_saving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    QString pattern = QString::fromStdString(choice.pattern.empty() ? "*" : choice.pattern);
    dialog.setNameFilters({pattern, "*"});
    QString ext = QString::fromStdString(choice.extension);
    if (ext.startsWith('.')) ext = ext.mid(1);
    if (!ext.isEmpty()) dialog.setDefaultSuffix(ext);
    if (!choice.default_name.empty()) {
        QFileInfo info(QString::fromStdString(choice.default_name));
        if (info.path() != ".") dialog.setDirectory(info.path());
        dialog.selectFile(info.fileName());
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return 0;
    chosen = dialog.selectedFiles().first().toStdString();
    return 1;
}

}  // namespace win::qt
