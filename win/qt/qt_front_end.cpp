// The engine's front-end entries on Qt. The engine's main loop drives everything: the poll
// processes the Qt events that are pending, the wait blocks in Qt's event loop until an
// event came; the close box and every menu command only set the engine's flags.
#include "win/qt/qt_front_end.h"

#include <QApplication>
#include <QEventLoop>
#include <QLabel>
#include <QPointer>
#include <QScrollBar>
#include <cstdio>
#include <cstdlib>

#include "engine/events.h"
#include "engine/front_end.h"
#include "engine/image.h"
#include "engine/loop_state.h"
#include "win/colour_cycling.h"
#include "win/commands.h"
#include "win/display.h"
#include "win/display_logic.h"
#include "win/keys.h"
#include "win/main_view.h"
#include "win/bmp_export.h"
#include "win/qt/clipboard.h"
#include "win/qt/dialogs_a.h"
#include "win/qt/dialogs_b.h"
#include "win/qt/dialog_3d_forms.h"
#include "win/qt/dialog_stereo_forms.h"
#include "win/qt/help_window.h"
#include "win/qt/file_chooser.h"
#include "win/qt/main_window.h"
#include "win/qt/message_boxes.h"
#include "win/qt/printing.h"
#include "win/qt/prompt_form.h"
#include "win/qt/tool_windows.h"
#include "win/tools.h"
#include "win/window_ops.h"

namespace win::qt {

// Backs the engine's callbacks with one Qt main window. install_qt_front_end creates the window
// and fills three tables (the engine's entries, window_ops and main_view) with the functions here,
// and from then on the engine's loop reaches the window through them. pump_one and wait_one are
// where Qt events get handled. The window is held in a QPointer, which turns null as soon as the
// window is deleted, so the functions that draw on it or change it test it first and do nothing
// without it.
static QPointer<MainWindow> window;

MainWindow* main_window() { return window.data(); }

// ---- Events

static int pump_one() {
    // The result is -1 without a window, 1 when events were handled and 0 when none were pending.
    if (!window) return -1;
    // A resumed calculation has had no display reset: the progress display follows it too.
    if (engine::loop.calculating && !window->following_calculation()) window->follow_calculation();
    QEventLoop loop;
    const bool handled = loop.processEvents(QEventLoop::AllEvents);
    close_pending_tools();
    // The window is tested again because an event just handled may have destroyed it.
    return window ? (handled ? 1 : 0) : -1;
}

static int wait_one() {
    if (!window) return -1;
    // The idle main loop shows the palette bar before it waits.
    draw_palette_bar_if_missing();
    QEventLoop loop;
    // WaitForMoreEvents sleeps until something arrives, so an idle program uses no processor time;
    // pump_one leaves this flag out because it must return at once.
    loop.processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    close_pending_tools();
    return window ? 1 : -1;
}

// Swallows keys and clicks while queued input is being dropped.
class InputSwallower : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::ShortcutOverride: return true;
        default: return false;
        }
    }
};

static void discard_input() {
    // Queued keys and clicks must not answer a message: they are taken from the queue
    // unhandled, everything else is handled as usual.
    drop_keys();
    if (!window) return;
    InputSwallower swallower;
    // A filter on the application sees events before their receivers do, so input queued for
    // dialogs and tool windows is swallowed too. It must come off again before the swallower goes
    // out of scope.
    qApp->installEventFilter(&swallower);
    QEventLoop loop;
    loop.processEvents(QEventLoop::AllEvents);
    qApp->removeEventFilter(&swallower);
}

// ---- The window

static void repaint(int left, int top, int right, int bottom) {
    if (!window) return;
    // A right edge left of the left edge stands for the whole image: with 600 rows, right = -1 and
    // left = 0 give rows 0 to 599. Otherwise only top and bottom count, as full rows are
    // refreshed.
    if (right < left) top = 0, bottom = engine::image.height - 1;
    note_pixel_written(top);
    window->picture()->refresh_rows(top, bottom);
}

// The window starts following the calculation before the reset, and the whole picture is refreshed
// after it, so that what is shown comes from the state after the reset.
static void reset_display_entry(bool poll) {
    if (window) window->follow_calculation();
    reset_display(poll);
    if (window) window->picture()->refresh_rows(0, engine::image.height - 1);
}

static void set_title(const char* title) {
    if (window) window->setWindowTitle(QString::fromUtf8(title));
}

static void beep() { QApplication::beep(); }

static void temporary_message(const char* text) {
    if (window) window->status_text()->setText(QString::fromUtf8(text));
}

static void busy_mark(bool on, const char* text, int phase) {
    static const char marks[] = {'|', '/', '-', '\\'};
    if (!window) return;
    // The low two bits of the phase pick the mark, so any count works: phase 5 gives index 1, the
    // '/'. Switching the mark off empties the label.
    window->busy_label()->setText(on ? QString("%1 %2").arg(QString::fromUtf8(text)).arg(QChar(marks[phase & 3])) : QString());
}

