// Message boxes over QMessageBox. Escape and the close box always read as the negative answer.
#include "win/qt/message_boxes.h"

#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>

#include "engine/messages.h"
#include "win/qt/main_window.h"
#include "win/qt/qt_front_end.h"
#include "win/window_ops.h"

namespace win::qt {

namespace {

// A box whose Escape key and close box give no button: the caller reads that as "no".
class AnswerBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;
    // Kept apart from clickedButton() because Qt may count closing the box as a click on one of
    // its buttons.
    bool escaped = false;

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Escape) {
            escaped = true;
            // Ends exec() without a button having been clicked.
            reject();
            return;
        }
        QMessageBox::keyPressEvent(event);
    }
    void closeEvent(QCloseEvent* event) override {
        // Set for the callers because a box with only OK takes that button as its answer when
        // closed, which would read as agreement.
        escaped = true;
        QMessageBox::closeEvent(event);
    }
};

}  // namespace

int stop_message_box(int flags, const char* text) {
    AnswerBox box(QMessageBox::Warning, MESSAGE_CAPTION, QString::fromUtf8(text), QMessageBox::Ok, main_window());
    box.setObjectName("stop_message");
    // flags is a bit set, and only this bit matters here.
    if (flags & engine::STOP_CANCEL) box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(QMessageBox::Ok);
    box.exec();
    // The button is compared with OK, so every other outcome counts as a refusal.
    if (box.escaped || box.clickedButton() != box.button(QMessageBox::Ok)) return -1;
    return 0;
}

int window_message_box(int kind, const char* text) {
    if (kind == WINDOW_MESSAGE_QUIT) {
        AnswerBox box(QMessageBox::Warning, MESSAGE_CAPTION, QString::fromUtf8(text),
                      QMessageBox::Yes | QMessageBox::No, main_window());
        box.setObjectName("quit_question");
        // Pressing Enter at once keeps the program running.
        box.setDefaultButton(QMessageBox::No);
        box.exec();
        return !box.escaped && box.clickedButton() == box.button(QMessageBox::Yes) ? 1 : 0;
    }
    // The file messages of the savers have their own captions.
    QMessageBox::Icon icon = QMessageBox::Information;
    const char* caption = MESSAGE_CAPTION;
    const char* name = "notice";
    switch (kind) {
    case WINDOW_MESSAGE_FILE_ERROR: icon = QMessageBox::Warning, caption = "File Error . . .", name = "file_error"; break;
    case WINDOW_MESSAGE_SAVE_CANCELLED: icon = QMessageBox::NoIcon, caption = "Save Cancelled", name = "save_cancelled"; break;
    // The caption stays the general one; only the icon and object name change.
    case WINDOW_MESSAGE_NO_MEMORY: icon = QMessageBox::Critical, name = "no_memory"; break;
    default: break;
    }
    AnswerBox box(icon, caption, QString::fromUtf8(text), QMessageBox::Ok, main_window());
    box.setObjectName(name);
    box.exec();
    // A notice asks nothing, so the result is 1 even after Escape or the close box.
    return 1;
}

}  // namespace win::qt
