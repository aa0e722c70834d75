// Parameter entries written by makepar load back to the same image: for images that cover
// the writer's items (types with prompts, formulas, L-systems, IFS, orbit types with their 3D
// options, the generators of their own), the entry renders the same colour indexes and writes
// itself again word for word. Pieces of a split render with makemig.sh (or GNU parallel) and
// join into one multiple-image GIF that an independent reader shows as the whole image.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/test_engine.h"

namespace {

namespace fs = std::filesystem;

struct ShellRun {
    int exit_code;
    std::string out, err;
};

std::string file_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A shell command in dir with MORVALEN naming the program under test.
ShellRun shell(const std::string& dir, const std::string& command) {
    const std::string cmd = "cd '" + dir + "' && export MORVALEN='" MORVALEN_BINARY "' && (" + command +
                            ") > out.txt 2> err.txt < /dev/null";
    const int status = std::system(cmd.c_str());
    ShellRun r{WIFEXITED(status) ? WEXITSTATUS(status) : -1, file_text(dir + "/out.txt"), file_text(dir + "/err.txt")};
    fs::remove(dir + "/out.txt");
    fs::remove(dir + "/err.txt");
    return r;
}

ShellRun morvalen(const std::string& dir, const std::string& args) { return shell(dir, "'" MORVALEN_BINARY "' " + args); }

// 0 same colour indexes, 1 different, 77 no independent reader.
int same_picture(const std::string& dir, const std::string& a, const std::string& b, std::string* report = nullptr) {
    const std::string python = TELLORIN_PYTHON;
    if (python.empty()) return 77;
    const ShellRun r = shell(dir, python + " " TELLORIN_TOOLS_DIR "/gif_same_picture.py '" + a + "' '" + b + "'");
    if (report) *report = r.out + r.err;
    return r.exit_code;
}

class ParameterRoundTrip : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override { dir = test_support::make_temp_dir(); }
    void TearDown() override { test_support::remove_tree(dir); }
    std::string dir;
};

TEST_P(ParameterRoundTrip, TheEntryRendersTheSameImageAndWritesItselfAgain) {
    const std::string options = GetParam();
    const ShellRun first = morvalen(dir, "batch=yes video=64x48 " + options + " savename=a.gif");
    ASSERT_EQ(first.exit_code, 0) << first.err;
    const ShellRun par = morvalen(dir, "filename=a.gif makepar=set.par/Trip");
    ASSERT_EQ(par.exit_code, 0) << par.err;
    const ShellRun again = morvalen(dir, "batch=yes video=64x48 @set.par/Trip savename=b.gif");
    ASSERT_EQ(again.exit_code, 0) << again.err << file_text(dir + "/set.par");
    std::string report;
    const int same = same_picture(dir, "a.gif", "b.gif", &report);
    if (same == 77) GTEST_SKIP() << "no independent GIF reader";
    EXPECT_EQ(same, 0) << report << file_text(dir + "/set.par");
    ASSERT_EQ(morvalen(dir, "filename=b.gif makepar=again.par/Trip").exit_code, 0);
    EXPECT_EQ(file_text(dir + "/again.par"), file_text(dir + "/set.par"));
}

INSTANTIATE_TEST_SUITE_P(
    Images, ParameterRoundTrip,
    ::testing::Values("maxiter=150",
                      "type=julia params=-0.8/0.156 maxiter=77 inside=0",
                      "type=formula formulafile=morvalen.frm formulaname=Cubic maxiter=60",
                      "type=fn*fn function=cos/sqr maxiter=40",
                      "type=lambda params=0.85/0.6 passes=b bailoutest=manr bailout=8",
                      "inside=zmag outside=summ maxiter=200 periodicity=0",
                      "inside=bof60 outside=real fillcolor=3 passes=1",
                      "potential=255/820/100 maxiter=255",
                      "invert=1/0/0 maxiter=100",
                      "decomp=16 logmap=yes",
                      "deepzoom=perturbation maxiter=90",
                      "biomorph=5 type=mandel symmetry=none",
                      "distest=2/71/0/0 maxiter=300",
                      "ranges=5/-3/40/150 maxiter=150",
                      "finattract=yes type=lambda",
                      "center-mag=-0.7/0.25/2.5/1.2/30/5 maxiter=120",
                      "corners=-0.75/-0.7/0.1/0.14 passes=2 cyclerange=3/200",
                      // Definitions from our entry files, and the 3D options they read.
                      "type=lsystem lname=dragon params=2",
                      "type=lsystem lfile=morvalen.l lname=koch params=3",
                      "type=ifs ifs=fern maxiter=40",
                      "type=ifs ifs=fern3d rotation=20/-30/10 perspective=150 xyshift=4/-3 maxiter=40",
                      "type=ifs ifsfile=morvalen.ifs ifs=tetra params=1 stereo=2 interocular=4 converge=-2 maxiter=20",
                      // Orbit types, one of them 3D with 3D options.
                      "type=lorenz maxiter=60",
                      "type=lorenz3d rotation=60/30/0 perspective=200 xyadjust=3/2 maxiter=40",
                      "type=kamtorus3d rotation=-45/0/15 maxiter=20",
                      "type=julia_inverse miim=depth/right maxiter=20 rseed=77",
                      "type=julia_inverse miim=run/left params=-0.11/0.6557/4/512 maxiter=20 rseed=78",
                      // The generators of their own.
                      "type=plasma params=2.5 rseed=1234",
                      "type=bifurcation maxiter=200",
                      "type=biflambda params=1000/0.66 maxiter=150",
                      "type=lyapunov maxiter=80",
                      "type=cellular params=11/3311100320/41/0"));

