// The 3D dialogs' forms: check boxes, radio groups and labelled edits named by their control
// numbers, OK and Cancel; the values go through win/dialog_select3d and win/dialog_funny_glasses.
#include "win/qt/dialog_3d_forms.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>
#include <string>

#include "win/dialog_entries.h"
#include "win/dialog_funny_glasses.h"
#include "win/dialog_select3d.h"
#include "win/qt/dialog_forms.h"

namespace win::qt {

// A dialog named for its template, captioned as every dialog, with a bold heading.
static QVBoxLayout* begin_form(QDialog& dialog, const char* name, const char* heading) {
    dialog.setObjectName(name);
    dialog.setWindowTitle(DIALOG_CAPTION);
    // Constructed on the dialog, the layout becomes the dialog's own, and widgets added to it
    // later become the dialog's children. That is why nothing here is deleted by hand.
    auto* layout = new QVBoxLayout(&dialog);
    auto* label = new QLabel(heading);
    label->setAlignment(Qt::AlignCenter);
    // font() gives a font to copy, so the bold version has to be set back on the label.
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    layout->addWidget(label);
    return layout;
}

static QCheckBox* check_box(const DialogControl& c, bool checked) {
    auto* box = new QCheckBox(c.text);
    // The object name comes from the control number, so the box can be looked up by that number.
    box->setObjectName(control_name(c.number));
    box->setChecked(checked);
    return box;
}

// The checked button of a group, or 0 when none is.
static int checked_button(const QButtonGroup& group) {
    // Qt reports -1 when no button is checked, while the field structs use 0 for that.
    const int id = group.checkedId();
    return id == -1 ? 0 : id;
}

// Labelled edits over `texts`, one per control, in order.
static void add_edits(QFormLayout* form, const DialogControl* controls, std::string* texts, int count,
                      QLineEdit** edits) {
    for (int i = 0; i < count; i++) {
        // Each edit is also stored in the caller's array, which needs room for `count` pointers;
        // read_edits later relies on the same order.
        edits[i] = control_edit(controls[i].number, texts[i], 0);
        auto* label = new QLabel(controls[i].text);
        // The buddy link lets a mnemonic in the label's text move the focus to the edit.
        label->setBuddy(edits[i]);
        form->addRow(label, edits[i]);
    }
}

static void read_edits(QLineEdit** edits, std::string* texts, int count) {
    // Called only after OK, so a cancelled dialog leaves the texts as they were loaded.
    for (int i = 0; i < count; i++) texts[i] = edits[i]->text().toStdString();
}

// Loads the settings into a local Select3DFields, builds the widgets from it, and copies them back
// only when the dialog is accepted. Returns 1 after OK and 0 otherwise, as the other dialogs here
// do.
int run_select3d_dialog() {
    Select3DFields f;
    select3d_from_settings(f);
    QDialog dialog(dialog_parent());
    QVBoxLayout* layout = begin_form(dialog, "Select3D", SELECT3D_HEADING);

    auto* top = new QHBoxLayout;
    layout->addLayout(top);
    auto* checks = new QVBoxLayout;
    // The indexes tie the table to the fields: entry 0 is preview, 1 showbox and 2 sphere, so
    // reordering select3d_checks would put the wrong label on a field.
    QCheckBox* preview = check_box(select3d_checks[0], f.preview);
    QCheckBox* showbox = check_box(select3d_checks[1], f.showbox);
    QCheckBox* sphere = check_box(select3d_checks[2], f.sphere);
    checks->addWidget(preview);
    checks->addWidget(showbox);
    checks->addWidget(sphere);
    auto* coarse_form = new QFormLayout;
    QLineEdit* coarse = nullptr;
    // The single string f.coarse is passed as an array of one, to reuse the shared helper. Entry 1
    // of select3d_edits labels the ray name further down.
    add_edits(coarse_form, &select3d_edits[0], &f.coarse, 1, &coarse);
    checks->addLayout(coarse_form);
    top->addLayout(checks);
    // The groups are locals of this function, so they are still there when checked_button reads
    // them after exec returns.
    QButtonGroup stereo, fills, rays;
    top->addWidget(radio_group(STEREO_HEADING, stereo_modes, 4, 1, f.stereo_button, &stereo));

    layout->addWidget(radio_group(SELECT3D_FILL_HEADING, select3d_fills, 8, 2, f.fill_button, &fills));

    QGroupBox* ray_box = radio_group(SELECT3D_RAY_HEADING, select3d_rays, 7, 4, f.ray_button, &rays);
    // The cast is not checked at run time: it relies on radio_group giving its box a QGridLayout.
    auto* ray_grid = static_cast<QGridLayout*>(ray_box->layout());
    QCheckBox* brief = check_box(select3d_brief, f.brief);
    // Seven ray buttons in four columns fill rows 0 and 1, so this box takes row 2 and the name
    // row 3, both across four columns. A change to the number of buttons or columns has to move
    // these rows too.
    ray_grid->addWidget(brief, 2, 0, 1, 4);
    auto* name_form = new QFormLayout;
    // Built directly rather than through add_edits, which passes 0 where this edit passes
    // RAY_NAME_LENGTH.
    QLineEdit* ray_name = control_edit(SELECT3D_RAY_NAME, f.ray_name, (int)RAY_NAME_LENGTH);
    auto* name_label = new QLabel(select3d_edits[1].text);
    name_label->setBuddy(ray_name);
    name_form->addRow(name_label, ray_name);
    ray_grid->addLayout(name_form, 3, 0, 1, 4);
    layout->addWidget(ray_box);

    layout->addWidget(ok_cancel_buttons(&dialog));
    preview->setFocus();
    // Cancelling or closing the dialog leaves here, before any setting is written; the edited
    // values go away with the widgets.
    if (dialog.exec() != QDialog::Accepted) return 0;
    // exec has only hidden the dialog, which is a local object, so its widgets can still be read.
    f.preview = preview->isChecked();
    f.showbox = showbox->isChecked();
    f.sphere = sphere->isChecked();
    f.coarse = coarse->text().toStdString();
    f.stereo_button = checked_button(stereo);
    f.fill_button = checked_button(fills);
    f.ray_button = checked_button(rays);
    f.brief = brief->isChecked();
    f.ray_name = ray_name->text().toStdString();
    // The overlay value comes from the pending dialog_request, not from a control in this form.
    select3d_to_settings(f, dialog_request.overlay);
    return 1;
}

// The planar and spherical dialogs: the same fields under their own labels.
static int run_transform_dialog(const char* name, const char* heading, const DialogControl* controls) {
    // Both dialogs share one set of fields, so `controls` must hold at least TRANSFORM_COUNT
    // entries in the order of f.text, whatever their labels say.
    TransformFields f;
    transform_from_settings(f);
    QDialog dialog(dialog_parent());
    QVBoxLayout* layout = begin_form(dialog, name, heading);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    QLineEdit* edits[TRANSFORM_COUNT];
    add_edits(form, controls, f.text, TRANSFORM_COUNT, edits);
    layout->addWidget(ok_cancel_buttons(&dialog));
    edits[0]->setFocus();
    if (dialog.exec() != QDialog::Accepted) return 0;
    // Overwrites every text in f, changed or not, before the whole struct goes to the settings.
    read_edits(edits, f.text, TRANSFORM_COUNT);
    transform_to_settings(f);
    return 1;
}

int run_planar_dialog() { return run_transform_dialog("Select3DPlanar", PLANAR_HEADING, planar_controls); }

int run_spherical_dialog() {
    return run_transform_dialog("Select3DSpherical", SPHERICAL_HEADING, spherical_controls);
}

// Follows the same load, edit and store sequence as run_transform_dialog, with its own field
// struct and count.
int run_light_source_dialog() {
    LightFields f;
    light_from_settings(f);
    QDialog dialog(dialog_parent());
    QVBoxLayout* layout = begin_form(dialog, "SelectLightSource", LIGHT_HEADING);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    QLineEdit* edits[LIGHT_COUNT];
    add_edits(form, light_controls, f.text, LIGHT_COUNT, edits);
    layout->addWidget(ok_cancel_buttons(&dialog));
    edits[0]->setFocus();
    if (dialog.exec() != QDialog::Accepted) return 0;
    read_edits(edits, f.text, LIGHT_COUNT);
    light_to_settings(f);
    return 1;
}

int run_ifs3d_dialog() {
    Ifs3dFields f;
    ifs3d_from_settings(f);
    QDialog dialog(dialog_parent());
    QVBoxLayout* layout = begin_form(dialog, "SelectIFS3D", IFS3D_HEADING);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    QLineEdit* edits[IFS3D_COUNT];
    add_edits(form, ifs3d_controls, f.text, IFS3D_COUNT, edits);
    QButtonGroup stereo;
    // The same four stereo choices as in run_select3d_dialog, laid out here in four columns
    // instead of one.
    layout->addWidget(radio_group(STEREO_HEADING, stereo_modes, 4, 4, f.stereo_button, &stereo));
    layout->addWidget(ok_cancel_buttons(&dialog));
    edits[0]->setFocus();
    if (dialog.exec() != QDialog::Accepted) return 0;
    read_edits(edits, f.text, IFS3D_COUNT);
    // The button is not covered by read_edits and has to be fetched separately before the fields
    // are stored.
    f.stereo_button = checked_button(stereo);
    ifs3d_to_settings(f);
    return 1;
}

int run_funny_glasses_dialog() {
    FunnyGlassesFields f;
    funny_glasses_open(f);
    QDialog dialog(dialog_parent());
    QVBoxLayout* layout = begin_form(dialog, "SelectFunnyGlasses", GLASSES_HEADING);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    QLineEdit* edits[GLASSES_COUNT];
    add_edits(form, glasses_controls, f.text, GLASSES_COUNT, edits);
    // The palette name lives in its own field outside f.text, so it gets its own edit with a
    // length and is read back separately after OK.
    QLineEdit* palette = control_edit(GLASSES_PALETTE, f.palette, (int)GLASSES_PALETTE_LENGTH);
    // The palette's label is the entry just after the GLASSES_COUNT edits, so glasses_controls
    // must hold one more entry than add_edits uses.
    auto* label = new QLabel(glasses_controls[GLASSES_COUNT].text);
    label->setBuddy(palette);
    form->addRow(label, palette);
    layout->addWidget(ok_cancel_buttons(&dialog));
    edits[0]->setFocus();
    if (dialog.exec() != QDialog::Accepted) return 0;
    read_edits(edits, f.text, GLASSES_COUNT);
    f.palette = palette->text().toStdString();
    funny_glasses_to_settings(f);
    return 1;
}

// Until this has run, the table does not lead to these forms. Each entry takes a function without
// arguments that returns an int, which is why the planar and spherical forms have small wrappers
// around run_transform_dialog.
void install_3d_dialogs() {
    dialog_routines[DIALOG_SELECT_3D] = run_select3d_dialog;
    dialog_routines[DIALOG_SELECT_3D_PLANAR] = run_planar_dialog;
    dialog_routines[DIALOG_SELECT_3D_SPHERICAL] = run_spherical_dialog;
    dialog_routines[DIALOG_SELECT_LIGHT_SOURCE] = run_light_source_dialog;
    dialog_routines[DIALOG_SELECT_IFS3D] = run_ifs3d_dialog;
    dialog_routines[DIALOG_SELECT_FUNNY_GLASSES] = run_funny_glasses_dialog;
}

}  // namespace win::qt
