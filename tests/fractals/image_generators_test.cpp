// The generators that draw whole images: the random source and its seed rule, plasma's rules
// (graininess, corners, border, palette, 16-bit values, the 4-colour refusal), the three
// diffusion kinds, the test type's passes and pixel, popcorn, and resuming each of them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/debug_values.h"
#include "engine/disk_video.h"
#include "engine/palette.h"
#include "engine/resume.h"
#include "engine/type_index.h"
#include "files/gif_info_reader.h"
#include "files/gif_reader.h"
#include "files/restore.h"
#include "fractals/image_generators.h"
#include "fractals/random15.h"
#include "tests/engine/drawing_fixture.h"
#include "tests/support/file_support.h"

namespace {

using namespace engine;
using drawing_test::Interrupter;
using drawing_test::Render;
using drawing_test::Scene;

// Cells are stored row by row, so width must be the width of the image r was drawn at; with
// another width the index lands in a different row. The cast makes the multiplication in size_t.
int cell(const Render& r, int width, int x, int y) { return r.cells[(size_t)y * width + x]; }

//-----------------------------------------------------------------------------
// Random source and seed rule
//-----------------------------------------------------------------------------

struct RandomCase {
    int seed;
    int first[5];
};

// Pins the sequence itself. Plasma and the seed rule take their values from this generator, so a
// change to its arithmetic would give another picture for the same rseed.
TEST(Random15, FirstValuesOfKnownSeeds) {
    const RandomCase cases[] = {
        {0, {38, 7719, 21238, 2437, 8855}},
        {1, {41, 18467, 6334, 26500, 19169}},
        {42, {175, 400, 17869, 30056, 16083}},
        {-1, {35, 29739, 3374, 11141, 31308}},
        {123456789, {13259, 26974, 13551, 30354, 18709}},
    };
    for (const RandomCase& c : cases) {
        fractals::seed_random15(c.seed);
        for (int i = 0; i < 5; i++) EXPECT_EQ(fractals::random15(), c.first[i]) << "seed " << c.seed << " value " << i;
    }
}

// One application of the rule: the seed set beforehand, the seed the generator must be started
// with, and the value left for the next image. Without a given seed the value left is one more
// than the one used, which is what lets s = 1 go back to it: 100 stored means 99 was used last.
struct SeedCase {
    bool given;
    double s;
    int seed_before;
    int seed_used;
    int seed_after;
};

// The generator's state is not read directly. The rule is applied and one value drawn, then the
// generator is started with the expected seed and must give the same first value. In the last case
// 1e20 is held at 2147483647, and the step to the next seed wraps to the smallest int.
TEST(Random15, SeedRule) {
    const SeedCase cases[] = {
        {false, 0, 100, 100, 101},      // a new seed every image
        {false, 1, 100, 99, 100},       // reuse the last image's seed
        {false, 7.9, 100, 7, 8},        // the parameter's integer part
        {false, -3.5, 100, -3, -2},
        {true, 0, 100, 100, 100},       // a given seed stays
        {true, 1, 100, 100, 100},
        {true, 7.9, 100, 7, 7},
        {false, 1e20, 5, 2147483647, -2147483647 - 1},  // beyond 32 bits: the largest, then wraps
    };
    for (const SeedCase& c : cases) {
        test_support::reset_engine(8, 8);
        fractal_opts.rseed_given = c.given;
        fractal_opts.rseed = c.seed_before;
        fractals::apply_seed_rule(c.s);
        // Has to be drawn before the next line, because seeding replaces the one state that both
        // draws share.
        const int got = fractals::random15();
        fractals::seed_random15(c.seed_used);
        EXPECT_EQ(got, fractals::random15()) << "s " << c.s << " given " << c.given;
        EXPECT_EQ(fractal_opts.rseed, c.seed_after) << "s " << c.s << " given " << c.given;
    }
}

//-----------------------------------------------------------------------------
// Plasma
//-----------------------------------------------------------------------------

Scene plasma_scene(std::vector<std::string> extra, int width = 64, int height = 48) {
    // The tests below index cells and corners with the default 64 x 48 written out, so a change of
    // the defaults has to be carried into them.
    Scene s;
    s.options = {"type=plasma"};
    s.options.insert(s.options.end(), extra.begin(), extra.end());
    s.width = width, s.height = height;
    return s;
}

TEST(Plasma, FixedSeedIsReproducibleAndEveryPixelIsSet) {
    for (const char* algorithm : {"params=2/0", "params=2/1"}) {
        const Render a = drawing_test::render(plasma_scene({"rseed=42", algorithm}));
        EXPECT_EQ(loop.calc_state, CALC_COMPLETE);
        const Render b = drawing_test::render(plasma_scene({"rseed=42", algorithm}));
        EXPECT_EQ(a.cells, b.cells) << algorithm;
        // Values stay in 1 .. colours - 1, and a cloud has many of them.
        std::map<int, int> seen;
        for (uint16_t v : a.cells) seen[v]++;
        EXPECT_EQ(seen.count(0), 0u) << algorithm;
        // The map is ordered by colour, so its last key is the highest colour in the image.
        EXPECT_LT(seen.rbegin()->first, 256) << algorithm;
        EXPECT_GT(seen.size(), 20u) << algorithm;
        const Render other = drawing_test::render(plasma_scene({"rseed=43", algorithm}));
        EXPECT_NE(a.cells, other.cells) << algorithm;
    }
    // The two algorithms draw different clouds from the same corners.
    EXPECT_NE(drawing_test::render(plasma_scene({"rseed=42", "params=2/0"})).cells,
              drawing_test::render(plasma_scene({"rseed=42", "params=2/1"})).cells);
}

TEST(Plasma, GraininessLimits) {
    // The seed is the same in each call, so a difference between two clouds can only come from the
    // parameter. Both limits fit a factor of 8: 2 gives 16 and 100 gives 800.
    auto cloud = [](const char* p1) { return drawing_test::render(plasma_scene({"rseed=9", p1})).cells; };
    EXPECT_EQ(cloud("params=0"), cloud("params=2"));      // 0 takes 16, the factor of 2
    EXPECT_EQ(cloud("params=150"), cloud("params=100"));  // 100 and more take 800
    EXPECT_NE(cloud("params=150"), cloud("params=2"));
}

// Seeds in turn: the first image uses 1234 and leaves 1235; each draw(1) steps back to 1234 and
// leaves 1235 again; the last draw(0) takes 1235 and so differs.
TEST(Plasma, ReuseLastSeedRepeatsTheFirstImage) {
    test_support::reset_engine(48, 36);
    // Set after the reset and directly in the field. The rule needs rseed_given to be off here:
    // with a given seed the value would stay 1234 and the last image would repeat the first.
    fractal_opts.rseed = 1234;
    // The arguments are the number of polls between interruptions and how many to raise, so zero
    // lets each image run to its end.
    Interrupter::install(1000000, 0);
    // Draws without resetting the engine, since the seed left by one image has to reach the next.
    auto draw = [](double p3) {
        set_current_type(T_PLASMA);
        fractal_opts.params[0] = 2, fractal_opts.params[1] = 0, fractal_opts.params[2] = p3, fractal_opts.params[3] = 0;
        clear_image();
        loop.calc_state = CALC_CHANGED;
        setup_image_geometry();
        calculate_image();
        return test_support::image_cells();
    };
    const std::vector<uint16_t> first = draw(0);
    EXPECT_EQ(draw(1), first);
    EXPECT_EQ(draw(1), first);
    EXPECT_NE(draw(0), first);  // a new seed again
}

TEST(Plasma, CornersFollowTheFirstRandomValues) {
    const Render r = drawing_test::render(plasma_scene({"rseed=42"}));
    fractals::seed_random15(42);
    // Clockwise from the top left: (0,0), (63,0), (63,47), (0,47). The order matters, as each
    // corner takes the next random value.
    const int x[4] = {0, 63, 63, 0}, y[4] = {0, 0, 47, 47};
    // The division and scaling bring a random value into the colours from 1 up. Seed 42 gives 175,
    // 400, 17869 and 30056; divided by 256 these are 0, 1, 69 and 117, and the corners become 1,
    // 2, 138 and 234.
    for (int i = 0; i < 4; i++)
        EXPECT_EQ(cell(r, 64, x[i], y[i]), ((fractals::random15() / 256) * 255 >> 7) + 1) << "corner " << i;

    // With this debug flag the corners ignore the random values and start at 1. The first corner
    // would be 1 for this seed anyway, so it is the other three that show the effect.
    const Render flat = drawing_test::render(plasma_scene({"rseed=42", "debugflag=3600"}));
    for (int i = 0; i < 4; i++) EXPECT_EQ(cell(flat, 64, x[i], y[i]), 1) << "corner " << i;
}

TEST(Plasma, FixedOutsideColourMakesTheBorder) {
    for (const char* algorithm : {"params=2/0", "params=2/1"}) {
        const Render r = drawing_test::render(plasma_scene({"rseed=5", "outside=5", algorithm}));
        int inner_other = 0;
        for (int y = 0; y < 48; y++)
            for (int x = 0; x < 64; x++) {
                const bool border = x == 0 || y == 0 || x == 63 || y == 47;
                if (border) EXPECT_EQ(cell(r, 64, x, y), 5) << algorithm << " at " << x << "," << y;
                else inner_other += cell(r, 64, x, y) != 5;
            }
        // The inside is 62 x 46 = 2852 cells. Some may take colour 5 by chance, so the test asks
        // only that a good part of them differ from the border.
        EXPECT_GT(inner_other, 1000) << algorithm;
    }
}

TEST(Plasma, PaletteUnlessAMapWasGiven) {
    drawing_test::render(plasma_scene({"rseed=1"}));
    // Palette components run from 0 to 63, so 63 is full strength.
    const uint8_t black[3] = {0, 0, 0}, blue[3] = {0, 0, 63}, green[3] = {0, 63, 0}, red[3] = {63, 0, 0};
    const std::pair<int, const uint8_t*> expected[] = {{0, black}, {1, blue}, {85, green}, {86, green},
                                                        {170, red}, {171, red}, {255, blue}};
    for (auto [i, rgb] : expected)
        for (int k = 0; k < 3; k++) EXPECT_EQ(palette.dac[i][k], rgb[k]) << "entry " << i;
    // Entry 43 halfway from blue to green.
    EXPECT_EQ(palette.dac[43][1], 63 * 43 / 85);
    // Entry 43 is the middle of the blend from entry 1 to entry 85. Both components come to 63 *
    // 43 / 85 = 31 in whole numbers, one rising and the other falling.
    EXPECT_EQ(palette.dac[43][2], 63 * 43 / 85);

    // A palette loaded by "map" stays.
    drawing_test::render(plasma_scene({"rseed=1"}, 32, 24));
    // Set after the render and followed by a plain recalculation, so that the flag and the marker
    // values below are still there when plasma decides about the palette.
    run_opts.map_loaded = true;
    // Plasma's own palette has 0 as the red of entry 86, so a 7 that survives shows the palette
    // was left alone.
    for (int k = 0; k < 3; k++) palette.dac[86][k] = 7;
    set_current_type(T_PLASMA);
    loop.calc_state = CALC_CHANGED;
    calculate_image();
    EXPECT_EQ(palette.dac[86][0], 7);
}

TEST(Plasma, SixteenBitValuesLiveInThePotentialStore) {
    Scene s = plasma_scene({"rseed=3", "params=2/0/0/1"});
    s.settings = [] { run_opts.temp_dir = ""; };
    const Render r = drawing_test::render(s);
    ASSERT_TRUE(files::disk_holds_potential());
    EXPECT_EQ(fractal_opts.params[3], 1);
    int high_values = 0;
    // The store has twice the image's height: the high byte of a value is at row y and its low
    // byte 48 rows further down. A value of 300 is stored as 1 and 44 and shows colour 1; 200 has
    // a high byte of 0 but still shows 1, so no pixel looks unset.
    for (int y = 0; y < 48; y++)
        for (int x = 0; x < 64; x++) {
            const int v = files::read_disk(x, y) * 256 + files::read_disk(x, y + 48);
            ASSERT_GE(v, 1);
            EXPECT_EQ(cell(r, 64, x, y), v < 256 ? 1 : v >> 8) << x << "," << y;
            high_values += v >= 256 * 128;
        }
    // A value of 32768 or more has a high byte of at least 128, so the values reach into the upper
    // half of the 16-bit range and not just the low byte.
    EXPECT_GT(high_values, 0);
    // Ends the store, which is shared by the whole process, before another test runs.
    files::end_disk();
}

// The file's rows: the colours, then the low bytes of the values; the record says so, and
// restoring the file puts the values back into the store at the image's own width.
TEST(Plasma, SixteenBitValuesAreSavedAndRestored) {
    const std::string dir = test_support::make_temp_dir();
    Scene s = plasma_scene({"rseed=5", "params=2/0/0/1"});
    s.settings = [] { run_opts.temp_dir = ""; };
    const Render r = drawing_test::render(s);
    ASSERT_TRUE(files::disk_holds_potential());
    std::vector<int> values;
    // The values are copied out now because the restore further down fills the same store again.
    for (int y = 0; y < 48; y++)
        for (int x = 0; x < 64; x++) values.push_back(files::read_disk(x, y) * 256 + files::read_disk(x, y + 48));
    const std::string path = test_support::save_gif(dir + "/plasma.pot");
    ASSERT_FALSE(path.empty());
    // Each file row is twice the image's width: 64 colours followed by 64 low bytes.
    EXPECT_EQ(test_support::gif_size(path), std::make_pair(128, 48));
    files::FractalInfo info;
    files::InfoHolders held;
    files::GifFileInfo file;
    ASSERT_EQ(files::find_information(path, info, held, file), 0);
    EXPECT_EQ(info.pot16bit, 1);

    // Starts from a clean engine so that the width, the 16-bit option and the values checked below
    // can only come from the file.
    test_support::reset_engine(64, 48);
    files::restore.image_file = path;
    ASSERT_EQ(files::apply_information(), 0);
    EXPECT_EQ(files::restore.file.width, 64);
    ASSERT_TRUE(fractal_opts.potential_16bit);
    files::decode = files::DecodeState{};
    files::decode.image_file = path;
    files::decode.sixteen_bit = true;
    // The store must exist before decoding starts, because the row output set next writes the
    // decoded rows into it.
    ASSERT_EQ(files::start_potential_disk(), 0);
    files::decode.row_output = files::potential_row_output;
    ASSERT_EQ(files::decode_image(), 0);
    EXPECT_EQ(test_support::image_cells(), r.cells);
    for (int y = 0; y < 48; y++)
        for (int x = 0; x < 64; x++) {
            const int v = values[(size_t)y * 64 + x];
            // Below 256 the colour row shows 1, which is what comes back as the high byte.
            const int back = files::read_disk(x, y) * 256 + files::read_disk(x, y + 48);
            // For example 200 was shown as colour 1 and saved with low byte 200, so it comes back
            // as 1 * 256 + 200 = 456. Values from 256 up come back unchanged.
            ASSERT_EQ(back, v < 256 ? 256 + v : v) << x << "," << y;
        }
    files::end_disk();
    test_support::remove_tree(dir);
}

// The 16-bit option alone does not make 16-bit rows: an image drawn without them says so in
// its record, and restores at its own width.
TEST(Plasma, SixteenBitOptionWithoutValuesKeepsTheWidth) {
    const std::string dir = test_support::make_temp_dir();
    const Render r = drawing_test::render(plasma_scene({"rseed=5", "params=2/0/0/0"}));
    // Switched on only after the image is drawn, so the option is set at the time of saving while
    // the store holds no values for this image.
    fractal_opts.potential_16bit = true;
    const std::string path = test_support::save_gif(dir + "/plain.gif");
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(test_support::gif_size(path), std::make_pair(64, 48));
    test_support::reset_engine(64, 48);
    files::restore.image_file = path;
    ASSERT_EQ(files::apply_information(), 0);
    EXPECT_EQ(files::restore.file.width, 64);
    EXPECT_FALSE(fractal_opts.potential_16bit);
    files::decode = files::DecodeState{};
    files::decode.image_file = path;
    ASSERT_EQ(files::decode_image(), 0);
    EXPECT_EQ(test_support::image_cells(), r.cells);
    test_support::remove_tree(dir);
}

TEST(Plasma, FewerThanFourColoursIsRefused) {
    test_support::reset_engine(32, 24);
    Interrupter::install(1000000, 0);
    set_current_type(T_PLASMA);
    fractal_opts.params[0] = 2;
    image.colours = 2;
    // Called directly so that plasma's own return value is seen. The loop at the end checks that
    // the refusal came before a single pixel was drawn.
    EXPECT_EQ(fractals::plasma_draw(), -1);
    EXPECT_EQ(Interrupter::last_message,
              "Plasma Clouds can currently only be run in a 4-or-more-color video\n"
              "mode (and color-cycled only on VGA adapters [or EGA adapters in their\n"
              "640x350x16 mode]).");
    for (uint16_t v : test_support::image_cells()) ASSERT_EQ(v, 0);
}

TEST(Plasma, InterruptedImageCannotResume) {
    Scene s = plasma_scene({"rseed=3"}, 200, 150);
    test_support::reset_engine(s.width, s.height);
    // Each word is copied, which gives the parser a writable buffer and leaves the scene's own
    // options as they were.
    for (std::string w : s.options) files::interpret_argument(w.data(), files::MODE_COMMAND_LINE);
    // Stops at the third poll, early in a 200 x 150 image, so that unset cells are still left for
    // the last check.
    Interrupter::install(3, 1);
    loop.calc_state = CALC_CHANGED;
    setup_image_geometry();
    EXPECT_EQ(calculate_image(), -1);
    EXPECT_EQ(loop.calc_state, CALC_NOT_RESUMABLE);
    const std::vector<uint16_t> cells = test_support::image_cells();
    EXPECT_GT(std::count(cells.begin(), cells.end(), 0), 0);  // stopped part way
}

// The orbit key toggles the orbit display; it does not stop a plasma half drawn.
struct OrbitKey {
    static inline int polls = 0;
    // The front end takes a plain function, so the count is static and a test has to zero it.
    // Every fifth poll reports a key and marks it as the orbit toggle; the mark is what tells it
    // from a key that stops the image.
    static int pump_one() {
        if (++polls % 5 == 0) {
            flags.orbit_toggle_pending = 1;
            return 1;
        }
        return 0;
    }
};

TEST(Plasma, OrbitKeyDoesNotStopIt) {
    for (const char* algorithm : {"params=2/0", "params=2/1"}) {
        Scene s = plasma_scene({"rseed=8", algorithm}, 200, 150);
        test_support::reset_engine(s.width, s.height);
        for (std::string w : s.options) files::interpret_argument(w.data(), files::MODE_COMMAND_LINE);
        // Only the polling hook is replaced; the other hooks stay those of the console front end.
        FrontEnd hooks = test_support::console_front_end();
        hooks.pump_one = OrbitKey::pump_one;
        install_front_end(hooks);
        OrbitKey::polls = 0;
        loop.calc_state = CALC_CHANGED;
        setup_image_geometry();
        EXPECT_EQ(calculate_image(), 0) << algorithm;
        // More than ten polls means the key was pressed at least twice, at polls 5 and 10. Without
        // this the test could pass with no key at all.
        EXPECT_GT(OrbitKey::polls, 10) << algorithm;
        const std::vector<uint16_t> cells = test_support::image_cells();
        EXPECT_EQ(std::count(cells.begin(), cells.end(), 0), 0) << algorithm;
    }
}

// All four corners fall on the same pixel here and there is nothing left to subdivide, yet the
// pixel must still get a colour other than 0.
TEST(Plasma, OnePixelImage) {
    for (const char* algorithm : {"params=2/0", "params=2/1"}) {
        const Render r = drawing_test::render(plasma_scene({"rseed=2", algorithm}, 1, 1));
        EXPECT_EQ(loop.calc_state, CALC_COMPLETE);
        EXPECT_GE(r.cells[0], 1);
    }
}

//-----------------------------------------------------------------------------
// Diffusion
//-----------------------------------------------------------------------------

Scene diffusion_scene(const std::string& params, int width = 64, int height = 48) {
    Scene s;
    // The parameters are, in order, the border, the kind (0 central, 1 falling, 2 square cavity)
    // and the number of particles per colour. The fixed seed makes each walk repeatable.
    s.options = {"type=diffusion", "rseed=11", "params=" + params};
    s.width = width, s.height = height;
    return s;
}

// Every coloured pixel touches another: particles only stick beside the growth.
bool connected_growth(const Render& r, int w, int h) {
    // Looks at the eight neighbours of each coloured pixel and skips those beyond the image's
    // edge. An image with nothing coloured also passes, so callers check the seed's pixels first.
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            if (cell(r, w, x, y) == 0) continue;
            bool touches = false;
            for (int dy = -1; dy <= 1; dy++)
                for (int dx = -1; dx <= 1; dx++) {
                    const int nx = x + dx, ny = y + dy;
                    if ((dx || dy) && nx >= 0 && ny >= 0 && nx < w && ny < h && cell(r, w, nx, ny) != 0) touches = true;
                }
            if (!touches) return false;
        }
    return true;
}

