// The 15-bit random source and the seed rule; the cellular automaton (rule table, the
// parameter messages, rows that follow the rule, the start row, random rows from a seed) and
// the ants (turns against a walk simulated here, maxpts, the ant limit, seeds, edges).
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/calc.h"
#include "engine/events.h"
#include "engine/front_end.h"
#include "engine/image.h"
#include "engine/loop_state.h"
#include "engine/messages.h"
#include "engine/resume.h"
#include "engine/settings.h"
#include "fractals/automata.h"
#include "fractals/random15.h"
#include "tests/support/test_engine.h"

namespace {

using namespace engine;

std::vector<std::string>& shown = test_support::shown_messages;
using test_support::capture;

void run(const std::vector<std::string>& options, int width = 40, int height = 30) {
    test_support::reset_engine(width, height);
    FrontEnd hooks = test_support::console_front_end();
    hooks.message_box = capture;
    install_front_end(hooks);
    shown.clear();
    test_support::run_main_loop_with(options);
}

class Automata : public ::testing::Test {
protected:
    void TearDown() override { test_support::reset_engine(); }
};

//-----------------------------------------------------------------------------
// Random source and seed rule
//-----------------------------------------------------------------------------

TEST_F(Automata, RandomSourceFirstValuesFromSeedOne) {
    fractals::seed_random15(1);
    const int want[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358};
    for (int w : want) EXPECT_EQ(fractals::random15(), w);
    fractals::seed_random15(0);
    EXPECT_EQ(fractals::random15(), (2531011u >> 16) & 0x7FFF);
}

TEST_F(Automata, SeedRuleReusesGivesAndMovesOn) {
    test_support::reset_engine();
    fractal_opts.rseed = 500, fractal_opts.rseed_given = false;
    fractals::apply_seed_rule(0);  // a new image: seed 500, then 501
    const int first = fractals::random15();
    EXPECT_EQ(fractal_opts.rseed, 501);
    fractals::apply_seed_rule(1);  // reuse: 500 again
    EXPECT_EQ(fractals::random15(), first);
    fractals::apply_seed_rule(1);
    EXPECT_EQ(fractals::random15(), first);
    fractals::apply_seed_rule(0);  // a new one: 501
    EXPECT_NE(fractals::random15(), first);
    fractals::apply_seed_rule(77.9);  // named: 77, then 78
    fractals::seed_random15(77);
    const int named = fractals::random15();
    fractal_opts.rseed = 3;
    fractals::apply_seed_rule(77.9);
    EXPECT_EQ(fractals::random15(), named);
    fractal_opts.rseed_given = true, fractal_opts.rseed = 9;  // "rseed": every image the same
    fractals::apply_seed_rule(0);
    fractals::apply_seed_rule(0);
    EXPECT_EQ(fractal_opts.rseed, 9);
}

//-----------------------------------------------------------------------------
// Cellular
//-----------------------------------------------------------------------------

// The generation after `row` by the rule: edge cells 0 (no random rows).
std::vector<int> next_row(const std::vector<int>& row, const std::vector<int>& rule, int radius) {
    const int w = (int)row.size();
    std::vector<int> next((size_t)w, 0);
    for (int c = radius; c <= w - 2 - radius; c++) {
        int s = 0;
        for (int i = c - radius; i <= c + radius; i++) s += row[(size_t)i];
        next[(size_t)c] = rule[(size_t)s];
    }
    return next;
}

std::vector<int> image_row(int row) {
    std::vector<int> cells;
    for (int x = 0; x < image.width; x++) cells.push_back(get_pixel(x, row));
    return cells;
}

const std::vector<int> DEFAULT_RULE = {0, 2, 3, 0, 0, 1, 1, 1, 3, 3};  // 3311100320, last digit first

TEST_F(Automata, DefaultCellularRuleBlockAndHandCheckedRows) {
    run({"type=cellular"});
    ASSERT_EQ(loop.calc_state, CALC_COMPLETE);
    const fractals::CellularRule& r = fractals::cellular_rule;
    EXPECT_EQ(r.states, 4);
    EXPECT_EQ(r.radius, 1);
    EXPECT_EQ(r.digits, 10);
    EXPECT_EQ(std::vector<int>(r.table, r.table + 10), DEFAULT_RULE);
    std::vector<int> block(r.block, r.block + 16);
    EXPECT_EQ(block, (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0}));
    // Width 40: the block starts at column (40 - 17) / 2 = 11, so columns 18 and 19 are 1.
    std::vector<int> row0(40, 0);
    row0[18] = row0[19] = 1;
    EXPECT_EQ(image_row(0), row0);
    // By hand: sums 1, 2, 2, 1 around columns 17..20 give 2, 3, 3, 2.
    std::vector<int> row1(40, 0);
    row1[17] = 2, row1[18] = 3, row1[19] = 3, row1[20] = 2;
    EXPECT_EQ(image_row(1), row1);
    // Sums 2, 5, 8, 8, 5, 2 around columns 16..21.
    std::vector<int> row2(40, 0);
    row2[16] = 3, row2[17] = 1, row2[18] = 3, row2[19] = 3, row2[20] = 1, row2[21] = 3;
    EXPECT_EQ(image_row(2), row2);
    for (int y = 1; y < image.height; y++) ASSERT_EQ(image_row(y), next_row(image_row(y - 1), DEFAULT_RULE, 1)) << y;
}

