// Tests of the option interpreter: lower-casing, the keyword/value split, the pre-parse of a
// value into parts, the keyword rows, start-up-only keywords, the reports and the start-up pass.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "engine/events.h"
#include "engine/geometry.h"
#include "engine/settings.h"
#include "engine/type_index.h"
#include "engine/type_table.h"
#include "files/options.h"
#include "tests/support/option_support.h"
#include "tests/support/test_engine.h"

namespace {

using namespace files;
using engine::fractal_opts;
using engine::geom;
using engine::run_opts;

using test_support::capture_stop_message;
using test_support::shown;

using test_support::interpret;

// Copies the argument into a writable buffer ending in a null character, because
// lower_case_argument changes the text in place. The result is read back from that same buffer up
// to the terminator.
std::string lowered(const std::string& argument) {
    std::vector<char> text(argument.begin(), argument.end());
    text.push_back('\0');
    lower_case_argument(text.data());
    return text.data();
}

// Gives each test a reset engine and a front end whose message box is capture_stop_message, so a
// report lands in the shared list "shown" instead of on the console. TearDown puts the plain
// console hooks back, so later tests do not inherit the capture. Table-driven tests also call
// SetUp() themselves, to start every row from the same state.
class OptionsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        test_support::reset_engine();
        engine::FrontEnd hooks = test_support::console_front_end();
        hooks.message_box = capture_stop_message;
        engine::install_front_end(hooks);
        shown.clear();
    }
    void TearDown() override { engine::install_front_end(test_support::console_front_end()); }
};

// ---- Letter case and the keyword/value split ---------------------------------------------

TEST(OptionsLowerCase, ValuesOfColorsCommentAndFileNamesKeepTheirCase) {
    // File names are case-sensitive, so the values of the file keywords keep their case.
    EXPECT_EQ(lowered("MAP=Blues.MAP"), "map=Blues.MAP");
    EXPECT_EQ(lowered("FormulaFile=/Home/Me/My.frm"), "formulafile=/Home/Me/My.frm");
    EXPECT_EQ(lowered("TYPE=Julia"), "type=julia");
    EXPECT_EQ(lowered("Inside=ZMag"), "inside=zmag");
    EXPECT_EQ(lowered("colors=@Blues.MAP"), "colors=@Blues.MAP");
    EXPECT_EQ(lowered("COLORS=@Blues.MAP"), "colors=@Blues.MAP");
    EXPECT_EQ(lowered("comment=Hello/World"), "comment=Hello/World");
    // "Comment2" keeps the case of its value just as "comment" does, while "COLORSX" below does
    // not profit from starting with "colors".
    EXPECT_EQ(lowered("Comment2=Hello"), "comment2=Hello");
    EXPECT_EQ(lowered("COLORSX=AbC"), "colorsx=abc");  // only "colors=" itself keeps case
}

using OptionsSplit = OptionsFixture;

TEST_F(OptionsSplit, KeywordIsLowerCasedAndColonEqualsReadsAsEquals) {
    // The four numbers are read as xxmin, xxmax, yymin and yymax, so yymax is the fourth value,
    // 1.5. The ":=" must be taken whole: a colon left on the keyword would make it unknown.
    EXPECT_EQ(interpret("CORNERS:=-2/2/-1.5/1.5"), RESULT_FRACTAL);
    EXPECT_DOUBLE_EQ(geom.xxmin, -2);
    EXPECT_DOUBLE_EQ(geom.xxmax, 2);
    EXPECT_DOUBLE_EQ(geom.yymax, 1.5);
    EXPECT_EQ(interpret("MaxIter=500"), RESULT_FRACTAL);
    EXPECT_EQ(fractal_opts.maxit, 500);
    EXPECT_TRUE(shown.empty());
}

TEST_F(OptionsSplit, OverlongKeywordIsRejectedNotCut) {
    // 21 characters whose first 7 are a keyword: the keyword is never shortened to fit.
    EXPECT_EQ(interpret("maxiterxxxxxxxxxxxxxx=500"), RESULT_BAD);
    // 150 is the value after a reset, so the rejected word changed nothing.
    EXPECT_EQ(fractal_opts.maxit, 150);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "Oops. I couldn't understand the argument:\n  maxiterxxxxxxxxxxxxxx=500");
}

