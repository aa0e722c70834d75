// PNG files: our own read by the imaging library with the right pixels, palette and chunks,
// and restored with their record and picture; pictures of another program restore as plain
// images; damaged files are refused.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/image.h"
#include "engine/palette.h"
#include "engine/settings.h"
#include "files/gif_info_reader.h"
#include "files/gif_reader.h"
#include "files/gif_writer.h"
#include "files/png_file.h"
#include "tests/support/file_support.h"
#include "tests/support/test_engine.h"

namespace {

using namespace engine;

// The interpreter, the script and a space for the arguments. The path macros are string literals,
// which the compiler joins with their neighbours; the first is made a std::string so that + works.
const std::string TOOL = std::string(TELLORIN_PYTHON) + " " TELLORIN_TOOLS_DIR "/png_tool.py ";

// Run the tool; false when the imaging library is missing (the test is then skipped).
bool run_tool(const std::string& args) {
    // std::system returns a wait status here, so the exit code has to be taken out of it with the
    // macros.
    const int status = std::system((TOOL + args).c_str());
    if (WIFEXITED(status) && WEXITSTATUS(status) == 77) return false;
    // Any other failure is a fault of the test run and is recorded, but the result is still true:
    // false is kept for skipping.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << args;
    return true;
}

// What the imaging library read from a PNG.
struct Read {
    // The palette has three components for each entry, and the pixels are stored row by row from
    // the top.
    std::string mode;
    int width = 0, height = 0, entries = 0;
    std::vector<int> palette, pixels;
    std::string parameters;
};

bool read_png(const std::string& png, Read* r) {
    // The tool writes its findings next to the picture, in a text file whose order the reading
    // below follows: the sizes, the palette, the pixels and then the parameter text to the end.
    if (!run_tool("read '" + png + "' '" + png + ".txt'")) return false;
    std::ifstream in(png + ".txt");
    in >> r->mode >> r->width >> r->height >> r->entries;
    // The lists take their length from the numbers just read, so those have to come first.
    r->palette.resize((size_t)r->entries * 3);
    for (int& v : r->palette) in >> v;
    r->pixels.resize((size_t)r->width * r->height);
    for (int& v : r->pixels) in >> v;
    // Tested before the rest is read, since a stream stays failed once a number was missing.
    EXPECT_TRUE(in) << "short output of the tool";
    in.get();  // the end of the pixel line
    std::ostringstream rest;
    rest << in.rdbuf();
    r->parameters = rest.str();
    return true;
}

// Widens 6 bits to 8 by repeating the upper bits below, so the ends are met exactly: 0 stays 0, 63
// becomes 252 + 3 = 255, and 32 becomes 130.
int widened(int v) { return (v << 2) | (v >> 4); }

class PngFile : public ::testing::Test {
protected:
    void SetUp() override {
        dir = test_support::make_temp_dir();
        // Both sizes are odd and unequal, which shows up swapped axes and rounding when the
        // picture is halved later.
        test_support::reset_engine(61, 43);
        // The decoder's state is global; a file name or a reduction from another test would
        // otherwise still apply.
        files::decode = files::DecodeState{};
    }
    void TearDown() override { test_support::remove_tree(dir); }

    // An asymmetric picture over many colours, and a palette unlike the default one.
    void draw_fixture(int colours) {
        image.colours = colours;
        // The three components follow different steps: entry 0 is 0, 17, 34 and entry 1 is 3, 21,
        // 39. Components in the wrong order are therefore noticed.
        for (int i = 0; i < 256; i++)
            for (int k = 0; k < 3; k++) palette.dac[i][k] = (uint8_t)((i * (k + 3) + k * 17) % 64);
        for (int y = 0; y < image.height; y++)
            for (int x = 0; x < image.width; x++) {
                // With two colours a pixel is 1 where 7x + 3y is divisible by 5; otherwise the
                // formula spreads the pixels over 0 to 255.
                const int c = colours == 2 ? ((x * 7 + y * 3) % 5 == 0) : (x * 13 + y * y * 7 + (x ^ y)) % 256;
                // An upright bar and a shorter level one meet at the top left. The figure is drawn
                // in the highest colour, and mirroring or turning the picture would move it.
                const bool f = (x >= 5 && x <= 8 && y >= 5 && y <= 35) || (y >= 5 && y <= 8 && x >= 5 && x <= 30);
                put_pixel(x, y, f ? colours - 1 : c);
            }
    }

    // Gives the path of the written file, or an empty string if it could not be opened or the
    // encoder did not finish; the callers must check for that.
    std::string save(const std::string& name) {
        flags = DeferredFlags{};
        const std::string path = dir + "/" + name;
        FILE* f = std::fopen(path.c_str(), "wb");
        if (!f) return "";
        const int result = files::encode_png(f, "Fixture");
        // Closed before the path is handed out, so that the buffered bytes are in the file when it
        // is read.
        std::fclose(f);
        return result == files::GIF_COMPLETE ? path : "";
    }