TEST_F(Automata, CellularParameterMessages) {
    struct { const char* params; const char* message; } cases[] = {
        {"11/3311100320/28", "Type must be 21, 31, 41, 51, 61, 22, 32, 42, 23, 33, 24, 25, 26, 27"},
        {"15/3311100320/41", "Make string of 0's through 3's"},
        {"11/123456/21", "Rule must be  4 digits long"},
        {"11/1234/21", "Make Rule with 0's through 1's"},
        {"12345678901234567/3311100320/41", "String can be a maximum of 16 digits"},
        {"11/12345678901234/51", "Rule must be 13 digits long"},
    };
    for (const auto& c : cases) {
        run({"type=cellular", std::string("params=") + c.params});
        ASSERT_EQ(shown.size(), 1u) << c.params;
        EXPECT_EQ(shown[0], c.message);
    }
}

// A row read back on resuming that holds cells beyond the states gives sums no rule covers.
TEST_F(Automata, CellularRowWithForeignCellsStopsWithBadT) {
    run({"type=cellular", "maxiter=20"});
    ASSERT_EQ(loop.calc_state, CALC_COMPLETE);
    const std::vector<int> row6 = image_row(6);
    for (int x = 0; x < image.width; x++) put_pixel(x, 5, 7);  // 3 x 7 = 21, rules stop at 9
    const int row = 5;
    ASSERT_EQ(resume_open(10, 1), 0);
    resume_write(4, &row, 0);
    calc.is_resuming = true;
    flags = DeferredFlags{};
    shown.clear();
    EXPECT_EQ(fractals::cellular_draw(), -1);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "Bad t=21, aborting\n");
    EXPECT_EQ(image_row(6), row6) << "nothing is drawn after the bad row";
}

TEST_F(Automata, CellularStartRowShowsThatGenerationInRowZero) {
    run({"type=cellular", "params=11/3311100320/41/100"}, 240, 20);
    ASSERT_EQ(loop.calc_state, CALC_COMPLETE);
    std::vector<int> row(240, 0);
    row[(240 - 17) / 2 + 7] = row[(240 - 17) / 2 + 8] = 1;
    for (int g = 1; g <= 100; g++) row = next_row(row, DEFAULT_RULE, 1);
    EXPECT_EQ(image_row(0), row);
    EXPECT_EQ(image_row(1), next_row(row, DEFAULT_RULE, 1));
}

TEST_F(Automata, CellularRandomRuleAndRowsRepeatWithTheSeed) {
    run({"type=cellular", "params=0/0/21", "rseed=42"});
    ASSERT_EQ(loop.calc_state, CALC_COMPLETE);
    const double rule = fractal_opts.params[1];
    EXPECT_NE(rule, 0) << "the random rule is written back";
    const std::vector<uint16_t> first = test_support::image_cells();
    EXPECT_EQ(std::set<int>(first.begin(), first.end()), (std::set<int>{0, 1}));
    run({"type=cellular", "params=0/0/21", "rseed=42"});
    EXPECT_EQ(fractal_opts.params[1], rule);
    EXPECT_EQ(test_support::image_cells(), first);
    run({"type=cellular", "params=0/0/21", "rseed=43"});
    EXPECT_NE(test_support::image_cells(), first);
}

//-----------------------------------------------------------------------------
// Ants
//-----------------------------------------------------------------------------

