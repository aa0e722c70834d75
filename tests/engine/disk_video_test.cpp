// The disk-video store: packing by colour count, unwritten blocks, change marks, range
// checks, write-back with a one-entry cache, run copies, the targa store's file, and a
// randomised run against a plain array with a small cache.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <vector>

#include "engine/events.h"
#include "engine/image.h"
#include "engine/settings.h"
#include "engine/disk_video.h"
#include "engine/memory_handles.h"
#include "tests/support/test_engine.h"

namespace {

using namespace files;

// Drives the disk-backed pixel store through its public calls and compares the results with known
// values, raw packed bytes or block counters. Every test starts from a fresh 50 x 40 engine and a
// new temporary directory, then calls one of the start functions and writes and reads through the
// cache. Raw bytes are read through disk_handle() only after flush_disk(), since a changed block
// may still sit in the cache. The cache size and counters are globals, so SetUp and TearDown put
// them back.
class DiskVideo : public ::testing::Test {
protected:
    void SetUp() override {
        test_support::reset_engine(50, 40);
        dir = test_support::make_temp_dir();
        engine::run_opts.temp_dir = dir;
        disk_counters = DiskCounters{};
    }
    void TearDown() override {
        // The store ends before its directory is deleted. Tests that ended it themselves come
        // through here too, so a second end_disk() has to be accepted.
        end_disk();
        disk_cache_kb = 0;
        engine::run_opts = engine::RunOptions{};
        test_support::remove_tree(dir);
    }
    std::string dir;
};

TEST_F(DiskVideo, PixelsPerByteFollowTheColourCount) {
    // A pixel takes 1, 2, 4 or 8 bits, so 16 colours give 8 / 4 = 2 pixels per byte. With no
    // end_disk() between the rounds, each start has to replace the store before it.
    const int expected[][2] = {{2, 8}, {4, 4}, {16, 2}, {256, 1}};
    for (auto [colours, per_byte] : expected) {
        ASSERT_EQ(start_disk(4096, 4, colours), 0);
        EXPECT_EQ(disk_pixels_per_byte(), per_byte) << colours;
    }
}

// The potential store holds bytes (colours and fractions), not packed colour indices.
TEST_F(DiskVideo, PotentialStoreKeepsWholeBytesWithFewColours) {
    // Packed for 16 colours, a value would keep only its low four bits: the 90 written at x = 49,
    // y = 79 would come back as 10.
    engine::image.colours = 16;
    disk_cache_kb = 4;  // a small cache: the rows go through the packed file
    ASSERT_EQ(start_potential_disk(), 0);
    EXPECT_EQ(disk_pixels_per_byte(), 1);
    for (int y = 0; y < 80; y++)
        for (int x = 0; x < 50; x++) write_disk(x, y, (x * 7 + y * 13) & 0xFF);
    flush_disk();
    for (int y = 0; y < 80; y++)
        for (int x = 0; x < 50; x++) ASSERT_EQ(read_disk(x, y), (x * 7 + y * 13) & 0xFF) << x << "," << y;
}

// Pixel 9 lands in byte 9 / 8 = 1 at bit 7 - 9 % 8 = 6, hence 0x40 in the second byte; pixel 0
// gives 0x80 in the first.
TEST_F(DiskVideo, TwoColoursPutPixelZeroInBitSeven) {
    ASSERT_EQ(start_disk(2048, 16, 2), 0);
    write_disk(0, 0, 1);
    write_disk(9, 0, 1);   // second packed byte, bit 6
    flush_disk();
    unsigned char packed[2] = {};
    ASSERT_EQ(move_from_memory(packed, 1, 2, 0, disk_handle()), 1);
    EXPECT_EQ(packed[0], 0x80);
    EXPECT_EQ(packed[1], 0x40);
}

TEST_F(DiskVideo, SixteenColoursPutTheFirstPixelInTheHighNibble) {
    ASSERT_EQ(start_disk(2048, 4, 16), 0);
    write_disk(0, 0, 0xA);
    write_disk(1, 0, 0x3);
    flush_disk();
    unsigned char packed = 0;
    ASSERT_EQ(move_from_memory(&packed, 1, 1, 0, disk_handle()), 1);
    EXPECT_EQ(packed, 0xA3);
}

TEST_F(DiskVideo, UnwrittenBlocksReadZeroAndOutOfRangeIsIgnored) {
    ASSERT_EQ(start_disk(1000, 30, 256), 0);
    EXPECT_EQ(read_disk(999, 29), 0);
    EXPECT_EQ(read_disk(500, 7), 0);
    write_disk(1000, 0, 9);  // one past the row: would be pixel (0, 1) without the check
    // Row 30 would begin at offset 30000, the first one past the 1000 x 30 pixels; column -1 of
    // row 2 would be offset 1999, the last pixel of row 1.
    write_disk(0, 30, 9);
    write_disk(-1, 2, 9);
    EXPECT_EQ(read_disk(0, 1), 0);
    EXPECT_EQ(read_disk(1000, 0), 0);
    EXPECT_EQ(read_disk(0, 30), 0);
    write_disk(999, 29, 77);
    EXPECT_EQ(read_disk(999, 29), 77);
}

// At one pixel per byte a row of 2048 fills exactly one block, so reading another row pushes the
// current block out of the single entry and forces the decision whether to write it.
TEST_F(DiskVideo, OneEntryCacheWritesBackChangedBlocksOnly) {
    disk_cache_kb = 4;  // one entry
    ASSERT_EQ(start_disk(2048, 8, 256), 0);
    write_disk(5, 0, 0);        // the same value: no change mark
    EXPECT_EQ(read_disk(0, 1), 0);
    EXPECT_EQ(disk_counters.blocks_written, 0);
    write_disk(5, 0, 42);
    EXPECT_EQ(read_disk(0, 1), 0);
    EXPECT_EQ(disk_counters.blocks_written, 1);
    const long reads = disk_counters.blocks_read;
    EXPECT_EQ(read_disk(5, 0), 42);  // read back from the file
    EXPECT_EQ(disk_counters.blocks_read, reads + 1);
    EXPECT_EQ(read_disk(0, 2), 0);   // block 0 unchanged since it was read: not written again
    EXPECT_EQ(disk_counters.blocks_written, 1);
}

TEST_F(DiskVideo, RunCopiesStayWithinOneBlock) {
    ASSERT_EQ(start_queue_disk(1000), 0);  // one row of 8000 bytes
    uint8_t run[16], back[16] = {};
    for (int i = 0; i < 16; i++) run[i] = (uint8_t)(i + 1);
    EXPECT_EQ(copy_to_disk(2040, 16, run), 0);  // 2040 + 16 crosses 2048
    EXPECT_EQ(copy_to_disk(2032, 16, run), 1);
    EXPECT_EQ(copy_from_disk(2040, 16, back), 0);
    EXPECT_EQ(copy_from_disk(2032, 16, back), 1);
    EXPECT_EQ(std::vector<uint8_t>(back, back + 16), std::vector<uint8_t>(run, run + 16));
    EXPECT_EQ(read_disk(2032, 0), 1);
    // 7992 to 8007 lies inside one block (6144 to 8191), so only the store's length of 8000 can
    // refuse this run.
    EXPECT_EQ(copy_to_disk(7992, 16, run), 0);  // beyond the store
}

TEST_F(DiskVideo, TargaStoreKeepsTheHeaderAndWritesBlueGreenRed) {
    const std::string name = dir + "/out.tga";
    std::vector<uint8_t> header(18);
    for (int i = 0; i < 18; i++) header[i] = (uint8_t)(100 + i);
    FILE* f = std::fopen(name.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(header.data(), 1, header.size(), f);
    std::fclose(f);

    ASSERT_EQ(start_targa_disk(name, 18), 0);
    write_disk_rgb(0, 0, 10, 20, 30);
    write_disk_rgb(49, 39, 1, 2, 3);  // the last pixel of a 50 x 40 image
    int r, g, b;
    read_disk_rgb(0, 0, &r, &g, &b);
    EXPECT_EQ(r, 10);
    EXPECT_EQ(g, 20);
    EXPECT_EQ(b, 30);
    end_disk();

    f = std::fopen(name.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    std::vector<uint8_t> bytes(18 + 3 * 50 * 40 + 100);
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
    std::fclose(f);
    ASSERT_GE(bytes.size(), 18u + 3 * 50 * 40);
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 18), header);
    EXPECT_EQ(bytes[18], 30);  // blue, green, red
    EXPECT_EQ(bytes[19], 20);
    EXPECT_EQ(bytes[20], 10);
    // 18 + 3 * 1999 = 6015, the blue byte of the last pixel: rows follow the header top down
    // without padding.
    const size_t last = 18 + 3 * (39 * 50 + 49);
    EXPECT_EQ(bytes[last], 3);
    EXPECT_EQ(bytes[last + 2], 1);
}

TEST_F(DiskVideo, RandomAccessMatchesAPlainArrayWithASmallCache) {
    for (int colours : {256, 16, 4, 2}) {
        disk_cache_kb = 9;  // four entries: constant eviction over 19 blocks
        const long row_size = 1000, rows = 39;
        ASSERT_EQ(start_disk(row_size, rows, colours), 0);
        std::vector<uint8_t> plain((size_t)(row_size * rows), 0);
        std::mt19937 rng((unsigned)colours);
        for (int i = 0; i < 40000; i++) {
            // Mostly nearby rows, as the drawing modes go, with jumps.
            const long row = (rng() % 8 == 0) ? (long)(rng() % rows) : (long)((i / 1100) % rows);
            const long col = (long)(rng() % row_size);
            const size_t at = (size_t)(row * row_size + col);
            switch (rng() % 4) {
                case 0:
                case 1: {
                    const int v = (int)(rng() % colours);
                    write_disk(col, row, v);
                    plain[at] = (uint8_t)v;
                    break;
                }
                case 2:
                    ASSERT_EQ(read_disk(col, row), plain[at]) << colours << " colours, step " << i;
                    break;
                default: {
                    uint8_t run[8];
                    // Rounded down to a multiple of 8, for example 13 to 8. As 2048 and 39000 both
                    // divide by 8, no run crosses a block or passes the end, so the copies must
                    // return 1.
                    const long offset = (long)at & ~7L;
                    if (rng() % 2) {
                        for (uint8_t& b : run) b = (uint8_t)(rng() % colours);
                        ASSERT_EQ(copy_to_disk(offset, 8, run), 1);
                        std::copy(run, run + 8, plain.begin() + offset);
                    } else {
                        ASSERT_EQ(copy_from_disk(offset, 8, run), 1);
                        ASSERT_TRUE(std::equal(run, run + 8, plain.begin() + offset)) << "step " << i;
                    }
                }
            }
        }
        // The final sweep also finds damage to pixels that no random read happened to visit after
        // their last change.
        for (long row = 0; row < rows; row++)
            for (long col = 0; col < row_size; col++)
                ASSERT_EQ(read_disk(col, row), plain[(size_t)(row * row_size + col)]) << col << "," << row;
        end_disk();
    }
}

// Stands in for the event pump and leaves a command pending at the first poll, which interrupts
// the clearing of a new store.
int raise_command() {
    engine::flags.command_pending = 1;
    return 1;
}
int cancel_message(int, const char*) { return -1; }

TEST_F(DiskVideo, InterruptedClearingEndsTheStore) {
    engine::FrontEnd hooks = test_support::console_front_end();
    hooks.pump_one = raise_command;
    hooks.message_box = cancel_message;
    engine::install_front_end(hooks);
    // A stopped start must clean up after itself: besides the result -2, no store stays active and
    // no handle stays allocated.
    EXPECT_EQ(start_disk(2048, 50, 256), -2);
    EXPECT_FALSE(disk_active());
    EXPECT_EQ(handles_in_use(), 0);
    // Hooks and flags are global; a command left pending could interrupt a later test.
    engine::install_front_end(test_support::console_front_end());
    engine::flags = engine::DeferredFlags{};
}

TEST_F(DiskVideo, EndingTheStoreRemovesItsScratchFile) {
    ASSERT_EQ(start_disk(4096, 4, 256), 0);
    const std::string scratch = handle_file_name(disk_handle());
    FILE* f = std::fopen(scratch.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    end_disk();
    EXPECT_EQ(std::fopen(scratch.c_str(), "rb"), nullptr);
    EXPECT_EQ(handles_in_use(), 0);
}

}  // namespace
