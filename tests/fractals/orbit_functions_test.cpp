// The escape-time orbit functions: iteration counts of sample pixels against orbits computed
// here from the formulas, the symmetry the set-ups choose, the Newton root table, finite
// attractors with their periods and phase colouring, and a render of every escape-time type.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <complex>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "control/calc_driver.h"
#include "engine/calc.h"
#include "engine/geometry.h"
#include "engine/image.h"
#include "engine/loop_state.h"
#include "engine/settings.h"
#include "engine/symmetry_codes.h"
#include "engine/type_index.h"
#include "engine/type_table.h"
#include "fractals/fractal_routines.h"
#include "fractals/function_table.h"
#include "fractals/escape_state.h"
#include "tests/support/test_engine.h"

namespace {

using namespace engine;
using cplx = std::complex<double>;

constexpr double PI = 3.14159265358979323846;

// Puts the four function selections back to their start-up values after each test.
class OrbitFunctionsBase : public ::testing::Test {
protected:
    void TearDown() override { select_functions({"sin", "sqr", "sinh", "cosh"}); }
    // Sets only as many slots as there are names, counting from the first. An empty list changes
    // nothing, so a case without functions runs with whatever is already selected.
    static void select_functions(const std::vector<std::string>& names) {
        for (size_t i = 0; i < names.size(); i++) fractals::select_function((int)i, names[i].c_str());
    }
};

//-----------------------------------------------------------------------------
// Iteration counts against independent orbits
//-----------------------------------------------------------------------------

// An independent count: given the pixel and the parameters, the colour the pixel must get
// (the escape iteration, or `inside` when the orbit stays for maxit iterations).
using Count = std::function<int(cplx pixel, const double* p, int maxit)>;

// A pixel that escapes on iteration 1 gets this same colour, so an expected value of 1 does not
// prove that the orbit stayed inside.
constexpr int INSIDE = 1;

// Iterates `step` (true = escaped) from iteration 1; the colour of the standard loop.
int count_with(int maxit, const std::function<bool(int)>& step, int first = 0) {
    // With the default `first` the steps are numbered 1 to maxit - 1, so maxiter=200 gives at most
    // 199 steps and the highest escape colour is 199. The number is handed to `step`, which lets a
    // formula depend on the iteration, as EscherJulia does.
    for (int n = first + 1; n < maxit; n++)
        if (step(n)) return n == 0 ? 1 : n;
    return INSIDE;
}

// std::norm is the squared modulus, so the default limit of 4 means |z| >= 2; the callers that
// pass 64 and 100 test for 8 and 10. A point exactly on the limit has escaped.
bool out(cplx z, double limit = 4) { return std::norm(z) >= limit; }

// One row of the comparison: how to set the engine up, and a second, separately written
// computation of the colour. Some `count` functions repeat parameter values as literals instead of
// reading them from `p`, so `options` and `count` have to be changed together.
struct CountCase {
    const char* name;
    std::vector<std::string> options;   // type=..., params=..., anything else
    std::vector<std::string> functions; // fn1.. when the type uses them
    Count count;
};

// The shared base supplies ::testing::Test and the TearDown that restores the functions;
// WithParamInterface only adds GetParam.
class OrbitFunctionsCounts : public OrbitFunctionsBase, public ::testing::WithParamInterface<CountCase> {};

// Renders the whole 40 x 30 image once, then recomputes nine of its pixels. The reference runs
// after the render and reads the geometry, parameters and maxit as the engine left them, so a
// value adjusted by a set-up reaches both sides.
TEST_P(OrbitFunctionsCounts, SamplePixelsMatchTheFormula) {
    const CountCase& cc = GetParam();
    test_support::reset_engine(40, 30);
    select_functions(cc.functions);
    // No symmetry: the mirrored pixels of PI symmetry are close to, not at, their own orbit.
    std::vector<std::string> options = {"passes=1", "periodicity=0", "debugflag=90", "maxiter=200", "symmetry=none"};
    // The case's own options follow the shared ones, so Circle's maxiter=256 comes after the
    // shared maxiter=200.
    options.insert(options.end(), cc.options.begin(), cc.options.end());
    test_support::run_main_loop_with(options);
    // Stops here on an unfinished image, because the pixel comparisons below would only add
    // misleading failures.
    ASSERT_EQ(loop.calc_state, CALC_COMPLETE);

    // Column and row pairs, which must stay below 40 and 30. They take in two opposite corners and
    // a point near the middle, and the rest are scattered so that different escape counts turn up.
    const int pixels[][2] = {{0, 0}, {39, 29}, {20, 15}, {13, 7}, {31, 22}, {5, 25}, {27, 3}, {8, 14}, {35, 10}};
    std::set<int> colours;
    for (auto [col, row] : pixels) {
        // Row 0 is the top of the image, so the imaginary part falls from yymax as the row grows.
        // Only delxx and delyy are used, which is right for an upright image and not for a rotated
        // or skewed one.
        const cplx pixel(geom.xxmin + col * geom.delxx, geom.yymax - row * geom.delyy);
        const int expected = cc.count(pixel, fractal_opts.params, fractal_opts.maxit);
        EXPECT_EQ(stored_colour(col, row), expected) << "pixel " << col << "," << row;
        colours.insert(expected);
    }
    // If the nine expected colours were the same, for instance all inside, a wrong formula could
    // match them by chance. A new case that fails here needs other corners or parameters.
    EXPECT_GT(colours.size(), 1u) << "the sample pixels should not all have one colour";
}

// The Newton basin of z^3 = 1: the root's number + 1 (stripes: + 8 on odd iterations).
int newton_basin_colour(cplx z, bool stripes, int maxit) {
    // About 0.314, and it is compared with squared distances, so it stands for a radius of about
    // 0.56. The three roots lie about 1.73 apart, so these discs do not overlap and at most one
    // root can match.
    const double threshold = 0.3 * PI / 3;
    for (int n = 1; n < maxit; n++) {
        const cplx v = z * z * z;
        // Closeness is judged on z^3 before the Newton step, so a pixel that starts near a root is
        // finished at n = 1.
        if (std::norm(v - 1.0) < threshold) {
            // Root k lies at 120k degrees. With stripes, root 1 reached on an odd iteration gives
            // 1 + 1 + 8 = 10, and on an even one 2.
            for (int k = 0; k < 3; k++)
                if (std::norm(std::polar(1.0, 2 * PI * k / 3) - z) < threshold)
                    return stripes ? 1 + k + 8 * (n & 1) : k + 1;
            return 1;  // no root close enough: 0, shown as 1
        }
        // Newton's step z - (z^3 - 1) / (3z^2) brought over one denominator, which lets it reuse
        // the cube in v.
        z = (2.0 * v + 1.0) / (3.0 * z * z);
    }
    return INSIDE;
}

// Each row's orbit state is local to one call of its `count`, so pixels do not affect each other.
// Whether the test stands before or after the step matters: an orbit whose third iterate is the
// first one out counts 3 when tested after the step and 4 when tested before it. Keep that order
// when editing a row.
const CountCase count_cases[] = {
    {"Lambda", {"type=lambda", "params=0.85/0.6"}, {},
     [](cplx px, const double* p, int maxit) {
         cplx z = px, c(p[0], p[1]);
         return count_with(maxit, [&](int) { z = c * z * (1.0 - z); return out(z); });
     }},
    {"MandelLambda", {"type=mandellambda", "corners=-3/5/-3/3"}, {},
     [](cplx px, const double*, int maxit) {
         // The orbit starts at 0.5, where the derivative 1 - 2z of z(1 - z) is zero; the pixel is
         // the multiplier, whereas in Lambda it is the starting point.
         cplx z = 0.5;
         return count_with(maxit, [&](int) { z = px * z * (1.0 - z); return out(z); });
     }},
    {"Mandel4", {"type=mandel4"}, {},
     [](cplx px, const double*, int maxit) {
         cplx z = px;
         // One iteration is two squarings with a bailout test after each. With |z| = 1.5 the first
         // square has modulus 2.25, so the pixel escapes before px is added.
         return count_with(maxit, [&](int) {
             z = z * z;
             if (out(z)) return true;
             z = z * z + px;
             return out(z);
         });
     }},
    {"Manowar", {"type=manowar"}, {},
     [](cplx px, const double*, int maxit) {
         // `w` is the previous z and also starts at the pixel, so the first step gives z * z + 2 *
         // px. `next` is needed because w must take the old z before z is replaced.
         cplx z = px, w = px;
         return count_with(maxit, [&](int) {
             cplx next = z * z + w + px;
             w = z;
             z = next;
             return out(z);
         });
     }},
    {"BarnsleyM1", {"type=barnsleym1"}, {},
     [](cplx px, const double*, int maxit) {
         cplx z = px;
         // The sign of the old real part chooses the branch, and a real part of exactly zero takes
         // z - 1.
         return count_with(maxit, [&](int) { z = (z.real() >= 0 ? z - 1.0 : z + 1.0) * px; return out(z); });
     }},
    {"Unity", {"type=unity"}, {},
     [](cplx px, const double*, int maxit) {
         double x = px.real(), y = px.imag();
         // The orbit ends when the squared modulus comes within one pixel step of 1, so this count
         // depends on the image size as well as on the pixel.
         const double step = std::min(geom.delxx, geom.delyy);
         return count_with(maxit, [&](int) {
             const double r = x * x + y * y;
             if (r > 2 || std::fabs(r - 1) < step) return true;
             // The new y is stored first and the new x is computed from it. From x = 0.5, y = 0
             // the factor is 1.75, which gives y = 0.875 and then x = 1.53125; swapping the two
             // lines changes the orbit.
             y = (2 - r) * x;
             x = (2 - r) * y;
             return false;
         });
     }},
    {"Julzpower3", {"type=julzpower", "params=0.3/0.6/3"}, {},
     [](cplx px, const double* p, int maxit) {
         cplx z = px, c(p[0], p[1]);
         // The power is written out as a product and p[2] is not read, so another degree in the
         // options needs another product here.
         return count_with(maxit, [&](int) { z = z * z * z + c; return out(z); });
     }},
    {"Marksmandel3", {"type=marksmandel", "params=0/0/3"}, {},
     [](cplx px, const double*, int maxit) {
         // k depends on the pixel alone and stays fixed along the orbit. Its square goes with the
         // third parameter 3 in the options.
         cplx z = px, k = px * px;
         return count_with(maxit, [&](int) { z = k * z * z + px; return out(z); });
     }},
    {"NewtbasinDegree3", {"type=newtbasin", "params=3/0"}, {},
     [](cplx px, const double*, int maxit) { return newton_basin_colour(px, false, maxit); }},
    {"NewtbasinStripes", {"type=newtbasin", "params=3/1"}, {},
     [](cplx px, const double*, int maxit) { return newton_basin_colour(px, true, maxit); }},
    {"ComplexNewton", {"type=complexnewton", "params=3/0/1/0"}, {},
     [](cplx px, const double*, int maxit) {
         cplx z = px;
         return count_with(maxit, [&](int) {
             const cplx u = std::pow(z, cplx(2, 0)), v = u * z;
             // Convergence is tested on the cube before the step: a squared distance below 0.001
             // means that z^3 is within about 0.032 of 1. Unlike the basin types, the colour is
             // the iteration and not the root reached.
             if (std::norm(v - 1.0) < 0.001) return true;
             z = (2.0 * v + 1.0) / (3.0 * u);
             return false;
         });
     }},
    {"PhoenixDegree2", {"type=phoenix", "params=0.56667/-0.5/2"}, {},
     [](cplx px, const double* p, int maxit) {
         // With `prev` starting at 0, p[1] has no influence until the second step.
         cplx z = px, prev = 0;
         return count_with(maxit, [&](int) {
             cplx next = z * (z + p[0]) + p[1] * prev;
             prev = z;
             z = next;
             return out(z);
         });
     }},
    {"PhoenixDegreeMinus3", {"type=phoenix", "params=0.3/-0.4/-3"}, {},
     [](cplx px, const double* p, int maxit) {
         cplx z = px, prev = 0;
         return count_with(maxit, [&](int) {
             // The factor z * z makes this z^3 + p[0] z + p[1] prev, where the degree 2 case has
             // z^2 + p[0] z + p[1] prev.
             cplx next = z * (z * z + p[0]) + p[1] * prev;
             prev = z;
             z = next;
             return out(z);
         });
     }},
    {"Quatjul", {"type=quatjul"}, {},
     [](cplx px, const double* p, int maxit) {
         // The pixel gives the first two quaternion components and the fifth and sixth parameters
         // the other two; the first four parameters are the constant added at each step.
         double a = px.real(), b = px.imag(), j = p[4], k = p[5];
         return count_with(maxit, [&](int) {
             if (a * a + b * b + j * j + k * k > 64) return true;
             // Quaternion squaring: the real part is a^2 less the other three squares, and each
             // remaining component is doubled and multiplied by a. The results go into new
             // variables because all four formulas need the old a.
             const double na = a * a - b * b - j * j - k * k + p[0];
             const double nb = 2 * a * b + p[1], nj = 2 * a * j + p[2], nk = 2 * a * k + p[3];
             a = na, b = nb, j = nj, k = nk;
             return false;
         });
     }},
    {"Magnet1m", {"type=magnet1m", "corners=-1.5/3.5/-1.9/1.9"}, {},
     [](cplx px, const double*, int maxit) {
         cplx z = 0;
         return count_with(maxit, [&](int) {
             const cplx bottom = 2.0 * z + px - 2.0;
             // Ends the orbit before dividing by a vanishing denominator. From z = 0 the
             // denominator is px - 2, so a pixel at 2 would stop on iteration 1.
             if (std::norm(bottom) < 1.1754943508222875e-38) return true;
             z = (z * z + px - 1.0) / bottom;
             // The quotient is squared before the bailout. At z = 1 it is px / px, so 1 maps to
             // itself for any nonzero px, which is why the test below can look for that point.
             z = z * z;
             if (out(z, 100)) return true;
             // The known attractor 1: the point is attracted and coloured by its count.
             const double dx = (z.real() - 1) * (z.real() - 1), dy = z.imag() * z.imag();
             // The three conditions together ask for a squared distance below 1/32768, which is a
             // distance of about 0.0055 from 1.
             return dx < 1.0 / 32768 && dy < 1.0 / 32768 && dx + dy < 1.0 / 32768;
         });
     }},
    {"EscherJulia", {"type=escher_julia"}, {},
     [](cplx px, const double* p, int maxit) {
         cplx z = px;
         int colour = 0;
         const int n = count_with(maxit, [&](int iter) {
             z = z * z;
             // A second orbit starts from 15 times the squared z, using the same constant p[0],
             // p[1]. It runs until its squared size exceeds 4 or maxit steps are done.
             cplx t = 15.0 * z;
             double size = 0;
             for (int m = 0; size <= 4 && m < maxit; m++) {
                 t = t * t + cplx(p[0], p[1]);
                 size = std::norm(t);
             }
             if (size <= 4) {
                 // A second orbit that stays bounded ends the count and sets the colour from the
                 // outer iteration: 1 gives 4, 84 gives 253 and 85 wraps round to 1. The result
                 // lies between 1 and 255.
                 colour = (3 * iter) % 255 + 1;
                 return true;
             }
             // The outer orbit's own bailout is reached only after the second orbit has escaped.
             return out(z);
         });
         // The stored colour is at least 1, so 0 can mean that none was set and the ordinary count
         // applies.
         return colour != 0 ? colour : n;
     }},
    {"FnPlusFnSum", {"type=fn+fn", "params=1/0/1/0"}, {"sin", "sqr"},
     [](cplx px, const double*, int maxit) {
         cplx z = px;
         // Both coefficients are 1 in the options and are therefore left out of the formula. The
         // limit of 64 lets the orbit run to |z| = 8.
         return count_with(maxit, [&](int) { z = std::sin(z) + z * z; return out(z, 64); });
     }},
    {"FnPlusFnGeneral", {"type=fn+fn", "params=0.7/0.1/-0.4/0.2"}, {"cosh", "exp"},
     [](cplx px, const double*, int maxit) {
         cplx z = px;
         return count_with(maxit, [&](int) {
             // The coefficients repeat the params option as literals, so the two must be changed
             // together.
             z = cplx(0.7, 0.1) * std::cosh(z) + cplx(-0.4, 0.2) * std::exp(z);
             return out(z, 64);
         });
     }},
    {"LambdafnSinTestsOnlyY", {"type=lambdafn", "params=1/0.4"}, {"sin"},
     [](cplx px, const double* p, int maxit) {
         cplx z = px, c(p[0], p[1]);
         return count_with(maxit, [&](int) {
             // Only the imaginary part is tested, because sin stays bounded along the real
             // direction and grows with |Im z|. The test precedes the step, so a pixel already
             // beyond 8 counts 1.
             if (std::fabs(z.imag()) >= 8) return true;
             z = c * std::sin(z);
             return false;
         });
     }},
    {"LambdafnCoshTestsBoth", {"type=lambdafn", "params=1/0.4"}, {"cosh"},
     [](cplx px, const double* p, int maxit) {
         cplx z = px, c(p[0], p[1]);
         return count_with(maxit, [&](int) {
             // Either part reaching 8 ends the orbit, unlike the sin case above, where a large
             // real part alone is allowed.
             if (std::fabs(z.real()) >= 8 || std::fabs(z.imag()) >= 8) return true;
             z = c * std::cosh(z);
             return false;
         });
     }},
    {"PopcornjulClassic", {"type=popcornjul", "params=0.05/0/3/0"}, {"sin", "tan", "sin", "tan"},
     [](cplx px, const double* p, int maxit) {
         double x = px.real(), y = px.imag();
         return count_with(maxit, [&](int) {
             // Both new coordinates are worked out from the old pair, and only then stored. The 3
             // is the third parameter written as a literal.
             const double nx = x - p[0] * std::sin(y + std::tan(3 * y));
             const double ny = y - p[0] * std::sin(x + std::tan(3 * x));
             x = nx, y = ny;
             return x * x + y * y >= 4 || std::fabs(x) > 2 || std::fabs(y) > 2;
         });
     }},
    {"MandelfnCosTestsBoth", {"type=mandelfn"}, {"cos"},
     [](cplx px, const double*, int maxit) {
         cplx z = px;
         return count_with(maxit, [&](int) {
             if (std::fabs(z.real()) >= 8 || std::fabs(z.imag()) >= 8) return true;
             z = px * std::cos(z);
             return false;
         });
     }},
    {"TimsError", {"type=tim's_error"}, {"sin"},
     [](cplx px, const double*, int maxit) {
         cplx z = px;
         // The power px^(px - 1) is taken once per pixel and stays fixed along the orbit.
         const cplx k = std::pow(px, px - 1.0);
         return count_with(maxit, [&](int) {
             const cplx f = std::sin(z);
             const double r = f.real() * k.real() - f.imag() * k.imag();
             // A true complex product would use f.real() beside k.imag(); here the new real part r
             // takes its place, so r has to be computed first.
             z = cplx(r, k.imag() * r - k.real() * f.imag()) + px;
             return out(z);
         });
     }},
    {"Halley", {"type=halley", "params=6/1/0.0001/0"}, {},
     [](cplx px, const double*, int maxit) {
         cplx z = px;
         return count_with(maxit, [&](int) {
             // For parameter 6 the function is z^7 - z, followed by its first and second
             // derivatives. The exponents and factors are literals tied to that 6.
             const cplx f = std::pow(z, 7) - z, f1 = 7.0 * std::pow(z, 6) - 1.0, f2 = 42.0 * std::pow(z, 5);
             const cplx next = z - f / (f1 - f2 * f / (2.0 * f1));
             // The measure is the change in squared modulus, not the distance moved, and it has to
             // be taken before z is overwritten. The 0.0001 is the third parameter.
             const bool done = std::fabs(std::norm(next) - std::norm(z)) < 0.0001;
             z = next;
             return done;
         });
     }},
    {"VolterraLotka", {"type=volterra-lotka"}, {},
     [](cplx px, const double* p, int maxit) {
         double x = px.real(), y = px.imag();
         return count_with(maxit, [&](int) {
             // `a` and `b` are a trial Euler step of size p[1], with d = x * y shared by both
             // equations. The next line advances by p[0] / 2 times the sum of the slopes at the
             // old point and at the trial point.
             const double d = x * y, a = x + p[1] * (x - d), b = y + p[1] * (d - y);
             const double nx = x + p[0] / 2 * (x - d + a - a * b), ny = y + p[0] / 2 * (d - y + a * b - b);
             x = nx, y = ny;
             return x * x + y * y >= 256;
         });
     }},
    {"Circle", {"type=circle", "params=20", "maxiter=256"}, {},
     [](cplx px, const double* p, int) {
         // Nothing is iterated: the colour is the squared distance from the origin times 20, cut
         // to a whole number and wrapped at 256. A squared distance of 1.33 gives 26, and 13 gives
         // 260, which wraps to 4.
         const int colour = (int)std::trunc(std::norm(px) * p[0]) % 256;
         return colour == 0 ? 1 : colour;
     }},
};

// The row's name becomes part of the test name, so it must be unique in the table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Types, OrbitFunctionsCounts, ::testing::ValuesIn(count_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OrbitFunctionsBase, TimsErrorDiffersFromMarksmandelpwrOnlyInTheImaginaryPart) {
    // One step of each from the same pixel: the real parts agree, and tim's_error's
    // imaginary part is k.y r - k.x f.y + c.y with r the new real part less c.x.
    test_support::reset_engine(40, 30);
    select_functions({"sin"});
    // Stands in for the real bailout, so that each step can be called once outside the image loop.
    // It moves z_new to z_old and returns 0, leaving z_new to be read afterwards.
    calc.bailout_test = [] { calc.z_old = calc.z_new; return 0; };
    calc.pixel_c = {0.3, -0.7};
    fractals::marksmandelpwr_start();
    const Complex z0 = calc.z_old;
    fractals::marksmandelpwr_step();
    const Complex marks = calc.z_new;
    calc.z_old = z0;
    fractals::tims_error_step();
    const Complex tims = calc.z_new;
    const cplx z(z0.x, z0.y), k = std::pow(z, z - 1.0), f = std::sin(z);
    EXPECT_NEAR(marks.x, tims.x, 1e-12);
    EXPECT_NEAR(marks.y, (f * k).imag() - 0.7, 1e-12);
    // Subtracting the pixel's real part 0.3 from tims.x recovers r, and the final -0.7 is the
    // pixel's imaginary part.
    EXPECT_NEAR(tims.y, k.imag() * (tims.x - 0.3) - k.real() * f.imag() - 0.7, 1e-12);
    // Shows that the chosen pixel really separates the two types.
    EXPECT_GT(std::fabs(marks.y - tims.y), 1e-6);
}