// One type-1 ant from the centre facing direction 1 on a torus, simulated here.
std::vector<uint16_t> simulate_type1(const std::string& rule, long steps, int w, int h) {
    std::vector<uint16_t> cells((size_t)w * h, 0);
    int x = w / 2, y = h / 2, d = 1;
    const int dx[4] = {0, -1, 0, 1}, dy[4] = {1, 0, -1, 0};
    for (long i = 0; i < steps; i++) {
        uint16_t& c = cells[(size_t)y * w + x];
        const int turn = rule[(size_t)(c % rule.size())] == '1' ? 1 : -1;
        d = (d + turn) & 3;
        c = (uint16_t)(c + 1);
        x = (x + dx[d] + w) % w;
        y = (y + dy[d] + h) % h;
    }
    return cells;
}

TEST_F(Automata, AntRule1100TurnsByColour) {
    for (const char* rule : {"1100", "10", "1110001"}) {
        run({"type=ant", std::string("params=") + rule + "/3000/1/1/1/0"});
        ASSERT_EQ(loop.calc_state, CALC_COMPLETE);
        EXPECT_EQ(test_support::image_cells(), simulate_type1(rule, 3000, 40, 30)) << rule;
    }
}

TEST_F(Automata, AntBelowOneBatchDrawsNothing) {
    run({"type=ant", "params=1100/99/1/1/1/0"});
    const std::vector<uint16_t> cells = test_support::image_cells();
    EXPECT_EQ(std::set<int>(cells.begin(), cells.end()), std::set<int>{0});
}

// An orbit delay of 1 starts in step mode: the first batch waits for an event, and the
// console front end has none to give, which ends the run before any step.
TEST_F(Automata, AntOrbitDelayOneStartsInStepMode) {
    run({"type=ant", "params=1100/1000/1/1/1/0", "orbitdelay=1"});
    std::vector<uint16_t> cells = test_support::image_cells();
    EXPECT_EQ(std::set<int>(cells.begin(), cells.end()), std::set<int>{0});
    run({"type=ant", "params=1100/1000/1/1/1/0", "orbitdelay=0"});
    cells = test_support::image_cells();
    EXPECT_EQ(cells, simulate_type1("1100", 1000, 40, 30));
}

TEST_F(Automata, AntCountLimitedTo256AndShown) {
    run({"type=ant", "params=0/200/300/2/1/5"});
    EXPECT_EQ(fractal_opts.params[2], 256);
}

TEST_F(Automata, RandomAntsRepeatWithTheirSeed) {
    for (const char* type : {"1", "2"}) {
        const std::string params = std::string("params=0/2000/0/") + type + "/1/";
        run({"type=ant", params + "123"});
        const std::vector<uint16_t> first = test_support::image_cells();
        EXPECT_GT(std::set<int>(first.begin(), first.end()).size(), 2u);
        run({"type=ant", params + "123"});
        EXPECT_EQ(test_support::image_cells(), first) << "type " << type;
        run({"type=ant", params + "124"});
        EXPECT_NE(test_support::image_cells(), first) << "type " << type;
    }
}

TEST_F(Automata, AntWithoutWrapStopsAtTheEdge) {
    // Langton's ant needs about 10000 steps before its highway; it reaches the edge of a
    // 40 x 30 field long before maxpts and stops there, having drawn what it walked.
    run({"type=ant", "params=10/100000000/1/1/0/0"});
    ASSERT_EQ(loop.calc_state, CALC_COMPLETE);
    const std::vector<uint16_t> cells = test_support::image_cells();
    long walked = 0;
    for (uint16_t c : cells) walked += c;
    EXPECT_GT(walked, 100);
    EXPECT_LT(walked, 100000);
    // Every step it took matches the wrapped walk up to then.
    EXPECT_EQ(cells, simulate_type1("10", walked, 40, 30));
}

// A front end with a key source: `typed` holds the keys pressed during the run, each with the
// poll of the run it comes at (the run's first look at the keys starts the count; 0 for keys
// that wait before the run starts); `answers` the keys that come, one for each wait, while
// the run waits for one. When no answer is left nothing can come.
struct KeyFrontEnd {
    struct Typed {
        int poll, key;
    };
    static inline std::vector<Typed> typed;
    static inline std::vector<int> answers, waiting;
    static inline std::vector<std::string> temporary;
    static inline int polls = 0, command_at = 0;
    static inline bool started = false;
    static int pump_one() {
        if (!started) return 0;
        ++polls;
        for (const Typed& t : typed)
            if (t.poll == polls) waiting.push_back(t.key);
        if (polls == command_at) flags.command_pending = 1;
        return 0;
    }
    static int wait_one() {
        if (answers.empty()) return -1;
        waiting.push_back(answers.front());
        answers.erase(answers.begin());
        return 1;
    }
    static int read_key() {
        started = true;
        if (waiting.empty()) return 0;
        const int key = waiting.front();
        waiting.erase(waiting.begin());
        return key;
    }
    static void temporary_message(const char* text) { temporary.emplace_back(text); }
};

