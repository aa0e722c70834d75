// Memory handles: the lowest free handle first, memory against disk, scratch files in the
// temporary directory, moves by offset in memory and on disk, the bounds checks of the debug
// value 10000, and the end-of-run report.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/debug_values.h"
#include "engine/events.h"
#include "engine/loop_state.h"
#include "engine/settings.h"
#include "engine/memory_handles.h"
#include "tests/support/test_engine.h"

namespace {

using namespace files;

// Filled by record_message through the message_box hook and emptied in SetUp, so a test can index
// the texts from zero. Tests that check several steps clear it again between them.
std::vector<std::string> messages;
int record_message(int, const char* text) {
    messages.push_back(text);
    return 0;
}

// A stat that fails for whatever reason counts as "no such file".
bool file_exists(const std::string& name) {
    struct stat st;
    return stat(name.c_str(), &st) == 0;
}

class MemoryHandles : public ::testing::Test {
protected:
    // Disk handles put their scratch files under run_opts.temp_dir. A new folder for each test
    // keeps the plain names such as handle.001 free, which the file name checks depend on.
    void SetUp() override {
        test_support::reset_engine();
        engine::FrontEnd hooks = test_support::console_front_end();
        hooks.message_box = record_message;
        engine::install_front_end(hooks);
        messages.clear();
        dir = test_support::make_temp_dir();
        engine::run_opts.temp_dir = dir;
        memory_trial_fails = false;
    }
    // Handles go before temp_dir is reset and the folder is removed, so that their scratch files
    // are deleted while both still exist.
    void TearDown() override {
        engine::install_front_end(test_support::console_front_end());
        // Starts at 1 because 0 is the "no handle" answer. Releasing a slot that is already free
        // does nothing, so the loop need not know what the test left behind.
        for (int h = 1; h < MAX_HANDLES; h++) memory_release(h);
        memory_trial_fails = false;
        // Also puts back the debugflag that some tests set, which would otherwise send later
        // allocations to disk or add messages.
        engine::run_opts = engine::RunOptions{};
        test_support::remove_tree(dir);
    }
    std::string dir;
};

TEST_F(MemoryHandles, ReuseTheLowestFreeHandle) {
    // The declarators are initialised from left to right, so the three calls run in the order a,
    // b, c.
    const int a = memory_alloc(100, 1, HANDLE_MEMORY), b = memory_alloc(100, 1, HANDLE_MEMORY),
              c = memory_alloc(100, 1, HANDLE_MEMORY);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(c, 3);
    memory_release(b);
    EXPECT_EQ(handles_in_use(), 2);
    // Handles 1 and 3 are still held, so the gap at 2 is filled before 4 is used.
    EXPECT_EQ(memory_alloc(10, 4, HANDLE_MEMORY), 2);
    memory_release(2);
    memory_release(2);  // a free slot is not touched again
    EXPECT_EQ(handles_in_use(), 2);
}

TEST_F(MemoryHandles, LargeRequestsAndFailedTrialsGoToDisk) {
    // 65534 bytes is the largest request that stays in memory; one byte more goes to disk.
    const int small = memory_alloc(65534, 1, HANDLE_MEMORY);
    EXPECT_EQ(handle_kind(small), HANDLE_MEMORY);
    const int large = memory_alloc(65535, 1, HANDLE_MEMORY);
    EXPECT_EQ(handle_kind(large), HANDLE_DISK);
    // The small handle still holds 1, so this one is 2 and its file is handle.002.
    EXPECT_EQ(handle_file_name(large), dir + "/handle.00" + std::to_string(large));
    EXPECT_TRUE(file_exists(handle_file_name(large)));
    memory_release(large);
    EXPECT_FALSE(file_exists(handle_file_name(large)));  // the scratch file goes with the handle

    // Each cause is tried alone: the failed trial first, then, with that switched off, the debug
    // value. Sixteen bytes would otherwise stay in memory.
    memory_trial_fails = true;
    EXPECT_EQ(handle_kind(memory_alloc(16, 1, HANDLE_MEMORY)), HANDLE_DISK);
    memory_trial_fails = false;
    engine::run_opts.debugflag = engine::DEBUG_FORCE_DISK;
    EXPECT_EQ(handle_kind(memory_alloc(16, 1, HANDLE_MEMORY)), HANDLE_DISK);
    // A size of zero or less gets no handle, even while the debug value forces disk.
    EXPECT_EQ(memory_alloc(0, 5, HANDLE_MEMORY), 0);
    EXPECT_EQ(memory_alloc(-3, 5, HANDLE_MEMORY), 0);
}

TEST_F(MemoryHandles, MovesRoundTripInMemoryAndOnDisk) {
    for (int kind_debug : {0, (int)engine::DEBUG_FORCE_DISK}) {
        engine::run_opts.debugflag = kind_debug;
        const int h = memory_alloc(1000, 7, HANDLE_MEMORY);  // several 2048-byte pieces on disk
        ASSERT_NE(h, 0);
        std::vector<unsigned char> data(5000), back(5000);
        // The cast keeps the low byte, giving 3, 10, 17 and so on, so neighbouring bytes differ
        // and a shift by one shows up.
        for (size_t i = 0; i < data.size(); i++) data[i] = (unsigned char)(i * 7 + 3);
        // Offsets count in units of the size: 2 * 1000 = 2000. On disk the move starts 48 bytes
        // before the end of the first 2048-byte piece and ends in the fourth, so it crosses three
        // piece borders.
        EXPECT_EQ(move_to_memory(data.data(), 1000, 5, 2, h), 1);  // bytes 2000..6999
        EXPECT_EQ(move_from_memory(back.data(), 1000, 5, 2, h), 1);
        EXPECT_EQ(back, data);
        EXPECT_EQ(set_memory(0xAB, 10, 3, 200, h), 1);              // bytes 2000..2029
        // Reads bytes 1990 to 2029. The first ten were never written and must read as 0, so this
        // also checks that a new store starts zeroed and that set_memory did not begin too early.
        EXPECT_EQ(move_from_memory(back.data(), 1, 40, 1990, h), 1);
        for (int i = 0; i < 40; i++) EXPECT_EQ(back[i], i < 10 ? 0 : 0xAB) << i;
        // Beyond the handle: refused, nothing written.
        EXPECT_EQ(move_to_memory(data.data(), 1000, 2, 6, h), 0);
        memory_release(h);
        EXPECT_EQ(move_from_memory(back.data(), 1, 1, 0, h), 0);  // a free handle
    }
}

TEST_F(MemoryHandles, BoundsChecksOfTheDebugValue) {
    engine::run_opts.debugflag = engine::DEBUG_CHECK_BOUNDS;
    const int h = memory_alloc(100, 1, HANDLE_MEMORY);
    struct Case { long start, length; const char* message; };
    // 90 + 20 = 110 runs past the 100 bytes. The other two are refused for their length or start
    // alone.
    const Case cases[] = {{90, 20, "Memory reference out of bounds."},
                          {0, 0, "Zero or negative length."},
                          {-5, 4, "Negative offset."}};
    for (const Case& c : cases) {
        messages.clear();
        EXPECT_TRUE(check_bounds(c.start, c.length, h));
        // check_bounds answers true for a refused range and reports twice: the reason first, then
        // the handle concerned.
        ASSERT_GE(messages.size(), 2u);
        EXPECT_EQ(messages[0], c.message);
        EXPECT_EQ(messages[1], "Handle " + std::to_string(h) + ", type far, size 100");
    }
    messages.clear();
    const int big = memory_alloc(70000, 1, HANDLE_MEMORY);
    // The kind obtained differs from the one asked for.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Asked for far, allocated 70000 bytes of disk, handle = " + std::to_string(big) + ".");
    messages.clear();
    // 65536 bytes fit in the 70000 of this handle, so only the limit on a single move can refuse
    // them.
    EXPECT_TRUE(check_bounds(0, 65536, big));
    EXPECT_EQ(messages[0], "Tried to move > 65,535 bytes.");
    // 10 + 90 = 100 ends exactly at the end of the handle, which is allowed.
    EXPECT_FALSE(check_bounds(10, 90, h));
    unsigned char buffer[200] = {};
    EXPECT_EQ(move_to_memory(buffer, 1, 200, 0, h), 0);
}

// Another run in the same folder (or one killed earlier) has a scratch file by the usual
// name: this run's store goes to a file of its own and leaves that one as it is.
TEST_F(MemoryHandles, AScratchFileAnotherRunHoldsIsLeftAlone) {
    // The name the first handle of this run would take, so the allocation below is sure to meet
    // it.
    const std::string theirs = dir + "/handle.001";
    {
        std::ofstream f(theirs, std::ios::binary);
        f << "another run's pixels";
    }
    const int disk = memory_alloc(70000, 1, HANDLE_DISK);
    ASSERT_EQ(disk, 1);
    ASSERT_EQ(handle_kind(disk), HANDLE_DISK);
    const std::string ours = handle_file_name(disk);
    EXPECT_NE(ours, theirs);
    // rfind with position 0 is a prefix test: the name in use is the usual one followed by a dot
    // and something more.
    EXPECT_EQ(ours.rfind(theirs + ".", 0), 0u) << ours;
    std::vector<unsigned char> bytes(256, 0xA5), back(256, 0);
    ASSERT_EQ(move_to_memory(bytes.data(), 256, 1, 0, disk), 1);
    ASSERT_EQ(move_from_memory(back.data(), 256, 1, 0, disk), 1);
    EXPECT_EQ(back, bytes);
    memory_release(disk);
    EXPECT_FALSE(file_exists(ours));
    std::ifstream f(theirs, std::ios::binary);
    const std::string kept((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    EXPECT_EQ(kept, "another run's pixels");
}

TEST_F(MemoryHandles, AllHandlesInUseFailsWithZero) {
    // Slot 0 is not given out, so there are MAX_HANDLES - 1 handles, numbered upwards from 1.
    for (int i = 1; i < MAX_HANDLES; i++) ASSERT_EQ(memory_alloc(8, 1, HANDLE_MEMORY), i);
    EXPECT_EQ(memory_alloc(8, 1, HANDLE_MEMORY), 0);
}

TEST_F(MemoryHandles, EndOfRunReportsAndReleasesWhatIsLeft) {
    memory_alloc(8, 1, HANDLE_MEMORY);
    const int disk = memory_alloc(70000, 1, HANDLE_MEMORY);
    // The name is fetched now because the handle is gone after end_of_run.
    const std::string scratch = handle_file_name(disk);
    engine::end_of_run();
    EXPECT_EQ(handles_in_use(), 0);
    EXPECT_FALSE(file_exists(scratch));
    // One heading and one line for each handle left. The move of the large request to disk is not
    // reported here, as it is under the bounds-checking debug value.
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0], "Error - not all memory released, I'll get it.");
    EXPECT_EQ(messages[1], "Memory type far still allocated.  Handle = 1.");
    EXPECT_EQ(messages[2], "Memory type disk still allocated.  Handle = 2.");
}

}  // namespace
