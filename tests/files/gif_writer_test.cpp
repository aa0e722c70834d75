// The GIF writer: images decoded back by an independent decoder, the header bytes, the
// name rule, and saving (next free name, replacing through the temporary file, interruptions
// and write errors, automatic-save series).
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/events.h"
#include "engine/geometry.h"
#include "engine/image.h"
#include "engine/palette.h"
#include "engine/settings.h"
#include "engine/file_names.h"
#include "files/gif_writer.h"
#include "tests/support/test_engine.h"

namespace {

using namespace engine;
namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// What the front end was asked to show.
struct Shown {
    // The front end calls plain static functions, so what they record lives in static members.
    // These outlast a test, which is why install clears them.
    static inline std::vector<std::string> stops, temporaries;
    static inline int answer = 0;   // the answer to every stop message
    static inline int beeps = 0;
    // Runs while the question is still open, before the answer goes back, so a test can look at
    // the files on disk at that moment.
    static inline void (*on_stop)() = nullptr;
    static int show_stop(int, const char* text) {
        stops.push_back(text);
        if (on_stop) on_stop();
        return answer;
    }
    static void show_temporary(const char* text) { temporaries.push_back(text); }
    static void beep() { beeps++; }
    // Starts from the console front end and replaces just the three hooks watched here. Calling it
    // again within a test begins a fresh record, as the tests that loop over cases do.
    static void install() {
        stops.clear(), temporaries.clear(), answer = 0, beeps = 0, on_stop = nullptr;
        FrontEnd hooks = test_support::console_front_end();
        hooks.message_box = show_stop;
        hooks.temporary_message = show_temporary;
        hooks.beep = beep;
        install_front_end(hooks);
    }
};

// "F" marks, so that a flipped, mirrored or transposed image cannot pass.
bool in_f(int x, int y) {
    // Stem in columns 10 to 14 and rows 8 to 44, top bar to column 40, middle bar to column 32. An
    // image must be at least 41x45 to hold the whole mark.
    return (x >= 10 && x < 15 && y >= 8 && y < 45) || (y >= 8 && y < 13 && x >= 10 && x < 41) ||
           (y >= 24 && y < 29 && x >= 10 && x < 33);
}

// Colour count and mask are set before drawing, and the mark alone is colour 1.
void make_two_colour_image() {
    allocate_image(61, 53);
    image.colours = 2;
    image.colour_mask = 1;
    for (int y = 0; y < image.height; y++)
        for (int x = 0; x < image.width; x++) put_pixel(x, y, in_f(x, y) ? 1 : 0);
}

// A gradient over the top half and noise below: the noise leaves few repeated strings, so
// the code table fills several times.
void make_full_colour_image(int width = 203, int height = 157) {
    allocate_image(width, height);
    image.colours = 256;
    image.colour_mask = 255;
    // A fixed seed gives the same noise on each run, so the file's size and block count repeat.
    // The write error test depends on this when it measures a whole file first.
    uint32_t seed = 12345;
    for (int y = 0; y < image.height; y++)
        for (int x = 0; x < image.width; x++) {
            // Unsigned arithmetic wraps at 32 bits, which this generator relies on.
            seed = seed * 1103515245u + 12345u;
            // The noise is taken from bits 16 to 23, because the low bits of such a generator
            // repeat after short periods.
            int c = y < image.height / 2 ? (x * 3 + y) & 255 : (int)(seed >> 16) & 255;
            put_pixel(x, y, in_f(x, y) ? 255 : c);
        }
}

// Components stay within the six-bit range 0..63. Red repeats after 64 entries, but blue has then
// dropped by 16, so no two entries share a colour and a swapped entry shows.
void set_test_palette() {
    for (int i = 0; i < 256; i++) {
        palette.dac[i][0] = (uint8_t)(i % 64);
        palette.dac[i][1] = (uint8_t)((i * 7) % 64);
        palette.dac[i][2] = (uint8_t)(63 - i / 4);
    }
}

// A file that cannot be opened gives an empty result, the same as an empty file; callers that must
// tell them apart check for existence.
Bytes read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write_file(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::string as_text(const Bytes& b) { return std::string(b.begin(), b.end()); }

// Runs the encoder alone, without the saver's naming and temporary file. The file is closed before
// it is read back, since buffered bytes may not have reached it until then.
Bytes encode_to_bytes(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "wb");
    EXPECT_NE(f, nullptr);
    if (!f) return {};
    EXPECT_EQ(files::encode_gif(f), 0);
    std::fclose(f);
    return read_file(path);
}

// Offset of the LZW minimum code size byte.
size_t code_size_offset(const Bytes& gif) {
    // Bit 7 of the packed byte says that a colour table follows, and its low three bits n mean
    // 2^(n+1) entries of three bytes. For 0xD7 that is 3 << 8 = 768, for 0xD0 it is 3 << 1 = 6.
    size_t table = (gif[10] & 0x80) ? 3u << ((gif[10] & 7) + 1) : 0;
    // Adds the 13 header bytes and the 10 of the image descriptor with its comma. This holds as
    // long as the image follows the table directly and has no table of its own; a full palette
    // gives 791.
    return 13 + table + 10;
}

// The image data sub-block sizes, and the offset just past the zero block that ends them.
std::vector<int> data_blocks(const Bytes& gif, size_t* end) {
    // Hops from length byte to length byte, starting after the code size. The bound on the file
    // size ends the walk if the closing zero is not there.
    std::vector<int> sizes;
    size_t at = code_size_offset(gif) + 1;
    while (at < gif.size() && gif[at] != 0) {
        sizes.push_back(gif[at]);
        at += 1 + gif[at];
    }
    *end = at + 1;
    return sizes;
}

// Filled by decode from the tool's text dump: pixels row by row as palette indexes, in the order
// image_pixels uses, so the two vectors compare directly.
struct Decoded {
    int width = 0, height = 0;
    std::vector<int> palette;   // r, g, b per entry
    std::vector<int> pixels;
};

// Decode with the independent decoder; false (and a skip) when it cannot run here.
bool decode(const std::string& gif, Decoded* d) {
    // The interpreter's path is fixed at build time, and an empty one means there is none to run.
    std::string python = TELLORIN_PYTHON;
    if (python.empty()) return false;
    std::string dump = gif + ".txt";
    std::string command = python + " " TELLORIN_TOOLS_DIR "/gif_decode.py '" + gif + "' '" + dump + "'";
    int status = std::system(command.c_str());
    // Exit status 77 is the tool's way of saying it cannot run here, which becomes a skip. Other
    // failures count against the test.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 77) return false;
    EXPECT_EQ(status, 0) << command;
    std::ifstream in(dump);
    // The dump starts with width, height and the number of palette entries, which size the two
    // vectors before they are filled.
    int entries = 0;
    in >> d->width >> d->height >> entries;
    d->palette.resize((size_t)entries * 3);
    for (int& v : d->palette) in >> v;
    d->pixels.resize((size_t)d->width * d->height);
    for (int& v : d->pixels) in >> v;
    // One failed read leaves the stream failed, so this single check covers all the numbers.
    EXPECT_TRUE(in) << "short decoder output";
    return true;
}

// Reads the image through get_pixel, row by row, to match the order of the decoded pixels.
std::vector<int> image_pixels() {
    std::vector<int> p;
    for (int y = 0; y < image.height; y++)
        for (int x = 0; x < image.width; x++) p.push_back(get_pixel(x, y));
    return p;
}

// Spreads six bits over eight by repeating the top two at the bottom, so both ends of the range
// are reached: 63 becomes 255, 32 becomes 130 and 1 becomes 4.
int widened(int v) { return (v << 2) | (v >> 4); }

// Every name in a folder but the given ones: temporary files left behind show up here.
std::vector<std::string> other_files(const std::string& folder, const std::vector<std::string>& known) {
    // Looks at one folder without descending, and subfolders count as names. A caller therefore
    // lists a folder such as sub among the known ones.
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (std::find(known.begin(), known.end(), name) == known.end()) found.push_back(name);
    }
    return found;
}

