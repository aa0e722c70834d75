// The Save As dialog "SaveAs" over Qt's file dialog: the designed title, the name offered,
// the four file kinds as its filters; "&Save" hands the typed name to the Save As rules.
#include <QComboBox>
#include <QLineEdit>

#include "win/dialog_save_as.h"
#include "win/qt/dialog_forms.h"
#include "win/qt/dialogs_a.h"
#include "win/qt/file_dialog.h"

namespace win::qt {

// The kinds' filters, in the order of their radio buttons 113..116.
static const char* const kind_filters[4] = {".GIF (89a) (*.gif)", ".GIF (87a) (*.gif)", ".BMP (*.bmp)",
                                            ".PNG (*.png)"};

int save_as_form() {
    SaveAsFields fields = save_as_fields();
    RuledFileDialog dialog(dialog_parent(), QString::fromStdString(fields.title));
    dialog.setObjectName("SaveAs");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setLabelText(QFileDialog::FileName, "Save As File &Name:");
    dialog.setLabelText(QFileDialog::Accept, "&Save");
    dialog.setLabelText(QFileDialog::Reject, "&Cancel");
    QStringList filters;
    for (const char* f : kind_filters) filters << f;
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(filters[fields.kind - SAVE_GIF89A]);
    if (!fields.directory.empty()) dialog.setDirectory(QString::fromStdString(fields.directory));
    dialog.selectFile(QString::fromStdString(fields.name));
    // The kind follows the filter shown, whichever way it was chosen.
    auto kind_of_filter = [&] {
        const int index = (int)filters.indexOf(dialog.selectedNameFilter());
        return index < 0 ? fields.kind : SAVE_GIF89A + index;
    };
    if (auto* kinds = dialog.findChild<QComboBox*>(control_name(113)))
        QObject::connect(kinds, &QComboBox::currentIndexChanged, &dialog, [&] {
            QLineEdit* field = dialog.name_field();
            std::string name = field ? field->text().toStdString() : fields.name;
            save_as_kind(fields, kind_of_filter(), name);
            if (field) field->setText(QString::fromStdString(name));
        });
    dialog.on_accept = [&](const QString& typed) {
        fields.directory = dialog.directory_text();
        fields.kind = kind_of_filter();
        std::string target;
        DialogMessage message;
        switch (save_as_accept(fields, typed.toStdString(), target, message)) {
        case SAVE_AS_CHOSEN: return true;
        case SAVE_AS_ASK:
            if (show_dialog_message(&dialog, message) != 1) return false;
            save_as_confirm(fields, target);
            return true;
        default: show_dialog_message(&dialog, message); return false;
        }
    };
    if (dialog.exec() == QDialog::Accepted) return 1;
    save_as_cancel();
    return 0;
}

}  // namespace win::qt
