// Centre-and-magnification conversions in both directions, the conversion check and its
// corner diagnostic, the calculation-time text and the two roundings.
#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/events.h"
#include "engine/geometry.h"
#include "engine/settings.h"
#include "engine/centre_mag.h"
#include "tests/support/test_engine.h"

namespace {

using namespace engine;
using files::CentreMag;

// Six corner numbers in the order the brace lists below rely on: the x pair, the y pair, then the
// third point. An upright rectangle has the third point at xxmin, yymin; any other third point
// turns or skews the window.
struct Window {
    double xxmin, xxmax, yymin, yymax, xx3rd, yy3rd;
};

// Writes only the corners. The step values delxx to dely2 keep what they had, so a test that
// prints them sets them itself.
void set_window(const Window& w) {
    geom.xxmin = w.xxmin, geom.xxmax = w.xxmax, geom.yymin = w.yymin;
    geom.yymax = w.yymax, geom.xx3rd = w.xx3rd, geom.yy3rd = w.yy3rd;
}

// A tolerance of 0 demands equal values, which is how the tests show that corners were put back
// and not recomputed.
void expect_window(const Window& w, double tolerance) {
    EXPECT_NEAR(geom.xxmin, w.xxmin, tolerance);
    EXPECT_NEAR(geom.xxmax, w.xxmax, tolerance);
    EXPECT_NEAR(geom.yymin, w.yymin, tolerance);
    EXPECT_NEAR(geom.yymax, w.yymax, tolerance);
    EXPECT_NEAR(geom.xx3rd, w.xx3rd, tolerance);
    EXPECT_NEAR(geom.yy3rd, w.yy3rd, tolerance);
}

// Stop messages the conversion showed.
struct Shown {
    // Static, so the messages outlive each test; SetUp has to empty the list.
    static inline std::vector<std::string> stops;
    static int show_stop(int, const char* text) {
        stops.emplace_back(text);
        return 0;
    }
};

class CentreMagTest : public ::testing::Test {
protected:
    void SetUp() override {
        test_support::reset_engine();
        Shown::stops.clear();
        FrontEnd hooks = test_support::console_front_end();
        hooks.message_box = Shown::show_stop;
        install_front_end(hooks);
    }
    void TearDown() override {
        install_front_end(test_support::console_front_end());
        // TearDown also runs after a failed ASSERT has left the test body, so the debug value of
        // one test does not reach the next.
        run_opts.debugflag = 0;
    }
};

//-----------------------------------------------------------------------------
// Corners to centre and back
//-----------------------------------------------------------------------------

struct ConversionCase {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* name;
    Window corners;
    CentreMag expected;
};

// The first base brings the message recording, the second GetParam.
class CentreMagConversion : public CentreMagTest, public ::testing::WithParamInterface<ConversionCase> {};

TEST_P(CentreMagConversion, ConvertsAndConvertsBack) {
    const ConversionCase& c = GetParam();
    set_window(c.corners);
    const CentreMag cm = files::corners_to_centre();
    EXPECT_NEAR(cm.x, c.expected.x, 1e-12);
    EXPECT_NEAR(cm.y, c.expected.y, 1e-12);
    EXPECT_NEAR((double)cm.magnification, (double)c.expected.magnification, 1e-12);
    EXPECT_NEAR(cm.xmag_factor, c.expected.xmag_factor, 1e-12);
    EXPECT_NEAR(cm.rotation, c.expected.rotation, 1e-9);
    EXPECT_NEAR(cm.skew, c.expected.skew, 1e-9);
    EXPECT_TRUE(Shown::stops.empty());
    expect_window(c.corners, 0);  // the check puts the corners back

    // Wipes the window, so that the corners compared next can only come from centre_to_corners.
    set_window({0, 0, 0, 0, 0, 0});
    files::centre_to_corners(cm);
    expect_window(c.corners, 1e-12);
}

// In the second case the bottom side runs from the third point 1,-1 to xxmax,yymin = 1,1: straight
// up, length 2. The left side runs from 1,-1 to xxmin,yymax = -0.5,-1, length 1.5. That gives
// magnification 2 / 1.5, and factor 1 because 2 to 1.5 is 4 to 3. The centre lies midway between
// the two opposite corners, at 0.25, 0.
INSTANTIATE_TEST_SUITE_P(
    Windows, CentreMagConversion,
    ::testing::Values(
        ConversionCase{"DefaultWindow", {-2.5, 1.5, -1.5, 1.5, -2.5, -1.5}, {-0.5, 0, 2.0L / 3, 1, 0, 0}},
        ConversionCase{"BottomSidePointsStraightUp", {-0.5, 1, 1, -1, 1, -1}, {0.25, 0, 2.0L / 1.5, 1, -90, 0}},
        ConversionCase{"UpsideDownMagnificationTurnsHalfRound", {-2.5, 1.5, 1.5, -1.5, -2.5, 1.5}, {-0.5, 0, 2.0L / 3, -1, 180, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// Corners of a mirrored, rotated and skewed window made from its centre form.
const CentreMag MIRRORED = {0.1, 0.2, 0.5, -1.2, 30, 10};

TEST_F(CentreMagTest, MirroredWindowIsANegativeFactor) {
    files::centre_to_corners(MIRRORED);
    const CentreMag cm = files::corners_to_centre();
    EXPECT_NEAR(cm.x, 0.1, 1e-12);
    EXPECT_NEAR(cm.y, 0.2, 1e-12);
    EXPECT_NEAR((double)cm.magnification, 0.5, 1e-12);
    EXPECT_NEAR(cm.xmag_factor, -1.2, 1e-12);
    EXPECT_NEAR(cm.rotation, 30, 1e-9);
    EXPECT_NEAR(cm.skew, 10, 1e-9);
    EXPECT_TRUE(Shown::stops.empty());
}

TEST_F(CentreMagTest, DebugValue4010LeavesTheMirrorSignsAndTheCheckComplains) {
    // Debug values also log stop messages to a file in the current directory.
    const std::string dir = test_support::make_temp_dir();
    char previous[PATH_MAX];
    ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(chdir(dir.c_str()), 0);

    run_opts.debugflag = 4010;
    files::centre_to_corners(MIRRORED);
    // Taken before the conversion, to show at the end that the corners are restored even when the
    // check complains.
    const Window before = {geom.xxmin, geom.xxmax, geom.yymin, geom.yymax, geom.xx3rd, geom.yy3rd};
    const CentreMag cm = files::corners_to_centre();
    EXPECT_NEAR((double)cm.magnification, 0.5, 1e-12);
    EXPECT_NEAR(cm.xmag_factor, 1.2, 1e-12);
    // The half turn stays in the angle, 30 - 180 = -150, while the factor above and the skew below
    // have the opposite sign to MIRRORED.
    EXPECT_NEAR(cm.rotation, -150, 1e-9);
    EXPECT_NEAR(cm.skew, -10, 1e-9);
    // Without the sign change the window converts back to its mirror image.
    ASSERT_EQ(Shown::stops.size(), 1u);
    // Searching backwards from position 0 can only match at the very start, so this tests the
    // prefix.
    EXPECT_EQ(Shown::stops[0].rfind("cvtcentermag problem\nxxmin= ", 0), 0u) << Shown::stops[0];
    EXPECT_NE(Shown::stops[0].find("\nyymin= "), std::string::npos);
    EXPECT_NE(Shown::stops[0].find("\nxx3rd= "), std::string::npos);
    EXPECT_NE(Shown::stops[0].find("\ndelxx= "), std::string::npos);
    EXPECT_NE(Shown::stops[0].find("\ndelx2= "), std::string::npos);
    expect_window(before, 0);

    // Leaves the temporary directory before it is removed.
    ASSERT_EQ(chdir(previous), 0);
    test_support::remove_tree(dir);
}

TEST_F(CentreMagTest, ShowCornersPrintsTwentyDecimals) {
    // All the values here are exact binary fractions, so their twenty decimals end in zeros and
    // the whole text can be compared.
    set_window({-2.5, 1.5, -1.5, 1.5, -2.5, -1.5});
    geom.delxx = 0.5, geom.delyy = 0.25, geom.delx2 = 0, geom.dely2 = -0.125;
    files::show_corners("getprecdbl");
    ASSERT_EQ(Shown::stops.size(), 1u);
    EXPECT_EQ(Shown::stops[0],
              "getprecdbl\n"
              "xxmin= -2.50000000000000000000 xxmax= 1.50000000000000000000\n"
              "yymin= -1.50000000000000000000 yymax= 1.50000000000000000000\n"
              "xx3rd= -2.50000000000000000000 yy3rd= -1.50000000000000000000\n"
              "delxx= 0.50000000000000000000 delyy= 0.25000000000000000000\n"
              "delx2= 0.00000000000000000000 dely2= -0.12500000000000000000");
}

TEST_F(CentreMagTest, FactorZeroCountsAsOne) {
    // Once upright and once rotated and skewed. The loop variable is a copy, so its factor can be
    // changed for the second conversion.
    for (CentreMag cm : {CentreMag{0.3, -0.2, 1.5, 0, 0, 0}, CentreMag{0.3, -0.2, 1.5, 0, 25, 5}}) {
        files::centre_to_corners(cm);
        const Window with_zero = {geom.xxmin, geom.xxmax, geom.yymin, geom.yymax, geom.xx3rd, geom.yy3rd};
        cm.xmag_factor = 1;
        files::centre_to_corners(cm);
        expect_window(with_zero, 0);
    }
}

//-----------------------------------------------------------------------------
// Calculation time and rounding
//-----------------------------------------------------------------------------

TEST(CentreMagCalcTime, HoursTakeThreeColumns) {
    // 123456 hundredths are 1234.56 seconds: 20 minutes and 34.56 seconds. The largest 32-bit
    // count needs four hour digits and widens the column; a negative count gives the message
    // instead of a time.
    const struct { long hundredths; const char* expected; } cases[] = {
        {0, "  0:00:00.00"},
        {123456, "  0:20:34.56"},
        {8640000, " 24:00:00.00"},
        {2147483647, "5965:13:56.47"},
        {-1, "A long time! (> 24.855 days)"},
    };
    for (const auto& c : cases) EXPECT_EQ(files::format_calc_time(c.hundredths), c.expected) << c.hundredths;
}

TEST(CentreMagRounding, SevenAndFifteenDigits) {
    // Significant digits, not decimals, are kept: 1234567.891 loses its whole fraction, and
    // -2.5e-12 comes through unchanged. Equality is exact, so each result must be the very double
    // the literal stands for; 0.1 + 0.2 differs from 0.3 until it is rounded.
    EXPECT_EQ(files::round_to_7_digits(3.14159265358979), 3.141593);
    EXPECT_EQ(files::round_to_7_digits(0.1 + 0.2), 0.3);
    EXPECT_EQ(files::round_to_7_digits(1234567.891), 1234568.0);
    EXPECT_EQ(files::round_to_7_digits(-2.5e-12), -2.5e-12);
    EXPECT_EQ(files::round_to_15_digits(0.1 + 0.2), 0.3);
    EXPECT_EQ(files::round_to_15_digits(1.0 / 3), 0.333333333333333);
    // Nine digits stand before the point, so six of the fifteen are left for the decimals.
    EXPECT_EQ(files::round_to_15_digits(123456789.123456789), 123456789.123457);
}

}  // namespace