//-----------------------------------------------------------------------------
// Pixel starts
//-----------------------------------------------------------------------------

TEST_F(OrbitFunctionsBase, PixelStartsTakeTheInitialOrbitAndThePerturbation) {
    // `start` is called directly with the fields before `z0` as its inputs; `z0` and `iter` are
    // what it must leave in calc.
    struct Case {
        const char* name;
        int (*start)();
        int initorbit_mode;
        int inside;
        int nobof;
        Complex z0;
        int iter;
    };
    // The values are chosen so that a sum reveals its sources: pixel plus perturbation is (0.26,
    // -0.48), and fixed plus perturbation is (0.11, 0.22).
    const Complex pixel = {0.25, -0.5}, fixed = {0.1, 0.2}, perturbation = {0.01, 0.02};
    // Mode 1 takes the fixed orbit and mode 2 the pixel. Inside -60 makes mandel_start begin at
    // the perturbation alone with the counter at -1, but leaves other_mandel_start unchanged. The
    // two julia starts ignore both the perturbation and the initial orbit.
    const Case cases[] = {
        {"mandel", fractals::mandel_start, 0, 1, 0, pixel + perturbation, 0},
        {"mandel initorbit", fractals::mandel_start, 1, 1, 0, fixed + perturbation, 0},
        {"mandel bof60", fractals::mandel_start, 0, -60, 0, perturbation, -1},
        {"mandel bof61 nobof", fractals::mandel_start, 0, -61, 1, pixel + perturbation, 0},
        {"mandellambda", fractals::mandellambda_start, 0, 1, 0, Complex{0.5, 0} + perturbation, 0},
        {"mandellambda initorbit=pixel", fractals::mandellambda_start, 2, 1, 0, pixel + perturbation, 0},
        {"magnet", fractals::magnet_m_start, 0, 1, 0, perturbation, 0},
        {"other mandel", fractals::other_mandel_start, 0, 1, 0, pixel + perturbation, 0},
        {"other mandel initorbit", fractals::other_mandel_start, 1, 1, 0, fixed + perturbation, 0},
        {"other mandel bof60", fractals::other_mandel_start, 0, -60, 0, pixel + perturbation, 0},
        {"julia", fractals::julia_start, 1, 1, 0, pixel, 0},
        {"other julia", fractals::other_julia_start, 1, -60, 0, pixel, 0},
    };
    for (const Case& k : cases) {
        test_support::reset_engine(40, 30);
        set_current_type(T_MANDEL_FP);
        fractal_opts.initorbit_mode = k.initorbit_mode;
        fractal_opts.initorbit[0] = fixed.x, fractal_opts.initorbit[1] = fixed.y;
        fractal_opts.inside = k.inside;
        fractal_opts.nobof = k.nobof;
        calc.c_param = perturbation;
        calc.pixel_c = pixel;
        // Set to 0 so that a -1 afterwards can only come from the start routine.
        calc.iter = 0;
        k.start();
        EXPECT_DOUBLE_EQ(calc.z_old.x, k.z0.x) << k.name;
        EXPECT_DOUBLE_EQ(calc.z_old.y, k.z0.y) << k.name;
        EXPECT_EQ(calc.iter, k.iter) << k.name;
    }
}

