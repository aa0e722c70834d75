// morvalen as a command-line tool: every argument is read, failures have a message and exit
// code 2, the name of the saved file is the one line on stdout, help and lists come before
// the option language.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/type_table.h"
#include "files/gif_info_reader.h"
#include "files/options.h"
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

// Without batch=yes there is no one to answer a prompt either: the image is rendered and
// saved all the same, and the one line of stdout names it.
TEST_F(MorvalenCli, RendersAndSavesWithoutBatchYesAndNamesTheFileOnStdout) {
    const CliRun r = morvalen(dir, "video=80x60 maxiter=50");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    ASSERT_TRUE(fs::exists(dir + "/fract001.gif"));
    EXPECT_EQ(r.out.rfind("fract001.gif: 80 x 60 pixels, ", 0), 0u) << r.out;
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
    // Not a terminal: no progress line.
    EXPECT_EQ(r.err.find("image done"), std::string::npos) << r.err;

    const CliRun named = morvalen(dir, "batch=yes video=80x60 maxiter=50 savename=sub.gif");
    EXPECT_EQ(named.exit_code, 0) << named.err;
    EXPECT_EQ(named.out.rfind("sub.gif: 80 x 60 pixels, ", 0), 0u) << named.out;

    // Even asked not to, it renders and saves (and says that the word was ignored).
    const CliRun no = morvalen(dir, "Batch=No video=80x60 maxiter=50 savename=no.gif");
    EXPECT_EQ(no.exit_code, 0) << no.err;
    EXPECT_TRUE(fs::exists(dir + "/no.gif"));
    EXPECT_NE(no.err.find("Batch=No is ignored"), std::string::npos) << no.err;
}

// Every failure of a restore has its message and exit code 2; no image is written.
TEST_F(MorvalenCli, RestoreFailuresSayWhatWentWrong) {
    ASSERT_EQ(morvalen(dir, "video=80x60 maxiter=50 savename=good.gif").exit_code, 0);
    const std::string good = read_file(dir + "/good.gif");
    {
        std::ofstream(dir + "/cut.gif", std::ios::binary) << good.substr(0, good.size() / 3);
        std::string bad = good;
        // The LZW code size byte after the screen, its colour table and the image descriptor.
        bad[13 + 768 + 10] = 1;
        std::ofstream(dir + "/bad.gif", std::ios::binary) << bad;
        std::ofstream(dir + "/text.gif") << "not a picture at all\n";
    }
    fs::remove(dir + "/good.gif");
    struct Case {
        const char* file;
        const char* message;
    } cases[] = {
        {"cut.gif", "is damaged or cut short"},
        {"bad.gif", "is damaged or cut short"},
        {"nosuch.gif", "Sorry, ./nosuch.gif does not exist."},
        {"text.gif", "isn't a file I can decode"},
    };
    for (const Case& c : cases) {
        const CliRun r = morvalen(dir, std::string("filename=") + c.file + " savename=out.gif");
        EXPECT_EQ(r.exit_code, 2) << c.file;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.file << ": " << r.err;
        EXPECT_FALSE(fs::exists(dir + "/out.gif")) << c.file;
        EXPECT_TRUE(r.out.empty()) << c.file;
    }
}

