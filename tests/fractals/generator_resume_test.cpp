// Interrupting and resuming the generators that save resume data of their own (the
// bifurcation columns and the cellular rows): the finished image is the uninterrupted one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/events.h"
#include "engine/front_end.h"
#include "engine/loop_state.h"
#include "engine/resume.h"
#include "tests/support/test_engine.h"

namespace {

using namespace engine;

using test_support::Interrupter;

// The interrupter goes in after the reset and before the main loop. Checking raised against times
// keeps a run that was never interrupted from passing as a resumed one. The checks are EXPECTs
// because ASSERT cannot be used in a function that returns a value.
std::vector<uint16_t> render(const std::vector<std::string>& options, int every, int times) {
    test_support::reset_engine(60, 45);
    Interrupter::install(every, times);
    test_support::run_main_loop_with(options);
    EXPECT_EQ(loop.calc_state, CALC_COMPLETE);
    EXPECT_EQ(Interrupter::raised, times) << "the interruptions did not all happen";
    return test_support::image_cells();
}

// The name becomes part of the test name, so it must be unique and made of letters and digits.
struct ResumeCase {
    const char* name;
    std::vector<std::string> options;
};

class PopulationResume : public ::testing::TestWithParam<ResumeCase> {
protected:
    void TearDown() override { test_support::reset_engine(); }
};

TEST_P(PopulationResume, FinishesIdenticalToAnUninterruptedImage) {
    const std::vector<std::string>& options = GetParam().options;
    // With times at 0 nothing is interrupted, but the polls are still counted.
    const std::vector<uint16_t> whole = render(options, 1, 0);
    // Read before the next render installs the interrupter again.
    const int polls = Interrupter::polls;
    ASSERT_GE(polls, 20);
    // An interval of 3 stops the drawing near its start; a third of the polls stops it well inside
    // the image, and twice at about one and two thirds. At least 20 polls make that interval 6 or
    // more.
    for (int every : {3, polls / 3}) {
        for (int times : {1, 2}) {
            EXPECT_EQ(render(options, every, times), whole) << "interrupted every " << every << " polls, " << times << " times";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Populations, PopulationResume,
    ::testing::Values(ResumeCase{"Bifurcation", {"type=bifurcation", "params=200/0.66", "maxiter=100"}},
                      ResumeCase{"Bifmay", {"type=bifmay", "maxiter=100"}},
                      ResumeCase{"Cellular", {"type=cellular"}},
                      ResumeCase{"CellularStartRow", {"type=cellular", "params=11/3311100320/41/30"}},
                      ResumeCase{"Lyapunov", {"type=lyapunov", "params=5/0.5", "corners=2/4/2/4", "maxiter=50"}},
                      ResumeCase{"FrothyBasin", {"type=frothybasin", "maxiter=60", "passes=1"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
