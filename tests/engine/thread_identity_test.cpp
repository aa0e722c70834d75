// The image does not depend on the number of threads: for every drawing mode, symmetric and
// not, with the fast routine and the standard loop, uninterrupted and interrupted at several
// points, the colour-index store, the polls, the pixels computed and the work list left at each
// interruption with 2, 3 and 8 threads equal those of one thread; with the fast routine's
// vector batches (SSE2 and AVX2, on the main thread and the workers) on 1, 2, 3 and 8 threads
// they equal those of the scalar routine on one thread.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "control/calc_driver.h"
#include "engine/calc.h"
#include "engine/events.h"
#include "engine/geometry.h"
#include "engine/image.h"
#include "engine/loop_state.h"
#include "engine/settings.h"
#include "engine/type_table.h"
#include "engine/work_list.h"
#include "engine/worker_pool.h"
#include "files/options.h"
#include "tests/engine/drawing_fixture.h"
#include "tests/support/test_engine.h"

namespace {

using namespace engine;
using test_support::Interrupter;

struct ThreadCase {
    const char* name;
    std::vector<std::string> options;
    char mode;
    int every, times;              // an interruption every `every` polls, `times` times
    bool computed_ahead;           // the workers compute this scene's pixels
};

void PrintTo(const ThreadCase& c, std::ostream* os) { *os << c.name; }

// What a calculation leaves that must not depend on the threads.
struct Outcome {
    std::vector<uint16_t> cells;
    std::vector<std::vector<int>> work_lists;  // the work list after each interruption
    long computed = 0;
    int polls = 0, runs = 0, state = 0;
};

Outcome render(const ThreadCase& c, int threads) {
    test_support::reset_engine(160, 120);
    for (const std::string& w : c.options) {
        std::string word = w;
        files::interpret_argument(word.data(), files::MODE_COMMAND_LINE);
    }
    for (int i = 0; i < 4; i++)
        if (fractal_opts.params[i] == UNSET_PARAM) fractal_opts.params[i] = current_record.param_default[i];
    fractal_opts.passes = c.mode;
    run_opts.threads = threads;
    calc.fast_calls = 0;          // the fast routine's poll count starts afresh
    set_speculation_threshold(0);  // these small scenes would be drawn on one thread
    Interrupter::install(c.every, c.times);
    loop.calc_state = CALC_CHANGED;
    clear_image();
    Outcome o;
    for (o.runs = 1; o.runs <= 60; o.runs++) {
        setup_image_geometry();
        calculate_image();
        if (loop.calc_state != CALC_RESUMABLE) break;
        std::vector<int> list{work.count};
        for (int i = 0; i < work.count; i++) {
            const WorkEntry& e = work.entries[i];
            list.insert(list.end(), {e.xxstart, e.xxstop, e.yystart, e.yystop, e.yybegin, e.xxbegin, e.pass, e.sym});
        }
        o.work_lists.push_back(list);
        flags = DeferredFlags{};
    }
    o.cells = test_support::image_cells();
    o.computed = calc.pixels_computed;
    o.polls = Interrupter::polls;
    o.state = loop.calc_state;
    return o;
}

class ThreadIdentity : public ::testing::TestWithParam<ThreadCase> {
protected:
    void TearDown() override { set_speculation_threshold(-1); }
};

TEST_P(ThreadIdentity, EveryThreadCountDrawsTheImageOfOne) {
    const ThreadCase& c = GetParam();
    const Outcome one = render(c, 1);
    ASSERT_EQ(one.state, CALC_COMPLETE);
    if (c.times > 0) {
        ASSERT_GT(one.work_lists.size(), 0u) << "the scene is never interrupted";
    }
    const long taken_before = pixels_from_workers();
    auto compare = [&](int threads) {
        const Outcome many = render(c, threads);
        EXPECT_EQ(many.state, CALC_COMPLETE) << threads << " threads";
        EXPECT_TRUE(many.cells == one.cells) << threads << " threads: the store differs";
        EXPECT_EQ(many.work_lists, one.work_lists) << threads << " threads";
        EXPECT_EQ(many.computed, one.computed) << threads << " threads";
        EXPECT_EQ(many.polls, one.polls) << threads << " threads";
        EXPECT_EQ(many.runs, one.runs) << threads << " threads";
    };
    for (int threads : {2, 3, 8}) compare(threads);
    // Otherwise the comparison would hold with everything computed on the main thread. On a
    // busy machine the main thread may draw so small a scene before a worker gets to run: a few
    // more tries, each compared as well.
    for (int tries = 0; c.computed_ahead && pixels_from_workers() == taken_before && tries < 20; tries++) compare(8);
    if (c.computed_ahead)
        EXPECT_GT(pixels_from_workers(), taken_before) << "no pixel came from a worker";
    else
        EXPECT_EQ(pixels_from_workers(), taken_before) << "a routine that keeps one thread used the workers";
}

// The fast routine's batches on vector lanes (main thread and workers) against the scalar
// routine on one thread: debug values 8000 (pixel by pixel) and 8002 (SSE2); no debug value
// gives the processor's widest lanes. Scenes of the standard loop (a debug value of their own)
// are left to the test above.
TEST_P(ThreadIdentity, VectorLanesOnEveryThreadCountDrawTheScalarImage) {
    ThreadCase c = GetParam();
    for (const std::string& w : c.options)
        if (w.rfind("debugflag=", 0) == 0) GTEST_SKIP() << "the standard loop";
    ThreadCase scalar = c;
    scalar.options.push_back("debugflag=8000");
    const Outcome one = render(scalar, 1);
    ASSERT_EQ(one.state, CALC_COMPLETE);
    if (calc.pixel_routine != fast_pixel) GTEST_SKIP() << "a type without the fast routine";
    const long lanes_before = lane_pixels_of_workers();
    auto compare = [&](const char* debug, int threads) {
        ThreadCase lanes = c;
        lanes.options.push_back(debug);
        const Outcome many = render(lanes, threads);
        EXPECT_EQ(many.state, CALC_COMPLETE) << debug << ", " << threads << " threads";
        EXPECT_TRUE(many.cells == one.cells) << debug << ", " << threads << " threads: the store differs";
        EXPECT_EQ(many.work_lists, one.work_lists) << debug << ", " << threads << " threads";
        EXPECT_EQ(many.computed, one.computed) << debug << ", " << threads << " threads";
        EXPECT_EQ(many.polls, one.polls) << debug << ", " << threads << " threads";
        EXPECT_EQ(many.runs, one.runs) << debug << ", " << threads << " threads";
    };
    for (const char* debug : {"debugflag=8002", "debugflag=0"})
        for (int threads : {1, 2, 3, 8}) compare(debug, threads);
    // As above: a few more tries on a busy machine.
    for (int tries = 0; c.computed_ahead && lane_pixels_of_workers() == lanes_before && tries < 20; tries++)
        compare("debugflag=0", 8);
    if (c.computed_ahead)
        EXPECT_GT(lane_pixels_of_workers(), lanes_before) << "no worker computed on vector lanes";
    else
        EXPECT_EQ(lane_pixels_of_workers(), lanes_before) << "a mode that computes on the main thread used the workers";
}

const std::vector<std::string> MANDEL = {"maxiter=400"};
const std::vector<std::string> OFF_AXIS = {"corners=-2.2/0.9/-0.4/1.1", "maxiter=300"};
const std::vector<std::string> JULIA = {"type=julia", "params=-0.8/0.156", "maxiter=400"};
const std::vector<std::string> STANDARD = {"float=yes", "maxiter=400", "debugflag=90"};
const std::vector<std::string> STANDARD_OFF_AXIS = {"float=yes", "corners=-2.2/0.9/-0.4/1.1", "maxiter=300",
                                                    "debugflag=90"};
const std::vector<std::string> STANDARD_JULIA = {"type=julia", "float=yes", "params=-0.8/0.156", "maxiter=400",
                                                 "debugflag=90"};
const std::vector<std::string> INSIDE_OUTSIDE = {"corners=-2.2/0.9/-0.4/1.1", "maxiter=300", "inside=0",
                                                 "outside=summ"};
const std::vector<std::string> PERIOD_INSIDE = {"float=yes", "maxiter=300", "inside=period", "debugflag=90"};
// Points caught by periodicity checking show as colour 7: where checking starts (carried
// along a row from the pixel before) shows in the image.
const std::vector<std::string> PERIOD_SHOWN = {"float=yes", "maxiter=200", "periodicity=show", "debugflag=90"};
const std::vector<std::string> LAMBDA = {"type=lambda", "maxiter=300", "debugflag=90"};
const std::vector<std::string> MANOWAR_JULIA = {"type=manowarj", "float=yes", "maxiter=300"};
const std::vector<std::string> SPIDER = {"type=spider", "maxiter=300"};
const std::vector<std::string> MARKS = {"type=marksmandel", "maxiter=300"};

INSTANTIATE_TEST_SUITE_P(
    Scenes, ThreadIdentity,
    ::testing::Values(
        // Guessing: symmetric about the x-axis, about the origin, not symmetric.
        ThreadCase{"GuessMandel", MANDEL, 'g', 1, 0, true},
        ThreadCase{"GuessMandelInterrupted", MANDEL, 'g', 3, 6, true},
        ThreadCase{"GuessOffAxisInterrupted", OFF_AXIS, 'g', 5, 4, true},
        ThreadCase{"GuessJuliaInterrupted", JULIA, 'g', 4, 5, true},
        ThreadCase{"GuessStandardInterrupted", STANDARD, 'g', 7, 6, true},
        ThreadCase{"GuessStandardOffAxis", STANDARD_OFF_AXIS, 'g', 1, 0, true},
        ThreadCase{"GuessStandardJuliaInterrupted", STANDARD_JULIA, 'g', 9, 5, true},
        ThreadCase{"GuessInsideOutside", INSIDE_OUTSIDE, 'g', 2, 3, true},
        // Rows: the standard loop carries the periodicity start along them.
        ThreadCase{"OnePassOffAxisInterrupted", OFF_AXIS, '1', 2, 4, true},
        ThreadCase{"OnePassStandardInterrupted", STANDARD, '1', 5, 6, true},
        ThreadCase{"OnePassStandardJulia", STANDARD_JULIA, '1', 1, 0, true},
        ThreadCase{"OnePassPeriodInside", PERIOD_INSIDE, '1', 3, 3, true},
        ThreadCase{"OnePassPeriodShownInterrupted", PERIOD_SHOWN, '1', 2, 8, true},
        ThreadCase{"TwoPassPeriodShownInterrupted", PERIOD_SHOWN, '2', 3, 8, true},
        ThreadCase{"GuessPeriodShownInterrupted", PERIOD_SHOWN, 'g', 3, 6, true},
        ThreadCase{"TwoPassMandelInterrupted", MANDEL, '2', 2, 5, true},
        ThreadCase{"TwoPassStandardOffAxisInterrupted", STANDARD_OFF_AXIS, '2', 6, 5, true},
        ThreadCase{"ThreePassInterrupted", MANDEL, '3', 3, 4, true},
        ThreadCase{"ThreePassStandard", STANDARD, '3', 1, 0, true},
        // The modes that compute on the main thread only.
        ThreadCase{"BoundaryInterrupted", OFF_AXIS, 'b', 3, 3, false},
        ThreadCase{"Tesseral", MANDEL, 't', 1, 0, false},
        ThreadCase{"DiffusionInterrupted", JULIA, 'd', 3, 2, false},
        ThreadCase{"BlindsHorizontal", OFF_AXIS, 'h', 1, 0, false},
        ThreadCase{"BlindsVertical", MANDEL, 'v', 2, 2, false},
        ThreadCase{"SynchronousOrbits", MANDEL, 's', 1, 0, false},
        // Other plain escape-time types (the standard loop; the integer types too).
        ThreadCase{"LambdaGuessInterrupted", LAMBDA, 'g', 3, 3, true},
        ThreadCase{"ManowarJuliaOnePass", MANOWAR_JULIA, '1', 2, 3, true},
        ThreadCase{"SpiderTwoPass", SPIDER, '2', 1, 0, true},
        // A type whose pixel start keeps a value outside calc stays on the main thread.
        ThreadCase{"MarksStaysOnOneThread", MARKS, 'g', 3, 3, false}));

}  // namespace