// Runs a save with the file size limited, so that its writes fail part-way (as on a full disk).
int save_with_size_limit(std::string& name, rlim_t limit) {
    // The old limit is kept so that it can be put back; a limit left in place would make later
    // file writes in this process fail.
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    // Going over the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets the
    // write fail with EFBIG instead, so it must be in place before the limit is lowered.
    auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Lowers just the soft limit. The hard limit stays, and without it an ordinary user could not
    // raise the soft one again.
    small.rlim_cur = limit;
    setrlimit(RLIMIT_FSIZE, &small);
    const int result = files::save_image(name);
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, old_handler);
    return result;
}

// Each test runs in its own temporary directory with the engine at its start-up state.
class GifWriterTest : public ::testing::Test {
protected:
    std::string dir, old_cwd;
    void SetUp() override {
        // The reset comes first, and the values the tests count on are set on top of it.
        test_support::reset_engine();
        geom.final_aspect_ratio = 0.75;
        files::save_series = files::SaveSeries{};
        Shown::install();
        dir = test_support::make_temp_dir();
        ASSERT_FALSE(dir.empty());
        // Tests use bare names such as fract001, and the batch message goes to stopmsg.txt in the
        // current folder. Moving into the temporary folder keeps them there, and the old folder is
        // remembered for TearDown.
        old_cwd = fs::current_path().string();
        fs::current_path(dir);
    }
    // Leaves the folder before removing it, so the process does not sit in a deleted directory.
    // Hooks, pending input flags and the save series are global and go back to their start values
    // for the next test.
    void TearDown() override {
        fs::current_path(old_cwd);
        test_support::remove_tree(dir);
        install_front_end(test_support::console_front_end());
        flags = DeferredFlags{};
        files::save_series = files::SaveSeries{};
    }
};

