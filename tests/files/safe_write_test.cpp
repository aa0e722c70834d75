// Safe writing: temporary files beside the target with names of their own, the target
// untouched until the commit, a replaced file's permissions kept, and the clearing of open
// temporary files that a signal handler relies on.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/safe_write.h"
#include "tests/support/test_engine.h"

namespace {

namespace fs = std::filesystem;

std::string read_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> names_in(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    return names;
}

class SafeWrite : public ::testing::Test {
protected:
    void SetUp() override { dir = test_support::make_temp_dir(); }
    void TearDown() override { test_support::remove_tree(dir); }
    std::string dir;
};

TEST_F(SafeWrite, TwoWritersOfOneFolderNeverShareATemporaryFile) {
    files::SafeFile a, b;
    ASSERT_EQ(files::safe_open(a, dir + "/a.gif"), 0);
    ASSERT_EQ(files::safe_open(b, dir + "/b.gif"), 0);
    files::SafeFile again;
    ASSERT_EQ(files::safe_open(again, dir + "/a.gif"), 0);
    EXPECT_NE(a.temporary, b.temporary);
    EXPECT_NE(a.temporary, again.temporary);
    for (const auto* f : {&a, &b, &again}) EXPECT_EQ(fs::path(f->temporary).parent_path(), fs::path(dir));
    std::fputs("A", a.stream);
    std::fputs("B", b.stream);
    std::fputs("A2", again.stream);
    EXPECT_FALSE(fs::exists(dir + "/a.gif")) << "the target appears only when complete";
    ASSERT_EQ(files::safe_commit(b), 0);
    ASSERT_EQ(files::safe_commit(a), 0);
    files::safe_abandon(again);
    EXPECT_EQ(read_text(dir + "/a.gif"), "A");
    EXPECT_EQ(read_text(dir + "/b.gif"), "B");
    EXPECT_EQ(names_in(dir).size(), 2u);
}

TEST_F(SafeWrite, ReplacedFileKeepsItsPermissions) {
    const std::string target = dir + "/kept.map";
    std::ofstream(target) << "old";
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    files::SafeFile f;
    ASSERT_EQ(files::safe_open(f, target), 0);
    std::fputs("new", f.stream);
    EXPECT_EQ(read_text(target), "old");
    ASSERT_EQ(files::safe_commit(f), 0);
    EXPECT_EQ(read_text(target), "new");
    struct stat st{};
    ASSERT_EQ(stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(SafeWrite, FailuresLeaveNothing) {
    files::SafeFile f;
    EXPECT_EQ(files::safe_open(f, dir + "/missing/x.gif"), -1);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_EQ(f.stream, nullptr);
    // A commit over a name that is a folder fails, and the temporary file goes.
    fs::create_directory(dir + "/folder");
    std::ofstream(dir + "/folder/inside") << "x";
    ASSERT_EQ(files::safe_open(f, dir + "/folder"), 0);
    std::fputs("data", f.stream);
    EXPECT_EQ(files::safe_commit(f), -1);
    EXPECT_TRUE(fs::is_directory(dir + "/folder"));
    EXPECT_EQ(names_in(dir), std::vector<std::string>{"folder"});
}

// A new file's name taken meanwhile by another writer is not replaced: the finished file waits
// for another name.
TEST_F(SafeWrite, KeepingAnExistingFileLeavesTheTemporaryForAnotherName) {
    files::SafeFile f;
    ASSERT_EQ(files::safe_open(f, dir + "/fract001.gif"), 0);
    std::fputs("mine", f.stream);
    std::ofstream(dir + "/fract001.gif") << "theirs";
    EXPECT_EQ(files::safe_commit(f, true), -1);
    EXPECT_EQ(errno, EEXIST);
    EXPECT_EQ(read_text(dir + "/fract001.gif"), "theirs");
    f.target = dir + "/fract002.gif";
    ASSERT_EQ(files::safe_commit(f, true), 0);
    EXPECT_EQ(read_text(dir + "/fract002.gif"), "mine");
    EXPECT_EQ(names_in(dir).size(), 2u);
}

// What the signal handlers call: the open temporary files go, committed files stay.
TEST_F(SafeWrite, OpenTemporariesAreRemovedOnRequest) {
    files::SafeFile done, open1, open2;
    ASSERT_EQ(files::safe_open(done, dir + "/done.gif"), 0);
    ASSERT_EQ(files::safe_commit(done), 0);
    ASSERT_EQ(files::safe_open(open1, dir + "/one.gif"), 0);
    ASSERT_EQ(files::safe_open(open2, dir + "/two.gif"), 0);
    EXPECT_EQ(names_in(dir).size(), 3u);
    files::remove_open_temporaries();
    EXPECT_EQ(names_in(dir), std::vector<std::string>{"done.gif"});
    files::safe_abandon(open1);
    files::safe_abandon(open2);
}

}  // namespace
