// Solid guessing draws exactly the image it drew before its speed-ups: the colour-index store,
// the pixels computed and (with the standard routine) the polls of each scene hash to a
// recorded table. The table was made from the earlier code on purpose; regenerate it only
// when guessing is meant to change (a mismatch prints the line to put in).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "engine/symmetry_codes.h"
#include "tests/engine/drawing_fixture.h"

namespace {

using namespace engine;
using drawing_test::render;
using drawing_test::Scene;

// One scene and the hash it must give. The cases fill it by position, so a new field has to be
// added to every line of the table.
struct IdentityCase {
    const char* name;
    std::vector<std::string> options;
    int width, height;
    int stop_pass;
    int forced;                    // forced symmetry, SYM_NOT_FORCED for the type's own
    bool show_dot;
    int every, times;              // interruptions (0 times: uninterrupted)
    uint64_t hash;                 // the recorded hash of store, pixels computed and polls
};

// Feeds one value into an FNV-1a hash: XOR a byte, then multiply, lowest byte first. Every value
// takes eight rounds whatever its original width, so a 16-bit cell adds six zero bytes. Changing
// the order or the number of rounds would invalidate the whole table.
uint64_t fnv(uint64_t h, uint64_t v) {
    for (int i = 0; i < 8; i++, v >>= 8) h = (h ^ (v & 0xFF)) * 0x100000001B3ULL;
    return h;
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// IdentityCase. It makes a failure show the scene's name instead of the bytes of the struct.
void PrintTo(const IdentityCase& c, std::ostream* os) { *os << c.name; }

class DrawingGuessIdentity : public ::testing::TestWithParam<IdentityCase> {};

TEST_P(DrawingGuessIdentity, DrawsTheRecordedImage) {
    const IdentityCase& c = GetParam();
    Scene s{c.options, 'g'};
    s.width = c.width, s.height = c.height;
    const int stop = c.stop_pass, forced = c.forced;
    const bool dot = c.show_dot;
    // These three settings go straight into fractal_opts through a callback, not through option
    // words. The lambda holds copies of plain values, so it does not depend on the case it was
    // built from.
    s.settings = [stop, forced, dot] {
        fractal_opts.stop_pass = stop;
        // Without a forced symmetry the option is left untouched, so the fractal type's own
        // symmetry applies.
        if (forced != SYM_NOT_FORCED) fractal_opts.forced_symmetry = forced;
        if (dot) fractal_opts.showdot = 9;
    };
    const drawing_test::Render r = render(s, c.every, c.times);
    // An interrupted scene must have been resumed to its end before hashing; the hash of a partly
    // drawn image could not be compared with the table.
    ASSERT_EQ(loop.calc_state, CALC_COMPLETE);
    // The FNV-1a starting value. What follows is order-dependent: cells, pixels computed, polls if
    // they count, then runs.
    uint64_t h = 0xCBF29CE484222325ULL;
    for (uint16_t v : r.cells) h = fnv(h, v);
    // Catches a change that draws the same picture but computes more or fewer pixels to get there.
    h = fnv(h, (uint64_t)r.computed);
    // The fast routine polls by a count it carries from one image to the next, so only the
    // standard routine's polls are the scene's own.
    const bool standard = std::find(c.options.begin(), c.options.end(), "debugflag=90") != c.options.end();
    // This depends on the exact word debugflag=90 among the options. Adding it to a scene changes
    // the hash even if the image stays the same, because one more value goes in.
    if (standard) h = fnv(h, (uint64_t)drawing_test::Interrupter::polls);
    h = fnv(h, (uint64_t)r.runs);
    // The hash is printed in hexadecimal without leading zeros, so a recorded value may have fewer
    // than 16 digits, as the last scene's does. std::dec switches back for the counts.
    EXPECT_EQ(h, c.hash) << "    {\"" << c.name << "\", ..., 0x" << std::hex << h << "ULL},  computed " << std::dec
                         << r.computed << ", polls " << drawing_test::Interrupter::polls << ", runs " << r.runs;
}

const std::vector<std::string> MANDEL150 = {"maxiter=150"};
// A limit above 255 gives colour indexes that need more than one byte, which the 16-bit cells keep
// whole.
const std::vector<std::string> MANDEL1000 = {"maxiter=1000"};
// A window 0.0001 wide and 0.000075 high at the edge of the set, away from the x axis, so it has
// no mirror image to copy.
const std::vector<std::string> BOUNDARY = {"corners=-0.7436169/-0.7435169/0.1313648/0.1314398", "maxiter=2000"};
// Contains debugflag=90, so each scene built on this list hashes its polls as well, including
// BoundaryLarge and the two interrupted ones.
const std::vector<std::string> BOUNDARY_WIDE = {"corners=-0.78/-0.72/0.08/0.125", "maxiter=400", "debugflag=90"};
const std::vector<std::string> JULIA = {"type=julia", "params=-0.8/0.156", "maxiter=1000"};
// y runs from -2 to 1, so the x axis lies a third of the way down, near row 70 of 211. Only part
// of the rows have a mirror partner; the rest must be drawn on their own.
const std::vector<std::string> OFF_AXIS = {"corners=-2.5/1.5/-2/1", "maxiter=200"};
constexpr int OWN = SYM_NOT_FORCED;

// The size 333 x 211 is odd both ways, so the middle row is its own mirror image and blocks are
// cut off at the edges. Boundary and BoundaryStop3 share one hash, since stopping at 3 changes
// nothing there, while for Mandel150 it does. PiShowDot spans two pi in x. Uninterrupted scenes
// pass 1, 0 for every and times. The interrupted ones all use debugflag=90, because only then do
// the polls enter the hash and pin down where they fall.
INSTANTIATE_TEST_SUITE_P(
    Scenes, DrawingGuessIdentity,
    ::testing::Values(
        IdentityCase{"Mandel150", MANDEL150, 800, 600, 0, OWN, false, 1, 0, 0x8bf8aa0eda346eb3ULL},
        IdentityCase{"Mandel1000", MANDEL1000, 800, 600, 0, OWN, false, 1, 0, 0xbfc0becf070a7b56ULL},
        IdentityCase{"Mandel150Stop1", MANDEL150, 800, 600, 1, OWN, false, 1, 0, 0x23507f6a461af2f7ULL},
        IdentityCase{"Mandel150Stop2", MANDEL150, 800, 600, 2, OWN, false, 1, 0, 0x72b71f118f771848ULL},
        IdentityCase{"Mandel150Stop3", MANDEL150, 800, 600, 3, OWN, false, 1, 0, 0xe9a137004a0bdcd9ULL},
        IdentityCase{"Mandel150NoSymmetry", MANDEL150, 800, 600, 0, NOSYM, false, 1, 0, 0x31a5f95061841a46ULL},
        IdentityCase{"Mandel150NoSymmetryStop2", MANDEL150, 800, 600, 2, NOSYM, false, 1, 0, 0xafc9cba94bfccc42ULL},
        IdentityCase{"Mandel150Odd", MANDEL150, 333, 211, 0, OWN, false, 1, 0, 0x827564916fb9f430ULL},
        IdentityCase{"Mandel150OddNoSymmetry", MANDEL150, 333, 211, 0, NOSYM, false, 1, 0, 0xbd7f2597575c3974ULL},
        IdentityCase{"Mandel150Standard", {"maxiter=150", "debugflag=90"}, 333, 211, 0, OWN, false, 1, 0, 0x1192e0b6e5900778ULL},
        IdentityCase{"Boundary", BOUNDARY, 400, 300, 0, OWN, false, 1, 0, 0x61b00360cf8a116cULL},
        IdentityCase{"BoundaryStop1", BOUNDARY, 400, 300, 1, OWN, false, 1, 0, 0x5d2e5d12eb618dc5ULL},
        IdentityCase{"BoundaryStop2", BOUNDARY, 400, 300, 2, OWN, false, 1, 0, 0x9d66b11c186762ccULL},
        IdentityCase{"BoundaryStop3", BOUNDARY, 400, 300, 3, OWN, false, 1, 0, 0x61b00360cf8a116cULL},
        IdentityCase{"BoundaryOdd", BOUNDARY, 333, 211, 0, OWN, false, 1, 0, 0xf25fd64d2fea2662ULL},
        IdentityCase{"BoundaryWide", BOUNDARY_WIDE, 333, 211, 0, OWN, false, 1, 0, 0xfb89d4dccaaa9eb5ULL},
        // Forced symmetries: the y axis and both axes plot point by point.
        IdentityCase{"ForcedYAxis", {"corners=-2/2/-1.5/1.5", "maxiter=150"}, 333, 211, 0, YAXIS, false, 1, 0, 0x69c28c267506d892ULL},
        IdentityCase{"ForcedXYAxis", {"corners=-2/2/-1.5/1.5", "maxiter=150"}, 333, 211, 0, XYAXIS, false, 1, 0, 0xa5f1cdfa8e3155ccULL},
        IdentityCase{"ForcedOrigin", {"corners=-2/2/-1.5/1.5", "maxiter=150"}, 400, 300, 0, ORIGIN, false, 1, 0, 0x1086d26cf6f93d1dULL},
        IdentityCase{"BoundaryLarge", BOUNDARY_WIDE, 1024, 768, 0, OWN, false, 1, 0, 0x6d39fee8cff3ad8aULL},
        IdentityCase{"Julia", JULIA, 400, 300, 0, OWN, false, 1, 0, 0x405afabf721357baULL},
        IdentityCase{"JuliaOdd", JULIA, 333, 211, 0, OWN, false, 1, 0, 0x18a63be74170b475ULL},
        IdentityCase{"JuliaStop2", JULIA, 800, 600, 2, OWN, false, 1, 0, 0x5954af870d53069cULL},
        IdentityCase{"OffAxisSplit", OFF_AXIS, 333, 211, 0, OWN, false, 1, 0, 0x61a322a03e98d314ULL},
        IdentityCase{"Newton", {"type=newtbasin", "params=3/0", "maxiter=100"}, 333, 211, 0, OWN, false, 1, 0, 0xc4cb8d8462dbea28ULL},
        IdentityCase{"PiShowDot", {"corners=-2.2/4.083185307179586/-2.356194490192345/2.356194490192345", "maxiter=300",
                                   "debugflag=90"}, 200, 150, 0, PI_SYM, true, 1, 0, 0xaee65601568cbb60ULL},
        // Debug 472: the edge points take their neighbours' colours (plain, x axis, origin).
        IdentityCase{"Edge472Plain", {"corners=-0.78/-0.72/0.08/0.125", "maxiter=400", "debugflag=472"}, 333, 211, 0,
                     OWN, false, 1, 0, 0x4fb261380bfe422aULL},
        IdentityCase{"Edge472XAxis", {"maxiter=150", "debugflag=472"}, 333, 211, 0, OWN, false, 1, 0, 0x95814ac07916eebfULL},
        IdentityCase{"Edge472Origin", {"type=julia", "params=-0.8/0.156", "maxiter=300", "debugflag=472"}, 333, 211, 0,
                     OWN, false, 1, 0, 0xdfc397000cd351e2ULL},
        // Interrupted and resumed: where the polls fall must not move.
        IdentityCase{"MandelInterrupted", {"maxiter=150", "debugflag=90"}, 333, 211, 0, OWN, false, 7, 3, 0xaac576f88caeaadfULL},
        IdentityCase{"MandelInterruptedLate", {"maxiter=150", "debugflag=90"}, 333, 211, 0, OWN, false, 60, 2, 0x3734520ced7ba383ULL},
        IdentityCase{"BoundaryInterrupted", BOUNDARY_WIDE, 333, 211, 0, OWN, false, 11, 3, 0x7f11c7ee4b9eab65ULL},
        IdentityCase{"BoundaryInterruptedLate", BOUNDARY_WIDE, 333, 211, 0, OWN, false, 150, 3, 0xb15b783a73d3a92aULL},
        IdentityCase{"JuliaInterrupted", {"type=julia", "params=-0.8/0.156", "maxiter=300", "debugflag=90"}, 333, 211,
                     0, OWN, false, 13, 3, 0x6d0dd3e2ca5fffb1ULL},
        IdentityCase{"NoSymmetryInterrupted", {"maxiter=150", "debugflag=90"}, 333, 211, 0, NOSYM, false, 9, 3, 0x452d3fa37beb4f8ULL}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
