// Save As BMP: the file read back by an independent reader (the right way up, the right
// colours, black columns up to a multiple of 4), its headers byte by byte, the chunks as the
// progress reports show them, and a cancelled or failed save that leaves no file.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "engine/image.h"
#include "engine/palette.h"
#include "tests/support/test_engine.h"
#include "tests/win/window_logic_fixture.h"
#include "win/bmp_export.h"
#include "win/packed_bitmap.h"
#include "win/progress_box.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// An "F" in colour 1 on colour 2: a flipped, mirrored or channel-swapped image cannot pass.
bool in_f(int x, int y) {
    return (x >= 10 && x < 15 && y >= 8 && y < 45) || (y >= 8 && y < 13 && x >= 10 && x < 41) ||
           (y >= 24 && y < 29 && x >= 10 && x < 33);
}
constexpr const char* F_COLOUR = "f02814";           // 60, 10, 5 times 4
constexpr const char* BACKGROUND_COLOUR = "1450c8";  // 5, 20, 50 times 4

void draw_f(int width, int height) {
    ASSERT_EQ(engine::allocate_image(width, height), 0);
    const uint8_t f[3] = {60, 10, 5}, back[3] = {5, 20, 50};
    for (int k = 0; k < 3; k++) engine::palette.dac[1][k] = f[k], engine::palette.dac[2][k] = back[k];
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++) engine::put_pixel(x, y, in_f(x, y) ? 1 : 2);
}

Bytes read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

uint32_t u32(const Bytes& b, size_t at) { return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | (uint32_t)b[at + 3] << 24; }
uint32_t u16(const Bytes& b, size_t at) { return b[at] | b[at + 1] << 8; }

// The shares a save showed in the progress box, and how often the box was closed.
std::vector<int> shown_percents;
int closes = 0;

class BmpExport : public win_test::WindowLogic {
protected:
    std::string dir;
    void SetUp() override {
        WindowLogic::SetUp();
        dir = test_support::make_temp_dir();
        ASSERT_FALSE(dir.empty());
        shown_percents.clear();
        closes = 0;
        win::progress_box = win::ProgressBox{};
        win::progress_box_ops.open = nullptr;
        win::progress_box_ops.show_percent = [](int percent) { shown_percents.push_back(percent); };
        win::progress_box_ops.close = [] { closes++; };
    }
    // Save As opens the box before the save step writes the file.
    static void open_box() { win::open_progress_box("Saving:  test.bmp"); }
    void TearDown() override {
        win::progress_box = win::ProgressBox{};
        win::progress_box_ops = win::ProgressBoxOps{};
        test_support::remove_tree(dir);
        WindowLogic::TearDown();
    }
    std::vector<std::string> files_left() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
        return names;
    }
};

// The file as the independent reader sees it: rows from the top, pixels as rrggbb; false
// when the reader cannot run here.
bool read_back(const std::string& bmp, int* width, int* height, std::vector<std::vector<std::string>>* rows) {
    const std::string python = TELLORIN_PYTHON;
    if (python.empty()) return false;
    const std::string dump = bmp + ".txt";
    const std::string command = python + " " TELLORIN_TOOLS_DIR "/bmp_read.py '" + bmp + "' '" + dump + "'";
    const int status = std::system(command.c_str());
    if (WIFEXITED(status) && WEXITSTATUS(status) == 77) return false;
    EXPECT_EQ(status, 0) << command;
    std::ifstream in(dump);
    in >> *width >> *height;
    rows->assign((size_t)*height, std::vector<std::string>((size_t)*width));
    for (auto& row : *rows)
        for (auto& p : row) in >> p;
    EXPECT_TRUE(in) << "short reader output";
    fs::remove(dump);
    return true;
}

TEST_F(BmpExport, AsymmetricImageReadsBackTheRightWayUpWithBlackColumns) {
    // 61 is stored 64 wide (three black columns); 64 needs none.
    for (int width : {61, 64}) {
        SCOPED_TRACE(width);
        draw_f(width, 53);
        const std::string path = dir + "/f.bmp";
        ASSERT_EQ(win::export_bmp(path), 0);
        EXPECT_TRUE(win_test::recorded.messages.empty());
        int w = 0, h = 0;
        std::vector<std::vector<std::string>> rows;
        if (!read_back(path, &w, &h, &rows)) GTEST_SKIP() << "no bitmap reader available";
        ASSERT_EQ(w, (width + 3) / 4 * 4);
        ASSERT_EQ(h, 53);
        int wrong = 0;
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++) {
                const std::string want = x >= width ? "000000" : in_f(x, y) ? F_COLOUR : BACKGROUND_COLOUR;
                if (rows[y][x] != want && wrong++ < 5) ADD_FAILURE() << "pixel " << x << "," << y << " is " << rows[y][x];
            }
        EXPECT_EQ(wrong, 0);
        fs::remove(path);
    }
}

