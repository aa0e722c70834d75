// The main window's widgets and their event handlers. Each handler hands plain values to one
// routine of the front-end logic in win/; nothing here decides what a command does.
#include "win/qt/main_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/image.h"
#include "engine/loop_state.h"
#include "engine/messages.h"
#include "engine/progress.h"
#include "win/commands.h"
#include "win/coordinate_box.h"
#include "win/display.h"
#include "win/display_logic.h"
#include "win/keys.h"
#include "win/menu_table.h"
#include "win/window_settings.h"
#include "win/zoom_box.h"

namespace win::qt {

// ---- The picture -------------------------------------------------------------------------

PictureWidget::PictureWidget(QWidget* parent) : QWidget(parent) {
    setObjectName("picture");
    // Qt does not clear the background before a paint, so paintEvent must cover the whole area it
    // is asked for.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    // Moves are reported with no button held too, which the coordinate display needs.
    setMouseTracking(true);
    // The layout takes no account of a preferred size here, so the picture can be given less or
    // more room than the image.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
}

void PictureWidget::refresh_rows(int top, int bottom) {
    const auto& img = engine::image;
    if (img.bitmap.empty()) return;
    const uint8_t* bitmap = engine::display_bitmap();
    // A new QImage has undefined contents, so a change of size widens the request to all rows.
    if (shown_.width() != img.width || shown_.height() != img.height) {
        shown_ = QImage(img.width, img.height, QImage::Format_BGR888);
        top = 0, bottom = img.height - 1;
    }
    // For an image 200 rows high, rows -3 to 500 become 0 to 199. Without this the copy would run
    // outside both buffers.
    if (top < 0) top = 0;
    if (bottom >= img.height) bottom = img.height - 1;
    // Bitmap rows are bottom-up: image row y is bitmap row rows - 1 - y.
    for (int y = top; y <= bottom; y++)
        std::memcpy(shown_.scanLine(y), bitmap + (size_t)(img.rows - 1 - y) * img.bitmap_row_bytes, (size_t)img.width * 3);
    // The copied rows have lost any inversion made by invert_area.
    update(0, top, img.width, bottom - top + 1);
}

void PictureWidget::invert_area(int left, int top, int right, int bottom) {
    // The corners may come in any order: (50, 10) and (20, 30) give columns 20 to 49 and rows 10
    // to 29.
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    left = std::max(left, 0), top = std::max(top, 0);
    right = std::min(right, shown_.width()), bottom = std::min(bottom, shown_.height());
    // This also covers the time before the first refresh, when the copy is null and its width and
    // height are 0.
    if (left >= right || top >= bottom) return;
    for (int y = top; y < bottom; y++) {
        uchar* p = shown_.scanLine(y) + (size_t)left * 3;
        // Inverting twice restores the pixels, so a second call with the same rectangle erases the
        // first, provided the rows were not refreshed in between.
        for (int i = 0; i < (right - left) * 3; i++) p[i] ^= 0xFF;
    }
    update(left, top, right - left, bottom - top);
}

void PictureWidget::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QRect r = event->rect();
    // Outside the image the window shows its black background.
    painter.fillRect(r, Qt::black);
    // The top-left corner of the area to repaint decides for the whole area.
    switch (paint_decision(r.left(), r.top())) {
    case PAINT_BLACK: painter.fillRect(0, 0, display.image_width, display.image_height, Qt::black); break;
    case PAINT_BITMAP:
        // The whole copy is drawn at the origin, and Qt clips it to the area being repainted.
        if (!shown_.isNull()) painter.drawImage(QPoint(0, 0), shown_);
        break;
    case PAINT_NOTHING: break;
    }
}

void PictureWidget::mousePressEvent(QMouseEvent* event) {
    // Other buttons start no drag.
    if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton) return;
    const QPoint p = event->position().toPoint();
    begin_zoom_drag(p.x(), p.y(), event->modifiers() & Qt::ShiftModifier);
}

