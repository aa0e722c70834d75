// Copy to ClipBrd, Print to a PDF file and Save As BMP from the menu of a running tellorin
// (offscreen), each driven through the real main loop with a timer standing in for the user.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <QPrintDialog>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "control/main_loop.h"
#include "engine/events.h"
#include "engine/image.h"
#include "engine/loop_state.h"
#include "tests/qt/running_tellorin.h"
#include "tests/support/test_engine.h"
#include "win/colour_cycling.h"
#include "win/dialog_entries.h"
#include "win/display.h"
#include "win/commands.h"
#include "win/printing.h"
#include "win/qt/clipboard.h"
#include "win/qt/main_window.h"
#include "win/qt/program_start.h"
#include "win/qt/qt_front_end.h"
#include "win/window_settings.h"

namespace {

using window_test::application;


// The output of a command, "" when it could not run; *status its exit status.
std::string run_tool(const std::string& command, int* status) {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return out;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
    *status = pclose(p);
    return out;
}

// The page count pdfinfo reports.
int page_count(const std::string& info) {
    const size_t at = info.find("Pages:");
    return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
}

bool have_tool(const char* name) { return !QStandardPaths::findExecutable(name).isEmpty(); }

class Output : public window_test::RunningTellorin {
protected:
    std::string dir;

    // Start the program on a width x height image.
    void start(int width, int height) {
        for (int i = 0; i < win::DIALOG_COUNT; i++)
            if (i != win::DIALOG_SAVE_AS) win::dialog_routines[i] = nullptr;
        start_tellorin({}, width, height);
        dir = test_support::make_temp_dir();
    }

    void TearDown() override {
        RunningTellorin::TearDown();
        engine::loop.save_kind = engine::SAVE_KIND_GIF89A;
        win::dialog_routines[win::DIALOG_SAVE_AS] = win::save_as_dialog;
        if (!dir.empty()) test_support::remove_tree(dir);
    }

    // The print dialog, when it is open: print to the PDF file `path` and confirm.
    bool print_to_pdf(const std::string& path) {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        if (!dialog) return false;
        auto* name = dialog->findChild<QLineEdit*>("filename");
        if (!name) {
            ADD_FAILURE() << "the print dialog has no file name field";
            dialog->reject();
            return true;
        }
        name->setText(QString::fromStdString(path));
        dialog->accept();
        return true;
    }
};

// The image the window shows, row by row, as the engine's bitmap holds it.
QImage displayed() {
    const auto& img = engine::image;
    QImage image(img.width, img.height, QImage::Format_RGB32);
    const uint8_t* bitmap = engine::display_bitmap();
    for (int y = 0; y < img.height; y++)
        for (int x = 0; x < img.width; x++) {
            const uint8_t* bgr = bitmap + (size_t)(img.rows - 1 - y) * img.bitmap_row_bytes + (size_t)x * 3;
            image.setPixel(x, y, qRgb(bgr[2], bgr[1], bgr[0]));
        }
    return image;
}

// Pixels of `a` that differ from `b` in the rectangle both have.
int differences(const QImage& a, const QImage& b, int width, int height) {
    int n = 0;
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++)
            if ((a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF)) n++;
    return n;
}

TEST_F(Output, CopyToClipBrdHoldsTheDisplayedImageAndThePalette) {
    start(162, 120);  // stored 164 wide: the clipboard's bitmap has two black columns
    QImage copied, shown;
    QByteArray palette;
    bool sent = false;
    run([&] {
        if (!idle_with_image()) return;
        if (!sent) {
            QApplication::clipboard()->clear();
            window->action(win::CMD_COPY)->trigger();
            sent = true;
            return;
        }
        const QMimeData* data = QApplication::clipboard()->mimeData();
        if (!data || !data->hasImage()) return;
        copied = QApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32);
        palette = data->data(win::qt::PALETTE_MIME_TYPE);
        shown = displayed();
        engine::flags.quit_requested = 1;
    });
    ASSERT_EQ(copied.width(), 164);
    ASSERT_EQ(copied.height(), 120);
    EXPECT_EQ(differences(copied, shown, 162, 120), 0);
    for (int y = 0; y < 120; y++)
        for (int x = 162; x < 164; x++) ASSERT_EQ(copied.pixel(x, y) & 0xFFFFFF, 0u) << x << "," << y;
    ASSERT_EQ(palette.size(), 1032);
    EXPECT_EQ((uint8_t)palette[0] | (uint8_t)palette[1] << 8, 0x300);
    EXPECT_GT(shown.pixelColor(0, 0).value() + shown.pixelColor(80, 60).value(), 0) << "the image is black";
}