using GifWriterDecode = GifWriterTest;
using GifWriterHeader = GifWriterTest;
using GifWriterSave = GifWriterTest;

TEST_F(GifWriterDecode, TwoColourImageIsBlackAndWhite) {
    set_test_palette();  // a two-colour file ignores the live colours
    make_two_colour_image();
    encode_to_bytes("two.gif");
    Decoded d;
    if (!decode("two.gif", &d)) GTEST_SKIP() << "no GIF decoder available";
    EXPECT_EQ(d.width, 61);
    EXPECT_EQ(d.height, 53);
    ASSERT_GE(d.palette.size(), 6u);
    // Checks just the first two entries, because a decoder may hand back a longer palette.
    EXPECT_EQ(std::vector<int>(d.palette.begin(), d.palette.begin() + 6), (std::vector<int>{0, 0, 0, 255, 255, 255}));
    EXPECT_EQ(d.pixels, image_pixels());
}

// Checks the sub-block sizes first, which needs no decoder, and then the pixels after the code
// table has been cleared and rebuilt.
TEST_F(GifWriterDecode, FullPaletteImageThroughTableClears) {
    set_test_palette();
    make_full_colour_image();
    Bytes gif = encode_to_bytes("full.gif");
    size_t end = 0;
    std::vector<int> blocks = data_blocks(gif, &end);
    ASSERT_FALSE(blocks.empty());
    // The encoder fills its sub-blocks to 254 bytes, one below the format's limit of 255, and only
    // the last may be shorter.
    for (size_t i = 0; i + 1 < blocks.size(); i++) ASSERT_EQ(blocks[i], 254) << "sub-block " << i;
    // More data than 4096 codes of 12 bits can fill: the table was cleared at least once.
    EXPECT_GT((blocks.size() - 1) * 254, 4096u * 12 / 8);

    Decoded d;
    if (!decode("full.gif", &d)) GTEST_SKIP() << "no GIF decoder available";
    EXPECT_EQ(d.width, 203);
    EXPECT_EQ(d.height, 157);
    ASSERT_EQ(d.palette.size(), 768u);
    // The file holds the widened components, so the live six-bit palette is widened the same way
    // before comparing.
    for (int i = 0; i < 256; i++)
        for (int k = 0; k < 3; k++) ASSERT_EQ(d.palette[i * 3 + k], widened(palette.dac[i][k])) << "entry " << i;
    EXPECT_EQ(d.pixels, image_pixels());
}

