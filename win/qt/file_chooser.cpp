// The file chooser over QFileDialog and the prompt form: one row per field, comment lines as
// labels, choices as a list box; values are read back when the form is confirmed.
#include "win/qt/file_chooser.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <vector>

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

int prompt_form(engine::PromptForm& form) {
    QDialog dialog(main_window());
    dialog.setObjectName("prompt_form");
    dialog.setWindowTitle(MESSAGE_CAPTION);
    auto* layout = new QVBoxLayout(&dialog);
    if (!form.heading.empty()) layout->addWidget(new QLabel(QString::fromStdString(form.heading)));
    auto* rows = new QFormLayout;
    layout->addLayout(rows);
    std::vector<QWidget*> editors;
    for (size_t i = 0; i < form.fields.size(); i++) {
        engine::PromptField& f = form.fields[i];
        QWidget* editor = nullptr;
        if (f.kind == '*') {
            rows->addRow(new QLabel(QString::fromStdString(f.prompt)));
        } else if (f.kind == 'l') {
            auto* box = new QComboBox;
            for (const std::string& c : f.choices) box->addItem(QString::fromStdString(c));
            box->setCurrentIndex(f.choice);
            editor = box;
        } else {
            auto* line = new QLineEdit(QString::fromStdString(f.value));
            if (f.kind == 's') line->setMaxLength(16);
            editor = line;
        }
        if (editor) {
            editor->setObjectName(QString("field_%1").arg(i));
            rows->addRow(QString::fromStdString(f.prompt), editor);
        }
        editors.push_back(editor);
    }
    if (!form.extra_text.empty()) {
        auto* text = new QPlainTextEdit(QString::fromStdString(form.extra_text));
        text->setReadOnly(true);
        layout->addWidget(text);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    layout->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted) return -1;
    for (size_t i = 0; i < form.fields.size(); i++) {
        if (auto* box = qobject_cast<QComboBox*>(editors[i])) form.fields[i].choice = box->currentIndex();
        else if (auto* line = qobject_cast<QLineEdit*>(editors[i])) form.fields[i].value = line->text().toStdString();
    }
    return 13;
}

}  // namespace win::qt
