// The drawing modes: every mode resumes to the image it draws uninterrupted; the guessing
// modes compute far fewer pixels than one pass and agree with it; the mode-specific rules
// (stop pass, fill colour 0, boundary tracing's refusals, diffusion's order, show dot).
#include <gtest/gtest.h>

#include <cstdio>
#include <set>

#include "engine/colouring.h"
#include "engine/diffusion.h"
#include "engine/drawing_modes.h"
#include "engine/palette.h"
#include "engine/symmetry_codes.h"
#include "engine/work_list.h"
#include "tests/engine/drawing_fixture.h"

namespace {

using namespace engine;
using drawing_test::render;
using drawing_test::Scene;

// The standard views: the default mandel (x-axis symmetry), a zoomed boundary region (no
// symmetry) and a julia set (origin symmetry).
Scene mandel_view(char mode) { return Scene{{"maxiter=300", "debugflag=90"}, mode}; }
// Both ranges keep the 4:3 shape of the default 96 x 72 scene: 0.06 wide, 0.045 high. All y values
// are above 0, so no row has a mirrored partner across the x axis.
Scene boundary_view(char mode) {
    return Scene{{"corners=-0.78/-0.72/0.08/0.125", "maxiter=400", "debugflag=90"}, mode};
}
Scene julia_view(char mode) { return Scene{{"type=julia", "params=0.3/0.6", "maxiter=300", "debugflag=90"}, mode}; }
// The fast routine polls on its own schedule; one scene keeps it.
Scene fast_view(char mode) { return Scene{{"maxiter=300"}, mode}; }

// The name becomes part of the test's name, so it has to be unique in the list and hold just
// letters, digits and underscores.
struct ResumeCase {
    std::string name;
    Scene scene;
};

class DrawingResume : public ::testing::TestWithParam<ResumeCase> {};

// Draws the scene once without a stop, then again with 1 or 3 interruptions at four intervals.
// render() calls the calculation again after each one, and the final cells must match exactly,
// which finds work lost or state wrongly restored at a resumption.
TEST_P(DrawingResume, InterruptedRunsFinishIdenticalToAnUninterruptedOne) {
    const Scene& scene = GetParam().scene;
    const drawing_test::Render whole = render(scene);
    ASSERT_EQ(loop.calc_state, CALC_COMPLETE);
    const int polls = drawing_test::Interrupter::polls;  // how often an uninterrupted run polls
    // With 8 polls or more, polls / 7 is at least 1, and three stops spaced polls / 3 apart fit in
    // the length of one run: 22 polls give the intervals 1, 2, 3 and 7, and 3 * 7 = 21.
    ASSERT_GE(polls, 8);
    for (int every : {1, 2, polls / 7, polls / 3}) {
        for (int times : {1, 3}) {
            const drawing_test::Render got = render(scene, every, times);
            EXPECT_EQ(loop.calc_state, CALC_COMPLETE);
            EXPECT_EQ(drawing_test::Interrupter::raised, times) << "the interruptions did not all happen";
            EXPECT_EQ(drawing_test::count_differences(got.cells, whole.cells), 0)
                << "interrupted every " << every << " polls, " << times << " times";
        }
    }
}

std::vector<ResumeCase> resume_cases() {
    std::vector<ResumeCase> cases;
    for (char mode : {'1', '2', '3', 'g', 'b', 't', 'd', 'h', 'v', 's'}) {
        const std::string m(1, mode);
        cases.push_back({"Mandel_" + m, mandel_view(mode)});
        cases.push_back({"Boundary_" + m, boundary_view(mode)});
        // Mode 's' is left out for julia, which it draws in one pass, so the case would repeat
        // mode '1'.
        if (mode != 's') cases.push_back({"Julia_" + m, julia_view(mode)});
    }
    cases.push_back({"FastMandel_g", fast_view('g')});
    cases.push_back({"FastMandel_s", fast_view('s')});
    Scene stopped = boundary_view('g');
    stopped.settings = [] { fractal_opts.stop_pass = 2; };
    cases.push_back({"Boundary_g_StopPass2", stopped});
    for (char mode : {'b', 't', 'd'}) {
        Scene filled = boundary_view(mode);
        filled.settings = [] { fractal_opts.fillcolor = 0; };
        cases.push_back({std::string("Boundary_") + mode + "_FillColour0", filled});
        // push_back() copied the scene, so changing the settings here leaves the case already in
        // the list with fill colour 0.
        filled.settings = [] { fractal_opts.fillcolor = 7; };
        cases.push_back({std::string("Boundary_") + mode + "_FillColour7", filled});
    }
    for (char mode : {'g', 'b', 't'}) {
        // The PI plotters with their repeated columns, and show dot on top.
        Scene pi{{"corners=-2.2/4.083185307179586/-2.356194490192345/2.356194490192345", "maxiter=300", "debugflag=90"},
                 mode};
        // x spans 2 pi, so pi takes half of the 200 columns; y spans 1.5 pi, which over 150 rows
        // gives square pixels.
        pi.width = 200, pi.height = 150;  // a period of 100 columns
        pi.settings = [] {
            fractal_opts.forced_symmetry = PI_SYM;
            fractal_opts.showdot = 9;
        };
        cases.push_back({std::string("PiShowDot_") + mode, pi});
    }
    Scene edges = boundary_view('g');
    // Option words are interpreted in order, so this one comes after the view's own debugflag=90
    // and has the last say.
    edges.options.push_back("debugflag=472");  // edge points take their neighbours' colours
    cases.push_back({"Boundary_g_Debug472", edges});
    Scene large = boundary_view('g');
    large.width = 320, large.height = 320;  // blocks of 8: three passes
    cases.push_back({"Boundary_g_Block8", large});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Modes, DrawingResume, ::testing::ValuesIn(resume_cases()),
                         [](const auto& info) { return info.param.name; });

// The guessing modes against one pass on the standard views.
struct ViewCase {
    const char* name;
    Scene (*view)(char);
};

class DrawingModesAgainstOnePass : public ::testing::TestWithParam<ViewCase> {};

// Takes the one-pass image as the reference for modes 'g', 'b' and 't' at 200 x 150: they must
// compute under 60 percent of its pixel count, and of the 30000 cells at most 30000 / 200 = 150
// may differ.
TEST_P(DrawingModesAgainstOnePass, ComputeFarFewerPixelsAndDifferInVeryFew) {
    auto sized = [&](char mode) {
        Scene s = GetParam().view(mode);
        s.width = 200, s.height = 150;
        return s;
    };
    const drawing_test::Render one = render(sized('1'));
    for (char mode : {'g', 'b', 't'}) {
        const drawing_test::Render r = render(sized(mode));
        const int differ = drawing_test::count_differences(r.cells, one.cells);
        std::printf("[ %s ] mode %c: %ld pixels computed (mode 1: %ld), %d of %zu pixels differ\n", GetParam().name,
                    mode, r.computed, one.computed, differ, one.cells.size());
        EXPECT_LT(r.computed, one.computed * 6 / 10) << "mode " << mode;
        EXPECT_LE(differ, (int)one.cells.size() / 200) << "mode " << mode;
    }
    // Mode 3 ends with a sweep that computes every pixel: the one-pass image exactly.
    EXPECT_EQ(render(sized('3')).cells, one.cells);
}

INSTANTIATE_TEST_SUITE_P(Views, DrawingModesAgainstOnePass,
                         ::testing::Values(ViewCase{"DefaultMandel", mandel_view},
                                           ViewCase{"ZoomedBoundary", boundary_view},
                                           ViewCase{"Julia", julia_view}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DrawingSolidGuess, StopPassOneLeavesUniformBlocks) {
    Scene s = boundary_view('g');
    s.width = 400, s.height = 300;  // blocks of 8: the first pass fills 4 x 4 squares
    s.settings = [] { fractal_opts.stop_pass = 1; };
    const drawing_test::Render blocky = render(s);
    ASSERT_EQ(loop.calc_state, CALC_COMPLETE);
    int mixed = 0;
    // k runs through the 16 cells of a square, row k / 4 and column k % 4, and compares each with
    // the top left cell: k = 6 is row 1, column 2.
    for (int y = 0; y + 3 < s.height; y += 4)
        for (int x = 0; x + 3 < s.width; x += 4)
            for (int k = 0; k < 16; k++)
                if (blocky.cells[(size_t)(y + k / 4) * s.width + x + k % 4] != blocky.cells[(size_t)y * s.width + x]) {
                    if (mixed < 5) {
                        std::printf("mixed square at %d,%d\n", x, y);
                        for (int j = -4; j < 8; j++, std::printf("\n"))
                            for (int i = -4; i < 8; i++) std::printf("%4d", blocky.cells[(size_t)(y + j) * s.width + x + i]);
                    }
                    mixed++;
                    break;
                }
    EXPECT_EQ(mixed, 0) << "squares that are not of one colour";
    // The same view without the stop has to compute more and look different, which shows that
    // stop_pass = 1 really ended the drawing early.
    s.settings = [] {};
    const drawing_test::Render full = render(s);
    EXPECT_LT(blocky.computed, full.computed);
    EXPECT_GT(drawing_test::count_differences(blocky.cells, full.cells), 0);
}

TEST(DrawingSolidGuess, RefinementMarksEveryBlockNearAChange) {
    // A one-colour image: nothing beyond the first grid is computed, and every later pass
    // looks only at the marked edge blocks.
    Scene s = mandel_view('g');
    s.options = {"corners=-0.3/-0.2/-0.1/0.0", "maxiter=50", "debugflag=90"};  // inside the set
    const drawing_test::Render r = render(s);
    // Read after render(), which resets the engine first, so inside is the value this image was
    // drawn with.
    for (uint16_t c : r.cells) ASSERT_EQ(c, fractal_opts.inside);
    EXPECT_LT(r.computed, (long)(s.width * s.height) / 4);
}

TEST(DrawingSolidGuess, DebugValue472ExtendsTheEdgeBlocks) {
    // The image's right and bottom edges: edge points take the colour of their block's
    // neighbours instead of forcing computations, and the edge blocks are not refined.
    Scene s = boundary_view('g');
    s.options = {"corners=-0.78/-0.72/0.08/0.125", "maxiter=400", "debugflag=472"};
    s.width = 99, s.height = 75;  // partial blocks at both edges
    const drawing_test::Render edge = render(s);
    // debugflag is kept as the last word so that back() exchanges it alone; corners and maxiter
    // stay.
    s.options.back() = "debugflag=90";
    const drawing_test::Render normal = render(s);
    EXPECT_LT(edge.computed, normal.computed);
    s.mode = '1';
    const drawing_test::Render one = render(s);
    // 7425 / 50 allows 148 cells to differ from the one-pass image, 2 percent, against 0.5 percent
    // in the comparison of the standard views.
    EXPECT_LE(drawing_test::count_differences(edge.cells, one.cells), (int)one.cells.size() / 50);
}

// Compares renders of one subdivision: filled normally, with fill colour 0 and with a fixed
// colour. A cell that is 0 in the second belongs to a rectangle left unfilled; that reading holds
// because the normal image is checked to have no 0 of its own.
TEST(DrawingTesseral, FillColourZeroLeavesTheUniformRectanglesUndrawn) {
    Scene s = boundary_view('t');
    const drawing_test::Render normal = render(s);
    s.settings = [] { fractal_opts.fillcolor = 0; };
    const drawing_test::Render unfilled = render(s);
    int zeros = 0;
    for (size_t i = 0; i < unfilled.cells.size(); i++) {
        if (unfilled.cells[i] == 0) {
            zeros++;
        } else {
            EXPECT_EQ(unfilled.cells[i], normal.cells[i]) << "pixel " << i;  // the same subdivision
        }
    }
    EXPECT_GT(zeros, 0);
    EXPECT_EQ(unfilled.computed, normal.computed);
    for (uint16_t c : normal.cells) ASSERT_NE(c, 0);

    s.settings = [] { fractal_opts.fillcolor = 300; };  // a colour number beyond the colours
    const drawing_test::Render coloured = render(s);
    int filled = 0;
    // 300 % 256 = 44. Pixels computed as 44 are counted too, so filled may exceed zeros but not
    // fall below it.
    for (uint16_t c : coloured.cells) filled += c == 300 % 256;
    EXPECT_GE(filled, zeros);
}

TEST(DrawingBoundaryTrace, RefusesWithItsMessageAndDrawsNothing) {
    struct Refusal {
        const char* what;
        std::function<void()> settings;
        const char* message;
    };
    // Settings run after the option words in prepare(), so each entry overrides one value of an
    // otherwise accepted scene and gives a single ground for refusal.
    const Refusal cases[] = {
        {"inside 0", [] { fractal_opts.inside = 0; }, "Boundary tracing cannot be used with inside=0 or outside=0"},
        {"outside 0", [] { fractal_opts.outside = 0; }, "Boundary tracing cannot be used with inside=0 or outside=0"},
        {"8 colours", [] { image.colours = 8; }, "Boundary tracing cannot be used with < 16 colors"},
    };
    for (const Refusal& r : cases) {
        Scene s = boundary_view('b');
        s.settings = r.settings;
        const drawing_test::Render got = render(s);
        EXPECT_EQ(drawing_test::Interrupter::last_message, r.message) << r.what;
        // A count of 1 also rules out that the message comes again in another round of render().
        EXPECT_EQ(drawing_test::Interrupter::messages, 1) << r.what;
        EXPECT_EQ(got.computed, 0) << r.what;
        for (uint16_t c : got.cells) ASSERT_EQ(c, 0) << r.what;
    }
}

TEST(DrawingBoundaryTrace, FillColourPaintsTheTracedInsides) {
    Scene s = boundary_view('b');
    s.settings = [] { fractal_opts.fillcolor = 7; };
    const drawing_test::Render r = render(s);
    const drawing_test::Render plain = render(boundary_view('b'));
    int sevens = 0;
    // Some pixels may have colour 7 without any fill, so only those that differ from the plain
    // image count.
    for (size_t i = 0; i < r.cells.size(); i++)
        if (r.cells[i] == 7 && plain.cells[i] != 7) sevens++;
    EXPECT_GT(sevens, 0);
}

TEST(DrawingDiffusion, TablesBeginAsTheOrderNeeds) {
    // Read in pairs, the entries begin (0,0), (8,8), (0,8), (8,0), the points of a grid with
    // spacing 8. The next four are the same points moved by 4 in both directions.
    const uint8_t x[] = {0, 8, 0, 8, 4, 12, 4, 12}, y[] = {0, 8, 8, 0, 4, 12, 12, 4};
    for (int i = 0; i < 8; i++) {
        EXPECT_EQ(diffusion_table_x()[i], x[i]) << i;
        EXPECT_EQ(diffusion_table_y()[i], y[i]) << i;
    }
}

TEST(DrawingDiffusion, EveryPointOfTheSquareComesOnce) {
    for (int log2_side = 0; log2_side <= 11; log2_side++) {
        const int side = 1 << log2_side;
        std::vector<uint8_t> seen((size_t)side * side, 0);
        bool ok = true;
        for (long t = 0; t < (long)side * side && ok; t++) {
            int x, y;
            diffusion_offset(t, log2_side, &x, &y);
            // The range tests stand before the lookup, so a bad offset never indexes seen. The ++
            // marks the point and yields the old count, making a second visit fail. With side *
            // side values of t and no repeat, the whole square must be covered.
            ok = x >= 0 && y >= 0 && x < side && y < side && !seen[(size_t)y * side + x]++;
        }
        EXPECT_TRUE(ok) << "side " << side;
    }
}

TEST(DrawingDiffusion, ComputesEveryPixelOnceAndFillsAhead) {
    Scene s = boundary_view('d');
    s.width = 100, s.height = 70;  // squares of 64 with partial ones at the right and bottom
    s.settings = [] { fractal_opts.fillcolor = 0; };
    const drawing_test::Render d = render(s);
    Scene one = boundary_view('1');
    one.width = 100, one.height = 70;
    const drawing_test::Render r1 = render(one);
    EXPECT_EQ(d.computed, 100 * 70);
    EXPECT_EQ(d.cells, r1.cells);
    s.settings = [] {};
    EXPECT_EQ(render(s).cells, r1.cells);  // the early block fills are all overwritten
}

TEST(DrawingBlinds, BothDirectionsDrawTheOnePassImage) {
    const drawing_test::Render one = render(boundary_view('1'));
    for (char mode : {'h', 'v'}) {
        const drawing_test::Render r = render(boundary_view(mode));
        EXPECT_EQ(r.cells, one.cells) << mode;
        EXPECT_EQ(r.computed, one.computed) << mode;
    }
}

TEST(DrawingSyncOrbits, CloseToOnePassAndOnlyForMandel) {
    Scene s = mandel_view('s');
    s.width = 200, s.height = 150;
    const drawing_test::Render sync = render(s);
    s.mode = '1';
    const drawing_test::Render one = render(s);
    const int differ = drawing_test::count_differences(sync.cells, one.cells);
    std::printf("[ sync ] %d of %zu pixels differ from mode 1\n", differ, one.cells.size());
    EXPECT_LE(differ, (int)one.cells.size() / 50);
    // Other types draw in one pass.
    EXPECT_EQ(render(julia_view('s')).cells, render(julia_view('1')).cells);
}

// The large reserve has to keep the recursion from starting, leaving each pixel to be computed
// singly. Both scenes come from fast_view(), so they run with the same options and exact equality
// can be asked.
TEST(DrawingSyncOrbits, RecursionStopsAtTheStackReserve) {
    Scene s = fast_view('s');
    s.settings = [] { run_opts.minstack = 256 * 1024; };  // no stack for the recursion
    const drawing_test::Render shallow = render(s);
    Scene one = fast_view('1');
    one.settings = [] { fractal_opts.forced_symmetry = NOSYM; };  // mode s draws without symmetry
    EXPECT_EQ(shallow.cells, render(one).cells);  // every pixel on its own
}

TEST(DrawingShowDot, SizeRuleAndColours) {
    struct SizeCase {
        int width, option, size;
    };
    // The sizes fit width * option / 1024 rounded down: 800 * 10 / 1024 = 7.8 gives 7, and 640 *
    // 64 / 1024 gives 40. Larger results are cut to 42, and 800 * 1 / 1024, below 1, gives -1 like
    // option 0.
    const SizeCase sizes[] = {{800, 0, -1}, {800, 1, -1}, {800, 10, 7}, {640, 64, 40}, {800, 500, 42}, {2048, 1024, 42}};
    for (const SizeCase& c : sizes) EXPECT_EQ(show_dot_size(c.width, c.option), c.size) << c.width << "/" << c.option;

    test_support::reset_engine(64, 48);
    int bright = 0, dark = 0;
    auto sum = [](int i) { return palette.dac[i][0] + palette.dac[i][1] + palette.dac[i][2]; };
    // Strict comparisons keep the lowest index among equal sums, so show_dot_colour() has to
    // settle ties the same way.
    for (int i = 0; i < 256; i++) {
        if (sum(i) > sum(bright)) bright = i;
        if (sum(i) < sum(dark)) dark = i;
    }
    EXPECT_EQ(show_dot_colour('a', 3), bright);
    EXPECT_EQ(show_dot_colour('b', 3), bright);
    EXPECT_EQ(show_dot_colour('d', 3), dark);
    const int m = show_dot_colour('m', 3);
    // Several palette entries can count as medium, so a range for the sum is asked for instead of
    // one index.
    EXPECT_GE(sum(m), 80);
    EXPECT_LE(sum(m), 150);
    EXPECT_EQ(show_dot_colour(0, 300), 300 % 256);
}

// The marker is shown while the image is being computed, so the pixels under it must be put back
// in time. In a mode that takes colours from pixels already drawn, a leftover could also spread to
// others.
TEST(DrawingShowDot, TheMarkerLeavesNoTrace) {
    for (char mode : {'1', 'g', 'b'}) {
        Scene s = boundary_view(mode);
        s.settings = [] {
            fractal_opts.showdot = 15;
            run_opts.showdot_size = 100;
        };
        Scene plain = boundary_view(mode);
        EXPECT_EQ(render(s).cells, render(plain).cells) << mode;
    }
}

}  // namespace
