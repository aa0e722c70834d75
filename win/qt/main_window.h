// The main window on Qt 6 Widgets: the picture widget that paints the display bitmap 1:1 at
// its origin (with the shown copy the zoom tools invert), the two scroll bars, the menu bar
// built from the menu table and the status bar.
#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QImage>
#include <QMainWindow>
#include <QTimer>

class QAction;
class QLabel;
class QScrollBar;

namespace win::qt {

class PictureWidget : public QWidget {
    Q_OBJECT
public:
    explicit PictureWidget(QWidget* parent = nullptr);
    // Bring image rows top..bottom of the shown copy up to date with the display bitmap
    // (the whole image when the copy has another size) and schedule their repaint.
    void refresh_rows(int top, int bottom);
    // Invert the pixels of the shown copy in the rectangle (inclusive-exclusive edges).
    void invert_area(int left, int top, int right, int bottom);
    const QImage& shown() const { return shown_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool) override { return false; }

private:
    QImage shown_;  // image rows top-down, blue-green-red like the bitmap
};

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    MainWindow();
    PictureWidget* picture() const { return picture_; }
    QAction* action(int command) const { return actions_.value(command, nullptr); }
    QLabel* status_text() const { return status_text_; }
    QLabel* busy_label() const { return busy_; }
    QLabel* progress_label() const { return progress_; }
    QScrollBar* scroll_bar(bool vertical) const { return vertical ? vbar_ : hbar_; }
    // Give the picture area the image size, centre the window on the screen and show it.
    void center_window();
    // The progress display follows the calculation from now on.
    void follow_calculation();
    bool following_calculation() const { return following_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool) override { return false; }

private:
    void build_menu_bar();
    void update_progress();

    PictureWidget* picture_;
    QScrollBar* hbar_;
    QScrollBar* vbar_;
    QLabel* status_text_;
    QLabel* busy_;
    QLabel* progress_;
    QHash<int, QAction*> actions_;
    QTimer progress_timer_;
    QElapsedTimer elapsed_;
    bool following_ = false;  // a calculation started since the last report of its end
};

// The key code of the key table for a key event, 0 when the window ignores the key.
int window_key(const QKeyEvent* event);
// The key reader's code for a key event (engine/messages.h ReaderKey), 0 for keys it has none
// for (modifiers alone, Ctrl with a character).
int reader_key(const QKeyEvent* event);
// A key-down message of the main window or its picture: the key table's command, or else the
// key is kept for the key reader. False when neither wanted it.
bool main_window_key(const QKeyEvent* event);

}  // namespace win::qt
