// Reading pictures back: our own GIFs and one written by an independent encoder decode to
// the same pixels and palette; reduction, bad headers and bad code sizes.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "engine/image.h"
#include "engine/palette.h"
#include "engine/settings.h"
#include "files/gif_reader.h"
#include "files/gif_writer.h"
#include "tests/support/test_engine.h"

namespace {

using namespace engine;

// The tests draw a known picture, save it, and let decode_image put it back into the same global
// image, where the cells are compared. The decoder takes its input from files::decode, so
// image_file and the reductions are set before each call.
class GifReader : public ::testing::Test {
protected:
    // Both sides are odd, 61 and 43, so the reduction test also meets the rounding of a half
    // column and a half row.
    void SetUp() override {
        dir = test_support::make_temp_dir();
        test_support::reset_engine(61, 43);
        // The decoder's state is global; without this, the reductions set by one test would shrink
        // the pictures of the next.
        files::decode = files::DecodeState{};
    }
    void TearDown() override { test_support::remove_tree(dir); }

    // An asymmetric picture: an "F" over a pattern that uses many colours.
    void draw_fixture(int colours) {
        image.colours = colours;
        for (int y = 0; y < image.height; y++)
            for (int x = 0; x < image.width; x++) {
                // Two colours give 1 where x * 7 + y * 3 is a multiple of 5, else 0. Otherwise the
                // value spreads over 0..255: at x = 2, y = 3 it is 26 + 63 + 1 = 90.
                int c = colours == 2 ? ((x * 7 + y * 3) % 5 == 0) : (x * 13 + y * y * 7 + (x ^ y)) % 256;
                // The stem covers columns 5 to 8, the top bar reaches column 30 and the middle bar
                // column 22. The shape has no symmetry, so a flipped or transposed result differs.
                bool f = (x >= 5 && x <= 8 && y >= 5 && y <= 35) || (y >= 5 && y <= 8 && x >= 5 && x <= 30) ||
                         (y >= 18 && y <= 20 && x >= 5 && x <= 22);
                put_pixel(x, y, f ? colours - 1 : c);
            }
    }

    std::string save(const char* name) { return test_support::save_gif(dir + "/" + name); }

