// The file chooser "Open" over Qt's file dialog, and the prompt form: one row per field,
// comment lines as labels, choices as a list box; values are read back when it is confirmed.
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

#include "win/dialog_open.h"
#include "win/qt/dialog_forms.h"
#include "win/qt/file_dialog.h"
#include "win/qt/main_window.h"
#include "win/qt/qt_front_end.h"

namespace win::qt {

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