// A "=" in first position does not end an empty keyword. The whole word "=5" is then looked up as
// a keyword, matches no row and is reported.
TEST_F(OptionsSplit, EqualsAsFirstCharacterBelongsToTheKeyword) {
    EXPECT_EQ(interpret("=5"), RESULT_BAD);
    EXPECT_EQ(interpret("maxiter"), RESULT_BAD);  // no value: 0 is below the minimum
    // The list is not cleared between the two calls, so each rejection has added exactly one
    // message.
    EXPECT_EQ(shown.size(), 2u);
}

// ---- Pre-parse of the value --------------------------------------------------------------

struct PartsCase {
    const char* value;
    // An integer part counts as a float too, so "1/2" gives ints 2 and floats 2. first_int looks
    // at the first part alone: "1.5/-7" holds one integer, yet first_int is NOT_AN_INT. An empty
    // value has no parts and leaves first_int at 0.
    int total, ints, floats, first_int;
};

// Each row pairs a value with the counts it must give. In "1//" the first slash ends "1", the
// second ends an empty part that reads as 0 after a number, and nothing follows it, so there are 2
// parts, both integers. "12abc/+3" shows that a number must fill its whole part: "12abc" is text,
// while "+3" with its sign is an integer.
TEST(OptionsParts, PartsAreCountedAndClassified) {
    const PartsCase cases[] = {
        {"", 0, 0, 0, 0},
        {"1/2", 2, 2, 2, 1},
        {"1/x", 2, 1, 1, 1},
        {"1/", 1, 1, 1, 1},               // a closing "/" adds no part
        {"/", 1, 0, 0, NOT_AN_INT},       // one empty part, not numeric
        {"1.5/-7", 2, 1, 2, NOT_AN_INT},
        {"1e3/.5/5./-.5e-2", 4, 0, 4, NOT_AN_INT},
        {"1//", 2, 2, 2, 1},              // an empty last part after a number is 0
        {"ab//", 2, 0, 0, NOT_AN_INT},    // ... but not after a text
        {"1//2", 3, 3, 3, 1},             // an empty part between two others is 0
        {"1///2", 4, 4, 4, 1},            // two empty parts in a row are both 0
        {"/1", 2, 2, 2, 0},               // an empty first part is 0
        {"3000000000", 1, 0, 1, NOT_AN_INT},  // beyond 32 bits: a number, not an integer
        {"1e400/inf/nan/0x10/1e", 5, 0, 0, NOT_AN_INT},
        {"12abc/+3", 2, 1, 1, NOT_AN_INT},
    };
    for (const PartsCase& c : cases) {
        SCOPED_TRACE(c.value);
        ParsedValue p;
        parse_value(c.value, p);
        EXPECT_EQ(p.total_parts, c.total);
        EXPECT_EQ(p.int_parts, c.ints);
        EXPECT_EQ(p.float_parts, c.floats);
        EXPECT_EQ(p.first_int, c.first_int);
    }
}

// The arrays are indexed by the position of the part, not by a count of the parts of that kind.
// The single non-empty number here is the fourth part, so it is found in floats[3], and floats[0]
// to floats[2] belong to the three texts.
TEST(OptionsParts, EachPartKeepsItsCharacterYesNoNumberAndText) {
    ParsedValue p;
    parse_value("yes/No/x1/2.5//", p);
    EXPECT_EQ(p.total_parts, 5);
    EXPECT_EQ(p.yes_no[0], 1);
    EXPECT_EQ(p.yes_no[1], -1);  // judged on the text as given; the argument is lowered first
    EXPECT_EQ(p.yes_no[2], -1);
    EXPECT_EQ(p.first_char[2], 'x');
    EXPECT_EQ(p.texts[2], "x1");
    EXPECT_DOUBLE_EQ(p.floats[3], 2.5);
    EXPECT_EQ(p.texts[3], "2.5");
    EXPECT_EQ(p.texts[4], "0");  // the empty last part
    EXPECT_EQ(p.yes_no[5], -1);  // parts not given are neither yes nor no
}

TEST(OptionsParts, IntegersAreKeptForTheFirst64PartsOnly) {
    std::string value;
    // Builds "1/2/.../70/", where part n holds the number n, so a stored value tells which part it
    // came from. The closing slash adds no part.
    for (int i = 1; i <= 70; ++i) value += std::to_string(i) + "/";
    ParsedValue p;
    parse_value(value.c_str(), p);
    // The counters go on past the end of the arrays: all 70 parts are counted although ints holds
    // 64 and floats and texts hold 16. A count must therefore not be used as an array bound
    // without checking it against these limits.
    EXPECT_EQ(p.total_parts, 70);
    EXPECT_EQ(p.int_parts, 70);
    EXPECT_EQ(p.ints[MAX_PARTS - 1], 64);
    EXPECT_DOUBLE_EQ(p.floats[MAX_FLOAT_PARTS - 1], 16);
    EXPECT_EQ(p.texts[MAX_FLOAT_PARTS - 1], "16");
}