//-----------------------------------------------------------------------------
// Symmetry chosen by the per-image set-ups
//-----------------------------------------------------------------------------

struct SymmetryCase {
    int type;
    std::vector<std::string> functions;
    std::vector<double> params;  // p1.. (the rest 0)
    int expected;
};

class OrbitFunctionsSymmetry : public OrbitFunctionsBase, public ::testing::WithParamInterface<SymmetryCase> {};

// Calls the set-up on its own, without rendering, so the functions, parameters and type must be in
// place before it runs.
TEST_P(OrbitFunctionsSymmetry, SetupChoosesTheCode) {
    const SymmetryCase& sc = GetParam();
    test_support::reset_engine(40, 30);
    select_functions(sc.functions);
    for (size_t i = 0; i < sc.params.size(); i++) fractal_opts.params[i] = sc.params[i];
    // The main loop is not run here, so the two complex parameters are filled from the parameter
    // list by hand.
    calc.c_param = {fractal_opts.params[0], fractal_opts.params[1]};
    calc.c_param2 = {fractal_opts.params[2], fractal_opts.params[3]};
    set_current_type(sc.type);
    // Preloaded from the type's record because a set-up may leave the code alone, and the expected
    // value is then the record's own.
    calc.symmetry_code = current_record.symmetry;
    current_record.image_setup();
    EXPECT_EQ(calc.symmetry_code, sc.expected) << type_table[sc.type].name;
}

