// The two tool windows on Qt Widgets: the "Coordinates" box with its "&Options" menu and the
// "Zoom" bar with its vertical slider. They only show what win/ sets and report what the
// user does; closing goes through the close request, so they are destroyed from the poll.
#include "win/qt/tool_windows.h"

#include <QAction>
#include <QCloseEvent>
#include <QDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QPointer>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "win/coordinate_box.h"
#include "win/qt/dialog_forms.h"
#include "win/tool_windows.h"
#include "win/zoom_bar.h"

namespace win {

namespace {

// Builds the two tool windows as modeless Qt dialogs and links them both ways with the front-end
// logic. install_tool_windows must run first: it remembers the parent and fills the function table
// through which the logic creates, changes and destroys the windows. User actions travel the other
// way, as calls to the coordinate_box_ and zoom_bar_ functions. The dialogs are held in QPointers,
// which turn null when Qt deletes them, so entries called for a window that is gone do nothing.
QPointer<QWidget> main_window;

QLabel* make_label(QWidget* parent, int control, const char* text, Qt::Alignment alignment) {
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setObjectName(qt::control_name(control));
    label->setAlignment(alignment | Qt::AlignVCenter);
    return label;
}

// A framed box holding one text.
QFrame* make_frame(QWidget* parent, int control, QLabel* inside) {
    auto* frame = new QFrame(parent);
    frame->setObjectName(qt::control_name(control));
    frame->setFrameStyle(QFrame::Box | QFrame::Plain);
    auto* layout = new QHBoxLayout(frame);
    layout->setContentsMargins(3, 1, 3, 1);
    // The layout hands the label over to the frame; findChild searches nested children, so
    // set_text still reaches it by its control name.
    layout->addWidget(inside);
    return frame;
}

// Closing only asks; Esc, which would hide a dialog, does nothing of its own.
class ToolDialog : public QDialog {
public:
    ToolDialog(QWidget* parent, void (*moved)(int, int), void (*close_requested)())
        : QDialog(parent), moved_(moved), close_requested_(close_requested) {}

protected:
    void closeEvent(QCloseEvent* event) override {
        // Refusing the event keeps the window alive; the request is carried out later through
        // destroy, outside the window's own event handler.
        event->ignore();
        close_requested_();
    }
    void moveEvent(QMoveEvent* event) override {
        QDialog::moveEvent(event);
        // pos() counts from the corner of the window frame, as move() in move_to does, so reported
        // and applied positions mean the same point.
        moved_(pos().x(), pos().y());
    }
    void reject() override {}

private:
    void (*moved_)(int, int);
    void (*close_requested_)();
};

// --- The coordinate box (template `CoordBox`, menu `CoordBoxMenu`).

struct MenuRow {
    int command;      // 0: separator
    const char* text;
};
const MenuRow coordinate_menu[] = {
    {ITEM_POLAR, "&Polar"},     {ITEM_RECTANGULAR, "&Rectangular"}, {ITEM_PIXEL, "P&ixel"}, {0, nullptr},
    {ITEM_RADIANS, "R&adians"}, {ITEM_DEGREES, "&Degrees"},         {ITEM_GRAD, "&Grad"},
};

QPointer<ToolDialog> coordinate_dialog;

ToolDialog* make_coordinate_box() {
    auto* box = new ToolDialog(main_window, coordinate_box_moved, coordinate_box_close_requested);
    box->setObjectName(QStringLiteral("CoordBox"));
    box->setWindowTitle(QStringLiteral("Coordinates"));

    auto* bar = new QMenuBar(box);
    QMenu* options = bar->addMenu(QStringLiteral("&Options"));
    for (const MenuRow& row : coordinate_menu) {
        if (row.command == 0) {
            options->addSeparator();
            continue;
        }
        QAction* item = options->addAction(QString::fromUtf8(row.text));
        item->setObjectName(QStringLiteral("item_%1").arg(row.command));
        item->setData(row.command);
        item->setCheckable(true);
        item->setChecked(row.command == ITEM_RECTANGULAR || row.command == ITEM_DEGREES);
        // The angle units 2004 to 2006 start gray, ITEM_RADIANS being the lowest of them;
        // enable_item can change that later.
        item->setEnabled(row.command < ITEM_RADIANS);
        const int command = row.command;
        // triggered comes from the user and not from setChecked, so marks set through check_item
        // do not loop back as commands. With box as context, the connection ends with the window.
        QObject::connect(item, &QAction::triggered, box, [command] { coordinate_box_command(command); });
    }

    auto* grid = new QGridLayout(box);
    grid->setMenuBar(bar);
    grid->setContentsMargins(6, 6, 6, 6);
    const struct { int frame, value, label; const char* name; } rows[] = {
        {102, CTL_FIRST_VALUE, CTL_FIRST_LABEL, "x"},
        {103, CTL_SECOND_VALUE, CTL_SECOND_LABEL, "y"},
    };
    for (int r = 0; r < 2; r++) {
        QLabel* value = make_label(box, rows[r].value, "0.00", Qt::AlignRight);
        // Reserves the width of this long sample, so that values up to that width do not resize
        // the box.
        value->setMinimumWidth(value->fontMetrics().horizontalAdvance(QStringLiteral("-0.12345678e-100")));
        grid->addWidget(make_frame(box, rows[r].frame, value), r, 0);
        grid->addWidget(make_label(box, rows[r].label, rows[r].name, Qt::AlignHCenter), r, 1);
    }
    return box;
}

// Looks the item up by the command stored in its data; null when the box is closed or no item
// matches. Separators carry no data, which reads as 0, so 0 is not a usable command here.
QAction* coordinate_item(int command) {
    if (!coordinate_dialog) return nullptr;
    for (QAction* item : coordinate_dialog->findChildren<QAction*>())
        if (item->data().toInt() == command) return item;
    return nullptr;
}

// --- The zoom bar (template `ZoomBar`) and its slider.

class ZoomDialog : public ToolDialog {
public:
    explicit ZoomDialog(QWidget* parent) : ToolDialog(parent, zoom_bar_moved, zoom_bar_close_requested) {}
    QScrollBar* slider = nullptr;

protected:
    // The slider's keys and double clicks; everything else takes its normal course.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == slider && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Esc becomes 27 and both Enter keys 13; 0 marks other keys. Those, and keys that
            // zoom_bar_key answers with false, go on to normal handling.
            const int code = key == Qt::Key_Escape ? 27 : key == Qt::Key_Return || key == Qt::Key_Enter ? 13 : 0;
            if (code != 0 && zoom_bar_key(code)) return true;
        }
        if (watched == slider && event->type() == QEvent::MouseButtonDblClick) {
            zoom_bar_double_click();
            return true;
        }
        return ToolDialog::eventFilter(watched, event);
    }
    void mouseDoubleClickEvent(QMouseEvent*) override { zoom_bar_double_click(); }
};

