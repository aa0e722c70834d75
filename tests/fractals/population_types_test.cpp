// The bifurcation family and lyapunov: whole images against columns and exponents computed
// here from the maps, the settling and half-time rules, the two-colour rules, bifmay's beta,
// lyapunov's rate sequence and its inside message.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/calc.h"
#include "engine/events.h"
#include "engine/front_end.h"
#include "engine/geometry.h"
#include "engine/image.h"
#include "engine/loop_state.h"
#include "engine/settings.h"
#include "fractals/function_table.h"
#include "fractals/population_types.h"
#include "tests/support/test_engine.h"

namespace {

using namespace engine;

// A reference to the shared list, so clearing it here also empties what the capture hook has
// collected.
std::vector<std::string>& shown = test_support::shown_messages;
using test_support::capture;

// A fresh engine for each image, its messages captured.
void prepare() {
    test_support::reset_engine(48, 36);
    FrontEnd hooks = test_support::console_front_end();
    hooks.message_box = capture;
    install_front_end(hooks);
}

// Each run starts from a reset engine, so options of an earlier run do not carry over. The
// captured messages stay, so a test that counts them across runs clears them in between.
void run(const std::vector<std::string>& options) {
    prepare();
    test_support::run_main_loop_with(options);
}

class PopulationTypes : public ::testing::Test {
protected:
    // Some tests call the setup routines without run, so the engine is prepared here as well.
    void SetUp() override {
        prepare();
        shown.clear();
    }
    // Runs may leave another function in slot 0 and the small image size, so both are put back for
    // the tests that follow.
    void TearDown() override {
        fractals::select_function(0, "sin");
        test_support::reset_engine();
    }
};

//-----------------------------------------------------------------------------
// Bifurcation: columns computed here
//-----------------------------------------------------------------------------

using Map = std::function<double(double p, double r)>;

// The image the column routine must draw, from the map, its settling and periodicity rules.
std::vector<uint16_t> expected_bifurcation(const Map& map, double p1, double p2, bool periodicity, int maxit) {
    // Size and geometry come from the engine's globals, so this must be called after the run whose
    // image it is compared with.
    const int w = image.width, h = image.height;
    std::vector<uint16_t> cells((size_t)w * h, 0);
    int filter = p1 <= 0 ? 1000 : (int)p1;
    bool half = false;
    // Both assignments hang on the one condition. With maxit 500 and filter 1000 the filter
    // becomes (1000 - 500 + 1) / 2 = 250; with maxit 400 and filter 300 nothing changes.
    if (periodicity && maxit < filter) half = true, filter = (filter - maxit + 1) / 2;
    // The population at the bottom row; rows count upwards from it.
    const double ybase = geom.yymax - (h - 1) * geom.delyy;
    for (int col = 0; col < w; col++) {
        const double r = geom.xxmin + col * geom.delxx;
        std::vector<int> counts((size_t)h, 0);
        // The population restarts from the seed in each column, so no column depends on its
        // neighbour.
        double p = p2 == 0 ? 0.66 : p2;
        bool escaped = false;
        // Once the population passes 100000 in size the flag stays set and ends every later loop
        // of the column, while the counts gathered so far remain.
        auto step = [&] {
            p = map(p, r);
            if (std::fabs(p) > 100000) escaped = true;
            return escaped;
        };
        // Saves at j = 0, then every 4th step to 16, every 8th to 48, ...
        double saved = -1;
        // With interval 1 the first check, at j = 0, always saves, so the -1 is overwritten before
        // it can be compared.
        int interval = 1, saves_left = 1;
        auto check = [&](int j) {
            // A cycle is closed when the population comes back within an eighth of a row of the
            // saved one. A cycle longer than the present interval is found only after the interval
            // has grown.
            if (j % interval != 0) return std::fabs(saved - p) <= geom.delyy / 8;
            saved = p;
            // After the first save the interval goes from 1 to 2 and is raised to 4 at once; after
            // that it doubles every four saves. The saves fall at 0, then 4, 8, 12, 16, then 24,
            // 32, 40, 48, then 64 and so on.
            if (--saves_left == 0) saves_left = 4, interval *= 2, interval = interval == 2 ? 4 : interval;
            return false;
        };
        auto reset = [&] { saved = -1, interval = 1, saves_left = 1; };
        // Settling steps move the population but are not counted.
        for (int i = 0; i < filter && !escaped; i++) step();
        // The half-time search runs up to maxit uncounted steps looking for a cycle. If it finds
        // one, the population has settled and the second half of the settling is skipped.
        if (half && !escaped) {
            reset();
            bool cycle = false;
            for (int j = 0; j < maxit && !cycle && !escaped; j++)
                if (!step()) cycle = check(j);
            if (!cycle)
                for (int i = 0; i < filter && !escaped; i++) step();
        }
        // The search above leaves its own saved value and interval behind; the counted loop starts
        // again at j = 0 and needs them fresh.
        if (periodicity) reset();
        for (int j = 0; j < maxit && !escaped; j++) {
            if (step()) break;
            // Truncation is towards zero: with 36 rows, 2.7 rows above the base gives row 33, and
            // 0.4 below it still gives the bottom row, 35. The row stays a double until its range
            // is checked, so a far-off population is never used as an index.
            const double row = (h - 1) - std::trunc((p - ybase) / geom.delyy);
            const bool in = row >= 0 && row <= h - 1;
            if (in) counts[(size_t)row]++;
            // The step that closes a cycle is taken back, so the repeat adds nothing. At a fixed
            // point j = 0 is counted and saved, j = 1 matches and is removed, and the column ends
            // with a count of 1.
            if (periodicity && check(j)) {
                if (in) counts[(size_t)row]--;
                break;
            }
        }
        // The colour is the number of visits, capped at 255; rows never visited stay 0.
        for (int row = 0; row < h; row++) cells[(size_t)row * w + col] = (uint16_t)std::min(counts[(size_t)row], 255);
    }
    return cells;
}

struct BifCase {
    const char* name;
    const char* type;
    const char* function;
    double p1, p2;
    bool periodicity;
    int maxit;
    const char* corners;   // "" for the type's own
    Map map;
};

class Bifurcation : public PopulationTypes, public ::testing::WithParamInterface<BifCase> {};

TEST_P(Bifurcation, ImageMatchesTheColumnsComputedFromTheMap) {
    const BifCase& c = GetParam();
    // to_string keeps six decimals, so p1 and p2 must be exact within that or the engine and the
    // expected image start from different values. The third parameter, 5, is the beta that the
    // Bifmay map has as its power.
    std::vector<std::string> options = {std::string("type=") + c.type, std::string("function=") + c.function,
                                        "params=" + std::to_string(c.p1) + "/" + std::to_string(c.p2) + "/5",
                                        std::string("periodicity=") + (c.periodicity ? "1" : "0"),
                                        "maxiter=" + std::to_string(c.maxit)};
    if (c.corners[0]) options.push_back(std::string("corners=") + c.corners);
    run(options);
    ASSERT_EQ(loop.calc_state, CALC_COMPLETE);
    const std::vector<uint16_t> want = expected_bifurcation(c.map, c.p1, c.p2, c.periodicity, c.maxit);
    EXPECT_EQ(test_support::image_cells(), want);
    // Two blank images would also be equal, so the case must have drawn enough to mean something.
    int visited = 0;
    for (uint16_t v : want) visited += v != 0;
    EXPECT_GT(visited, image.width) << "the case should draw more than one row per column";
}

// The plain bifurcation map, shared by the cases that vary settling, seed, corners and
// periodicity.
double logistic_plus(double p, double r) { return p + r * p * (1 - p); }

// Test names may hold only letters, digits and underscores, so each case has a name apart from its
// type, such as BifEqSinpi for bif=sinpi.
INSTANTIATE_TEST_SUITE_P(
    Maps, Bifurcation,
    ::testing::Values(
        // p1 = 0 settles 1000 steps, p2 = 0 starts at 0.66.
        BifCase{"DefaultSettlingAndSeed", "bifurcation", "ident", 0, 0, false, 100, "", logistic_plus},
        BifCase{"ShortSettling", "bifurcation", "ident", 20, 0.3, false, 150, "", logistic_plus},
        // Rates above 3 escape while settling: those columns stay background.
        BifCase{"EscapingColumns", "bifurcation", "ident", 50, 0.5, false, 100, "1.9/3.6/0/1.34", logistic_plus},
        BifCase{"PeriodicityEndsCycles", "bifurcation", "ident", 300, 0.5, true, 400, "", logistic_plus},
        // maxiter 500 below 1000 filter cycles: 250 settling steps before and after the search.
        BifCase{"HalfTime", "bifurcation", "ident", 1000, 0.66, true, 500, "", logistic_plus},
        BifCase{"Biflambda", "biflambda", "ident", 100, 0.66, false, 100, "", [](double p, double r) { return r * p * (1 - p); }},
        BifCase{"Bifstewart", "bifstewart", "ident", 100, 0.66, false, 100, "", [](double p, double r) { return r * p * p - 1; }},
        BifCase{"BifEqSinpi", "bif=sinpi", "sin", 100, 0.66, false, 100, "", [](double p, double r) { return r * std::sin(3.141592653589793 * p); }},
        BifCase{"BifPlusSinpi", "bif+sinpi", "sin", 100, 0.66, false, 100, "", [](double p, double r) { return p + r * std::sin(3.141592653589793 * p); }},
        BifCase{"Bifmay", "bifmay", "ident", 100, 0.9, false, 100, "", [](double p, double r) { return r * p * std::pow(1 + p, -5.0); }}),
    [](const auto& info) { return std::string(info.param.name); });

// No function option is given, so the slot must be filled by the type; the second run also shows
// that the first one's choice is replaced.
TEST_F(PopulationTypes, TheBifurcationTypesComeWithTheirFunction) {
    run({"type=bifurcation", "maxiter=20"});
    EXPECT_EQ(fractals::fn_slots.index[0], fractals::FN_IDENT);
    run({"type=bif+sinpi", "maxiter=20"});
    EXPECT_EQ(fractals::fn_slots.index[0], fractals::FN_SIN);
}

// Two colours: visited rows in the hit colour on the other colour.
TEST_F(PopulationTypes, TwoColoursPaintVisitedRowsOnABackground) {
    run({"type=bifurcation", "params=100/0.66", "maxiter=100", "periodicity=0"});
    const std::vector<uint16_t> counts = test_support::image_cells();
    // Inside 0 paints the visited rows 0 and so needs 1 behind them; inside 5 does not fit in two
    // colours, and the hits become 1 on 0.
    struct { int inside, hit, background; } cases[] = {{0, 0, 1}, {5, 1, 0}};
    for (const auto& c : cases) {
        // The column routine is called directly, without the main loop, so the state left by the
        // finished run is set by hand: two colours, no resuming and cleared flags. The first image
        // serves as the mask of visited rows.
        image.colours = 2;
        fractal_opts.inside = c.inside;
        calc.is_resuming = false;
        flags = DeferredFlags{};
        ASSERT_EQ(fractals::bifurcation_columns(), 0);
        const std::vector<uint16_t> got = test_support::image_cells();
        for (size_t i = 0; i < got.size(); i++)
            ASSERT_EQ(got[i], counts[i] ? c.hit : c.background) << "inside " << c.inside << " cell " << i;
    }
}

// A beta of 0 is raised to 2 in the parameter itself as well as in the value used, and 7.8 loses
// its fraction to become 7.
TEST_F(PopulationTypes, BifmayBetaBelowTwoBecomesTwoAndIsShown) {
    run({"type=bifmay", "params=100/0.9/0", "maxiter=50"});
    EXPECT_EQ(fractal_opts.params[2], 2);
    EXPECT_EQ(fractals::population.beta, 2);
    run({"type=bifmay", "params=100/0.9/7.8", "maxiter=50"});
    EXPECT_EQ(fractals::population.beta, 7);
}

//-----------------------------------------------------------------------------
// Lyapunov
//-----------------------------------------------------------------------------

TEST_F(PopulationTypes, LyapunovSequenceFromTheOrder) {
    // The sequence is a 1, the binary digits of p1 from the highest down, then a 0. So 5, binary
    // 101, gives 1 101 0, and 12, binary 1100, gives 1 1100 0; 0 adds no digits and leaves 1 0.
    struct { double p1; std::vector<int> sequence; } cases[] = {
        {0, {1, 0}}, {5, {1, 1, 0, 1, 0}}, {1, {1, 1, 0}}, {12, {1, 1, 1, 0, 0, 0}}};
    for (const auto& c : cases) {
        fractal_opts.params[0] = c.p1;
        // With 0 here the settling count comes out as 100, half of the 200 iterations.
        fractal_opts.params[2] = 0;
        calc.maxit = 200;
        ASSERT_EQ(fractals::lyapunov_setup(), 1);
        const fractals::LyapunovSequence& s = fractals::lyapunov_sequence;
        EXPECT_EQ(std::vector<int>(s.entries, s.entries + s.length), c.sequence) << "p1 " << c.p1;
        EXPECT_EQ(s.filter_cycles, 100);
    }
    fractal_opts.params[0] = 5;
    fractal_opts.image_release = 1731;  // older images: x and y the other way round
    fractals::lyapunov_setup();
    const fractals::LyapunovSequence& s = fractals::lyapunov_sequence;
    EXPECT_EQ(std::vector<int>(s.entries, s.entries + s.length), (std::vector<int>{0, 0, 1, 0, 1}));
    EXPECT_EQ(fractal_opts.inside, 1);
    // Up to 1730 also one pass, and inside 1 drawn as 0.
    fractal_opts.image_release = 1730;
    // Set to something other than '1' first, so the change made by the setup can be seen.
    calc.drawing_mode = 'g';
    fractals::lyapunov_setup();
    EXPECT_EQ(calc.drawing_mode, '1');
    EXPECT_EQ(fractal_opts.inside, 0);
}

// The colour by the exponent, summed here as logarithms (no renormalisation).
int lyapunov_colour(double x, double y, const std::vector<int>& sequence, double seed, int filter, int maxit,
                    bool logmap, int inside) {
    // A result of -1 means undecided; any colour from 0 up stops the loops that follow.
    double p = seed;
    const int n = (int)sequence.size();
    int result = -1;
    // Settling is counted in whole sequences: filter 20 with the five entries of order 5 makes 100
    // steps. An entry of 1 takes its rate from y, 0 from x.
    for (int i = 0; i < filter * n && result < 0; i++) {
        const double r = sequence[(size_t)(i % n)] ? y : x;
        p = r * p * (1 - p);
        if (std::fabs(p) > 100000) result = 0;
    }
    const int passes = maxit / 2;
    double sum = 0;
    for (int i = 0; i < passes * n && result < 0; i++) {
        const double r = sequence[(size_t)(i % n)] ? y : x;
        p = r * p * (1 - p);
        // The slope of the map is taken at the population just computed, with the rate that
        // produced it. A slope of 0 has no finite logarithm, so it ends the pixel with colour 0.
        const double d = std::fabs(r * (1 - 2 * p));
        if (std::fabs(p) > 100000 || d == 0) result = 0;
        else sum += std::log(d);
    }
    if (result < 0) {
        // A positive sum means neighbouring populations drift apart, which is chaos and gets
        // colour 0, the same as an escape.
        if (sum > 0) {
            result = 0;
        } else {
            const double lambda = sum / (n * passes);
            // For an exponent of -0.5 the plain rule gives 1 - 0.607 = 0.393 and colour 101; the
            // logmap rule gives 0.5 and colour 128. With logmap an exponent below -1 goes past 255
            // and needs the cap at the end.
            const double value = logmap ? -lambda : 1 - std::exp(lambda);
            result = (int)std::trunc(255 * value) + 1;
        }
    }
    if (result == 0 && inside > 0) return inside;
    return std::min(result, 255);
}

// The sequence is written out by hand, so the expected colours do not rest on the engine's own
// decoding of p1.
struct LyapunovCase {
    const char* name;
    double p1;
    std::vector<int> sequence;
    bool logmap;
};

class Lyapunov : public PopulationTypes, public ::testing::WithParamInterface<LyapunovCase> {};

TEST_P(Lyapunov, PixelsMatchTheExponentAtTheirPoints) {
    const LyapunovCase& c = GetParam();
    // Rates from 2 to 4: stable, chaotic and escaping points.
    run({"type=lyapunov", "params=" + std::to_string(c.p1) + "/0.5/20",
                                      "corners=2/4/2/4", "maxiter=120", "passes=1",
                                      std::string("logmap=") + (c.logmap ? "1" : "0")});
    ASSERT_EQ(loop.calc_state, CALC_COMPLETE);
    int mismatches = 0, distinct = 0;
    std::vector<bool> seen(256, false);
    for (int row = 0; row < image.height; row++)
        for (int col = 0; col < image.width; col++) {
            // Seed 0.5, 20 settling passes and 120 iterations repeat the options of the run above
            // and must change with them.
            const int want = lyapunov_colour(pixel_x(col, row), pixel_y(col, row), c.sequence, 0.5, 20, 120, c.logmap, 1);
            const int got = get_pixel(col, row);
            // The product and the sum of logarithms may round a colour boundary differently.
            if (std::abs(want - got) > 1) ++mismatches;
            if (!seen[(size_t)got]) seen[(size_t)got] = true, ++distinct;
        }
    EXPECT_EQ(mismatches, 0);
    // A nearly flat image could pass within the tolerance of one colour, so a spread of colours is
    // required too.
    EXPECT_GT(distinct, 8);
}

INSTANTIATE_TEST_SUITE_P(Orders, Lyapunov,
                         ::testing::Values(LyapunovCase{"AlternatingYX", 0, {1, 0}, false},
                                           LyapunovCase{"Order5", 5, {1, 1, 0, 1, 0}, false},
                                           LyapunovCase{"Order5Logmap", 5, {1, 1, 0, 1, 0}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PopulationTypes, LyapunovInsideModesGiveTheMessageAndInsideOne) {
    run({"type=lyapunov", "corners=2/4/2/4", "maxiter=60", "inside=1"});
    const std::vector<uint16_t> with_one = test_support::image_cells();
    // The run does not clear the list, and only messages from the second image may be counted.
    shown.clear();
    run({"type=lyapunov", "corners=2/4/2/4", "maxiter=60", "inside=-1"});
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "Sorry, inside options other than inside=nnn are not supported by the lyapunov");
    EXPECT_EQ(fractal_opts.inside, 1);
    // p2 = 0.5: each pixel starts afresh, so the images are the same.
    EXPECT_EQ(test_support::image_cells(), with_one);
}

}  // namespace