void PictureWidget::mouseMoveEvent(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    // The two are independent: during a drag with the coordinate box open, one move serves both.
    if (zoom_drag_active()) track_zoom_drag(p.x(), p.y());
    if (coordinate_box_open()) show_pointer_coordinates(p.x(), p.y());
}

void PictureWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (!zoom_drag_active()) return;
    const QPoint p = event->position().toPoint();
    // The button released picks the direction, left for in and right for out. Releasing another
    // button during a drag does neither and leaves the drag active.
    if (event->button() == Qt::LeftButton) finish_zoom_in(p.x(), p.y());
    else if (event->button() == Qt::RightButton) finish_zoom_out(p.x(), p.y());
}

void PictureWidget::resizeEvent(QResizeEvent*) {
    client_resized(width(), height());
    apply_window_sizing();
}

int window_key(const QKeyEvent* event) {
    const int k = event->key();
    const bool keypad = event->modifiers() & Qt::KeypadModifier;
    switch (k) {
    case Qt::Key_Tab: return KEY_TAB;
    case Qt::Key_Return:
    case Qt::Key_Enter: return KEY_ENTER;
    case Qt::Key_Escape: return KEY_ESCAPE;
    case Qt::Key_Insert: return KEY_INSERT;
    case Qt::Key_Delete: return KEY_DELETE;
    case Qt::Key_F1: return KEY_F1;
    // Only the keypad's plus and minus belong to the key table. Those of the main keyboard give 0
    // here, so main_window_key goes on to reader_key, which returns them as characters.
    case Qt::Key_Plus: return keypad ? KEY_PAD_PLUS : 0;
    case Qt::Key_Minus: return keypad ? KEY_PAD_MINUS : 0;
    default: break;
    }
    // Qt's codes for these keys are the ASCII capitals and digits whatever the Shift state, so
    // they are passed on unchanged.
    if ((k >= Qt::Key_A && k <= Qt::Key_Z) || (k >= Qt::Key_0 && k <= Qt::Key_9)) return k;  // 'A'.., '0'..
    return 0;
}

int reader_key(const QKeyEvent* event) {
    using namespace engine;
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    switch (event->key()) {
    case Qt::Key_Escape: return READER_ESCAPE;
    case Qt::Key_Space: return ctrl ? 0 : READER_SPACE;
    case Qt::Key_Up: return ctrl ? READER_CTRL_UP : READER_UP;
    case Qt::Key_Down: return ctrl ? READER_CTRL_DOWN : READER_DOWN;
    case Qt::Key_Left: return ctrl ? READER_CTRL_LEFT : READER_LEFT;
    case Qt::Key_Right: return ctrl ? READER_CTRL_RIGHT : READER_RIGHT;
    case Qt::Key_Home: return ctrl ? READER_CTRL_HOME : READER_HOME;
    case Qt::Key_End: return ctrl ? READER_CTRL_END : READER_END;
    case Qt::Key_PageUp: return ctrl ? READER_CTRL_PAGE_UP : READER_PAGE_UP;
    case Qt::Key_PageDown: return ctrl ? READER_CTRL_PAGE_DOWN : READER_PAGE_DOWN;
    case Qt::Key_Insert: return READER_INSERT;
    case Qt::Key_Delete: return READER_DELETE;
    default: break;
    }
    // This relies on the reader's function key codes being consecutive: F3 gives READER_F1 + 2.
    // F11 and above produce no text and end as 0 below.
    if (event->key() >= Qt::Key_F1 && event->key() <= Qt::Key_F10) return READER_F1 + (event->key() - Qt::Key_F1);
    const QString text = event->text();
    // Only printable ASCII passes. The text follows Shift, so the A key gives 97 alone and 65 with
    // Shift, while Tab, at 9, is refused.
    if (ctrl || text.size() != 1 || text[0].unicode() < 32 || text[0].unicode() > 126) return 0;
    return text[0].unicode();
}

bool main_window_key(const QKeyEvent* event) {
    const int key = window_key(event);
    // The key table comes first; a key it turns down, even one that window_key knows, can still go
    // to the reader.
    if (key != 0 && key_down(key, event->modifiers() & Qt::ControlModifier)) return true;
    const int code = reader_key(event);
    if (code == 0) return false;
    keep_key(code);
    return true;
}