// A text part of 600 characters is stored as BIG_MARKER and counted as a float, and so are the
// five parts after it, even though "a" to "e" are plain text. That makes floats[0] to floats[5]
// markers and float_parts 6, while "f" is treated as ordinary text again. The long text itself is
// kept uncut in texts[0].
TEST(OptionsParts, LongTextAndWhatFollowsItBecomeTheMarker) {
    const std::string long_text(600, 'd');
    ParsedValue p;
    parse_value((long_text + "/a/b/c/d/e/f").c_str(), p);
    EXPECT_EQ(p.total_parts, 7);
    EXPECT_EQ(p.float_parts, 6);  // the long part and the next five; the seventh is text
    for (int i = 0; i < 6; ++i) EXPECT_EQ(p.floats[i], BIG_MARKER) << i;
    EXPECT_EQ(p.floats[6], 0);
    EXPECT_EQ(p.texts[0], long_text);

    // Exactly 513 characters is not long enough; a number of any length is a number.
    parse_value(std::string(513, 'd').c_str(), p);
    // The same ParsedValue is used again, so this also shows that parse_value clears the counts of
    // the previous call: float_parts was 6 and must now be 0.
    EXPECT_EQ(p.float_parts, 0);
    parse_value(("1." + std::string(700, '5')).c_str(), p);
    EXPECT_EQ(p.float_parts, 1);
    EXPECT_NEAR(p.floats[0], 1.5555555555555556, 1e-15);
}

// ---- Keyword rows ------------------------------------------------------------------------

struct RowCase {
    const char* argument;
    int result;
    // A plain function pointer lets the setting be read after the argument has been interpreted; a
    // value stored in the table would be read too early.
    double (*value)();  // what the row sets (checked when accepted)
    // For a rejected argument this is the value the setting has after a reset, since a rejected
    // argument must leave it alone.
    double expected;
};

// These readers turn flags, characters, enumerators and numbers into double so that one table can
// compare them all. A character setting such as passes is compared by its character code, so the
// table can write 'b' or '1' as the expected value.
double maxit() { return fractal_opts.maxit; }
double bailout() { return static_cast<double>(fractal_opts.bailout); }
double bailoutest() { return fractal_opts.bailoutest; }
double passes() { return fractal_opts.passes; }
double stop_pass() { return fractal_opts.stop_pass; }
double periodicity() { return fractal_opts.periodicity; }
double float_flag() { return fractal_opts.float_flag; }
double overwrite() { return run_opts.overwrite; }
double debugflag() { return run_opts.debugflag; }
double timer() { return run_opts.timer; }
double processor() { return run_opts.processor_kind; }
double batch() { return run_opts.batch; }
double type() { return engine::current_type; }
double param2() { return fractal_opts.params[1]; }
double params_given() { return fractal_opts.params_given; }

using OptionsKeywords = OptionsFixture;

