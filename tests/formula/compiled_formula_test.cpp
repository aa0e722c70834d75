// The compiled form of formulas against the operation list (debug value 98), bit for bit: the
// orbits of a table of formulas that reach every kind of step, load and constant folding,
// variables changed while their loads are pending, jumps and both sections, in floating and
// fixed point; then the images of every formula of data/morvalen.frm and of the test formulas.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "engine/calc.h"
#include "engine/debug_values.h"
#include "engine/loop_state.h"
#include "engine/settings.h"
#include "engine/type_index.h"
#include "engine/type_table.h"
#include "fractals/function_table.h"
#include "formula/compiled_formula.h"
#include "formula/formula.h"
#include "formula/machine.h"
#include "tests/formula/formula_fixture.h"

namespace {

uint64_t bits(double v) {
    uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

// Everything a run shows the engine: per pixel the set-up's answer and z_old, per step the
// answer, z_new, the fixed-point z and the overflow flag.
// `debug`: 0 (machine code where it is made), DEBUG_FORMULA_THREADED or DEBUG_FORMULA_INTERPRETER.
std::vector<uint64_t> orbits(const std::string& body, bool integer, int debug, bool& compiled) {
    formula_test::reset_with_capture();
    engine::set_current_type(integer ? engine::T_FORMULA : engine::T_FORMULA_FP);
    engine::run_opts.debugflag = debug;
    fractals::last_sqr = {0, 0};
    fractals::last_sqr_fixed = {0, 0};
    // An orbit that ends at once leaves the engine's values as they were: the same start.
    engine::calc.z_new = engine::calc.z_old = {0, 0};
    engine::calc.lz_new_x = engine::calc.lz_new_y = engine::calc.lz_old_x = engine::calc.lz_old_y = 0;
    std::vector<uint64_t> trace;
    const int result = formula_test::compile(body, integer);
    engine::run_opts.debugflag = 0;
    compiled = formula::machine.compiled;
    EXPECT_EQ(result, 0) << body << (formula_test::messages.empty() ? "" : formula_test::messages[0]);
    if (result != 0) return trace;
    const engine::Complex pixels[] = {{0.3, -0.2}, {-0.75, 0.1}, {0, 0}, {1.5, 1.2}, {-0.1, 0.9}};
    int col = 0;
    for (const engine::Complex& p : pixels) {
        engine::calc.pixel_c = p;
        engine::calc.cur_col = col, engine::calc.cur_row = col / 2;
        ++col;
        trace.push_back((uint64_t)engine::current_record.pixel_setup());
        trace.push_back(bits(engine::calc.z_old.x));
        trace.push_back(bits(engine::calc.z_old.y));
        for (int n = 0; n < 40; ++n) {
            const int end = engine::current_record.orbit_step();
            trace.push_back((uint64_t)end);
            trace.push_back(bits(engine::calc.z_new.x));
            trace.push_back(bits(engine::calc.z_new.y));
            trace.push_back((uint64_t)(uint32_t)engine::calc.lz_new_x << 32 | (uint32_t)engine::calc.lz_new_y);
            trace.push_back(engine::calc.overflow);
            if (end) break;
        }
    }
    return trace;
}

struct OrbitCase {
    const char* name;
    const char* body;
};

const OrbitCase orbit_cases[] = {
    {"Mandelbrot", "z = c = pixel:\n z = z*z + c\n |z| <= 4"},
    {"NoInitialisationKeepsZFromPixelToPixel", "z = z*z + pixel, |z| < 4"},
    // A load waits in its operand while the variable is assigned in the same statement.
    {"AssignmentsOfPendingLoads", "a = b = pixel :\n a = a, b = a = b, a = b = a*0.5 + b, z = b = z*z + a\n |z| < 8"},
    // sqr writes LastSqr while a load of it is pending.
    {"LastSqrAroundSqr", "z = pixel :\n z = LastSqr + sqr(z) + LastSqr*0.5 + pixel\n LastSqr < 16"},
    {"FoldedConstants", "z = pixel :\n z = z*((2*3 - 1)/4) + pixel*(1,2)^2 - (3 < 4) + |(1,1)|*-1 + real((2,5)) - imag((2,5))\n |z| < 100"},
    {"ZeroDivisorAmongConstants", "z = 1/0 + pixel :\n z = z*0.5 + 1\n |z| < 100"},
    {"PowersAndZeroBase", "z = pixel :\n z = z^2.5 + pixel^(0.5,0.1) + 0^pixel\n |z| < 100"},
    {"Comparisons",
     "z = pixel :\n z = (z < 0.1) + (z <= 0)*2 + (z > -1 && z != 0)*4 + (z == 0 || z >= 1)*8 - z*z\n |z| < 1000"},
    {"MinusZeroEndsTheOrbit", "z = pixel :\n z = -0*z\n z"},
    {"Functions",
     "z = pixel :\n z = sin(z)*0.3 + cos(z)*0.2 + exp(z)/9 + fn1(z)*0.1 + fn2(z)*0.1 + abs(z) + flip(z) + conj(z)\n"
     " z = z*0.1 + imag(z) + cabs(z)*0.1 + floor(z*3) + round(z) + sqrt(z) + log(z+2) + tan(z*0.1) + atanh(z*0.1)\n"
     " z = z*0.1 + sinh(z*0.1) + cosh(z*0.1) + tanh(z) + cotan(z+1) + cotanh(z+1) + cosxx(z) + asin(z*0.1)\n"
     " z = z*0.1 + acos(z*0.1) + asinh(z) + acosh(z+2) + atan(z) + ceil(z) + trunc(z*2) + fn3(z*0.1) + fn4(z*0.1)\n"
     " |z| < 1e6"},
    {"Quotients", "z = pixel :\n z = pixel/(z + 1) + 1/pixel\n |z| < 10"},
    {"SrandMakesRandRepeatable", "z = srand(7) + pixel :\n z = z*rand + pixel\n |z| < 4"},
    {"BareStatementsAndTheBase", "z = pixel, 3 :\n z + 1, 2, z = z*z + pixel\n |z| < 4"},
    // Deeper than the registers that hold the stack: the inner entries stay in memory.
    {"DeepStack", "z = c = pixel :\n z = z*(c + z*(c - z*(c + z*(c - z*(c + z*(c - 0.5)))))) + (c*(z*(c*(z + 1))))\n |z| < 64"},
    // Fixed point: products beyond the 32-bit range and a modulus that wraps below zero end the
    // orbit with the overflow flag, and the values saturate on the way.
    {"ProductsBeyondTheRange", "z = pixel + (2, 1) :\n z = z*z*z + pixel\n 1"},
    {"ModulusWrapsBelowZero", "z = pixel*0 + (0.01, 0.01) :\n z = z*1.2, m = |z|\n 1"},
    {"JumpsInBothSections",
     "z = pixel\n if (real(z) < 0)\n  c = (-0.5, 0.5)\n elseif (imag(z) < 0)\n  c = pixel\n else\n  c = z*z\n endif\n"
     " :\n if (|z| > 1)\n  z = z*z + c\n  if (real(z) < 0.5)\n   z = z + 0.01\n  endif\n"
     " elseif (|z| > 0.25)\n  z = z*z*z + c\n else\n  z = sqr(z) + c\n endif\n |z| <= 16"},
};

class CompiledFormula : public ::testing::TestWithParam<std::tuple<OrbitCase, bool>> {};

TEST_P(CompiledFormula, OrbitsAreThoseOfTheOperationList) {
    const auto& [oc, integer] = GetParam();
    bool compiled = false, interpreted = true, threaded = false;
    const std::vector<uint64_t> reference = orbits(oc.body, integer, engine::DEBUG_FORMULA_INTERPRETER, interpreted);
    const std::vector<uint64_t> fast = orbits(oc.body, integer, 0, compiled);
    const std::vector<uint64_t> steps = orbits(oc.body, integer, engine::DEBUG_FORMULA_THREADED, threaded);
    EXPECT_FALSE(interpreted) << "debug value 98 keeps the operation list";
    EXPECT_TRUE(compiled) << oc.body;
    EXPECT_TRUE(threaded) << oc.body;
    EXPECT_GT(reference.size(), 30u);
    EXPECT_EQ(fast, reference) << oc.body;
    EXPECT_EQ(steps, reference) << "threaded steps: " << oc.body;
}

INSTANTIATE_TEST_SUITE_P(FormulaCompiler, CompiledFormula,
                         ::testing::Combine(::testing::ValuesIn(orbit_cases), ::testing::Bool()),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) +
                                    (std::get<1>(info.param) ? "Fixed" : "Float");
                         });

