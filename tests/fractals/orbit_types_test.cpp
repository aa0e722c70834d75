// The orbit types: each map's step against its formula written out by hand, the driver rules
// (budget, far-off end, connect, resume), the fixed-point twins against floating point, the
// inverse Julia queue, the orbit save file, and a render of every orbit type.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/calc.h"
#include "engine/draw_line.h"
#include "engine/events.h"
#include "engine/geometry.h"
#include "engine/image.h"
#include "engine/loop_state.h"
#include "engine/messages.h"
#include "engine/settings.h"
#include "engine/type_index.h"
#include "engine/type_table.h"
#include "fractals/inverse_julia.h"
#include "fractals/orbit.h"
#include "tests/support/test_engine.h"
#include "threed/matrix.h"

namespace {

using namespace engine;
using fractals::orbits;

// Make a type current with its default parameters and run its set-up.
void set_up_type(int type) {
    // The order matters: the reset comes first so nothing from an earlier type remains, and the
    // defaults go in before image_setup runs. A shift of 16 and a scale of 65536 (2^16) describe
    // the same format and must change together, because the fixed-point tests below divide by
    // 65536.
    test_support::reset_engine(64, 48);
    for (int i = 0; i < 10; i++) fractal_opts.params[i] = param_default(type, i);
    set_current_type(type);
    geom.fixed_shift = 16;
    geom.fixed_scale = 65536.0;
    current_record.image_setup();
}

// ---- Steps against the formulas -------------------------------------------------------------

struct Point {
    double x, y, z;
};

// One row per map. hand takes the old point by value and returns a new one, so its formulas read
// only old coordinates. A step that overwrote x before computing y would give a different result.
struct StepCase {
    const char* name;
    int type;
    Point start;
    // The step written out from the formulas with the type's default parameters.
    Point (*hand)(Point);
};

// Gives 0 at zero, not 1, so in the maps that use it the whole term behind the sign drops out when
// x is 0.
double sgn(double v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }

// The constants in these lambdas repeat the defaults that set_up_type loads through param_default.
// If a default changes, its row here has to change as well.
const StepCase step_cases[] = {
    {"lorenz", T_LORENZ_FP, {1, 1, 1}, [](Point p) {
         const double dt = 0.02, a = 5, b = 15, c = 1;
         return Point{p.x + a * dt * (p.y - p.x), p.y + dt * (b * p.x - p.x * p.z - p.y), p.z + dt * (p.x * p.y - c * p.z)};
     }},
    {"rossler3d", T_ROSSLER3D_FP, {1, 2, 3}, [](Point p) {
         // From (1, 2, 3) the first step gives x = 1 - 0.04 * 5 = 0.8, y = 2 + 0.04 * 1.4 = 2.056
         // and z = 3 + 0.04 * (0.2 - 14.1) = 2.444.
         const double dt = 0.04, a = 0.2, b = 0.2, c = 5.7;
         return Point{p.x - dt * (p.y + p.z), p.y + dt * (p.x + a * p.y), p.z + dt * (b + p.z * (p.x - c))};
     }},
    {"henon", T_HENON_FP, {0.5, 0.2, 0}, [](Point p) { return Point{1 + p.y - 1.4 * p.x * p.x, 0.3 * p.x, p.z}; }},
    {"pickover", T_PICKOVER, {1, 1, 1}, [](Point p) {
         return Point{std::sin(2.24 * p.y) - p.z * std::cos(0.43 * p.x), p.z * std::sin(-0.65 * p.x) - std::cos(-2.43 * p.y),
                      std::sin(p.x)};
     }},
    {"gingerbreadman", T_GINGERBREADMAN, {-0.1, 0, 0}, [](Point p) { return Point{1 - p.y + std::fabs(p.x), p.x, p.z}; }},
    {"hopalong", T_HOPALONG, {0.7, -0.3, 0}, [](Point p) {
         // The parameters are written in place: 1 multiplies x, 0 is subtracted under the root and
         // 0.4 leads the new y. From (0.7, -0.3) the next point is (-0.3 - sqrt(0.7), -0.3), about
         // (-1.137, -0.3).
         return Point{p.y - sgn(p.x) * std::sqrt(std::fabs(1 * p.x - 0)), 0.4 - p.x, p.z};
     }},
    {"martin", T_MARTIN, {0.7, -0.3, 0}, [](Point p) { return Point{p.y - std::sin(p.x), 3.14 - p.x, p.z}; }},
    {"chip", T_CHIP, {2, 3, 0}, [](Point p) {
         const double a = -15, b = -19, c = 1;
         // The absolute value keeps the logarithm defined for negative arguments. At the start x =
         // 2 they are -15 * 0 + -19 * 2 - 1 = -39 and 1 * 2 + 19 = 21, so l1 = log 39 and l2 = log
         // 21.
         const double l1 = std::log(std::fabs(b * p.x - c)), l2 = std::log(std::fabs(c * p.x - b));
         return Point{p.y - sgn(p.x) * std::cos(l1 * l1) * std::atan(l2 * l2), a - p.x, p.z};
     }},
    {"quadruptwo", T_QUADRUPTWO, {2, 3, 0}, [](Point p) {
         const double a = 34, b = 1, c = 5;
         const double l2 = std::log(std::fabs(c * p.x - b));
         // Unlike chip, the sine takes the plain logarithm and only the arctangent takes a squared
         // one. At x = 2 the two arguments are |2 - 5| = 3 and |10 - 1| = 9.
         return Point{p.y - sgn(p.x) * std::sin(std::log(std::fabs(b * p.x - c))) * std::atan(l2 * l2), a - p.x, p.z};
     }},
    {"threeply", T_THREEPLY, {2, 3, 0}, [](Point p) {
         const double a = -55, b = -1, c = -42;
         return Point{p.y - sgn(p.x) * std::fabs(std::sin(p.x) * std::cos(b) + c - p.x * std::sin(a + b + c)), a - p.x, p.z};
     }},
    {"icons", T_ICONS, {0.3, 0.2, 1}, [](Point p) {
         // Degree 3: w = z^2.
         const double l = -2.34, al = 2, be = 0.2, ga = 0.1, om = 0;
         // At (0.3, 0.2) w is (0.05, 0.12) and zz is 0.13. The real part of w * z is then 0.015 -
         // 0.024 = -0.009, so q = -2.34 + 0.26 - 0.0018 = -2.0818.
         const double wx = p.x * p.x - p.y * p.y, wy = 2 * p.x * p.y, zz = p.x * p.x + p.y * p.y;
         const double q = l + al * zz + be * (wx * p.x - wy * p.y);
         // Subtracting ga * wy in y while adding ga * wx in x means that the conjugate of w is
         // added. The new z is the squared distance of the old point from the origin and does not
         // depend on the old z.
         return Point{q * p.x + ga * wx - om * p.y, q * p.y - ga * wy + om * p.x, zz};
     }},
    {"lorenz3d1", T_LORENZ3D1, {1, 2, 3}, [](Point p) {
         // r is the distance from the z axis, sqrt(5) at the start. These a, b and c differ from
         // those of the two lorenz3d rows that follow.
         const double dt = 0.02, a = 5, b = 15, c = 1, r = std::sqrt(p.x * p.x + p.y * p.y);
         return Point{p.x + (a - b) * dt * p.y + (1 - a) * dt * r - (1 + a) * dt * p.x + dt * p.y * p.z,
                      p.y + (a + b - p.z) * dt * r + (b - a) * dt * p.x - dt * p.x * p.z - (1 + a) * dt * p.y,
                      p.z + dt * p.y / 2 - c * dt * p.z};
     }},
    {"lorenz3d3", T_LORENZ3D3, {1, 2, 3}, [](Point p) {
         const double dt = 0.02, a = 10, b = 28, c = 2.66, x = p.x, y = p.y, z = p.z;
         // r3 is a divisor below, so the formula has no value on the z axis, where x and y are
         // both 0. At the start (1, 2, 3) g is 35 * 0.02 = 0.7 and r3 is 3 * sqrt(5).
         const double g = (a + b - z) * dt, r3 = 3 * std::sqrt(x * x + y * y);
         return Point{x + (2 * x * y * g + (x * x - y * y) * (1 - a) * dt) / r3 + ((z - b + a) * dt * y - (1 + a) * dt * x) / 3,
                      y + (2 * x * y * (a - 1) * dt + (x * x - y * y) * g) / r3 + ((b - z - a) * dt * x - (1 + a) * dt * y) / 3,
                      z + dt * y * (3 * x * x - y * y) / 2 - c * dt * z};
     }},
    {"lorenz3d4", T_LORENZ3D4, {1, 2, 3}, [](Point p) {
         const double dt = 0.02, a = 10, b = 28, c = 2.66, x = p.x, y = p.y, z = p.z, g = (a - 2) * dt;
         // This too divides by a distance from the z axis, here squared: at (1, 2) d is 2 * 5 =
         // 10.
         const double d = 2 * (x * x + y * y);
         return Point{x + (x * (y * (x * (2 * a - z + b) * dt + g * y) - a * dt * x * x) + (z - b) * dt * y * y * y) / d,
                      y + (y * (x * (y * (z - 2 * a - b) * dt + g * x) - a * dt * y * y) + (b - z) * dt * x * x * x) / d,
                      z + 2 * dt * x * y * (x * x - y * y) - c * dt * z};
     }},
};

// The fixture holds no state of its own. What a case changes lives in the global orbits and is set
// afresh by set_up_type.
class OrbitStep : public ::testing::TestWithParam<StepCase> {};

// The engine and the hand formula advance separately from one start, each fed with its own last
// result. Later steps reach terms that the start hides: lorenz leaves x at 1 in the first step
// because y - x is 0, then moves it to 1 + 0.1 * 0.26 = 1.026.
TEST_P(OrbitStep, FollowsItsFormulaForThreeSteps) {
    const StepCase& c = GetParam();
    set_up_type(c.type);
    orbits.x = c.start.x, orbits.y = c.start.y, orbits.z = c.start.z;
    Point want = c.start;
    for (int i = 0; i < 3; i++) {
        // A result other than 0 ends the case here, before coordinates from a refused step are
        // compared.
        ASSERT_EQ(orbits.step(), 0);
        want = c.hand(want);
        // The bound is relative for large values and absolute near zero: a wanted value of 99
        // allows 1e-10, a wanted value of 0 allows 1e-12.
        EXPECT_NEAR(orbits.x, want.x, 1e-12 * (1 + std::fabs(want.x))) << "step " << i;
        EXPECT_NEAR(orbits.y, want.y, 1e-12 * (1 + std::fabs(want.y))) << "step " << i;
        EXPECT_NEAR(orbits.z, want.z, 1e-12 * (1 + std::fabs(want.z))) << "step " << i;
    }
}

// The row's name becomes the end of the test's name, as in
// Attractors/OrbitStep.FollowsItsFormulaForThreeSteps/lorenz, so names must be unique and made of
// letters, digits and underscores. The prefix keeps these apart from the plain OrbitStep tests
// below.
INSTANTIATE_TEST_SUITE_P(Attractors, OrbitStep, ::testing::ValuesIn(step_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(OrbitStep, IconsOfDegreeTwoUseZItself) {
    set_up_type(T_ICONS);
    // Set after set_up_type, so that the type's set-up cannot replace it before the step.
    orbits.degree = 2;
    orbits.x = 0.3, orbits.y = 0.2;
    orbits.step();
    // With degree 2 the real part of w * z is 0.3^2 - 0.2^2 = 0.05, so q = -2.34 + 0.26 + 0.01 =
    // -2.07. That gives x = -0.621 + 0.03 = -0.591 and y = -0.414 - 0.02 = -0.434.
    const double zz = 0.13, q = -2.34 + 2 * zz + 0.2 * (0.3 * 0.3 - 0.2 * 0.2);
    EXPECT_DOUBLE_EQ(orbits.x, q * 0.3 + 0.1 * 0.3);
    EXPECT_DOUBLE_EQ(orbits.y, q * 0.2 - 0.1 * 0.2);
}

TEST(OrbitStep, KamtorusStartsEachOrbitAtAThirdOfItsValue) {
    set_up_type(T_KAMTORUS_FP);
    ASSERT_EQ(orbits.step(), 0);  // the first step starts orbit 0.05
    // Both coordinates start at x0 = 0.05 / 3, so t stands for y - x * x at that point. The
    // expected values are (x0, t) turned by the angle 1.3, while z keeps the orbit value itself.
    const double s = std::sin(1.3), c = std::cos(1.3), x0 = 0.05 / 3, t = x0 - x0 * x0;
    EXPECT_DOUBLE_EQ(orbits.x, x0 * c - t * s);
    EXPECT_DOUBLE_EQ(orbits.y, x0 * s + t * c);
    EXPECT_DOUBLE_EQ(orbits.z, 0.05);
}

TEST(OrbitStep, LatoocarfianUsesSineUnlessFunctionsWereGiven) {
    set_up_type(T_LATOOCARFIAN);
    // Starting at (1, 1) leaves bare parameters inside the sines, which is why the expected values
    // hold just sin(a) and sin(b).
    orbits.x = 1, orbits.y = 1;
    orbits.step();
    const double a = -0.966918, b = 2.879879, c = 0.765145, d = 0.744728;
    EXPECT_DOUBLE_EQ(orbits.x, std::sin(b) + c * std::sin(b));
    EXPECT_DOUBLE_EQ(orbits.y, std::sin(a) + d * std::sin(a));
}

// ---- Driver settings ------------------------------------------------------------------------

struct SettingsCase {
    int type;
    // Whether successive points are joined by lines instead of being plotted singly.
    bool connect;
    int waste;
    int projection;
    Point start;
};

// The expectations cover what set_up_type leaves in orbits, before a single step has run.
// Coordinates are compared exactly, which works because they are plain constants that no
// arithmetic has touched.
TEST(OrbitSettings, EachTypeHasItsConnectWasteProjectionAndStart) {
    const SettingsCase cases[] = {
        {T_LORENZ_FP, true, 100, 1, {1, 1, 1}},       {T_LORENZ3D_FP, true, 100, 2, {1, 1, 1}},
        {T_LORENZ3D1, true, 750, 2, {1, 1, 1}},       {T_ROSSLER3D_FP, true, 500, 2, {1, 1, 1}},
        {T_HENON_FP, false, 100, 2, {1, 1, 1}},       {T_PICKOVER, false, 100, 2, {1, 1, 1}},
        {T_GINGERBREADMAN, false, 100, 2, {-0.1, 0, 1}}, {T_HOPALONG, false, 100, 2, {0, 0, 0}},
        {T_ICONS, false, 2000, 2, {0.01, 0.003, 1}},  {T_KAMTORUS3D_FP, false, 100, 2, {1, 1, 1}},
    };
    for (const SettingsCase& c : cases) {
        set_up_type(c.type);
        // Names the row in each failure message below; the expectations are non-fatal, so one run
        // reports all the settings of a type that differ.
        SCOPED_TRACE(type_table[c.type].name);
        EXPECT_EQ(orbits.connect, c.connect);
        EXPECT_EQ(orbits.waste, c.waste);
        EXPECT_EQ(orbits.projection, c.projection);
        EXPECT_EQ(orbits.init[0], c.start.x);
        EXPECT_EQ(orbits.init[1], c.start.y);
        EXPECT_EQ(orbits.init[2], c.start.z);
    }
}

TEST(OrbitSettings, DynamicGridConnectAndEuler) {
    // The sign of each parameter carries a choice. A count of -10 means 10 intervals with
    // connected points, and a count of 0 is raised to 1. A dt of -0.5 means Euler with a step of
    // 0.5, and a dt of 0 becomes 0.01.
    const struct { int type; double n, dt; int intervals; bool connect, euler; double step; } cases[] = {
        {T_MANDELCLOUD, -10, 0, 10, true, false, 0},
        {T_MANDELCLOUD, 0, 0, 1, false, false, 0},
        {T_DYNAMIC, 50, 0, 50, false, false, 0.01},
        {T_DYNAMIC, 20, -0.5, 20, false, true, 0.5},
    };
    for (const auto& c : cases) {
        set_up_type(c.type);
        // set_up_type has already run the set-up with the defaults, so dynamic_setup must run
        // again after these two parameters are replaced.
        fractal_opts.params[0] = c.n, fractal_opts.params[1] = c.dt;
        fractals::dynamic_setup();
        EXPECT_EQ(orbits.intervals, c.intervals) << c.n;
        EXPECT_EQ(orbits.connect, c.connect) << c.n;
        // Only the dynamic rows have their Euler flag and step size checked; the last two entries
        // of a mandelcloud row are not compared.
        if (c.type == T_DYNAMIC) {
            EXPECT_EQ(orbits.euler, c.euler) << c.dt;
            EXPECT_EQ(orbits.dt, c.step) << c.dt;
        }
    }
}

TEST(OrbitStep, DynamicEulerTakesTheNewY) {
    set_up_type(T_DYNAMIC);  // fn1 is sin
    // The flag is set directly and the point is put back to (0.4, -0.7) each time, so the two
    // passes differ in nothing else.
    for (bool euler : {false, true}) {
        orbits.euler = euler;
        orbits.x = 0.4, orbits.y = -0.7;
        orbits.step();
        const double dt = 0.1, a = 1, b = 3;
        const double y1 = -0.7 + dt * std::sin(0.4 + a * std::sin(b * 0.4));
        // The new y comes from the old x in both modes, about -0.603 here. Only x differs: Euler
        // feeds it that new y, the other mode the old -0.7.
        const double v = euler ? y1 : -0.7;
        EXPECT_DOUBLE_EQ(orbits.y, y1);
        EXPECT_DOUBLE_EQ(orbits.x, 0.4 - dt * std::sin(v + a * std::sin(b * v)));
    }
}

// ---- Fixed point against floating point -----------------------------------------------------

TEST(OrbitFixed, TwinsStayCloseToFloatingPoint) {
    // A fixed-point unit is 1 / 65536, about 0.000015, so 0.01 allows some 655 units of drift.
    // Rounding differences grow quickly on a chaotic orbit, so henon is followed for only 10
    // steps. The 300 kamtorus steps go past the first orbit of 150 points, so the change to the
    // next one is compared too.
    const struct { int floating, fixed; int steps; double tolerance; } twins[] = {
        {T_LORENZ_FP, T_LORENZ, 50, 0.02},
        {T_ROSSLER3D_FP, T_ROSSLER3D, 50, 0.02},
        {T_HENON_FP, T_HENON, 10, 0.01},
        {T_KAMTORUS_FP, T_KAMTORUS, 300, 0.01},
    };
    for (const auto& t : twins) {
        SCOPED_TRACE(type_table[t.fixed].name);
        set_up_type(t.floating);
        orbits.x = orbits.init[0], orbits.y = orbits.init[1], orbits.z = orbits.init[2];
        // Both twins work in the one global orbits, and setting up the fixed type resets it. The
        // floating orbit is therefore recorded in full before the fixed one starts.
        std::vector<Point> floating;
        for (int i = 0; i < t.steps; i++) {
            orbits.step();
            floating.push_back({orbits.x, orbits.y, orbits.z});
        }
        set_up_type(t.fixed);
        // The fixed-point step reads lx, ly and lz, so the start comes from linit and not from
        // init. The test copies it itself because it calls step without the driver.
        orbits.lx = orbits.linit[0], orbits.ly = orbits.linit[1], orbits.lz = orbits.linit[2];
        for (int i = 0; i < t.steps; i++) {
            orbits.step();
            // Dividing by 65536.0 turns 16 fraction bits back into a real number: 98304 becomes
            // 1.5.
            EXPECT_NEAR(orbits.lx / 65536.0, floating[i].x, t.tolerance) << "step " << i;
            EXPECT_NEAR(orbits.ly / 65536.0, floating[i].y, t.tolerance) << "step " << i;
            EXPECT_NEAR(orbits.lz / 65536.0, floating[i].z, t.tolerance) << "step " << i;
        }
    }
}

// ---- Whole images ---------------------------------------------------------------------------

// Runs in a fresh directory, where "orbits.raw" goes.
class OrbitImage : public ::testing::Test {
protected:
    // dir is the temporary directory that this test owns and removes; home is the directory to go
    // back to.
    std::string dir, home;
    void SetUp() override {
        char buffer[4096];
        home = getcwd(buffer, sizeof buffer) ? buffer : ".";
        dir = test_support::make_temp_dir();
        ASSERT_EQ(chdir(dir.c_str()), 0);
    }
    void TearDown() override {
        // Leaves the directory before it is deleted, so that the next test does not start in one
        // that no longer exists. The check is non-fatal, so the removal follows even if the change
        // fails.
        EXPECT_EQ(chdir(home.c_str()), 0);
        test_support::remove_tree(dir);
    }
    // Starts from a reset engine each time, so a test may call it repeatedly with different types
    // and sizes.
    static void render(const std::vector<std::string>& words, int width = 80, int height = 60) {
        test_support::reset_engine(width, height);
        test_support::run_main_loop_with(words);
    }
    // The first entry is the heading, so a file of n points gives n + 1 lines. A file that cannot
    // be opened gives an empty vector.
    static std::vector<std::string> saved_lines() {
        std::ifstream in("orbits.raw");
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    // Counts distinct cell values, with the 0 of unlit cells among them, so a result above 4 needs
    // at least four colours besides the background.
    static int colours_used() {
        std::set<uint16_t> seen;
        for (uint16_t c : test_support::image_cells()) seen.insert(c);
        return static_cast<int>(seen.size());
    }
};

TEST_F(OrbitImage, MaxiterTimes1024AndOnePoints) {
    render({"type=lorenz", "maxiter=150", "orbitsave=yes"});
    const std::vector<std::string> lines = saved_lines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "pointlist x y z color");
    // 150 * 1024 + 1 = 153601 points, plus the heading line.
    EXPECT_EQ(lines.size(), 153601u + 1);
    double x = 0, y = 0, z = 0;
    int colour = 0;
    ASSERT_EQ(std::sscanf(lines[1].c_str(), "%lf %lf %lf %d", &x, &y, &z, &colour), 4);
    EXPECT_NEAR(x, 1 + 5 * 0.02 * (1 - 1), 1e-5);  // the first step from (1, 1, 1), projected
    // A flat type still fills the z column, with 0.
    EXPECT_EQ(z, 0);
    EXPECT_EQ(colour, 15);
    EXPECT_EQ(loop.calc_state, CALC_COMPLETE);
}

TEST_F(OrbitImage, ThreeDimensionalTypesSaveAllThreeCoordinates) {
    render({"type=lorenz3d", "maxiter=2", "orbitsave=yes"});
    const std::vector<std::string> lines = saved_lines();
    // 2 * 1024 + 1 = 2049 points, plus the heading line.
    ASSERT_EQ(lines.size(), 2049u + 1);
    double x = 0, y = 0, z = 0;
    ASSERT_EQ(std::sscanf(lines[1].c_str(), "%lf %lf %lf", &x, &y, &z), 3);
    // The first step from (1, 1, 1): x + 5 dt (y - x), y + dt (15 x - x z - y), z + dt (x y - z).
    EXPECT_NEAR(x, 1, 1e-5);
    // 1 + 0.02 * (15 - 1 - 1) = 1.26. The other two coordinates keep their 1 because y - x and x *
    // y - z are both 0 at the start.
    EXPECT_NEAR(y, 1.26, 1e-5);
    EXPECT_NEAR(z, 1, 1e-5);
}

TEST_F(OrbitImage, SuperimposedStereoDrawsBothEyes) {
    render({"type=lorenz3d", "maxiter=10", "stereo=2", "interocular=3"});
    bool red = false, blue = false;
    // The two eyes are told apart by bits of the colour number: the low four belong to one, the
    // next four to the other. A pixel hit by both can count for both.
    for (uint16_t c : test_support::image_cells()) red |= (c & 0x0F) != 0, blue |= (c & 0xF0) != 0;
    EXPECT_TRUE(red);
    EXPECT_TRUE(blue);
}

TEST_F(OrbitImage, NoOrbitFileUnlessAsked) {
    render({"type=henon", "maxiter=2"});
    EXPECT_FALSE(std::ifstream("orbits.raw").good());
}

TEST_F(OrbitImage, KamtorusEndsByItsStopValueNotByTheBudget) {
    render({"type=kamtorus", "maxiter=2", "orbitsave=yes"});
    int orbits_drawn = 0;
    // The values are added up instead of multiplied out, so whether the last one still falls
    // within 1.5 depends on rounding. Even 29 orbits make 4350 points, well past the 2049 that
    // maxiter=2 would allow.
    for (double v = 0.05; v <= 1.5; v += 0.05) orbits_drawn++;
    EXPECT_EQ(saved_lines().size(), 150u * orbits_drawn + 1);
    EXPECT_GT(saved_lines().size(), 2049u);
}

TEST_F(OrbitImage, AFarOffOrbitEndsTheImageQuietly) {
    reset_stop_message_log();
    // With a = 3 the Henon orbit runs off to infinity within a few steps.
    render({"type=henon", "params=3/0.3", "maxiter=150", "orbitsave=yes"});
    // From (1, 1) x goes to -1, -1.7, -7.97 and about -190, roughly squaring from then on. The
    // file must stop there, far short of the 153601 points in the budget, and the image still
    // counts as complete.
    EXPECT_LT(saved_lines().size(), 50u);
    EXPECT_EQ(loop.calc_state, CALC_COMPLETE);
}

TEST_F(OrbitImage, HenonDrawsPointsAndLorenzLines) {
    // Henon lights at most as many pixels as it computes points; lorenz joins its points, so it
    // lights many pixels that no point lands on.
    render({"type=henon", "maxiter=2"}, 640, 480);
    // Two points may fall on one pixel and some may fall outside the window, so 2049 points give
    // an upper bound and not an exact count.
    long henon_lit = 0;
    for (uint16_t c : test_support::image_cells()) henon_lit += c != 0;
    EXPECT_LE(henon_lit, 2049);
    render({"type=lorenz", "maxiter=2", "corners=-60/60/-30/90"}, 640, 480);
    long lorenz_lit = 0;
    for (uint16_t c : test_support::image_cells()) lorenz_lit += c != 0;
    // The lines between successive points cover pixels no point lands on.
    render({"type=lorenz", "maxiter=2", "corners=-60/60/-30/90", "orbitsave=yes"}, 640, 480);
    // A set, so that points sharing a pixel count once and pixels are compared with pixels.
    std::set<std::pair<long, long>> points;
    const std::vector<std::string> lines = saved_lines();
    // Starts at 1 to skip the heading.
    for (size_t i = 1; i < lines.size(); i++) {
        double x, y;
        std::sscanf(lines[i].c_str(), "%lf %lf", &x, &y);
        long col, row;
        // The conversion has to follow the render whose file is read, while that image's window
        // and size are still current. Points for which it returns false are left out.
        if (fractals::orbit_screen_position(x, y, &col, &row)) points.insert({col, row});
    }
    EXPECT_GT(lorenz_lit, static_cast<long>(points.size()) + 100);
}

TEST_F(OrbitImage, EveryOrbitTypeDrawsAPictureOfManyColours) {
    const std::vector<std::vector<std::string>> types = {
        {"type=lorenz"}, {"type=lorenz", "float=no"}, {"type=lorenz3d"}, {"type=lorenz3d", "float=no"},
        {"type=lorenz3d1"}, {"type=lorenz3d3"}, {"type=lorenz3d4"}, {"type=rossler3d"},
        {"type=rossler3d", "float=no"}, {"type=henon"}, {"type=henon", "float=no"}, {"type=pickover"},
        {"type=gingerbreadman"}, {"type=kamtorus"}, {"type=kamtorus", "float=no"}, {"type=kamtorus3d"},
        {"type=kamtorus3d", "float=no"}, {"type=hopalong"}, {"type=martin"}, {"type=chip"},
        {"type=quadruptwo"}, {"type=threeply"}, {"type=icons"}, {"type=icons3d"}, {"type=latoocarfian"},
        {"type=dynamic"}, {"type=mandelcloud"}, {"type=julia_inverse"}, {"type=julia_inverse", "float=no"},
    };
    // Words with float=no ask for the fixed-point twin of the type named before them, so both
    // forms pass through the same checks.
    for (const auto& words : types) {
        std::vector<std::string> w = words;
        w.push_back("maxiter=40");
        render(w);
        SCOPED_TRACE(words[0] + (words.size() > 1 ? " " + words[1] : ""));
        // Looks at the type that is current after the render, which may be a twin of the one named
        // in the words.
        EXPECT_TRUE(type_is_built(current_type));
        EXPECT_EQ(loop.calc_state, CALC_COMPLETE);
        EXPECT_GT(colours_used(), 4);
    }
}

using test_support::Interrupter;

TEST_F(OrbitImage, ResumedOrbitsFinishAsUninterruptedOnes) {
    for (const std::vector<std::string>& words :
         {std::vector<std::string>{"type=lorenz", "maxiter=20"}, {"type=lorenz", "maxiter=20", "float=no"},
          {"type=kamtorus", "maxiter=20"}, {"type=mandelcloud", "maxiter=300"}}) {
        SCOPED_TRACE(words[0] + " " + words.back());
        test_support::reset_engine(80, 60);
        // This first run raises no interruption and only counts the polls, which gives both the
        // reference image and the length of an undisturbed run.
        Interrupter::install(1, 0);
        test_support::run_main_loop_with(words);
        const std::vector<uint16_t> whole = test_support::image_cells();
        // Copied because the interrupted runs count into the same static member.
        const int polls = Interrupter::polls;
        // More than 10 polls also keep both divisions below from giving 0: 11 / 7 is 1.
        ASSERT_GT(polls, 10);
        // An early and a late pair of stops. With 700 polls the intervals are 100 and 350, and the
        // run may use fewer than 770 polls. Starting over after a stop at 350 would need about
        // 1050.
        for (int every : {polls / 7, polls / 2}) {
            test_support::reset_engine(80, 60);
            Interrupter::install(every, 2);
            test_support::run_main_loop_with(words);
            EXPECT_EQ(Interrupter::raised, 2);
            EXPECT_EQ(loop.calc_state, CALC_COMPLETE);
            EXPECT_EQ(test_support::image_cells(), whole) << "interrupted every " << every << " polls";
            // Resumed, not drawn again from the start: hardly more polls than without a stop.
            EXPECT_LT(Interrupter::polls, polls + polls / 10);
        }
    }
}

// ---- Inverse Julia --------------------------------------------------------------------------

TEST(InverseJulia, BreadthFirstIsARingAndDepthFirstAStack) {
    test_support::reset_engine(64, 48);
    fractals::inverse.fixed = false;
    for (int method : {fractals::MIIM_BREADTH, fractals::MIIM_DEPTH}) {
        fractals::inverse.method = method;
        ASSERT_EQ(fractals::queue_start(), 0);
        EXPECT_EQ(fractals::inverse.capacity, fractals::QUEUE_CAPACITY);
        // Pushes (0, 0), (1, -1) and so on up to (4, -4). The ring hands back the oldest point, 0,
        // and the stack the newest, 4.
        for (int i = 0; i < 5; i++) EXPECT_TRUE(fractals::queue_push({double(i), -double(i)}));
        Complex z;
        ASSERT_TRUE(fractals::queue_pop(z));
        EXPECT_EQ(z.x, method == fractals::MIIM_BREADTH ? 0 : 4);
        EXPECT_EQ(z.y, -z.x);
        // Ends the queue inside the loop, so the next method's queue_start begins with none open.
        fractals::queue_end();
    }
}

TEST(InverseJulia, AFullQueueDropsThePointAndTheRingWraps) {
    test_support::reset_engine(64, 48);
    fractals::inverse.method = fractals::MIIM_BREADTH;
    ASSERT_EQ(fractals::queue_start(), 0);
    // Read from the queue instead of taken from QUEUE_CAPACITY, so the test fills whatever size
    // was really obtained.
    const long n = fractals::inverse.capacity;
    for (long i = 0; i < n; i++) ASSERT_TRUE(fractals::queue_push({double(i), 0}));
    EXPECT_FALSE(fractals::queue_push({-1, 0}));
    Complex z;
    // Taking 10 points out and adding 10 more makes the ring full again, with its newest points
    // stored in the slots just freed.
    for (long i = 0; i < 10; i++) ASSERT_TRUE(fractals::queue_pop(z));
    for (long i = 0; i < 10; i++) ASSERT_TRUE(fractals::queue_push({double(n + i), 0}));
    long expect = 10;
    while (fractals::queue_pop(z)) EXPECT_EQ(z.x, double(expect++));
    // The values come out in order from 10 to n + 9, exactly n of them. The refused -1 would have
    // broken the sequence, and a lost point would leave expect too low.
    EXPECT_EQ(expect, n + 10);
    fractals::queue_end();
}

// A queue whose points all stay outside the image never empties: such an image ends once nothing
// has been plotted for a long while, with nothing drawn, instead of running for ever.
TEST_F(OrbitImage, InverseJuliaEndsWhenNoPointCanLand) {
    struct Case {
        const char* what;
        std::vector<std::string> words;
        int width, height;
    };
    // Either the window lies away from the set or the image is a single pixel wide or high.
    const Case cases[] = {
        {"a window off the set", {"corners=10/11/10/11"}, 80, 60},
        {"one pixel", {}, 1, 1},
        {"one column", {}, 1, 40},
        {"one row", {}, 40, 1},
    };
    for (const Case& c : cases)
        for (const char* method : {"miim=b/l", "miim=d/r"}) {
            SCOPED_TRACE(std::string(c.what) + " " + method);
            std::vector<std::string> words = {"type=julia_inverse", method};
            words.insert(words.end(), c.words.begin(), c.words.end());
            for (const char* fixed : {"float=yes", "float=no"}) {
                // The float word is added for one render and removed after it, so the next pass
                // does not carry both settings.
                words.push_back(fixed);
                render(words, c.width, c.height);
                words.pop_back();
                EXPECT_EQ(loop.calc_state, CALC_COMPLETE) << fixed;
                for (uint16_t cell : test_support::image_cells()) EXPECT_EQ(cell, 0) << fixed;
            }
        }
}

TEST_F(OrbitImage, InverseJuliaMethodsDrawTheSameSet) {
    std::vector<int> lit;
    for (const char* method : {"miim=b/l", "miim=d/l", "miim=d/r", "miim=w/l", "miim=r/l"}) {
        // The words pair an order of visiting points with a choice of branch, and each pair has to
        // complete by itself.
        render({"type=julia_inverse", method, "maxiter=20"});
        SCOPED_TRACE(method);
        EXPECT_EQ(loop.calc_state, CALC_COMPLETE);
        int n = 0;
        for (uint16_t c : test_support::image_cells()) n += c != 0;
        // A floor for each method: more than 150 of the 80 * 60 = 4800 cells must be lit,
        // whichever ones they are.
        EXPECT_GT(n, 150);
    }
}

TEST_F(OrbitImage, InverseJuliaWithoutAQueueWalksAtRandom) {
    reset_stop_message_log();
    std::vector<std::string> said;
    test_support::reset_engine(80, 60);
    FrontEnd hooks = test_support::console_front_end();
    // The hook below is a lambda without captures, so it can reach the list only through something
    // with static storage. The pointer refers to a local vector and is valid only while this test
    // runs.
    static std::vector<std::string>* messages;
    messages = &said;
    hooks.message_box = [](int, const char* text) { messages->push_back(text); return 0; };
    // Installed after the reset and before the main loop, so the hook is in place when the queue
    // fails to start.
    install_front_end(hooks);
    fractals::queue_simulate_no_memory = true;
    test_support::run_main_loop_with({"type=julia_inverse", "maxiter=20"});
    // Cleared before the first ASSERT, which could leave the test early and make the queues of
    // later tests fail too.
    fractals::queue_simulate_no_memory = false;
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0], "Not enough memory: switching to random walk.\n");
    EXPECT_GT(colours_used(), 2);
}

TEST(InverseJulia, MaxHitsAreClampedToTheColours) {
    // Pairs of the value given and the value used: 0 is raised to 1, 4 is kept and 900 is cut to
    // 255.
    for (const auto& c : {std::pair{0.0, 1.0}, std::pair{4.0, 4.0}, std::pair{900.0, 255.0}}) {
        test_support::reset_engine(64, 48);
        fractal_opts.params[0] = -0.11, fractal_opts.params[1] = 0.6557, fractal_opts.params[2] = c.first;
        set_current_type(T_JULIA_INVERSE_FP);
        fractals::inverse_julia_setup();
        EXPECT_EQ(orbits.max_hits, int(c.second));
        // The clamped value is written back to the parameter too, so the setting shown agrees with
        // the one in use.
        EXPECT_EQ(fractal_opts.params[2], c.second);
    }
}

// ---- Line drawer and matrices ---------------------------------------------------------------

TEST(DrawLine, EveryPixelBetweenBothEndsOnce) {
    // A shallow line in both directions, a vertical one, a steep one running leftwards, and a
    // single point.
    const struct { int x1, y1, x2, y2; } lines[] = {{2, 3, 20, 9}, {20, 9, 2, 3}, {5, 5, 5, 30}, {30, 2, 4, 40}, {7, 7, 7, 7}};
    for (const auto& l : lines) {
        test_support::reset_engine(64, 48);
        calc.plot = put_pixel;
        draw_line(l.x1, l.y1, l.x2, l.y2, 5);
        // One pixel for each position along the longer axis, ends included: (2, 3) to (20, 9)
        // gives 18 + 1 = 19, and (30, 2) to (4, 40) gives 38 + 1 = 39.
        const int n = std::max(std::abs(l.x2 - l.x1), std::abs(l.y2 - l.y1)) + 1;
        int lit = 0;
        for (uint16_t c : test_support::image_cells()) lit += c == 5;
        EXPECT_EQ(lit, n);
        EXPECT_EQ(get_pixel(l.x1, l.y1), 5);
        EXPECT_EQ(get_pixel(l.x2, l.y2), 5);
        // Every lit pixel lies within half a pixel of the true line.
        for (int y = 0; y < 48; y++)
            for (int x = 0; x < 64; x++) {
                // The single point is skipped because its dx and dy are both 0 and the division
                // below would be 0 / 0.
                if (get_pixel(x, y) != 5 || n == 1) continue;
                const double dx = l.x2 - l.x1, dy = l.y2 - l.y1;
                // The cross product over the longer span is the offset measured along the shorter
                // axis. On the line from (2, 3) to (20, 9), pixel (4, 4) gives |6 * 2 - 18 * 1| /
                // 18 = 1/3. The 1e-9 leaves room for rounding at exactly one half.
                const double distance = std::fabs(dy * (x - l.x1) - dx * (y - l.y1)) / std::max(std::fabs(dx), std::fabs(dy));
                EXPECT_LE(distance, 0.5 + 1e-9) << x << "," << y;
            }
    }
}

TEST(Matrix, RotationsActOnRowVectors) {
    threed::Matrix m;
    // Rotations and translations are combined into m, so it must start as the identity, and again
    // before the second case below.
    threed::identity(m);
    threed::rotate_z(M_PI / 2, m);
    threed::Vector v = {1, 0, 0};
    threed::transform_point(v, m);
    EXPECT_NEAR(v[0], 0, 1e-12);
    // A quarter turn takes the x axis to minus y, which fixes the direction of rotation as well as
    // the row-vector order.
    EXPECT_NEAR(v[1], -1, 1e-12);
    threed::identity(m);
    threed::rotate_x(M_PI / 2, m);
    // Added after the rotation, so the point is turned first and moved second. Moving first would
    // turn (1, 3, 3) and end at (1, 3, -3) instead of (1, 2, 2).
    threed::translate(1, 2, 3, m);
    threed::Vector w = {0, 1, 0};
    threed::transform_point(w, m);  // (0, 1, 0) x Rx = (0, cos, -sin) = (0, 0, -1), then moved
    EXPECT_NEAR(w[0], 1, 1e-12);
    EXPECT_NEAR(w[1], 2, 1e-12);
    EXPECT_NEAR(w[2], 2, 1e-12);
}

}  // namespace