void PictureWidget::keyPressEvent(QKeyEvent* event) {
    // The base handler ignores the event, so Qt offers it to the parents and it reaches
    // MainWindow::keyPressEvent, which tries main_window_key once more.
    if (!main_window_key(event)) QWidget::keyPressEvent(event);
}

// ---- The main window ---------------------------------------------------------------------

MainWindow::MainWindow() {
    setObjectName("MorvalenForWindowsV0010");
    auto* central = new QWidget(this);
    // The black set below is painted only because the widget fills its own background; it shows
    // wherever the grid leaves a gap.
    central->setAutoFillBackground(true);
    QPalette pal = central->palette();
    pal.setColor(QPalette::Window, Qt::black);
    central->setPalette(pal);
    auto* grid = new QGridLayout(central);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    picture_ = new PictureWidget(central);
    hbar_ = new QScrollBar(Qt::Horizontal, central);
    vbar_ = new QScrollBar(Qt::Vertical, central);
    for (QScrollBar* bar : {hbar_, vbar_}) {
        bar->setRange(0, 100);
        bar->setSingleStep(1);
        bar->setPageStep(10);
        // The starting value is set before the signal is connected, so building the bars does not
        // call win::scroll.
        bar->setValue(0);
        bar->hide();
        const bool vertical = bar == vbar_;
        // valueChanged also fires when code moves the bar, so such moves reach win::scroll too
        // unless the bar's signals are blocked.
        connect(bar, &QScrollBar::valueChanged, this, [vertical](int v) { win::scroll(vertical, SCROLL_THUMB, v); });
    }
    hbar_->setObjectName("horizontal_scroll");
    vbar_->setObjectName("vertical_scroll");
    grid->addWidget(picture_, 0, 0);
    grid->addWidget(vbar_, 0, 1);
    grid->addWidget(hbar_, 1, 0);
    setCentralWidget(central);

    build_menu_bar();

    status_text_ = new QLabel(this);
    status_text_->setObjectName("status_text");
    busy_ = new QLabel(this);
    busy_->setObjectName("busy_mark");
    progress_ = new QLabel(this);
    progress_->setObjectName("progress");
    statusBar()->addWidget(status_text_, 1);
    statusBar()->addPermanentWidget(busy_);
    statusBar()->addPermanentWidget(progress_);

    // The text is refreshed four times a second while a calculation is followed.
    progress_timer_.setInterval(250);
    connect(&progress_timer_, &QTimer::timeout, this, [this] { update_progress(); });
    picture_->setFocus();
}

// The bar is built by walking the table: a popup opens a level, an end closes it. A "\b"
// menu goes into a second bar in the top-right corner, so it stands at the right end.
void MainWindow::build_menu_bar() {
    QMenuBar* bar = menuBar();
    QMenuBar* right_bar = nullptr;
    // The open menus, innermost last. Rows are added to the last one, so each popup row needs its
    // own end row.
    std::vector<QMenu*> levels;
    for (size_t i = 0; i < main_menu_size; i++) {
        const MenuRow& row = main_menu[i];
        switch (row.kind) {
        case MENU_POPUP: {
            QString text = QString::fromLatin1(row.text);
            QMenu* menu = nullptr;
            if (!levels.empty()) {
                menu = levels.back()->addMenu(text);
            } else if (text.startsWith('\b')) {
                if (!right_bar) {
                    right_bar = new QMenuBar(bar);
                    right_bar->setObjectName("right_menu_bar");
                    bar->setCornerWidget(right_bar, Qt::TopRightCorner);
                }
                // The leading "\b" is only a mark and is cut from the title.
                menu = right_bar->addMenu(text.mid(1));
            } else {
                menu = bar->addMenu(text);
            }
            levels.push_back(menu);
            break;
        }
        case MENU_END:
            // An end row with no open menu is ignored.
            if (!levels.empty()) levels.pop_back();
            break;
        case MENU_SEPARATOR:
            if (!levels.empty()) levels.back()->addSeparator();
            break;
        case MENU_ITEM: {
            // An item outside every popup is dropped, as there is no menu to hold it.
            if (levels.empty()) break;
            QAction* a = levels.back()->addAction(QString::fromLatin1(row.text));
            const int command = row.command;
            a->setObjectName(QString("menu_%1").arg(command));
            a->setData(command);
            // An item that starts unchecked is not checkable either, so code that checks it later
            // must also make it checkable.
            a->setCheckable(row.checked);
            a->setChecked(row.checked);
            a->setEnabled(!row.grayed);
            connect(a, &QAction::triggered, this, [command] { menu_command(command, 0); });
            // If two rows carry the same command, action() finds the later one.
            actions_.insert(command, a);
            break;
        }
        }
    }
}