TEST(Diffusion, TheThreeKindsFinishByTheirLimits) {
    const int w = 64, h = 48, b = 4;
    // Central: grows from the centre pixel until the box reaches the image edge.
    const Render central = drawing_test::render(diffusion_scene("4/0"));
    EXPECT_EQ(loop.calc_state, CALC_COMPLETE);
    EXPECT_NE(cell(central, w, w / 2, h / 2), 0);
    EXPECT_TRUE(connected_growth(central, w, h));

    // Falling: the bottom row is the seed; the growth ends within the border of the top row.
    const Render falling = drawing_test::render(diffusion_scene("4/1"));
    EXPECT_EQ(loop.calc_state, CALC_COMPLETE);
    for (int x = 0; x < w; x++) ASSERT_EQ(cell(falling, w, x, h - 1), 1);
    // Starts at h, meaning nothing found. The bottom row is left out of the search because it is
    // the seed and would always count; the first row with a coloured cell ends the outer loop.
    int top = h;
    for (int y = 0; y < h - 1 && top == h; y++)
        for (int x = 0; x < w; x++)
            if (cell(falling, w, x, y) != 0) top = y;
    EXPECT_LE(top, b);
    EXPECT_TRUE(connected_growth(falling, w, h));

    // Square cavity: the outline of the centred square; ends with a particle near the centre.
    const Render cavity = drawing_test::render(diffusion_scene("4/2"));
    EXPECT_EQ(loop.calc_state, CALC_COMPLETE);
    // The square's side is the image's height, so its left edge is at column 32 - 24 = 8.
    for (int y = 0; y < h; y++) ASSERT_EQ(cell(cavity, w, w / 2 - h / 2, y), 1) << y;
    // The outline is about 24 pixels from the centre, so a coloured cell within a distance of 4
    // can only be a particle that stuck there.
    bool near_centre = false;
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            if (cell(cavity, w, x, y) && (y - h / 2) * (y - h / 2) + (x - w / 2) * (x - w / 2) <= b * b) near_centre = true;
    EXPECT_TRUE(near_centre);
    EXPECT_EQ(cell(cavity, w, 2, h / 2), 0);  // nothing outside the square
}

