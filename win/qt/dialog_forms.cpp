// Shared pieces of the dialog forms.
#include "win/qt/dialog_forms.h"

#include <QButtonGroup>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>

#include "win/dialog_doodads.h"
#include "win/qt/main_window.h"
#include "win/qt/qt_front_end.h"

namespace win::qt {

// Supplies the building blocks the dialog forms share, and ties widgets to control numbers: the
// number becomes the object name, and for radio buttons also the id in their group. A form can
// therefore load and store a choice as a plain number.
QString control_name(int number) { return QStringLiteral("ctl_%1").arg(number); }

QGroupBox* radio_group(const char* title, const DialogControl* buttons, int count, int columns, int checked,
                       QButtonGroup* group) {
    auto* box = title != nullptr ? new QGroupBox(title) : new QGroupBox;
    auto* grid = new QGridLayout(box);
    for (int i = 0; i < count; i++) {
        auto* b = new QRadioButton(buttons[i].text);
        b->setObjectName(control_name(buttons[i].number));
        // If no button has the number `checked`, none is checked and the group's checkedId stays
        // -1, which callers have to allow for.
        b->setChecked(buttons[i].number == checked);
        group->addButton(b, buttons[i].number);
        grid->addWidget(b, i / columns, i % columns);
    }
    return box;
}

QLineEdit* control_edit(int number, const std::string& text, int length) {
    auto* edit = new QLineEdit(QString::fromStdString(text));
    edit->setObjectName(control_name(number));
    // Zero or less leaves Qt's own limit in place. A positive length also cuts an initial text
    // that is longer.
    if (length > 0) edit->setMaxLength(length);
    return edit;
}

QDialogButtonBox* ok_cancel_buttons(QDialog* dialog, std::function<void()> on_ok) {
    auto* box = new QDialogButtonBox;
    QPushButton* yes = box->addButton("OK", QDialogButtonBox::AcceptRole);
    QPushButton* no = box->addButton("&Cancel", QDialogButtonBox::RejectRole);
    yes->setObjectName(control_name(1));
    no->setObjectName(control_name(2));
    yes->setDefault(true);
    // `on_ok` replaces the accept connection, so the dialog stays open until the callback itself
    // calls accept.
    if (on_ok) QObject::connect(box, &QDialogButtonBox::accepted, dialog, on_ok);
    else QObject::connect(box, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(box, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return box;
}

int show_dialog_message(QWidget* parent, const DialogMessage& m) {
    QMessageBox box(parent);
    box.setObjectName("dialog_message");
    box.setWindowTitle(QString::fromStdString(m.caption));
    box.setText(QString::fromStdString(m.text));
    box.setIcon(m.icon == ICON_ERROR     ? QMessageBox::Critical
                : m.icon == ICON_WARNING ? QMessageBox::Warning
                : m.icon == ICON_QUESTION ? QMessageBox::Question
                                          : QMessageBox::NoIcon);
    // Yes is the default for Enter. Any other way out, such as Escape, counts as No and gives 0.
    if (m.yes_no) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        return box.exec() == QMessageBox::Yes ? 1 : 0;
    }
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
    return 1;
}

QWidget* dialog_parent() { return main_window(); }

}  // namespace win::qt