// Random formulas from a small grammar (expressions over the variables, constants, functions,
// comparisons, assignments, nested if / elseif / else blocks in both sections): the compiled
// form's orbits are those of the operation list for every one that compiles.
struct FormulaGenerator {
    std::mt19937 rng{20261224};
    int pick(int n) { return (int)(rng() % (unsigned)n); }
    std::string variable() {
        static const char* const names[] = {"z", "c", "pixel", "a", "b", "LastSqr", "p1", "scrnpix", "whitesq"};
        return names[pick(9)];
    }
    std::string target() {
        static const char* const names[] = {"z", "c", "a", "b"};
        return names[pick(4)];
    }
    std::string constant() {
        static const char* const values[] = {"2", "0.5", "-1", "3", "(1,-2)", "(0.25,0.5)", "0", "1e-3", "-0"};
        return values[pick(9)];
    }
    std::string expression(int depth) {
        const int kind = depth <= 0 ? pick(2) : pick(10);
        static const char* const ops[] = {"+", "-", "*", "/", "^"};
        static const char* const functions[] = {"sin", "sqr", "exp", "conj", "abs", "flip", "real", "imag", "fn1",
                                                "cabs", "sqrt", "log", "round", "tanh"};
        switch (kind) {
        case 0: return variable();
        case 1: return constant();
        case 2:
        case 3: {
            const int op = pick(5);
            return "(" + expression(depth - 1) + ops[op] + (op == 4 ? constant() : expression(depth - 1)) + ")";
        }
        case 4: return "-" + expression(depth - 1);
        case 5: return std::string(functions[pick(14)]) + "(" + expression(depth - 1) + ")";
        case 6: return "|" + expression(depth - 1) + "|";
        case 7: return "(" + expression(depth - 1) + "*" + expression(depth - 1) + " + " + variable() + ")";
        case 8: return "(LastSqr + sqr(" + expression(depth - 1) + ") - LastSqr)";  // read, written, read
        default: return "(" + condition(depth - 1) + ")";
        }
    }
    std::string condition(int depth) {
        static const char* const comparisons[] = {"<", "<=", ">", ">=", "==", "!="};
        std::string text = expression(depth) + comparisons[pick(6)] + expression(depth);
        if (pick(4) == 0) text += std::string(pick(2) ? " && " : " || ") + expression(depth);
        return text;
    }
    std::string statements(int count, int nesting) {
        std::string text;
        for (int i = 0; i < count; ++i) {
            const int kind = pick(nesting > 0 ? 6 : 4);
            if (kind == 0)
                text += expression(2) + "\n";
            else if (kind == 1)
                text += target() + " = " + target() + " = " + expression(2) + "\n";
            else if (kind <= 3)
                text += target() + " = " + expression(3) + "\n";
            else
                text += block(nesting - 1);
        }
        return text;
    }
    std::string block(int nesting) {
        std::string text = "if (" + condition(1) + ")\n" + statements(1 + pick(2), nesting);
        for (int n = pick(3); n > 0; --n) text += "elseif (" + condition(1) + ")\n" + statements(1 + pick(2), nesting);
        if (pick(2)) text += "else\n" + statements(1 + pick(2), nesting);
        return text + "endif\n";
    }
    std::string formula() {
        std::string text = "z = pixel, c = pixel\n" + statements(pick(3), 1);
        if (pick(4) != 0) text += ":\n";
        text += statements(1 + pick(3), 2);
        return text + (pick(3) ? "|z| < 64" : condition(1)) + "\n";
    }
};

