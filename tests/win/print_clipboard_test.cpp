// The print size rule, the abort dialog's placement, and Copy to ClipBrd: the packed bitmap
// and the palette block handed to the clipboard.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/image.h"
#include "engine/palette.h"
#include "tests/win/window_logic_fixture.h"
#include "win/clipboard.h"
#include "win/commands.h"
#include "win/commands.h"
#include "win/packed_bitmap.h"
#include "win/printing.h"
#include "win/window_ops.h"

namespace {

TEST(PrintSize, KeepsTheImagesProportionsFromTheTopLeftCorner) {
    struct Case {
        int page_w, page_h, image_w, image_h, want_w, want_h;
    };
    const Case cases[] = {
        {4800, 3600, 800, 600, 4800, 3600},   // the page's own proportions: the whole page
        {4800, 6400, 600, 600, 4800, 4800},   // square on a tall page: full width, as high as wide
        {4800, 6400, 800, 600, 4800, 3599},   // wide image: full width; r in single precision gives 3599.9998
        {6400, 4800, 600, 800, 3600, 4800},   // tall image on a wide page: full height
        {4958, 7017, 160, 120, 4958, 3718},   // A4 at 600 dpi: 3718.5 drops its fraction
        {1000, 1000, 1, 3, 333, 1000},        // 333.33 drops its fraction
    };
    for (const Case& c : cases) {
        const win::PrintSize s = win::print_size(c.page_w, c.page_h, c.image_w, c.image_h);
        EXPECT_EQ(s.width, c.want_w) << c.page_w << "x" << c.page_h << " " << c.image_w << "x" << c.image_h;
        EXPECT_EQ(s.height, c.want_h) << c.page_w << "x" << c.page_h << " " << c.image_w << "x" << c.image_h;
    }
}

TEST(CentreOnMainWindow, CentresThenStaysOnTheScreen) {
    struct Case {
        int cx, cy, dx, dy, want_x, want_y;
    };
    const Case cases[] = {
        {500, 400, 0, 0, 440, 375},     // 120 x 50 dialog: halves 60 and 25
        {500, 400, 10, -5, 450, 370},   // offsets added
        {20, 10, 0, 0, 0, 0},           // off the left and top: 0
        {1900, 1060, 0, 0, 1800, 1030}, // past the right and bottom: screen size minus dialog size
    };
    for (const Case& c : cases) {
        const win::Point p = win::centre_on_main_window({c.cx, c.cy}, 120, 50, c.dx, c.dy, 1920, 1080);
        EXPECT_EQ(p.x, c.want_x) << c.cx << "," << c.cy;
        EXPECT_EQ(p.y, c.want_y) << c.cx << "," << c.cy;
    }
}

// What the clipboard was handed.
struct Placed {
    std::vector<uint8_t> packed, palette;
    int copies = 0;
    bool answer = true;
};
Placed placed;

bool put_on_clipboard(const uint8_t* packed, size_t bytes, const uint8_t* palette, size_t palette_bytes) {
    placed.packed.assign(packed, packed + bytes);
    placed.palette.assign(palette, palette + palette_bytes);
    placed.copies++;
    return placed.answer;
}

class Clipboard : public win_test::WindowLogic {
protected:
    void SetUp() override {
        WindowLogic::SetUp();
        placed = Placed{};
        win::window_ops.put_on_clipboard = put_on_clipboard;
    }
};

TEST_F(Clipboard, CommandPutsThePackedBitmapAndTheLivePalette) {
    ASSERT_EQ(engine::allocate_image(6, 2), 0);  // stored 8 wide
    for (int k = 0; k < 3; k++) engine::palette.dac[7][k] = (uint8_t)(10 + 20 * k), engine::palette.dac[9][k] = (uint8_t)(63 - k);
    engine::put_pixel(0, 0, 7);  // top left
    engine::put_pixel(5, 1, 9);  // bottom right
    win::handle_command(win::CMD_COPY, 0);
    ASSERT_EQ(placed.copies, 1);
    ASSERT_EQ(placed.packed.size(), 40u + 8 * 3 * 2);
    const uint8_t* h = placed.packed.data();
    auto u32 = [](const uint8_t* p) { return (uint32_t)(p[0] | p[1] << 8 | p[2] << 16 | p[3] << 24); };
    EXPECT_EQ(u32(h), 40u);
    EXPECT_EQ(u32(h + 4), 8u);
    EXPECT_EQ(u32(h + 8), 2u);
    EXPECT_EQ(h[12] | h[13] << 8, 1);
    EXPECT_EQ(h[14] | h[15] << 8, 24);
    EXPECT_EQ(u32(h + 20), 48u);
    // Rows bottom-up, blue-green-red: the bottom row's pixel 5 first, then the top row.
    const uint8_t* bottom = h + 40;
    const uint8_t* top = bottom + 24;
    EXPECT_EQ(std::vector<uint8_t>(bottom + 15, bottom + 18), (std::vector<uint8_t>{61 * 4, 62 * 4, 63 * 4}));
    EXPECT_EQ(std::vector<uint8_t>(top, top + 3), (std::vector<uint8_t>{50 * 4, 30 * 4, 10 * 4}));
    for (int k = 18; k < 24; k++) EXPECT_EQ(bottom[k], 0) << "black column byte " << k;

    // The palette block: version 0x300, 256 entries of red, green, blue times 4, flags 0.
    ASSERT_EQ(placed.palette.size(), 1032u);
    EXPECT_EQ(placed.palette[0] | placed.palette[1] << 8, 0x300);
    EXPECT_EQ(placed.palette[2] | placed.palette[3] << 8, 256);
    EXPECT_EQ(std::vector<uint8_t>(&placed.palette[4 + 4 * 7], &placed.palette[4 + 4 * 8]), (std::vector<uint8_t>{40, 120, 200, 0}));

    // A second copy carries the palette as it is then, in the same block.
    const uint8_t* block = win::clipboard_palette.block;
    engine::palette.dac[7][0] = 1;
    win::handle_command(win::CMD_COPY, 0);
    EXPECT_EQ(win::clipboard_palette.block, block);
    EXPECT_EQ(placed.palette[4 + 4 * 7], 4);
    EXPECT_TRUE(win_test::recorded.messages.empty());
}

TEST_F(Clipboard, NoMemorySaysSo) {
    placed.answer = false;
    EXPECT_EQ(win::copy_to_clipboard(), -1);
    EXPECT_EQ(win_test::recorded.messages, std::vector<std::string>{"Not Enough Free Memory to Copy to the Clipboard"});
}

}  // namespace