TEST_F(BmpExport, HeadersByteByByte) {
    draw_f(801, 3);  // stored 804 wide
    const std::string path = dir + "/wide.bmp";
    ASSERT_EQ(win::export_bmp(path), 0);
    const Bytes b = read_file(path);
    const uint32_t image_size = 804 * 3 * 3;
    ASSERT_EQ(b.size(), 54 + image_size);
    EXPECT_EQ(b[0], 'B');
    EXPECT_EQ(b[1], 'M');
    EXPECT_EQ(u32(b, 2), 54 + image_size);
    EXPECT_EQ(u32(b, 6), 0u);   // the two reserved words
    EXPECT_EQ(u32(b, 10), 54u);
    EXPECT_EQ(u32(b, 14), 40u);
    EXPECT_EQ(u32(b, 18), 804u);
    EXPECT_EQ(u32(b, 22), 3u);  // positive: rows bottom-up
    EXPECT_EQ(u16(b, 26), 1u);
    EXPECT_EQ(u16(b, 28), 24u);
    EXPECT_EQ(u32(b, 30), 0u);
    EXPECT_EQ(u32(b, 34), image_size);
    for (size_t at = 38; at < 54; at += 4) EXPECT_EQ(u32(b, at), 0u) << at;
    // Row 0 of the data is the image's bottom row; the three columns past 801 are black.
    for (int row = 0; row < 3; row++) {
        const size_t start = 54 + (size_t)row * 804 * 3;
        EXPECT_EQ(b[start], 50 * 4) << "blue first";
        EXPECT_EQ(b[start + 2], 5 * 4);
        for (size_t k = 801 * 3; k < 804 * 3; k++) ASSERT_EQ(b[start + k], 0) << "row " << row << " byte " << k;
    }
}

// A bitmap of up to 10240 bytes is one write with no report in between; a longer one is
// written 10240 bytes at a time with a report after each, and its rest at the end. A packed
// bitmap is a multiple of 12 bytes (rows of 4n pixels of 3 bytes), so the sizes next to
// 10240 are 10236 and 10248; images 4 pixels wide make them.
TEST_F(BmpExport, ChunksOf10240BytesWithAReportAfterEach) {
    // The reports are (total, done) after the headers, after each full chunk and at the end;
    // the box shows them as shares of the file.
    struct Case {
        int height;
        long file_size;
        std::vector<int> percents;
    };
    const Case cases[] = {
        {853, 10290, {0, 100}},           // 10236 bytes of data: one write
        {854, 10302, {0, 99, 100}},       // 10240 + 8: 10294 of 10302 after the first chunk
        {2560, 30774, {0, 33, 66, 100}},  // three chunks: 10294, 20534 of 30774
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        draw_f(4, c.height);
        shown_percents.clear();
        closes = 0;
        open_box();
        const std::string path = dir + "/chunks.bmp";
        ASSERT_EQ(win::export_bmp(path), 0);
        EXPECT_EQ(shown_percents, c.percents);
        EXPECT_EQ(closes, 1) << "the progress box is closed";
        const Bytes b = read_file(path);
        ASSERT_EQ(b.size(), (size_t)c.file_size);
        // Every byte of the data is the packed bitmap's, in order (chunks joined without a gap).
        Bytes packed(win::packed_image_size());
        win::copy_packed_bytes(0, packed.size(), packed.data());
        EXPECT_TRUE(std::equal(packed.begin(), packed.end(), b.begin() + 54));
    }
}

TEST_F(BmpExport, CancelLeavesNoFileAndKeepsAnOlderOne) {
    draw_f(64, 100);  // 19200 bytes: the cancel request is read after the first chunk
    for (bool existing : {false, true}) {
        SCOPED_TRACE(existing);
        closes = 0;
        open_box();
        win::progress_box_cancel();
        win_test::recorded.messages.clear();
        const std::string path = dir + "/cancel.bmp";
        if (existing) std::ofstream(path) << "old";
        EXPECT_EQ(win::export_bmp(path), -1);
        EXPECT_EQ(win_test::recorded.messages, std::vector<std::string>{"File save cancelled."});
        EXPECT_EQ(files_left(), existing ? std::vector<std::string>{"cancel.bmp"} : std::vector<std::string>{});
        if (existing) {
            EXPECT_EQ(read_file(path), (Bytes{'o', 'l', 'd'}));
        }
        EXPECT_GE(closes, 1);
    }
}

// A file that cannot be made, or a write that falls short (the file size limited as on a
// full disk), gives the input/output message and leaves no file.
TEST_F(BmpExport, WriteErrorSaysSoAndLeavesNoFile) {
    draw_f(64, 100);
    const std::string missing = dir + "/no such folder/x.bmp";
    EXPECT_EQ(win::export_bmp(missing), -1);
    EXPECT_EQ(win_test::recorded.messages, std::vector<std::string>{"File I/O error while saving " + missing + "."});

    for (rlim_t limit : {rlim_t(20), rlim_t(12000), rlim_t(19200 + 50)}) {
        SCOPED_TRACE(limit);
        win_test::recorded.messages.clear();
        const std::string path = dir + "/short.bmp";
        rlimit saved{};
        getrlimit(RLIMIT_FSIZE, &saved);
        auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = saved;
        small.rlim_cur = limit;
        setrlimit(RLIMIT_FSIZE, &small);
        const int result = win::export_bmp(path);
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, old_handler);
        EXPECT_EQ(result, -1);
        EXPECT_EQ(win_test::recorded.messages, std::vector<std::string>{"File I/O error while saving " + path + "."});
        EXPECT_EQ(files_left(), std::vector<std::string>{});
    }
}

}  // namespace