TEST(CompiledFormulaRandom, OrbitsAreThoseOfTheOperationList) {
    FormulaGenerator generate;
    int compiled_count = 0, tried = 0;
    for (int i = 0; i < 150; ++i) {
        const std::string body = generate.formula();
        for (bool integer : {false, true}) {
            bool compiled = false, interpreted = true;
            formula_test::reset_with_capture();
            formula::state.integer_math = integer;
            formula::EntryText e = formula_test::entry(body);
            if (formula::run_formula_text(e, false) != 0) continue;  // the grammar overshoots now and then
            ++tried;
            const std::vector<uint64_t> reference = orbits(body, integer, engine::DEBUG_FORMULA_INTERPRETER, interpreted);
            const std::vector<uint64_t> fast = orbits(body, integer, 0, compiled);
            compiled_count += compiled;
            ASSERT_EQ(fast, reference) << (integer ? "fixed point:\n" : "floating point:\n") << body;
        }
    }
    EXPECT_GT(tried, 200) << "most generated formulas compile";
    EXPECT_GT(compiled_count, tried * 9 / 10) << "and take the compiled form";
}

#if defined(__x86_64__)
// On this processor the iteration is machine code in both modes (the orbit tests above then
// compare it), and debug value 100 keeps the threaded steps.
TEST(CompiledFormulaMachineCode, IsMadeForTheIterationUnlessThreadedStepsAreAsked) {
    if (!__builtin_cpu_supports("sse3")) GTEST_SKIP() << "no SSE3: the threaded steps run";
    for (bool integer : {false, true}) {
        bool compiled = false;
        orbits(orbit_cases[0].body, integer, 0, compiled);
        EXPECT_NE(formula::fast_orbit.run, nullptr) << (integer ? "fixed point" : "floating point");
        EXPECT_NE(formula::fast_orbit.loop, nullptr) << (integer ? "fixed point" : "floating point");
        EXPECT_EQ(formula::fast_orbit.fixed, integer);
        orbits(orbit_cases[0].body, integer, engine::DEBUG_FORMULA_THREADED, compiled);
        EXPECT_TRUE(compiled);
        EXPECT_EQ(formula::fast_orbit.run, nullptr);
    }
}
#endif

