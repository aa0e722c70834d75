// The symmetry a type's set-up chooses must hold for its image: each image drawn with it is
// compared with the same window computed without symmetry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/test_engine.h"

namespace {

// The share of pixels where the mirrored image and the one computed throughout differ. A
// symmetry that holds leaves only the odd pixel whose orbit rounds differently on its mirror
// side (under 1 % here); one that does not hold gets several per cent of the image wrong,
// often a fifth or more.
double share_differing(std::vector<std::string> words) {
    words.insert(words.end(), {"passes=1", "maxiter=100"});
    test_support::reset_engine(80, 60);
    test_support::run_main_loop_with(words);
    const std::vector<uint16_t> mirrored = test_support::image_cells();
    words.push_back("symmetry=none");
    test_support::reset_engine(80, 60);
    test_support::run_main_loop_with(words);
    const std::vector<uint16_t> computed = test_support::image_cells();
    if (computed.size() != mirrored.size() || computed.empty()) return 1;
    int n = 0;
    for (size_t i = 0; i < computed.size(); i++) n += computed[i] != mirrored[i];
    return (double)n / computed.size();
}

constexpr double ROUNDING_SHARE = 0.01;

// The functions of the symmetry tables of fn*fn and fn+fn.
const char* const table_functions[] = {"sin", "cosxx", "sinh", "cosh", "exp", "log", "sqr"};

TEST(SymmetryChoice, EveryPairOfTheFunctionTablesHolds) {
    for (const char* type : {"fn*fn", "fn+fn"})
        for (const char* f1 : table_functions)
            for (const char* f2 : table_functions) {
                // Pi symmetry repeats the image every whole number of pixels nearest to the
                // period, so its copies are off by a fraction of a pixel: not compared here.
                if (std::string(f1) == f2 && (f1 == std::string("sin") || f1 == std::string("cosxx"))) continue;
                const std::string functions = std::string("function=") + f1 + "/" + f2;
                EXPECT_LT(share_differing({std::string("type=") + type, functions}), ROUNDING_SHARE)
                    << type << " " << functions;
            }
}

// Functions whose value at the mirror point is not the mirror of their value, with the
// functions of the tables, themselves and a few others (both types are symmetric in fn1, fn2).
TEST(SymmetryChoice, PairsWithFunctionsThatBreakTheMirrorHaveNone) {
    const char* const breaking[] = {"abs", "floor", "ceil", "acos"};
    const char* const partners[] = {"sin", "cosxx", "cosh", "exp", "sqr", "ident", "tan", "abs", "floor", "acos"};
    for (const char* type : {"fn*fn", "fn+fn"})
        for (const char* f1 : breaking)
            for (const char* f2 : partners) {
                const std::string functions = std::string("function=") + f1 + "/" + f2;
                EXPECT_LT(share_differing({std::string("type=") + type, functions}), ROUNDING_SHARE)
                    << type << " " << functions;
            }
}

// The other types built on the user functions: a function that breaks the x-axis mirror
// (abs, floor, ceil, acos), or one that is neither even nor odd where the y axis or the
// origin comes from the functions' parity, or a complex parameter where the x axis needs a
// real one.
TEST(SymmetryChoice, FunctionTypesKeepOnlyWhatTheirFunctionsAllow) {
    const std::vector<std::vector<std::string>> cases = {
        {"type=fn*z+z", "function=acos"},
        {"type=fn*z+z", "function=floor"},
        {"type=sqr(fn)", "function=ceil"},
        {"type=fn(z*z)", "function=floor"},
        {"type=lambdafn", "function=floor"},
        {"type=mandelfn", "function=sqrt"},
        {"type=mandelfn", "function=acosh"},
        {"type=manfn+zsqrd", "function=abs"},
        {"type=julfn+zsqrd", "function=acos", "params=0.3/0/0.5/0"},
        {"type=manfn+exp", "function=acos"},
        {"type=julfn+exp", "function=abs"},
        {"type=fn*fn", "function=flip/exp"},
        {"type=lambda(fn||fn)", "function=log/sin"},
        {"type=lambda(fn||fn)", "function=acosh/sin", "params=1/0/1/0"},
        {"type=lambda(fn||fn)", "function=floor/sqr"},
        {"type=julia(fn||fn)", "function=acos/exp"},
        {"type=mandel(fn||fn)", "function=abs/sin"},
        {"type=manlam(fn||fn)", "function=ceil/sin"},
        {"type=marksmandelpwr", "function=acos"},
        {"type=tim's_error", "function=abs"},
        {"type=hypercomplex", "function=floor"},
    };
    for (const std::vector<std::string>& words : cases)
        EXPECT_LT(share_differing(words), ROUNDING_SHARE) << words[0] << " " << words[1];
}

TEST(SymmetryChoice, HalleyKeepsOnlyTheSymmetryItsRelaxationAllows) {
    // Order, real and imaginary relaxation: a complex relaxation has no x-axis symmetry; an
    // even order keeps the symmetry about the origin.
    const char* const cases[] = {"params=3/0.9/0.001/0.1", "params=4/0.9/0.001/0.1", "params=2/0.9/0.001/-0.2",
                                 "params=3/1/0.0001/0", "params=4/1/0.0001/0"};
    for (const char* params : cases) EXPECT_LT(share_differing({"type=halley", params}), ROUNDING_SHARE) << params;
}

}  // namespace

