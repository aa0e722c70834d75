// Interrupting a calculation and resuming it: the saved work list, and an image finished
// after any number of interruptions that is identical to one drawn without them.
#include <gtest/gtest.h>

#include <cstring>

#include "control/calc_driver.h"
#include "engine/calc.h"
#include "engine/events.h"
#include "engine/geometry.h"
#include "engine/image.h"
#include "engine/loop_state.h"
#include "engine/resume.h"
#include "engine/settings.h"
#include "engine/work_list.h"
#include "tests/support/test_engine.h"

namespace {

using namespace engine;

using test_support::Interrupter;

// Runs the main loop with `times` interruptions, one every `every` polls, and returns the finished
// image. With `times` 0 it gives the uninterrupted picture the others are compared with.
std::vector<uint16_t> render(const std::vector<std::string>& options, int every, int times) {
    test_support::reset_engine(160, 120);  // symmetry halves the work: enough polls remain
    Interrupter::install(every, times);
    test_support::run_main_loop_with(options);
    EXPECT_EQ(loop.calc_state, CALC_COMPLETE);
    // Without this check an interval longer than the run would never interrupt it, and the
    // comparison would pass without testing a resume.
    EXPECT_EQ(Interrupter::raised, times) << "the interruptions did not all happen";
    return test_support::image_cells();
}

struct ResumeCase {
    const char* name;
    std::vector<std::string> options;
};

class Resume : public ::testing::TestWithParam<ResumeCase> {};

TEST_P(Resume, FinishesIdenticalToAnUninterruptedImage) {
    const std::vector<std::string>& options = GetParam().options;
    const std::vector<uint16_t> whole = render(options, 1, 0);
    // Copied before the loop, because the later renders use the same static counter.
    const int polls = Interrupter::polls;  // how often an uninterrupted run polls
    // At least 8 polls keep both quotients below usable: 8 / 7 is 1 and 8 / 3 is 2, so no interval
    // is zero.
    ASSERT_GE(polls, 8);
    for (int every : {1, 2, polls / 7, polls / 3}) {
        for (int times : {1, 2}) {
            std::vector<uint16_t> got = render(options, every, times);
            EXPECT_EQ(got, whole) << "interrupted every " << every << " polls, " << times << " times";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Modes, Resume,
    ::testing::Values(ResumeCase{"OnePass", {"passes=1", "maxiter=300"}},
                      ResumeCase{"TwoPass", {"passes=2", "maxiter=300"}},
                      ResumeCase{"ThreePass", {"passes=3", "maxiter=300"}},
                      ResumeCase{"TwoPassStandardLoop", {"passes=2", "debugflag=90", "maxiter=300"}},
                      ResumeCase{"JuliaOnePass", {"type=julia", "passes=1", "debugflag=90"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Drive the driver directly to look at what it saved.
void start_direct(char mode) {
    test_support::reset_engine(96, 72);
    fractal_opts.passes = mode;
    fractal_opts.maxit = 300;
    run_opts.debugflag = 90;
    fractal_opts.forced_symmetry = 0;  // no symmetry: the entry is the whole image
    setup_image_geometry();
    loop.calc_state = CALC_CHANGED;
    // A single interruption at an interval of five polls, so calculate_image() stops part-way and
    // returns -1.
    Interrupter::install(5, 1);
}

TEST(ResumeStore, HoldsVersionCountAndTheTwelveEntries) {
    start_direct('1');
    ASSERT_EQ(calculate_image(), -1);
    EXPECT_EQ(loop.calc_state, CALC_RESUMABLE);
    ASSERT_TRUE(resume.exists);
    // Two four-byte ints, the version and the count, then twelve entries of eight four-byte ints
    // each: 12 * 32 = 384.
    ASSERT_GE(resume.size, 4u + 4u + 384u);

    int version, count;
    WorkEntry entries[MAX_WORK];
    EXPECT_EQ(resume_begin_read(), 2);
    // Back to the start of the block, so that the version, already returned by
    // resume_begin_read(), is read again as its first int.
    resume.read_pos = 0;
    // Sizes and pointers alternate, and a size of 0 ends the list. The whole array is stored
    // however few entries are in use; count tells how many mean anything.
    ASSERT_EQ(resume_read(4, &version, 4, &count, (int)sizeof entries, entries, 0), 0);
    EXPECT_EQ(version, 2);
    ASSERT_EQ(count, 1);
    const WorkEntry& e = entries[0];
    // The rest of the image from the interrupted row on, begun at its first column.
    EXPECT_EQ(e.xxstart, 0);
    EXPECT_EQ(e.xxstop, 95);
    EXPECT_EQ(e.yystop, 71);
    // In one pass the finished rows need no second visit, so the entry shrinks to start at the
    // interrupted row.
    EXPECT_EQ(e.yystart, e.yybegin);
    EXPECT_EQ(e.xxbegin, 0);
    EXPECT_GT(e.yybegin, 0);
    EXPECT_EQ(e.pass, 0);
}

// Unlike the one-pass case, the entry keeps its first row, because the second pass has still to go
// over the rows the first has covered. Only the begin position records how far the first pass
// came.
TEST(ResumeStore, FirstPassOfTwoGoesBackAtTheInterruptedPixel) {
    start_direct('2');
    ASSERT_EQ(calculate_image(), -1);
    int version, count;
    WorkEntry entries[MAX_WORK];
    resume.read_pos = 0;
    ASSERT_EQ(resume_read(4, &version, 4, &count, (int)sizeof entries, entries, 0), 0);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(entries[0].pass, 0);
    EXPECT_EQ(entries[0].yystart, 0);                // the whole entry, begun part-way
    EXPECT_EQ(entries[0].yystop, 71);
    EXPECT_EQ(entries[0].yybegin % 2, 0);            // on a coarse row
    EXPECT_EQ(entries[0].xxbegin % 2, 0);            // at a coarse column
}

TEST(ResumeStore, ShortMemoryWarnsAndLeavesTheImageNotResumable) {
    start_direct('1');
    resume_simulate_no_memory = true;
    EXPECT_EQ(calculate_image(), -1);
    EXPECT_EQ(loop.calc_state, CALC_NOT_RESUMABLE);
    EXPECT_FALSE(resume.exists);
    // The flag is global and would make later tests fail to save. The checks above are EXPECT, not
    // ASSERT, so a failure still reaches this reset.
    resume_simulate_no_memory = false;
}

TEST(ResumeStore, BlocksReadBackInTheOrderWritten) {
    ASSERT_EQ(resume_open(64, 7), 0);
    int a = 11, b[3] = {1, 2, 3};
    double c = 2.5;
    // Writes 4 + 12 + 8 = 24 bytes in one call; the read below must use the same sizes in the same
    // order.
    ASSERT_EQ(resume_write(4, &a, 12, b, 8, &c, 0), 0);
    int a2 = 0, b2[3] = {};
    double c2 = 0;
    EXPECT_EQ(resume_begin_read(), 7);
    EXPECT_EQ(resume_read(4, &a2, 12, b2, 8, &c2, 0), 0);
    EXPECT_EQ(a2, 11);
    EXPECT_EQ(std::memcmp(b, b2, sizeof b), 0);
    EXPECT_EQ(c2, 2.5);
    char past_end[128];
    // Filled with ones so that the zeros left by the failed read can be told from untouched
    // memory.
    std::memset(past_end, 1, sizeof past_end);
    EXPECT_EQ(resume_read((int)sizeof past_end, past_end, 0), -1);  // beyond the block: zeros
    EXPECT_EQ(past_end[sizeof past_end - 1], 0);
    resume_close();
    // Once closed, there is no block: both reading and writing report -1.
    EXPECT_EQ(resume_begin_read(), -1);
    EXPECT_EQ(resume_write(4, &a, 0), -1);
}

}  // namespace