TEST(Diffusion, BorderAndKindOutOfRange) {
    // A border of 0 is replaced by 10, and the next line shows that an unknown kind is drawn as
    // the central one. Equal cells prove it because the seed is the same.
    EXPECT_EQ(drawing_test::render(diffusion_scene("0/0")).cells, drawing_test::render(diffusion_scene("10/0")).cells);
    EXPECT_EQ(drawing_test::render(diffusion_scene("10/7")).cells, drawing_test::render(diffusion_scene("10/0")).cells);
}

TEST(Diffusion, ColourChangesEveryRateParticles) {
    const Render r = drawing_test::render(diffusion_scene("4/0/5"));
    std::map<int, int> counts;
    for (uint16_t v : r.cells) counts[v]++;
    // The highest colour may have been in use for fewer than five particles when the growth ended,
    // so it gets only an upper limit below. More than three colours are required so that the exact
    // counts have something to check.
    const int last = counts.rbegin()->first;
    ASSERT_GT(last, 3);
    EXPECT_EQ(counts[1], 1 + 5);  // the seed and the first five particles
    for (int c = 2; c < last; c++) EXPECT_EQ(counts[c], 5) << "colour " << c;
    EXPECT_LE(counts[last], 5);
}

//-----------------------------------------------------------------------------
// Test type
//-----------------------------------------------------------------------------

