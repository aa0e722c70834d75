// The fast routine's vector batches and its row form change nothing: the lane kernels give
// every orbit the scalar loop's count and last value, and whole images (every drawing mode,
// symmetric and not, the inside and outside modes that keep the fast routine, interrupted and
// resumed at several points) store the same colours, compute the same pixels and poll as
// often on SSE2 and AVX2 lanes and through the row form as with the routine called for every
// pixel.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "engine/debug_values.h"
#include "engine/fast_batch.h"
#include "engine/fast_lanes.h"
#include "engine/symmetry_codes.h"
#include "tests/engine/drawing_fixture.h"

namespace {

using namespace engine;
using drawing_test::render;
using drawing_test::Scene;

// The batches run on x86-64 only (SSE2 always, AVX2 where the processor has it).
constexpr bool have_sse2 =
#if defined(__x86_64__)
    true;
#else
    false;
#endif

bool have_avx2() {
#if defined(__x86_64__)
    return __builtin_cpu_supports("avx2");
#else
    return false;
#endif
}

// ---------------------------------------------------------------------------------------------
// The lane kernels against the scalar loop, orbit by orbit.

// The scalar loop as the fast routine runs it.
void scalar_orbit(double zx, double zy, double cx, double cy, int first, int maxit, double limit, int* iter,
                  double* fx, double* fy) {
    double x = zx, y = zy, x2 = x * x, y2 = y * y;
    int i = first;
    while (++i < maxit) {
        y = 2.0 * x * y + cy;
        x = x2 - y2 + cx;
        x2 = x * x;
        y2 = y * y;
        if (x2 + y2 > limit) break;
    }
    *iter = i, *fx = x, *fy = y;
}

bool same_value(double a, double b) { return (std::isnan(a) && std::isnan(b)) || std::memcmp(&a, &b, sizeof a) == 0; }

struct KernelCase {
    const char* name;
    std::vector<double> zx, zy, cx, cy;
    int first, maxit;
    double limit;
};

// Start values along a line through the set: counts from 1 to maxit side by side.
KernelCase line_case(const char* name, int count, int maxit) {
    KernelCase k{name, {}, {}, {}, {}, 0, maxit, 4};
    for (int i = 0; i < count; i++) {
        const double x = -2.2 + 3.0 * i / (count > 1 ? count - 1 : 1), y = 0.1 + 0.9 * std::sin(i * 0.37);
        k.zx.push_back(x), k.zy.push_back(y), k.cx.push_back(x), k.cy.push_back(y);
    }
    return k;
}

std::vector<KernelCase> kernel_cases() {
    const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
    std::vector<KernelCase> cases;
    cases.push_back(line_case("MixedCounts", 301, 500));
    cases.push_back(line_case("OnePixel", 1, 500));
    cases.push_back(line_case("FewerThanTheLanes", 7, 500));
    cases.push_back(line_case("NoPixel", 0, 500));
    cases.push_back(line_case("LimitOne", 40, 1));    // ends before any step
    cases.push_back(line_case("LimitTwo", 40, 2));    // one step
    KernelCase julia = line_case("JuliaFromMinusOne", 50, 300);
    julia.first = -1;
    for (double& v : julia.cx) v = -0.8;
    for (double& v : julia.cy) v = 0.156;
    cases.push_back(julia);
    KernelCase julia_zero = julia;
    julia_zero.name = "JuliaNoStep";
    julia_zero.maxit = 0;
    cases.push_back(julia_zero);
    // Every point escapes at its first step, empty lanes as well.
    KernelCase negative = line_case("LimitBelowZero", 13, 100);
    negative.limit = -1;
    cases.push_back(negative);
    // Nothing escapes: the values overflow to infinity and NaN on the way to maxit.
    KernelCase no_escape = line_case("LimitInfinite", 21, 2000);
    no_escape.limit = inf;
    cases.push_back(no_escape);
    cases.push_back(KernelCase{"Unusual",
                               {nan, inf, -inf, 1e200, 0, 1e-300, 0.25, -0.75},
                               {0, 0, 1, 1e200, nan, 0, 0, 0.1},
                               {nan, 0, 0, 1e200, 0, 1e-300, 0.25, -0.75},
                               {0, inf, 0, 0, 0, 0, 0, 0.1},
                               0, 700, 4});
    return cases;
}

class LaneKernel : public ::testing::TestWithParam<KernelCase> {};

void PrintTo(const KernelCase& k, std::ostream* os) { *os << k.name; }

TEST_P(LaneKernel, GivesTheScalarLoopsCountsAndValues) {
    const KernelCase& k = GetParam();
    const int n = (int)k.zx.size();
    struct Kernel {
        const char* name;
        void (*run)(const LaneRun&);
        bool available;
    };
    const auto one_lane = [](const LaneRun& r) { lane_loop<OneLane, 4>(r); };  // the stand-in elsewhere
    for (const Kernel& kernel : {Kernel{"sse2", run_lanes_sse2, true}, Kernel{"avx2", run_lanes_avx2, have_avx2()},
                                 Kernel{"one lane", one_lane, true}}) {
        if (!kernel.available) continue;
        std::vector<int> iters(n + 1, -12345);  // one cell beyond the run: must stay untouched
        std::vector<double> fx(n + 1, 0), fy(n + 1, 0);
        kernel.run(LaneRun{k.zx.data(), k.zy.data(), k.cx.data(), k.cy.data(), n, k.first, k.maxit, k.limit,
                           iters.data(), fx.data(), fy.data()});
        for (int i = 0; i < n; i++) {
            int iter;
            double x, y;
            scalar_orbit(k.zx[i], k.zy[i], k.cx[i], k.cy[i], k.first, k.maxit, k.limit, &iter, &x, &y);
            EXPECT_EQ(iters[i], iter) << kernel.name << " pixel " << i;
            EXPECT_TRUE(same_value(fx[i], x) && same_value(fy[i], y))
                << kernel.name << " pixel " << i << ": " << fx[i] << ", " << fy[i] << " instead of " << x << ", " << y;
        }
        EXPECT_EQ(iters[n], -12345) << kernel.name << " wrote beyond the run";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, LaneKernel, ::testing::ValuesIn(kernel_cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// Whole images: pixel by pixel, on SSE2 lanes and on AVX2 lanes.

struct ImageCase {
    std::string name;
    std::vector<std::string> options;
    char mode;
    int width, height;
    int forced;                    // forced symmetry, SYM_NOT_FORCED for the type's own
    int every, times;              // interruptions (0 times: none)
    bool ahead = true;             // the mode computes pixels ahead in batches
    bool rows = false;             // pixel by pixel, most pixels go through the row form
};

void PrintTo(const ImageCase& c, std::ostream* os) { *os << c.name; }

struct Drawn {
    drawing_test::Render render;
    int polls = 0;
    int raised = 0;
    long ahead = 0;                // pixels taken from batches
    long rows = 0;                 // pixels computed by the row form
};

Drawn draw(const ImageCase& c, int debug) {
    Scene s{c.options, c.mode};
    s.options.push_back("debugflag=" + std::to_string(debug));
    s.width = c.width, s.height = c.height;
    const int forced = c.forced;
    s.settings = [forced] {
        if (forced != SYM_NOT_FORCED) fractal_opts.forced_symmetry = forced;
        calc.fast_calls = 0;  // the fast routine's poll count starts afresh for each image
        calc.pixels_ahead = 0;
        // The main thread's own batches (the workers' are compared in thread_identity_test).
        run_opts.threads = 1;
    };
    Drawn d;
    const long rows_before = pixels_from_rows();
    d.render = render(s, c.every, c.times);
    d.rows = pixels_from_rows() - rows_before;
    d.polls = drawing_test::Interrupter::polls;
    d.raised = drawing_test::Interrupter::raised;
    d.ahead = calc.pixels_ahead;
    return d;
}

class FastBatchImage : public ::testing::TestWithParam<ImageCase> {};

TEST_P(FastBatchImage, DrawsThePixelByPixelImage) {
    const ImageCase& c = GetParam();
    // The reference: the routine called once for every pixel.
    const Drawn one_by_one = draw(c, DEBUG_FAST_PIXEL_CALLS);
    ASSERT_EQ(loop.calc_state, CALC_COMPLETE);
    EXPECT_EQ(one_by_one.raised, c.times) << "the interruptions did not all happen";
    EXPECT_EQ(one_by_one.ahead, 0) << "pixel by pixel, nothing is computed ahead";
    EXPECT_EQ(one_by_one.rows, 0) << "the routine called for every pixel runs no rows";
    struct Way {
        const char* name;
        int debug;
        FastLanes lanes;
    };
    for (const Way& w : {Way{"row form", DEBUG_FAST_SCALAR, LANES_SCALAR}, Way{"sse2", DEBUG_FAST_SSE2, LANES_SSE2},
                         Way{"avx2", 0, LANES_AVX2}}) {
        if ((w.lanes == LANES_AVX2 && !have_avx2()) || (w.lanes == LANES_SSE2 && !have_sse2)) continue;
        const Drawn got = draw(c, w.debug);
        EXPECT_EQ(fast_lanes(), w.lanes) << w.name;
        EXPECT_EQ(loop.calc_state, CALC_COMPLETE) << w.name;
        EXPECT_EQ(drawing_test::count_differences(got.render.cells, one_by_one.render.cells), 0) << w.name;
        EXPECT_EQ(got.render.computed, one_by_one.render.computed) << w.name << ": pixels computed";
        EXPECT_EQ(got.polls, one_by_one.polls) << w.name << ": polls";
        EXPECT_EQ(got.render.runs, one_by_one.render.runs) << w.name << ": resumptions";
        // The comparison means something only where the rows or batches ran: most pixels came
        // from them.
        if (w.lanes == LANES_SCALAR) {
            EXPECT_EQ(got.ahead, 0) << w.name << ": pixels from batches";
            if (c.rows) {
                EXPECT_GT(got.rows, got.render.computed / 2) << w.name << ": pixels from rows";
            }
        } else {
            EXPECT_EQ(got.rows, 0) << w.name << ": pixels from rows";
            if (c.ahead)
                EXPECT_GT(got.ahead, got.render.computed / 2) << w.name << ": pixels from batches";
            else
                EXPECT_EQ(got.ahead, 0) << w.name << ": pixels from batches";
        }
    }
}

const std::vector<std::string> MANDEL = {"maxiter=300"};
const std::vector<std::string> EDGE = {"corners=-0.78/-0.72/0.08/0.125", "maxiter=600"};
const std::vector<std::string> JULIA = {"type=julia", "params=-0.8/0.156", "maxiter=400"};
constexpr int OWN = SYM_NOT_FORCED;

std::vector<ImageCase> image_cases() {
    std::vector<ImageCase> cases = {
        // Every drawing mode, on the x-axis symmetric view and on one without symmetry.
        {"Mode1", MANDEL, '1', 120, 90, OWN, 1, 0},
        {"Mode1Edge", EDGE, '1', 121, 89, OWN, 1, 0, true, true},
        {"Mode2", MANDEL, '2', 120, 90, OWN, 1, 0},
        {"Mode2EdgeOdd", EDGE, '2', 123, 91, OWN, 1, 0, true, true},
        {"Mode3", EDGE, '3', 160, 120, OWN, 1, 0, true, true},
        {"Guess", MANDEL, 'g', 200, 150, OWN, 1, 0},
        {"GuessEdge", EDGE, 'g', 201, 149, OWN, 1, 0},
        {"GuessNoSymmetry", MANDEL, 'g', 200, 150, NOSYM, 1, 0},
        {"Boundary", EDGE, 'b', 120, 90, OWN, 1, 0, false},
        {"Tesseral", EDGE, 't', 120, 90, OWN, 1, 0, false},
        {"Diffusion", EDGE, 'd', 96, 72, OWN, 1, 0, false},
        {"BlindsH", MANDEL, 'h', 96, 72, OWN, 1, 0, false},
        {"BlindsV", EDGE, 'v', 96, 72, OWN, 1, 0, false},
        {"Sync", MANDEL, 's', 96, 72, OWN, 1, 0, false},
        // Other symmetries: origin (julia), forced y axis and both axes, pi.
        {"JuliaOrigin2", JULIA, '2', 120, 90, OWN, 1, 0},
        {"JuliaOriginGuess", JULIA, 'g', 160, 120, OWN, 1, 0},
        {"ForcedYAxisGuess", {"corners=-2/2/-1.5/1.5", "maxiter=150"}, 'g', 130, 97, YAXIS, 1, 0},
        {"ForcedXYAxis1", {"corners=-2/2/-1.5/1.5", "maxiter=150"}, '1', 130, 97, XYAXIS, 1, 0},
        // Inside and outside modes that keep the fast routine, a colour table, inversion,
        // the perturbation parameters, potential (which computes pixel by pixel).
        {"InsideZeroOutsideReal", {"maxiter=300", "inside=0", "outside=real"}, 'g', 120, 90, OWN, 1, 0},
        {"InsideColourOutsideImag", {"maxiter=300", "inside=7", "outside=imag"}, '1', 120, 90, OWN, 1, 0},
        {"OutsideMult", {"maxiter=300", "outside=mult"}, '2', 120, 90, NOSYM, 1, 0},
        {"OutsideSumm", {"maxiter=300", "outside=summ"}, 'g', 120, 90, OWN, 1, 0},
        {"OutsideAtan", JULIA, '1', 96, 72, OWN, 1, 0},
        {"OutsideColour", {"maxiter=300", "outside=5", "inside=maxiter"}, 'g', 120, 90, OWN, 1, 0},
        {"ManyColoursWrap", {"maxiter=2000"}, '1', 96, 72, OWN, 1, 0},
        {"LogMap", {"maxiter=500", "logmap=yes"}, '2', 120, 90, OWN, 1, 0},
        {"Inversion", {"maxiter=200", "invert=1/0/0"}, 'g', 120, 90, OWN, 1, 0},
        {"Perturbed", {"maxiter=300", "params=0.05/0.02"}, '1', 120, 90, OWN, 1, 0, true, true},
        {"Potential", {"maxiter=300", "potential=255/820/0"}, 'g', 120, 90, OWN, 1, 0, false},
        // Orbits long enough to poll part-way (every 65536 iterations) go pixel by pixel, and
        // interruptions part-way through them fall where they fell.
        {"LongOrbits", {"maxiter=140000", "corners=0.2/0.6/-0.15/0.15"}, '1', 50, 50, OWN, 1, 0, false},
        {"LongOrbitsInterrupted", {"maxiter=140000", "corners=0.2/0.6/-0.15/0.15"}, '1', 50, 50, OWN, 7, 4, false},
        {"LongOrbitsGuess", {"maxiter=70000", "corners=0.2/0.6/-0.15/0.15"}, 'g', 64, 50, OWN, 5, 3, false},
        {"BoundaryOutsideReal", {"corners=-0.78/-0.72/0.08/0.125", "maxiter=600", "outside=real"}, 'b', 120, 90,
         OWN, 1, 0, false},
        // The row form's own cases (modes 1 and 2 on the plain plotter): julia, counts beyond
        // the colours, the inside colour 0 (each inside pixel coloured by the routine's other
        // end) and the limit as the inside colour, interrupted part-way.
        {"RowsJulia", JULIA, '1', 121, 90, NOSYM, 1, 0, true, true},
        {"RowsManyColoursWrap", {"corners=-0.78/-0.72/0.08/0.125", "maxiter=2000"}, '2', 120, 90, OWN, 1, 0, true,
         true},
        {"RowsInsideZero", {"corners=-0.78/-0.72/0.08/0.125", "maxiter=600", "inside=0"}, '1', 200, 150, OWN, 3, 4,
         true, true},
        {"RowsInsideMaxiter", {"corners=-0.78/-0.72/0.08/0.125", "maxiter=700", "inside=maxiter"}, '2', 200, 150, OWN,
         5, 3, true, true},
    };
    // Interrupted and resumed: the fast routine polls every 1000 pixels, so these images of
    // 30000 to 40000 pixels are stopped early, late and often, in the modes that batch.
    for (char mode : {'1', '2', 'g', '3'}) {
        const std::string m(1, mode);
        for (auto [every, times] : {std::pair{1, 3}, std::pair{4, 5}, std::pair{13, 2}, std::pair{2, 14}}) {
            cases.push_back({"Interrupted" + m + "Every" + std::to_string(every) + "Times" + std::to_string(times), EDGE,
                             mode, 200, 150, OWN, every, times, true, mode != 'g'});
        }
    }
    cases.push_back({"InterruptedJuliaGuess", JULIA, 'g', 200, 160, OWN, 3, 4});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Scenes, FastBatchImage, ::testing::ValuesIn(image_cases()),
                         [](const auto& info) { return info.param.name; });

// ---------------------------------------------------------------------------------------------
// The orbit display switched on and off by polls part-way through the rows: the row form
// leaves the rest of a row to the routine pixel by pixel (which shows the orbits) and takes
// the rows up again once the display is off; the image, the polls and the pixels computed are
// those of the routine called for every pixel.

struct Switched {
    std::vector<uint16_t> cells;
    long computed = 0, rows = 0;
    int polls = 0;
    int puts = 0;                  // the writes since the last refresh test: orbit points count
};

Switched draw_switching_orbits(char mode, int debug) {
    static const int toggles[] = {3, 7, 12, 13, 0};
    drawing_test::Scene scene{{"corners=-0.78/-0.72/0.08/0.125", "maxiter=600", "debugflag=" + std::to_string(debug)},
                              mode, [] { run_opts.threads = 1; }, 203, 150};  // polls fall part-way through rows
    const long rows_before = pixels_from_rows();
    const drawing_test::Render r = drawing_test::render_toggling_orbits(scene, toggles);
    Switched s;
    s.cells = r.cells;
    s.computed = r.computed;
    s.rows = pixels_from_rows() - rows_before;
    s.polls = drawing_test::OrbitToggles::polls;
    s.puts = image.put_count;
    return s;
}

TEST(FastRowForm, OrbitDisplaySwitchedPartWayKeepsTheImage) {
    for (char mode : {'1', '2'}) {
        const Switched one_by_one = draw_switching_orbits(mode, DEBUG_FAST_PIXEL_CALLS);
        EXPECT_GT(one_by_one.polls, 13) << "the orbit display was not switched four times";
        const Switched rows = draw_switching_orbits(mode, DEBUG_FAST_SCALAR);
        EXPECT_TRUE(rows.cells == one_by_one.cells) << "mode " << mode;
        EXPECT_EQ(rows.computed, one_by_one.computed) << "mode " << mode;
        EXPECT_EQ(rows.polls, one_by_one.polls) << "mode " << mode;
        EXPECT_EQ(rows.puts, one_by_one.puts) << "mode " << mode << ": not the same orbits shown";
        // Rows before the first switch and after the last.
        EXPECT_GT(rows.rows, rows.computed / 2) << "mode " << mode;
        EXPECT_LT(rows.rows, rows.computed) << "mode " << mode << ": no pixel showed its orbit";
    }
}

}  // namespace
