// The calculation's poll: how often it enters the front end (every poll with an interval of
// 0, else once the interval has passed since it last did, at the first poll after it), and
// the flags it reports between those times.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <thread>

#include "engine/calc.h"
#include "engine/events.h"
#include "engine/quiet_thread.h"
#include "tests/support/test_engine.h"

namespace {

using namespace engine;
using Clock = std::chrono::steady_clock;

struct CountingFrontEnd {
    static inline int pumps = 0;
    static int pump_one() {
        ++pumps;
        return 0;
    }
};

class EventPoll : public ::testing::Test {
protected:
    void SetUp() override {
        test_support::reset_engine();
        FrontEnd hooks = test_support::console_front_end();
        hooks.pump_one = CountingFrontEnd::pump_one;
        install_front_end(hooks);
        CountingFrontEnd::pumps = 0;
    }
    void TearDown() override {
        set_pump_interval(0);
        orbit_display_on = false;
    }
    // Polls without a pause for the given time; the number of polls made.
    static long poll_for(std::chrono::milliseconds span) {
        long polls = 0;
        for (const auto end = Clock::now() + span; Clock::now() < end; polls++) EXPECT_EQ(check_interrupt(), 0);
        return polls;
    }
};

TEST_F(EventPoll, WithoutAnIntervalEveryPollEntersTheFrontEnd) {
    for (int i = 0; i < 50; i++) EXPECT_EQ(check_interrupt(), 0);
    EXPECT_EQ(CountingFrontEnd::pumps, 50);
}

TEST_F(EventPoll, WithAnIntervalThePollEntersTheFrontEndAboutOnceAnInterval) {
    set_pump_interval(2000);
    poll_for(std::chrono::milliseconds(5));  // the first turn, taken at once
    CountingFrontEnd::pumps = 0;
    const auto start = Clock::now();
    const long polls = poll_for(std::chrono::milliseconds(80));
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    // At most one turn a 2 ms interval (and the one due at the start), and turns keep coming:
    // a clock that stopped after its first mark would give none.
    EXPECT_LE(CountingFrontEnd::pumps, (int)(ms / 2) + 2);
    EXPECT_GE(CountingFrontEnd::pumps, 4);
    EXPECT_GT(polls, 10L * CountingFrontEnd::pumps);
}

TEST_F(EventPoll, TheFirstPollAfterAQuietIntervalEntersTheFrontEnd) {
    set_pump_interval(2000);
    EXPECT_EQ(check_interrupt(), 0);  // a new interval: at once
    const int after_first = CountingFrontEnd::pumps;
    EXPECT_EQ(after_first, 1);
    EXPECT_EQ(check_interrupt(), 0);  // within the interval: not again
    EXPECT_EQ(CountingFrontEnd::pumps, after_first);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_EQ(check_interrupt(), 0);
    EXPECT_EQ(CountingFrontEnd::pumps, after_first + 1);
}

// Between the front end's turns the flags still reach the calculation at its next poll.
struct PendingFlag {
    const char* name;
    int DeferredFlags::*flag;
    int code;                      // check_interrupt's answer
    bool toggles_orbit;
};

class EventPollFlags : public EventPoll, public ::testing::WithParamInterface<PendingFlag> {};

void PrintTo(const PendingFlag& f, std::ostream* os) { *os << f.name; }

TEST_P(EventPollFlags, ArePolledBetweenTheFrontEndsTurns) {
    const PendingFlag& f = GetParam();
    set_pump_interval(1000000);  // one turn, taken by the first poll; none during the test
    EXPECT_EQ(check_interrupt(), 0);
    const int pumps = CountingFrontEnd::pumps;
    flags.*f.flag = 1;
    EXPECT_EQ(check_interrupt(), f.code);
    EXPECT_EQ(CountingFrontEnd::pumps, pumps);
    EXPECT_EQ(orbit_display_on, f.toggles_orbit);
    if (f.toggles_orbit) {
        EXPECT_EQ(flags.orbit_toggle_pending, 0);  // taken, and the calculation goes on
    }
    flags = DeferredFlags{};
}

INSTANTIATE_TEST_SUITE_P(
    Flags, EventPollFlags,
    ::testing::Values(PendingFlag{"Command", &DeferredFlags::command_pending, -1, false},
                      PendingFlag{"Quit", &DeferredFlags::quit_requested, -1, false},
                      PendingFlag{"Save", &DeferredFlags::save_pending, -1, false},
                      PendingFlag{"Resume", &DeferredFlags::resume_wanted, -1, false},
                      PendingFlag{"OrbitToggle", &DeferredFlags::orbit_toggle_pending, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// The pump clock and the workers take no signals, so that a signal for the process always
// reaches the main thread's handler: two signals at once on two threads both looked like the
// first one, and a second Ctrl+C no longer ended a save at once.
namespace {

bool blocks_the_stop_signals() {
    sigset_t mask;
    pthread_sigmask(SIG_BLOCK, nullptr, &mask);
    return sigismember(&mask, SIGINT) == 1 && sigismember(&mask, SIGTERM) == 1;
}

TEST(QuietThread, TakesNoSignalsAndLeavesTheCallersMaskAsItWas) {
    ASSERT_FALSE(blocks_the_stop_signals());
    bool blocked = false;
    engine::start_quiet_thread([&blocked] { blocked = blocks_the_stop_signals(); }).join();
    EXPECT_TRUE(blocked);
    EXPECT_FALSE(blocks_the_stop_signals());
}

}  // namespace