long steps_taken(const std::vector<uint16_t>& cells) {
    long walked = 0;
    for (uint16_t c : cells) walked += c;
    return walked;
}

// One type-1 ant of rule 1100 on 40 x 30 through a front end with keys; the steps it took.
long run_ants_with_keys(std::vector<KeyFrontEnd::Typed> typed, std::vector<int> answers, const std::string& points,
                        const std::string& delay = "orbitdelay=0", int command_at = 0) {
    test_support::reset_engine(40, 30);
    KeyFrontEnd::typed = std::move(typed);
    KeyFrontEnd::answers = std::move(answers);
    KeyFrontEnd::waiting.clear();
    KeyFrontEnd::temporary.clear();
    KeyFrontEnd::polls = 0;
    KeyFrontEnd::started = false;
    KeyFrontEnd::command_at = command_at;
    for (const KeyFrontEnd::Typed& t : KeyFrontEnd::typed)
        if (t.poll == 0) KeyFrontEnd::waiting.push_back(t.key);
    FrontEnd hooks = test_support::console_front_end();
    hooks.pump_one = KeyFrontEnd::pump_one;
    hooks.wait_one = KeyFrontEnd::wait_one;
    hooks.read_key = KeyFrontEnd::read_key;
    hooks.temporary_message = KeyFrontEnd::temporary_message;
    install_front_end(hooks);
    test_support::run_main_loop_with({"type=ant", "params=1100/" + points + "/1/1/1/0", delay});
    const std::vector<uint16_t> cells = test_support::image_cells();
    const long walked = steps_taken(cells);
    EXPECT_EQ(cells, simulate_type1("1100", walked, 40, 30));
    return walked;
}

TEST_F(Automata, AntKeysFromTheKeySource) {
    struct Case {
        const char* what;
        std::vector<KeyFrontEnd::Typed> typed;
        std::vector<int> answers;
        long steps;
    };
    const int space = READER_SPACE;
    const Case cases[] = {
        {"no key: every batch", {}, {}, 1000},
        {"a key pressed before the run is dropped", {{0, 'q'}}, {}, 1000},
        // Space before batch 3 starts step mode: batch 3 runs, batch 4 waits for a key, and
        // space there frees the run again.
        {"space toggles step mode", {{3, space}}, {space}, 1000},
        // In step mode with nothing more to come, the wait ends the run.
        {"step mode waits for a key", {{3, space}}, {}, 300},
        {"another key ends the run", {{4, 'q'}}, {}, 300},
        {"Esc ends the run", {{2, READER_ESCAPE}}, {}, 100},
        // The delay editor takes its keys, the next key leaves it and the run goes on.
        {"the delay editor", {{2, READER_UP}}, {READER_CTRL_UP, READER_CTRL_DOWN, 'x'}, 1000},
    };
    for (const Case& c : cases) EXPECT_EQ(run_ants_with_keys(c.typed, c.answers, "1000"), c.steps) << c.what;
}

// An orbit delay of 1 starts in step mode without a delay: every batch waits for a key. Up
// opens the delay editor, whose keys change the delay (never below 0) until another key
// leaves it; the batch runs, and the next one waits again.
TEST_F(Automata, AntDelayEditorInStepMode) {
    const std::vector<int> answers = {READER_UP,        READER_RIGHT,     READER_CTRL_UP, READER_CTRL_RIGHT, READER_LEFT,
                                      READER_CTRL_DOWN, READER_CTRL_LEFT, READER_DOWN,    'x'};
    EXPECT_EQ(run_ants_with_keys({}, answers, "1000", "orbitdelay=1"), 100);
    const std::vector<std::string> shown = {"Delay    0     ", "Delay   10     ", "Delay  110     ",
                                            "Delay  210     ", "Delay  200     ", "Delay  100     ",
                                            "Delay    0     ", "Delay    0     ", ""};
    std::vector<std::string> delays;
    for (const std::string& t : KeyFrontEnd::temporary)
        if (t.rfind("Delay", 0) == 0 || t.empty()) delays.push_back(t);
    EXPECT_EQ(delays, shown);
}

// At its defaults (10^9 steps) a run stops at the first batch after a command arrives.
TEST_F(Automata, AntRunStopsAtTheBatchAfterACommand) {
    EXPECT_EQ(run_ants_with_keys({}, {}, "1000000000", "orbitdelay=0", 5), 400);
    EXPECT_NE(loop.calc_state, CALC_COMPLETE);
}

}  // namespace