TEST(TestType, TestPoint) {
    // The colour expected is the number of steps until |z|^2 reaches 4, or the inside colour once
    // the count reaches maxit. The point (1,1) goes to (1,1) with 2, then to (1,3) with 10, and
    // gives 2. An inside colour of 7 cannot be mistaken for the escape counts of 1 and 2.
    struct PointCase {
        double x, y, p1, p2;
        int maxit, inside, colour;
    } cases[] = {
        {0, 0, 0, 0, 150, 7, 7},       // stays
        {-1, 0, 0, 0, 150, 7, 7},      // period 2
        {2, 0, 0, 0, 150, 7, 1},       // |z|^2 = 4 at once
        {1, 1, 0, 0, 150, 7, 2},       // (1,1), then (1,3)
        {2, 0, 0, 0, 1, 7, 7},         // escaped only as the count reached maxit
        {0, 0, 2, 0, 150, 7, 1},       // the start point counts: (4, 0)
        {0.25, 0, 0, 0, 150, 3, 3},    // the cusp converges slowly
    };
    for (const PointCase& c : cases)
        EXPECT_EQ(fractals::test_point(c.x, c.y, c.p1, c.p2, c.maxit, c.inside), c.colour) << c.x << "," << c.y;
}

Scene test_scene(char mode) {
    Scene s;
    // The iteration limit and the 40 x 30 size are repeated as plain numbers in the tests below,
    // which have to follow any change here.
    s.options = {"type=test", "maxiter=60"};
    s.mode = mode;
    s.width = 40, s.height = 30;
    return s;
}