void MainWindow::center_window() {
    const int w = display.image_width, h = display.image_height;
    // The picture area gets the image size; the menu bar, the status bar and (when shown)
    // the scroll bars come on top of it.
    int extra_w = vbar_->isVisible() ? vbar_->sizeHint().width() : 0;
    int extra_h = menuBar()->sizeHint().height() + statusBar()->sizeHint().height() +
                  (hbar_->isVisible() ? hbar_->sizeHint().height() : 0);
    // A 640 x 480 image with a 22 pixel menu bar, a 20 pixel status bar and no scroll bars gives
    // 640 x 522.
    resize(w + extra_w, h + extra_h);
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        // The available area leaves out task bars and docks.
        QRect avail = screen->availableGeometry();
        QRect frame = frameGeometry();
        move(avail.center() - QPoint(frame.width() / 2, frame.height() / 2));
    }
    showNormal();
}

void MainWindow::follow_calculation() {
    // Calls during a calculation already being followed do not restart the clock, so the time
    // counts from the first.
    if (!following_) elapsed_.start();
    following_ = true;
    if (!progress_timer_.isActive()) progress_timer_.start();
    update_progress();
}

static QString minutes_seconds(qint64 ms) {
    const qint64 s = ms / 1000;
    // 125400 ms is 125 whole seconds and gives "2:05". Minutes do not turn into hours: 3700
    // seconds give "61:40".
    return QString("%1:%2").arg(s / 60).arg(s % 60, 2, 10, QChar('0'));
}

void MainWindow::update_progress() {
    if (!following_) return;
    // Rounded to the nearest whole: 0.426 gives 43, and from 0.995 on it reads 100 even while the
    // calculation still runs.
    const int percent = (int)(engine::image_progress() * 100 + 0.5);
    const QString time = minutes_seconds(elapsed_.elapsed());
    // If nothing is calculating but the state is CALC_CHANGED, neither branch applies: the old
    // text stays and the timer keeps running until a calculation starts or the state changes.
    if (engine::loop.calculating) {
        progress_->setText(QString("%1% done  %2").arg(percent).arg(time));
    } else if (engine::loop.calc_state != engine::CALC_CHANGED) {
        // The calculation ended: complete, or stopped with its share done.
        progress_->setText(engine::loop.calc_state == engine::CALC_COMPLETE ? QString("Complete  %1").arg(time)
                                                                             : QString("Stopped at %1%  %2").arg(percent).arg(time));
        // The final text is written once; later calls return at the top until follow_calculation
        // is called again.
        following_ = false;
        progress_timer_.stop();
    }
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // The window stays until the main loop has ended: closing is the Exit command.
    event->ignore();
    close_requested();
}

void MainWindow::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    char text[40];
    // The position is that of the frame, title bar included, written like "120, 80". Two ints of
    // any size fit in the 40 bytes.
    std::snprintf(text, sizeof text, "%d, %d", frameGeometry().left(), frameGeometry().top());
    write_setting("TellorinPosition", text);
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    // Keys arrive here when the focus is outside the picture or the picture has passed them on.
    if (!main_window_key(event)) QMainWindow::keyPressEvent(event);
}

}  // namespace win::qt
