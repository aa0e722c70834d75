// L-systems: reading definitions (the rule-line forms, the messages and where reading stops),
// the turtle's moves checked against hand-worked ends, the caps on order and nesting, the
// scaled drawing, and every entry of data/morvalen.l.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/geometry.h"
#include "engine/image.h"
#include "engine/loop_state.h"
#include "fractals/lsystem.h"
#include "tests/fractals/entry_fixture.h"
#include "tests/support/test_engine.h"

namespace {

using fractals::LsysDefinition;
using fractals::Turtle;

struct Parsed {
    int result;
    LsysDefinition def;
    std::string messages;
};

Parsed parse(const std::string& body) {
    Parsed p;
    p.result = fractals::parse_lsystem(body, p.def, p.messages);
    return p;
}

TEST(LsystemLoad, RuleLinesAndTheirMessages) {
    struct Case {
        const char* body;
        const char* messages;      // all of them, "" for a good definition
        const char* replacement;   // of the first rule, when good
    } cases[] = {
        {"\nangle 6\naxiom F\nF=F+F--F+F\n}", "", "f+f--f+f"},
        {"\nangle 6\naxiom F\nF =F+F\n}", "", "=f+f"},
        {"\nangle 6\naxiom F\nF = F+F\n}", "Extra text after command line 4: f+f\n", nullptr},
        {"\nAXIOM F\n+\nangle 4\n}", "Syntax error line 3: Redefined reserved symbol +\nError:  illegal or missing angle\n",
         nullptr},
        {"\nangle 4\nf=ff\n}", "Error:  no axiom\n", nullptr},
        {"\naxiom f\nangle 2\n}", "Error:  illegal or missing angle\n", nullptr},
        {"\naxiom f\nangle 51\n}", "Error:  illegal or missing angle\n", nullptr},
        {"\naxiom f\nangle 50 ; the most\n\n   \n}", "", nullptr},
        {"\naxiom f\nangle 3\nforward f\nf\n}", "Syntax error line 4: forward\n", nullptr},
        {"\naxiom f g\nangle 3\n}", "Extra text after command line 2: g\n", nullptr},
    };
    for (const Case& c : cases) {
        const Parsed p = parse(c.body);
        EXPECT_EQ(p.messages, c.messages) << c.body;
        EXPECT_EQ(p.result, c.messages[0] ? -1 : 0) << c.body;
        if (c.replacement) {
            ASSERT_EQ(p.def.rules.size(), 1u) << c.body;
            EXPECT_EQ(p.def.rules[0].symbol, 'f');
            EXPECT_EQ(p.def.rules[0].replacement, c.replacement) << c.body;
        }
    }
    const Parsed rule_alone = parse("\naxiom x\nangle 4\nx\n}");
    ASSERT_EQ(rule_alone.result, 0);
    EXPECT_EQ(rule_alone.def.rules[0].replacement, "") << "a rule with no replacement";
}

TEST(LsystemLoad, AtMostSixMessagesAndTwentyFiveRules) {
    std::string body = "\n";
    for (int i = 0; i < 8; i++) body += std::string("word").append(std::to_string(i)).append("\n");
    body += "}";
    const Parsed p = parse(body);
    EXPECT_EQ(std::count(p.messages.begin(), p.messages.end(), '\n'), 6);
    EXPECT_EQ(p.messages.find("Syntax error line 2: word0\n"), 0u);

    std::string rules = "\naxiom a\nangle 4\n";
    const std::string symbols = "abdefghjklmnoprstuvwxyz01";  // not the reserved "c"
    for (char s : symbols) rules += std::string(1, s) + "=f\n";
    EXPECT_EQ(parse(rules + "}").result, 0);
    const Parsed over = parse(rules + "2=f\n}");
    EXPECT_EQ(over.messages, "Syntax error line 29: more than 25 rules\n");
}

// The turtle after one pass at this order, on a 64 x 48 image whose pixels are square.
struct Walk {
    int result;
    Turtle t;
};
Walk walk(int angles, const std::string& axiom, const std::vector<fractals::LsysRule>& rules = {}, int order = 0,
          bool fixed = false) {
    entry_test::reset_with_capture(64, 48);
    engine::geom.aspect_ratio = 48.0 / 64;
    LsysDefinition d;
    d.loaded = true;
    d.angle_count = angles;
    d.axiom = axiom;
    d.rules = rules;
    Walk w;
    w.result = fractals::run_lsystem(d, order, false, w.t, fixed);
    return w;
}

TEST(LsystemTurtle, PathsEndWhereWorkedOutByHand) {
    const double r2 = std::sqrt(2.0);
    struct Case {
        int angles;
        const char* axiom;
        double x, y;
    } cases[] = {
        {4, "f+f", 1, -1},            // "+" turns a quarter towards smaller angles: up the screen
        {4, "f-f", 1, 1},
        {4, "!+f", 0, 1},             // the reverse flag swaps the turns
        {6, "f|f", 0, 0},             // with angle 6 "|" is half a turn
        {3, "f|f", 1 - 0.5, std::sqrt(3.0) / 2},  // odd counts turn by n/2 = 1 step: 120 degrees
        {4, "@q2f", r2, 0},
        {4, "@iq2f", 1 / r2, 0},
        {4, "@qi2f", 1 / r2, 0},
        {4, "@0f", 0, 0},
        {4, "g+g", 1, -1},            // moves go the same way
        {4, "/90d", 0, 1},            // the free angle: 90 degrees down the screen
        {4, "!/90d", 0, -1},
        {4, "\\90m", 0, -1},
        {4, "f[+f]f", 2, 0},          // the branch returns to where it started
        {4, "f[+f", 1, 0},            // a branch never closed runs to the end, then returns
        {4, "f]f", 1, 0},             // the axiom ends at a "]" of its own
        {4, "xf", 1, 0},              // letters without action do nothing
    };
    for (const Case& c : cases) {
        const Walk w = walk(c.angles, c.axiom);
        EXPECT_EQ(w.result, 0) << c.axiom;
        EXPECT_NEAR(w.t.x, c.x, 1e-9) << c.axiom;
        EXPECT_NEAR(w.t.y, c.y, 1e-9) << c.axiom;
    }
    const Walk branch = walk(4, "f[+f]f");
    EXPECT_EQ(branch.t.ymin, -1) << "the branch's way counts in the extent";
}

// The fixed-point turtle goes the same ways to within its unit of 2^-19 pixel and its free
// angle's 2^32 steps per turn; a value beyond its range is an overflow (1).
TEST(LsystemTurtle, FixedPointTurtleFollowsTheSamePaths) {
    for (const char* axiom : {"f+f", "!+f@q2f", "/90d", "f[+f]f", "@i3f-f", "\\45m"}) {
        const Walk exact = walk(6, axiom);
        const Walk fixed = walk(6, axiom, {}, 0, true);
        EXPECT_EQ(fixed.result, 0) << axiom;
        EXPECT_NEAR(fixed.t.x, exact.t.x, 1e-5) << axiom;
        EXPECT_NEAR(fixed.t.y, exact.t.y, 1e-5) << axiom;
        EXPECT_EQ(fixed.t.index, exact.t.index) << axiom;
    }
    EXPECT_EQ(walk(4, "@99999f", {}, 0, true).result, 1) << "a step too long for the fixed-point units";
    EXPECT_EQ(walk(4, "f", {{'f', "ff"}}, 13, true).result, 1) << "8192 pixels is beyond the fixed-point range";
    EXPECT_EQ(walk(4, "f", {{'f', "ff"}}, 11, true).result, 0);
}

TEST(LsystemTurtle, RulesAndOrder) {
    // Order 0 runs the axiom only; each order doubles the steps of f=ff.
    EXPECT_NEAR(walk(4, "f", {{'f', "ff"}}, 0).t.x, 1, 1e-9);
    EXPECT_NEAR(walk(4, "f", {{'f', "ff"}}, 3).t.x, 8, 1e-9);
    // Two rules for one symbol run one after the other: a step, then a turn and a step.
    const Walk both = walk(4, "f", {{'f', "f"}, {'f', "+f"}}, 1);
    EXPECT_NEAR(both.t.x, 1, 1e-9);
    EXPECT_NEAR(both.t.y, -1, 1e-9);
    EXPECT_EQ(both.t.index, 3);
}

TEST(LsystemTurtle, ColourSteps) {
    EXPECT_EQ(walk(4, "c255<1").t.colour, 1) << "from the last colour up by one is 1, not 0";
    EXPECT_EQ(walk(4, "c1>1").t.colour, 255) << "down to 0 is the last colour";
    EXPECT_EQ(walk(4, "c300").t.colour, 300 % 256);
    EXPECT_EQ(walk(4, "c3>5").t.colour, 254);
}

TEST(LsystemTurtle, OrdersTooHighAreRefusedWithTheirMessage) {
    Walk w = walk(4, "f", {{'f', "f"}}, 5000);
    EXPECT_EQ(w.result, -1);
    ASSERT_EQ(entry_test::messages.size(), 1u);
    EXPECT_EQ(entry_test::messages[0], "This L-system at order 5000 nests more than 1000 levels deep: try a lower order");

    w = walk(4, "f", {{'f', "ffff"}}, 30);
    EXPECT_EQ(w.result, -1);
    ASSERT_EQ(entry_test::messages.size(), 1u);
    EXPECT_EQ(entry_test::messages[0], "This L-system at order 30 runs more than " +
                                           std::to_string(fractals::lsystem_command_budget()) +
                                           " commands: try a lower order");

    // Brackets nest too: a thousand and more open branches in one string.
    w = walk(4, std::string(1200, '[') + "f");
    EXPECT_EQ(w.result, -1);
    ASSERT_EQ(entry_test::messages.size(), 1u);
    EXPECT_EQ(entry_test::messages[0], "This L-system at order 0 nests more than 1000 levels deep: try a lower order");
    EXPECT_EQ(walk(4, std::string(900, '[') + "f").result, 0);
}

const char* const drawings =
    "square { ; a unit square\n angle 4\n axiom f+f+f+f\n}\n"
    "dash {\n angle 4\n axiom f\n}\n"
    "turns {\n angle 4\n axiom ++\n}\n"
    "long { ; the second step overflows the fixed-point turtle\n angle 4\n axiom f+@99999f\n}\n"
    "broken {\n angle 4\n axiom f\n f=ff +\n}\n";

struct LsystemImage : ::testing::Test {
    entry_test::EntryDir files{"test.l", drawings};
    std::vector<uint16_t> draw(const std::string& name) {
        return entry_test::render(64, 48, {"type=lsystem", "lfile=" + files.file, "lname=" + name, "params=0"});
    }
};

// The square's extent is 1 x 1: factor min(54, 42) = 42, start ((64 - 42) / 2, (48 + 42) / 2).
TEST_F(LsystemImage, SquareIsScaledAndCentred) {
    const std::vector<uint16_t> cells = draw("square");
    EXPECT_TRUE(entry_test::messages.empty());
    EXPECT_EQ(engine::loop.calc_state, engine::CALC_COMPLETE);
    auto at = [&](int x, int y) { return cells[y * 64 + x]; };
    for (int k = 0; k <= 42; k++) {
        EXPECT_EQ(at(11 + k, 45), 15) << k;  // the first step, along the bottom
        EXPECT_EQ(at(53, 45 - k), 15) << k;  // then up the right side
        EXPECT_EQ(at(11 + k, 3), 15) << k;
        EXPECT_EQ(at(11, 45 - k), 15) << k;
    }
    EXPECT_EQ(std::count(cells.begin(), cells.end(), 15), 4 * 42);
}

// Drawn with the fixed-point turtle (float=no) the square is the same; a drawing that
// overflows it is drawn again, whole, with the floating-point turtle.
TEST_F(LsystemImage, FixedPointDrawingsMatchTheFloatingPointOnes) {
    for (const char* name : {"square", "dash", "long"}) {
        const std::vector<uint16_t> floating = draw(name);
        std::vector<uint16_t> fixed = entry_test::render(64, 48, {"type=lsystem", "lfile=" + files.file,
                                                                  std::string("lname=") + name, "params=0", "float=no"});
        EXPECT_TRUE(entry_test::messages.empty()) << name;
        EXPECT_FALSE(engine::geom.floating) << "the fixed-point turtle was asked for";
        EXPECT_EQ(fixed, floating) << name;
    }
}

// A drawing with no height is centred on the middle row.
TEST_F(LsystemImage, FlatAndTurnOnlyDrawingsAreCentred) {
    std::vector<uint16_t> cells = draw("dash");
    EXPECT_TRUE(entry_test::messages.empty());
    for (int x = 5; x <= 59; x++) EXPECT_EQ(cells[24 * 64 + x], 15) << x;
    EXPECT_EQ(std::count(cells.begin(), cells.end(), 15), 55);
    cells = draw("turns");
    EXPECT_TRUE(entry_test::messages.empty());
    EXPECT_EQ(engine::loop.calc_state, engine::CALC_COMPLETE);
    EXPECT_EQ(std::count(cells.begin(), cells.end(), 0), (long)cells.size());
}

TEST_F(LsystemImage, FaultyEntryShowsItsMessageAndDrawsNothing) {
    const std::vector<uint16_t> cells = draw("broken");
    ASSERT_EQ(entry_test::messages.size(), 1u);
    EXPECT_EQ(entry_test::messages[0], "Extra text after command line 4: +\n");
    EXPECT_EQ(std::count(cells.begin(), cells.end(), 0), (long)cells.size());
}

TEST(LsystemData, EveryEntryOfOurFileDrawsAPicture) {
    const std::string path = std::string(TELLORIN_SOURCE_DATA_DIR) + "/morvalen.l";
    std::vector<std::string> names;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != ';' && line[0] != ' ' && line[0] != '}' && line.find('{') != std::string::npos)
            names.push_back(line.substr(0, line.find(' ')));
    EXPECT_GE(names.size(), 20u);
    for (const std::string& name : names)
        for (const char* arithmetic : {"float=yes", "float=no"}) {
            const std::vector<uint16_t> cells =
                entry_test::render(160, 120, {"type=lsystem", "lfile=" + path, "lname=" + name, arithmetic});
            EXPECT_TRUE(entry_test::messages.empty()) << name << ": " << entry_test::messages[0];
            EXPECT_EQ(engine::loop.calc_state, engine::CALC_COMPLETE) << name;
            const long lit = (long)cells.size() - std::count(cells.begin(), cells.end(), 0);
            EXPECT_GT(lit, (long)cells.size() / 100) << name << " is nearly blank (" << arithmetic << ")";
        }
}

}  // namespace

