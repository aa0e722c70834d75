// The starfield and stereogram settings forms: labelled edits, OK and Cancel; the values go
// through win/dialog_stereo.
#include "win/qt/dialog_stereo_forms.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <string>
#include <vector>

#include "win/dialog_entries.h"
#include "win/dialog_stereo.h"
#include "win/qt/dialog_forms.h"
#include "win/qt/main_window.h"
#include "win/qt/qt_front_end.h"

namespace win::qt {

// A form of labelled edits over `texts`, captioned `caption`: true when confirmed, with the
// edits' texts copied back.
static bool run_edit_form(const char* name, const char* caption, const DialogControl* controls, std::string** texts,
                          int count) {
    // `controls` and `texts` must each have `count` entries in the same order, since row i takes
    // its number and label from one and its value from the other.
    QDialog dialog(main_window());
    dialog.setObjectName(name);
    dialog.setWindowTitle(caption);
    auto* layout = new QVBoxLayout(&dialog);
    auto* form = new QFormLayout;
    layout->addLayout(form);
    // Keeps the edits in row order for the copy back; the dialog owns them, so the pointers hold
    // until this function returns.
    std::vector<QLineEdit*> edits;
    for (int i = 0; i < count; i++) {
        auto* edit = new QLineEdit(QString::fromStdString(*texts[i]));
        edit->setObjectName(control_name(controls[i].number));
        auto* label = new QLabel(controls[i].text);
        label->setBuddy(edit);
        form->addRow(label, edit);
        edits.push_back(edit);
    }
    layout->addWidget(ok_cancel_buttons(&dialog));
    // Leaves before any string is touched, so a cancelled form keeps the caller's texts.
    if (dialog.exec() != QDialog::Accepted) return false;
    for (int i = 0; i < count; i++) *texts[i] = edits[(size_t)i]->text().toStdString();
    return true;
}

int run_starfield_dialog() {
    StarfieldFields f;
    starfield_from_settings(f);
    // The order has to follow starfield_controls: a swapped pair would show and store values under
    // the wrong labels. The count passed below is the length of this array.
    std::string* texts[] = {&f.density, &f.clumpiness, &f.ratio};
    if (!run_edit_form("Starfield", STARFIELD_CAPTION, starfield_controls, texts, 3)) return 0;
    starfield_to_settings(f);
    return 1;
}

int run_autostereo_dialog() {
    AutoStereoFields f;
    autostereo_from_settings(f);
    // Points into the local copy, so the confirmed texts are already in `f` when it goes to the
    // settings.
    std::string* texts[] = {&f.depth, &f.grayscale};
    if (!run_edit_form("AutoStereo", AUTOSTEREO_CAPTION, autostereo_controls, texts, 2)) return 0;
    autostereo_to_settings(f);
    return 1;
}

void install_stereo_dialogs() {
    // Replaces whatever routine the table held for this dialog.
    dialog_routines[DIALOG_STARFIELD] = run_starfield_dialog;
    dialog_routines[DIALOG_AUTOSTEREO] = run_autostereo_dialog;
}

}  // namespace win::qt
