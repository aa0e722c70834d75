// The per-pixel loop of perturbation against orbits computed independently with MPFR: every
// count it accepts is the true one (within a few iterations), and what it cannot follow it
// reports as a glitch, which a reference at the pixel itself then settles.
#include <gtest/gtest.h>

#include <complex>
#include <cstdlib>
#include <ostream>
#include <string>

#include "engine/perturbation.h"
#include "tests/support/deep_points.h"
#include "tests/support/mpfr_orbits.h"

namespace {

using namespace engine;
using test_support::DeepWindow;
using test_support::MpGrid;
using namespace test_support;  // the deep points

constexpr int COLS = 800, ROWS = 600;

struct OrbitCase {
    DeepWindow window;
    bool long_double;
};

// A reference orbit of pixel (col, row) as the engine keeps it.
struct TestReference {
    std::vector<Complex> z;
    std::vector<double> glitch;
    ReferenceOrbit ref;
    TestReference(const DeepWindow& w, const MpGrid& g, int col, int row) {
        test_support::mpfr_orbit(w, g, col, row, &z);
        for (const Complex& v : z) glitch.push_back(GLITCH_RATIO_SQ * magnitude_sq(v));
        ref.z = z.data(), ref.glitch_sq = glitch.data();
        ref.capacity = ref.length = (int)z.size();
        ref.col = col, ref.row = row;
    }
};

// Failures name the window rather than dump its bytes.
void PrintTo(const OrbitCase& c, std::ostream* os) { *os << c.window.name; }

PerturbationOrbitForm form_of(const OrbitCase& oc) {
    PerturbationOrbitForm f;
    f.julia = oc.window.julia;
    f.power = oc.window.power;
    f.first_iter = oc.window.julia && oc.window.power == 2 ? -1 : 0;
    f.maxit = oc.window.maxit;
    f.escape_limit = 4;
    f.long_double = oc.long_double;
    return f;
}

PixelDelta delta(const MpGrid& g, const ReferenceOrbit& r, int col, int row) {
    const long double step = mpfr_get_ld(g.delxx.v, MPFR_RNDN);
    const long double dx = (col - r.col) * step, dy = -(row - r.row) * step;
    return {dx, dy, dx, dy};
}

class PerturbedOrbit : public ::testing::TestWithParam<OrbitCase> {};

TEST_P(PerturbedOrbit, AcceptedCountsAreTheTrueOnes) {
    const OrbitCase& oc = GetParam();
    const DeepWindow& w = oc.window;
    const MpGrid grid(w, COLS, ROWS, test_support::bits_for_width(w.width));
    const TestReference centre(w, grid, COLS / 2, ROWS / 2);
    const PerturbationOrbitForm f = form_of(oc);

    int sampled = 0, differ = 0, worst = 0, glitched = 0, escaped = 0;
    std::srand(19);
    for (int i = 0; i < 240; i++) {
        // A lattice over the whole image and pixels at random, the corners included.
        const int col = i < 192 ? (i % 16) * (COLS - 1) / 15 : std::rand() % COLS;
        const int row = i < 192 ? (i / 16) * (ROWS - 1) / 11 : std::rand() % ROWS;
        const int truth = test_support::mpfr_orbit(w, grid, col, row, nullptr);
        Complex z{};
        int got = perturbed_orbit(f, centre.ref, delta(grid, centre.ref, col, row), &z);
        if (got == PERTURB_GLITCH) {
            glitched++;
            const TestReference own(w, grid, col, row);
            got = perturbed_orbit(f, own.ref, delta(grid, own.ref, col, row), &z);
            ASSERT_NE(got, PERTURB_GLITCH) << "a pixel's own reference glitched at " << col << "," << row;
        }
        sampled++;
        if (truth < w.maxit) escaped++;
        if (got != truth) {
            differ++;
            worst = std::max(worst, std::abs(got - truth));
        }
        if (got < w.maxit && got == truth) {
            EXPECT_GT(magnitude_sq(z), 4.0) << col << "," << row;
        }
    }
    // Escaped pixels are most of the sample: the window is not one flat colour.
    EXPECT_GT(escaped, sampled / 4) << w.name;
    // At most one pixel in a thousand may differ, and none by more than a few iterations.
    EXPECT_LE(differ * 1000, sampled) << w.name << ": " << differ << " of " << sampled << " differ";
    EXPECT_LE(worst, 3) << w.name;
    RecordProperty("glitched", glitched);
}

INSTANTIATE_TEST_SUITE_P(
    DeepWindows, PerturbedOrbit,
    ::testing::Values(
        OrbitCase{{"Seahorse1e20", SEAHORSE_X, SEAHORSE_Y, "1e-20", 5000}, false},
        OrbitCase{{"Spiral1e30", SEAHORSE_X, SEAHORSE_Y, "1e-30", 5000}, false},
        OrbitCase{{"BesideI1e50", "0.00000000000000000000000000000000000000000000000000037",
                   "1.00000000000000000000000000000000000000000000000000061", "1e-50", 5000},
                  false},
        OrbitCase{{"BesideI1e100",
                   "0.00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000037",
                   "1.00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000061",
                   "1e-100", 5000},
                  false},
        OrbitCase{{"Minibrot31", NUCLEUS31_X, NUCLEUS31_Y, "4e-22", 5000}, false},
        OrbitCase{{"LongDouble1e320", "0.37e-320", "1.00000000000000000000000000000000000000000000000000000000000000000"
                   "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
                   "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
                   "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
                   "000000000000000000061",
                   "1e-320", 5000},
                  true},
        OrbitCase{{"JuliaOfI1e40", "0.00000000000000000000000000000000000000000041", "1.00000000000000000000000000000000000000000023",
                   "1e-40", 5000, true, "0", "1"},
                  false},
        OrbitCase{{"Cubic1e25", CUBIC_X, CUBIC_Y, "1e-25", 3000, false, "0", "0", 3}, false},
        OrbitCase{{"CubicLongDouble1e25", CUBIC_X, CUBIC_Y, "1e-25", 3000, false, "0", "0", 3}, true}),
    [](const ::testing::TestParamInfo<OrbitCase>& info) { return std::string(info.param.window.name); });

// The glitch test on shallow orbits that doubles follow exactly: c = -1 + e has Z_2 = e^2 - e,
// so a pixel c = -1 + e' passes |z_2| ~ |e'| and is glitched when that is far below |e|.
struct GlitchCase {
    const char* name;
    double ref_c, pixel_c;
    bool glitched;
};

std::vector<Complex> plain_orbit(double c, int maxit) {
    std::vector<Complex> z{{c, 0}};
    for (int n = 0; n < maxit && z.back().x * z.back().x <= 4; n++) z.push_back({z.back().x * z.back().x + c, 0});
    return z;
}

class GlitchTest : public ::testing::TestWithParam<GlitchCase> {};

TEST_P(GlitchTest, ReportsWhatTheDifferenceCannotCarry) {
    const GlitchCase& gc = GetParam();
    std::vector<Complex> z = plain_orbit(gc.ref_c, 100);
    std::vector<double> glitch;
    for (const Complex& v : z) glitch.push_back(GLITCH_RATIO_SQ * magnitude_sq(v));
    ReferenceOrbit ref;
    ref.z = z.data(), ref.glitch_sq = glitch.data(), ref.capacity = ref.length = (int)z.size();
    PerturbationOrbitForm f;
    f.maxit = 100;
    const long double d = (long double)gc.pixel_c - gc.ref_c;
    Complex last{};
    const int got = perturbed_orbit(f, ref, {d, 0, d, 0}, &last);
    if (gc.glitched) {
        EXPECT_EQ(got, PERTURB_GLITCH);
    } else {
        EXPECT_EQ(got, (int)plain_orbit(gc.pixel_c, 100).size() - 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GlitchTest,
    ::testing::Values(GlitchCase{"PassesFarNearerZero", -1 + 1e-3, -1 + 1e-9, true},
                      GlitchCase{"PassesALittleNearer", -1 + 1e-3, -1 + 1e-4, false},
                      GlitchCase{"TheReferenceItself", -1 + 1e-3, -1 + 1e-3, false},
                      GlitchCase{"OutlivesItsReference", 0.3, 0.25, true},
                      GlitchCase{"EscapesBeforeItsReference", 0.25, 0.3, false}),
    [](const ::testing::TestParamInfo<GlitchCase>& info) { return std::string(info.param.name); });

// Periodicity checking against a reference on an exact cycle (c = -1: 0, -1, 0, -1, ...): a
// pixel inside the period-2 bulb is caught, one outside it keeps its escape count.
struct CycleCase {
    const char* name;
    double pixel_x, pixel_y;
};

int plain_count(std::complex<double> c, int maxit) {
    std::complex<double> z = c;
    for (int n = 1; n < maxit; n++) {
        z = z * z + c;
        if (std::norm(z) > 4) return n;
    }
    return maxit;
}

class PeriodicityTest : public ::testing::TestWithParam<CycleCase> {};

TEST_P(PeriodicityTest, CatchesOnlyPixelsOnACycle) {
    const CycleCase& cc = GetParam();
    constexpr int maxit = 100000;
    std::vector<Complex> z{{-1, 0}};
    while ((int)z.size() <= maxit) z.push_back({z.back().x * z.back().x - z.back().y * z.back().y - 1, 0});
    std::vector<double> glitch(z.size(), 0.0);
    ReferenceOrbit ref;
    ref.z = z.data(), ref.glitch_sq = glitch.data(), ref.capacity = ref.length = (int)z.size();
    ref.cycles = true;
    PerturbationOrbitForm f;
    f.maxit = maxit;
    f.period_tolerance = 1e-9;
    const long double dx = cc.pixel_x + 1, dy = cc.pixel_y;
    Complex last{};
    EXPECT_EQ(perturbed_orbit(f, ref, {dx, dy, dx, dy}, &last), plain_count({cc.pixel_x, cc.pixel_y}, maxit));
}

INSTANTIATE_TEST_SUITE_P(Cases, PeriodicityTest,
                         ::testing::Values(CycleCase{"InsideTheBulb", -1.1, 0.05}, CycleCase{"OutsideTheBulb", -1, 0.3},
                                           CycleCase{"JustOutsideTheBulb", -1.25, 0.0001}),
                         [](const ::testing::TestParamInfo<CycleCase>& info) { return std::string(info.param.name); });

}  // namespace