// Many rows differ from a neighbour in one input, to pin down what changes the code. Newton of
// degree 4 gives XYAXIS because the fourth roots of 1 mirror in both axes; the fifth roots do not
// contain -1, so degree 5 keeps only XAXIS.
const SymmetryCase symmetry_cases[] = {
    // fn+fn: the table for real coefficients, NOSYM for complex ones or a flip.
    {T_FN_PLUS_FN_FP, {"sin", "sin"}, {1, 0, 1, 0}, PI_SYM},
    {T_FN_PLUS_FN_FP, {"sin", "sinh"}, {1, 0, 1, 0}, XYAXIS},
    {T_FN_PLUS_FN_FP, {"cosxx", "cosh"}, {1, 0, 1, 0}, XYAXIS},
    {T_FN_PLUS_FN_FP, {"exp", "cosxx"}, {1, 0, 1, 0}, XAXIS},  // exp is neither even nor odd
    {T_FN_PLUS_FN_FP, {"exp", "sin"}, {1, 0, 1, 0}, XAXIS},
    {T_FN_PLUS_FN_FP, {"sqr", "sqr"}, {1, 0, 1, 0}, XYAXIS},
    {T_FN_PLUS_FN_FP, {"log", "log"}, {1, 0, 1, 0}, XAXIS},
    {T_FN_PLUS_FN_FP, {"tan", "sin"}, {1, 0, 1, 0}, XAXIS},
    {T_FN_PLUS_FN_FP, {"sin", "sin"}, {1, 0.5, 1, 0}, NOSYM},
    {T_FN_PLUS_FN_FP, {"sin", "sin"}, {1, 0, 1, 0.5}, NOSYM},
    {T_FN_PLUS_FN_FP, {"flip", "sin"}, {1, 0, 1, 0}, NOSYM},
    {T_FN_PLUS_FN, {"sinh", "sin"}, {1, 0, 1, 0}, XYAXIS},
    // fn*fn: the table, then log, cos and the record's XAXIS outside it.
    {T_FN_TIMES_FN_FP, {"sin", "cosxx"}, {}, YAXIS},
    {T_FN_TIMES_FN_FP, {"cosxx", "cosxx"}, {}, PI_SYM},
    {T_FN_TIMES_FN_FP, {"sinh", "exp"}, {}, XAXIS},
    {T_FN_TIMES_FN_FP, {"exp", "sqr"}, {}, XAXIS},  // exp is neither even nor odd
    {T_FN_TIMES_FN_FP, {"log", "sin"}, {}, NOSYM},
    {T_FN_TIMES_FN_FP, {"log", "log"}, {}, XAXIS},
    {T_FN_TIMES_FN_FP, {"sqr", "log"}, {}, NOSYM},
    {T_FN_TIMES_FN_FP, {"tan", "log"}, {}, NOSYM},
    {T_FN_TIMES_FN_FP, {"cos", "sin"}, {}, PI_SYM},
    {T_FN_TIMES_FN_FP, {"cosxx", "cos"}, {}, PI_SYM},
    {T_FN_TIMES_FN_FP, {"cos", "cos"}, {}, PI_SYM},
    {T_FN_TIMES_FN_FP, {"cos", "sinh"}, {}, XAXIS},
    {T_FN_TIMES_FN_FP, {"tan", "tan"}, {}, XAXIS},
    // lambdafn: by fn1's kind.
    {T_LAMBDAFN_FP, {"sin"}, {1, 0.4}, PI_SYM},
    {T_LAMBDAFN_FP, {"cos"}, {1, 0.4}, PI_SYM},
    {T_LAMBDAFN_FP, {"cosh"}, {1, 0.4}, ORIGIN},
    {T_LAMBDAFN_FP, {"exp"}, {1, 0.4}, NOSYM},
    {T_LAMBDAFN_FP, {"log"}, {1, 0.4}, NOSYM},
    {T_LAMBDAFN_FP, {"tan"}, {1, 0.4}, ORIGIN},
    {T_MANDELFN_FP, {"sin"}, {}, XYAXIS_NOPARM},
    {T_SQR_FN_FP, {"cosxx"}, {}, PI_SYM},
    {T_SQR_RECIP_FN_FP, {"sinh"}, {}, NOSYM},
    {T_SQR_RECIP_FN_FP, {"cos"}, {}, PI_SYM},
    {T_MANFN_PLUS_EXP_FP, {"flip"}, {}, NOSYM},
    {T_POPCORNJUL_FP, {"sin", "tan", "sin", "tan"}, {0.05, 0, 3, 0}, ORIGIN},
    {T_POPCORNJUL_FP, {"sin", "tan", "sin", "tan"}, {0.05, 0, 2, 0}, NOSYM},
    {T_MANDELFN_FP, {"exp"}, {}, XAXIS_NOPARM},
    // manfn+zsqrd and julfn+zsqrd.
    {T_MANFN_PLUS_ZSQRD_FP, {"sin"}, {}, XAXIS},
    {T_MANFN_PLUS_ZSQRD_FP, {"sin"}, {0, 0.1}, NOSYM},
    {T_MANFN_PLUS_ZSQRD_FP, {"log"}, {}, NOSYM},
    {T_JULFN_PLUS_ZSQRD_FP, {"flip"}, {-0.5, 0}, NOSYM},
    {T_JULFN_PLUS_ZSQRD_FP, {"cosh"}, {-0.5, 0}, XAXIS},
    // fn*z+z.
    {T_FN_TIMES_Z_PLUS_Z_FP, {"cosh"}, {1, 0, 1, 0}, XYAXIS},
    {T_FN_TIMES_Z_PLUS_Z_FP, {"flip"}, {1, 0, 1, 0}, YAXIS},
    {T_FN_TIMES_Z_PLUS_Z_FP, {"sin"}, {1, 0, 1, 0}, XAXIS},
    {T_FN_TIMES_Z_PLUS_Z_FP, {"sqr"}, {1, 0.2, 1, 0}, ORIGIN},
    {T_FN_TIMES_Z_PLUS_Z_FP, {"sin"}, {1, 0.2, 1, 0}, NOSYM},
    // The (fn||fn) types.
    {T_LAMBDA_FN_OR_FN_FP, {"exp", "sin"}, {1, 0.1, 1}, NOSYM},
    {T_LAMBDA_FN_OR_FN_FP, {"exp", "log"}, {1, 0, 1}, XAXIS},
    {T_LAMBDA_FN_OR_FN_FP, {"exp", "log"}, {1, 0.1, 1}, NOSYM},  // a complex c has no x-axis mirror
    {T_MANLAM_FN_OR_FN_FP, {"sqr", "sin"}, {}, NOSYM},
    {T_JULIA_FN_OR_FN_FP, {"sin", "sqr"}, {0, 0.1, 1}, NOSYM},
    {T_MANDEL_FN_OR_FN_FP, {"sin", "flip"}, {}, NOSYM},
    // Types whose code follows a parameter.
    {T_NEWTON_FP, {}, {4}, XYAXIS},
    {T_NEWTON_FP, {}, {5}, XAXIS},
    {T_HALLEY_FP, {}, {6, 1, 0.0001}, XYAXIS},
    {T_HALLEY_FP, {}, {5, 1, 0.0001}, XAXIS},
    {T_HALLEY_FP, {}, {6, 0.9, 0.0001, 0.1}, ORIGIN},  // a complex relaxation loses the x axis
    {T_HALLEY_FP, {}, {5, 0.9, 0.0001, 0.1}, NOSYM},
    {T_MARKSMANDEL_FP, {}, {0, 0, 2}, XYAXIS_NOPARM},
    {T_MARKSMANDEL_FP, {}, {0, 0, 3}, XAXIS_NOPARM},
    {T_MANZPOWER_FP, {}, {0, 0, 3}, XAXIS_NOPARM},
    {T_MANZPOWER_FP, {}, {0, 0, 2, 0.5}, NOSYM},
    {T_JULZPOWER_FP, {}, {0.3, 0.6, 3}, NOSYM},
    {T_JULZPOWER_FP, {}, {0.3, 0.6, 2}, ORIGIN},
    {T_PHOENIXCPLX_FP, {}, {0.2, 0, 0.3, 0}, XAXIS},
    {T_PHOENIXCPLX_FP, {}, {0.2, 0.1, 0, 0}, ORIGIN},
    {T_PHOENIXCPLX_FP, {}, {0.2, 0.1, 0.3, 0}, NOSYM},
    {T_MANDPHOENIXCLX_FP, {}, {0, 0, 0.5, 0.1}, NOSYM},
    {T_QUATJUL, {}, {-0.745, 0, 0.113, 0.05, 0.1, 0}, NOSYM},
    {T_HYPERCOMPLEXJ, {"sin"}, {-0.745, 0, 0.113, 0.05}, NOSYM},
    {T_HYPERCOMPLEXJ, {"sqr"}, {-0.745, 0, 0.113, 0.05}, ORIGIN},
};

