// The picture side of the main window without a window: the paint decision through a display
// reset, the scroll offsets, the palette bar, the colour-control palette and colour cycling.
#include <cmath>
#include <cstring>
#include <string>

#include "engine/events.h"
#include "engine/front_end.h"
#include "engine/image.h"
#include "engine/loop_state.h"
#include "engine/palette.h"
#include "engine/settings.h"
#include "tests/support/test_engine.h"
#include "tests/win/window_logic_fixture.h"
#include "win/colour_cycling.h"
#include "win/commands.h"
#include "win/display.h"
#include "win/display_logic.h"
#include "win/program_start.h"

using namespace win_test;
using engine::palette;

namespace {

// The tests share the process-wide win::display, win::colour_controls, engine::palette and
// engine::loop, so each one sets the values it depends on before it calls the code under test.
class Picture : public WindowLogic {};

TEST_F(Picture, PaintStatesThroughAResetAndTheFirstPixel) {
    auto& d = win::display;
    d.paint_state = win::PAINT_BEFORE_RESET;
    d.erase_pending = true;
    // paint_decision changes the state it reads: this first call moves PAINT_BEFORE_RESET on to
    // PAINT_NOT_YET. The same arguments can therefore give another answer next time, and the order
    // of the calls below matters.
    EXPECT_EQ(win::paint_decision(0, 0), win::PAINT_NOTHING);  // the very first paint
    EXPECT_EQ(d.paint_state, win::PAINT_NOT_YET);
    win::reset_display(false);
    EXPECT_TRUE(d.erase_pending);
    // Black is answered once after a reset. The next call already gives PAINT_NOTHING, until a
    // pixel is reported.
    EXPECT_EQ(win::paint_decision(0, 0), win::PAINT_BLACK);
    EXPECT_EQ(win::paint_decision(0, 0), win::PAINT_NOTHING);  // still nothing written
    // The number passed in becomes the paint state itself, and from then on the bitmap may be
    // painted.
    win::note_pixel_written(17);
    EXPECT_EQ(d.paint_state, 17);
    EXPECT_EQ(win::paint_decision(0, 0), win::PAINT_BITMAP);
    // The bounds are exclusive: with a 64 by 50 image the last column is 63 and the last row 49.
    EXPECT_EQ(win::paint_decision(64, 0), win::PAINT_NOTHING);  // right of the image
    EXPECT_EQ(win::paint_decision(0, 50), win::PAINT_NOTHING);  // below it
    win::reset_display(false);
    // After a reset, show_image alone makes the bitmap paintable; no new pixel has to be reported
    // first.
    win::show_image();
    EXPECT_EQ(win::paint_decision(10, 10), win::PAINT_BITMAP);
}

TEST_F(Picture, DisplayResetTakesTheEngineSizeAndResetsTheColours) {
    engine::allocate_image(101, 77);
    // Spoils one entry, so that the check below can tell a reloaded default from an untouched
    // palette.
    palette.dac[3][0] = 1;
    win::reset_display(false);
    EXPECT_EQ(win::display.image_width, 101);
    // A bitmap row is rounded up to a multiple of four: 101 becomes 104. The height is kept as it
    // is.
    EXPECT_EQ(win::display.bitmap_row_width, 104);
    EXPECT_EQ(win::display.bitmap_height, 77);
    // The dac components are 0 to 63, hence the shift by two of the default table's larger values.
    EXPECT_EQ(palette.dac[3][0], engine::default_palette[3][0] >> 2);
    // Two colours: black and white.
    win::display.colours = 2;
    win::reset_display(false);
    EXPECT_EQ(palette.dac[0][0] + palette.dac[0][1] + palette.dac[0][2], 0);
    EXPECT_EQ(palette.dac[1][0] + palette.dac[1][1] + palette.dac[1][2], 3 * 63);
}

// start is the scroll position before the request, thumb the one reported with it. position and
// offset are the results: the first in scroll bar units, the second in image pixels.
struct ScrollCase {
    int image, client, code, thumb, start;
    int position, offset;
};

// The position runs from 0 to 100 and is a percentage of the hidden part of the image. With 800 -
// 600 = 200 hidden pixels, position 33 gives offset 66. A page down from 95 stops at 100, a page
// up from 5 at 0. When nothing is hidden the position is still stored, but the offset stays 0.
TEST_F(Picture, ScrollPositionsAndOffsets) {
    const ScrollCase cases[] = {
        {800, 600, win::SCROLL_LINE_DOWN, 0, 0, 1, 2},
        {800, 600, win::SCROLL_PAGE_DOWN, 0, 95, 100, 200},
        {800, 600, win::SCROLL_PAGE_UP, 0, 5, 0, 0},
        {800, 600, win::SCROLL_THUMB, 50, 0, 50, 100},
        {800, 600, win::SCROLL_OTHER, 0, 33, 33, 66},
        {800, 900, win::SCROLL_THUMB, 70, 0, 70, 0},  // the client is wider than the image
    };
    for (const ScrollCase& c : cases) {
        win::display.image_width = c.image;
        win::display.client_width = c.client;
        win::display.scroll_x = c.start;
        // false selects the horizontal direction, which works on the widths and scroll_x set
        // above.
        win::scroll(false, c.code, c.thumb);
        EXPECT_EQ(win::display.scroll_x, c.position) << c.code;
        EXPECT_EQ(win::display.scroll_x_offset, c.offset) << c.code;
    }
}

TEST_F(Picture, PaletteBarShowsTheColoursInTheRightmostColumns) {
    // With 50 rows each row advances 100 / 50 = 2 colours, so row 24 holds 48 and row 49 holds 98.
    // The bar covers columns 49 to 63; column 48 must stay untouched.
    engine::fractal_opts.maxit = 100;  // below 256: maxit / height per row
    win::draw_palette_bar();
    for (int y : {0, 1, 24, 49}) {
        EXPECT_EQ(engine::stored_colour(63, y), 2 * y) << y;
        EXPECT_EQ(engine::stored_colour(49, y), 2 * y) << y;
        EXPECT_EQ(engine::stored_colour(48, y), 0) << y;
    }
    win::colour_controls.palette_bar = false;
    // Without clearing, the bar drawn above would still be in the image and hide whether the
    // switch works.
    engine::clear_image();
    win::draw_palette_bar();
    EXPECT_EQ(engine::stored_colour(63, 49), 0);
}

TEST_F(Picture, ColourControlPalette) {
    engine::fractal_opts.maxit = 1;
    win::generate_palette(false);
    // The table has three bytes per entry, so index 3 is the red byte of entry 1.
    EXPECT_EQ(win::colour_controls.true_table[3], 0);  // no entries with a count of 1
    engine::fractal_opts.maxit = 150;
    win::generate_palette(false);
    // Entry i: 128 + trunc(127 sin((i / n + start / 100) * steps / 100 * 2 pi)), n = 150.
    const uint8_t* e = &win::colour_controls.true_table[75 * 3];
    // Entry 75 of 150 gives 0.5, red start 60 gives 0.6 and 100 steps a factor of 1.00: 1.1 turns,
    // sine 0.588, so 128 + 74 = 202. The cast cuts towards zero, as the generator must.
    EXPECT_EQ(e[0], 128 + (int)(127 * std::sin((0.5 + 0.6) * 1.00 * 6.28318530717958)));
    EXPECT_EQ(e[1], 128 + (int)(127 * std::sin((0.5 + 1.2) * 2.55 * 6.28318530717958)));
    // The sine term reaches -127 at the lowest, so 128 - 127 = 1 is the smallest byte. Entry 0 is
    // left out of the check.
    for (size_t i = 3; i < 150 * 3; i++) EXPECT_GE(win::colour_controls.true_table[i], 1);
    // The palette table is the built-in default again.
    EXPECT_EQ(palette.dac[1][2], engine::default_palette[1][2] >> 2);
}

TEST_F(Picture, RandomPaletteTakesStartsAndStepsFromTheDivisor) {
    win::colour_controls.random_palette = true;
    win::colour_controls.divisor = 1024;
    win::generate_palette(true);
    // The integer division 32767 / 1024 makes 31 the largest value that may be drawn.
    for (int v : {win::colour_controls.red_start, win::colour_controls.green_steps, win::colour_controls.blue_start})
        EXPECT_LE(v, 32767 / 1024);
}

TEST_F(Picture, RotationMovesEveryColourOneEntryAndKeepsEntryZero) {
    // Red and green together differ for every index and stay within 0 to 63, so an entry that
    // lands in the wrong place is noticed.
    for (int i = 0; i < 256; i++) palette.dac[i][0] = (uint8_t)(i / 4), palette.dac[i][1] = (uint8_t)(i % 64);
    uint8_t before[256][3];
    std::memcpy(before, palette.dac, sizeof before);
    win::rotate_colours(1);
    EXPECT_EQ(std::memcmp(palette.dac[0], before[0], 3), 0);
    EXPECT_EQ(std::memcmp(palette.dac[1], before[255], 3), 0);  // colour 255 moves to 1
    EXPECT_EQ(std::memcmp(palette.dac[2], before[1], 3), 0);
    // Argument 0 turns the other way and exactly undoes the step made with 1.
    win::rotate_colours(0);
    EXPECT_EQ(std::memcmp(palette.dac, before, sizeof before), 0);
    // With the true-colour palette the table of iteration colours turns instead.
    palette.true_colour = true;
    engine::fractal_opts.maxit = 10;
    win::generate_palette(false);
    std::vector<uint8_t> table = win::colour_controls.true_table;
    win::rotate_colours(0);
    // The count 10 gives entries 0 to 9, of which 1 to 9 turn. Backwards, entry 1 takes entry 2
    // (byte 6) and the last, entry 9, takes entry 1 (byte 3).
    EXPECT_EQ(win::colour_controls.true_table[3], table[6]);
    EXPECT_EQ(win::colour_controls.true_table[9 * 3], table[3]);
    EXPECT_EQ(palette.dac[7][0], engine::default_palette[7][0] >> 2);  // the palette table stays
    palette.true_colour = false;
}

// Cycling runs until a request is pending; the colours stay as rotated.
static int pumps = 0;
// Zero lets the cycling go on, nonzero ends it. The command is issued before the return, so a
// request is already pending when the loop stops.
static int pump_until_key() {
    if (++pumps == 5) {
        win::menu_command(win::CMD_PRINT, 0);  // the user presses P
        return 1;
    }
    return 0;
}
static std::string last_title;
static void remember_title(const char* title) { last_title = title; }

TEST_F(Picture, CyclingRotatesUntilAKeyAndTheTitleSaysSo) {
    // Starts from the installed entries and replaces two, so that the others keep working.
    engine::FrontEnd entries = engine::front_end;
    entries.pump_one = pump_until_key;
    entries.set_title = remember_title;
    engine::install_front_end(entries);
    engine::loop.title_base = win::base_title(2002);
    EXPECT_EQ(engine::loop.title_base, "Morvalen for Windows - Vers: 20.02");
    for (int i = 0; i < 256; i++) palette.dac[i][1] = (uint8_t)(i & 63);
    pumps = 0;
    // Returns only after the pump has reported a key, so everything below sees the final state.
    win::toggle_cycling(1);
    EXPECT_EQ(pumps, 5);
    // Four rotations before the poll that saw the key.
    EXPECT_EQ(palette.dac[0][1], 0);
    EXPECT_EQ(palette.dac[5][1], 1);
    // Four steps forward wrap around past entry 0: entry 4 holds what was in 255, and entry 1 what
    // was in 252.
    EXPECT_EQ(palette.dac[4][1], 255 & 63);
    EXPECT_EQ(palette.dac[1][1], 252 & 63);
    EXPECT_EQ(engine::flags.print_pending + engine::flags.command_pending, 1);
    EXPECT_FALSE(win::colour_controls.cycling);
    EXPECT_EQ(last_title, "Morvalen for Windows - Vers: 20.02");
}

// Numeric-pad + while cycling: the pending 177 finds it running and switches it off.
static int pump_plus() {
    win::menu_command(win::CMD_COLOUR_CYCLING, 1);
    return 1;
}
static std::string seen_title;
// Keeps only titles that mention cycling, so a plain title set later cannot overwrite the one
// being checked.
static void title_seen(const char* title) {
    if (std::string(title).find("cycling") != std::string::npos) seen_title = title;
}

TEST_F(Picture, SecondPlusStopsCycling) {
    engine::FrontEnd entries = engine::front_end;
    entries.pump_one = pump_plus;
    entries.set_title = title_seen;
    engine::install_front_end(entries);
    engine::loop.title_base = win::base_title(2002);
    win::toggle_cycling(1);
    EXPECT_EQ(seen_title, "Morvalen for Windows - Vers: 20.02 (color-cycling)");
    // Unlike the print request above, a pending cycling command leaves the flag on. The command
    // needs it to know that it must stop and not start again.
    EXPECT_TRUE(win::colour_controls.cycling);
    // The test plays the main loop's part here: it clears the pending command and then carries it
    // out by hand.
    engine::flags.command_pending = 0;
    win::handle_command(win::CMD_COLOUR_CYCLING, 1);
    EXPECT_FALSE(win::colour_controls.cycling);
}

}  // namespace