// The old fixed-point modulus reads two stack entries without popping: that formula keeps the
// operation list, and still computes.
TEST(CompiledFormulaFallback, OldFixedPointModulusKeepsTheOperationList) {
    formula_test::reset_with_capture();
    engine::fractal_opts.image_release = 1826;
    ASSERT_EQ(formula_test::compile("a = (3,0), |(2,0)|", true), 0);
    EXPECT_FALSE(formula::machine.compiled);
    EXPECT_NEAR(formula::evaluate_once().x, 6, 1e-6);
}

// The entry names of a formula file: a line that starts with a name and holds "{".
std::vector<std::string> entry_names(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> names;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == ';' || line[0] == ' ' || line[0] == '}' || line.find('{') == std::string::npos)
            continue;
        names.push_back(line.substr(0, line.find_first_of(" ({")));
    }
    return names;
}

// The colour-index store of a formula image, and whether the compiled form drew it.
std::vector<uint16_t> formula_image(const std::string& file, const std::string& name, bool integer, bool interpreter,
                                    bool& compiled, const std::vector<std::string>& more = {}) {
    formula_test::reset_with_capture(40, 30);
    std::vector<std::string> words = {"type=formula", "formulafile=" + file, "formulaname=" + name, "maxiter=150",
                                      integer ? "float=no" : "float=yes"};
    if (interpreter) words.push_back("debugflag=98");
    words.insert(words.end(), more.begin(), more.end());
    test_support::run_main_loop_with(words);
    EXPECT_EQ(engine::loop.calc_state, engine::CALC_COMPLETE) << name;
    EXPECT_TRUE(formula_test::messages.empty()) << name << ": " << formula_test::messages[0];
    compiled = formula::machine.compiled;
    return test_support::image_cells();
}

// The compiled formula drawn in the engine's formula loop against the table-driven loop
// (`debugflag=92`) with the same options: the same image, both compiled.
void expect_table_loop_image(const std::string& file, const char* name, bool integer,
                             const std::vector<std::string>& more) {
    bool compiled = false, table = false;
    std::vector<std::string> with_table = more;
    with_table.push_back("debugflag=92");
    const std::vector<uint16_t> reference = formula_image(file, name, integer, false, table, with_table);
    const std::vector<uint16_t> own = formula_image(file, name, integer, false, compiled, more);
    ASSERT_TRUE(compiled && table) << name;
    std::string text;
    for (const std::string& w : more) text += w + " ";
    EXPECT_EQ(own, reference) << name << (integer ? " in fixed point " : " ") << text;
}