// Named by the type and its functions, with the case number to keep equal names apart.
std::string symmetry_case_name(const ::testing::TestParamInfo<SymmetryCase>& info) {
    std::string name = engine::display_name(info.param.type);
    for (const std::string& f : info.param.functions) name += "_" + f;
    // Type names can hold characters such as + and *, which are not allowed in a test name. The
    // cast is needed because isalnum is undefined for negative char values.
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return name + "_" + std::to_string(info.index);
}

INSTANTIATE_TEST_SUITE_P(Setups, OrbitFunctionsSymmetry, ::testing::ValuesIn(symmetry_cases), symmetry_case_name);

//-----------------------------------------------------------------------------
// Newton set-up: the hidden record, the root table and the cut to 16
//-----------------------------------------------------------------------------

TEST_F(OrbitFunctionsBase, NewtonSetupMakesTheHiddenRecordCurrent) {
    test_support::reset_engine(40, 30);
    test_support::run_main_loop_with({"type=newtbasin", "params=3/0", "passes=1"});
    ASSERT_EQ(loop.calc_state, CALC_COMPLETE);
    // The type was chosen as newtbasin, so this value is read after the run, once the set-up has
    // switched records.
    EXPECT_EQ(current_type, T_NEWTBASIN_FP);
    std::set<int> colours;
    for (uint16_t v : test_support::image_cells()) colours.insert(v);
    // Without stripes there is one colour per root, so the set must be exactly these three: a
    // missing basin fails as well as a stray colour.
    EXPECT_EQ(colours, (std::set<int>{1, 2, 3}));

    test_support::reset_engine(40, 30);
    test_support::run_main_loop_with({"type=halley", "passes=1"});
    EXPECT_EQ(current_type, T_HALLEY_FP);
}

