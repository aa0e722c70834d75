// morvalen with option files and parameter entries: every entry of the parameter file that
// comes with the program renders without a message, an options file is read, and "video"
// chooses the size of the saved image.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/entry_files.h"
#include "tests/support/file_support.h"
#include "tests/support/test_engine.h"

namespace {

namespace fs = std::filesystem;
using test_support::gif_size;
using test_support::RunResult;
using test_support::run_morvalen;

const std::string par_file = std::string(TELLORIN_SOURCE_DATA_DIR) + "/morvalen.par";

class EntryFilesRoundTrip : public ::testing::Test {
protected:
    void SetUp() override { dir = test_support::make_temp_dir(); }
    void TearDown() override { test_support::remove_tree(dir); }
    std::string dir;
};

TEST_F(EntryFilesRoundTrip, EveryEntryOfTheParameterFileRenders) {
    ASSERT_EQ(files::list_entries_with_offsets(par_file.c_str()), 0);
    const int count = files::dialog_names.count;
    EXPECT_GE(count, 12);
    for (int i = 0; i < count; ++i) {
        const std::string entry = files::dialog_names.slots[i].name;
        SCOPED_TRACE(entry);
        const RunResult r = run_morvalen(dir, "batch=yes '@" + par_file + "/" + entry + "' savename=out");
        EXPECT_EQ(r.exit_code, 0);
        EXPECT_EQ(r.err, "");
        EXPECT_TRUE(fs::exists(dir + "/out.gif"));
        fs::remove(dir + "/out.gif");
    }
}

TEST_F(EntryFilesRoundTrip, EntrySizeAndOptionsFile) {
    // The entry's own size; then an options file that names another size.
    RunResult r = run_morvalen(dir, "batch=yes '@" + par_file + "/Wide_Lightning' savename=wide video=cf1 video=sf1");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(gif_size(dir + "/wide.gif"), std::make_pair(640, 360));

    std::ofstream(dir + "/options.txt") << "; small and quick\nvideo=96x64 maxiter=30\nsavename=opt\n";
    r = run_morvalen(dir, "batch=yes @options.txt");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(gif_size(dir + "/opt.gif"), std::make_pair(96, 64));

    // The parameter file that comes with the program is found by its name alone.
    r = run_morvalen(dir, "batch=yes @morvalen.par/dendrite video=cf1 savename=named");
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(gif_size(dir + "/named.gif"), std::make_pair(64, 64));

    r = run_morvalen(dir, "batch=yes '@" + par_file + "/No_Such_Entry'");
    EXPECT_EQ(r.exit_code, 2);
    EXPECT_NE(r.err.find("'No_Such_Entry' file entry item not found"), std::string::npos) << r.err;
}

}  // namespace
