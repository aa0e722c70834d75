// The message layer: the answers of stop messages, the "stopmsg.txt" log, batch endings,
// the busy indicator's poll, the key reader and the screen stack's limits.
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/events.h"
#include "engine/messages.h"
#include "engine/settings.h"
#include "tests/support/test_engine.h"

namespace {

using namespace engine;

// A front end that records what it was asked to show and answers as told.
struct RecordingFrontEnd {
    static inline std::vector<std::string> shown, status;
    // A depth of -1 means that no message has been shown since install, as a real depth is 0 or
    // more.
    static inline int answer = -1, depth_when_shown = -1, discarded = 0, waits = 0;
    static int show_stop(int, const char* text) {
        shown.push_back(text);
        // Sampled while the message is up, because stop_message has restored the screen by the
        // time it returns.
        depth_when_shown = screen_stack_depth();
        return answer;
    }
    static void show_status(const char* text) { status.push_back(text); }
    static void discard_input() { discarded++; }
    static int pump_one() { return 0; }
    static int wait_one() {  // an event source that has ended, as in morvalen
        waits++;
        return -1;
    }
    // Clears the records as well as setting the answer, so a test can call it again half-way to
    // start counting afresh. Hooks not replaced here keep their console versions.
    static void install(int answer_) {
        shown.clear(), status.clear();
        answer = answer_, depth_when_shown = -1, discarded = 0, waits = 0;
        FrontEnd hooks = test_support::console_front_end();
        hooks.pump_one = pump_one;
        hooks.wait_one = wait_one;
        hooks.message_box = show_stop;
        hooks.temporary_message = show_status;
        hooks.discard_input = discard_input;
        install_front_end(hooks);
    }
};

class MessagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        test_support::reset_engine();
        // The indicator keeps its call count and saved screen between calls. Switching it off
        // before the recorder is installed gives each test a fresh count and keeps anything it
        // draws out of the records.
        busy_indicator(false, "");
        RecordingFrontEnd::install(-1);
    }
    void TearDown() override {
        busy_indicator(false, "");
        test_support::reset_engine();
    }
};

TEST_F(MessagesTest, StopMessageAnswers) {
    struct Case {
        const char* what;
        int front_end_answer;
        int debugflag;
        bool front_end;
        int result;
    };
    // Debug value 324 turns cancel into continue with or without a front end. Without it, the
    // front end's own answer is passed through, and having no front end means cancel.
    const Case cases[] = {
        {"cancel offered, answered with Esc", -1, 0, true, -1},
        {"debug value 324 reads Esc as continue", -1, 324, true, 0},
        {"OK in the desktop program", 0, 0, true, 0},
        {"no front end: always cancel", 0, 0, false, -1},
        {"no front end, debug value 324", 0, 324, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Installed even for the cases without a front end: it empties the records, so the count
        // of 0 below shows that the console hooks really took its place.
        RecordingFrontEnd::install(c.front_end_answer);
        if (!c.front_end) install_front_end(test_support::console_front_end());
        run_opts.debugflag = c.debugflag;
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(stop_message(STOP_CANCEL | STOP_NO_BEEP, "Escape to cancel"), c.result);
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(RecordingFrontEnd::shown.size(), c.front_end ? 1u : 0u);
        if (!c.front_end) {
            EXPECT_NE(err.find("Escape to cancel"), std::string::npos) << "the text was lost";
        }
        EXPECT_EQ(screen_stack_depth(), 0);
        // Cancelling a message in interactive use must not mark a batch as stopped.
        EXPECT_EQ(run_opts.batch, BATCH_OFF);
    }
}

TEST_F(MessagesTest, StopMessageBracketsItsScreenUnlessShownOverIt) {
    // An ordinary message saves the screen first, hence depth 1 while it is shown. With
    // STOP_LOWER_HALF it is drawn over the current screen and nothing is saved.
    stop_message(STOP_NO_BEEP, "own screen");
    EXPECT_EQ(RecordingFrontEnd::depth_when_shown, 1);
    stop_message(STOP_NO_BEEP | STOP_LOWER_HALF, "over the screen");
    EXPECT_EQ(RecordingFrontEnd::depth_when_shown, 0);
    EXPECT_EQ(screen_stack_depth(), 0);
}

// Pending commands are the user's: a stop message must neither wait for more events nor
// turn an ended event source into a request to quit.
TEST_F(MessagesTest, StopMessageNeverWaitsNorQuits) {
    flags.command_pending = 1;
    flags.command_number = 42;
    // The -1 is the recorder's answer set in SetUp, not a result of the pending command.
    EXPECT_EQ(stop_message(STOP_NO_BEEP, "with a command pending"), -1);
    // wait_one reports an ended event source, so a single call could be taken for a request to
    // quit.
    EXPECT_EQ(RecordingFrontEnd::waits, 0);
    EXPECT_EQ(flags.quit_requested, 0);
    EXPECT_EQ(flags.command_pending, 1);
    EXPECT_EQ(flags.command_number, 42);
    EXPECT_EQ(RecordingFrontEnd::discarded, 1) << "queued key input must not answer the message";
}

TEST_F(MessagesTest, BatchModeEndsTheBatch) {
    run_opts.batch = BATCH_ON;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(stop_message(0, "Can't write fract001.gif"), -1);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("Can't write fract001.gif"), std::string::npos);
    EXPECT_EQ(run_opts.batch, BATCH_STOPPED);
    // This mark outlives a change of the batch state: below, batch is set back to off, yet the
    // next message still cancels and returns it to BATCH_STOPPED.
    EXPECT_TRUE(run_opts.stopped_mark);
    EXPECT_TRUE(RecordingFrontEnd::shown.empty()) << "a batch run never waits for an answer";

    // Once stopped, later messages read as cancel even after the batch state changed.
    run_opts.batch = BATCH_OFF;
    // A front end asked now would answer 0, so the -1 below proves that it was not consulted.
    RecordingFrontEnd::install(0);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(stop_message(0, "later"), -1);
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(run_opts.batch, BATCH_STOPPED);
    EXPECT_TRUE(RecordingFrontEnd::shown.empty());
}

