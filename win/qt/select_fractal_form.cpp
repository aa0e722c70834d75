// The list chooser "SelectFractal" as a form: the title, the list and "OK" / "&Cancel".
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "win/dialog_select_fractal.h"
#include "win/qt/dialog_forms.h"
#include "win/qt/dialogs_a.h"

namespace win::qt {

// Shows a list of names and lets the user pick one by OK or a double click. Both run the same
// check, list_accept, which decides whether the dialog may close. It returns 1 for an accepted
// choice and 0 after a cancel, which is reported through list_cancel.
int select_fractal_form() {
    ListFields fields = list_fields();
    QDialog dialog(dialog_parent());
    dialog.setObjectName("SelectFractal");
    dialog.setWindowTitle(DIALOG_CAPTION);
    auto* layout = new QVBoxLayout(&dialog);
    auto* title = new QLabel(QString::fromStdString(fields.title));
    title->setObjectName(control_name(112));
    layout->addWidget(title);
    auto* list = new QListWidget;
    list->setObjectName(control_name(171));
    // Rows are added in the order of the names, so a row number is also an index into them.
    for (const std::string& name : fields.names) list->addItem(QString::fromStdString(name));
    if (fields.selected >= 0) list->setCurrentRow(fields.selected);
    // The preselected line in the middle of the list, once the list has its size.
    QTimer::singleShot(0, list, [list] {
        if (list->currentItem()) list->scrollToItem(list->currentItem(), QAbstractItemView::PositionAtCenter);
    });
    list->setMinimumHeight(300);
    layout->addWidget(list);
    auto choose = [&] {
        // The current row can be unselected in Qt, so both are tested; the third row gives 2, and
        // no selection gives -1.
        fields.selected = list->currentItem() && list->currentItem()->isSelected() ? list->currentRow() : -1;
        DialogMessage message;
        // A refused choice shows its message and leaves the dialog open for another try.
        if (list_accept(fields, message) == 1) dialog.accept();
        else show_dialog_message(&dialog, message);
    };
    layout->addWidget(ok_cancel_buttons(&dialog, choose));
    QObject::connect(list, &QListWidget::itemDoubleClicked, &dialog, choose);
    list->setFocus();
    if (dialog.exec() == QDialog::Accepted) return 1;
    list_cancel();
    return 0;
}

}  // namespace win::qt
