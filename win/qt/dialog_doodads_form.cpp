// The basic-options form: the drawing modes, the check box and the edits on the left and
// right, the inside and outside colouring groups below; values go through win/dialog_doodads.
#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "win/dialog_doodads.h"
#include "win/qt/dialog_forms.h"
#include "win/qt/dialogs_b.h"
#include "win/qt/main_window.h"
#include "win/qt/qt_front_end.h"

namespace win::qt {

// Shows the basic options in a modal dialog built from the control tables and stores them when the
// user confirms. Numbers stay text throughout: the edits are filled from the strings in
// DoodadsFields and copied back unparsed, so reading them is left to doodads_to_settings. Each
// choice of mode, inside or outside colouring is held as the control number of its radio button,
// which is also the button's id in its group. Edits get their labels by looking up the same
// numbers in doodads_edits.
static QLineEdit* edit(int number, const std::string& text) {
    auto* e = new QLineEdit(QString::fromStdString(text));
    e->setObjectName(control_name(number));
    return e;
}

// Finds the label text by control number, so the order of doodads_edits doesn't matter here. The
// number must be in the table: without a match the edit gets no row and no place in the dialog.
static void add_row(QFormLayout* form, int number, QLineEdit* e) {
    for (const DialogControl& c : doodads_edits)
        if (c.number == number) {
            auto* label = new QLabel(c.text);
            label->setBuddy(e);
            form->addRow(label, e);
        }
}

int run_doodads_dialog() {
    DoodadsFields f;
    doodads_from_settings(f);
    QDialog dialog(main_window());
    dialog.setObjectName("SelectDoodads");
    dialog.setWindowTitle(DIALOG_CAPTION);
    auto* layout = new QVBoxLayout(&dialog);
    auto* heading = new QLabel(DOODADS_HEADING);
    heading->setAlignment(Qt::AlignCenter);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    layout->addWidget(heading);

    auto* top = new QGridLayout;
    layout->addLayout(top);
    // Three groups keep the choices independent of one another. They are declared after the dialog
    // and so are destroyed before it, while their buttons still exist.
    QButtonGroup modes, insides, outsides;
    // Nine buttons in three columns fill three rows; the one at index 4 lands in row 1, column 1.
    top->addWidget(radio_group(nullptr, doodads_modes, 9, 3, f.mode_button, &modes), 0, 0);
    auto* numbers = new QFormLayout;
    // The check box takes its caption from the first entry of doodads_edits, so that entry has to
    // stay in front.
    auto* float_box = new QCheckBox(doodads_edits[0].text);
    float_box->setObjectName(control_name(DOODADS_FLOAT));
    float_box->setChecked(f.float_flag);
    numbers->addRow(float_box);
    QLineEdit* maxit = edit(DOODADS_MAXIT, f.maxit);
    QLineEdit* stop_pass = edit(DOODADS_STOP_PASS, f.stop_pass);
    add_row(numbers, DOODADS_MAXIT, maxit);
    add_row(numbers, DOODADS_STOP_PASS, stop_pass);
    top->addLayout(numbers, 0, 1);

    auto* inside_column = new QVBoxLayout;
    // Nine buttons in five columns give a row of five and a row of four.
    inside_column->addWidget(radio_group(nullptr, doodads_insides, 9, 5, f.inside_button, &insides));
    auto* inside_form = new QFormLayout;
    QLineEdit* inside = edit(DOODADS_INSIDE, f.inside);
    add_row(inside_form, DOODADS_INSIDE, inside);
    inside_column->addLayout(inside_form);
    top->addLayout(inside_column, 1, 0);
    auto* outside_column = new QVBoxLayout;
    outside_column->addWidget(radio_group(nullptr, doodads_outsides, 7, 4, f.outside_button, &outsides));
    auto* outside_form = new QFormLayout;
    QLineEdit* outside = edit(DOODADS_OUTSIDE, f.outside);
    add_row(outside_form, DOODADS_OUTSIDE, outside);
    outside_column->addLayout(outside_form);
    top->addLayout(outside_column, 1, 1);

    auto* rest = new QFormLayout;
    QLineEdit* logmap = edit(DOODADS_LOGMAP, f.logmap);
    QLineEdit* biomorph = edit(DOODADS_BIOMORPH, f.biomorph);
    QLineEdit* decomp = edit(DOODADS_DECOMP, f.decomp);
    QLineEdit* fill = edit(DOODADS_FILL, f.fill);
    QLineEdit* proximity = edit(DOODADS_PROXIMITY, f.proximity);
    add_row(rest, DOODADS_LOGMAP, logmap);
    add_row(rest, DOODADS_BIOMORPH, biomorph);
    add_row(rest, DOODADS_DECOMP, decomp);
    add_row(rest, DOODADS_FILL, fill);
    add_row(rest, DOODADS_PROXIMITY, proximity);
    layout->addLayout(rest);

    layout->addWidget(ok_cancel_buttons(&dialog));
    maxit->setFocus();

    if (dialog.exec() != QDialog::Accepted) return 0;
    // A group with no button checked (inside -1 has none) keeps its value.
    if (modes.checkedId() != -1) f.mode_button = modes.checkedId();
    f.float_flag = float_box->isChecked();
    // The text is taken as typed, with no range or format check in this form.
    f.maxit = maxit->text().toStdString();
    f.stop_pass = stop_pass->text().toStdString();
    // checkedId gives -1 when nothing is checked; storing that would replace the loaded button
    // number with one that names no control.
    if (insides.checkedId() != -1) f.inside_button = insides.checkedId();
    f.inside = inside->text().toStdString();
    if (outsides.checkedId() != -1) f.outside_button = outsides.checkedId();
    f.outside = outside->text().toStdString();
    f.logmap = logmap->text().toStdString();
    f.biomorph = biomorph->text().toStdString();
    f.decomp = decomp->text().toStdString();
    f.fill = fill->text().toStdString();
    f.proximity = proximity->text().toStdString();
    doodads_to_settings(f);
    return 1;
}

}  // namespace win::qt
