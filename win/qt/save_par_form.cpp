// The save-parameters dialog "SelectSavePar" as a form.
#include <QButtonGroup>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "win/dialog_save_par.h"
#include "win/qt/dialog_forms.h"
#include "win/qt/dialogs_a.h"

namespace win::qt {

// Builds the save-parameters dialog from a local copy of the stored fields, runs it modally and
// hands the edited copy to save_par_accept. It returns 1 after OK and 0 otherwise. The widgets are
// created without a parent; the layouts pass them to the dialog, which lives on the stack and
// deletes them on return.
int save_par_form() {
    SaveParFields fields = save_par_fields();
    QDialog dialog(dialog_parent());
    dialog.setObjectName("SelectSavePar");
    dialog.setWindowTitle("Save Current Parameters");
    auto* layout = new QVBoxLayout(&dialog);
    auto* rows = new QFormLayout;
    QLineEdit* file = control_edit(210, fields.file, 4095);
    QLineEdit* entry = control_edit(211, fields.entry, 50);
    QLineEdit* comment1 = control_edit(212, fields.comment[0], 56);
    QLineEdit* comment2 = control_edit(213, fields.comment[1], 56);
    file->setMinimumWidth(280);
    rows->addRow("Parameter File:", file);
    rows->addRow("Name:", entry);
    rows->addRow("Main Comment:", comment1);
    rows->addRow("Second Comment:", comment2);
    layout->addLayout(rows);

    auto* colours = new QGroupBox("Record Colors?");
    auto* colour_layout = new QVBoxLayout(colours);
    auto* radios = new QHBoxLayout;
    // The group only ties the buttons together and does not own them.
    QButtonGroup group;
    static const struct {
        int control;
        const char* text;
    } choices[3] = {{221, "&No"}, {222, "&Yes"}, {223, "&From File"}};
    for (const auto& c : choices) {
        auto* b = new QRadioButton(c.text);
        b->setObjectName(control_name(c.control));
        // The stored choice is kept as a control number, so 222 checks "&Yes"; a value outside 221
        // to 223 leaves all three unchecked.
        b->setChecked(c.control == fields.record_colours);
        group.addButton(b, c.control);
        radios->addWidget(b);
    }
    colour_layout->addLayout(radios);
    auto* colour_rows = new QFormLayout;
    QLineEdit* count = control_edit(232, fields.colour_count, 10);
    QLineEdit* palette = control_edit(231, fields.palette_file, 4095);
    auto* count_label = new QLabel("&Number of Colors:");
    auto* palette_label = new QLabel("Palette &FileName:");
    // The buddy makes the label's mnemonic work: Alt+N moves to the count and Alt+F to the palette
    // file. Without one, QLabel would show the ampersand as text.
    count_label->setBuddy(count);
    palette_label->setBuddy(palette);
    colour_rows->addRow(count_label, count);
    colour_rows->addRow(palette_label, palette);
    colour_layout->addLayout(colour_rows);
    layout->addWidget(colours);
    layout->addWidget(ok_cancel_buttons(&dialog));
    // Cancel, Esc and the close box leave here, before the copy is changed or handed on, so the
    // stored parameters stay as they were.
    if (dialog.exec() != QDialog::Accepted) return 0;
    // The edits still exist after exec() returns, because the dialog is only hidden until this
    // function ends.
    fields.file = file->text().toStdString();
    fields.entry = entry->text().toStdString();
    fields.comment[0] = comment1->text().toStdString();
    fields.comment[1] = comment2->text().toStdString();
    fields.palette_file = palette->text().toStdString();
    save_par_accept(fields);
    return 1;
}

}  // namespace win::qt