// Reads the fixed bytes by position, so it needs no decoder.
TEST_F(GifWriterHeader, ScreenDescriptorAndCodeSize) {
    struct Case {
        int colours, packed, table_entries, code_size;
    };
    // In 0xD7 the top bit announces the table, the next three (5) mean 6 bits per colour and the
    // low three (7) mean 256 entries. Sixteen colours get the full table as well. Two colours need
    // code size 2, the smallest the format allows.
    const Case cases[] = {{2, 0xD0, 2, 2}, {16, 0xD7, 256, 8}, {256, 0xD7, 256, 8}};
    // Top, middle and low values, which widen to 255, 130 and 4. The two-colour case must ignore
    // them.
    palette.dac[0][0] = 63, palette.dac[0][1] = 32, palette.dac[0][2] = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.colours);
        allocate_image(300, 200);
        image.colours = c.colours;
        Bytes gif = encode_to_bytes("h.gif");
        // The image descriptor follows the table: 13 + 6 = 19 for two entries, 13 + 768 = 781 for
        // 256.
        size_t desc = 13 + 3 * (size_t)c.table_entries;
        ASSERT_GT(gif.size(), desc + 11);
        EXPECT_EQ(as_text(Bytes(gif.begin(), gif.begin() + 6)), "GIF89a");
        EXPECT_EQ(gif[6] | gif[7] << 8, 300);
        EXPECT_EQ(gif[8] | gif[9] << 8, 200);
        EXPECT_EQ(gif[10], c.packed);
        EXPECT_EQ(gif[11], 0);
        EXPECT_EQ(gif[desc], ',');
        // Left and top are zero, then width 300 as 44 + 1 * 256 and height 200, low byte first.
        // The last zero means no local table and no interlacing.
        EXPECT_EQ(Bytes(gif.begin() + desc + 1, gif.begin() + desc + 10), (Bytes{0, 0, 0, 0, 44, 1, 200, 0, 0}));
        EXPECT_EQ(gif[desc + 10], c.code_size);
        if (c.colours == 2) {
            EXPECT_EQ(Bytes(gif.begin() + 13, gif.begin() + 19), (Bytes{0, 0, 0, 255, 255, 255}));
        } else {
            EXPECT_EQ(Bytes(gif.begin() + 13, gif.begin() + 16), (Bytes{255, 130, 4}));
        }
    }
}

// The expected bytes follow from height / width / final aspect, times 64, minus 14.5, cut to a
// whole number. For 640x480 at 0.75 that is 1 * 64 - 14.5 = 49.5, so 49. Results out of range are
// held at 1 or 255, because 0 means that no aspect is given, as the 87a case expects.
TEST_F(GifWriterHeader, AspectByte) {
    struct Case {
        int width, height;
        double final_aspect;
        bool gif87a;
        int expected;
    };
    const Case cases[] = {
        {640, 480, 0.75, false, 49},   // square pixels
        {640, 480, 1.0, false, 33},    // 0.75 * 64 - 14.5
        {2048, 50, 0.75, false, 1},    // below the range
        {50, 2048, 0.75, false, 255},  // above it
        {640, 480, 0.0, false, 255},   // no saved aspect ratio
        {640, 480, 0.75, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " " << c.final_aspect << " " << c.gif87a);
        allocate_image(c.width, c.height);
        geom.final_aspect_ratio = c.final_aspect;
        run_opts.gif87a = c.gif87a;
        Bytes gif = encode_to_bytes("a.gif");
        ASSERT_GT(gif.size(), 13u);
        EXPECT_EQ(gif[12], c.expected);
    }
}