    std::string dir;
};

TEST_F(PngFile, OwnFilesReadByTheImagingLibrary) {
    for (int colours : {256, 2}) {
        SCOPED_TRACE(colours);
        draw_fixture(colours);
        const std::string png = save("own.png");
        ASSERT_FALSE(png.empty());
        Read r;
        if (!read_png(png, &r)) GTEST_SKIP() << "no interpreter with the imaging library";
        EXPECT_EQ(r.mode, "P");
        EXPECT_EQ(r.width, 61);
        EXPECT_EQ(r.height, 43);
        ASSERT_EQ(r.entries, colours);
        // The palette of a two-colour file is plain black and white, 0 and 255, whatever the
        // engine's palette holds. With 256 colours the 6-bit components are widened.
        for (int i = 0; i < colours; i++)
            for (int k = 0; k < 3; k++)
                ASSERT_EQ(r.palette[(size_t)i * 3 + k], colours == 2 ? 255 * i : widened(palette.dac[i][k])) << i;
        // The engine still holds the picture as drawn, so it serves as the expected side.
        for (int y = 0; y < 43; y++)
            for (int x = 0; x < 61; x++) ASSERT_EQ(r.pixels[(size_t)y * 61 + x], stored_colour(x, y)) << x << "," << y;
        // The entry, named and closed as in a parameter file, with the image's settings.
        EXPECT_EQ(r.parameters.rfind("Fixture", 0), 0u) << r.parameters;
        EXPECT_NE(r.parameters.find("type=mandel"), std::string::npos) << r.parameters;
        EXPECT_NE(r.parameters.find("colors="), std::string::npos) << r.parameters;
        EXPECT_NE(r.parameters.find("  }\n"), std::string::npos) << r.parameters;
        const std::string bytes = test_support::file_text(png);
        // In a PNG the chunk's type is followed directly by its data, and a text chunk's data
        // begin with the keyword; both can be searched for as one string.
        EXPECT_NE(bytes.find("iTXtmorvalen-parameters"), std::string::npos);
        EXPECT_GT(bytes.find("mvIN"), bytes.find("IDAT")) << "the record follows the picture";
    }
}

TEST_F(PngFile, OwnFilesRestoreTheirRecordAndPicture) {
    draw_fixture(256);
    // A value of its own, so that finding 777 in the record shows that it came from the file.
    fractal_opts.maxit = 777;
    const std::string png = save("own.png");
    ASSERT_FALSE(png.empty());
    // The picture and the palette are copied now, because the engine is reset before the file is
    // decoded.
    const std::vector<uint16_t> drawn = test_support::image_cells();
    uint8_t colours[256][3];
    std::memcpy(colours, palette.dac, sizeof colours);

    files::FractalInfo info;
    files::InfoHolders held;
    files::GifFileInfo file;
    ASSERT_EQ(files::find_information(png, info, held, file), 0);
    EXPECT_EQ(std::string(info.info_id), "Fractal");
    EXPECT_EQ(info.iterations, 777);
    EXPECT_EQ(info.xdots, 61);
    EXPECT_EQ(info.ydots, 43);
    EXPECT_EQ(file.width, 61);
    EXPECT_EQ(file.height, 43);
    EXPECT_EQ(file.colours, 256);

    test_support::reset_engine(61, 43);
    // All black, so the comparison at the end can hold only if decoding loads the palette.
    std::memset(palette.dac, 0, sizeof palette.dac);
    files::decode.image_file = png;
    ASSERT_EQ(files::decode_image(), 0);
    EXPECT_EQ(test_support::image_cells(), drawn);
    EXPECT_EQ(std::memcmp(palette.dac, colours, sizeof colours), 0);

    // Reduction keeps every second column and row, as for a GIF.
    test_support::reset_engine(31, 22);
    files::decode = files::DecodeState{};
    files::decode.image_file = png;
    // A reduction of 1 halves the picture. The odd sizes round up, 61 to 31 and 43 to 22, and
    // pixel x, y comes from 2x, 2y of the full one: the last column, 30, from column 60.
    files::decode.col_reduction = files::decode.row_reduction = 1;
    ASSERT_EQ(files::decode_image(), 0);
    for (int y = 0; y < 22; y++)
        for (int x = 0; x < 31; x++) ASSERT_EQ(stored_colour(x, y), drawn[(size_t)(2 * y) * 61 + 2 * x]) << x << "," << y;
}

// A palette picture (8 and 4 bits), a grey and a colour picture (with and without alpha)
// from the imaging library: a made-up record of the picture's size, the pixels as indices
// of the file's palette or of one made for it.
TEST_F(PngFile, PicturesOfOtherProgramsRestoreAsPlainImages) {
    struct Case {
        const char* kind;
        int colours;  // what the record says
    };
    const Case cases[] = {{"palette", 256}, {"palette4", 16}, {"grey", 256}, {"rgb", 256}, {"rgba", 256}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const std::string png = dir + "/" + c.kind + ".png";
        // The tool leaves the samples it used in a text file beside the picture, and the expected
        // values are built from those.
        if (!run_tool(std::string("make ") + c.kind + " '" + png + "'")) GTEST_SKIP() << "no imaging library";
        std::ifstream in(png + ".txt");
        std::vector<int> expected_palette;  // 6-bit components
        const std::string kind = c.kind;
        if (kind.rfind("palette", 0) == 0) {
            int count = 0;
            in >> count;
            expected_palette.resize((size_t)count * 3);
            // Read and shifted in one step: the file has 8-bit components and the engine 6-bit
            // ones, so 255 becomes 63.
            for (int& v : expected_palette) in >> v, v >>= 2;
        } else {
            // Grey levels lose two bits. For colour the index is split into 3 bits of red, 3 of
            // green and 2 of blue, each stretched to 63: index 182 is 5, 5, 2 and gives 45, 45,
            // 42.
            for (int i = 0; i < 256; i++)
                for (int k = 0; k < 3; k++)
                    expected_palette.push_back(kind == "grey" ? i >> 2
                                               : k == 0       ? ((i >> 5) & 7) * 63 / 7
                                               : k == 1       ? ((i >> 2) & 7) * 63 / 7
                                                              : (i & 3) * 63 / 3);
        }
        std::vector<int> expected;
        for (int i = 0; i < 37 * 23; i++) {
            int v = 0, g = 0, b = 0;
            in >> v;
            if (kind == "rgb" || kind == "rgba") {
                in >> g >> b;
                // Packs a colour into that index: 200, 100, 50 gives 192 + 12 + 0 = 204. A picture
                // with alpha has three numbers for each sample as well, so alpha plays no part in
                // what is expected.
                v = (v & 0xE0) | ((g >> 3) & 0x1C) | (b >> 6);
            }
            expected.push_back(v);
        }
        ASSERT_TRUE(in) << "short samples";

        files::FractalInfo info;
        files::InfoHolders held;
        files::GifFileInfo file;
        ASSERT_EQ(files::find_information(png, info, held, file), 0);
        // This name marks a record made up for the picture; a file of our own has "Fractal" here.
        EXPECT_EQ(std::string(info.info_id), "GIFFILE");
        EXPECT_EQ(info.fractal_type, 7);
        EXPECT_EQ(info.xdots, 37);
        EXPECT_EQ(info.ydots, 23);
        EXPECT_EQ(info.colors, c.colours);
        EXPECT_FALSE(held.resume_found);

        test_support::reset_engine(37, 23);
        files::decode = files::DecodeState{};
        files::decode.image_file = png;
        ASSERT_EQ(files::decode_image(), 0);
        for (int y = 0; y < 23; y++)
            for (int x = 0; x < 37; x++) ASSERT_EQ(stored_colour(x, y), expected[(size_t)y * 37 + x]) << x << "," << y;
        // Only the entries the expected palette lists are compared; a 4-bit picture says nothing
        // about the rest of the engine's palette.
        for (size_t i = 0; i < expected_palette.size(); i++)
            ASSERT_EQ(palette.dac[i / 3][i % 3], expected_palette[i]) << "entry " << i / 3;
    }
}

// Cut short, a changed byte in the picture, a broken header, the signature alone: neither
// the record nor the picture is taken.
TEST_F(PngFile, DamagedFilesAreRefused) {
    draw_fixture(256);
    const std::string png = save("own.png");
    ASSERT_FALSE(png.empty());
    const std::string bytes = test_support::file_text(png);
    const size_t idat = bytes.find("IDAT");
    ASSERT_NE(idat, std::string::npos);
    std::string flipped = bytes;
    // Four bytes of type come first, so this is byte 16 of the picture data. The exclusive or with
    // a value other than zero is sure to change it, and the chunk's checksum no longer fits.
    flipped[idat + 20] = (char)(flipped[idat + 20] ^ 0x5A);
    std::string header = bytes;
    // The signature takes 8 bytes, the length and the type 4 each, so the width starts at 16 with
    // its highest byte first. Its last byte turns 61 into 60, which the header's checksum
    // contradicts.
    header[16 + 3] = (char)(header[16 + 3] ^ 1);  // the width in the image header
    const struct {
        const char* name;
        std::string content;
    } cases[] = {
        {"short.png", bytes.substr(0, idat + 40)},
        {"flipped.png", flipped},
        {"header.png", header},
        {"signature.png", bytes.substr(0, 8)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir + "/" + c.name;
        test_support::put_file(path, c.content);
        files::FractalInfo info;
        files::InfoHolders held;
        files::GifFileInfo file;
        // The record is refused even where the damage lies only in the picture, so a caller cannot
        // start from settings whose picture then fails to load.
        EXPECT_EQ(files::find_information(path, info, held, file), -1);
        files::decode.image_file = path;
        EXPECT_EQ(files::decode_image(), -1);
    }
}

}  // namespace
