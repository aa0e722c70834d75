// The LZW coder's output byte for byte: for a table of images (two colours, long runs, a
// gradient, noise that fills the code table many times, widths that are not a multiple of
// anything) the hash of the coded data is the one the coder has always written.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "engine/image.h"
#include "files/lzw_encode.h"
#include "tests/support/test_engine.h"

namespace {

using engine::image;

struct LzwCase {
    const char* name;
    int width, height, colours;
    int pattern;            // 0 flat, 1 runs, 2 gradient, 3 noise, 4 noise of 16 values, 5 stripes
    uint64_t hash;          // FNV-1a of the coded data
};

int pixel_of(int pattern, int x, int y, uint32_t& seed) {
    seed = seed * 1103515245u + 12345u;
    switch (pattern) {
    case 0: return 7;
    case 1: return (x / 37 + y / 5) & 255;
    case 2: return (x * 3 + y) & 255;
    case 3: return (int)(seed >> 16) & 255;
    case 4: return (int)(seed >> 16) & 15;
    default: return ((x + y) / 3) & 1;
    }
}

uint64_t coded_hash(const LzwCase& c) {
    test_support::reset_engine(c.width, c.height);
    EXPECT_EQ(engine::allocate_image(c.width, c.height), 0);
    image.colours = c.colours;
    image.colour_mask = c.colours - 1;
    uint32_t seed = 12345;
    for (int y = 0; y < c.height; y++)
        for (int x = 0; x < c.width; x++) engine::put_pixel(x, y, pixel_of(c.pattern, x, y, seed) & (c.colours - 1));
    FILE* f = std::tmpfile();
    EXPECT_NE(f, nullptr);
    if (!f) return 0;
    EXPECT_EQ(files::lzw_encode(f, c.colours == 2 ? 3 : 9), files::LZW_COMPLETE);
    std::rewind(f);
    uint64_t h = 1469598103934665603ull;
    for (int ch; (ch = std::fgetc(f)) != EOF;) h = (h ^ (uint64_t)ch) * 1099511628211ull;
    std::fclose(f);
    return h;
}

class LzwOutput : public ::testing::TestWithParam<LzwCase> {};

TEST_P(LzwOutput, CodedDataIsUnchanged) {
    const LzwCase& c = GetParam();
    EXPECT_EQ(coded_hash(c), c.hash) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Images, LzwOutput,
    ::testing::Values(LzwCase{"Flat", 320, 200, 256, 0, 15245378030771153259ull},
                      LzwCase{"Runs", 641, 199, 256, 1, 5554425000746644181ull},
                      LzwCase{"Gradient", 203, 157, 256, 2, 12931072746037881904ull},
                      LzwCase{"Noise", 800, 600, 256, 3, 8922354694258967655ull},
                      LzwCase{"SixteenValues", 333, 211, 256, 4, 4088612896344451119ull},
                      LzwCase{"TwoColourStripes", 97, 61, 2, 5, 7908411721808114587ull},
                      LzwCase{"TwoColourNoise", 250, 90, 2, 3, 5808554596896804989ull},
                      LzwCase{"OnePixel", 1, 1, 256, 3, 10310597087812537699ull}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
