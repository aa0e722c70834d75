// The standard loop specialised per orbit step and bailout test draws what the table-driven
// loop draws: for a table of types, bailout tests and inside, outside and periodicity options,
// the colour-index store, the pixels computed and the polls hash alike with either loop (debug
// value 90 against 92), also when the calculation is interrupted and resumed.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "engine/bailout.h"
#include "engine/debug_values.h"
#include "files/options.h"
#include "fractals/escape_state.h"
#include "fractals/standard_loop.h"
#include "tests/engine/drawing_fixture.h"

namespace {

using namespace engine;
using drawing_test::render;
using drawing_test::Scene;

using Words = std::vector<std::string>;

uint64_t fnv(uint64_t h, uint64_t v) {
    for (int i = 0; i < 8; i++, v >>= 8) h = (h ^ (v & 0xFF)) * 0x100000001B3ULL;
    return h;
}

struct Drawn {
    uint64_t hash = 0;             // store, pixels computed and polls
    bool specialised = false;      // the last pixel ran a specialised loop
    int distinct_colours = 0;
};

// Every word of a scene must be taken: a refused one would leave the default image.
void expect_accepted(const Words& words) {
    test_support::reset_engine();
    for (const std::string& w : words) {
        std::string word = w;
        EXPECT_NE(files::interpret_argument(word.data(), files::MODE_COMMAND_LINE), files::RESULT_BAD) << w;
    }
}

Drawn draw(Words words, int debug, char mode, int every, int times) {
    expect_accepted(words);
    words.push_back("debugflag=" + std::to_string(debug));
    fractals::chosen_loop_cache() = {};
    Scene s{words, mode};
    s.width = 48, s.height = 36;
    const drawing_test::Render r = render(s, every, times);
    EXPECT_EQ(loop.calc_state, CALC_COMPLETE);
    if (times > 0) {
        EXPECT_GT(r.runs, 1) << "the calculation was to be interrupted and resumed";
    }
    Drawn d;
    uint64_t h = 0xCBF29CE484222325ULL;
    std::vector<bool> seen(65536);
    for (uint16_t v : r.cells) {
        h = fnv(h, v);
        if (!seen[v]) seen[v] = true, d.distinct_colours++;
    }
    h = fnv(h, (uint64_t)r.computed);
    h = fnv(h, (uint64_t)drawing_test::Interrupter::polls);
    d.hash = h;
    d.specialised = fractals::chosen_loop_cache().loop != nullptr && !fractals::chosen_loop_cache().table;
    return d;
}

struct LoopCase {
    std::string name;
    Words options;
    bool specialised;              // a specialised loop exists for the type's step and test
};

void PrintTo(const LoopCase& c, std::ostream* os) { *os << c.name; }

void expect_same_image(const LoopCase& c, char mode, int every, int times) {
    const Drawn table = draw(c.options, DEBUG_TABLE_LOOP, mode, every, times);
    EXPECT_FALSE(table.specialised) << "debug value 92 must keep the table-driven loop";
    const Drawn fast = draw(c.options, DEBUG_NO_FAST_ROUTINES, mode, every, times);
    EXPECT_EQ(fast.specialised, c.specialised) << "which loop drew the image";
    // An image of one colour would hide a loop that ends every orbit at once.
    EXPECT_GT(table.distinct_colours, 2);
    EXPECT_EQ(fast.hash, table.hash);
}

class StandardLoopIdentity : public ::testing::TestWithParam<LoopCase> {};

TEST_P(StandardLoopIdentity, DrawsTheTableDrivenImage) { expect_same_image(GetParam(), '1', 1, 0); }

// Guessing moves from pixel to pixel out of order (the periodicity start resets), and the
// interruptions fall at the polls inside long orbits and between pixels.
TEST_P(StandardLoopIdentity, DrawsItAlsoGuessedInterruptedAndResumed) { expect_same_image(GetParam(), 'g', 3, 4); }

// Every bailout test on the steps that end with one.
Words with(Words w, const std::string& extra) {
    w.push_back(extra);
    return w;
}

std::vector<LoopCase> cases_by_test(const char* name, const Words& options) {
    std::vector<LoopCase> out;
    for (int t = 0; t < 7; t++)
        out.push_back({std::string(name) + "_" + bailout_test_names[t],
                       with(options, std::string("bailoutest=") + bailout_test_names[t]), true});
    return out;
}

const Words MANDEL = {"type=mandel", "maxiter=200", "corners=-2.2/0.8/-1.2/1.2"};
const Words JULIA = {"type=julia", "params=-0.8/0.156", "maxiter=300"};
// Scenes with a finite attractor, whose test the loops run after every step.
const Words JULIA_ATTRACTOR = {"type=julia", "float=yes", "params=-0.12/0.75", "finattract=yes", "maxiter=300"};
const Words LAMBDA_ATTRACTOR = {"type=lambda", "finattract=yes", "maxiter=300"};

TEST(StandardLoopScenes, TheAttractorScenesHaveAnAttractor) {
    for (const Words& w : {JULIA_ATTRACTOR, LAMBDA_ATTRACTOR}) {
        expect_accepted(w);
        Scene s{w, '1'};
        render(s);
        EXPECT_GT(calc.attractor_count, 0) << w[0];
    }
}

// Complex Newton basins of a huge degree leave counts below 0 (the basin numbers), which the
// plot makes positive: such a pixel is drawn once, not taken for an interrupted one.
TEST(StandardLoopScenes, ACountBelowZeroIsPlottedPositiveAndDrawnOnce) {
    const Words w = {"type=complexbasin", "params=1e10/1e10/0/0"};
    expect_accepted(w);
    Scene s{w, '1'};
    s.width = 24, s.height = 18;
    const drawing_test::Render r = render(s);
    EXPECT_EQ(loop.calc_state, CALC_COMPLETE);
    EXPECT_EQ(r.runs, 1);
    EXPECT_EQ(r.computed, 24L * 18);
    for (uint16_t v : r.cells) ASSERT_LT(v, 256) << "a colour below 0 stored";
}

std::vector<LoopCase> every_test_cases() {
    std::vector<LoopCase> all;
    const std::vector<std::pair<const char*, Words>> types = {
        {"Mandel", MANDEL},
        {"MandelFloat", {"type=mandel", "float=yes", "maxiter=200"}},
        {"Julia", JULIA},
        {"Lambda", {"type=lambda", "maxiter=200"}},
        {"MandelLambda", {"type=mandellambda", "maxiter=150"}},
        {"Mandel4", {"type=mandel4", "maxiter=150"}},
        {"Manowar", {"type=manowar", "maxiter=150"}},
        {"Spider", {"type=spider", "maxiter=150"}},
        {"MarksMandel", {"type=marksmandel", "params=0/0/3", "maxiter=150"}},
        {"CmplxMarksJul", {"type=cmplxmarksjul", "params=0.3/0.6/1.2/0.1", "maxiter=150"}},
        {"ManZPower", {"type=manzpower", "params=0/0/3", "maxiter=150"}},
        {"JulZPowerComplex", {"type=julzpower", "params=0.3/0.6/2.5/0.2", "maxiter=100"}},
        {"ManZZPower", {"type=manzzpwr", "params=0/0/2", "maxiter=100"}},
        {"BarnsleyM1", {"type=barnsleym1", "maxiter=150"}},
        {"BarnsleyJ2", {"type=barnsleyj2", "maxiter=150"}},
        {"BarnsleyM3", {"type=barnsleym3", "maxiter=150"}},
        {"ManFnZSqrd", {"type=manfn+zsqrd", "function=sin", "maxiter=100"}},
        {"JulFnExp", {"type=julfn+exp", "function=sinh", "maxiter=100"}},
        {"FnPix", {"type=fn(z)+fn(pix)", "function=sin/sqr", "maxiter=100"}},
        {"SqrFn", {"type=sqr(fn)", "function=cosh", "maxiter=100"}},
        {"SqrRecipFn", {"type=sqr(1/fn)", "function=sin", "maxiter=100"}},
        {"FnZZ", {"type=fn(z*z)", "function=sin", "maxiter=100"}},
        {"FnTimesFn", {"type=fn*fn", "function=sin/cosh", "maxiter=100"}},
        {"FnPlusFn", {"type=fn+fn", "function=sin/sqr", "params=1/0.2/0.5/0", "maxiter=100"}},
        {"FnPlusFnSum", {"type=fn+fn", "function=sinh/sqr", "params=1/0/1/0", "maxiter=100"}},
        {"FnPlusFnDifference", {"type=fn+fn", "function=sin/cos", "params=1/0/-1/0", "maxiter=100"}},
        {"FnZPlusZ", {"type=fn*z+z", "function=sin", "params=1/0.3/0.5/0", "maxiter=100"}},
        {"FnZPlusZSum", {"type=fn*z+z", "function=sinh", "params=1/0/1/0", "maxiter=100"}},
        {"FnZPlusZDifference", {"type=fn*z+z", "function=sin", "params=1/0/-1/0", "maxiter=100"}},
        {"LambdaFnFn", {"type=lambda(fn||fn)", "function=sin/cosh", "maxiter=100"}},
        {"MandelFnFn", {"type=mandel(fn||fn)", "function=sqr/sin", "maxiter=100"}},
        {"MarksMandelPwr", {"type=marksmandelpwr", "function=sin", "maxiter=100"}},
        {"TimsError", {"type=tim's_error", "function=sin", "maxiter=100"}},
        {"Tetrate", {"type=tetrate", "maxiter=100"}},
        {"Phoenix", {"type=phoenix", "params=0.56667/0/-0.5", "maxiter=150"}},
    };
    for (const auto& [name, options] : types)
        for (const LoopCase& c : cases_by_test(name, options)) all.push_back(c);
    return all;
}

INSTANTIATE_TEST_SUITE_P(EveryTest, StandardLoopIdentity, ::testing::ValuesIn(every_test_cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// The steps with their own escape test, and a type whose step has no specialised loop.
INSTANTIATE_TEST_SUITE_P(
    OwnTest, StandardLoopIdentity,
    ::testing::Values(LoopCase{"LambdaFnSin", {"type=lambdafn", "function=sin", "params=1/0.4", "maxiter=150"}, true},
                      LoopCase{"LambdaFnExp", {"type=lambdafn", "function=exp", "params=0.379/0", "maxiter=150"}, true},
                      LoopCase{"LambdaFnSqr", {"type=lambdafn", "function=sqr", "params=1/0.4", "maxiter=150"}, true},
                      LoopCase{"MandelFnCosh", {"type=mandelfn", "function=cosh", "maxiter=150"}, true},
                      LoopCase{"Sierpinski", {"type=sierpinski", "maxiter=150"}, true},
                      LoopCase{"Magnet1M", {"type=magnet1m", "maxiter=150"}, true},
                      LoopCase{"Magnet2J", {"type=magnet2j", "params=1.5/0.3", "maxiter=150"}, true},
                      LoopCase{"Unity", {"type=unity", "maxiter=150"}, true},
                      LoopCase{"Circle", {"type=circle", "params=20000", "maxiter=150"}, true},
                      LoopCase{"VolterraLotka", {"type=volterra-lotka", "maxiter=150"}, true},
                      LoopCase{"EscherJulia", {"type=escher_julia", "maxiter=150"}, true},
                      LoopCase{"JuliaAttractor", JULIA_ATTRACTOR, true},
                      // Orbits longer than the poll interval poll inside the loop.
                      LoopCase{"MandelLongOrbits", {"type=mandel", "maxiter=5000", "periodicity=0"}, true},
                      LoopCase{"Mandel4LongOrbitsReal", {"type=mandel4", "maxiter=4100", "bailoutest=real"}, true},
                      LoopCase{"LambdaAttractor", LAMBDA_ATTRACTOR, true},
                      LoopCase{"Newton", {"type=newton", "params=4", "maxiter=100"}, true},
                      LoopCase{"NewtBasinStripes", {"type=newtbasin", "params=5/1", "maxiter=100"}, true},
                      LoopCase{"ComplexNewton", {"type=complexnewton", "params=3/0.2/1/0", "maxiter=100"}, true},
                      LoopCase{"ComplexBasin", {"type=complexbasin", "params=3/0.2/1/0", "maxiter=100"}, true},
                      LoopCase{"PhoenixDegree3", {"type=phoenix", "params=0.56667/0/3", "maxiter=150"}, true},
                      LoopCase{"PhoenixDegreeMinus4", {"type=phoenix", "params=0.56667/0/-4", "maxiter=150"}, true},
                      LoopCase{"MandPhoenixClx", {"type=mandphoenixclx", "params=0/0/0.2/0.1", "maxiter=150"}, true},
                      LoopCase{"PhoenixCplxDegree2", {"type=phoenixcplx", "params=0.2/0/0.3/0.1/2", "maxiter=150"}, true},
                      LoopCase{"HalleyTableOnly", {"type=halley", "maxiter=100"}, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Inside, outside and periodicity options that the specialised loops run themselves, and the
// distance estimator and bookkeeping modes for which they leave the pixel to the table loop.
std::vector<LoopCase> option_cases() {
    struct Option {
        const char* name;
        Words words;
        bool specialised;
    };
    const std::vector<Option> options = {
        {"InsideZmag", {"inside=zmag"}, true},
        {"InsidePeriod", {"inside=period"}, true},
        {"InsideAtan", {"inside=atan"}, true},
        {"InsideBof60", {"inside=bof60"}, false},
        {"InsideEpsilonCross", {"inside=epsiloncross"}, false},
        {"OutsideReal", {"outside=real"}, true},
        {"OutsideSumm", {"outside=summ"}, true},
        {"OutsideAtan", {"outside=atan"}, true},
        {"OutsideTdis", {"outside=tdis"}, false},
        {"NoPeriodicity", {"periodicity=0"}, true},
        {"TightPeriodicity", {"periodicity=6"}, true},
        {"ShowPeriod", {"periodicity=show"}, true},
        {"Potential", {"potential=255/500/300"}, true},
        {"Decomposition", {"decomp=16"}, true},
        {"Biomorph", {"biomorph=3"}, true},
        {"InitOrbit", {"initorbit=0.1/0.2"}, true},
        {"DistanceEstimator", {"distest=1"}, false},
    };
    std::vector<LoopCase> all;
    for (const Option& o : options) {
        for (const auto& [type, base] : {std::pair{"Mandel", MANDEL}, std::pair{"Julia", JULIA},
                                         std::pair{"LambdaManr", Words{"type=lambda", "maxiter=200", "bailoutest=manr"}}}) {
            Words w = base;
            w.insert(w.end(), o.words.begin(), o.words.end());
            all.push_back({std::string(o.name) + "_" + type, w, o.specialised});
        }
    }
    return all;
}

INSTANTIATE_TEST_SUITE_P(Options, StandardLoopIdentity, ::testing::ValuesIn(option_cases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