namespace {

// Numbers and strings no real definition has: the turtle ends without a crash or a hang.
TEST(LsystemOddInput, HugeNumbersAndLongStringsEnd) {
    const std::string huge = std::string("@").append(40, '9');
    for (const std::string& axiom : std::vector<std::string>{huge + "f+f", "@i0f@q0f", std::string("/").append(40, '9').append("d"), std::string("c").append(40, '9'),
                                     std::string(5000, ']'), std::string(3000, 'f'), "[[[]]]]]][[f"}) {
        const Walk w = walk(4, axiom);
        EXPECT_EQ(w.result, 0) << axiom.substr(0, 20);
    }
    entry_test::EntryDir files{"odd.l", std::string("wild {\n angle 7\n axiom f").append(huge).append("f-f\n}\n")};
    entry_test::render(32, 24, {"type=lsystem", "lfile=" + files.file, "lname=wild"});
    EXPECT_TRUE(entry_test::messages.empty());
    EXPECT_EQ(engine::loop.calc_state, engine::CALC_COMPLETE);
}

// Random bytes as an entry's body: a message or a definition, never a crash.
TEST(LsystemOddInput, RandomBodiesParse) {
    unsigned long seed = 12345;
    int runs = 0;
    for (int round = 0; round < 300; round++) {
        // Every other body starts with an axiom, every third ends with an angle, so that some
        // of them are definitions that run.
        std::string body = round % 2 ? "axiom " : "";
        const int length = (int)(seed % 400);
        for (int i = 0; i < length; i++) {
            seed = seed * 6364136223846793005UL + 1442695040888963407UL;
            const char pick[] = "axiomangle fgd+-|!/\\@[]<>c=;\n\t 0123456789.iq}xyz";
            body.push_back(pick[(seed >> 33) % (sizeof pick - 1)]);
        }
        if (round % 3 == 0) body += "\nangle 6\n";
        LsysDefinition d;
        std::string messages;
        const int result = fractals::parse_lsystem(body, d, messages);
        EXPECT_EQ(result == 0, messages.empty());
        if (result == 0) {
            walk(d.angle_count, d.axiom, d.rules, 2);
            runs++;
        }
    }
    EXPECT_GT(runs, 10);
}

}  // namespace

// The commands a pass may run follow the picture's size: a small image cannot be made to
// run a quarter of a billion of them.
TEST(LsystemTurtle, TheCommandBudgetFollowsTheImageSize) {
    const struct { int width, height; long budget; } cases[] = {
        {32, 24, fractals::LSYS_MIN_COMMANDS}, {256, 128, 256L * 128 * 1024}, {800, 600, fractals::LSYS_MAX_COMMANDS}};
    for (const auto& c : cases) {
        test_support::reset_engine(c.width, c.height);
        EXPECT_EQ(fractals::lsystem_command_budget(), c.budget) << c.width << "x" << c.height;
    }
}
