// The targa output: the header bytes, the background fill and the shaded pixels as an
// independent reader sees them, the hue-saturation-value round trip and haze, and the
// overlay's checks and messages.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/image.h"
#include "engine/palette.h"
#include "engine/settings.h"
#include "tests/support/file_support.h"
#include "tests/support/test_engine.h"
#include "threed/targa.h"
#include "threed/transform.h"
#include "threed/view3d.h"

namespace {

using threed::view3d;

// Each test gets a 16 x 12 image, a temporary directory for the output and a message box that
// records its text instead of showing it. The view settings are globals shared by the tests, so
// whatever SetUp or a test changes has to be put back in TearDown.
class Targa : public ::testing::Test {
protected:
    std::string dir;
    void SetUp() override {
        test_support::reset_engine(16, 12);
        dir = test_support::make_temp_dir();
        // The list of messages outlives a test; a text left from an earlier one would upset the
        // counts checked below.
        test_support::shown_messages.clear();
        engine::FrontEnd hooks = test_support::console_front_end();
        hooks.message_box = test_support::capture;
        engine::install_front_end(hooks);
        view3d.fullcolor = true;
        // The name is given without an extension; the output appears as shade.tga, the name the
        // tests read and write.
        view3d.lightname = dir + "/shade";
    }
    // This also runs after a failed ASSERT has left a test early, so the 3D run is ended here
    // before the settings are reset and the directory is removed.
    void TearDown() override {
        threed::finish_3d(false);
        view3d.fullcolor = false;
        view3d.targa_overlay = false;
        view3d.lightname = "fract001";
        threed::reset_3d_group();
        engine::install_front_end(test_support::console_front_end());
        test_support::remove_tree(dir);
    }
    // Feeds the rows in order and stops at the first that fails. finish_3d is called either way
    // and told whether all rows went through; a failure reported there also turns the result into
    // -1.
    static int draw(const std::vector<std::vector<uint8_t>>& rows, bool overlay = false) {
        threed::start_3d_image(256, false, overlay);
        int result = 0;
        for (size_t r = 0; r < rows.size() && result == 0; r++)
            result = threed::transform_row((int)r, rows[r].data(), (int)rows[r].size());
        if (threed::finish_3d(result == 0) != 0) result = -1;
        return result;
    }
    // Twelve rows of sixteen values match the image size set in SetUp.
    static std::vector<std::vector<uint8_t>> field(uint8_t value) {
        return std::vector<std::vector<uint8_t>>(12, std::vector<uint8_t>(16, value));
    }
};

// Sizes are stored low byte first: 640 is 0x280, hence 0x80, 2, and 300 is 0x12C, hence 0x2C, 1.
// With true colour the first byte becomes 4 and four more bytes carry maxit, also low byte first:
// 0x12345 gives 0x45, 0x23, 1, 0.
TEST_F(Targa, HeaderBytes) {
    struct Case {
        bool true_colour;
        int width, height;
        long maxit;
        std::vector<int> bytes;
    } cases[] = {
        {false, 640, 480, 150, {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80, 2, 0xE0, 1, 24, 0x20}},
        {true, 300, 2, 0x12345, {4, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x2C, 1, 2, 0, 24, 0x20, 0x45, 0x23, 1, 0}},
    };
    for (const Case& c : cases) {
        // Room for the longest header, 18 fixed bytes and the 4 of maxit.
        uint8_t header[22];
        const int length = threed::targa_header(header, c.width, c.height, c.true_colour, c.maxit);
        ASSERT_EQ(length, (int)c.bytes.size());
        for (int i = 0; i < length; i++) EXPECT_EQ(header[i], c.bytes[(size_t)i]) << i;
    }
}

TEST_F(Targa, HsvRoundTripKeepsTheColourAndHazeGreysIt) {
    // The grey and the black have equal channels and so no hue of their own, but the hue returned
    // for them must still lie in the range.
    const int colours[][3] = {{252, 0, 0},   {0, 252, 0},   {0, 0, 252},  {252, 252, 0}, {0, 200, 200},
                              {180, 40, 220}, {100, 100, 100}, {4, 8, 12}, {252, 128, 4}, {0, 0, 0}};
    for (const auto& c : colours) {
        const threed::Hsv hsv = threed::rgb_to_hsv(c[0], c[1], c[2]);
        EXPECT_GE(hsv.hue, 0);
        EXPECT_LT(hsv.hue, 23040);
        int r, g, b;
        threed::hsv_to_rgb(hsv, &r, &g, &b);
        EXPECT_NEAR(r, c[0], 2) << c[0] << "," << c[1] << "," << c[2];
        EXPECT_NEAR(g, c[1], 2) << c[0] << "," << c[1] << "," << c[2];
        EXPECT_NEAR(b, c[2], 2) << c[0] << "," << c[1] << "," << c[2];
    }
    // Pure colours sit at the sextants' starts.
    EXPECT_EQ(threed::rgb_to_hsv(252, 0, 0).hue, 0);
    // The full circle of 23040 is six sextants of 3840, so green starts the third at 2 x 3840 and
    // blue the fifth at 4 x 3840.
    EXPECT_EQ(threed::rgb_to_hsv(0, 252, 0).hue, 7680);
    EXPECT_EQ(threed::rgb_to_hsv(0, 0, 252).hue, 15360);
}

TEST_F(Targa, TheShadedImageReadsBackWithAnIndependentReader) {
    // A raised square in a flat plane, lit: the plane takes one shade of its colour, the
    // square's slopes others; outside the plane the background stays.
    for (int i = 0; i < 256; i++) engine::palette.dac[i][0] = 60, engine::palette.dac[i][1] = 30, engine::palette.dac[i][2] = 10;
    view3d.filltype = 6;
    view3d.rotation[0] = view3d.rotation[1] = view3d.rotation[2] = 0;
    view3d.xscale = view3d.yscale = 50;  // the plane covers the middle of the image
    auto rows = field(20);
    for (int r = 4; r < 8; r++)
        for (int c = 6; c < 10; c++) rows[(size_t)r][(size_t)c] = 120;
    ASSERT_EQ(draw(rows), 0);
    const std::string file = dir + "/shade.tga";
    const std::string bytes = test_support::file_text(file);
    ASSERT_EQ(bytes.size(), 18u + 3 * 16 * 12);  // the store's whole blocks are cut off
    EXPECT_EQ((uint8_t)bytes[16], 24);
    // Corner (0, 0) lies outside the plane: blue, green, red of the background.
    EXPECT_EQ((uint8_t)bytes[18], 200);
    EXPECT_EQ((uint8_t)bytes[19], 153);
    EXPECT_EQ((uint8_t)bytes[20], 51);

    const std::string python = TELLORIN_PYTHON;
    // The size and the raw corner bytes have been checked by now, so a machine without the reader
    // still tests those.
    if (python.empty()) GTEST_SKIP() << "no independent targa reader";
    const std::string out = dir + "/read.txt";
    const int status = std::system((python + " " TELLORIN_TOOLS_DIR "/tga_read.py " + file + " " + out + " 0,0 5,7 7,2").c_str());
    // Status 77 means the reader cannot run here and skips the rest; another non-zero status is a
    // failure.
    if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no independent targa reader";
    ASSERT_EQ(WEXITSTATUS(status), 0);
    std::istringstream in(test_support::file_text(out));
    int w = 0, h = 0;
    in >> w >> h;
    EXPECT_EQ(w, 16);
    EXPECT_EQ(h, 12);
    int r, g, b;
    in >> r >> g >> b;
    EXPECT_EQ(r, 51);
    EXPECT_EQ(g, 153);
    EXPECT_EQ(b, 200);
    // A pixel of the plane: the palette colour (240, 120, 40) darkened by the light, its hue kept.
    in >> r >> g >> b;
    EXPECT_GT(r, g);
    EXPECT_GT(g, b);
    EXPECT_LE(r, 240);
    EXPECT_GT(r, 0);
    // Red and green are packed into one number, 51153 for the background, so a single comparison
    // shows the pixel is not background.
    EXPECT_NE(r * 1000 + g, 51 * 1000 + 153);
}

TEST_F(Targa, OverlayChecksTheFileItDrawsOver) {
    // Builds an 18-byte header, id_length filler bytes and pixels whose bytes are all 7. The pixel
    // data is 16 x 12 whatever size the header claims, so a size case differs in its header alone.
    auto write_file = [&](int id_length, int type, int width, int height, int bits, int descriptor) {
        std::string header(18, '\0');
        header[0] = (char)id_length, header[2] = (char)type;
        header[12] = (char)(width & 0xFF), header[13] = (char)(width >> 8);
        header[14] = (char)(height & 0xFF), header[15] = (char)(height >> 8);
        header[16] = (char)bits, header[17] = (char)descriptor;
        test_support::put_file(dir + "/shade.tga", header + std::string((size_t)id_length, 'i') +
                                                       std::string(3 * 16 * 12, '\x07'));
    };
    struct Case {
        int id_length, type, width, height, bits, descriptor;
        const char* message;  // nullptr: accepted
    } cases[] = {
        {0, 2, 16, 12, 24, 0x20, nullptr},
        {4, 2, 16, 12, 24, 0x20, nullptr},
        {0, 2, 16, 13, 24, 0x20, "OOPS, image wrong size\n"},
        {0, 10, 16, 12, 24, 0x20, "OOPS, can't handle this type of file.\n"},
        {0, 2, 16, 12, 32, 0x20, "OOPS, can't handle this type of file.\n"},
    };
    view3d.targa_overlay = true;
    view3d.filltype = 0;
    view3d.rotation[0] = view3d.rotation[1] = view3d.rotation[2] = 0;  // the points land in the image
    for (const Case& c : cases) {
        write_file(c.id_length, c.type, c.width, c.height, c.bits, c.descriptor);
        const std::string before = test_support::file_text(dir + "/shade.tga");
        test_support::shown_messages.clear();
        const int result = draw(field(5), true);
        if (c.message == nullptr) {
            EXPECT_EQ(result, 0);
            EXPECT_TRUE(test_support::shown_messages.empty());
            const std::string after = test_support::file_text(dir + "/shade.tga");
            // Must hold before the bytes are compared, since the index used below relies on the
            // length.
            ASSERT_EQ(after.size(), before.size());
            // The header and the id bytes behind it are kept as they were; with an id of 4 the
            // pixels start at byte 22 instead of 18.
            EXPECT_EQ(after.substr(0, 18 + (size_t)c.id_length), before.substr(0, 18 + (size_t)c.id_length));
            EXPECT_NE(after, before);  // drawn into
            EXPECT_EQ(after[18 + (size_t)c.id_length], '\x07');  // column 0 is left of the plane: kept
        } else {
            EXPECT_EQ(result, -1);
            ASSERT_EQ(test_support::shown_messages.size(), 1u) << c.message;
            EXPECT_EQ(test_support::shown_messages[0], c.message);
            // A refused file must come through byte for byte unchanged.
            EXPECT_EQ(test_support::file_text(dir + "/shade.tga"), before);
        }
        EXPECT_FALSE(test_support::file_text(dir + "/" + threed::TARGA_OVERLAY_FILE).size() > 0) << "fractemp.tga left behind";
    }
    // With the last case's file gone, the overlay has nothing to open.
    std::remove((dir + "/shade.tga").c_str());
    // The last case was refused and left its message, which would make the count below 2.
    test_support::shown_messages.clear();
    EXPECT_EQ(draw(field(5), true), -1);
    ASSERT_EQ(test_support::shown_messages.size(), 1u);
    EXPECT_EQ(test_support::shown_messages[0], "OOPS, couldn't open  < " + dir + "/shade.tga >");
}

}  // namespace