// "Dust" reads rand without srand: its generator starts from the clock, so two runs differ.
void expect_same_images(const std::string& file, const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        if (name == "Dust") continue;
        for (bool integer : {false, true}) {
            bool compiled = false, interpreted = true;
            const std::vector<uint16_t> reference = formula_image(file, name, integer, true, interpreted);
            const std::vector<uint16_t> fast = formula_image(file, name, integer, false, compiled);
            EXPECT_FALSE(interpreted) << name;
            EXPECT_TRUE(compiled) << name << (integer ? " in fixed point" : "");
            EXPECT_EQ(fast, reference) << name << (integer ? " in fixed point" : "");
        }
    }
}

TEST(CompiledFormulaImages, EveryFormulaOfTheDataFile) {
    const std::string path = std::string(TELLORIN_SOURCE_DATA_DIR) + "/morvalen.frm";
    const std::vector<std::string> names = entry_names(path);
    EXPECT_GE(names.size(), 30u);
    expect_same_images(path, names);
}

// The formula's own standard loop (the machine code between two polls) against the engine's
// table-driven loop calling the formula's orbit routine (debug value 92): periodicity checking
// with its tolerances, no periodicity, finite attractors, inside modes that read the orbit.
TEST(CompiledFormulaImages, TheFormulaLoopIsTheStandardLoop) {
    const std::string path = std::string(TELLORIN_SOURCE_DATA_DIR) + "/morvalen.frm";
    const std::vector<std::vector<std::string>> options = {
        {}, {"periodicity=0"}, {"periodicity=-4"}, {"periodicity=6", "maxiter=700"}, {"finattract=yes"},
        {"inside=zmag"}, {"inside=period"}, {"outside=real", "bailout=8"},
    };
    for (const char* name : {"Mandelbrot", "Julia", "MandelJulia"})
        for (bool integer : {false, true})
            for (const std::vector<std::string>& more : options) expect_table_loop_image(path, name, integer, more);
}

// The machine code's own loop where its shortcuts would show: a fixed-point orbit that
// overflows on the way out (a routine sets the flag between two iterations), a step called as
// a routine in floating point before z is read (z then goes to its variable on every write, and
// comes back from it after the routine), and jumps (the two ways into a statement leave
// different values in the registers).
TEST(CompiledFormulaImages, TheFormulaLoopWithOverflowsRoutinesAndJumps) {
    const std::string dir = "/tmp/tellorin-formula-loop-test-" + std::to_string(getpid());
    std::filesystem::create_directories(dir);
    const std::string path = dir + "/loop.frm";
    std::ofstream(path) << "spill {\n z = c = pixel:\n z = z*z + c\n |z| <= 1000\n}\n"
                           "halve {\n z = c = pixel:\n z = c/3*3 + z*z\n |z| <= 4\n}\n"
                           "turn {\n z = c = pixel:\n if (real(z) > 0)\n z = z*z + c\n k = real(z)\n else\n"
                           " z = z*z - c\n endif\n |z| <= 4\n}\n";
    for (const char* name : {"spill", "halve", "turn"})
        for (bool integer : {false, true})
            for (const std::vector<std::string>& more :
                 std::vector<std::vector<std::string>>{{}, {"periodicity=0"}, {"maxiter=700"}}) {
                expect_table_loop_image(path, name, integer, more);
#if defined(__x86_64__)
                // The formula's own machine-code loop drew the last image.
                if (__builtin_cpu_supports("sse3")) {
                    EXPECT_NE(formula::fast_orbit.loop, nullptr) << name;
                }
#endif
            }
    test_support::remove_tree(dir);
}

TEST(CompiledFormulaImages, TheTestFormulas) {
    // The option interpreter lowers the case of its arguments: a lower-case directory.
    const std::string dir = "/tmp/tellorin-compiled-formula-test-" + std::to_string(getpid());
    std::filesystem::create_directories(dir);
    const std::string path = dir + "/tests.frm";
    std::ofstream out(path);
    std::vector<std::string> names;
    for (const OrbitCase& oc : orbit_cases) {
        names.push_back(std::string(1, 'f').append(std::to_string(names.size())));  // entry names are short
        out << names.back() << " {\n" << oc.body << "\n}\n";
    }
    out.close();
    expect_same_images(path, names);
    test_support::remove_tree(dir);
}

}  // namespace