// A record without a calculation state (older than version 4) restores in state 0: batch
// mode computes its settings and saves the image.
TEST_F(MorvalenCli, ARestoredImageNeverCalculatedIsComputedAndSaved) {
    const CliRun r = morvalen(dir, "filename=" TELLORIN_TEST_DATA_DIR "/v3type37.gif savename=v3.gif");
    EXPECT_EQ(r.exit_code, 0) << r.err;
    ASSERT_TRUE(fs::exists(dir + "/v3.gif"));
    EXPECT_EQ(r.out.rfind("v3.gif: 64 x 50 pixels", 0), 0u) << r.out;
    files::FractalInfo info;
    files::InfoHolders held;
    files::GifFileInfo file;
    ASSERT_EQ(files::find_information(dir + "/v3.gif", info, held, file), 0);
    EXPECT_EQ(info.calc_status, 4);

    // A plain GIF restores as plasma: computed once plasma is built, until then a stop.
    const CliRun plain = morvalen(dir, "filename=" TELLORIN_TEST_DATA_DIR "/plain.gif savename=plain.gif");
    const int plasma = engine::type_by_name("plasma");
    if (engine::type_is_built(plasma)) {
        EXPECT_EQ(plain.exit_code, 0) << plain.err;
        EXPECT_TRUE(fs::exists(dir + "/plain.gif"));
    } else {
        EXPECT_EQ(plain.exit_code, 2);
        EXPECT_NE(plain.err.find("plasma is not built yet"), std::string::npos) << plain.err;
    }
}

TEST_F(MorvalenCli, MissingParameterFileAndMissingEntryAreToldApart) {
    const CliRun file = morvalen(dir, "@nosuch.par/Entry");
    EXPECT_EQ(file.exit_code, 2);
    EXPECT_NE(file.err.find("Can't find the file nosuch.par"), std::string::npos) << file.err;
    const CliRun entry = morvalen(dir, "@" TELLORIN_SOURCE_DATA_DIR "/morvalen.par/NoSuchEntry");
    EXPECT_EQ(entry.exit_code, 2);
    EXPECT_NE(entry.err.find("'NoSuchEntry' file entry item not found"), std::string::npos) << entry.err;
    EXPECT_FALSE(has_gif_files(dir));
}

// A formula, L-system or IFS type with no entry named says which name is missing and how to
// give it, instead of looking for an entry called '' or drawing a blank image.
TEST_F(MorvalenCli, AnEntryTypeWithNoNameSaysWhichNameToGive) {
    struct Case {
        const char* type;
        const char* message;
    } cases[] = {
        {"ifs", "No IFS name given: add ifs=NAME, naming an entry of morvalen.ifs"},
        {"lsystem", "No L-system name given: add lname=NAME, naming an entry of morvalen.l"},
        {"formula", "No formula name given: add formulaname=NAME, naming an entry of morvalen.frm"},
    };
    for (const Case& c : cases) {
        const CliRun r = morvalen(dir, std::string("batch=yes video=80x60 savename=x.gif type=") + c.type);
        EXPECT_EQ(r.exit_code, 2) << c.type;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.type << ": " << r.err;
        EXPECT_FALSE(has_gif_files(dir)) << c.type;
    }
    // Naming the entry draws it.
    const CliRun named = morvalen(dir, "batch=yes video=80x60 savename=x.gif type=lsystem lname=koch");
    EXPECT_EQ(named.exit_code, 0) << named.err;
}

// A type whose generator is not built yet is refused instead of drawing a blank image.
TEST_F(MorvalenCli, ATypeNotBuiltYetIsAStopMessage) {
    int unbuilt = -1;
    for (int t = 0; t < engine::TYPE_COUNT && unbuilt < 0; ++t)
        if (engine::type_table[t].name[0] != '*' && !engine::type_is_built(t)) unbuilt = t;
    if (unbuilt < 0) GTEST_SKIP() << "every type is built";
    const std::string name = engine::type_table[unbuilt].name;
    const CliRun r = morvalen(dir, "video=80x60 'type=" + name + "'");
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_NE(r.err.find("The fractal type " + name + " is not built yet"), std::string::npos) << r.err;
    EXPECT_FALSE(has_gif_files(dir));
    // The list of types says so too.
    const CliRun types = morvalen(dir, "--types");
    EXPECT_NE(types.out.find("\n" + name + "  (not built yet)\n"), std::string::npos);
}