TEST(TestType, ModesDrawTheSameImage) {
    const Render one = drawing_test::render(test_scene('1'));
    EXPECT_EQ(loop.calc_state, CALC_COMPLETE);
    EXPECT_EQ(drawing_test::render(test_scene('2')).cells, one.cells);
    EXPECT_EQ(drawing_test::render(test_scene('g')).cells, one.cells);
    // Pixel (col, row) has the colour of its plane point.
    setup_image_geometry();
    // The arguments 60 and 1 are the scene's iteration limit and the inside colour in force. The
    // geometry is set up just before because pixel_x and pixel_y depend on it.
    EXPECT_EQ(cell(one, 40, 5, 7), fractals::test_point(pixel_x(5, 7), pixel_y(5, 7), 0, 0, 60, 1));
}

TEST(TestType, TwoPassesFillPairsWithTheEvenRowFirst) {
    const Render whole = drawing_test::render(test_scene('2'));
    // Stop in the second pass: 15 even rows of 40 pixels poll first.
    test_support::reset_engine(40, 30);
    // The loop holds a reference to a member of the temporary scene, which keeps the whole scene
    // alive until the loop ends.
    for (std::string w : test_scene('2').options) files::interpret_argument(w.data(), files::MODE_COMMAND_LINE);
    fractal_opts.passes = '2';
    // Poll 803: 600 for the first pass, 200 for the odd rows 1, 3, 5, 7 and 9, and then the third
    // pixel of row 11. That is why row 11 is expected in the resume data.
    Interrupter::install(15 * 40 + 5 * 40 + 3, 1);
    loop.calc_state = CALC_CHANGED;
    setup_image_geometry();
    ASSERT_EQ(calculate_image(), -1);
    ASSERT_EQ(loop.calc_state, CALC_RESUMABLE);
    int row = -1, pass = -1;
    ASSERT_EQ(resume_begin_read(), 1);
    // The reads are pairs of size and address closed by a 0, and must be in the order in which the
    // drawing code wrote them: row, then pass. Passes count from 0, so 1 is the second.
    resume_read(4, &row, 4, &pass, 0);
    EXPECT_EQ(pass, 1);
    EXPECT_EQ(row, 11);
    const std::vector<uint16_t> now = test_support::image_cells();
    int odd_rows_differing = 0;
    for (int y = 1; y < 30; y += 2) {
        bool differs = false;
        for (int x = 0; x < 40; x++) {
            // From the interrupted row down, odd rows still hold the copy of the even row above
            // that the first pass made; odd rows before it already have their own final colours.
            if (y >= row) EXPECT_EQ(now[(size_t)y * 40 + x], now[(size_t)(y - 1) * 40 + x]) << x << "," << y;
            else EXPECT_EQ(now[(size_t)y * 40 + x], whole.cells[(size_t)y * 40 + x]) << x << "," << y;
            differs |= whole.cells[(size_t)y * 40 + x] != whole.cells[(size_t)(y - 1) * 40 + x];
        }
        odd_rows_differing += differs;
    }
    // If the odd rows equalled their even neighbours in the finished image, the checks above would
    // hold even if the second pass did nothing.
    EXPECT_GT(odd_rows_differing, 3);  // the second pass had work to do
}