// The log is written in the current directory; each test has its own.
class MessagesLog : public MessagesTest {
protected:
    void SetUp() override {
        // The base set-up comes first. The old directory is stored before chdir, as TearDown needs
        // it to get back, and TearDown runs even when an assertion here fails.
        MessagesTest::SetUp();
        ASSERT_NE(getcwd(old_dir, sizeof old_dir), nullptr);
        dir = test_support::make_temp_dir();
        ASSERT_FALSE(dir.empty());
        ASSERT_EQ(chdir(dir.c_str()), 0);
        // The log remembers between calls whether it has been started, so it is reset for each
        // test, and again in TearDown for the tests that follow.
        reset_stop_message_log();
    }
    void TearDown() override {
        // Leaves the folder before it is removed, so that the process is not left in a deleted
        // directory.
        EXPECT_EQ(chdir(old_dir), 0);
        test_support::remove_tree(dir);
        reset_stop_message_log();
        MessagesTest::TearDown();
    }
    // A missing file gives an empty string, just as an empty one does.
    static std::string log_text() {
        std::ifstream in("stopmsg.txt");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // The temporary stream closes at the end of the statement, so the text is in the file before
    // the next call.
    static void write_old_log() { std::ofstream("stopmsg.txt") << "old line\n"; }
    char old_dir[4096] = {};
    std::string dir;
};

TEST_F(MessagesLog, DebugValueLogsEveryMessageInAFreshFile) {
    write_old_log();
    run_opts.debugflag = 1;
    stop_message(STOP_NO_BEEP, "first");
    stop_message(STOP_NO_BEEP, "second");
    // The first message replaces the old file and the second is added to it, so "old line" is gone
    // but both messages are there.
    EXPECT_EQ(log_text(), "first\nsecond\n");
}

TEST_F(MessagesLog, NothingLoggedInInteractiveUse) {
    stop_message(STOP_NO_BEEP, "not logged");
    EXPECT_EQ(log_text(), "");
}

TEST_F(MessagesLog, BatchModeAppends) {
    write_old_log();
    run_opts.batch = BATCH_ON;
    ::testing::internal::CaptureStderr();
    stop_message(0, "batch message");
    ::testing::internal::GetCapturedStderr();
    // Unlike the debug value, batch mode keeps what the file already held.
    EXPECT_EQ(log_text(), "old line\nbatch message\n");
}

TEST_F(MessagesTest, BusyIndicatorPollsOnEvery101stCall) {
    // The poll has something to report from the start, so the zeros below come from calls that did
    // not poll.
    flags.command_pending = 1;
    for (int call = 1; call <= 100; call++) ASSERT_EQ(busy_indicator(true, "Working"), 0) << call;
    EXPECT_NE(busy_indicator(true, "Working"), 0) << "the 101st call reports the pending command";
    // The poll restarts the count, so the next report comes at call 202, not at 102.
    for (int call = 1; call <= 100; call++) ASSERT_EQ(busy_indicator(true, "Working"), 0) << call;
    EXPECT_NE(busy_indicator(true, "Working"), 0);
    busy_indicator(false, "");
    // Off starts the count afresh.
    for (int call = 1; call <= 100; call++) ASSERT_EQ(busy_indicator(true, "Again"), 0) << call;
    EXPECT_NE(busy_indicator(true, "Again"), 0);
}

TEST_F(MessagesTest, BusyIndicatorWithNothingPendingNeverInterrupts) {
    // 500 calls include four polls, at 101, 202, 303 and 404, and each must find nothing.
    for (int call = 1; call <= 500; call++) ASSERT_EQ(busy_indicator(true, "Working"), 0) << call;
}

TEST_F(MessagesTest, BusyIndicatorShowsItsTextAndRestoresTheStatusLine) {
    // Puts a text on the status line first, so that there is something to restore.
    EXPECT_EQ(temporary_message("Zooming"), -1);
    busy_indicator(true, "Saving");
    EXPECT_EQ(screen_stack_depth(), 1);
    // A repeated call with the same text neither draws it again nor saves a second screen.
    busy_indicator(true, "Saving");
    busy_indicator(false, "");
    EXPECT_EQ(screen_stack_depth(), 0);
    // The busy text is padded with blanks to ten characters. The second "Zooming" is the restored
    // status line.
    const std::vector<std::string> want{"Zooming", "Saving    ", "Zooming"};
    EXPECT_EQ(RecordingFrontEnd::status, want);
    busy_indicator(false, "");  // off twice: nothing more to restore
    EXPECT_EQ(screen_stack_depth(), 0);
}

TEST_F(MessagesTest, TemporaryMessagesAreNeverShownToCallers) {
    EXPECT_EQ(temporary_message(" File saved as fract001 "), -1);
    clear_temporary_message();
    clear_temporary_message();  // nothing drawn: nothing to clear
    // Clearing shows an empty text once; the second clear adds no entry.
    const std::vector<std::string> want{" File saved as fract001 ", ""};
    EXPECT_EQ(RecordingFrontEnd::status, want);
}

// 27 is the code of Esc.
TEST_F(MessagesTest, KeyReaderAnswersEscape) { EXPECT_EQ(read_key(), 27); }

TEST_F(MessagesTest, ScreenStackHoldsThree) {
    for (int i = 1; i <= SCREEN_STACK_DEPTH; i++) {
        save_screen();
        EXPECT_EQ(screen_stack_depth(), i);
    }
    for (int i = SCREEN_STACK_DEPTH; i > 0; i--) restore_screen();
    restore_screen();  // an unbalanced restore is harmless
    EXPECT_EQ(screen_stack_depth(), 0);
}

TEST_F(MessagesTest, ScreenStackOverflowEndsTheProgram) {
    // In this style the child process runs the test again from its start instead of carrying on
    // from a fork.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    install_front_end(test_support::console_front_end());  // the message then goes to standard error
    // The loop saves one screen more than the stack holds. The exit happens in the child, so the
    // parent's stack is still empty afterwards.
    EXPECT_EXIT(
        {
            for (int i = 0; i <= SCREEN_STACK_DEPTH; i++) save_screen();
        },
        ::testing::ExitedWithCode(1), "stackscreen overflow");
    EXPECT_EQ(screen_stack_depth(), 0);
}

TEST_F(MessagesTest, NoMemoryForAScreenEndsTheProgram) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    install_front_end(test_support::console_front_end());
    screen_simulate_no_memory = true;
    EXPECT_EXIT(save_screen(), ::testing::ExitedWithCode(1), "insufficient memory, aborting");
    // The parent process lives on after the death test, so the flag must be cleared or later saves
    // in it would fail too.
    screen_simulate_no_memory = false;
}

}  // namespace
