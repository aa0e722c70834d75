// The help window on Qt (offscreen): F1 opens the page of the current type, Index and Using
// Help their pages; a link followed and Back, Find within the page, and a missing page told.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <filesystem>
#include <string>

#include "engine/type_table.h"
#include "win/commands.h"
#include "win/dialog_entries.h"
#include "win/keys.h"
#include "win/qt/help_window.h"
#include "win/window_ops.h"
#include "tests/qt/running_tellorin.h"

namespace {

using window_test::application;

// Shared by the message hook and the tests, because the hook is a plain function pointer and can
// capture nothing. SetUp empties it, so a text found here was told during the running test.
std::string last_message;
// Keeps the latest text, overwriting an earlier one, and answers 1 at once, so no message box
// waits for a user who is not there.
int record_message(int, const char* text) {
    last_message = text;
    return 1;
}

struct HelpWindowTest : ::testing::Test {
    void SetUp() override {
        application();
        win::qt::help_folder_override = std::string(TELLORIN_SOURCE_DATA_DIR) + "/help/";
        win::qt::install_help_window();
        saved_message = win::window_ops.message;
        win::window_ops.message = record_message;
        last_message.clear();
    }
    void TearDown() override {
        win::window_ops.message = saved_message;
        win::qt::help_folder_override.clear();
        // The window may outlive a test, so it is hidden here; otherwise a later isVisible check
        // could be met by a window an earlier test had opened.
        if (win::qt::help_window()) win::qt::help_window()->hide();
        engine::set_current_type(engine::type_by_name("mandel"));
    }
    // Call this only after a page has been opened: help_window() can still be null before that,
    // and it is dereferenced here without a check.
    static QTextBrowser* browser() { return win::qt::help_window()->findChild<QTextBrowser*>("HelpBrowser"); }
    static std::string shown() { return browser()->source().fileName().toStdString(); }
    int (*saved_message)(int, const char*) = nullptr;
};

TEST_F(HelpWindowTest, F1OpensThePageOfTheCurrentType) {
    const char* const types[] = {"julia", "fn+fn", "lorenz"};
    for (const char* type : types) {
        engine::set_current_type(engine::type_by_name(type));
        ASSERT_TRUE(win::key_down(win::KEY_F1, false));
        ASSERT_NE(win::qt::help_window(), nullptr);
        EXPECT_TRUE(win::qt::help_window()->isVisible());
        // Only the file name is compared, since shown() drops the folder of the browser's source
        // as well.
        const std::string page = std::filesystem::path(win::qt::reference_page()).filename().string();
        EXPECT_EQ(shown(), page) << type;
        EXPECT_TRUE(browser()->toPlainText().contains(QString("Type ") + type)) << type;
    }
    // A page that could not be found would have left its text here, so an empty string covers all
    // three types at once.
    EXPECT_TRUE(last_message.empty()) << last_message;
}

TEST_F(HelpWindowTest, IndexAndUsingHelpOpenTheirPages) {
    win::menu_command(win::CMD_HELP_INDEX, 0);
    EXPECT_EQ(shown(), "index.html");
    win::menu_command(win::CMD_HELP_USING, 0);
    EXPECT_EQ(shown(), "using.html");
}

TEST_F(HelpWindowTest, LinksBackForwardAndFind) {
    engine::set_current_type(engine::type_by_name("julia"));
    ASSERT_EQ(win::run_dialog(win::DIALOG_HELP_REFERENCE), 1);
    auto* back = win::qt::help_window()->findChild<QPushButton*>("HelpBack");
    auto* forward = win::qt::help_window()->findChild<QPushButton*>("HelpForward");
    // The "See also" link of julia leads to mandel; Back returns, Forward goes again.
    browser()->setSource(browser()->source().resolved(QUrl("mandel.html")));
    EXPECT_EQ(shown(), "mandel.html");
    // A click on a disabled button does nothing, so the test stops here rather than report a wrong
    // page below.
    ASSERT_TRUE(back->isEnabled());
    back->click();
    EXPECT_EQ(shown(), "julia.html");
    ASSERT_TRUE(forward->isEnabled());
    forward->click();
    EXPECT_EQ(shown(), "mandel.html");

    auto* find = win::qt::help_window()->findChild<QLineEdit*>("HelpFind");
    find->setText("Default corners");
    QTest::keyClick(find, Qt::Key_Return);
    // A hit is left selected in the browser's text cursor, which is how the test sees it.
    EXPECT_EQ(browser()->textCursor().selectedText(), "Default corners");
}

TEST_F(HelpWindowTest, AMissingPageIsToldAndNothingOpens) {
    const std::filesystem::path empty = std::filesystem::temp_directory_path() / "tellorin_help_missing";
    std::filesystem::create_directories(empty);
    win::qt::help_folder_override = empty.string() + "/";
    // Hidden first, so that the visibility check below speaks of this failed opening alone.
    if (win::qt::help_window()) win::qt::help_window()->hide();
    EXPECT_EQ(win::run_dialog(win::DIALOG_HELP_INDEX), 0);
    EXPECT_NE(last_message.find("index.html"), std::string::npos) << last_message;
    EXPECT_TRUE(!win::qt::help_window() || !win::qt::help_window()->isVisible());
    // Without a page of its own the reference falls back to the list of types.
    EXPECT_EQ(win::qt::reference_page(), "types.html");
    // This removes a directory only while it is empty, which holds because the test puts no file
    // in it.
    std::filesystem::remove(empty);
}

}  // namespace