QPointer<ZoomDialog> zoom_dialog;

// Turns a Qt slider action into the logic's scroll code. Adding means down, since a vertical
// scroll bar has its minimum at the top; a dragged thumb (SliderMove) falls to the default.
int slider_code(int action) {
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub: return SLIDER_LINE_UP;
    case QAbstractSlider::SliderSingleStepAdd: return SLIDER_LINE_DOWN;
    case QAbstractSlider::SliderPageStepSub: return SLIDER_PAGE_UP;
    case QAbstractSlider::SliderPageStepAdd: return SLIDER_PAGE_DOWN;
    case QAbstractSlider::SliderToMinimum: return SLIDER_TOP;
    case QAbstractSlider::SliderToMaximum: return SLIDER_BOTTOM;
    default: return SLIDER_THUMB_TRACK;
    }
}

ZoomDialog* make_zoom_bar() {
    auto* bar = new ZoomDialog(main_window);
    bar->setObjectName(QStringLiteral("ZoomBar"));
    bar->setWindowTitle(QStringLiteral("Zoom"));

    auto* slider = new QScrollBar(Qt::Vertical, bar);
    slider->setObjectName(QStringLiteral("zoom_slider"));
    slider->setRange(ZOOM_BAR_MIN, ZOOM_BAR_MAX);
    slider->setSingleStep(1);
    // A page step from position 0 reports SLIDER_PAGE_DOWN with position 21, or SLIDER_PAGE_UP
    // with -21.
    slider->setPageStep(21);
    slider->setValue(0);
    slider->setFixedSize(18, 248);
    slider->setFocusPolicy(Qt::StrongFocus);
    // Keys go to the focused slider, not to the dialog, so the dialog has to watch them from here.
    slider->installEventFilter(bar);
    bar->slider = slider;
    bar->setFocusProxy(slider);
    // Qt has already moved the slider's position by the action; the logic sets it again.
    QObject::connect(slider, &QAbstractSlider::actionTriggered, bar,
                     [slider](int action) { zoom_bar_scroll(slider_code(action), slider->sliderPosition()); });

    auto* column = new QVBoxLayout(bar);
    column->setContentsMargins(6, 6, 6, 6);
    column->addWidget(make_label(bar, 101, "In", Qt::AlignHCenter));
    auto* middle = new QHBoxLayout;
    middle->addWidget(make_label(bar, 104, "0 -", Qt::AlignRight));
    middle->addWidget(slider);
    middle->addWidget(make_label(bar, 103, "- 0", Qt::AlignLeft));
    column->addLayout(middle);
    column->addWidget(make_label(bar, 102, "Out", Qt::AlignHCenter));
    column->addWidget(make_frame(bar, 107, make_label(bar, CTL_ZOOM_PERCENT, "0%", Qt::AlignHCenter)));
    return bar;
}