TEST_F(OrbitFunctionsBase, NewtonRootTableAboveSixteenAndItsCut) {
    test_support::reset_engine(40, 30);
    set_current_type(T_NEWTBASIN_FP);
    fractal_opts.params[0] = 20;
    fractals::newton_setup();
    EXPECT_EQ(fractals::escape.roots_count, 20);
    // The last root is checked because it exists only if the table really grew past sixteen; it
    // lies at 342 degrees.
    EXPECT_NEAR(fractals::escape.roots[19].x, std::cos(2 * PI * 19 / 20), 1e-12);

    // Makes newton_setup behave as if memory for the larger table were lacking. The flag is
    // global, so it is cleared straight after the call, before any check.
    fractals::newton_simulate_no_memory = true;
    fractals::newton_setup();
    fractals::newton_simulate_no_memory = false;
    EXPECT_EQ(fractals::escape.roots_count, 16);
    // The cut changes the root count but not the user's parameter, whereas the low degree below is
    // written back as 3.
    EXPECT_EQ(fractal_opts.params[0], 20);
    // Root 4 of 16 lies at 90 degrees, so its y is 1. Left over from the table of 20 it would lie
    // at 72 degrees with y about 0.95, so this shows that the roots were recomputed.
    EXPECT_NEAR(fractals::escape.roots[4].y, 1.0, 1e-12);  // the 16 roots of 1

    fractal_opts.params[0] = 1.5;  // below 2: degree 3
    fractals::newton_setup();
    EXPECT_EQ(fractals::escape.roots_count, 3);
    EXPECT_EQ(fractal_opts.params[0], 3);
}