//-----------------------------------------------------------------------------
// Popcorn
//-----------------------------------------------------------------------------

TEST(Popcorn, PlotsOrbitPointsOnly) {
    Scene s;
    s.options = {"type=popcorn", "function=sin/tan/sin/tan", "maxiter=40"};
    s.width = 60, s.height = 45;
    const Render r = drawing_test::render(s);
    EXPECT_EQ(loop.calc_state, CALC_COMPLETE);
    const long plotted = std::count_if(r.cells.begin(), r.cells.end(), [](uint16_t v) { return v != 0; });
    // A quarter of the image is 675 cells. Cells that no orbit reaches stay 0, so full coverage is
    // not expected.
    EXPECT_GT(plotted, 60 * 45 / 4);
    // Points take the colour of the row whose orbit plotted them: more than a few colours.
    std::map<int, int> seen;
    for (uint16_t v : r.cells) seen[v]++;
    EXPECT_GT(seen.size(), 20u);
}

//-----------------------------------------------------------------------------
// Resume
//-----------------------------------------------------------------------------

struct ResumeCase {
    // Becomes part of the test's name, so it must be unique in the list and made of letters,
    // digits or underscores.
    const char* name;
    Scene scene;
};

class GeneratorResume : public ::testing::TestWithParam<ResumeCase> {};