TEST_F(GifWriterHeader, Gif87aEndsRightAfterTheImageData) {
    run_opts.gif87a = true;
    make_full_colour_image(60, 50);
    Bytes gif = encode_to_bytes("old.gif");
    // The header, full table, image descriptor and code size alone take 792 bytes, so there is
    // image data to walk over.
    ASSERT_GT(gif.size(), 800u);
    EXPECT_EQ(as_text(Bytes(gif.begin(), gif.begin() + 6)), "GIF87a");
    size_t end = 0;
    data_blocks(gif, &end);
    // The offset past the data's zero block must be that of the last byte, which leaves no room
    // for extension blocks.
    ASSERT_EQ(end + 1, gif.size()) << "bytes between the image data and the trailer";
    EXPECT_EQ(gif[end], ';');
}

TEST_F(GifWriterHeader, WriteErrorIsToldApartFromAnInterruption) {
    make_full_colour_image();
    // This Linux device opens normally but refuses writes with ENOSPC, which stands in for a full
    // disk.
    FILE* f = std::fopen("/dev/full", "wb");
    if (!f) GTEST_SKIP() << "no /dev/full";
    errno = 0;
    EXPECT_EQ(files::encode_gif(f), files::GIF_WRITE_ERROR);
    // The encoder must hand errno on unchanged, because the saver's message gives the reason for
    // the failure.
    EXPECT_EQ(errno, ENOSPC);
    std::fclose(f);
    EXPECT_TRUE(Shown::stops.empty()) << "the saver reports it, naming the file";
}

TEST(GifWriterNames, NextFileName) {
    // Trailing digits count up and keep their leading zeros. When the number grows, it takes over
    // the letter before it, so fract999 becomes frac1000; 999 has no letter and gets longer.
    // Without digits the last character becomes 1. Folder and extension stay as they are, and the
    // 20-digit case rules out counting in a 64-bit integer.
    const std::pair<const char*, const char*> cases[] = {
        {"fract001", "fract002"},
        {"fract009", "fract010"},
        {"fract999", "frac1000"},
        {"fract", "frac1"},
        {"fract000", "fract001"},
        {"img0099", "img0100"},
        {"img0042", "img0043"},
        {"999", "1000"},
        {"pic12.gif", "pic13.gif"},
        {"dir.v2/shot", "dir.v2/sho1"},
        {"run9/fract9.pot", "run9/frac10.pot"},
        {"fract99999999999999999999", "frac100000000000000000000"},
    };
    for (const auto& [before, after] : cases) {
        std::string name = before;
        files::next_file_name(name);
        EXPECT_EQ(name, after) << "from " << before;
    }
}

// With fract001 taken, the save goes to fract002 and moves the caller's name on to fract003, ready
// for the next save. The taken file keeps its contents.
TEST_F(GifWriterSave, ExistingNameGoesToTheNextFreeName) {
    make_two_colour_image();
    write_file("fract001.gif", "old");
    std::string name = "fract001";
    ASSERT_EQ(files::save_image(name), 0);
    EXPECT_EQ(as_text(read_file("fract001.gif")), "old");
    EXPECT_EQ(as_text(read_file("fract002.gif")).substr(0, 6), "GIF89a");
    EXPECT_EQ(name, "fract003");
    EXPECT_EQ(Shown::beeps, 1);
    EXPECT_EQ(Shown::temporaries, (std::vector<std::string>{" File saved as fract002 "}));

    // Asked directly, the search now passes over both 001 and 002.
    std::string other = "fract001";
    EXPECT_EQ(files::free_file_name(other, ".gif"), "fract003.gif");
}

TEST_F(GifWriterSave, OverwriteReplacesThroughTheTemporaryFile) {
    make_two_colour_image();
    fs::create_directory("sub");
    write_file("sub/pic.gif", "old");
    run_opts.overwrite = true;
    // The backslash is accepted as a folder separator and comes back as a slash. The name then
    // moves on to pi1, as pic has no digits.
    std::string name = "sub\\pic";
    ASSERT_EQ(files::save_image(name), 0);
    Bytes gif = read_file("sub/pic.gif");
    ASSERT_GT(gif.size(), 20u);
    EXPECT_EQ(as_text(Bytes(gif.begin(), gif.begin() + 6)), "GIF89a");
    EXPECT_EQ(gif.back(), ';');
    EXPECT_EQ(other_files("sub", {"pic.gif"}), std::vector<std::string>{});
    EXPECT_EQ(name, "sub/pi1");
}