    std::string dir;
};

// Runs the round trip for the smallest and the largest palette.
TEST_F(GifReader, OwnFilesDecodeToTheSamePixelsAndPalette) {
    for (int colours : {2, 256}) {
        draw_fixture(colours);
        // Palette components have six bits, hence the mask: entry 20 gets 20 * 3 + 11 = 71, stored
        // as 7.
        for (int i = 0; i < 256; i++)
            for (int k = 0; k < 3; k++) palette.dac[i][k] = (uint8_t)((i * (k + 3) + 11) & 63);
        const std::vector<uint16_t> drawn = test_support::image_cells();
        uint8_t dac[256][3];
        std::memcpy(dac, palette.dac, sizeof dac);
        files::decode.image_file = save("own.gif");

        // Image and palette are wiped after saving, so that a match can come only from the decoded
        // file.
        clear_image();
        std::memset(palette.dac, 0, sizeof palette.dac);
        ASSERT_EQ(files::decode_image(), 0) << colours << " colours";
        EXPECT_EQ(test_support::image_cells(), drawn) << colours << " colours";
        if (colours == 256) {
            // GIF tables hold eight bits per component, so the six-bit values must survive being
            // widened and narrowed again.
            EXPECT_EQ(std::memcmp(palette.dac, dac, sizeof dac), 0);
        } else {
            EXPECT_EQ(palette.dac[1][0], 63);  // the two-colour table is black and white
        }
    }
}

TEST_F(GifReader, AFileFromAnIndependentEncoderDecodes) {
    // The interpreter writes a 37x23 picture (interlaced, as it does by default) and the
    // indexes it holds, one per line.
    const std::string gif = dir + "/pil.gif", txt = dir + "/pil.txt";
    // The script reopens the GIF it saved before listing the indexes, so the expected values are
    // those in the file, even if the encoder reordered the palette.
    const std::string script =
        "from PIL import Image\n"
        "im = Image.new('P', (37, 23))\n"
        "im.putpalette([(i * 5) % 256 for i in range(768)])\n"
        "im.putdata([(x * 11 + y * 29 + (x * y) % 7) % 256 for y in range(23) for x in range(37)])\n"
        "im.save('" + gif + "')\n"
        "open('" + txt + "', 'w').write('\\n'.join(str(p) for p in Image.open('" + gif + "').getdata()))\n";
    // The temporary stream closes at the end of this statement, so the script is complete on disk
    // before the interpreter starts.
    std::ofstream(dir + "/make.py") << script;
    // A non-zero status covers a missing interpreter as well as a missing library, and neither
    // says anything about the reader.
    if (std::system((std::string(TELLORIN_PYTHON) + " " + dir + "/make.py").c_str()) != 0)
        GTEST_SKIP() << "no interpreter with the imaging library";
    std::ifstream in(txt);
    std::vector<int> expected;
    for (int v; in >> v;) expected.push_back(v);
    // Guards the indexing below: 37 * 23 = 851 values must be there.
    ASSERT_EQ(expected.size(), 37u * 23u);

    files::decode.image_file = gif;
    ASSERT_EQ(files::decode_image(), 0);
    for (int y = 0; y < 23; y++)
        for (int x = 0; x < 37; x++) ASSERT_EQ(stored_colour(x, y), expected[(size_t)y * 37 + x]) << x << "," << y;
}

TEST_F(GifReader, ReductionKeepsEverySecondColumnAndRow) {
    draw_fixture(256);
    const std::vector<uint16_t> drawn = test_support::image_cells();
    files::decode.image_file = save("reduce.gif");
    clear_image();
    // A reduction of 1 halves that direction: column x of the result comes from column 2x of the
    // drawing.
    files::decode.col_reduction = files::decode.row_reduction = 1;
    ASSERT_EQ(files::decode_image(), 0);
    // The half sizes round up, so 61 columns become 31 and 43 rows become 22. The last ones come
    // from column 60 and row 42, still inside the drawing.
    for (int y = 0; y < (image.height + 1) / 2; y++)
        for (int x = 0; x < (image.width + 1) / 2; x++)
            ASSERT_EQ(stored_colour(x, y), drawn[(size_t)(2 * y) * image.width + 2 * x]) << x << "," << y;
}

// Damages one byte at a time in a good file, so each refusal can be put down to that byte alone.
TEST_F(GifReader, RefusesBadHeadersAndCodeSizes) {
    draw_fixture(256);
    std::string good = save("good.gif");
    std::ifstream in(good, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});

    struct Case { const char* name; size_t offset; char value; };
    // The sum is 791: 6 signature and 7 screen descriptor bytes, 256 entries of 3 bytes, then the
    // comma and 9 bytes of image descriptor.
    const size_t code_size_at = 13 + 768 + 10;  // header, table, image descriptor
    // Offset 4 holds the 9 of GIF89a and offset 0 the G. The code sizes 1 and 10 lie on either
    // side of the 8 that a 256-colour file uses.
    const Case cases[] = {{"not8digit.gif", 4, 'x'}, {"nogif.gif", 0, 'J'}, {"size1.gif", code_size_at, 1},
                          {"size10.gif", code_size_at, 10}};
    for (const Case& c : cases) {
        std::string damaged = bytes;
        damaged[c.offset] = c.value;
        std::ofstream(dir + "/" + c.name, std::ios::binary) << damaged;
        files::decode.image_file = dir + "/" + c.name;
        EXPECT_EQ(files::decode_image(), -1) << c.name;
    }
    // decode_image reports just -1, so the LZW decoder is called directly, with the file placed at
    // the code size byte, to see its own code of -20.
    FILE* f = std::fopen((dir + "/size1.gif").c_str(), "rb");
    ASSERT_NE(f, nullptr);
    std::fseek(f, (long)code_size_at, SEEK_SET);
    EXPECT_EQ(files::decode_lzw(f, image.width), -20);
    std::fclose(f);

    // Turns GIF89a into GIF87a and leaves the rest alone, so the older signature must be accepted
    // too.
    std::string header87 = bytes;
    header87[4] = '7';
    std::ofstream(dir + "/87a.gif", std::ios::binary) << header87;
    files::decode.image_file = dir + "/87a";  // without extension ".gif" is tried
    EXPECT_EQ(files::decode_image(), 0);
}

}  // namespace
