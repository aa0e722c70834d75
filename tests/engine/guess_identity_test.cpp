// Solid guessing draws exactly the image it drew before its speed-ups: the colour-index store,
// the pixels computed and the polls of each scene hash to a recorded table. The table was made
// from the earlier code on purpose; regenerate it only when guessing is meant to change (a
// mismatch prints the line to put in).
#include <gtest/gtest.h>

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

uint64_t fnv(uint64_t h, uint64_t v) {
    for (int i = 0; i < 8; i++, v >>= 8) h = (h ^ (v & 0xFF)) * 0x100000001B3ULL;
    return h;
}

void PrintTo(const IdentityCase& c, std::ostream* os) { *os << c.name; }

class DrawingGuessIdentity : public ::testing::TestWithParam<IdentityCase> {};

TEST_P(DrawingGuessIdentity, DrawsTheRecordedImage) {
    const IdentityCase& c = GetParam();
    Scene s{c.options, 'g'};
    s.width = c.width, s.height = c.height;
    const int stop = c.stop_pass, forced = c.forced;
    const bool dot = c.show_dot;
    s.settings = [stop, forced, dot] {
        fractal_opts.stop_pass = stop;
        if (forced != SYM_NOT_FORCED) fractal_opts.forced_symmetry = forced;
        if (dot) fractal_opts.showdot = 9;
    };
    const drawing_test::Render r = render(s, c.every, c.times);
    ASSERT_EQ(loop.calc_state, CALC_COMPLETE);
    uint64_t h = 0xCBF29CE484222325ULL;
    for (uint16_t v : r.cells) h = fnv(h, v);
    h = fnv(h, (uint64_t)r.computed);
    h = fnv(h, (uint64_t)drawing_test::Interrupter::polls);
    h = fnv(h, (uint64_t)r.runs);
    EXPECT_EQ(h, c.hash) << "    {\"" << c.name << "\", ..., 0x" << std::hex << h << "ULL},  computed " << std::dec
                         << r.computed << ", polls " << drawing_test::Interrupter::polls << ", runs " << r.runs;
}

const std::vector<std::string> MANDEL150 = {"maxiter=150"};
const std::vector<std::string> MANDEL1000 = {"maxiter=1000"};
const std::vector<std::string> BOUNDARY = {"corners=-0.7436169/-0.7435169/0.1313648/0.1314398", "maxiter=2000"};
const std::vector<std::string> BOUNDARY_WIDE = {"corners=-0.78/-0.72/0.08/0.125", "maxiter=400", "debugflag=90"};
const std::vector<std::string> JULIA = {"type=julia", "params=-0.8/0.156", "maxiter=1000"};
const std::vector<std::string> OFF_AXIS = {"corners=-2.5/1.5/-2/1", "maxiter=200"};
constexpr int OWN = SYM_NOT_FORCED;

