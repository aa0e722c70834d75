// The basic-options, extended-options and colour-controls dialogs' values without a window:
// what each field shows, and what OK stores with the clamps.
#include <string>

#include "engine/colouring.h"
#include "engine/image.h"
#include "engine/palette.h"
#include "engine/settings.h"
#include "tests/win/window_logic_fixture.h"
#include "win/colour_cycling.h"
#include "win/dialog_colour.h"
#include "win/dialog_doodads.h"
#include "win/dialog_extended.h"

using namespace win_test;
using engine::fractal_opts;

namespace {

// Every test follows the dialog's own path: a *_from_settings call fills a plain field struct from
// the global settings, the test edits the struct as a user would, and a *_to_settings call writes
// it back. The settings outlive a single step, so loops that need a clean start reset them first.
class OptionDialogs : public WindowLogic {};

TEST_F(OptionDialogs, BasicOptionsShowTheCurrentValues) {
    auto& o = fractal_opts;
    o.passes = 'b', o.float_flag = 0, o.maxit = 300, o.stop_pass = 2, o.inside = -60, o.outside = -3;
    o.logmap = -1, o.biomorph = 7, o.decomp[0] = 16, o.fillcolor = 5, o.proximity = 0.25;
    win::DoodadsFields f;
    win::doodads_from_settings(f);
    // The button is 301 plus the letter's place in "123gbtdhv", the order used in the buttons test
    // below: 'b' has place 4 and gives 305.
    EXPECT_EQ(f.mode_button, 305);
    EXPECT_FALSE(f.float_flag);
    EXPECT_EQ(f.maxit, "300");
    EXPECT_EQ(f.stop_pass, "2");
    EXPECT_EQ(f.inside_button, 354);
    EXPECT_EQ(f.inside, "0");  // a mode code shows 0
    EXPECT_EQ(f.outside_button, 374);
    EXPECT_EQ(f.outside, "0");
    // Unlike inside and outside, a negative log palette value is shown as the number it is.
    EXPECT_EQ(f.logmap, "-1");
    EXPECT_EQ(f.biomorph, "7");
    EXPECT_EQ(f.decomp, "16");
    EXPECT_EQ(f.fill, "5");
    EXPECT_EQ(f.proximity, "0.250000");

    // The other mappings: an unknown mode letter, inside -1 (no button), a colour, iter.
    o.passes = 's', o.inside = -1, o.outside = 12;
    win::doodads_from_settings(f);
    // The letter 's' belongs to none of the buttons, so the first one is chosen.
    EXPECT_EQ(f.mode_button, 301);
    EXPECT_EQ(f.inside_button, 352);
    EXPECT_EQ(f.outside_button, 371);
    EXPECT_EQ(f.outside, "12");
    // A value from 0 up selects the colour button and fills the text field, so 200 gives 351. A
    // negative outside code counts up from 371, so -1 gives 372.
    o.inside = 200, o.outside = -1;
    win::doodads_from_settings(f);
    EXPECT_EQ(f.inside_button, 351);
    EXPECT_EQ(f.inside, "200");
    EXPECT_EQ(f.outside_button, 372);
}

// One field typed in, everything else as shown; what that field stores.
struct DoodadsCase {
    const char* what;
    // Pointers to members let one loop type into any text field and read any setting back. value
    // fits plain int members only, which is why decomp[0], an array element, has a loop of its own
    // further down.
    std::string win::DoodadsFields::*field;
    const char* text;
    int engine::FractalOptions::*value;
    int expected;
};

TEST_F(OptionDialogs, BasicOptionsClampWhatIsTyped) {
    using F = win::DoodadsFields;
    using O = engine::FractalOptions;
    // The rows pin down both the limits and the parsing. Iterations stay within 10 to 32000, the
    // stop pass within 0 to 6, and inside within 0 to 255, while outside and biomorph may go down
    // to -1. A number is read up to the first character that does not fit, an empty field ends at
    // the minimum and an overlong one at the maximum. The log palette and fill colour are stored
    // as typed.
    const DoodadsCase cases[] = {
        {"iterations 1", &F::maxit, "1", &O::maxit, 10},
        {"iterations 50000", &F::maxit, "50000", &O::maxit, 32000},
        {"iterations 300", &F::maxit, "300", &O::maxit, 300},
        {"iterations with a tail", &F::maxit, "420abc", &O::maxit, 420},
        {"iterations empty", &F::maxit, "", &O::maxit, 10},
        {"iterations too long", &F::maxit, "99999999999999999999", &O::maxit, 32000},
        {"stop pass 9", &F::stop_pass, "9", &O::stop_pass, 6},
        {"stop pass -1", &F::stop_pass, "-1", &O::stop_pass, 0},
        {"inside 300", &F::inside, "300", &O::inside, 255},
        {"inside -5", &F::inside, "-5", &O::inside, 0},
        {"outside -7", &F::outside, "-7", &O::outside, -1},
        {"outside 256", &F::outside, "256", &O::outside, 255},
        {"outside 40", &F::outside, "40", &O::outside, 40},
        {"biomorph -9", &F::biomorph, "-9", &O::biomorph, -1},
        {"biomorph 999", &F::biomorph, "999", &O::biomorph, 255},
        {"log palette unchecked", &F::logmap, "-1000", &O::logmap, -1000},
        {"fill unchecked", &F::fill, "4000", &O::fillcolor, 4000},
    };
    for (const DoodadsCase& c : cases) {
        // Each round starts from the defaults, so a value stored by the previous case cannot pass
        // for the result of this one.
        engine::reset_fractal_group();
        // The upper limit for colours is the image's colour count less one, so 256 is needed for
        // the 255 in the table.
        engine::image.colours = 256;
        win::DoodadsFields f;
        win::doodads_from_settings(f);
        f.outside_button = 371;  // the default outside is "iter": its button would win
        f.*c.field = c.text;
        win::doodads_to_settings(f);
        EXPECT_EQ(fractal_opts.*c.value, c.expected) << c.what;
    }
    win::DoodadsFields f;
    win::doodads_from_settings(f);
    // The decomposition limit is 256 itself, not 255, and negative input becomes 0.
    for (const auto& [text, expected] : {std::pair{"300", 256}, {"-4", 0}, {"999", 256}}) {
        f.decomp = text;
        win::doodads_to_settings(f);
        EXPECT_EQ(fractal_opts.decomp[0], expected) << text;
    }
    // With 16 colours the colour clamps follow.
    engine::image.colours = 16;
    // This struct was loaded afresh, so the colour button has to be chosen again; otherwise the
    // typed outside value would be ignored.
    f.outside_button = 371;
    f.inside = "300", f.outside = "300", f.biomorph = "300";
    win::doodads_to_settings(f);
    // 300 is above 16 - 1, so all three colour fields end at 15.
    EXPECT_EQ(fractal_opts.inside, 15);
    EXPECT_EQ(fractal_opts.outside, 15);
    EXPECT_EQ(fractal_opts.biomorph, 15);
    // The colour count is global and the limits depend on it, so it is put back.
    engine::image.colours = 256;
}

TEST_F(OptionDialogs, BasicOptionsButtonsGiveTheModesAndCodes) {
    win::DoodadsFields f;
    win::doodads_from_settings(f);
    // Indexed by button number less 301, so the order of the letters is the order of the buttons.
    const char letters[] = "123gbtdhv";
    for (int b = 301; b <= 309; b++) {
        f.mode_button = b;
        win::doodads_to_settings(f);
        EXPECT_EQ(fractal_opts.passes, letters[b - 301]) << b;
    }
    // The first slot is no mode code: button 351 takes the typed text, here 77. The other buttons
    // store their own code and ignore the text, which stays 77 throughout the loop.
    const int insides[] = {77, -1, -59, -60, -61, -100, -101, -102, -103, -104};
    f.inside = "77";
    for (int b = 351; b <= 360; b++) {
        f.inside_button = b;
        win::doodads_to_settings(f);
        EXPECT_EQ(fractal_opts.inside, insides[b - 351]) << b;
    }
    f.outside = "33";
    for (int b = 371; b <= 377; b++) {
        f.outside_button = b;
        win::doodads_to_settings(f);
        // Button 371 takes the typed 33. The rest follow from their distance to it: 373 gives -2
        // and 377 gives -6.
        EXPECT_EQ(fractal_opts.outside, b == 371 ? 33 : -(b - 371)) << b;
    }
    f.float_flag = false;
    // Floating fields accept exponent notation as well as the fixed form in which they are shown.
    f.proximity = "1e-3";
    win::doodads_to_settings(f);
    EXPECT_EQ(fractal_opts.float_flag, 0);
    EXPECT_DOUBLE_EQ(fractal_opts.proximity, 0.001);
}

TEST_F(OptionDialogs, UntouchedFloatingFieldsKeepTheirExactValue) {
    // Reading the shown text back would store 0 here, and 0.333333 for the slope below. A field
    // whose text was not edited must therefore leave its setting alone.
    fractal_opts.proximity = 1e-9;  // "%f" shows 0.000000
    fractal_opts.potential_slope = 1.0 / 3;
    fractal_opts.inversion[0] = 0.123456789012345678;
    win::DoodadsFields d;
    win::doodads_from_settings(d);
    EXPECT_EQ(d.proximity, "0.000000");
    win::doodads_to_settings(d);
    // Compared for exact equality on purpose: a tolerance would hide the rounding this test is
    // about.
    EXPECT_EQ(fractal_opts.proximity, 1e-9);
    win::ExtendedFields e;
    win::extended_from_settings(e);
    // The result must be 0 too: a value that merely looks rounded in its field is not a change.
    EXPECT_EQ(win::extended_to_settings(e), 0);
    EXPECT_EQ(fractal_opts.potential_slope, 1.0 / 3);
    EXPECT_EQ(fractal_opts.inversion[0], 0.123456789012345678);
}

TEST_F(OptionDialogs, ExtendedOptionsShowTheCurrentValues) {
    auto& o = fractal_opts;
    // The values mix both signs, a zero and the automatic marker, so that each way of showing a
    // number occurs at least once.
    o.finattract = 1, o.potential_maxcolour = 255, o.potential_slope = 820, o.potential_bailout = 0;
    o.potential_16bit = true, o.distest = -2, o.distest_width = 71;
    o.inversion[0] = 0.5, o.inversion[1] = engine::AUTO_INVERSION, o.inversion[2] = -1.25;
    o.cyclerange_lo = 10, o.cyclerange_hi = 200;
    win::ExtendedFields f;
    win::extended_from_settings(f);
    EXPECT_TRUE(f.finattract);
    EXPECT_EQ(f.pot_max, "255.000000");
    EXPECT_EQ(f.pot_slope, "820.000000");
    EXPECT_EQ(f.pot_bailout, "0.000000");
    EXPECT_TRUE(f.pot_16bit);
    EXPECT_EQ(f.distest, "-2");
    EXPECT_EQ(f.distest_width, "71");
    // Inversion values are shown with twelve decimals, the potential values with six.
    EXPECT_EQ(f.inversion[0], "0.500000000000");
    // The marker AUTO_INVERSION is shown as a word and not as its number; typing the word stores
    // the marker again, as the next test checks.
    EXPECT_EQ(f.inversion[1], "auto");
    EXPECT_EQ(f.inversion[2], "-1.250000000000");
    EXPECT_EQ(f.cycle_from, "10");
    EXPECT_EQ(f.cycle_to, "200");
}

TEST_F(OptionDialogs, ExtendedOptionsCountOnlyTheImageValues) {
    win::ExtendedFields f;
    win::extended_from_settings(f);
    EXPECT_EQ(win::extended_to_settings(f), 0) << "nothing changed";
    f.cycle_from = "20", f.cycle_to = "30";
    // The result says whether a value that affects the image changed, not whether anything was
    // stored: the range is written although 0 comes back.
    EXPECT_EQ(win::extended_to_settings(f), 0) << "the cycling range alone does not count";
    EXPECT_EQ(fractal_opts.cyclerange_lo, 20);
    EXPECT_EQ(fractal_opts.cyclerange_hi, 30);

    struct Change {
        const char* what;
        // A plain function pointer is enough because the lambdas capture nothing: edit gets the
        // fields as its argument and stored reads the global settings.
        void (*edit)(win::ExtendedFields&);
        bool (*stored)();
    };
    // Each row changes one field that must count. The slope keeps its fraction, 820.5, while the
    // bailout drops it, so 600.9 is stored as 600. For the inversion values "Auto" and "automatic"
    // both mean automatic, so neither case nor trailing letters matter.
    const Change changes[] = {
        {"finite attractor", [](win::ExtendedFields& e) { e.finattract = true; }, [] { return fractal_opts.finattract == 1; }},
        {"potential colour", [](win::ExtendedFields& e) { e.pot_max = "255"; }, [] { return fractal_opts.potential_maxcolour == 255; }},
        {"slope", [](win::ExtendedFields& e) { e.pot_slope = "820.5"; }, [] { return fractal_opts.potential_slope == 820.5; }},
        {"bailout", [](win::ExtendedFields& e) { e.pot_bailout = "600.9"; }, [] { return fractal_opts.potential_bailout == 600; }},
        {"16-bit", [](win::ExtendedFields& e) { e.pot_16bit = true; }, [] { return fractal_opts.potential_16bit; }},
        {"distance", [](win::ExtendedFields& e) { e.distest = "-1"; }, [] { return fractal_opts.distest == -1; }},
        {"width", [](win::ExtendedFields& e) { e.distest_width = "20"; }, [] { return fractal_opts.distest_width == 20; }},
        {"radius auto", [](win::ExtendedFields& e) { e.inversion[0] = "Auto"; },
         [] { return fractal_opts.inversion[0] == engine::AUTO_INVERSION; }},
        {"centre x", [](win::ExtendedFields& e) { e.inversion[1] = "0.75"; }, [] { return fractal_opts.inversion[1] == 0.75; }},
        {"centre y", [](win::ExtendedFields& e) { e.inversion[2] = "automatic"; },
         [] { return fractal_opts.inversion[2] == engine::AUTO_INVERSION; }},
    };
    for (const Change& c : changes) {
        // The reset comes before the fields are loaded, so that the edit is the only difference
        // between them and the settings. Otherwise an earlier row could be what makes the result
        // 1.
        engine::reset_fractal_group();
        win::extended_from_settings(f);
        c.edit(f);
        EXPECT_EQ(win::extended_to_settings(f), 1) << c.what;
        EXPECT_TRUE(c.stored()) << c.what;
    }
    // A phase-colouring finite attractor stays while its box stays checked.
    fractal_opts.finattract = -1;
    win::extended_from_settings(f);
    // Writing a plain 1 for the checked box would turn -1 into 1 and also count as a change.
    EXPECT_EQ(win::extended_to_settings(f), 0);
    EXPECT_EQ(fractal_opts.finattract, -1);
}

TEST_F(OptionDialogs, ColourCyclingRangeOutOfOrderBecomesTheWholePalette) {
    // One bad end discards both: "-1" to "100" gives 0 to 255, not 0 to 100. Equal ends are in
    // order, so 7 to 7 remains a range of one colour.
    const struct {
        const char *from, *to;
        int lo, hi;
    } cases[] = {{"10", "5", 0, 255}, {"-1", "100", 0, 255}, {"0", "256", 0, 255}, {"7", "7", 7, 7}, {"1", "255", 1, 255}};
    for (const auto& c : cases) {
        win::ExtendedFields f;
        win::extended_from_settings(f);
        f.cycle_from = c.from, f.cycle_to = c.to;
        win::extended_to_settings(f);
        EXPECT_EQ(fractal_opts.cyclerange_lo, c.lo) << c.from << ".." << c.to;
        EXPECT_EQ(fractal_opts.cyclerange_hi, c.hi) << c.from << ".." << c.to;
    }
}

TEST_F(OptionDialogs, ColourControlsInvertResetAndStore) {
    // The colour controls are global, so the defaults are set before the exact numbers below are
    // expected.
    win::set_colour_control_defaults();
    win::ColourFields f;
    win::colour_fields_from_settings(f);
    EXPECT_EQ(f.red_start, 60);
    EXPECT_EQ(f.green_steps, 255);
    EXPECT_EQ(f.divisor, 128);
    EXPECT_TRUE(f.palette_bar);
    win::colour_fields_invert(f);
    // Within 0 to 255 inverting is 255 less the value: 60 gives 195, 120 gives 135 and 30 gives
    // 225.
    EXPECT_EQ(f.red_start, 195);
    EXPECT_EQ(f.green_start, 135);
    EXPECT_EQ(f.blue_start, 225);
    f.red_start = 700;  // above 255: NOT and 255
    win::colour_fields_invert(f);
    // Only the low eight bits survive: 700 has 188 in them, so the result is 67, back within the
    // colour range.
    EXPECT_EQ(f.red_start, (~700) & 255);
    // Moves two step values off their defaults so that the reset has something to restore besides
    // the inverted starts.
    f.red_steps = 5, f.blue_steps = 6;
    win::colour_fields_reset_default(f);
    EXPECT_EQ(f.red_start, 60);
    EXPECT_EQ(f.green_start, 120);
    EXPECT_EQ(f.blue_start, 30);
    EXPECT_EQ(f.red_steps, 100);
    EXPECT_EQ(f.green_steps, 255);
    EXPECT_EQ(f.blue_steps, 200);

    f.divisor = 0, f.random_palette = true, f.true_colour = true, f.palette_bar = false, f.blue_steps = -3;
    win::colour_fields_to_settings(f);
    // A divisor of 0 is raised to 1, since the random starts and steps are divided by it.
    EXPECT_EQ(win::colour_controls.divisor, 1);
    EXPECT_TRUE(win::colour_controls.random_palette);
    // The true-colour switch is stored in the engine's palette, not with the other colour
    // controls.
    EXPECT_TRUE(engine::palette.true_colour);
    EXPECT_FALSE(win::colour_controls.palette_bar);
    // Negative steps are stored unchanged; they are not raised to 0.
    EXPECT_EQ(win::colour_controls.blue_steps, -3);
    // Put back because palette generation and rotation behave differently while it is on.
    engine::palette.true_colour = false;
}

TEST_F(OptionDialogs, ColourScrollBarsStepWithinTheirRange) {
    const struct {
        // position is where the bar stands, reported the thumb position that comes with the
        // request. The bar runs from 0 to 1024 with pages of 16: 40 goes to 24 or 56, while 10
        // stops at 0 and 1020 at 1024. reported counts only for SCROLL_THUMB; SCROLL_OTHER leaves
        // 500 as it is, although 333 is reported.
        int position, request, reported, expected;
    } cases[] = {
        {0, win::SCROLL_LINE_LEFT, 0, 0},         {10, win::SCROLL_LINE_LEFT, 0, 9},
        {1024, win::SCROLL_LINE_RIGHT, 0, 1024},  {10, win::SCROLL_LINE_RIGHT, 0, 11},
        {10, win::SCROLL_PAGE_LEFT, 0, 0},        {40, win::SCROLL_PAGE_LEFT, 0, 24},
        {1020, win::SCROLL_PAGE_RIGHT, 0, 1024},  {40, win::SCROLL_PAGE_RIGHT, 0, 56},
        {500, win::SCROLL_LEFT_END, 0, 0},        {500, win::SCROLL_RIGHT_END, 0, 1024},
        {500, win::SCROLL_THUMB, 333, 333},       {500, win::SCROLL_OTHER, 333, 500},
    };
    for (const auto& c : cases)
        EXPECT_EQ(win::colour_scroll_position(c.position, c.request, c.reported), c.expected) << c.position << " " << c.request;
    EXPECT_EQ(win::colour_bar_field(230), 213);
    // The fields do not follow the order of the bars: 231 and 232 are crossed over and 233 goes to
    // 239, so the field cannot be computed by adding an offset. A number without a field, such as
    // 234, gives 0.
    EXPECT_EQ(win::colour_bar_field(231), 215);
    EXPECT_EQ(win::colour_bar_field(232), 214);
    EXPECT_EQ(win::colour_bar_field(233), 239);
    EXPECT_EQ(win::colour_bar_field(234), 0);
}

}  // namespace
