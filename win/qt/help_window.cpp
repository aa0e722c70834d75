// The help window: one non-modal window with a QTextBrowser that follows links between the
// pages, Back, Forward and Contents buttons, and a Find field that searches the page shown.
#include "win/qt/help_window.h"

// The engine headers come before Qt's, whose "slots" macro would rewrite a member name.
#include "engine/entry_files.h"
#include "engine/type_table.h"
#include "files/help_pages.h"
#include "win/dialog_entries.h"
#include "win/window_ops.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidget>

namespace win::qt {

// The menu routines, the Contents button and outside callers all go through show_help_page, which
// looks the page up under help_folder(), reports a missing file, and otherwise builds the window
// on first use and loads the page into it. The window, browser and Find field are shared through
// file-level pointers that stay null until make_window has run. This override is read afresh on
// each lookup, and since page names are appended directly it must end in a slash.
std::string help_folder_override;

namespace {

QWidget* window = nullptr;
QTextBrowser* browser = nullptr;
QLineEdit* find_field = nullptr;

// Find the text of the Find field from the cursor on, wrapping round once.
void find_in_page(bool backward) {
    const QString text = find_field->text();
    if (text.isEmpty()) return;
    const QTextDocument::FindFlags flags = backward ? QTextDocument::FindBackward : QTextDocument::FindFlags();
    // A hit is selected and becomes the new cursor position, so repeating the search moves on to
    // the next one.
    if (browser->find(text, flags)) return;
    // Nothing was found up to the end of the page, so the search restarts from the opposite end.
    // If that fails too, the cursor stays there and the selection is lost.
    QTextCursor start = browser->textCursor();
    start.movePosition(backward ? QTextCursor::End : QTextCursor::Start);
    browser->setTextCursor(start);
    if (!browser->find(text, flags)) QApplication::beep();
}

void make_window() {
    window = new QWidget(nullptr, Qt::Window);
    window->setObjectName("HelpWindow");
    window->setWindowTitle("Tellorin Help");
    window->resize(720, 620);

    auto* back = new QPushButton("Back");
    auto* forward = new QPushButton("Forward");
    auto* contents = new QPushButton("Contents");
    back->setObjectName("HelpBack");
    forward->setObjectName("HelpForward");
    contents->setObjectName("HelpContents");
    find_field = new QLineEdit;
    find_field->setObjectName("HelpFind");
    find_field->setPlaceholderText("Find in page");
    browser = new QTextBrowser;
    browser->setObjectName("HelpBrowser");
    // Links to web addresses go to the desktop's browser; links between the help pages still load
    // here.
    browser->setOpenExternalLinks(true);

    auto* bar = new QHBoxLayout;
    bar->addWidget(back);
    bar->addWidget(forward);
    bar->addWidget(contents);
    bar->addSpacing(12);
    bar->addWidget(new QLabel("Find:"));
    bar->addWidget(find_field, 1);
    auto* layout = new QVBoxLayout(window);
    layout->addLayout(bar);
    layout->addWidget(browser, 1);

    // The history is empty at first, and the two availability signals come only when it changes,
    // so the starting state is set by hand.
    back->setEnabled(false);
    forward->setEnabled(false);
    QObject::connect(back, &QPushButton::clicked, browser, &QTextBrowser::backward);
    QObject::connect(forward, &QPushButton::clicked, browser, &QTextBrowser::forward);
    QObject::connect(contents, &QPushButton::clicked, [] { show_help_page("index.html"); });
    QObject::connect(browser, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
    QObject::connect(browser, &QTextBrowser::forwardAvailable, forward, &QPushButton::setEnabled);
    QObject::connect(find_field, &QLineEdit::returnPressed, [] { find_in_page(false); });

    // Shift+Enter searches backwards, Ctrl+F goes to the Find field, Escape closes.
    auto* find_back = new QAction(window);
    find_back->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_Return));
    // The shortcut works while the focus is in this window or one of its children, the Find field
    // included.
    find_back->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(find_back, &QAction::triggered, [] { find_in_page(true); });
    auto* go_find = new QAction(window);
    go_find->setShortcut(QKeySequence::Find);
    QObject::connect(go_find, &QAction::triggered, [] { find_field->setFocus(); find_field->selectAll(); });
    auto* close = new QAction(window);
    close->setShortcut(QKeySequence(Qt::Key_Escape));
    // Closing only hides the window, as delete-on-close is not set, so the pointers stay valid and
    // the next request reuses it with its history.
    QObject::connect(close, &QAction::triggered, window, &QWidget::close);
    auto* go_back = new QAction(window);
    go_back->setShortcut(QKeySequence::Back);
    QObject::connect(go_back, &QAction::triggered, browser, &QTextBrowser::backward);
    auto* go_forward = new QAction(window);
    go_forward->setShortcut(QKeySequence::Forward);
    QObject::connect(go_forward, &QAction::triggered, browser, &QTextBrowser::forward);
    // Being a child of the window is not enough: a shortcut works only once its action has been
    // added to a widget.
    window->addActions({find_back, go_find, close, go_back, go_forward});
}

int open_index() { return show_help_page("index.html"); }
int open_using() { return show_help_page("using.html"); }
int open_reference() { return show_help_page(reference_page()); }

}  // namespace

std::string help_folder() {
    if (!help_folder_override.empty()) return help_folder_override;
    const std::string data = files::data_directory();
    // An unknown data directory gives an empty string rather than a bare "help/", which would be
    // taken relative to the working directory.
    return data.empty() ? std::string() : data + "help/";
}

std::string reference_page() {
    const char* name = engine::display_name(engine::current_type);
    const std::string page = files::type_page_name(name);
    const std::string folder = help_folder();
    // The file is checked on disk, so a type without a page of its own falls back to the list.
    // With no help folder the list is also returned, and show_help_page then reports it as
    // missing.
    return !folder.empty() && QFileInfo::exists(QString::fromStdString(folder + page)) ? page : "types.html";
}

int show_help_page(const std::string& page) {
    const std::string folder = help_folder();
    const QString path = QString::fromStdString(folder + page);
    // Without the test for an empty folder, a bare "index.html" would be looked for in the working
    // directory.
    if (folder.empty() || !QFileInfo::exists(path)) {
        const std::string text = "Can't find the help page " + (folder.empty() ? page : folder + page) +
                                 " (the help is installed with the program's data).";
        // The message hook may be unset; the result is still 0.
        if (window_ops.message) window_ops.message(WINDOW_MESSAGE_INFO, text.c_str());
        return 0;
    }
    if (!window) make_window();
    browser->setSource(QUrl::fromLocalFile(path));
    // The window may be hidden, or open behind others, so showing it alone would not bring it to
    // the front.
    window->show();
    window->raise();
    window->activateWindow();
    return 1;
}

QWidget* help_window() { return window; }

void install_help_window() {
    dialog_routines[DIALOG_HELP_INDEX] = open_index;
    dialog_routines[DIALOG_HELP_USING] = open_using;
    dialog_routines[DIALOG_HELP_REFERENCE] = open_reference;
}

}  // namespace win::qt