TEST_P(GeneratorResume, FinishesIdenticalToAnUninterruptedImage) {
    const Scene& s = GetParam().scene;
    const Render whole = drawing_test::render(s);
    ASSERT_EQ(loop.calc_state, CALC_COMPLETE);
    // Saved at once, because the renders below start the count again. The intervals are taken from
    // it so that they suit fast and slow generators alike.
    const int polls = Interrupter::polls;
    // With 20 polls the intervals are 2 and 6, and three interruptions at 6 use up 18, so the last
    // one still falls before the image is done.
    ASSERT_GE(polls, 20);
    for (int every : {polls / 7, polls / 3}) {
        for (int times : {1, 3}) {
            const Render r = drawing_test::render(s, every, times);
            EXPECT_EQ(loop.calc_state, CALC_COMPLETE);
            // Confirms that the interruptions really happened. Each one ends a run, so an image
            // interrupted three times takes four runs.
            EXPECT_EQ(Interrupter::raised, times);
            EXPECT_EQ(r.runs, times + 1);
            EXPECT_EQ(r.cells, whole.cells) << "interrupted every " << every << " polls, " << times << " times";
        }
    }
}

Scene with_mode(Scene s, char mode) {
    s.mode = mode;
    return s;
}

Scene popcorn_scene() {
    Scene s;
    s.options = {"type=popcorn", "function=sin/tan/sin/tan", "maxiter=40"};
    s.width = 60, s.height = 45;
    return s;
}

