// Tests of the profile-string layer: reading and writing single values in INI text (tables of
// cases), and the file replacement: links, permissions, and writes that fail leaving the old
// file as it was.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/file_support.h"
#include "tests/support/test_engine.h"
#include "win/profile.h"

namespace {

namespace fs = std::filesystem;
using test_support::file_text;
using test_support::put_file;
using namespace win;

// Checks the INI code at two levels: text functions run over tables of literal inputs, and file
// functions run in a fresh temporary folder per test. Both text tables look in section T, and each
// written text goes back through the reader, so the two functions are held to the same idea of
// where a key lies. The file tests judge a write by its return value, the bytes left on disk and,
// in several of them, the folder's listing. That listing is sorted here because directory order is
// unspecified, and a leftover temporary file shows up in it as a second name.
std::vector<std::string> folder_entries(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// ---- Reading ------------------------------------------------------------------------------

struct ReadCase {
    // Goes into the failure trace, since the rows share one set of expectations in the loop.
    const char* what;
    const char* text;
    const char* key;
    bool found;
    // Compared only if found is true. Rows that expect a miss leave it empty, because the output
    // string must then stay untouched.
    const char* value;
};

// The first match wins at both levels. With T holding B, then a second T holding A, a search for A
// ends with the first T and finds nothing. An empty value still counts as found, which keeps it
// apart from a missing key.
const ReadCase read_cases[] = {
    {"existing key", "[T]\nA=1\nB=2\n", "B", true, "2"},
    {"missing key", "[T]\nA=1\n", "B", false, ""},
    {"missing section", "[U]\nA=1\n", "A", false, ""},
    {"key of another section", "[T]\n[U]\nA=1\n", "A", false, ""},
    {"keys before any section belong to none", "A=1\n[T]\n", "A", false, ""},
    {"section names ignore case", "[t]\nA=1\n", "A", true, "1"},
    {"key names ignore case", "[T]\nzoomOUT=yes\n", "ZoomOut", true, "yes"},
    {"a longer section name is another section", "[T2]\nA=1\n", "A", false, ""},
    {"a longer key name is another key", "[T]\nAB=1\nA2=2\n", "A", false, ""},
    {"blanks around names and values", "  [ T ]  \n\t A \t=  x  y \t\n", "A", true, "x  y"},
    {"text after the bracket is ignored", "[T] ; window\nA=1\n", "A", true, "1"},
    {"first of duplicate keys", "[T]\nA=1\nA=2\n", "A", true, "1"},
    {"only the first section of a name", "[T]\nB=1\n[T]\nA=2\n", "A", false, ""},
    {"CR LF lines", "[T]\r\nA=1\r\nB=2\r\n", "A", true, "1"},
    {"last line without a line end", "[T]\nA=1", "A", true, "1"},
    {"comment lines are no keys", "[T]\n;A=1\n  ; A=2\nA=3\n", "A", true, "3"},
    {"a commented header starts no section", "; [T]\nA=1\n", "A", false, ""},
    {"a line without '=' is no key", "[T]\nA\n", "A", false, ""},
    {"empty value", "[T]\nA=\n", "A", true, ""},
    {"quotes around the value are dropped", "[T]\nA=\"x y\"\nB='q'\n", "A", true, "x y"},
    {"unmatched quotes stay", "[T]\nA=\"x\n", "A", true, "\"x"},
    {"value holding '='", "[T]\nA=b=c\n", "A", true, "b=c"},
    {"empty text", "", "A", false, ""},
};

TEST(ProfileText, FindsTheValueOfAKey) {
    for (const ReadCase& c : read_cases) {
        SCOPED_TRACE(c.what);
        // No row has this text as its value, so a lookup that clears or overwrites its output on a
        // miss is caught.
        std::string value = "unchanged";
        EXPECT_EQ(profile_text_find(c.text, "T", c.key, &value), c.found);
        EXPECT_EQ(value, c.found ? c.value : "unchanged");
    }
}

// Leading blanks and one sign are accepted, and reading stops at the first character that is no
// digit: "  -17px" gives -17, but "- 3" gives 0 because a blank parts the sign from the digit.
// Numbers out of range stop at the limits of int. The lower limit is written as a subtraction
// because 2147483648 does not fit an int.
TEST(ProfileText, LeadingIntegers) {
    struct Case {
        const char* text;
        int value;
    } cases[] = {
        {"42", 42}, {"  -17px", -17}, {"+8", 8}, {"abc", 0}, {"", 0}, {"- 3", 0},
        {"99999999999", 2147483647}, {"-99999999999", -2147483647 - 1}, {"-2147483648", -2147483647 - 1},
    };
    for (const Case& c : cases) EXPECT_EQ(profile_leading_int(c.text), c.value) << c.text;
}

// ---- Writing ------------------------------------------------------------------------------

struct WriteCase {
    const char* what;
    const char* before;
    const char* key;
    const char* value;
    // The whole text is compared, not just the written line, so a change anywhere else fails the
    // row too.
    const char* after;
};

// A new key goes below the section's last key, or right under the header if there is none, which
// moves the note line down. A new section is set off by one blank line, and a blank line already
// ending the text is not doubled. New lines copy the CR LF style, and a text without a final line
// end still has none afterwards.
const WriteCase write_cases[] = {
    {"existing key: only its value changes", "[T]\nA=1\nB=2\n", "A", "9", "[T]\nA=9\nB=2\n"},
    {"the key keeps its spelling and spacing", "[t]\n  a = 1 \n", "A", "9", "[t]\n  a = 9\n"},
    {"missing key after the section's last key", "[T]\nA=1\n\n[U]\nC=3\n", "B", "2", "[T]\nA=1\nB=2\n\n[U]\nC=3\n"},
    {"missing key in a section without keys", "[T]\n; note\n[U]\n", "B", "2", "[T]\nB=2\n; note\n[U]\n"},
    {"missing section after a blank line", "[morvalen]\nmaxiter=300\n", "A", "1", "[morvalen]\nmaxiter=300\n\n[T]\nA=1\n"},
    {"missing section, text ending in a blank line", "x=1\n\n", "A", "1", "x=1\n\n[T]\nA=1\n"},
    {"empty text", "", "A", "1", "[T]\nA=1\n"},
    {"first of duplicate keys", "[T]\nA=1\nA=2\n", "A", "9", "[T]\nA=9\nA=2\n"},
    {"first of duplicate sections", "[T]\nB=1\n[T]\nA=2\n", "A", "9", "[T]\nB=1\nA=9\n[T]\nA=2\n"},
    {"comments are left alone", "; A=1\n[T]\n;A=1\nA=2\n", "A", "9", "; A=1\n[T]\n;A=1\nA=9\n"},
    {"a key of another section is left alone", "[U]\nA=1\n", "A", "2", "[U]\nA=1\n\n[T]\nA=2\n"},
    {"CR LF: value", "[T]\r\nA=1\r\n", "A", "9", "[T]\r\nA=9\r\n"},
    {"CR LF: new key", "[T]\r\nA=1\r\n", "B", "2", "[T]\r\nA=1\r\nB=2\r\n"},
    {"CR LF: new section", "[U]\r\nC=3\r\n", "A", "1", "[U]\r\nC=3\r\n\r\n[T]\r\nA=1\r\n"},
    {"no final line end: value", "[T]\nA=1", "A", "9", "[T]\nA=9"},
    {"no final line end: new key", "[T]\nA=1", "B", "2", "[T]\nA=1\nB=2"},
    {"no final line end: new key after the header", "[T]", "B", "2", "[T]\nB=2"},
    {"no final line end: new section", "[U]\nC=3", "A", "1", "[U]\nC=3\n\n[T]\nA=1"},
    {"empty value written", "[T]\nA=1\n", "A", "", "[T]\nA=\n"},
};

TEST(ProfileText, WritesChangeOnlyTheirLine) {
    for (const WriteCase& c : write_cases) {
        SCOPED_TRACE(c.what);
        const std::string after = profile_text_write(c.before, "T", c.key, c.value);
        EXPECT_EQ(after, c.after);
        std::string value;
        // Reading back catches a write that lands where the reader does not look: with two T
        // sections, the new A has to go into the first one, as the second is ignored.
        EXPECT_TRUE(profile_text_find(after, "T", c.key, &value));
        EXPECT_EQ(value, c.value);
    }
}

// ---- Files --------------------------------------------------------------------------------

class ProfileFile : public ::testing::Test {
protected:
    // A folder of its own keeps each test's listing exact. The INI file is not created here, so a
    // test can begin with none.
    void SetUp() override {
        dir = test_support::make_temp_dir();
        path = dir + "/kptools.ini";
    }
    void TearDown() override { test_support::remove_tree(dir); }
    std::string dir, path;
};

TEST_F(ProfileFile, ReadsAndWritesValues) {
    // There is no file yet, so both reads give the caller's default; the first write below then
    // creates the file and its section.
    EXPECT_EQ(read_profile_string(path, "T", "A", "None"), "None");
    EXPECT_EQ(read_profile_int(path, "T", "A", 7), 7);
    ASSERT_EQ(write_profile_string(path, "T", "A", "12 apples"), 0);
    ASSERT_EQ(write_profile_int(path, "T", "B", -3), 0);
    EXPECT_EQ(file_text(path), "[T]\nA=12 apples\nB=-3\n");
    EXPECT_EQ(read_profile_string(path, "t", "a", "None"), "12 apples");
    // The integer is taken from the front of the stored text, so "12 apples" gives 12 and not the
    // default 7.
    EXPECT_EQ(read_profile_int(path, "T", "A", 7), 12);
    EXPECT_EQ(read_profile_int(path, "T", "B", 7), -3);
    EXPECT_EQ(folder_entries(dir), std::vector<std::string>{"kptools.ini"});  // no temporary left
}

// The mode 0640 is neither the 0644 a new file commonly gets nor the 0600 of mkstemp, so finding
// it afterwards means the old file's mode was carried over.
TEST_F(ProfileFile, AReplacedFileKeepsItsPermissions) {
    put_file(path, "[T]\nA=1\n");
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    ASSERT_EQ(write_profile_string(path, "T", "A", "2"), 0);
    struct stat info;
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // st_mode also holds the file type; the mask leaves the permission, set-id and sticky bits.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

// Renaming a new file over the link would turn it into a plain file and leave the target with its
// old text. The write has to follow the link and replace the file behind it.
TEST_F(ProfileFile, ALinkStaysALinkAndItsTargetChanges) {
    fs::create_directory(dir + "/real");
    put_file(dir + "/real/kptools.ini", "; mine\n[T]\nA=1\n");
    fs::create_symlink(dir + "/real/kptools.ini", path);
    ASSERT_EQ(write_profile_string(path, "T", "A", "2"), 0);
    EXPECT_TRUE(fs::is_symlink(path));
    EXPECT_EQ(file_text(dir + "/real/kptools.ini"), "; mine\n[T]\nA=2\n");
    // A temporary file for the target would most likely lie beside it, so this folder is listed
    // and not the link's.
    EXPECT_EQ(folder_entries(dir + "/real"), std::vector<std::string>{"kptools.ini"});
}

// These arguments would not read back as written: a line break starts another key, an equals sign
// ends the key name early, a bracket closes the section name, and a semicolon turns the line into
// a comment. An empty key leaves no name to find.
TEST_F(ProfileFile, RefusedValuesAndNamesWriteNothing) {
    put_file(path, "[T]\nA=1\n");
    EXPECT_EQ(write_profile_string(path, "T", "A", "1\nB=2"), -1);
    EXPECT_EQ(write_profile_string(path, "T", "A=B", "1"), -1);
    EXPECT_EQ(write_profile_string(path, "T]", "A", "1"), -1);
    EXPECT_EQ(write_profile_string(path, "T", "", "1"), -1);
    EXPECT_EQ(write_profile_string(path, "T", ";A", "1"), -1);
    EXPECT_EQ(file_text(path), "[T]\nA=1\n");
}

TEST_F(ProfileFile, AFileThatCannotBeReadIsNotReplaced) {
    // A folder where the file should be: neither read as empty nor replaced.
    fs::create_directory(path);
    put_file(path + "/inside", "x");
    EXPECT_EQ(read_profile_string(path, "T", "A", "None"), "None");
    // A missing file is created by a write, but something at the path that cannot be read is a
    // failure.
    EXPECT_EQ(write_profile_string(path, "T", "A", "1"), -1);
    EXPECT_TRUE(fs::is_directory(path));
    EXPECT_EQ(file_text(path + "/inside"), "x");
    EXPECT_EQ(folder_entries(dir), std::vector<std::string>{"kptools.ini"});
}

TEST_F(ProfileFile, AWriteThatFailsPartWayLeavesTheOldFile) {
    // A file-size limit makes writing the temporary file fail, for root too.
    const std::string old_text = "; comments\n[morvalen]\nmaxiter=300\n[T]\nA=1\n";
    put_file(path, old_text);
    // The new text would be 241 bytes long, the old 42 less one digit plus these 200, so the limit
    // of 64 is reached in the middle of the data.
    const std::string long_value(200, 'v');
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Passing the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets the
    // write fail with an error code instead.
    void (*saved_handler)(int) = std::signal(SIGXFSZ, SIG_IGN);
    rlimit tight = saved;
    // Only the soft limit is lowered; an ordinary process could not raise the hard one again.
    tight.rlim_cur = 64;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tight), 0);
    // The result is kept and checked after the limit is lifted, because a failing check prints,
    // and output sent to a file would meet the same limit.
    const int result = write_profile_string(path, "T", "A", long_value.c_str());
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, saved_handler);
    EXPECT_EQ(result, -1);
    EXPECT_EQ(file_text(path), old_text);
    EXPECT_EQ(folder_entries(dir), std::vector<std::string>{"kptools.ini"});
}

TEST_F(ProfileFile, AFolderWithoutWritePermissionLeavesTheOldFile) {
    if (::geteuid() == 0) GTEST_SKIP() << "permissions do not stop root";
    put_file(path, "[T]\nA=1\n");
    // The folder can be read and entered, but nothing can be created in it. The file's own mode is
    // untouched, so an overwrite in place could still go through and would be noticed. The mode is
    // put back before TearDown has to empty the folder.
    ASSERT_EQ(::chmod(dir.c_str(), 0500), 0);
    EXPECT_EQ(write_profile_string(path, "T", "A", "2"), -1);
    ::chmod(dir.c_str(), 0700);
    EXPECT_EQ(file_text(path), "[T]\nA=1\n");
}

// A write creates the file but no folder above it.
TEST_F(ProfileFile, AMissingFolderIsAFailure) {
    EXPECT_EQ(write_profile_string(dir + "/absent/kptools.ini", "T", "A", "1"), -1);
    EXPECT_FALSE(fs::exists(dir + "/absent"));
}

}  // namespace