//-----------------------------------------------------------------------------
// Finite attractors
//-----------------------------------------------------------------------------

// A one-pass render of julia with options the keywords cannot set yet: the image start of
// the main loop, done here.
void render_julia(double cx, double cy, int finattract, double half_width, double half_height, int outside = -1) {
    test_support::reset_engine(40, 30);
    // The tests pass 0 for no search, 1 for a search and -1 for a search with phase colouring. The
    // options are set after the reset so that they are still in force for the render.
    fractal_opts.finattract = finattract;
    fractal_opts.outside = outside;
    fractal_opts.passes = '1';
    set_current_type(T_JULIA);
    fractal_opts.params[0] = cx;
    fractal_opts.params[1] = cy;
    // Giving the third corner the values of xxmin and yymin keeps the image upright, which the
    // tests rely on when they rebuild a pixel from its column and row.
    geom.xxmin = geom.xx3rd = -half_width, geom.xxmax = half_width;
    geom.yymin = geom.yy3rd = -half_height, geom.yymax = half_height;
    // Has to follow the corner assignments and precede the calculation, since the pixel steps
    // depend on the corners.
    setup_image_geometry();
    calculate_image();
}

TEST_F(OrbitFunctionsBase, JuliaSearchFindsTheAttractingCycleWithItsPeriod) {
    struct Case { double cx, cy; int period; };
    // c = -1: the 2-cycle 0, -1; c = -0.12 + 0.75i: the 3-cycle of the rabbit; c = 0.25i: a
    // fixed point.
    const Case cases[] = {{-1, 0, 2}, {-0.12, 0.75, 3}, {0, 0.25, 1}};
    for (const Case& k : cases) {
        render_julia(k.cx, k.cy, 1, 2, 1.5);
        ASSERT_EQ(loop.calc_state, CALC_COMPLETE);
        // An ASSERT, because the lines below read entry 0 of the attractor arrays.
        ASSERT_EQ(calc.attractor_count, 1) << k.cx << "," << k.cy;
        EXPECT_EQ(calc.attractor_period[0], k.period);
        EXPECT_EQ(calc.periodicity, 0) << "periodicity checking goes off";
        // The recorded point lies on the cycle: period steps bring it back.
        cplx z(calc.attractors[0].x, calc.attractors[0].y);
        const cplx start = z;
        // Coming back after `period` steps would also hold for a multiple of the true period, so
        // the exact comparison above is needed as well.
        for (int i = 0; i < k.period; i++) z = z * z + cplx(k.cx, k.cy);
        EXPECT_LT(std::abs(z - start), 1e-6);
    }
}

TEST_F(OrbitFunctionsBase, NoSearchWithoutTheOptionOrForAnEscapingOrbit) {
    render_julia(-1, 0, 0, 2, 1.5);
    EXPECT_EQ(calc.attractor_count, 0);

    render_julia(0.5, 0.5, 1, 2, 1.5);  // the orbit of 0 escapes
    EXPECT_EQ(calc.attractor_count, 0);
    // Still on, in contrast to a successful search, which turns it off. With c = 0.5 + 0.5i the
    // orbit of 0 leaves the radius 2 on its fifth step.
    EXPECT_EQ(calc.periodicity, 1);
}

