// morvalen's saves end to end: runs saving side by side in one folder, a save name in a missing
// folder, a failed save, and signals (SIGINT, SIGTERM, SIGKILL) arriving while a file is written.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/test_engine.h"

namespace {

namespace fs = std::filesystem;

// A large image that is quick to compute, so that its save takes a good part of the run.
const std::vector<std::string> LARGE_SCENE = {"video=2048x1536", "maxiter=10", "passes=1"};

std::string read_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A GIF's bytes up to its information block, which records the calculation time and so
// differs between runs of one image. Empty when the file is missing or has no such block.
std::string picture_of(const std::string& path) {
    const std::string bytes = read_text(path);
    const size_t block = bytes.find("\x21\xFF\x0Bmorvalen001");
    return block == std::string::npos ? "" : bytes.substr(0, block);
}

// A whole file: its picture and the trailer.
bool complete_gif(const std::string& path, const std::string& picture) {
    const std::string bytes = read_text(path);
    return !bytes.empty() && bytes.back() == ';' && picture_of(path) == picture;
}

std::vector<std::string> names_in(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// Start morvalen in a folder; its standard error goes to the named file there. A file size
// limit makes its writes fail part-way, as a full disk would.
pid_t start_morvalen(const std::string& dir, std::vector<std::string> args, const std::string& err = "",
                     rlim_t size_limit = RLIM_INFINITY) {
    args.insert(args.begin(), "morvalen");
    const pid_t pid = fork();
    if (pid != 0) return pid;
    if (chdir(dir.c_str()) != 0) _exit(99);
    if (size_limit != RLIM_INFINITY) {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = size_limit;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    if (!err.empty()) {
        if (!std::freopen(err.c_str(), "w", stderr)) _exit(97);
    }
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(MORVALEN_BINARY, argv.data());
    _exit(98);
}

int wait_for(pid_t pid) {
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return status;
}

int exit_code_of(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : -1; }

// Wait until a name other than the known ones appears in the folder: the file a save writes.
bool wait_for_new_name(const std::string& dir, const std::vector<std::string>& known, pid_t pid) {
    for (int i = 0; i < 60000; i++) {
        for (const auto& name : names_in(dir))
            if (std::find(known.begin(), known.end(), name) == known.end()) return true;
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) return false;  // ended without writing
        usleep(100);
    }
    return false;
}

std::vector<std::string> with(std::vector<std::string> args, std::initializer_list<std::string> more) {
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

class MorvalenSave : public ::testing::Test {
protected:
    void SetUp() override { dir = test_support::make_temp_dir(); }
    void TearDown() override { test_support::remove_tree(dir); }

    // The picture of an uninterrupted run, saved as the given name.
    std::string reference(const std::vector<std::string>& scene, const std::string& name) {
        const int status = wait_for(start_morvalen(dir, with(scene, {"batch=yes", "savename=" + name})));
        EXPECT_EQ(exit_code_of(status), 0);
        return picture_of(dir + "/" + name);
    }
    std::string dir;
};

// Two runs that replace two files of one folder at the same time: each file ends up holding
// its own picture, and nothing else is left in the folder.
TEST_F(MorvalenSave, ConcurrentSavesInOneFolderKeepTheirOwnPictures) {
    const auto scene_a = with(LARGE_SCENE, {"inside=0"});
    const auto scene_b = with(LARGE_SCENE, {"inside=200"});
    const std::string picture_a = reference(scene_a, "a.gif");
    const std::string picture_b = reference(scene_b, "b.gif");
    ASSERT_FALSE(picture_a.empty());
    ASSERT_NE(picture_a, picture_b);
    for (int round = 0; round < 10; round++) {
        SCOPED_TRACE(round);
        const pid_t a = start_morvalen(dir, with(scene_a, {"batch=yes", "overwrite=yes", "savename=a.gif"}));
        const pid_t b = start_morvalen(dir, with(scene_b, {"batch=yes", "overwrite=yes", "savename=b.gif"}));
        EXPECT_EQ(exit_code_of(wait_for(a)), 0);
        EXPECT_EQ(exit_code_of(wait_for(b)), 0);
        ASSERT_TRUE(complete_gif(dir + "/a.gif", picture_a));
        ASSERT_TRUE(complete_gif(dir + "/b.gif", picture_b));
        ASSERT_EQ(names_in(dir), (std::vector<std::string>{"a.gif", "b.gif"}));
    }
}

// Runs started together without a save name all find "fract001.gif" free; each picture still
// gets a file of its own.
TEST_F(MorvalenSave, ConcurrentRunsWithTheDefaultNameEachKeepTheirPicture) {
    const std::vector<std::string> insides = {"inside=0", "inside=60", "inside=120", "inside=200"};
    fs::create_directory(dir + "/ref");
    std::vector<std::string> expected;
    for (const auto& inside : insides) {
        const std::string name = "ref/" + inside.substr(7) + ".gif";
        expected.push_back(reference(with(LARGE_SCENE, {inside}), name));
    }
    std::sort(expected.begin(), expected.end());
    for (int round = 0; round < 3; round++) {
        SCOPED_TRACE(round);
        for (const auto& name : names_in(dir))
            if (name != "ref") fs::remove(dir + "/" + name);
        std::vector<pid_t> runs;
        for (const auto& inside : insides)
            runs.push_back(start_morvalen(dir, with(LARGE_SCENE, {"batch=yes", inside})));
        for (pid_t pid : runs) EXPECT_EQ(exit_code_of(wait_for(pid)), 0);
        ASSERT_EQ(names_in(dir),
                  (std::vector<std::string>{"fract001.gif", "fract002.gif", "fract003.gif", "fract004.gif", "ref"}));
        std::vector<std::string> saved;
        for (int i = 1; i <= 4; i++) saved.push_back(picture_of(dir + "/fract00" + std::to_string(i) + ".gif"));
        std::sort(saved.begin(), saved.end());
        ASSERT_TRUE(saved == expected) << "a picture was lost or saved twice";
    }
}

TEST_F(MorvalenSave, SaveNameInAMissingFolderIsAnError) {
    const std::string target = dir + "/missing/x.gif";
    const int status =
        wait_for(start_morvalen(dir, {"batch=yes", "video=100x75", "savename=" + target}, "err.txt"));
    EXPECT_EQ(exit_code_of(status), 2);
    const std::string err = read_text(dir + "/err.txt");
    EXPECT_NE(err.find("Can't create " + target + ": No such file or directory"), std::string::npos) << err;
    EXPECT_EQ(names_in(dir), (std::vector<std::string>{"err.txt", "stopmsg.txt"}));
}

// The file size limit makes the writes fail part-way, as a full disk would.
TEST_F(MorvalenSave, FailedSaveSaysWhyAndKeepsTheOlderFile) {
    for (bool existing : {true, false}) {
        SCOPED_TRACE(existing);
        fs::remove(dir + "/pic.gif");
        if (existing) std::ofstream(dir + "/pic.gif") << "old";
        const std::string command = "cd '" + dir + "' && trap '' XFSZ && ulimit -f 8 && '" MORVALEN_BINARY
                                    "' batch=yes overwrite=yes video=800x600 maxiter=20 savename=pic.gif 2> err.txt";
        EXPECT_EQ(exit_code_of(std::system(command.c_str())), 2);
        const std::string err = read_text(dir + "/err.txt");
        const std::string said = std::string("Error Writing to disk (Disk full?)\npic.gif was not saved: ") +
                                 std::strerror(EFBIG) + (existing ? "; the older file is kept." : ".");
        EXPECT_NE(err.find(said), std::string::npos) << err;
        EXPECT_EQ(err.find("Cancel"), std::string::npos) << "a batch run asks nothing: " << err;
        if (existing) {
            EXPECT_EQ(read_text(dir + "/pic.gif"), "old");
        } else {
            EXPECT_FALSE(fs::exists(dir + "/pic.gif"));
        }
        std::vector<std::string> left = {"err.txt", "stopmsg.txt"};
        if (existing) left.insert(left.begin() + 1, "pic.gif");
        EXPECT_EQ(names_in(dir), left);
    }
}

// A run stopped part-way keeps its image resumable and ends with 1; when that save fails too,
// the run says why and ends with 2, and the older file stays.
TEST_F(MorvalenSave, StoppedRunWhoseSaveFailsEndsWithAnError) {
    std::ofstream(dir + "/stopped.gif") << "old";
    const pid_t pid = start_morvalen(
        dir, {"batch=yes", "overwrite=yes", "video=100x75", "maxiter=300000", "passes=1", "savename=stopped.gif"},
        "err.txt", 1000);
    usleep(300 * 1000);
    kill(pid, SIGTERM);
    EXPECT_EQ(exit_code_of(wait_for(pid)), 2);
    const std::string err = read_text(dir + "/err.txt");
    EXPECT_NE(err.find("stopped.gif was not saved: " + std::string(std::strerror(EFBIG))), std::string::npos) << err;
    EXPECT_EQ(read_text(dir + "/stopped.gif"), "old");
    EXPECT_EQ(names_in(dir), (std::vector<std::string>{"err.txt", "stopmsg.txt", "stopped.gif"}));
}

// An ant run at its defaults goes on for 10^9 steps; SIGINT ends it at its next batch, also
// when every step waits its orbit delay (256 ants waiting 10 ms a step would make a batch of
// minutes, but a pending stop cuts the waits short).
TEST_F(MorvalenSave, AntRunsEndAtSigint) {
    const std::vector<std::vector<std::string>> runs = {
        {"type=ant"}, {"type=ant", "params=1100/1000000000/256/1/1/0", "orbitdelay=100"}};
    for (std::vector<std::string> args : runs) {
        SCOPED_TRACE(args.back());
        args.insert(args.end(), {"batch=yes", "video=160x120", "savename=ant.gif"});
        const pid_t pid = start_morvalen(dir, args);
        usleep(1500 * 1000);
        kill(pid, SIGINT);
        int status = 0;
        bool ended = false;
        for (int i = 0; i < 300 && !ended; i++) {
            if (waitpid(pid, &status, WNOHANG) == pid) ended = true;
            else usleep(100 * 1000);
        }
        if (!ended) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
        }
        EXPECT_TRUE(ended) << "still running 30 s after SIGINT";
        EXPECT_EQ(exit_code_of(status), 1);
    }
}

// SIGINT or SIGTERM while the finished image is being saved: the save completes, then the
// run ends as interrupted.
TEST_F(MorvalenSave, SignalDuringTheFinalSaveLetsItComplete) {
    const std::string picture = reference(LARGE_SCENE, "ref.gif");
    ASSERT_FALSE(picture.empty());
    for (int sig : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(strsignal(sig));
        int code = 0;
        // A signal that came only after the run ended (a busy machine) is tried again.
        for (int attempt = 0; attempt < 5 && code == 0; attempt++) {
            fs::remove(dir + "/final.gif");
            const pid_t pid = start_morvalen(dir, with(LARGE_SCENE, {"batch=yes", "savename=final.gif"}));
            ASSERT_TRUE(wait_for_new_name(dir, {"ref.gif"}, pid));
            kill(pid, sig);
            code = exit_code_of(wait_for(pid));
        }
        EXPECT_EQ(code, 1);
        EXPECT_TRUE(complete_gif(dir + "/final.gif", picture));
        EXPECT_EQ(names_in(dir), (std::vector<std::string>{"final.gif", "ref.gif"}));
    }
}

// SIGKILL at several points of a save to a new name: the name holds the whole file or nothing.
TEST_F(MorvalenSave, SigkillDuringANewFileSaveLeavesNoTruncatedFile) {
    const std::string picture = reference(LARGE_SCENE, "ref.gif");
    ASSERT_FALSE(picture.empty());
    for (int delay_ms : {0, 10, 40, 80, 150, 300}) {
        SCOPED_TRACE(testing::Message() << delay_ms << " ms into the save");
        for (const auto& name : names_in(dir))
            if (name != "ref.gif") fs::remove(dir + "/" + name);
        const pid_t pid = start_morvalen(dir, with(LARGE_SCENE, {"batch=yes", "savename=new.gif"}));
        ASSERT_TRUE(wait_for_new_name(dir, {"ref.gif"}, pid));
        usleep(delay_ms * 1000);
        kill(pid, SIGKILL);
        wait_for(pid);
        if (fs::exists(dir + "/new.gif")) {
            EXPECT_TRUE(complete_gif(dir + "/new.gif", picture)) << "a truncated file under the target name";
        }
    }
}

// A second signal ends the run at once; the file being written does not stay behind. Two
// different signals, because a signal sent again before its first delivery counts once.
TEST_F(MorvalenSave, SecondSignalRemovesTheTemporaryFile) {
    for (auto [first, second] : {std::pair{SIGINT, SIGTERM}, std::pair{SIGTERM, SIGINT}}) {
        SCOPED_TRACE(strsignal(first));
        int status = 0;
        // Signals that came only after the save (a busy machine) are tried again.
        // The picture is four times the large scene, so that its save lasts long enough.
        for (int attempt = 0; attempt < 10 && (attempt == 0 || WIFEXITED(status)); attempt++) {
            for (const auto& name : names_in(dir)) fs::remove(dir + "/" + name);
            const pid_t pid = start_morvalen(dir, {"video=4096x3072", "maxiter=10", "passes=1", "batch=yes",
                                                   "savename=new.gif"});
            ASSERT_TRUE(wait_for_new_name(dir, {}, pid));
            kill(pid, first);
            kill(pid, second);
            status = wait_for(pid);
        }
        ASSERT_TRUE(WIFSIGNALED(status)) << "the save went on, status " << status;
        EXPECT_TRUE(WTERMSIG(status) == SIGINT || WTERMSIG(status) == SIGTERM) << WTERMSIG(status);
        EXPECT_EQ(names_in(dir), std::vector<std::string>{});
    }
}

}  // namespace