static int export_bmp_entry(const char* file_name) { return export_bmp(file_name); }

static void diagnostic(const char* text) { std::fprintf(stderr, "%s\n", text); }

// Ends the process at once with the given code; control does not come back to the engine, and the
// text is not shown here.
static void fatal(int exit_code, const char*) { std::exit(exit_code); }

// ---- Window operations and the main view

static void center_window() {
    if (window) window->center_window();
}

static void show_scroll_bars(bool shown) {
    if (!window) return;
    window->scroll_bar(false)->setVisible(shown);
    window->scroll_bar(true)->setVisible(shown);
}

static void set_scroll_position(bool vertical, int position) {
    if (!window) return;
    QScrollBar* bar = window->scroll_bar(vertical);
    // setValue would emit valueChanged, and a position set by the program would then look like the
    // user's own scrolling. The signals stay blocked until the function returns.
    QSignalBlocker block(bar);
    bar->setValue(position);
}

// The whole picture is marked for painting whatever the flag says; update() only schedules the
// paint, which happens when events are next processed.
static void invalidate(bool) {
    if (window) window->picture()->update();
}

// Turns a size into edges, the right and bottom ones lying just outside the area: x = 10 with
// width 5 covers columns 10 to 14.
static void invert_rect(int x, int y, int width, int height) {
    if (window) window->picture()->invert_area(x, y, x + width, y + height);
}

// Inverts a frame one pixel thick, as four strips that must not overlap, since a pixel inverted
// twice looks untouched. The corners belong to the top and bottom strips. For 10, 20, 14, 23 these
// are rows 20 and 22 over columns 10 to 13, then row 21 at columns 10 and 13. The corners may come
// in either order, and a frame one pixel high or wide skips its second strip.
static void invert_outline(int left, int top, int right, int bottom) {
    if (!window) return;
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    PictureWidget* p = window->picture();
    p->invert_area(left, top, right, top + 1);
    if (bottom - 1 > top) p->invert_area(left, bottom - 1, right, bottom);
    p->invert_area(left, top + 1, left + 1, bottom - 1);
    if (right - 1 > left) p->invert_area(right - 1, top + 1, right, bottom - 1);
}

static void capture_mouse(bool on) {
    if (!window) return;
    if (on) window->picture()->grabMouse();
    else window->picture()->releaseMouse();
}

static void check_menu_item(int command, bool checked) {
    if (!window) return;
    if (QAction* a = window->action(command)) {
        // Qt ignores setChecked on an action that is not checkable, so this comes first.
        a->setCheckable(true);
        a->setChecked(checked);
    }
}

static void enable_menu_item(int command, bool enabled) {
    if (!window) return;
    if (QAction* a = window->action(command)) a->setEnabled(enabled);
}

// May be called again: the window and its tool windows are made only when there is no window,
// while the tables are filled anew each time.
MainWindow* install_qt_front_end() {
    if (!window) {
        window = new MainWindow;
        install_tool_windows(window);
    }
    install_dialogs_b();
    install_stereo_dialogs();
    install_3d_dialogs();
    install_help_window();
    // Starts with every entry empty, so one not assigned below stays null.
    engine::FrontEnd entries = {};
    entries.pump_one = pump_one;
    entries.wait_one = wait_one;
    entries.discard_input = discard_input;
    entries.repaint = repaint;
    entries.reset_display = reset_display_entry;
    entries.set_title = set_title;
    entries.beep = beep;
    entries.message_box = stop_message_box;
    entries.temporary_message = temporary_message;
    entries.busy_mark = busy_mark;
    entries.read_key = take_key;
    entries.full_screen_prompt = prompt_form;
    entries.choose_file = choose_file;
    entries.handle_command = handle_command;
    entries.export_bmp = export_bmp_entry;
    entries.print_image = print_image;
    entries.diagnostic = diagnostic;
    entries.fatal = fatal;
    engine::install_front_end(entries);
    install_dialogs_a();

    window_ops.center_window = center_window;
    window_ops.show_scroll_bars = show_scroll_bars;
    window_ops.set_scroll_position = set_scroll_position;
    window_ops.invalidate = invalidate;
    window_ops.validate = nullptr;
    window_ops.message = window_message_box;
    window_ops.put_on_clipboard = put_on_clipboard;

    main_view.invert_rect = invert_rect;
    main_view.invert_outline = invert_outline;
    main_view.capture_mouse = capture_mouse;
    main_view.check_menu_item = check_menu_item;
    main_view.enable_menu_item = enable_menu_item;
    return window;
}

void destroy_main_window() {
    // Comes before the delete, so that anything it does through the main view still finds the
    // window.
    cancel_zoom();
    delete window.data();
    window = nullptr;
}

}  // namespace win::qt