INSTANTIATE_TEST_SUITE_P(
    Scenes, DrawingGuessIdentity,
    ::testing::Values(
        IdentityCase{"Mandel150", MANDEL150, 800, 600, 0, OWN, false, 1, 0, 0x1ac9f83674a4b343ULL},
        IdentityCase{"Mandel1000", MANDEL1000, 800, 600, 0, OWN, false, 1, 0, 0xaf805480f38d346dULL},
        IdentityCase{"Mandel150Stop1", MANDEL150, 800, 600, 1, OWN, false, 1, 0, 0x904a2bab253be5fULL},
        IdentityCase{"Mandel150Stop2", MANDEL150, 800, 600, 2, OWN, false, 1, 0, 0xe8a9621e0f039421ULL},
        IdentityCase{"Mandel150Stop3", MANDEL150, 800, 600, 3, OWN, false, 1, 0, 0xb2cfbedad342e1cULL},
        IdentityCase{"Mandel150NoSymmetry", MANDEL150, 800, 600, 0, NOSYM, false, 1, 0, 0x615a7c0f5fa62a30ULL},
        IdentityCase{"Mandel150NoSymmetryStop2", MANDEL150, 800, 600, 2, NOSYM, false, 1, 0, 0x8517b8f3905a92f7ULL},
        IdentityCase{"Mandel150Odd", MANDEL150, 333, 211, 0, OWN, false, 1, 0, 0x2e67f38a88f38965ULL},
        IdentityCase{"Mandel150OddNoSymmetry", MANDEL150, 333, 211, 0, NOSYM, false, 1, 0, 0x19d9064d465154b2ULL},
        IdentityCase{"Mandel150Standard", {"maxiter=150", "debugflag=90"}, 333, 211, 0, OWN, false, 1, 0, 0x1192e0b6e5900778ULL},
        IdentityCase{"Boundary", BOUNDARY, 400, 300, 0, OWN, false, 1, 0, 0x640a650c3f495578ULL},
        IdentityCase{"BoundaryStop1", BOUNDARY, 400, 300, 1, OWN, false, 1, 0, 0x73cc26df77d9ce2eULL},
        IdentityCase{"BoundaryStop2", BOUNDARY, 400, 300, 2, OWN, false, 1, 0, 0x23fc8b61be9926a3ULL},
        IdentityCase{"BoundaryStop3", BOUNDARY, 400, 300, 3, OWN, false, 1, 0, 0x640a650c3f495578ULL},
        IdentityCase{"BoundaryOdd", BOUNDARY, 333, 211, 0, OWN, false, 1, 0, 0xda6254a18456d719ULL},
        IdentityCase{"BoundaryWide", BOUNDARY_WIDE, 333, 211, 0, OWN, false, 1, 0, 0xfb89d4dccaaa9eb5ULL},
        // Forced symmetries: the y axis and both axes plot point by point.
        IdentityCase{"ForcedYAxis", {"corners=-2/2/-1.5/1.5", "maxiter=150"}, 333, 211, 0, YAXIS, false, 1, 0, 0x141f9c2ee4b68bffULL},
        IdentityCase{"ForcedXYAxis", {"corners=-2/2/-1.5/1.5", "maxiter=150"}, 333, 211, 0, XYAXIS, false, 1, 0, 0xebd2db748d6220ebULL},
        IdentityCase{"ForcedOrigin", {"corners=-2/2/-1.5/1.5", "maxiter=150"}, 400, 300, 0, ORIGIN, false, 1, 0, 0x847824afe54d2bf9ULL},
        IdentityCase{"BoundaryLarge", BOUNDARY_WIDE, 1024, 768, 0, OWN, false, 1, 0, 0x6d39fee8cff3ad8aULL},
        IdentityCase{"Julia", JULIA, 400, 300, 0, OWN, false, 1, 0, 0xe5f3d38152740643ULL},
        IdentityCase{"JuliaOdd", JULIA, 333, 211, 0, OWN, false, 1, 0, 0x6a6523e6e5f06bb4ULL},
        IdentityCase{"JuliaStop2", JULIA, 800, 600, 2, OWN, false, 1, 0, 0x4deaad52b4f24963ULL},
        IdentityCase{"OffAxisSplit", OFF_AXIS, 333, 211, 0, OWN, false, 1, 0, 0x930d89af244795afULL},
        IdentityCase{"Newton", {"type=newtbasin", "params=3/0", "maxiter=100"}, 333, 211, 0, OWN, false, 1, 0, 0x180231bead2e8d86ULL},
        IdentityCase{"PiShowDot", {"corners=-2.2/4.083185307179586/-2.356194490192345/2.356194490192345", "maxiter=300",
                                   "debugflag=90"}, 200, 150, 0, PI_SYM, true, 1, 0, 0xaee65601568cbb60ULL},
        // Debug 472: the edge points take their neighbours' colours (plain, x axis, origin).
        IdentityCase{"Edge472Plain", {"corners=-0.78/-0.72/0.08/0.125", "maxiter=400", "debugflag=472"}, 333, 211, 0,
                     OWN, false, 1, 0, 0x9c02931e574eaf24ULL},
        IdentityCase{"Edge472XAxis", {"maxiter=150", "debugflag=472"}, 333, 211, 0, OWN, false, 1, 0, 0x55fd59e0aeda414bULL},
        IdentityCase{"Edge472Origin", {"type=julia", "params=-0.8/0.156", "maxiter=300", "debugflag=472"}, 333, 211, 0,
                     OWN, false, 1, 0, 0x9f690821c230714ULL},
        // Interrupted and resumed: where the polls fall must not move.
        IdentityCase{"MandelInterrupted", {"maxiter=150", "debugflag=90"}, 333, 211, 0, OWN, false, 7, 3, 0xaac576f88caeaadfULL},
        IdentityCase{"MandelInterruptedLate", {"maxiter=150", "debugflag=90"}, 333, 211, 0, OWN, false, 60, 2, 0x3734520ced7ba383ULL},
        IdentityCase{"BoundaryInterrupted", BOUNDARY_WIDE, 333, 211, 0, OWN, false, 11, 3, 0x7f11c7ee4b9eab65ULL},
        IdentityCase{"BoundaryInterruptedLate", BOUNDARY_WIDE, 333, 211, 0, OWN, false, 150, 3, 0xb15b783a73d3a92aULL},
        IdentityCase{"JuliaInterrupted", {"type=julia", "params=-0.8/0.156", "maxiter=300", "debugflag=90"}, 333, 211,
                     0, OWN, false, 13, 3, 0x354b9ac7284d79eeULL},
        IdentityCase{"FastMandelInterrupted", MANDEL150, 333, 211, 0, OWN, false, 5, 3, 0x2a8a4b523c9475b8ULL},
        IdentityCase{"NoSymmetryInterrupted", {"maxiter=150", "debugflag=90"}, 333, 211, 0, NOSYM, false, 9, 3, 0x452d3fa37beb4f8ULL}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
