// The status box "ShowStatus" and the About box "AboutBox" as forms: their lines and "OK".
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "win/dialog_show_status.h"
#include "win/qt/dialog_forms.h"
#include "win/qt/dialogs_a.h"

namespace win::qt {

// A box of text lines over "OK"; the lines are named from `first_control` on when it is not 0.
static int lines_box(const char* object_name, const QString& caption, const std::vector<std::string>& lines,
                     int first_control, bool fixed_pitch) {
    QDialog dialog(dialog_parent());
    dialog.setObjectName(object_name);
    dialog.setWindowTitle(caption);
    auto* layout = new QVBoxLayout(&dialog);
    for (size_t i = 0; i < lines.size(); i++) {
        auto* line = new QLabel(QString::fromStdString(lines[i]));
        if (first_control != 0) line->setObjectName(control_name(first_control + (int)i));
        if (fixed_pitch) line->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
        else line->setAlignment(Qt::AlignHCenter);
        line->setTextInteractionFlags(Qt::TextSelectableByMouse);
        layout->addWidget(line);
    }
    auto* buttons = new QDialogButtonBox;
    QPushButton* ok = buttons->addButton("OK", QDialogButtonBox::AcceptRole);
    ok->setObjectName(control_name(1));
    ok->setDefault(true);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    buttons->setCenterButtons(true);
    layout->addWidget(buttons);
    ok->setFocus();
    return dialog.exec() == QDialog::Accepted ? 1 : 0;
}

int show_status_form() { return lines_box("ShowStatus", DIALOG_CAPTION, status_lines(), 341, true); }

int about_form() { return lines_box("AboutBox", "About Tellorin", about_lines(), 0, false); }

}  // namespace win::qt