// Several rows show a value being adjusted rather than refused. "periodicity=300" is limited to
// 255 and "-300" to -255, "passes=g9" is accepted with stop_pass 0, and "debugflag=111" is split
// into the even value 110 and a timer flag of 1. "warn=no" sets overwrite, so the two keywords
// have opposite senses. For bailout, 2.1e9 is accepted and 2.2e9 refused; the largest signed
// 32-bit integer lies between them.
TEST_F(OptionsKeywords, RowsCheckTheirValuesAndSetWhatTheyName) {
    const RowCase cases[] = {
        {"maxiter=1", RESULT_BAD, maxit, 150},
        {"maxiter=2", RESULT_FRACTAL, maxit, 2},
        {"maxiter=100000", RESULT_FRACTAL, maxit, 100000},
        {"maxiter=3e9", RESULT_BAD, maxit, 150},
        {"bailout=0.5", RESULT_BAD, bailout, 0},
        {"bailout=4", RESULT_FRACTAL, bailout, 4},
        {"bailout=2.1e9", RESULT_FRACTAL, bailout, 2.1e9},
        {"bailout=2.2e9", RESULT_BAD, bailout, 0},
        {"bailoutest=manr", RESULT_FRACTAL, bailoutest, 6},
        {"bailoutest=imag", RESULT_FRACTAL, bailoutest, 2},
        {"bailoutest=modulus", RESULT_BAD, bailoutest, 0},
        {"passes=g4", RESULT_FRACTAL, stop_pass, 4},
        {"passes=g9", RESULT_FRACTAL, stop_pass, 0},
        {"passes=b", RESULT_FRACTAL, passes, 'b'},
        {"passes=1", RESULT_FRACTAL, passes, '1'},
        {"passes=x", RESULT_BAD, passes, 'g'},
        {"passes", RESULT_BAD, passes, 'g'},
        {"periodicity=300", RESULT_FRACTAL, periodicity, 255},
        {"periodicity=-300", RESULT_FRACTAL, periodicity, -255},
        {"periodicity=show", RESULT_FRACTAL, periodicity, -1},
        {"periodicity=no", RESULT_FRACTAL, periodicity, 0},
        {"periodicity=0", RESULT_FRACTAL, periodicity, 0},
        {"periodicity=7", RESULT_FRACTAL, periodicity, 7},
        {"periodicity=1.5", RESULT_BAD, periodicity, 1},
        {"float=no", RESULT_STARTUP, float_flag, 0},
        {"float=maybe", RESULT_BAD, float_flag, 1},
        {"overwrite=yes", 0, overwrite, 1},
        {"overwrite=1", RESULT_BAD, overwrite, 0},
        {"warn=no", 0, overwrite, 1},
        {"debugflag=111", 0, debugflag, 110},
        {"debugflag=111", 0, timer, 1},
        {"debug=3200", 0, debugflag, 3200},
        {"fpu=387", 0, processor, -1},
        {"fpu=487", RESULT_BAD, processor, 387},
        {"batch=yes", RESULT_STARTUP, batch, engine::BATCH_ON},
        {"batch=on", RESULT_BAD, batch, engine::BATCH_OFF},
        {"params=0.3/0.6", RESULT_FRACTAL, param2, 0.6},
        {"params=0.3/0.6", RESULT_FRACTAL, params_given, 1},
        {"params=1/x", RESULT_BAD, params_given, 0},
        {"params=1/2/3/4/5/6/7/8/9/10/11", RESULT_BAD, params_given, 0},
        {"params=1//3", RESULT_FRACTAL, params_given, 1},  // 1, 0 and 3
        {"params=1///", RESULT_FRACTAL, params_given, 1},  // 1, 0 and 0
        {"type=julia*", RESULT_FRACTAL, type, engine::T_JULIA},
        {"type=ifs3d", RESULT_FRACTAL, type, engine::T_IFS},
        {"type=*julia", RESULT_BAD, type, engine::T_MANDEL},
        {"type=nosuch", RESULT_BAD, type, engine::T_MANDEL},
        {"type", RESULT_BAD, type, engine::T_MANDEL},
        {"reset=-1", RESULT_BAD, maxit, 150},
        {"reset=abc", RESULT_BAD, maxit, 150},
        {"nosuchkeyword=3", RESULT_BAD, maxit, 150},
    };
    for (const RowCase& c : cases) {
        SCOPED_TRACE(c.argument);
        // Without a fresh start a row would see the settings and messages of the rows before it,
        // and both the "unchanged after rejection" check and the message count would mean nothing.
        SetUp();
        EXPECT_EQ(interpret(c.argument), c.result);
        // Compared for rejected rows as well, which is what proves that a bad value is not partly
        // applied.
        EXPECT_DOUBLE_EQ(c.value(), c.expected);
        // A rejected value is reported once; an accepted one says nothing.
        EXPECT_EQ(shown.size(), c.result == RESULT_BAD ? 1u : 0u);
    }
}