// Plasma is absent because an interrupted plasma cannot be resumed. Each diffusion kind has its
// own entry, since each has its own seed and its own limit for ending.
INSTANTIATE_TEST_SUITE_P(
    Generators, GeneratorResume,
    ::testing::Values(ResumeCase{"DiffusionCentral", diffusion_scene("4/0/3")},
                      ResumeCase{"DiffusionFalling", diffusion_scene("4/1")},
                      ResumeCase{"DiffusionCavity", diffusion_scene("4/2")},
                      ResumeCase{"TestOnePass", with_mode(test_scene('1'), '1')},
                      ResumeCase{"TestTwoPasses", with_mode(test_scene('2'), '2')},
                      ResumeCase{"Popcorn", popcorn_scene()}),
    [](const auto& info) { return std::string(info.param.name); });

// A diffusion block of the older size (limits only) still resumes: the walk starts afresh.
TEST(DiffusionResume, BlockWithLimitsOnly) {
    Scene s = diffusion_scene("4/0");
    test_support::reset_engine(s.width, s.height);
    for (std::string w : s.options) files::interpret_argument(w.data(), files::MODE_COMMAND_LINE);
    set_current_type(T_DIFFUSION);
    ASSERT_EQ(resume_open(20, 1), 0);
    // A growth box reaching 8 pixels each way from the centre (32, 24). The order of the four
    // numbers is the order in which they are read back, and the fixed type makes each one the 4
    // bytes that are written.
    const int32_t limits[4] = {40, 24, 32, 16};  // xmax, xmin, ymax, ymin
    resume_write(4, &limits[0], 4, &limits[1], 4, &limits[2], 4, &limits[3], 0);
    Interrupter::install(1000000, 0);
    setup_image_geometry();
    // Makes the calculation take up the block written above instead of starting a new image.
    loop.calc_state = CALC_RESUMABLE;
    EXPECT_EQ(calculate_image(), 0);
    EXPECT_EQ(loop.calc_state, CALC_COMPLETE);
    // The image was blank when the run began, so a coloured centre shows that the resumed run has
    // the seed pixel in place.
    EXPECT_NE(test_support::image_cells()[(size_t)24 * 64 + 32], 0);
}

}  // namespace