// The folder does not exist, and the save must report that rather than create it. The message
// names the file with its extension and gives the system's reason.
TEST_F(GifWriterSave, CannotCreateSaysWhy) {
    make_two_colour_image();
    std::string name = "missing/fract001";
    EXPECT_EQ(files::save_image(name), -1);
    EXPECT_EQ(Shown::stops,
              (std::vector<std::string>{"Can't create missing/fract001.gif: No such file or directory"}));
    EXPECT_FALSE(fs::exists("missing"));
}

TEST_F(GifWriterSave, CannotWriteExistingFile) {
    if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
    make_two_colour_image();
    write_file("locked.gif", "old");
    // Replacing a file by renaming needs write permission on the folder, not on the file. The test
    // makes sure that a read-only target is refused all the same and no temporary file stays
    // behind.
    fs::permissions("locked.gif", fs::perms::owner_read);
    run_opts.overwrite = true;
    std::string name = "locked";
    EXPECT_EQ(files::save_image(name), -1);
    EXPECT_EQ(Shown::stops, (std::vector<std::string>{"Can't write locked.gif: Permission denied"}));
    EXPECT_EQ(as_text(read_file("locked.gif")), "old");
    EXPECT_EQ(other_files(".", {"locked.gif"}), std::vector<std::string>{});
}

// Where the temporary file was while the question was asked: beside the target, and the
// target not yet touched.
bool tmp_in_sub_when_asked = false;
// Expects exactly one extra name in sub and none in the current folder. The target must be absent
// or still hold its old text, which shows that it is not replaced before the answer.
void note_tmp_location() {
    tmp_in_sub_when_asked = other_files("sub", {"img.gif"}).size() == 1 && other_files(".", {"sub"}).empty() &&
                            (!fs::exists("sub/img.gif") || as_text(read_file("sub/img.gif")) == "old");
}

// Pending input makes the save stop and ask. An answer of -1 cancels and 0 continues, and the
// wording depends on whether an older file is at stake.
TEST_F(GifWriterSave, InterruptedSaveKeepsOrRemovesAsAnswered) {
    struct Case {
        bool existing;
        int answer;
        const char* tail;      // the end of the question
        const char* left;      // what sub/img.gif holds afterwards: "old", "gif" or "" (none)
    };
    const Case cases[] = {
        {false, -1, "delete the file,\ncontinue to keep the partial image.", ""},
        {false, 0, "delete the file,\ncontinue to keep the partial image.", "gif"},
        {true, -1, "retain the original file,\ncontinue to replace original with new partial image.", "old"},
        {true, 0, "retain the original file,\ncontinue to replace original with new partial image.", "gif"},
    };
    make_full_colour_image();
    fs::create_directory("sub");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "existing " << c.existing << " answer " << c.answer);
        Shown::install();
        Shown::answer = c.answer;
        Shown::on_stop = note_tmp_location;
        tmp_in_sub_when_asked = false;
        // An earlier round may have left an image here, so each one starts from its own state.
        fs::remove("sub/img.gif");
        if (c.existing) write_file("sub/img.gif", "old");
        run_opts.overwrite = c.existing;
        flags.command_pending = 1;
        std::string name = "sub/img";

        // The result is -1 even when the partial image is kept, so a caller cannot take it for a
        // complete save.
        EXPECT_EQ(files::save_image(name), -1);
        ASSERT_EQ(Shown::stops.size(), 1u);
        EXPECT_EQ(Shown::stops[0], std::string("Save of sub/img.gif interrupted.\nCancel to ") + c.tail);
        EXPECT_EQ(Shown::temporaries, (std::vector<std::string>{" *interrupted* save "}));
        EXPECT_TRUE(tmp_in_sub_when_asked) << "the temporary file belongs beside the target";
        std::string left = fs::exists("sub/img.gif") ? as_text(read_file("sub/img.gif")) : "";
        // The first three bytes tell the outcomes apart: GIF for an image, old for the original
        // text, and nothing when there is no file.
        EXPECT_EQ(left.substr(0, 3), c.left[0] == 'g' ? "GIF" : c.left);
        if (c.left[0] == 'g') {
            EXPECT_EQ(left.back(), ';');  // a short image, but a whole file
        }
        EXPECT_EQ(other_files("sub", {"img.gif"}), std::vector<std::string>{});
        // The name moves on after an interrupted save too, whatever the answer was: img becomes
        // im1.
        EXPECT_EQ(name, "sub/im1");
    }
}

