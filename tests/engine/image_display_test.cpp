// The display bitmap shows what the colour-index store holds: every writer's pixels, after a
// palette change, and at the end of an image drawn by the main loop.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/image.h"
#include "engine/palette.h"
#include "engine/settings.h"
#include "tests/support/test_engine.h"

namespace {

using namespace engine;

// The blue, green, red bytes the palette gives a stored colour.
std::vector<uint8_t> expected_bytes(int x, int y) {
    uint8_t bgr[3];
    display_colour(stored_colour(x, y), bgr);
    return {bgr[0], bgr[1], bgr[2]};
}

std::vector<uint8_t> shown_bytes(const uint8_t* bitmap, int x, int y) {
    const uint8_t* p = bitmap + (size_t)(image.rows - 1 - y) * image.bitmap_row_bytes + (size_t)x * 3;
    return {p[0], p[1], p[2]};
}

// The number of image pixels whose bitmap bytes differ from their stored colour's.
int pixels_out_of_step(const uint8_t* bitmap) {
    int wrong = 0;
    for (int y = 0; y < image.height; y++)
        for (int x = 0; x < image.width; x++)
            if (shown_bytes(bitmap, x, y) != expected_bytes(x, y)) wrong++;
    return wrong;
}

TEST(ImageDisplay, EveryWriterIsShown) {
    test_support::reset_engine(64, 48);
    fractal_opts.maxit = 150;
    put_pixel(3, 2, 7);
    put_pixel(4, 2, 151);  // above maxit: clamped
    const uint8_t row[5] = {1, 2, 3, 150, 255};
    put_row(10, 20, 24, row);
    put_row(37, 20, 24, row);
    put_run(40, 0, 63, 9);
    put_run(41, 60, 63, 250);
    const uint8_t* bitmap = display_bitmap();
    EXPECT_EQ(pixels_out_of_step(bitmap), 0);
    EXPECT_EQ(stored_colour(24, 37), 255);
    EXPECT_EQ(stored_colour(63, 40), 9);
    // The inside colour shows as the inside colour, not as palette entry maxit & 255.
    EXPECT_EQ(shown_bytes(bitmap, 23, 10), expected_bytes(23, 10));
}

TEST(ImageDisplay, PaletteChangeIsShownAfterTheRebuild) {
    test_support::reset_engine(64, 48);
    put_run(5, 0, 63, 12);
    display_bitmap();
    palette.dac[12][0] = 63, palette.dac[12][1] = 0, palette.dac[12][2] = 0;
    rebuild_display();
    EXPECT_EQ(pixels_out_of_step(image.bitmap.data()), 0);
    EXPECT_EQ(shown_bytes(image.bitmap.data(), 7, 5), (std::vector<uint8_t>{0, 0, 252}));
}

TEST(ImageDisplay, TrueColourAboveTwoFiftyFiveIsShown) {
    test_support::reset_engine(64, 48);
    std::vector<uint8_t> table(3 * 1001);
    for (size_t i = 0; i < table.size(); i++) table[i] = (uint8_t)(i * 7);
    palette.true_colour = true;
    palette.true_table = table.data();
    fractal_opts.maxit = 1000;
    rebuild_display();  // the palette changed
    put_pixel(1, 1, 700);
    put_pixel(2, 1, 1200);  // clamped to maxit
    EXPECT_EQ(pixels_out_of_step(display_bitmap()), 0);
    EXPECT_EQ(stored_colour(2, 1), 1000);
    palette.true_colour = false;
    palette.true_table = nullptr;
}

TEST(ImageDisplay, AFinishedImageIsShownWithoutBeingAsked) {
    for (const char* mode : {"passes=1", "passes=g", "passes=b", "passes=t"}) {
        test_support::reset_engine(64, 48);
        test_support::run_main_loop_with({"maxiter=200", mode});
        EXPECT_EQ(pixels_out_of_step(image.bitmap.data()), 0) << mode;
    }
}

}  // namespace
