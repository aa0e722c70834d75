// The progress box "StatusBox": a modeless box with the status text as its caption, the bar
// of control 3001 and "Cancel" (control 102); Enter, Esc and "Cancel" set the cancel request.
#include <QDialog>
#include <QFrame>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "win/progress_box.h"
#include "win/qt/dialog_forms.h"
#include "win/qt/dialogs_a.h"

namespace win::qt {

namespace {

// The bar: filled from the left edge to the share done, 2 pixels in from top and bottom,
// with the percentage centred over it.
class ProgressBar : public QFrame {
public:
    int percent = -1;
    ProgressBar() {
        setObjectName(control_name(3001));
        setFrameShape(QFrame::Box);
        setMinimumSize(240, 24);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QFrame::paintEvent(event);
        if (percent < 0 || percent > 100) return;
        QPainter p(this);
        const QRect r = rect();
        p.fillRect(QRect(0, 2, percent * r.width() / 100, r.height() - 4), palette().highlight());
        p.setPen(palette().text().color());
        p.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, QString("%1%").arg(percent));
    }
};

class ProgressDialog : public QDialog {
public:
    ProgressBar* bar = new ProgressBar;
    explicit ProgressDialog(QWidget* parent) : QDialog(parent) {
        setObjectName("StatusBox");
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(bar);
        auto* cancel = new QPushButton("Cancel");
        cancel->setObjectName(control_name(102));
        cancel->setAutoDefault(false);
        layout->addWidget(cancel, 0, Qt::AlignHCenter);
        connect(cancel, &QPushButton::clicked, this, [] { progress_box_cancel(); });
        cancel->setFocus();
    }

protected:
    // Enter and Esc ask to cancel; the box stays until the writer closes it.
    void keyPressEvent(QKeyEvent* event) override {
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape: progress_box_cancel(); return;
        default: QDialog::keyPressEvent(event);
        }
    }
    void reject() override { progress_box_cancel(); }
};

QPointer<ProgressDialog> box;

}  // namespace

void open_progress_form(const char* caption) {
    if (!box) box = new ProgressDialog(dialog_parent());
    box->setWindowTitle(QString::fromUtf8(caption));
    box->bar->percent = -1;
    box->show();
    box->findChild<QPushButton*>(control_name(102))->setFocus();
}

void show_progress_percent(int percent) {
    if (!box) return;
    box->bar->percent = percent;
    box->bar->repaint();
}

void close_progress_form() { delete box.data(); }

}  // namespace win::qt