// Nobody answers questions in a batch run: pending input does not interrupt its save.
TEST_F(GifWriterSave, BatchSaveIsNotInterrupted) {
    make_full_colour_image();
    for (bool existing : {false, true}) {
        SCOPED_TRACE(testing::Message() << "existing " << existing);
        // The first round leaves its image under this name, which would spoil the case without an
        // existing file.
        fs::remove("batch.gif");
        if (existing) write_file("batch.gif", "old");
        run_opts.batch = BATCH_ON;
        run_opts.overwrite = true;
        // The same pending input that interrupts a save in the test above.
        flags.command_pending = 1;
        std::string name = "batch";
        EXPECT_EQ(files::save_image(name), 0);
        EXPECT_EQ(run_opts.batch, BATCH_ON);
        const Bytes gif = read_file("batch.gif");
        ASSERT_GT(gif.size(), 1000u);
        EXPECT_EQ(as_text(Bytes(gif.begin(), gif.begin() + 6)), "GIF89a");
        EXPECT_EQ(gif.back(), ';');
        EXPECT_EQ(flags.command_pending, 1) << "the input stays for after the save";
        EXPECT_EQ(other_files(".", {"batch.gif"}), std::vector<std::string>{});
    }
}

// A write that fails part-way (a full disk) leaves an older file whole and no new one, asks
// nothing, and says what happened.
TEST_F(GifWriterSave, WriteErrorKeepsTheOlderFileAndSaysWhy) {
    struct Case {
        bool existing;
        bool batch;
        bool near_end;  // the writes fail in the last bytes of the file, else in the image data
    };
    const Case cases[] = {{false, false, false}, {true, false, false}, {false, true, false},
                          {true, true, false},   {true, false, true},  {true, true, true}};
    make_full_colour_image();
    // The size of a complete file is measured first, so that the limit can be set close to its
    // end. The file is then removed, or it would turn up among the leftovers.
    size_t whole = 0;
    {
        std::string name = "whole";
        ASSERT_EQ(files::save_image(name), 0);
        whole = read_file("whole.gif").size();
        fs::remove("whole.gif");
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "existing " << c.existing << " batch " << c.batch << " near end " << c.near_end);
        // 2000 bytes lie past the 792 bytes before the image data, so the failure falls within
        // that data. With three bytes less than the whole size, the image data fits and the
        // failure comes at the very end, where a missed check would replace the older file with a
        // cut one.
        const rlim_t limit = c.near_end ? whole - 3 : 2000;
        Shown::install();
        fs::remove("batch.gif");
        // A batch run writes its message here, so an old one must not pass for that of this round.
        fs::remove("stopmsg.txt");
        if (c.existing) write_file("batch.gif", "old");
        run_opts.batch = c.batch ? BATCH_ON : BATCH_OFF;
        run_opts.stopped_mark = false;
        run_opts.overwrite = true;
        std::string name = "batch";
        EXPECT_EQ(save_with_size_limit(name, limit), -1);

        // EFBIG is the error that the size limit produces. The ending tells the user whether an
        // older file is still there.
        const std::string expected = std::string("Error Writing to disk (Disk full?)\nbatch.gif was not saved: ") +
                                     std::strerror(EFBIG) + (c.existing ? "; the older file is kept." : ".");
        if (c.batch) {
            // A batch run shows no message box; it records the failure in its state and writes the
            // text to a file. That file is also written under the size limit, which the short text
            // stays well below.
            EXPECT_EQ(run_opts.batch, BATCH_SAVE_INTERRUPTED);
            EXPECT_EQ(as_text(read_file("stopmsg.txt")), expected + "\n");
        } else {
            EXPECT_EQ(Shown::stops, std::vector<std::string>{expected});
        }
        if (c.existing) {
            EXPECT_EQ(as_text(read_file("batch.gif")), "old");
        } else {
            EXPECT_FALSE(fs::exists("batch.gif"));
        }
        // The temporary file must be gone after each kind of failure.
        EXPECT_EQ(other_files(".", {"batch.gif", "stopmsg.txt"}), std::vector<std::string>{});
    }
}