namespace {

// Pixels of few iterations cost more to hand over than to compute: an image whose first pixels
// take few stays on the main thread, and one of expensive pixels goes to the workers.
struct ChoiceCase {
    const char* name;
    std::vector<std::string> options;
    bool workers;
};

class ThreadChoice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(ThreadChoice, HandsOutOnlyPixelsWorthIt) {
    const ChoiceCase& c = GetParam();
    set_speculation_threshold(-1);
    test_support::reset_engine(160, 120);
    for (const std::string& w : c.options) {
        std::string word = w;
        files::interpret_argument(word.data(), files::MODE_COMMAND_LINE);
    }
    for (int i = 0; i < 4; i++)
        if (fractal_opts.params[i] == UNSET_PARAM) fractal_opts.params[i] = current_record.param_default[i];
    fractal_opts.passes = 'g';
    run_opts.threads = 4;
    Interrupter::install(1, 0);
    loop.calc_state = CALC_CHANGED;
    clear_image();
    const long before = pixels_from_workers();
    setup_image_geometry();
    calculate_image();
    ASSERT_EQ(loop.calc_state, CALC_COMPLETE);
    EXPECT_EQ(pixels_from_workers() > before, c.workers) << pixels_from_workers() - before << " of " << calc.pixels_computed;
}

void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }

INSTANTIATE_TEST_SUITE_P(Scenes, ThreadChoice,
                         ::testing::Values(ChoiceCase{"FewIterationsEach", {"maxiter=150"}, false},
                                           ChoiceCase{"ManyIterationsEach", {"corners=-0.5/-0.1/-0.1/0.2", "maxiter=5000"}, true}));

}  // namespace

namespace {

// The orbit display switched on and off part-way: the workers are stopped before the switch
// (they read it) and the main thread computes the rest; the image is that of one thread.
std::vector<uint16_t> render_switching_orbits(char mode, int threads) {
    static const int toggles[] = {2, 5, 8, 0};
    drawing_test::Scene scene{{"maxiter=1000"}, mode, [threads] {
                                  run_opts.threads = threads;
                                  set_speculation_threshold(0);
                              },
                              160, 120};
    return drawing_test::render_toggling_orbits(scene, toggles).cells;
}

TEST(ThreadOrbitSwitch, StopsTheWorkersAndKeepsTheImage) {
    for (char mode : {'1', 'g'}) {
        const std::vector<uint16_t> one = render_switching_orbits(mode, 1);
        EXPECT_GT(drawing_test::OrbitToggles::polls, 8) << "the orbit display was not switched three times";
        EXPECT_TRUE(render_switching_orbits(mode, 8) == one) << "mode " << mode;
    }
    set_speculation_threshold(-1);
}

}  // namespace
