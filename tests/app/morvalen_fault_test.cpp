// morvalen under faults from outside: a save onto a file system that is full, and names from
// the user or from files that hold the shell's characters (they stay names; no value is ever
// run as a command).
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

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
    std::sort(names.begin(), names.end());
    return names;
}

struct RunResult {
    int exit_code = -1;
    std::string err;
};

// morvalen with these words (no shell between), in a folder; its standard error kept.
RunResult morvalen(const std::string& dir, std::vector<std::string> words) {
    words.insert(words.begin(), "morvalen");
    const std::string err_file = dir + "/../" + fs::path(dir).filename().string() + ".err";
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(dir.c_str()) != 0) _exit(99);
        if (!std::freopen(err_file.c_str(), "w", stderr)) _exit(97);
        std::vector<char*> argv;
        for (auto& w : words) argv.push_back(w.data());
        argv.push_back(nullptr);
        execv(MORVALEN_BINARY, argv.data());
        _exit(98);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    RunResult r;
    r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.err = read_text(err_file);
    fs::remove(err_file);
    return r;
}

class MorvalenFault : public ::testing::Test {
protected:
    void SetUp() override { dir = test_support::make_temp_dir(); }
    void TearDown() override {
        if (!mounted.empty()) umount(mounted.c_str());
        test_support::remove_tree(dir);
    }
    std::string dir, mounted;
};

// A file system with no room for the picture (a 16 KiB tmpfs, which needs root): the save
// says the disk is full, the run ends with 2, no partial file stays and an older file is kept.
TEST_F(MorvalenFault, SaveOntoAFullFileSystem) {
    if (geteuid() != 0) GTEST_SKIP() << "mounting a small file system needs root";
    const std::string full = dir + "/full";
    fs::create_directory(full);
    if (mount("tmpfs", full.c_str(), "tmpfs", 0, "size=16k") != 0)
        GTEST_SKIP() << "no tmpfs could be mounted: " << std::strerror(errno);
    mounted = full;
    fs::create_directory(dir + "/run");
    for (bool existing : {true, false}) {
        SCOPED_TRACE(existing ? "replacing a file" : "a new file");
        fs::remove(full + "/pic.gif");
        if (existing) std::ofstream(full + "/pic.gif") << "old";
        const RunResult r = morvalen(dir + "/run", {"batch=yes", "overwrite=yes", "video=800x600", "maxiter=60",
                                              "savename=" + full + "/pic.gif"});
        EXPECT_EQ(r.exit_code, 2) << r.err;
        const std::string said = "Error Writing to disk (Disk full?)\n" + full + "/pic.gif was not saved: " +
                                 std::strerror(ENOSPC) + (existing ? "; the older file is kept." : ".");
        EXPECT_NE(r.err.find(said), std::string::npos) << r.err;
        if (existing) {
            EXPECT_EQ(read_text(full + "/pic.gif"), "old");
            EXPECT_EQ(names_in(full), std::vector<std::string>{"pic.gif"});
        } else {
            EXPECT_EQ(names_in(full), std::vector<std::string>{});
        }
    }
}

// Names that hold the shell's characters, quotes, spaces and non-ASCII letters, and what a
// parameter entry makes of them: in an entry a blank or a byte of a non-ASCII letter ends the
// value (the rest is an argument the entry refuses, with its message) and ";" starts a comment.
struct OddName {
    const char* name;
    const char* from_entry;  // the file an entry's savename= writes; nullptr: refused
};
const OddName ODD_NAMES[] = {{"two words.gif", nullptr},
                             {"it's.gif", "it's.gif"},
                             {"say-\"x\".gif", "say-\"x\".gif"},
                             {"a;b.gif", "a.gif"},
                             {"$HOME.gif", "$HOME.gif"},
                             {"$(touch pwned).gif", nullptr},
                             {"$(id>pwned).gif", "$(id>pwned).gif"},
                             {"`touch pwned`.gif", nullptr},
                             {"gr\xc3\xb6\xc3\x9f" "e.gif", nullptr}};

// A save name from the command line is written as given, in the folder the run works in; one
// from a parameter entry as the entry's format reads it, or refused with a message. Nothing
// in a name runs.
TEST_F(MorvalenFault, OddSaveNamesStayNames) {
    for (const OddName& odd : ODD_NAMES) {
        const std::string name = odd.name;
        SCOPED_TRACE(name);
        for (const std::string& d : names_in(dir)) fs::remove_all(dir + "/" + d);
        RunResult r = morvalen(dir, {"batch=yes", "video=40x30", "maxiter=20", "savename=" + name});
        EXPECT_EQ(r.exit_code, 0) << r.err;
        EXPECT_EQ(names_in(dir), std::vector<std::string>{name});
        fs::remove(dir + "/" + name);
        std::ofstream(dir + "/odd.par") << "odd {\n  type=mandel video=40x30 maxiter=20 savename=" << name << "\n  }\n";
        r = morvalen(dir, {"batch=yes", "@odd.par/odd"});
        if (odd.from_entry) {
            EXPECT_EQ(r.exit_code, 0) << r.err;
            std::vector<std::string> expected = {odd.from_entry, "odd.par"};
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(names_in(dir), expected);
        } else {
            EXPECT_EQ(r.exit_code, 2) << r.err;
            EXPECT_NE(r.err.find("Oops. I couldn't understand the argument:"), std::string::npos) << r.err;
            EXPECT_EQ(names_in(dir), (std::vector<std::string>{"odd.par", "stopmsg.txt"}));
        }
    }
}

// A parameter entry names only the file of a save, never its folder: "../up.gif" in an entry
// lands in the folder the run works in, as "up.gif".
TEST_F(MorvalenFault, AnEntrysSaveNameCannotLeaveTheWorkingFolder) {
    fs::create_directories(dir + "/a/b");
    std::ofstream(dir + "/a/b/up.par") << "up {\n  video=40x30 maxiter=20 savename=../up.gif\n  }\n";
    const RunResult r = morvalen(dir + "/a/b", {"batch=yes", "@up.par/up"});
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(names_in(dir + "/a/b"), (std::vector<std::string>{"up.gif", "up.par"}));
    EXPECT_EQ(names_in(dir + "/a"), std::vector<std::string>{"b"});
}

// makemig.sh quotes every value it writes: a parameter file whose name holds the shell's
// characters is rendered in pieces and joined, and nothing of its name runs.
TEST_F(MorvalenFault, PieceScriptQuotesEveryName) {
    const std::string par = "it's $(touch pwned); `touch pwned` \"q\" \xc3\xbc.par";
    ASSERT_EQ(morvalen(dir, {"batch=yes", "video=40x30", "maxiter=20", "savename=whole.gif"}).exit_code, 0);
    const RunResult made = morvalen(dir, {"video=20x15", "filename=whole.gif", "makepar=" + par + "/Odd/2/2"});
    ASSERT_EQ(made.exit_code, 0) << made.err;
    const std::string script = read_text(dir + "/makemig.sh");
    ASSERT_FALSE(script.empty());
    const std::string command = "cd '" + dir + "' && MORVALEN='" MORVALEN_BINARY "' ./makemig.sh > /dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << script;
    EXPECT_TRUE(fs::exists(dir + "/fractmig.gif")) << script;
    EXPECT_FALSE(fs::exists(dir + "/pwned")) << script;
}

}  // namespace