// makepar writes its entry and ends with 0; makemig without its pieces says which one is
// missing and ends with 1, leaving no output file.
TEST_F(MorvalenCli, MakeparWritesItsEntryAndMakemigNeedsItsPieces) {
    ASSERT_EQ(morvalen(dir, "video=80x60 maxiter=50 savename=a.gif").exit_code, 0);
    const CliRun par = morvalen(dir, "filename=a.gif makepar=set.par/Entry");
    EXPECT_EQ(par.exit_code, 0) << par.err;
    const std::string text = read_file(dir + "/set.par");
    EXPECT_EQ(text.rfind("Entry              {\n", 0), 0u) << text;
    EXPECT_NE(text.find(" maxiter=50"), std::string::npos) << text;
    EXPECT_NE(text.find(" colors="), std::string::npos) << text;
    EXPECT_TRUE(par.out.empty()) << par.out;  // no image saved

    const CliRun mig = morvalen(dir, "makemig=2/2");
    EXPECT_EQ(mig.exit_code, 1);
    EXPECT_NE(mig.err.find("Can't open file frmig_00.gif!"), std::string::npos) << mig.err;
    EXPECT_TRUE(mig.out.empty()) << mig.out;  // standard output names saved images only
    EXPECT_FALSE(fs::exists(dir + "/fractmig.gif"));
}

// The words before the option language: help, version and the two lists.
TEST_F(MorvalenCli, HelpVersionAndListsComeBeforeTheOptions) {
    for (const char* word : {"--help", "-h", "help"}) {
        const CliRun r = morvalen(dir, std::string("maxiter=1 ") + word);
        EXPECT_EQ(r.exit_code, 0) << word;
        EXPECT_EQ(r.out.rfind("Usage: morvalen", 0), 0u) << word;
        for (const char* part : {"Exit codes:", "@FILE/ENTRY", "savename=FILE", "stopmsg.txt", "PATH"})
            EXPECT_NE(r.out.find(part), std::string::npos) << part;
        EXPECT_TRUE(r.err.empty()) << r.err;  // the option language never saw maxiter=1
        std::istringstream lines(r.out);
        for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 78u) << line;
    }
    EXPECT_NE(morvalen(dir, "--version").out.find("release 2002"), std::string::npos);

    const CliRun types = morvalen(dir, "--types");
    EXPECT_NE(types.out.find("\njulia\n    p1  Real Part of Parameter [0.3]\n"), std::string::npos) << types.out;
    EXPECT_NE(types.out.find("    p1  Polynomial Degree (>= 2) [3]"), std::string::npos);  // no '+' marker
    EXPECT_EQ(types.out.find("\n*"), std::string::npos);  // hidden twins are not selectable

    const CliRun keywords = morvalen(dir, "--keywords");
    for (int i = 0; i < files::keyword_count; ++i)
        EXPECT_NE(keywords.out.find(std::string("\n  ") + files::keyword_table[i].name + " "), std::string::npos)
            << files::keyword_table[i].name;
    EXPECT_FALSE(has_gif_files(dir));
}

// On a terminal, stderr shows the share of the image done and clears the line at the end;
// stdout keeps only the name of the file.
TEST_F(MorvalenCli, ProgressOnATerminalIsClearedAtTheEnd) {
    int master = -1;
    const pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (chdir(dir.c_str()) != 0) _exit(99);
        const int out = open("out.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0 || dup2(out, STDOUT_FILENO) < 0) _exit(98);
        execl(MORVALEN_BINARY, "morvalen", "video=200x150", "maxiter=100000", "passes=1", "savename=p.gif",
              (char*)nullptr);
        _exit(97);
    }
    std::string shown;
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(master, buffer, sizeof buffer);
        if (n <= 0) break;  // EIO once the child has gone
        shown.append(buffer, (size_t)n);
    }
    close(master);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << shown;
    EXPECT_NE(shown.find("% of the image done"), std::string::npos) << shown;
    const std::string clear = "\r\033[K";
    ASSERT_GE(shown.size(), clear.size());
    EXPECT_EQ(shown.substr(shown.size() - clear.size()), clear) << shown;
    EXPECT_EQ(read_file(dir + "/out.txt").rfind("p.gif: 200 x 150 pixels, ", 0), 0u);
}

}  // namespace
