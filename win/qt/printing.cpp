// Printing on Qt. Qt's printers do not band: the image is drawn once, after the abort
// dialog's events have been handled, and the page and document are ended whatever happened.
#include "win/qt/printing.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <cstdlib>
#include <cstring>

#include "engine/image.h"
#include "win/packed_bitmap.h"
#include "win/printing.h"
#include "win/qt/main_window.h"
#include "win/qt/qt_front_end.h"

namespace win::qt {

// "Printabort": the centred text "Printing Image" and the default button Cancel (control 2).
// The dialog has no parent: the disabled main window would disable its child windows too,
// Cancel with them. It is placed over the main window all the same.
static QDialog* make_abort_dialog(QWidget* owner) {
    auto* dialog = new QDialog(nullptr);
    dialog->setObjectName("Printabort");
    dialog->setWindowTitle(MESSAGE_CAPTION);
    auto* text = new QLabel("Printing Image", dialog);
    text->setAlignment(Qt::AlignCenter);
    auto* cancel = new QPushButton("Cancel", dialog);
    cancel->setObjectName("ctl_2");
    cancel->setDefault(true);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(cancel);
    row->addStretch();
    auto* layout = new QVBoxLayout(dialog);
    layout->addWidget(text);
    layout->addLayout(row);
    // Any command of the dialog aborts the printing and ends the dialog.
    QObject::connect(cancel, &QPushButton::clicked, dialog, [dialog] {
        printing.print_aborted = true;
        dialog->hide();
    });
    QObject::connect(dialog, &QDialog::rejected, dialog, [] { printing.print_aborted = true; });
    dialog->adjustSize();
    if (owner) {
        const QPoint centre = owner->mapToGlobal(owner->rect().center());
        QScreen* screen = owner->screen();
        const QSize area = screen ? screen->geometry().size() : QSize(1 << 20, 1 << 20);
        const Point p = centre_on_main_window({centre.x(), centre.y()}, dialog->width(), dialog->height(), 0, 0,
                                              area.width(), area.height());
        dialog->move(p.x, p.y);
    }
    return dialog;
}

// The abort procedure: every queued event is handled (the disabled main window still paints),
// then printing goes on unless Cancel was pressed.
static bool print_abort_check() {
    QEventLoop loop;
    loop.processEvents(QEventLoop::AllEvents);
    return !printing.print_aborted;
}

// The displayed image, image width x image height, the right way up.
static QImage displayed_image() {
    const int row_width = packed_row_width(), height = engine::image.height;
    const size_t bytes = packed_image_size();
    uint8_t* packed = static_cast<uint8_t*>(std::malloc(bytes ? bytes : 1));
    if (!packed) return QImage();
    copy_packed_bytes(0, bytes, packed);
    QImage image(engine::image.width, height, QImage::Format_BGR888);
    if (!image.isNull()) {
        const size_t row_bytes = (size_t)row_width * 3, shown = (size_t)engine::image.width * 3;
        for (int y = 0; y < height; y++) std::memcpy(image.scanLine(y), packed + (size_t)(height - 1 - y) * row_bytes, shown);
    }
    std::free(packed);
    return image;
}

void print_image() {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName("Tellorin Printout");
    printer.setFullPage(false);
    {
        // The print-setup form: no page numbers, no selection; no owner window.
        QPrintDialog dialog(&printer, nullptr);
        dialog.setObjectName("print_dialog");
        dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
        dialog.setMinMax(1, 1);  // the printout is one page
        if (dialog.exec() != QDialog::Accepted) return;
    }
    printing.print_aborted = false;
    printing.active = true;
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    const PrintSize size = print_size(page.width(), page.height(), engine::image.width, engine::image.height);

    MainWindow* window = main_window();
    QPointer<QDialog> abort_dialog = make_abort_dialog(window);
    abort_dialog->show();
    abort_dialog->raise();
    abort_dialog->activateWindow();
    if (window) window->setEnabled(false);

    QPainter painter;
    if (painter.begin(&printer)) {
        if (print_abort_check()) {
            const QImage image = displayed_image();
            if (!image.isNull()) painter.drawImage(QRect(0, 0, size.width, size.height), image);
        }
        painter.end();  // ends the page and the document, after an abort too
    }

    if (window) window->setEnabled(true);
    delete abort_dialog.data();
    printing.active = false;
}

}  // namespace win::qt