// The old fixed temporary name is only a name like any other: a symlink or a user's own file
// under it is left alone.
TEST_F(GifWriterSave, FileNamedLikeTheTemporaryFileIsLeftAlone) {
    make_two_colour_image();
    fs::create_directory("sub");
    fs::create_directory("elsewhere");
    write_file("elsewhere/victim", "victim");
    // The link's target is relative to sub, where the link stands. A save that wrote through the
    // link would change the victim file.
    fs::create_symlink("../elsewhere/victim", "sub/morvalen.tmp");
    write_file("morvalen.tmp", "mine");
    run_opts.overwrite = true;
    // The first target has the symlink beside it, the second the user's plain file.
    for (const char* target : {"sub/pic", "pic"}) {
        SCOPED_TRACE(target);
        write_file(std::string(target) + ".gif", "old");
        std::string name = target;
        ASSERT_EQ(files::save_image(name), 0);
        EXPECT_EQ(as_text(read_file(std::string(target) + ".gif")).substr(0, 6), "GIF89a");
    }
    EXPECT_EQ(as_text(read_file("elsewhere/victim")), "victim");
    EXPECT_TRUE(fs::is_symlink("sub/morvalen.tmp"));
    EXPECT_EQ(as_text(read_file("morvalen.tmp")), "mine");
}

// A series picks a free name once and then writes to that same file until the final save, though
// overwriting was not asked for.
TEST_F(GifWriterSave, AutomaticSeriesReusesItsFile) {
    make_two_colour_image();
    write_file("fract001.gif", "old");
    std::string name = "fract001";

    files::save_series.kind = files::SAVE_AUTOMATIC;
    ASSERT_EQ(files::save_image(name), 0);  // the taken name is passed over once
    EXPECT_EQ(name, "fract002");
    EXPECT_TRUE(files::save_series.started);
    // The planted text shows that the next save really replaces the file, since an untouched one
    // would still read first.
    write_file("fract002.gif", "first");
    ASSERT_EQ(files::save_image(name), 0);  // later saves replace the series' file
    EXPECT_EQ(name, "fract002");
    EXPECT_EQ(as_text(read_file("fract002.gif")).substr(0, 6), "GIF89a");

    // The final save replaces the series' file once more, then ends the series and moves the name
    // on, without creating a file under the new name.
    files::save_series.kind = files::SAVE_AUTOMATIC_FINAL;
    write_file("fract002.gif", "second");
    ASSERT_EQ(files::save_image(name), 0);
    EXPECT_EQ(name, "fract003");
    EXPECT_FALSE(files::save_series.started);
    EXPECT_EQ(as_text(read_file("fract002.gif")).substr(0, 6), "GIF89a");
    EXPECT_FALSE(fs::exists("fract003.gif"));
    EXPECT_EQ(as_text(read_file("fract001.gif")), "old");
    EXPECT_EQ(other_files(".", {"fract001.gif", "fract002.gif"}), std::vector<std::string>{});
    // Automatic saves stay silent, unlike the ordinary save that beeps and shows the file's name.
    EXPECT_EQ(Shown::beeps, 0);
    EXPECT_TRUE(Shown::temporaries.empty());
}

}  // namespace