// --- The table's entries.

QWidget* window_of(int tool) {
    // Null while the window is not open. A number other than COORDINATE_BOX selects the zoom bar.
    return tool == COORDINATE_BOX ? static_cast<QWidget*>(coordinate_dialog.data()) : zoom_dialog.data();
}

bool create(int tool) {
    if (window_of(tool)) return false;
    QWidget* made;
    if (tool == COORDINATE_BOX) {
        coordinate_dialog = make_coordinate_box();
        // destroyed also fires when the main window takes its children down with it, so the logic
        // learns of that without a call to destroy.
        QObject::connect(coordinate_dialog, &QObject::destroyed, [] { coordinate_box_destroyed(); });
        made = coordinate_dialog;
    } else {
        zoom_dialog = make_zoom_bar();
        QObject::connect(zoom_dialog, &QObject::destroyed, [] { zoom_bar_destroyed(); });
        made = zoom_dialog;
    }
    made->show();
    return true;
}

// Deleting null does nothing. The destroyed handler has run by the time this returns; do not call
// it from inside the window's own event.
void destroy(int tool) { delete window_of(tool); }

void set_text(int tool, int control, const char* text) {
    QWidget* window = window_of(tool);
    if (!window) return;
    if (auto* label = window->findChild<QLabel*>(qt::control_name(control)))
        label->setText(QString::fromUtf8(text));
}

void check_item(int command, bool checked) {
    if (QAction* item = coordinate_item(command)) item->setChecked(checked);
}

void enable_item(int command, bool enabled) {
    if (QAction* item = coordinate_item(command)) item->setEnabled(enabled);
}

void move_to(int tool, int x, int y) {
    if (QWidget* window = window_of(tool)) window->move(x, y);
}

void set_slider(int position) {
    if (!zoom_dialog) return;
    // Signals stay blocked until return, so a position set by the logic is not announced as a
    // change. setValue clamps it to the range.
    QSignalBlocker quiet(zoom_dialog->slider);
    zoom_dialog->slider->setValue(position);
}

void focus_main_window() {
    if (!main_window) return;
    main_window->activateWindow();
    main_window->setFocus();
}

void warning_box(const char* text) { QMessageBox::warning(main_window, QStringLiteral("Error"), QString::fromUtf8(text)); }

}  // namespace

void install_tool_windows(QWidget* window) {
    main_window = window;
    // Filled by position, so the order must match the fields of ToolWindows; check_item and
    // enable_item share a signature, and swapping them would still compile.
    tool_windows = ToolWindows{create, destroy, set_text, check_item, enable_item, move_to,
                               set_slider, focus_main_window, warning_box};
}

}  // namespace win
