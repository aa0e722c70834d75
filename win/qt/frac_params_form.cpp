// The fractal-parameters dialog "SelectFracParams" as a form: the six parameter lines, the
// bailout, the image corners and the bailout test.
#include <QButtonGroup>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "win/dialog_entries.h"
#include "win/dialog_frac_params.h"
#include "win/qt/dialog_forms.h"
#include "win/qt/dialogs_a.h"

namespace win::qt {

// The form is filled from the fields that frac_params_fields gives for dialog_request.type, and
// nothing leaves it until OK copies the texts back into that local record. The record then goes to
// frac_params_accept: a result of 1 closes the dialog, anything else shows the message and leaves
// the entries open for correction. A test's place in this array is also its button id and its
// value in fields.bailoutest, so the order must agree with BAILOUT_TEST_CONTROLS.
static const char* const bailout_tests[7] = {"Mod", "Real", "Imag", "Or", "And", "Manh", "Manr"};

int frac_params_form() {
    FracParamsFields fields = frac_params_fields(dialog_request.type);
    QDialog dialog(dialog_parent());
    dialog.setObjectName("SelectFracParams");
    dialog.setWindowTitle("Fractal Parameters");
    auto* layout = new QVBoxLayout(&dialog);

    auto* params = new QGroupBox("Formula Parameters:");
    auto* grid = new QGridLayout(params);
    QLineEdit* value[FRAC_PARAM_LINES];
    for (int i = 0; i < FRAC_PARAM_LINES; i++) {
        auto* label = new QLabel(QString::fromStdString(fields.label[i]));
        label->setObjectName(control_name(207 + i));
        value[i] = control_edit(201 + i, fields.value[i], 20);
        value[i]->setMinimumWidth(160);
        label->setBuddy(value[i]);
        grid->addWidget(label, i, 0);
        grid->addWidget(value[i], i, 1);
    }
    layout->addWidget(params);

    auto* bailout_row = new QHBoxLayout;
    auto* bailout_label = new QLabel("&Bailout Value (0 means use default)");
    QLineEdit* bailout = control_edit(220, fields.bailout, 10);
    bailout_label->setBuddy(bailout);
    bailout_row->addWidget(bailout_label);
    bailout_row->addWidget(bailout);
    layout->addLayout(bailout_row);

    auto* corners = new QGroupBox("Image Corner values");
    auto* corner_grid = new QGridLayout(corners);
    static const char* const corner_labels[4] = {"&Xmin", "Xmax", "&Ymin", "Ymax"};
    QLineEdit* corner[4];
    for (int i = 0; i < 4; i++) {
        auto* label = new QLabel(corner_labels[i]);
        corner[i] = control_edit(221 + i, fields.corner[i], 20);
        corner[i]->setMinimumWidth(160);
        label->setBuddy(corner[i]);
        // Two label and field pairs share a row: i = 3 gives row 1, with the label in column 2 and
        // the field in column 3.
        corner_grid->addWidget(label, i / 2, (i % 2) * 2);
        corner_grid->addWidget(corner[i], i / 2, (i % 2) * 2 + 1);
    }
    layout->addWidget(corners);

    auto* tests = new QGroupBox("Bailout &Test:");
    auto* test_row = new QHBoxLayout(tests);
    QButtonGroup group;
    for (int i = 0; i < 7; i++) {
        auto* b = new QRadioButton(bailout_tests[i]);
        b->setObjectName(control_name(BAILOUT_TEST_CONTROLS[i]));
        b->setChecked(i == fields.bailoutest);
        group.addButton(b, i);
        test_row->addWidget(b);
    }
    layout->addWidget(tests);

    layout->addWidget(ok_cancel_buttons(&dialog, [&] {
        // The locals captured by reference live until exec() below returns.
        for (int i = 0; i < FRAC_PARAM_LINES; i++) fields.value[i] = value[i]->text().toStdString();
        fields.bailout = bailout->text().toStdString();
        for (int i = 0; i < 4; i++) fields.corner[i] = corner[i]->text().toStdString();
        // checkedId() is -1 when no button is checked, as happens when bailoutest came in outside
        // 0 to 6; the old value is then kept.
        if (group.checkedId() >= 0) fields.bailoutest = group.checkedId();
        DialogMessage message;
        if (frac_params_accept(fields, message) == 1) dialog.accept();
        else show_dialog_message(&dialog, message);
    }));
    value[0]->setFocus();
    return dialog.exec() == QDialog::Accepted ? 1 : 0;
}

}  // namespace win::qt
