// Qt's own file dialog (never the desktop's native one) under the rules of a dialog in win/:
// "&Open" or "&Save" hands the typed name to a routine, which says whether the dialog ends.
#pragma once

#include <QFileDialog>
#include <functional>
#include <string>

class QLineEdit;

namespace win::qt {

class RuledFileDialog : public QFileDialog {
public:
    // The typed name (a name, a path or a pattern): true ends the dialog as accepted.
    std::function<bool(const QString& typed)> on_accept;

    RuledFileDialog(QWidget* parent, const QString& title);
    // The field with the name (control 401).
    QLineEdit* name_field() const;
    // The current directory with a trailing "/".
    std::string directory_text() const;

protected:
    void accept() override;
};

}  // namespace win::qt
