// The extended-options form: one labelled control per row, values through
// win/dialog_extended.
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "win/dialog_extended.h"
#include "win/qt/dialog_forms.h"
#include "win/qt/dialogs_b.h"
#include "win/qt/main_window.h"
#include "win/qt/qt_front_end.h"

namespace win::qt {

// Shows twelve extended options as rows of a modal dialog, driven by three parallel arrays: the
// control table, the text fields and the flags. One loop builds the widgets from a local copy of
// the settings, and after OK a second loop reads them back in the same order. The result of
// extended_to_settings is returned to the caller, so confirming does not by itself fix the return
// value.
int run_extended_dialog() {
    ExtendedFields f;
    extended_from_settings(f);
    QDialog dialog(main_window());
    dialog.setObjectName("SelectExtended");
    dialog.setWindowTitle(DIALOG_CAPTION);
    auto* layout = new QVBoxLayout(&dialog);
    auto* heading = new QLabel(EXTENDED_HEADING);
    heading->setAlignment(Qt::AlignCenter);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    layout->addWidget(heading);
    auto* form = new QFormLayout;
    layout->addLayout(form);

    // Index i here, in `checks` and in extended_controls means the same row, so a row is added or
    // moved in all three together. Exactly one of texts[i] and checks[i] is non-null: rows 0 and 4
    // are check boxes, while row 5 is the edit for f.distest.
    std::string* texts[] = {nullptr,          &f.pot_max,      &f.pot_slope,    &f.pot_bailout,
                            nullptr,          &f.distest,      &f.distest_width, &f.inversion[0],
                            &f.inversion[1],  &f.inversion[2], &f.cycle_from,   &f.cycle_to};
    bool* checks[] = {&f.finattract, nullptr, nullptr, nullptr, &f.pot_16bit, nullptr,
                      nullptr,       nullptr, nullptr, nullptr, nullptr,      nullptr};
    QLineEdit* edits[12] = {};
    QCheckBox* boxes[12] = {};
    for (int i = 0; i < 12; i++) {
        const DialogControl& c = extended_controls[i];
        const QString name = control_name(c.number);
        if (checks[i]) {
            boxes[i] = new QCheckBox(c.text);
            boxes[i]->setObjectName(name);
            boxes[i]->setChecked(*checks[i]);
            form->addRow(boxes[i]);
        } else {
            edits[i] = new QLineEdit(QString::fromStdString(*texts[i]));
            edits[i]->setObjectName(name);
            auto* label = new QLabel(c.text);
            label->setBuddy(edits[i]);
            form->addRow(label, edits[i]);
        }
    }

    layout->addWidget(ok_cancel_buttons(&dialog));

    if (dialog.exec() != QDialog::Accepted) return 0;
    for (int i = 0; i < 12; i++) {
        // The same test as in the building loop, so the widget pointer used is the one that was
        // created.
        if (checks[i]) *checks[i] = boxes[i]->isChecked();
        else *texts[i] = edits[i]->text().toStdString();
    }
    return extended_to_settings(f);
}

}  // namespace win::qt
