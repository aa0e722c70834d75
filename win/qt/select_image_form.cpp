// The image-size dialog "SelectImage" as a form: the "Image Size" group and the two sides.
#include <QButtonGroup>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

#include "win/dialog_select_image.h"
#include "win/qt/dialog_forms.h"
#include "win/qt/dialogs_a.h"

namespace win::qt {

// Runs the modal image-size dialog once and returns what image_accept gives, or 0 when it is
// cancelled. The fields struct is the shared state: it picks the starting button and texts, a
// click on a size button updates it and the two edits follow, and on OK the edits' texts are
// copied back before image_accept reads it.
int select_image_form() {
    ImageFields fields = image_fields();
    QDialog dialog(dialog_parent());
    dialog.setObjectName("SelectImage");
    dialog.setWindowTitle(DIALOG_CAPTION);
    auto* layout = new QVBoxLayout(&dialog);
    auto* sizes = new QGroupBox("Image Size");
    auto* size_layout = new QVBoxLayout(sizes);
    QButtonGroup group;
    static const struct {
        int control;
        const char* text;
    } buttons_of_sizes[4] = {{254, "6&40x480"}, {255, "&800x600"}, {256, "1024x&768"}, {257, "&Custom"}};
    for (const auto& s : buttons_of_sizes) {
        auto* b = new QRadioButton(s.text);
        b->setObjectName(control_name(s.control));
        b->setChecked(s.control == fields.size_button);
        // The control number doubles as the button's id, so a click on "&800x600" hands 255 to
        // image_size_button.
        group.addButton(b, s.control);
        size_layout->addWidget(b);
    }
    auto* sides = new QFormLayout;
    QLineEdit* width = control_edit(259, fields.width, 10);
    QLineEdit* height = control_edit(260, fields.height, 10);
    sides->addRow("X:", width);
    sides->addRow("Y:", height);
    size_layout->addLayout(sides);
    layout->addWidget(sizes);
    // idClicked comes from a user's click, not from setChecked. The reference captures hold
    // because exec() returns before these locals go.
    QObject::connect(&group, &QButtonGroup::idClicked, &dialog, [&](int control) {
        image_size_button(fields, control);
        width->setText(QString::fromStdString(fields.width));
        height->setText(QString::fromStdString(fields.height));
    });
    auto* buttons = ok_cancel_buttons(&dialog);
    layout->addWidget(buttons);
    if (dialog.exec() != QDialog::Accepted) return 0;
    fields.width = width->text().toStdString();
    fields.height = height->text().toStdString();
    return image_accept(fields);
}

}  // namespace win::qt
