// The progress estimate: the share of the image done from the work list, the current entry,
// its row and its pass.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/calc.h"
#include "engine/events.h"
#include "engine/image.h"
#include "engine/loop_state.h"
#include "engine/progress.h"
#include "engine/work_list.h"
#include "tests/support/test_engine.h"

namespace {

using namespace engine;

struct ProgressCase {
    const char* name;
    int state;
    int entry_rows[2];   // current entry: first and last row (all columns)
    int cur_row;
    int pass, passes;
    int waiting_rows;    // rows of whole-width entries still in the work list
    double expected;
};

class ImageProgress : public ::testing::TestWithParam<ProgressCase> {};

TEST_P(ImageProgress, EstimatesTheShareDone) {
    const ProgressCase& p = GetParam();
    test_support::reset_engine(100, 100);
    loop.calc_state = p.state;
    Calc& c = calc;
    c.xxstart = 0, c.xxstop = 99;
    c.yystart = p.entry_rows[0], c.yystop = p.entry_rows[1];
    c.compute_row_limit = c.yystop;
    c.cur_row = p.cur_row;
    c.progress_pass = p.pass, c.progress_passes = p.passes;
    work.count = 0;
    if (p.waiting_rows > 0) work.entries[work.count++] = WorkEntry{0, 99, 100 - p.waiting_rows, 99, 0, 0, 0, 0};
    EXPECT_NEAR(image_progress(), p.expected, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(
    States, ImageProgress,
    ::testing::Values(
        ProgressCase{"Complete", CALC_COMPLETE, {0, 99}, 0, 0, 1, 0, 1.0},
        ProgressCase{"NotRunning", CALC_CHANGED, {0, 99}, 50, 0, 1, 0, 0.0},
        ProgressCase{"HalfOfOnePass", CALC_RUNNING, {0, 99}, 50, 0, 1, 0, 0.5},
        // The first of two passes is a fifth of the work, the second four fifths.
        ProgressCase{"EndOfCoarsePass", CALC_RUNNING, {0, 99}, 100, 0, 2, 0, 0.2},
        ProgressCase{"HalfOfSecondPass", CALC_RUNNING, {0, 99}, 50, 1, 2, 0, 0.6},
        // The top half being drawn, the bottom half waiting in the list.
        ProgressCase{"WorkListWaits", CALC_RUNNING, {0, 49}, 25, 0, 1, 50, 0.25}),
    [](const auto& info) { return std::string(info.param.name); });

// With symmetry only the rows up to the limit are computed: reaching it is the whole entry.
TEST(ImageProgressSymmetry, RowsBeyondTheComputeLimitAreMirrored) {
    test_support::reset_engine(100, 100);
    loop.calc_state = CALC_RUNNING;
    Calc& c = calc;
    c.xxstart = 0, c.xxstop = 99, c.yystart = 0, c.yystop = 99;
    c.compute_row_limit = 49;
    c.cur_row = 25;
    c.progress_pass = 0, c.progress_passes = 1;
    work.count = 0;
    EXPECT_NEAR(image_progress(), 0.5, 1e-9);
}

// A real render: the estimate never falls as the image is drawn, and ends at 1.
TEST(ImageProgressRender, RisesToOneDuringARender) {
    test_support::reset_engine(96, 72);
    static std::vector<double> seen;
    seen.clear();
    FrontEnd hooks = test_support::console_front_end();
    hooks.pump_one = [] {
        seen.push_back(image_progress());
        return 0;
    };
    install_front_end(hooks);
    const std::string dir = test_support::make_temp_dir();
    test_support::run_main_loop_with({"batch=yes", "passes=g", "maxiter=500", "savename=" + dir + "/p.gif"});
    test_support::remove_tree(dir);
    install_front_end(test_support::console_front_end());
    ASSERT_GT(seen.size(), 10u);
    // Between images of the run (0 before the first) the estimate may start again.
    for (size_t i = 1; i < seen.size(); ++i) {
        if (seen[i - 1] < 1.0 && seen[i] > 0) {
            EXPECT_GE(seen[i] + 0.02, seen[i - 1]) << i;
        }
    }
    EXPECT_GT(*std::max_element(seen.begin(), seen.end()), 0.5);
    EXPECT_EQ(image_progress(), 1.0);
}

}  // namespace
