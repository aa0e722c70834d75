// The big-number variants against the double-precision routines on an ordinary window, where
// both are exact enough to agree: debug value 3200 forces arbitrary precision there. Every type
// with variants, both number kinds, all seven bailout tests, the whole and the complex power.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/big_numbers.h"
#include "engine/geometry.h"
#include "engine/loop_state.h"
#include "engine/type_table.h"
#include "tests/support/test_engine.h"

namespace {

using namespace engine;

struct VariantCase {
    const char* name;
    std::vector<std::string> options;
    int allowed_percent = 2;  // pixels on the edge of escaping may go either way
};

const VariantCase variant_cases[] = {
    {"mandel, mod", {"type=mandel", "corners=-1.9/0.6/-1.1/1.1"}},
    {"mandel, real", {"type=mandel", "bailoutest=real", "corners=-1.9/0.6/-1.1/1.1"}},
    {"mandel, imag", {"type=mandel", "bailoutest=imag", "corners=-1.9/0.6/-1.1/1.1"}},
    {"mandel, or", {"type=mandel", "bailoutest=or", "corners=-1.9/0.6/-1.1/1.1"}},
    // With "and" one part may grow past the fixed-point range before the other escapes: the
    // fixed-point orbit ends there, the double one goes on a few iterations.
    {"mandel, and", {"type=mandel", "bailoutest=and", "corners=-1.9/0.6/-1.1/1.1"}, 5},
    {"mandel, manh", {"type=mandel", "bailoutest=manh", "corners=-1.9/0.6/-1.1/1.1"}},
    {"mandel, manr", {"type=mandel", "bailoutest=manr", "corners=-1.9/0.6/-1.1/1.1"}},
    {"mandel, bailout 100", {"type=mandel", "bailout=100", "corners=-1.9/0.6/-1.1/1.1"}},
    {"mandel, a perturbation", {"type=mandel", "params=0.1/-0.05", "corners=-1.9/0.6/-1.1/1.1"}},
    {"mandel, rotated", {"type=mandel", "corners=-1.9/0.6/-1.1/1.1/-1.8/-1.2"}},
    {"julia", {"type=julia", "params=-0.8/0.156", "corners=-1.6/1.6/-1.2/1.2"}},
    {"julia, manr", {"type=julia", "params=-0.8/0.156", "bailoutest=manr", "corners=-1.6/1.6/-1.2/1.2"}},
    {"manzpower, z^3", {"type=manzpower", "params=0/0/3/0", "corners=-1.5/1.5/-1.2/1.2"}},
    {"manzpower, z^2.5", {"type=manzpower", "params=0/0/2.5/0", "maxiter=30", "corners=-1.6/1.2/-1.2/1.2"}},
    {"julzpower, z^3", {"type=julzpower", "params=0.4/0.3/3/0", "corners=-1.5/1.5/-1.2/1.2"}},
    {"julzpower, z^(2 + 0.1i)", {"type=julzpower", "params=0.3/0.5/2/0.1", "maxiter=30", "corners=-1.5/1.5/-1.2/1.2"}},
};

TEST(BigVariants, DrawWhatTheDoubleRoutinesDraw) {
    for (const VariantCase& c : variant_cases) {
        std::vector<std::string> options = c.options;
        options.insert(options.end(), {"passes=1", "periodicity=0"});
        if (options.end() == std::find_if(options.begin(), options.end(), [](const std::string& o) { return o.rfind("maxiter=", 0) == 0; }))
            options.push_back("maxiter=60");
        test_support::reset_engine(28, 21);
        test_support::run_main_loop_with(options);
        ASSERT_EQ(loop.calc_state, CALC_COMPLETE) << c.name;
        ASSERT_FALSE(geom.arbitrary) << c.name;
        const std::vector<uint16_t> doubles = test_support::image_cells();

        options.insert(options.begin(), "debugflag=3200");  // before the corners it applies to
        test_support::reset_engine(28, 21);
        test_support::run_main_loop_with(options);
        ASSERT_EQ(loop.calc_state, CALC_COMPLETE) << c.name;
        ASSERT_TRUE(geom.arbitrary) << c.name;
        const std::vector<uint16_t> big_numbers = test_support::image_cells();
        int differ = 0;
        for (size_t i = 0; i < doubles.size(); i++) differ += doubles[i] != big_numbers[i];
        EXPECT_LE(differ, static_cast<int>(doubles.size()) * c.allowed_percent / 100) << c.name;
        int distinct = 0;
        std::vector<bool> seen(65536);
        for (uint16_t v : big_numbers) distinct += !seen[v], seen[v] = true;
        EXPECT_GT(distinct, 4) << c.name << ": a picture, not a blank";
    }
}

}  // namespace