TEST_F(OptionsKeywords, CornersTakeFourOrSixNumbers) {
    EXPECT_EQ(interpret("corners=-1/1/-0.5/0.5"), RESULT_FRACTAL);
    EXPECT_DOUBLE_EQ(geom.xx3rd, -1);  // the third corner is (xxmin, yymin)
    EXPECT_DOUBLE_EQ(geom.yy3rd, -0.5);
    EXPECT_TRUE(fractal_opts.corners_given);

    // With six numbers the last two are the third corner itself, so it no longer follows from
    // xxmin and yymin.
    EXPECT_EQ(interpret("corners=-1/1/-0.5/0.5/-0.9/-0.6"), RESULT_FRACTAL);
    EXPECT_DOUBLE_EQ(geom.xx3rd, -0.9);
    EXPECT_DOUBLE_EQ(geom.yy3rd, -0.6);

    for (const char* bad : {"corners=1/2/3/4/5", "corners=1/2/3", "corners=1/2/3/x"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(interpret(bad), RESULT_BAD);
        // Every bad list starts with 1, so an xxmin still at -1 shows that the count and kind of
        // all the parts are checked before any of them is stored.
        EXPECT_DOUBLE_EQ(geom.xxmin, -1);
    }
}

TEST_F(OptionsKeywords, CornersWithoutValueOnlySwitchTheForm) {
    // Set to the opposite of what "corners" chooses, so that the switch can be seen.
    fractal_opts.use_center_mag = true;
    // The result is 0, not RESULT_FRACTAL, because only the form of the coordinates changes: the
    // corners keep their reset values and do not count as given.
    EXPECT_EQ(interpret("corners"), 0);
    EXPECT_FALSE(fractal_opts.use_center_mag);
    EXPECT_FALSE(fractal_opts.corners_given);
    EXPECT_DOUBLE_EQ(geom.xxmin, -2.5);

    // A "=" with nothing after it is handled like a keyword without a value.
    EXPECT_EQ(interpret("center-mag="), 0);
    EXPECT_TRUE(fractal_opts.use_center_mag);
    EXPECT_FALSE(fractal_opts.corners_given);
}

TEST_F(OptionsKeywords, CentreAndMagnificationGiveTheCorners) {
    // The parts are centre x, centre y and magnification. Half the height is 1 / 0.5 = 2, so y
    // runs from 2 - 2 = 0 to 2 + 2 = 4, and the x range is centred on 1.
    EXPECT_EQ(interpret("center-mag=1/2/0.5"), RESULT_FRACTAL);
    EXPECT_NEAR(geom.yymin, 0, 1e-12);  // magnification 0.5: half height 2
    EXPECT_NEAR(geom.yymax, 4, 1e-12);
    EXPECT_NEAR((geom.xxmin + geom.xxmax) / 2, 1, 1e-12);
    EXPECT_TRUE(fractal_opts.use_center_mag);
    EXPECT_TRUE(fractal_opts.corners_given);

    // The magnification must be a usable non-zero number. Besides 0 itself and a text, 1e400 is
    // too large for a double and 1e-400 is too small to be told from 0. Two parts are too few.
    for (const char* bad : {"center-mag=0/0/0", "center-mag=1/2", "center-mag=0/0/1e400", "center-mag=0/0/x",
                            "center-mag=0/0/1e-400"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(interpret(bad), RESULT_BAD);
        // Still 4 from the accepted call above, so a refused centre and magnification leaves the
        // corners as they were.
        EXPECT_NEAR(geom.yymax, 4, 1e-12);
    }
}

TEST_F(OptionsKeywords, TypeTakesItsDefaultsUnlessCornersOrParamsWereGiven) {
    // No corners or parameters have been given since the reset, so the type brings its own window
    // and parameters. The third corner is set along with it, to xxmin and yymin.
    EXPECT_EQ(interpret("type=julia"), RESULT_FRACTAL);
    EXPECT_DOUBLE_EQ(geom.xxmin, -2);
    EXPECT_DOUBLE_EQ(geom.xxmax, 2);
    EXPECT_DOUBLE_EQ(geom.xx3rd, -2);
    EXPECT_DOUBLE_EQ(geom.yy3rd, -1.5);
    EXPECT_DOUBLE_EQ(fractal_opts.params[0], engine::param_default(engine::T_JULIA, 0));

    // Parameters 5 to 10 come from the type too.
    EXPECT_EQ(interpret("type=icons"), RESULT_FRACTAL);
    for (int i = 0; i < 10; ++i) EXPECT_DOUBLE_EQ(fractal_opts.params[i], engine::param_default(engine::T_ICONS, i)) << i;

    // Either order in a set keeps the corners and parameters given.
    for (const std::vector<const char*>& order :
         {std::vector<const char*>{"type=julia", "corners=-1/1/-0.5/0.5", "params=7"},
          std::vector<const char*>{"corners=-1/1/-0.5/0.5", "params=7", "type=julia"}}) {
        SCOPED_TRACE(order[0]);
        // Resets the "given" marks and the type, so the second order is not helped by what the
        // first one left behind.
        SetUp();
        for (const char* arg : order) EXPECT_EQ(interpret(arg), RESULT_FRACTAL);
        EXPECT_EQ(engine::current_type, engine::T_JULIA);
        EXPECT_DOUBLE_EQ(geom.xxmin, -1);
        EXPECT_DOUBLE_EQ(geom.yymax, 0.5);
        EXPECT_DOUBLE_EQ(fractal_opts.params[0], 7);
        // "params=7" supplies one value, and the second parameter reads 0 in both orders, so the
        // parameters are kept as a group and not filled up one by one from the type.
        EXPECT_DOUBLE_EQ(fractal_opts.params[1], 0);
    }
}

// For this type both coordinate keywords are accepted without a message but have no effect: the
// window stays at -1 to 1, and the corners are not marked as given. The type must be set first,
// hence the ASSERT.
TEST_F(OptionsKeywords, CellularKeepsItsWindow) {
    ASSERT_EQ(interpret("type=cellular"), RESULT_FRACTAL);
    EXPECT_EQ(interpret("corners=-5/5/-5/5"), RESULT_FRACTAL);
    EXPECT_EQ(interpret("center-mag=3/3/1"), RESULT_FRACTAL);
    EXPECT_DOUBLE_EQ(geom.xxmin, -1);
    EXPECT_DOUBLE_EQ(geom.yymax, 1);
    EXPECT_FALSE(fractal_opts.corners_given);
}

TEST_F(OptionsKeywords, ResetRestoresTheFractalGroupAndNamesTheRelease) {
    // Moves every setting checked below away from its reset value; otherwise a reset that did
    // nothing could pass.
    for (const char* arg : {"type=julia", "maxiter=999", "corners=-1/1/-1/1", "bailoutest=real", "passes=1"})
        ASSERT_NE(interpret(arg), RESULT_BAD) << arg;
    run_opts.overwrite = true;

    // The result is a combination of two flags, so callers must test bits and not compare it with
    // RESULT_RESET alone.
    EXPECT_EQ(interpret("reset"), RESULT_RESET | RESULT_FRACTAL);
    // "reset" without a value gives release 1730, and so does "reset=0" below, while "reset=2000"
    // is stored as given.
    EXPECT_EQ(fractal_opts.release, 1730);
    EXPECT_EQ(engine::current_type, engine::T_MANDEL);
    EXPECT_EQ(fractal_opts.maxit, 150);
    EXPECT_EQ(fractal_opts.bailoutest, 0);
    EXPECT_EQ(fractal_opts.passes, 'g');
    EXPECT_FALSE(fractal_opts.corners_given);
    EXPECT_DOUBLE_EQ(geom.xxmin, -2.5);
    EXPECT_DOUBLE_EQ(geom.yymax, 1.5);
    EXPECT_DOUBLE_EQ(geom.xx3rd, -2.5);
    EXPECT_DOUBLE_EQ(geom.yy3rd, -1.5);
    EXPECT_TRUE(run_opts.overwrite);  // the run-wide group is not touched

    // Corners are no longer "given": the next type takes its own.
    EXPECT_EQ(interpret("type=julia"), RESULT_FRACTAL);
    EXPECT_DOUBLE_EQ(geom.xxmin, -2);

    EXPECT_EQ(interpret("reset=2000"), RESULT_RESET | RESULT_FRACTAL);
    EXPECT_EQ(fractal_opts.release, 2000);
    EXPECT_EQ(interpret("reset=0"), RESULT_RESET | RESULT_FRACTAL);
    EXPECT_EQ(fractal_opts.release, 1730);
}

// Whether the name is taken depends on first_start and on the mode. A name that comes too late is
// ignored with result 0, not reported as bad. MODE_PAR takes the name even after the first start.
TEST_F(OptionsKeywords, SavenameIsTakenAtFirstStartOrFromALoadedSet) {
    run_opts.first_start = true;
    EXPECT_EQ(interpret("savename=first"), 0);
    EXPECT_EQ(run_opts.savename, "first");

    run_opts.first_start = false;
    EXPECT_EQ(interpret("savename=again"), 0);
    EXPECT_EQ(interpret("savename=kpt", MODE_KPTOOLS), 0);
    EXPECT_EQ(run_opts.savename, "first");
    EXPECT_EQ(interpret("savename=loaded", MODE_PAR), 0);
    EXPECT_EQ(run_opts.savename, "loaded");

    // Here the length is the fault, so even a loaded set gets RESULT_BAD. A name of 79 characters
    // fits and is stored uncut.
    EXPECT_EQ(interpret("savename=" + std::string(4096, 'a'), MODE_PAR), RESULT_BAD);
    EXPECT_EQ(interpret("savename=" + std::string(79, 'a'), MODE_PAR), 0);
    EXPECT_EQ(run_opts.savename, std::string(79, 'a'));
}

// ---- Start-up-only keywords by mode ------------------------------------------------------

using OptionsStartupOnly = OptionsFixture;

TEST_F(OptionsStartupOnly, RejectedInALoadedSetUnlessTheDebugValueAllows) {
    struct ModeCase {
        // The result is the one expected from "batch=no". "fpu=387" returns 0 when accepted, so
        // the loop derives its expectation from this one.
        int mode, debug, result;
    };
    const ModeCase cases[] = {
        {MODE_COMMAND_LINE, 0, RESULT_STARTUP}, {MODE_KPTOOLS, 0, RESULT_STARTUP},
        {MODE_PAR_STARTUP, 0, RESULT_STARTUP},  {MODE_PAR, 0, RESULT_BAD},
        {MODE_PAR, 110, RESULT_STARTUP},
    };
    for (const ModeCase& c : cases) {
        // Packs both fields into one number for the failure message, with the debug value in the
        // last three digits.
        SCOPED_TRACE(c.mode * 1000 + c.debug);
        SetUp();
        // Must come after SetUp(), which resets the debug value. With 110 a loaded set may use the
        // start-up keywords, as the last row expects.
        run_opts.debugflag = c.debug;
        EXPECT_EQ(interpret("batch=no", c.mode), c.result);
        EXPECT_EQ(interpret("fpu=387", c.mode), c.result == RESULT_BAD ? RESULT_BAD : 0);
        EXPECT_EQ(interpret("maxiter=99", c.mode), RESULT_FRACTAL);  // others work everywhere
    }
}

// ---- Reports -----------------------------------------------------------------------------

using OptionsReports = OptionsFixture;

TEST_F(OptionsReports, BadArgumentIsShownCutAt70Characters) {
    const std::string argument = "nosuchkeyword=" + std::string(9985, 'a');  // 9999 characters
    EXPECT_EQ(interpret(argument), RESULT_BAD);
    ASSERT_EQ(shown.size(), 1u);
    // The cut counts the keyword too: the 14 characters of "nosuchkeyword=" leave room for 56 of
    // the value. The text in front of the argument is not part of the 70.
    EXPECT_EQ(shown[0], "Oops. I couldn't understand the argument:\n  " + argument.substr(0, 70));
    EXPECT_EQ(run_opts.batch, engine::BATCH_OFF);
}

TEST_F(OptionsReports, BadArgumentOfAKnownKeywordSaysWhatItAccepts) {
    struct Case {
        const char* argument;
        const char* hint;  // "" when no line is added
    } cases[] = {
        {"maxiter=1", "\nmaxiter accepts: a whole number, 2 or more"},
        {"MaxIter:=1", "\nmaxiter accepts: a whole number, 2 or more"},
        {"passes=q", "\npasses accepts: 1, 2, 3, g (g0 to g6: stop guessing after that pass), b, t, s or d"},
        {"nosuchkeyword=3", ""},
        {"=3", ""},
    };
    for (const Case& c : cases) {
        // This loop clears the messages but does not reset the engine, which is enough because
        // every argument is refused and changes no setting.
        shown.clear();
        EXPECT_EQ(interpret(c.argument), RESULT_BAD) << c.argument;
        ASSERT_EQ(shown.size(), 1u) << c.argument;
        // The report quotes the argument after lower-casing but keeps the ":=" as typed. The
        // expected text is therefore built by hand for this one case.
        const std::string shown_argument = std::string(c.argument) == "MaxIter:=1" ? "maxiter:=1" : c.argument;
        EXPECT_EQ(shown[0], "Oops. I couldn't understand the argument:\n  " + shown_argument + c.hint);
    }
}

TEST(OptionKeywords, EveryKeywordSaysWhatItAccepts) {
    for (int i = 0; i < keyword_count; ++i) {
        // Stops the test at a missing text, because strlen in the next check must not be given a
        // null pointer.
        ASSERT_NE(keyword_table[i].accepts, nullptr) << keyword_table[i].name;
        EXPECT_GT(std::strlen(keyword_table[i].accepts), 2u) << keyword_table[i].name;
    }
}

TEST_F(OptionsReports, BadArgumentEndsABatchRun) {
    // In batch mode the message goes to "stopmsg.txt" in the current directory.
    const std::string dir = test_support::make_temp_dir();
    char here[4096];
    // The directory is remembered so the test can return to it. The stop message is written to the
    // current directory, so the test works in a temporary one to keep the file away from the real
    // working directory.
    ASSERT_NE(getcwd(here, sizeof here), nullptr);
    ASSERT_EQ(chdir(dir.c_str()), 0);
    run_opts.batch = engine::BATCH_ON;
    EXPECT_EQ(interpret("maxiter=1"), RESULT_BAD);
    // In a batch run a bad argument moves the state from BATCH_ON to BATCH_STOPPED; outside one,
    // batch stays BATCH_OFF.
    EXPECT_EQ(run_opts.batch, engine::BATCH_STOPPED);
    EXPECT_TRUE(shown.empty());  // batch runs never wait on the front end
    // Leaves the temporary directory before it is removed, so the process does not stay in a
    // directory that is gone.
    ASSERT_EQ(chdir(here), 0);
    test_support::remove_tree(dir);
}

// The mode chooses the source named at the end, and both PAR modes name the PAR file. An empty
// keyword drops the "=" as well, leaving just the file name. A long keyword is cut to 29
// characters, so the 36 given here end at "012".
TEST_F(OptionsReports, MissingFileNamesKeywordValueAndSource) {
    report_missing_file(0, "map", "blues.map", MODE_COMMAND_LINE);
    report_missing_file(0, "", "pars/my.par", MODE_KPTOOLS);
    report_missing_file(0, "abcdefghijklmnopqrstuvwxyz0123456789", "v", MODE_PAR_STARTUP);
    report_missing_file(0, "map", "v", MODE_PAR);
    ASSERT_EQ(shown.size(), 4u);
    EXPECT_EQ(shown[0], "Can't find map=blues.map, please check command line");
    EXPECT_EQ(shown[1], "Can't find pars/my.par, please check kptools.ini");
    EXPECT_EQ(shown[2], "Can't find abcdefghijklmnopqrstuvwxyz012=v, please check PAR file");
    EXPECT_EQ(shown[3], "Can't find map=v, please check PAR file");

    shown.clear();
    run_opts.batch = engine::BATCH_ON;
    report_missing_file(0, "map", "blues.map", MODE_COMMAND_LINE);
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(run_opts.batch, engine::BATCH_ON);  // a file problem does not end the batch
    run_opts.batch = engine::BATCH_OFF;
}

// ---- The start-up pass -------------------------------------------------------------------

using OptionsStartupPass = OptionsFixture;

// Puts a program name in front, as in a real argument vector, so the words under test start at
// index 1. The vector holds pointers to the callers' texts and lives until the call returns.
int startup(const std::vector<const char*>& words) {
    std::vector<const char*> argv{"morvalen"};
    argv.insert(argv.end(), words.begin(), words.end());
    return read_startup_options(static_cast<int>(argv.size()), argv.data());
}

TEST_F(OptionsStartupPass, WordsAreTakenInOrderUpToAComment) {
    fractal_opts.maxit = 777;  // left from an earlier pass: reset first
    run_opts.overwrite = true;
    // Each word has a visible effect: "overwrite=no" undoes the true set above, and "MAXITER=300"
    // replaces 777. The lone ";" ends the pass, so the 400 after it is not read.
    startup({"type=julia", "@my.par/entry", "MAXITER=300", "overwrite=no", ";", "maxiter=400"});
    EXPECT_EQ(engine::current_type, engine::T_JULIA);
    EXPECT_EQ(fractal_opts.maxit, 300);
    EXPECT_FALSE(run_opts.overwrite);
    // Neither the file nor the entry is found: said, then the word is a bad argument; the
    // pass goes on.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], "Can't find the file my.par (to look in it for 'entry')");
    EXPECT_NE(shown[1].find("@my.par/entry"), std::string::npos);

    // An empty command line still resets the fractal group, so the Julia type and the 300 of the
    // previous pass are gone.
    startup({});
    EXPECT_EQ(fractal_opts.maxit, 150);
    EXPECT_EQ(engine::current_type, engine::T_MANDEL);
}

TEST_F(OptionsStartupPass, FirstStartEndsAfterThePassAndKeepsTheSaveName) {
    ASSERT_TRUE(run_opts.first_start);
    startup({"savename=mine", "debugflag=2"});
    EXPECT_FALSE(run_opts.first_start);
    EXPECT_EQ(run_opts.savename, "mine");

    // A restart replays the command line: the group is reset, the save name stays.
    startup({"savename=other"});
    EXPECT_EQ(run_opts.savename, "mine");
    EXPECT_EQ(run_opts.debugflag, 0);

    // Brings first_start back to true. With "debugflag=110" the pass leaves it true, unlike the
    // pass with debugflag 2 above, so the next pass would count as a first start again.
    SetUp();
    startup({"debugflag=110"});
    EXPECT_TRUE(run_opts.first_start);
}

}  // namespace
