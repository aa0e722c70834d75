// morvalen as a command-line tool: every argument is read, failures have a message and exit
// code 2, the name of the saved file is the one line on stdout, help and lists come before
// the option language.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "files/gif_info_reader.h"
#include "tests/support/test_engine.h"

namespace {

namespace fs = std::filesystem;

struct CliRun {
    int exit_code;
    std::string out, err;
};

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Run morvalen in a directory with the given arguments (already shell-quoted where needed).
CliRun morvalen(const std::string& dir, const std::string& args) {
    const std::string cmd =
        "cd '" + dir + "' && '" MORVALEN_BINARY "' " + args + " > out.txt 2> err.txt < /dev/null";
    const int status = std::system(cmd.c_str());
    CliRun r{WIFEXITED(status) ? WEXITSTATUS(status) : -1, read_file(dir + "/out.txt"), read_file(dir + "/err.txt")};
    fs::remove(dir + "/out.txt");
    fs::remove(dir + "/err.txt");
    return r;
}

bool has_gif_files(const std::string& dir) {
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().extension() == ".gif") return true;
    return false;
}

class MorvalenCli : public ::testing::Test {
protected:
    void SetUp() override { dir = test_support::make_temp_dir(); }
    void TearDown() override { test_support::remove_tree(dir); }
    std::string dir;
};

// More than nine words, and more than 460 characters: the last word still counts.
TEST_F(MorvalenCli, EveryArgumentIsReadHoweverManyAndLong) {
    const std::string long_number = "0." + std::string(450, '3');
    const CliRun r = morvalen(dir, "batch=yes video=80x60 type=julia params=" + long_number +
                                    "/0.6 corners=-1/1/-0.75/0.75 passes=1 inside=0 periodicity=no"
                                    " outside=iter logmap=no maxiter=77 savename=late.gif");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    ASSERT_TRUE(fs::exists(dir + "/late.gif")) << r.err;
    EXPECT_FALSE(fs::exists(dir + "/fract001.gif"));
    files::FractalInfo info;
    files::InfoHolders held;
    files::GifFileInfo file;
    ASSERT_EQ(files::find_information(dir + "/late.gif", info, held, file), 0);
    EXPECT_EQ(info.iterations, 77);
    EXPECT_NEAR(info.creal, 1.0 / 3, 1e-12);
}

}  // namespace