// The page's picture: the bounding box of what is not white on a rendering of page 1.
struct Box {
    int left = -1, top = -1, right = -1, bottom = -1, page_width = 0, page_height = 0;
};
Box rendered_box(const std::string& pdf, const std::string& dir) {
    Box box;
    int status = 0;
    run_tool("pdftoppm -r 30 -f 1 -l 1 -png '" + pdf + "' '" + dir + "/page' 2>&1", &status);
    QImage page;
    for (const char* name : {"/page-1.png", "/page-01.png", "/page-001.png"})
        if (page.load(QString::fromStdString(dir + name))) break;
    if (page.isNull()) return box;
    box.page_width = page.width(), box.page_height = page.height();
    for (int y = 0; y < page.height(); y++)
        for (int x = 0; x < page.width(); x++) {
            if ((page.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF) continue;
            if (box.left < 0 || x < box.left) box.left = x;
            if (x > box.right) box.right = x;
            if (box.top < 0) box.top = y;
            box.bottom = y;
        }
    return box;
}

TEST_F(Output, PrintToAPdfFileGivesOnePageWithTheImagesProportions) {
    if (!have_tool("pdfinfo") || !have_tool("pdftoppm")) GTEST_SKIP() << "poppler-utils are not installed";
    start(160, 80);  // twice as wide as high: the picture fills the page's width
    const std::string pdf = dir + "/printout.pdf";
    bool sent = false, confirmed = false;
    run([&] {
        if (!sent) {
            if (!idle_with_image()) return;
            window->action(win::CMD_PRINT)->trigger();
            sent = true;
            return;
        }
        if (!confirmed) {
            confirmed = print_to_pdf(pdf);
            return;
        }
        if (!win::printing.active && QFile::exists(QString::fromStdString(pdf))) engine::flags.quit_requested = 1;
    });
    ASSERT_TRUE(confirmed) << "the print dialog did not open";
    int status = 0;
    const std::string info = run_tool("pdfinfo '" + pdf + "'", &status);
    ASSERT_EQ(status, 0) << info;
    EXPECT_EQ(page_count(info), 1) << info;
    EXPECT_NE(info.find("Tellorin Printout"), std::string::npos) << info;
    const Box b = rendered_box(pdf, dir);
    ASSERT_GE(b.left, 0) << "the page is blank";
    const double w = b.right - b.left + 1, h = b.bottom - b.top + 1;
    EXPECT_NEAR(w / h, 2.0, 0.06) << w << " x " << h;
    // From the printable area's top-left corner across its whole width: the margins left and
    // right are equal, and the picture starts at the top margin.
    EXPECT_NEAR(b.left, b.page_width - 1 - b.right, 2);
    EXPECT_NEAR(b.top, b.left, 2);
    EXPECT_GT(w, b.page_width * 0.8);
}

TEST_F(Output, CancellingThePrintDialogPrintsNothing) {
    start(160, 120);
    bool sent = false, cancelled = false;
    run([&] {
        if (!sent) {
            if (!idle_with_image()) return;
            window->action(win::CMD_PRINT)->trigger();
            sent = true;
            return;
        }
        if (!cancelled) {
            if (auto* d = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget())) {
                d->reject();
                cancelled = true;
            }
            return;
        }
        if (!engine::flags.print_pending) engine::flags.quit_requested = 1;
    });
    EXPECT_TRUE(cancelled);
    EXPECT_FALSE(win::printing.active);
    for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_NE(w->objectName(), "Printabort");
    EXPECT_TRUE(window->isEnabled());
}

// Cancel in "Printing Image" as soon as it shows: the page and the document still end, so the
// file has its one page, without the picture.
class CancelOnShow : public QObject {
public:
    bool clicked = false;
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() == QEvent::Show && object->objectName() == "Printabort" && !clicked) {
            if (auto* cancel = object->findChild<QPushButton*>("ctl_2")) {
                clicked = true;
                QMetaObject::invokeMethod(cancel, &QPushButton::click, Qt::QueuedConnection);
            }
        }
        return false;
    }
};

TEST_F(Output, CancelInPrintingImageStillEndsThePage) {
    if (!have_tool("pdfinfo") || !have_tool("pdftoppm")) GTEST_SKIP() << "poppler-utils are not installed";
    start(160, 120);
    const std::string pdf = dir + "/aborted.pdf";
    CancelOnShow canceller;
    qApp->installEventFilter(&canceller);
    bool sent = false, confirmed = false;
    run([&] {
        if (!sent) {
            if (!idle_with_image()) return;
            window->action(win::CMD_PRINT)->trigger();
            sent = true;
            return;
        }
        if (!confirmed) {
            confirmed = print_to_pdf(pdf);
            return;
        }
        if (!win::printing.active) engine::flags.quit_requested = 1;
    });
    qApp->removeEventFilter(&canceller);
    ASSERT_TRUE(confirmed);
    EXPECT_TRUE(canceller.clicked) << "\"Printing Image\" was not shown";
    EXPECT_TRUE(window->isEnabled());
    int status = 0;
    const std::string info = run_tool("pdfinfo '" + pdf + "'", &status);
    ASSERT_EQ(status, 0) << info;
    EXPECT_EQ(page_count(info), 1) << info;
    const Box b = rendered_box(pdf, dir);
    EXPECT_EQ(b.left, -1) << "the picture was printed after Cancel: " << b.left << "," << b.top << " " << b.right << "," << b.bottom;
}

// Save As of the kind BMP (as the Save As dialog sets it): the save step writes the bitmap
// file, which an image reader opens as the displayed image.
TEST_F(Output, SaveAsBmpWritesTheDisplayedImage) {
    start(161, 90);
    static std::string target;
    target = dir + "/saved.bmp";
    win::dialog_routines[win::DIALOG_SAVE_AS] = [] {
        engine::loop.save_target = target;
        engine::loop.save_kind = engine::SAVE_KIND_BMP;
        engine::flags.save_pending = 1;
        return 1;
    };
    bool sent = false;
    QImage shown;
    run([&] {
        if (!idle_with_image()) return;
        if (!sent) {
            window->action(win::CMD_SAVE_AS)->trigger();
            sent = true;
            return;
        }
        if (!engine::flags.save_pending && !engine::flags.command_pending && QFile::exists(QString::fromStdString(target))) {
            shown = displayed();
            engine::flags.quit_requested = 1;
        }
    });
    QImage read(QString::fromStdString(target), "BMP");
    ASSERT_FALSE(read.isNull()) << "no bitmap file";
    ASSERT_EQ(read.width(), 164);
    ASSERT_EQ(read.height(), 90);
    EXPECT_EQ(differences(read.convertToFormat(QImage::Format_RGB32), shown, 161, 90), 0);
}

}  // namespace