// Pieces: the 2 x 2 split of an image, rendered by makemig.sh and joined by makemig, shows
// the image rendered whole at the full size, pixel for pixel.
class Pieces : public ::testing::Test {
protected:
    void SetUp() override { dir = test_support::make_temp_dir(); }
    void TearDown() override { test_support::remove_tree(dir); }
    std::string dir;
};

TEST_F(Pieces, MakemigShellScriptRendersAndJoinsTheWholeImage) {
    ASSERT_EQ(morvalen(dir, "batch=yes video=80x60 maxiter=60 corners=-1.5/0.5/0.1/1.6 savename=whole.gif").exit_code, 0);
    const ShellRun par = morvalen(dir, "video=40x30 filename=whole.gif makepar=poster.par/Test/2/2");
    ASSERT_EQ(par.exit_code, 0) << par.err;
    const ShellRun made = shell(dir, "./makemig.sh");
    ASSERT_EQ(made.exit_code, 0) << made.out << made.err;
    EXPECT_NE(made.err.find("File fractmig.gif has been created (and its component files deleted)"), std::string::npos)
        << made.err;
    EXPECT_FALSE(fs::exists(dir + "/frmig_00.gif"));
    std::string report;
    const int same = same_picture(dir, "fractmig.gif", "whole.gif", &report);
    if (same == 77) GTEST_SKIP() << "no independent GIF reader";
    EXPECT_EQ(same, 0) << report;
    EXPECT_NE(report.find("80 60 4"), std::string::npos) << report;  // one screen, four images
}

TEST_F(Pieces, TheScriptStopsAtTheFirstPieceThatFails) {
    ASSERT_EQ(morvalen(dir, "batch=yes video=80x60 maxiter=30 savename=whole.gif").exit_code, 0);
    ASSERT_EQ(morvalen(dir, "video=40x30 filename=whole.gif makepar=poster.par/Test/2/2").exit_code, 0);
    // The second piece's entry is broken: the script must not go on to the join.
    std::string text = file_text(dir + "/poster.par");
    const size_t at = text.find("Test_01");
    ASSERT_NE(at, std::string::npos);
    text.insert(text.find("maxiter=", at), "nosuchkeyword=1 ");
    std::ofstream(dir + "/poster.par", std::ios::binary) << text;
    const ShellRun made = shell(dir, "./makemig.sh");
    EXPECT_NE(made.exit_code, 0);
    EXPECT_TRUE(fs::exists(dir + "/frmig_00.gif"));
    EXPECT_FALSE(fs::exists(dir + "/frmig_10.gif"));
    EXPECT_FALSE(fs::exists(dir + "/fractmig.gif"));
}

TEST_F(Pieces, AJoinOfPiecesOfDifferentSizesKeepsThePieces) {
    ASSERT_EQ(morvalen(dir, "batch=yes video=40x30 maxiter=30 savename=frmig_00.gif").exit_code, 0);
    ASSERT_EQ(morvalen(dir, "batch=yes video=40x31 maxiter=30 savename=frmig_10.gif").exit_code, 0);
    const ShellRun mig = morvalen(dir, "makemig=2/1");
    EXPECT_EQ(mig.exit_code, 1);
    EXPECT_NE(mig.err.find("File frmig_10.gif doesn't have the same resolution as its predecessors!"), std::string::npos)
        << mig.err;
    EXPECT_TRUE(fs::exists(dir + "/frmig_00.gif") && fs::exists(dir + "/frmig_10.gif"));
    EXPECT_FALSE(fs::exists(dir + "/fractmig.gif"));
}

TEST_F(Pieces, AShortPieceEndsTheJoinAndKeepsEveryPiece) {
    ASSERT_EQ(morvalen(dir, "batch=yes video=40x30 maxiter=30 savename=frmig_00.gif").exit_code, 0);
    ASSERT_EQ(morvalen(dir, "batch=yes video=40x30 maxiter=30 savename=frmig_01.gif").exit_code, 0);
    const std::string whole = file_text(dir + "/frmig_01.gif");
    std::ofstream(dir + "/frmig_01.gif", std::ios::binary) << whole.substr(0, whole.size() / 2);
    const ShellRun mig = morvalen(dir, "makemig=1/2");
    EXPECT_EQ(mig.exit_code, 1);
    EXPECT_NE(mig.err.find("Process failed = early EOF on input file frmig_01.gif"), std::string::npos) << mig.err;
    EXPECT_TRUE(fs::exists(dir + "/frmig_00.gif") && fs::exists(dir + "/frmig_01.gif"));
    EXPECT_FALSE(fs::exists(dir + "/fractmig.gif"));
}

// The job list runs on every core through GNU parallel, followed by the join.
TEST_F(Pieces, GnuParallelRunsTheJobListAndTheJoinFollows) {
    if (std::system("command -v parallel > /dev/null 2>&1") != 0) GTEST_SKIP() << "GNU parallel is not installed";
    ASSERT_EQ(morvalen(dir, "batch=yes video=80x60 maxiter=60 savename=whole.gif").exit_code, 0);
    ASSERT_EQ(morvalen(dir, "video=40x30 filename=whole.gif makepar=poster.par/Test/2/2").exit_code, 0);
    const ShellRun made = shell(dir, "parallel --will-cite --halt now,fail=1 < makemig.jobs && \"$MORVALEN\" makemig=2/2");
    ASSERT_EQ(made.exit_code, 0) << made.out << made.err;
    const int same = same_picture(dir, "fractmig.gif", "whole.gif");
    if (same == 77) GTEST_SKIP() << "no independent GIF reader";
    EXPECT_EQ(same, 0);
}

}  // namespace