TEST_F(OrbitFunctionsBase, PhaseColouringGivesTheCyclePhase) {
    // c = -1: interior points are caught near the recorded point of the 2-cycle; with
    // phase colouring the colour is (iteration mod 2) + 1, counted as the Julia loop counts.
    render_julia(-1, 0, -1, 1.2, 0.6);
    ASSERT_EQ(calc.attractor_count, 1);
    // Taken from the engine because either point of the 2-cycle could have been recorded, and the
    // choice decides which phase gets colour 1.
    const cplx a(calc.attractors[0].x, calc.attractors[0].y);
    std::set<int> seen;
    int interior = 0;
    for (int row = 0; row < image.height; row += 3)
        for (int col = 0; col < image.width; col += 3) {
            cplx z(geom.xxmin + col * geom.delxx, geom.yymax - row * geom.delyy);
            int expected = INSIDE;
            // Counting starts at 0 here, not at 1 as in count_with, so a pixel that escapes on its
            // first step has n = 0 and is shown as 1.
            for (int n = 0; n < fractal_opts.maxit; n++) {
                z = z * z - 1.0;
                if (std::norm(z) >= 4) {
                    expected = n == 0 ? 1 : n;
                    break;
                }
                const double dx = (z.real() - a.real()) * (z.real() - a.real());
                const double dy = (z.imag() - a.imag()) * (z.imag() - a.imag());
                if (dx < 1.0 / 32768 && dy < 1.0 / 32768 && dx + dy < 1.0 / 32768) {
                    // A point caught at n = 6 gets 1 and one caught at n = 7 gets 2.
                    expected = n % 2 + 1;
                    interior++;
                    break;
                }
            }
            EXPECT_EQ(stored_colour(col, row), expected) << col << "," << row;
            seen.insert(expected);
        }
    // Colour 1 also comes from inside points and early escapes, so seeing 1 and 2 is not enough;
    // this makes sure that enough samples were really caught by the attractor.
    EXPECT_GT(interior, 10);
    EXPECT_TRUE(seen.count(1) && seen.count(2));
}

TEST_F(OrbitFunctionsBase, AttractedPointsKeepTheirCountUnderAFixedOutsideColour) {
    // Escaped points take the fixed outside colour 9, attracted ones keep their count.
    render_julia(-1, 0, 1, 2, 1.5, 9);
    ASSERT_EQ(calc.attractor_count, 1);
    std::set<int> colours;
    for (uint16_t v : test_support::image_cells()) colours.insert(v);
    EXPECT_TRUE(colours.count(9));
    // With 9 and the inside colour gone, what remains must be counts of attracted points.
    // Attracted points that happen to count 9 or 1 are dropped too, which only makes the check
    // stricter.
    colours.erase(9);
    colours.erase(INSIDE);
    EXPECT_GT(colours.size(), 3u) << "attracted points are coloured by their iteration count";
}

TEST_F(OrbitFunctionsBase, SetupsSwitchPeriodicity) {
    struct Case { int type; int periodicity_before, after; };
    // Spider turns 1 into 4 but leaves 2 alone, and the mandel4 row shows a set-up that does not
    // touch the value.
    const Case cases[] = {
        {T_SPIDER_FP, 1, 4}, {T_SPIDER_FP, 2, 2}, {T_SIERPINSKI_FP, 1, 0}, {T_UNITY_FP, 1, 0},
        {T_HALLEY_FP, 1, 0}, {T_COMPLEXNEWTON, 1, 0}, {T_QUAT, 1, 0}, {T_MANDEL4_FP, 1, 1},
    };
    for (const Case& k : cases) {
        test_support::reset_engine(40, 30);
        set_current_type(k.type);
        // The set-up is called without the main loop, so the first four parameters are loaded from
        // the record here.
        for (int i = 0; i < 4; i++) fractal_opts.params[i] = current_record.param_default[i];
        calc.periodicity = k.periodicity_before;
        current_record.image_setup();
        EXPECT_EQ(calc.periodicity, k.after) << type_table[k.type].name;
    }
}

//-----------------------------------------------------------------------------
// Every escape-time type renders at its defaults
//-----------------------------------------------------------------------------

TEST_F(OrbitFunctionsBase, EveryEscapeTimeTypeRendersAtItsDefaults) {
    for (int t = 0; t < TYPE_COUNT; t++) {
        const TypeRecord& r = type_table[t];
        // Covers the types of family E, apart from the two formula types and the records whose
        // name starts with an asterisk.
        if (r.family != FAMILY_E || t == T_FORMULA || t == T_FORMULA_FP || r.name[0] == '*') continue;
        test_support::reset_engine(64, 48);
        test_support::run_main_loop_with({std::string("type=") + r.name, "passes=1"});
        ASSERT_EQ(loop.calc_state, CALC_COMPLETE) << r.name;
        std::set<int> colours;
        for (uint16_t v : test_support::image_cells()) colours.insert(v);
        EXPECT_GT(colours.size(), 2u) << r.name << " draws a single colour";
        // A separate check from the colour count: a record whose step is still unbuilt_step fails
        // however its image looks.
        EXPECT_NE(r.orbit_step, fractals::unbuilt_step) << r.name;
    }
}

TEST_F(OrbitFunctionsBase, HugeAndOddParametersRenderWithoutTrouble) {
    // Whole-number parameters far outside int, huge degrees and NaN-free oddities: every
    // image completes.
    const std::vector<std::vector<std::string>> runs = {
        {"type=newtbasin", "params=1e12/1"},  {"type=newton", "params=-5e9"},
        {"type=phoenix", "params=0.5/0.5/1e9"}, {"type=phoenix", "params=0.5/0.5/-1e12"},
        {"type=halley", "params=3e9/1/0.0001"}, {"type=manzpower", "params=0/0/-7"},
        {"type=julzpower", "params=0.3/0.6/2.5/1"}, {"type=marksjulia", "params=0.1/0.9/-3"},
        {"type=complexbasin", "params=1e10/1e10/0/0"}, {"type=circle", "params=1e300"},
        {"type=magnet2j", "params=1/0"}, {"type=volterra-lotka", "params=7/-2"},
    };
    // Only completion is checked, on a small image to keep the runs short; the colours are not
    // compared with anything.
    for (const auto& words : runs) {
        test_support::reset_engine(24, 18);
        std::vector<std::string> w = words;
        w.push_back("passes=1");
        test_support::run_main_loop_with(w);
        EXPECT_EQ(loop.calc_state, CALC_COMPLETE) << words[0] << " " << words[1];
    }
    // The last run: volterra-lotka's h and p were clamped to [0, 1].
    EXPECT_EQ(fractal_opts.params[0], 1);
    // Reads the parameters left by the final run, where 7 became 1 and -2 became 0. A new row must
    // therefore go before the volterra-lotka one.
    EXPECT_EQ(fractal_opts.params[1], 0);
}

}  // namespace
