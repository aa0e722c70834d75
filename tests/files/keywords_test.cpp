// Tests of the keyword rows: for each keyword an accepted value with the setting it writes
// and a rejected value that leaves the setting alone; then the rows whose effect is more
// than one setting (ranges, showdot, sound, textcolors, "3d", makepar, video).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/colouring.h"
#include "engine/events.h"
#include "engine/loop_state.h"
#include "engine/settings.h"
#include "engine/type_index.h"
#include "engine/type_table.h"
#include "engine/entry_files.h"
#include "files/options.h"
#include "fractals/function_table.h"
#include "tests/support/option_support.h"
#include "tests/support/test_engine.h"
#include "threed/view3d.h"

namespace {

using namespace files;
using engine::fractal_opts;
using engine::run_opts;
using threed::view3d;

using test_support::capture_stop_message;
using test_support::shown;

using test_support::interpret;

// The keyword rows write to global settings, so values would carry over from one test to the next
// without a common starting point. Refused arguments are observed through shown, which collects
// the texts that the captured message box receives.
class KeywordsFixture : public ::testing::Test {
protected:
    // Besides the framework's call before each test, the row table and the odd values call this
    // within a test body to start again from the defaults. It must therefore be repeatable with no
    // TearDown in between.
    void SetUp() override {
        test_support::reset_engine();
        threed::view3d = threed::View3D{};
        fractal_opts.orbitsave = 0;  // kept by every reset, as it is for the run
        // Rows such as "lname=nineteencharacters1" expect the entry name to be empty after a
        // refusal, which holds only if no earlier argument left a name here.
        for (int k = 0; k < 4; ++k) entry_kinds[k].entry_name.clear();
        entry_kinds[ENTRY_PAR].file_name = "morvalen.par";
        // The console hooks stay in place except for the message box, so a bad argument is
        // recorded instead of printed.
        engine::FrontEnd hooks = test_support::console_front_end();
        hooks.message_box = capture_stop_message;
        engine::install_front_end(hooks);
        // The tests count messages exactly, one for a refused argument, so the list has to start
        // empty.
        shown.clear();
    }
    // Puts the console's own message box back, so messages of tests outside this fixture do not
    // end up in shown.
    void TearDown() override { engine::install_front_end(test_support::console_front_end()); }
};

// One row: the argument, the result it gives, and a setting with the value expected after it
// (for a rejected value: the default, unchanged).
struct RowCase {
    const char* argument;
    int result;
    // Called after the argument has been interpreted, so it reads the setting as the row left it.
    double (*value)();
    // A double holds every kind of setting in the table: integers, yes/no as 1 and 0, letters as
    // their character code, and a compound condition as 1 when all its parts are true.
    double expected;
};

// A lambda without captures converts to the plain function pointer in RowCase, and the expression
// is evaluated at the call, not when the table is built. That works because the settings are
// globals. A comma outside parentheses in the expression would split the macro argument.
#define SETTING(expr) [] { return static_cast<double>(expr); }

// Some rows pack several fields into one number so that one comparison covers them.
// "scalexyz=50/60/70" expects 50 * 10000 + 60 * 100 + 70 = 506070, "cyclerange" expects 1 * 1000 +
// 255 = 1255, "initorbit=0.5/-0.25" expects mode 1 * 10 - 0.25 = 9.75, and "debugflag=3" expects
// 21, that is flag 2 with the timer 1. A refused row names a setting whose default differs from
// the refused value, so a value stored before the check would show. A new row may stand anywhere
// in the table, because each starts from fresh defaults.
const RowCase row_cases[] = {
    // Start-up only.
    {"maxhistory=5", RESULT_STARTUP, SETTING(run_opts.maxhistory), 5},
    {"maxhistory=-1", RESULT_BAD, SETTING(run_opts.maxhistory), 10},
    {"exitnoask=yes", RESULT_STARTUP, SETTING(run_opts.exitnoask), 1},
    {"exitnoask=ok", RESULT_BAD, SETTING(run_opts.exitnoask), 0},
    // Files, names and saving.
    {"filename=.pot", 0, SETTING(run_opts.image_pattern == "*.pot"), 1},
    {"filename=pic.gif", RESULT_STARTUP, SETTING(run_opts.filename == "./pic.gif" && !run_opts.show_file), 1},
    {"recordcolors=c", 0, SETTING(run_opts.recordcolors), 'c'},
    {"recordcolors=x", RESULT_BAD, SETTING(run_opts.recordcolors), 'a'},
    {"maxlinelength=40", 0, SETTING(run_opts.maxlinelength), 40},
    {"maxlinelength=129", RESULT_BAD, SETTING(run_opts.maxlinelength), 72},
    {"threads=3", 0, SETTING(run_opts.threads), 3},
    {"threads=0", 0, SETTING(run_opts.threads), 0},
    {"threads=-1", RESULT_BAD, SETTING(run_opts.threads), 0},
    {"threads=1025", RESULT_BAD, SETTING(run_opts.threads), 0},
    {"savetime=5", 0, SETTING(run_opts.savetime), 5},
    {"gif87a=yes", 0, SETTING(run_opts.gif87a), 1},
    {"gif87a=x", RESULT_BAD, SETTING(run_opts.gif87a), 0},
    {"dither=yes", 0, SETTING(run_opts.dither), 1},
    {"dither=x", RESULT_BAD, SETTING(run_opts.dither), 0},
    {"fastrestore=yes", 0, SETTING(run_opts.fastrestore), 1},
    {"fastrestore=x", RESULT_BAD, SETTING(run_opts.fastrestore), 0},
    {"parmfile=my.par", RESULT_FRACTAL, SETTING(entry_kinds[ENTRY_PAR].file_name == "my.par"), 1},
    {"formulaname=spiral", RESULT_FRACTAL, SETTING(entry_kinds[ENTRY_FORMULA].entry_name == "spiral"), 1},
    {"formulaname=MySpiral", RESULT_FRACTAL, SETTING(entry_kinds[ENTRY_FORMULA].entry_name == "MySpiral"), 1},
    {"formulaname=nineteencharacters1", RESULT_BAD, SETTING(entry_kinds[ENTRY_FORMULA].entry_name.empty()), 1},
    {"lname=koch", RESULT_FRACTAL, SETTING(entry_kinds[ENTRY_LSYSTEM].entry_name == "koch"), 1},
    {"lname=nineteencharacters1", RESULT_BAD, SETTING(entry_kinds[ENTRY_LSYSTEM].entry_name.empty()), 1},
    {"ifs=fern", RESULT_FRACTAL, SETTING(entry_kinds[ENTRY_IFS].entry_name == "fern"), 1},
    {"ifs3d=fern3d", RESULT_FRACTAL, SETTING(entry_kinds[ENTRY_IFS].entry_name == "fern3d"), 1},
    {"ifs=nineteencharacters1", RESULT_BAD, SETTING(entry_kinds[ENTRY_IFS].entry_name.empty()), 1},
    {"orgfrmdir=/tmp", 0, SETTING(run_opts.orgfrmdir == "/tmp/"), 1},
    {"orgfrmdir=/no/such/dir", RESULT_BAD, SETTING(run_opts.orgfrmdir.empty()), 1},
    {"curdir=yes", 0, SETTING(run_opts.curdir), 1},
    {"curdir=x", RESULT_BAD, SETTING(run_opts.curdir), 0},
    {"tempdir=/tmp/", 0, SETTING(run_opts.temp_dir == "/tmp/"), 1},
    {"tempdir=/no/such/dir", RESULT_BAD, SETTING(run_opts.temp_dir.empty()), 1},
    {"workdir=/tmp", 0, SETTING(run_opts.workdir == "/tmp/"), 1},
    {"workdir=/no/such/dir", RESULT_BAD, SETTING(run_opts.workdir.empty()), 1},
    {"release=1900", RESULT_3D, SETTING(fractal_opts.release), 1900},
    {"release=-1", RESULT_BAD, SETTING(fractal_opts.release), engine::THIS_RELEASE},
    {"makemig=3", RESULT_BAD, SETTING(engine::flags.quit_requested), 0},
    {"orbitsave=sound", RESULT_FRACTAL, SETTING(fractal_opts.orbitsave), 2},
    {"orbitsave=yes", RESULT_FRACTAL, SETTING(fractal_opts.orbitsave), 1},
    {"orbitsave=no", RESULT_FRACTAL, SETTING(fractal_opts.orbitsave), 0},
    {"orbitsave=x", RESULT_BAD, SETTING(fractal_opts.orbitsave), 0},
    // Fractal type, region and parameters.
    {"viewwindows=2/0.5/no/320/200", RESULT_FRACTAL,
     SETTING(fractal_opts.view_reduction == 2 && fractal_opts.view_aspect == 0.5 && !fractal_opts.view_crop &&
             fractal_opts.view_xdots == 320 && fractal_opts.view_ydots == 200),
     1},
    {"viewwindows", RESULT_FRACTAL,
     SETTING(fractal_opts.view_window && fractal_opts.view_reduction == 4.2 && fractal_opts.view_crop), 1},
    {"viewwindows=1/2/3/4/5/6", RESULT_BAD, SETTING(fractal_opts.view_window), 0},
    {"viewwindows=1.5/2.5/3.5", RESULT_BAD, SETTING(fractal_opts.view_window), 0},
    {"aspectdrift=0.1", RESULT_FRACTAL, SETTING(run_opts.aspectdrift), 0.1},
    {"aspectdrift=-1", RESULT_BAD, SETTING(run_opts.aspectdrift), 0.02},
    {"aspectdrift=1/2", RESULT_BAD, SETTING(run_opts.aspectdrift), 0.02},
    {"invert=1/0.5/0.25", RESULT_FRACTAL, SETTING(fractal_opts.inversion[2]), 0.25},
    {"invert=2", RESULT_FRACTAL,
     SETTING(fractal_opts.inversion[1] == engine::AUTO_INVERSION && fractal_opts.inversion[2] == engine::AUTO_INVERSION), 1},
    {"invert=1/2", RESULT_BAD, SETTING(fractal_opts.inversion[0]), 0},
    {"initorbit=pixel", RESULT_FRACTAL, SETTING(fractal_opts.initorbit_mode), 2},
    {"initorbit=0.5/-0.25", RESULT_FRACTAL, SETTING(fractal_opts.initorbit_mode * 10 + fractal_opts.initorbit[1]), 9.75},
    {"initorbit=1", RESULT_BAD, SETTING(fractal_opts.initorbit_mode), 0},
    {"orbitname=plasma", RESULT_BAD, SETTING(fractal_opts.julibrot_formula_type), engine::T_JULIA},
    {"orbitname=nosuch", RESULT_BAD, SETTING(fractal_opts.julibrot_formula_type), engine::T_JULIA},
    {"3dmode=red-blue", RESULT_FRACTAL, SETTING(fractal_opts.julibrot_3d_mode), 3},
    {"3dmode=stereo", RESULT_BAD, SETTING(fractal_opts.julibrot_3d_mode), 0},
    {"julibrot3d=64/1", RESULT_FRACTAL,
     SETTING(fractal_opts.julibrot_zdots == 64 && fractal_opts.julibrot_origin == 1 && fractal_opts.julibrot_depth == 8), 1},
    {"julibrot3d=a/b", RESULT_BAD, SETTING(fractal_opts.julibrot_zdots), 128},
    {"julibroteyes=3", RESULT_FRACTAL, SETTING(fractal_opts.julibrot_eyes), 3},
    {"julibroteyes=1/2", RESULT_BAD, SETTING(fractal_opts.julibrot_eyes), 2.5},
    {"julibrotfromto=1/2/3/4", RESULT_FRACTAL, SETTING(fractal_opts.julibrot_from_to[3]), 4},
    {"julibrotfromto=1/2/3", RESULT_BAD, SETTING(fractal_opts.julibrot_from_to[3]), -0.25},
    {"miim=d/r/1/2", RESULT_FRACTAL,
     SETTING(fractal_opts.miim_method == 1 && fractal_opts.miim_side == 1 && fractal_opts.params[1] == 2 &&
             fractal_opts.params[2] == 0),
     1},
    {"miim=w/l", RESULT_FRACTAL, SETTING(fractal_opts.miim_method), 2},
    {"miim=run/right", RESULT_FRACTAL, SETTING(fractal_opts.miim_method * 10 + fractal_opts.miim_side), 31},
    {"miim=x/l", RESULT_BAD, SETTING(fractal_opts.miim_method), 0},
    {"miim=b/up", RESULT_BAD, SETTING(fractal_opts.miim_side), 0},
    {"bfdigits=100", RESULT_FRACTAL, SETTING(run_opts.bfdigits), 100},
    {"bfdigits=2001", RESULT_BAD, SETTING(run_opts.bfdigits), 0},
    {"deepzoom=perturbation", RESULT_FRACTAL, SETTING(fractal_opts.deepzoom), 1},
    {"deepzoom=arbitrary", RESULT_FRACTAL, SETTING(fractal_opts.deepzoom), 0},
    {"deepzoom=perturb", RESULT_BAD, SETTING(fractal_opts.deepzoom), 0},
    {"ismand=no", RESULT_FRACTAL, SETTING(fractal_opts.ismand), 0},
    {"ismand=x", RESULT_BAD, SETTING(fractal_opts.ismand), 1},
    {"symmetry=pi", RESULT_FRACTAL, SETTING(fractal_opts.forced_symmetry), 5},
    {"symmetry=none", RESULT_FRACTAL, SETTING(fractal_opts.forced_symmetry), 0},
    {"symmetry=diagonal", RESULT_BAD, SETTING(fractal_opts.forced_symmetry), 999},
    {"rseed=42", RESULT_FRACTAL, SETTING(fractal_opts.rseed * fractal_opts.rseed_given), 42},
    // Iteration, colouring and drawing.
    {"iterincr=whatever", 0, SETTING(fractal_opts.maxit), 150},
    {"inside=epsilon", RESULT_FRACTAL, SETTING(fractal_opts.inside), -100},
    {"inside=per", RESULT_FRACTAL, SETTING(fractal_opts.inside), -102},
    {"inside=star", RESULT_FRACTAL, SETTING(fractal_opts.inside), -101},
    {"inside=zmag", RESULT_FRACTAL, SETTING(fractal_opts.inside), -59},
    {"inside=bof61", RESULT_FRACTAL, SETTING(fractal_opts.inside), -61},
    {"inside=fmo", RESULT_FRACTAL, SETTING(fractal_opts.inside), -103},
    {"inside=atan", RESULT_FRACTAL, SETTING(fractal_opts.inside), -104},
    {"inside=maxiter", RESULT_FRACTAL, SETTING(fractal_opts.inside), -1},
    {"inside=-5000", RESULT_FRACTAL, SETTING(fractal_opts.inside), -5000},
    {"inside=zma", RESULT_BAD, SETTING(fractal_opts.inside), 1},
    {"inside=st", RESULT_BAD, SETTING(fractal_opts.inside), 1},
    {"outside=summ", RESULT_FRACTAL, SETTING(fractal_opts.outside), -5},
    {"outside=tdis", RESULT_FRACTAL, SETTING(fractal_opts.outside), -8},
    {"outside=-8", RESULT_FRACTAL, SETTING(fractal_opts.outside), -8},
    {"outside=255", RESULT_FRACTAL, SETTING(fractal_opts.outside), 255},
    {"outside=-9", RESULT_BAD, SETTING(fractal_opts.outside), -1},
    {"outside=256", RESULT_BAD, SETTING(fractal_opts.outside), -1},
    {"outside=sum", RESULT_BAD, SETTING(fractal_opts.outside), -1},
    {"proximity=0.5", RESULT_FRACTAL, SETTING(fractal_opts.proximity), 0.5},
    {"fillcolor=5", RESULT_FRACTAL, SETTING(fractal_opts.fillcolor), 5},
    {"fillcolor=normal", RESULT_FRACTAL, SETTING(fractal_opts.fillcolor), -1},
    {"fillcolor=bright", RESULT_BAD, SETTING(fractal_opts.fillcolor), -1},
    {"finattract=yes", RESULT_FRACTAL, SETTING(fractal_opts.finattract), 1},
    {"finattract=x", RESULT_BAD, SETTING(fractal_opts.finattract), 0},
    {"nobof=yes", RESULT_FRACTAL, SETTING(fractal_opts.nobof), 1},
    {"nobof=x", RESULT_BAD, SETTING(fractal_opts.nobof), 0},
    {"biomorph=3", RESULT_FRACTAL, SETTING(fractal_opts.biomorph), 3},
    {"potential=255/2.5/300/16bit", RESULT_FRACTAL,
     SETTING(fractal_opts.potential_maxcolour == 255 && fractal_opts.potential_slope == 2.5 &&
             fractal_opts.potential_bailout == 300 && fractal_opts.potential_16bit),
     1},
    {"potential=255/2.5/300/8bit", RESULT_BAD, SETTING(fractal_opts.potential_maxcolour), 0},
    {"decomp=256/1000", RESULT_FRACTAL,
     SETTING(fractal_opts.decomp[0] == 256 && fractal_opts.decomp[1] == 1000 && fractal_opts.bailout == 1000), 1},
    {"decomp=2", RESULT_FRACTAL, SETTING(fractal_opts.decomp[0] * 10000 + fractal_opts.bailout), 20000},
    {"decomp", RESULT_BAD, SETTING(fractal_opts.decomp[0]), 0},
    {"decomp=1/x", RESULT_BAD, SETTING(fractal_opts.decomp[0]), 0},
    {"distest=1/50/640/480", RESULT_FRACTAL,
     SETTING(fractal_opts.distest == 1 && fractal_opts.distest_width == 50 && fractal_opts.distest_res[0] == 640 &&
             fractal_opts.distest_res[1] == 480),
     1},
    {"distest=1/50/640/0", RESULT_FRACTAL, SETTING(fractal_opts.distest_res[0]), 0},
    {"distest=3", RESULT_FRACTAL, SETTING(fractal_opts.distest_width), 71},
    {"distest=x", RESULT_BAD, SETTING(fractal_opts.distest), 0},
    {"logmap=yes", RESULT_FRACTAL, SETTING(fractal_opts.logmap), 1},
    {"logmap=old", RESULT_FRACTAL, SETTING(fractal_opts.logmap), -1},
    {"logmap=7", RESULT_FRACTAL, SETTING(fractal_opts.logmap), 7},
    {"logmode=table", RESULT_FRACTAL,
     SETTING(fractal_opts.logmode == 2 && !fractal_opts.logmap_auto), 1},
    {"logmode=auto", RESULT_FRACTAL, SETTING(fractal_opts.logmap_auto), 1},
    {"logmode=x", RESULT_BAD, SETTING(fractal_opts.logmap_auto), 0},
    {"passes=h", RESULT_FRACTAL, SETTING(fractal_opts.passes), 'h'},
    {"passes=v", RESULT_FRACTAL, SETTING(fractal_opts.passes), 'v'},
    {"cyclerange", 0, SETTING(fractal_opts.cyclerange_lo * 1000 + fractal_opts.cyclerange_hi), 1255},
    {"cyclerange=10", 0, SETTING(fractal_opts.cyclerange_lo * 1000 + fractal_opts.cyclerange_hi), 10255},
    {"cyclerange=0/0", 0, SETTING(fractal_opts.cyclerange_lo * 1000 + fractal_opts.cyclerange_hi), 0},
    {"cyclerange=200/100", RESULT_BAD, SETTING(fractal_opts.cyclerange_lo), 1},
    {"cyclerange=1/256", RESULT_BAD, SETTING(fractal_opts.cyclerange_hi), 255},
    {"cyclerange=-1/10", RESULT_BAD, SETTING(fractal_opts.cyclerange_lo), 1},
    {"olddemmcolors=yes", 0, SETTING(fractal_opts.olddemmcolors), 1},
    {"olddemmcolors=x", RESULT_BAD, SETTING(fractal_opts.olddemmcolors), 0},
    {"mathtolerance=0.1/0.2", 0, SETTING(run_opts.mathtolerance[0] + run_opts.mathtolerance[1]), 0.1 + 0.2},
    {"mathtolerance=/0.2", 0, SETTING(run_opts.mathtolerance[0]), 0.05},
    {"minstack=3000", 0, SETTING(run_opts.minstack), 3000},
    {"minstack=1/2", RESULT_BAD, SETTING(run_opts.minstack), 2200},
    // Display, orbits and diagnostics.
    {"showorbit=yes", 0, SETTING(run_opts.showorbit), 1},
    {"showorbit=maybe", 0, SETTING(run_opts.showorbit), -1},
    {"orbitdelay=10", 0, SETTING(fractal_opts.orbit_delay), 10},
    {"debugflag=3", 0, SETTING(run_opts.debugflag * 10 + run_opts.timer), 21},
    // 3D, stereo and ray trace.
    {"sphere=yes", RESULT_3D, SETTING(view3d.sphere), 1},
    {"sphere=x", RESULT_BAD, SETTING(view3d.sphere), 0},
    {"rotation=10/20/30", RESULT_STARTUP, SETTING(view3d.rotation[2]), 30},
    {"rotation=10/20", RESULT_BAD, SETTING(view3d.rotation[0]), 60},
    {"rotation=10/20/3.5", RESULT_BAD, SETTING(view3d.rotation[0]), 60},
    {"scalexyz=50/60/70", RESULT_3D, SETTING(view3d.xscale * 10000 + view3d.yscale * 100 + view3d.roughness), 506070},
    {"scalexyz=50", RESULT_BAD, SETTING(view3d.xscale), 90},
    {"roughness=40", RESULT_3D, SETTING(view3d.roughness), 40},
    {"waterline=5", RESULT_3D, SETTING(view3d.waterline), 5},
    {"waterline=-1", RESULT_BAD, SETTING(view3d.waterline), 0},
    {"filltype=-1", RESULT_3D, SETTING(view3d.filltype), -1},
    {"filltype=7", RESULT_BAD, SETTING(view3d.filltype), 2},
    {"perspective=100", RESULT_STARTUP, SETTING(view3d.perspective), 100},
    {"perspective=far", RESULT_BAD, SETTING(view3d.perspective), 0},
    {"xyshift=1/2", RESULT_STARTUP, SETTING(view3d.xyshift[1]), 2},
    {"xyshift=1", RESULT_BAD, SETTING(view3d.xyshift[0]), 0},
    {"xyadjust=-3/4", RESULT_STARTUP, SETTING(view3d.xyadjust[0]), -3},
    {"xyadjust=1/2/3", RESULT_BAD, SETTING(view3d.xyadjust[0]), 0},
    {"lightsource=1/2/3", RESULT_3D, SETTING(view3d.lightsource[1]), 2},
    {"lightsource=1/2", RESULT_BAD, SETTING(view3d.lightsource[1]), -1},
    {"smoothing=3", RESULT_3D, SETTING(view3d.smoothing), 3},
    {"smoothing=-1", RESULT_BAD, SETTING(view3d.smoothing), 0},
    {"ambient=100", RESULT_3D, SETTING(view3d.ambient), 100},
    {"ambient=101", RESULT_BAD, SETTING(view3d.ambient), 20},
    {"haze=50", RESULT_3D, SETTING(view3d.haze), 50},
    {"haze=-1", RESULT_BAD, SETTING(view3d.haze), 0},
    {"randomize=7", RESULT_3D, SETTING(view3d.randomize), 7},
    {"randomize=8", RESULT_BAD, SETTING(view3d.randomize), 0},
    {"transparent=5", RESULT_3D, SETTING(view3d.transparent[0] * 100 + view3d.transparent[1]), 505},
    {"transparent=5/9", RESULT_3D, SETTING(view3d.transparent[1]), 9},
    {"transparent", RESULT_BAD, SETTING(view3d.transparent[0]), 0},
    {"longitude=170/10", RESULT_3D, SETTING(view3d.rotation[0] * 1000 + view3d.rotation[1]), 170010},
    {"longitude=170", RESULT_BAD, SETTING(view3d.rotation[0]), 60},
    {"latitude=-80/80", RESULT_3D, SETTING(view3d.rotation[2] * 1000 + view3d.xscale), -80000 + 80},
    {"latitude=1/2/3", RESULT_BAD, SETTING(view3d.xscale), 90},
    {"radius=50", RESULT_3D, SETTING(view3d.yscale), 50},
    {"radius=-1", RESULT_BAD, SETTING(view3d.yscale), 90},
    {"preview=yes", RESULT_3D, SETTING(view3d.preview), 1},
    {"preview=x", RESULT_BAD, SETTING(view3d.preview), 0},
    {"showbox=yes", RESULT_3D, SETTING(view3d.showbox), 1},
    {"showbox=x", RESULT_BAD, SETTING(view3d.showbox), 0},
    {"coarse=3", RESULT_3D, SETTING(view3d.coarse), 3},
    {"coarse=2", RESULT_BAD, SETTING(view3d.coarse), 20},
    {"coarse=2001", RESULT_BAD, SETTING(view3d.coarse), 20},
    {"stereo=4", RESULT_STARTUP, SETTING(view3d.stereo), 4},
    {"stereo=5", RESULT_BAD, SETTING(view3d.stereo), 0},
    {"interocular=3", RESULT_STARTUP, SETTING(view3d.interocular), 3},
    {"converge=-2", RESULT_STARTUP, SETTING(view3d.converge), -2},
    {"crop=1/2/3/100", RESULT_STARTUP, SETTING(view3d.crop[3]), 100},
    {"crop=1/2/3/101", RESULT_BAD, SETTING(view3d.crop[0]), 4},
    {"crop=1/2/3", RESULT_BAD, SETTING(view3d.crop[0]), 4},
    {"bright=50/60", RESULT_STARTUP, SETTING(view3d.bright[1]), 60},
    {"bright=50", RESULT_BAD, SETTING(view3d.bright[0]), 80},
    {"fullcolor=yes", RESULT_3D, SETTING(view3d.fullcolor), 1},
    {"fullcolor=x", RESULT_BAD, SETTING(view3d.fullcolor), 0},
    {"targa_overlay=yes", RESULT_3D, SETTING(view3d.targa_overlay), 1},
    {"targa_overlay=x", RESULT_BAD, SETTING(view3d.targa_overlay), 0},
    {"truecolor=yes", RESULT_STARTUP, SETTING(fractal_opts.truecolor), 1},
    {"truecolor=x", RESULT_BAD, SETTING(fractal_opts.truecolor), 0},
    {"truemode=iter", RESULT_STARTUP, SETTING(fractal_opts.truemode), 1},
    {"truemode=3", RESULT_STARTUP, SETTING(fractal_opts.truemode), 3},
    {"truemode=5", RESULT_STARTUP, SETTING(fractal_opts.truemode), 0},
    {"usegrayscale=yes", RESULT_3D, SETTING(view3d.usegrayscale), 1},
    {"usegrayscale=x", RESULT_BAD, SETTING(view3d.usegrayscale), 0},
    {"monitorwidth=12.5", RESULT_3D, SETTING(view3d.monitorwidth), 12.5},
    {"monitorwidth=1/2", RESULT_BAD, SETTING(view3d.monitorwidth), 10},
    {"background=0/10/255", RESULT_3D, SETTING(view3d.background[1]), 10},
    {"background=256/0/0", RESULT_BAD, SETTING(view3d.background[0]), 51},
    {"ray=6", RESULT_3D, SETTING(view3d.ray), 6},
    {"ray=7", RESULT_3D, SETTING(view3d.ray), 7},  // the DXF scene
    {"ray=8", RESULT_BAD, SETTING(view3d.ray), 0},
    {"brief=yes", RESULT_3D, SETTING(view3d.brief), 1},
    {"brief=x", RESULT_BAD, SETTING(view3d.brief), 0},
    {"lightname=lamp", 0, SETTING(view3d.lightname == "lamp"), 1},
};

TEST_F(KeywordsFixture, EachRowChecksItsValueAndWritesItsSetting) {
    for (const RowCase& c : row_cases) {
        // Adds the argument to a failure message, which would otherwise point to the same line for
        // every row.
        SCOPED_TRACE(c.argument);
        // Needed for each row: a refused value is compared with the default, and the row before
        // may have changed that very setting.
        SetUp();
        EXPECT_EQ(interpret(c.argument), c.result);
        // Allows for rounding in the last places, as in the mathtolerance row, where two parsed
        // values are added and compared with 0.1 + 0.2.
        EXPECT_DOUBLE_EQ(c.value(), c.expected);
        // A refusal must be reported once, not silently and not twice, and an accepted value must
        // report nothing.
        EXPECT_EQ(shown.size(), c.result == RESULT_BAD ? 1u : 0u);
    }
}

// Rows kept for sets written by other editions: the value is checked, nothing is set.
TEST_F(KeywordsFixture, AcceptedWithoutEffectStillCheckTheirValues) {
    // The values sit on both sides of the limits together with the list below: "cyclelimit=256" is
    // accepted while 1 and 257 are refused.
    const char* const accepted[] = {
        "askvideo=yes", "ramvideo=anything", "tplus=no",  "noninterlaced=yes", "maxcolorres=24",
        "pixelzoom=7",  "cyclelimit=256",    "autokey=play", "autokeyname=keys.key", "exitmode=3f",
        "tweaklzw=1/2", "printer=hp/300/1",  "printfile=out.prn", "rleps=yes", "colorps=no",
        "epsf=2",       "title=yes",         "translate=3", "plotstyle=1", "halftone=1/2/3",
        "linefeed=crlf", "comport=1/9600/n81",
    };
    for (const char* arg : accepted) EXPECT_EQ(interpret(arg), 0) << arg;
    // Two kinds of refusal share this list: known words with a value outside their range or form,
    // and words that are refused whatever their value is.
    const char* const rejected[] = {
        "askvideo=x", "tplus=1", "noninterlaced=maybe", "maxcolorres=5", "cyclelimit=1",
        "cyclelimit=257", "autokey=replay", "title=x", "halftone=1/x", "linefeed=lfcr", "comport=1/9600",
        // Words of other editions that this system refuses.
        "adapter=ega", "attack=3", "attenuate=no", "biospalette=yes", "decay=1", "egamono=yes",
        "hertz=440", "high=1", "makedoc", "mcga=yes", "polyphony=2", "scalemap=1/2", "srelease=1",
        "sustain=1", "textsafe=yes", "vesadetect=yes", "volume=3", "wavetype=1",
    };
    for (const char* arg : rejected) EXPECT_EQ(interpret(arg), RESULT_BAD) << arg;
    // The messages of both loops have piled up by now, so this also proves that no accepted
    // argument above reported anything.
    EXPECT_EQ(shown.size(), std::size(rejected));
}

TEST_F(KeywordsFixture, RangesStoreStripesAndRefuseDisorder) {
    // A negative first number asks for stripes. It is stored as the marker -1 followed by its
    // size, and the other limits follow as given: -5/10/20 becomes -1, 5, 10, 20, one element more
    // than was written.
    EXPECT_EQ(interpret("ranges=-5/10/20"), RESULT_FRACTAL);
    EXPECT_EQ(fractal_opts.ranges, (std::vector<int>{-1, 5, 10, 20}));
    EXPECT_EQ(interpret("ranges=3/3/40"), RESULT_FRACTAL);  // equal neighbours are in order
    EXPECT_EQ(fractal_opts.ranges, (std::vector<int>{3, 3, 40}));
    // A refused list must leave the last good one whole, so {3, 3, 40} is expected after each of
    // these. An element stored before the fault was found, such as the 10 of "10/5", would show
    // here.
    for (const char* bad : {"ranges=10/5", "ranges=5/-3", "ranges=0", "ranges=-16384/5", "ranges=1/x", "ranges"}) {
        EXPECT_EQ(interpret(bad), RESULT_BAD) << bad;
        EXPECT_EQ(fractal_opts.ranges, (std::vector<int>{3, 3, 40})) << bad;
    }
    std::string many = "ranges=1";
    // Builds 1/2/3 and so on up to 65. The numbers are valid and in rising order, so the refusal
    // can come only from how many there are.
    for (int i = 2; i <= 65; ++i) many.append("/").append(std::to_string(i));
    EXPECT_EQ(interpret(many), RESULT_BAD);
}

TEST_F(KeywordsFixture, ShowdotColourLetterAndSize) {
    // Without a value the dot gets colour 15.
    EXPECT_EQ(interpret("showdot"), 0);
    EXPECT_EQ(fractal_opts.showdot, 15);
    // A letter goes to showdot_auto and the colour becomes 15 again; the second part is the size.
    EXPECT_EQ(interpret("showdot=b/4"), 0);
    EXPECT_EQ(fractal_opts.showdot, 15);
    EXPECT_EQ(run_opts.showdot_auto, 'b');
    EXPECT_EQ(run_opts.showdot_size, 4);
    // Negative numbers are accepted but limited: the colour stops at -1 and the size at 0. A
    // numeric colour also clears the letter left by the argument before, so an old "b" does not
    // stay in force.
    EXPECT_EQ(interpret("showdot=-4/-2"), 0);
    EXPECT_EQ(fractal_opts.showdot, -1);
    EXPECT_EQ(run_opts.showdot_auto, 0);
    EXPECT_EQ(run_opts.showdot_size, 0);
    EXPECT_EQ(interpret("showdot=9/x"), 0);  // a size that is no integer is not read
    EXPECT_EQ(run_opts.showdot_size, 0);
    // The 9 checked below comes from "showdot=9/x" two lines up: its colour was taken although its
    // size was not read, and the refused letter leaves it alone.
    EXPECT_EQ(interpret("showdot=q"), RESULT_BAD);
    EXPECT_EQ(fractal_opts.showdot, 9);
}

TEST_F(KeywordsFixture, SoundSettingFromTheFirstLetterAndTheNumberOfParts) {
    // A bare word gives its own number plus 8: off is 0 + 8, yes and beep 1 + 8, x, y and z 2 to 4
    // + 8. With further parts the 8 is missing, so "yes/2" gives 1 and "z/1/2/3/4" gives 4.
    const struct { const char* arg; int sound; } cases[] = {
        {"sound=off", 8}, {"sound=no", 8}, {"sound=yes", 9}, {"sound=beep", 9}, {"sound=x", 10},
        {"sound=y", 11},  {"sound=z", 12}, {"sound=yes/2", 1}, {"sound=z/1/2/3/4", 4},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(interpret(c.arg), 0) << c.arg;
        EXPECT_EQ(fractal_opts.sound, c.sound) << c.arg;
    }
    // An unknown word is refused, and so is a sixth part, five being accepted in the list above.
    // The last accepted value, 4, stays after both.
    EXPECT_EQ(interpret("sound=loud"), RESULT_BAD);
    EXPECT_EQ(interpret("sound=z/1/2/3/4/5"), RESULT_BAD);
    EXPECT_EQ(fractal_opts.sound, 4);
}

TEST_F(KeywordsFixture, TextcolorsHexValuesAndMono) {
    // Read before the argument is interpreted, so the test does not depend on which default colour
    // the second entry has.
    const unsigned char second = run_opts.textcolors[1];
    // The parts are hexadecimal, background in the high digit and foreground in the low one. 08 is
    // foreground 8 on 0 and becomes 0f; 33 would be invisible and becomes 3f. The last part, x, is
    // no number, yet the argument as a whole is still accepted.
    EXPECT_EQ(interpret("textcolors=1e//08/33/x"), 0);
    EXPECT_EQ(run_opts.textcolors[0], 0x1e);
    EXPECT_EQ(run_opts.textcolors[1], second);  // an empty part keeps its colour
    EXPECT_EQ(run_opts.textcolors[2], 0x0f);    // grey on black becomes white
    EXPECT_EQ(run_opts.textcolors[3], 0x3f);    // foreground equal to background becomes white
    // Mono overwrites the entries set above, including the one that an empty part had kept.
    // Entries 0, 1, 6 and 30 are samples: bright, normal and reversed text, and one far down the
    // table.
    EXPECT_EQ(interpret("textcolors=mono"), 0);
    EXPECT_EQ(run_opts.textcolors[0], 15);
    EXPECT_EQ(run_opts.textcolors[1], 7);
    EXPECT_EQ(run_opts.textcolors[6], 0x70);
    EXPECT_EQ(run_opts.textcolors[30], 7);
}

TEST_F(KeywordsFixture, ThreeDResetsTheThreeDOptions) {
    // "3d" first keeps what follows it; "3d" after them loses them.
    EXPECT_EQ(interpret("3d=yes"), RESULT_3D | RESULT_3D_ON);
    // Given after "3d=yes", so the value holds. Its result is RESULT_STARTUP although it writes a
    // 3D setting.
    EXPECT_EQ(interpret("rotation=10/20/30"), RESULT_STARTUP);
    EXPECT_EQ(view3d.rotation[0], 10);
    EXPECT_EQ(fractal_opts.display3d, 1);

    EXPECT_EQ(interpret("ambient=50"), RESULT_3D);
    // "3d=no" does more than switch the transform off: it puts the 3D options back as "3d=yes"
    // does, so both the rotation and the ambient value set above are lost. The result lacks
    // RESULT_3D_ON.
    EXPECT_EQ(interpret("3d=no"), RESULT_3D);
    EXPECT_EQ(view3d.rotation[0], 60);
    EXPECT_EQ(view3d.ambient, 20);
    EXPECT_EQ(fractal_opts.display3d, 0);

    EXPECT_EQ(interpret("3d=overlay"), RESULT_3D | RESULT_3D_ON);
    EXPECT_EQ(fractal_opts.display3d, 1);  // nothing on screen to lay it over
    // Stands in for a finished image. With it the same argument as before now gives -1, the
    // overlay, instead of falling back to 1.
    engine::loop.calc_state = engine::CALC_COMPLETE;
    EXPECT_EQ(interpret("3d=overlay"), RESULT_3D | RESULT_3D_ON);
    EXPECT_EQ(fractal_opts.display3d, -1);
    // Neither yes, no nor overlay, so it is refused.
    EXPECT_EQ(interpret("3d=maybe"), RESULT_BAD);

    // The fractal-group reset also resets the 3D options.
    EXPECT_EQ(interpret("haze=30"), RESULT_3D);
    // The argument returns both flags together, and the checks below show the haze gone and the
    // overlay mode of -1 back at 0.
    EXPECT_EQ(interpret("reset"), RESULT_RESET | RESULT_FRACTAL);
    EXPECT_EQ(view3d.haze, 0);
    EXPECT_EQ(fractal_opts.display3d, 0);
}

TEST_F(KeywordsFixture, SphereBringsItsProjectionsDefaultsAndLaterValuesStay) {
    EXPECT_EQ(interpret("3d=yes"), RESULT_3D | RESULT_3D_ON);
    // Set before the sphere on purpose: the change of projection replaces it with 30, so options
    // for a sphere have to follow "sphere=yes".
    EXPECT_EQ(interpret("roughness=70"), RESULT_3D);
    EXPECT_EQ(interpret("sphere=yes"), RESULT_3D);
    EXPECT_EQ(view3d.roughness, 30);
    EXPECT_EQ(view3d.rotation[0], 180);  // longitude 180 to 0, latitude -90 to 90, radius 100
    EXPECT_EQ(view3d.rotation[1], 0);
    EXPECT_EQ(view3d.rotation[2], -90);
    // The sphere reuses fields of the flat projection: rotation[0] and [1] hold the longitudes,
    // rotation[2] and xscale the latitudes, and yscale the radius. This 90 is therefore the upper
    // latitude and not a scale, though it equals the flat default of xscale.
    EXPECT_EQ(view3d.xscale, 90);
    EXPECT_EQ(view3d.yscale, 100);
    EXPECT_EQ(view3d.lightsource[1], 1);
    // Differs from the sphere's own 180 to 0, so the check after the repeated "sphere=yes" can
    // tell a kept value from a fresh default.
    EXPECT_EQ(interpret("longitude=170/10"), RESULT_3D);
    EXPECT_EQ(interpret("sphere=yes"), RESULT_3D);  // no change of projection: the values stay
    EXPECT_EQ(view3d.rotation[0], 170);
    // Going back is a change of projection too. The shared fields must be reset, or the longitude
    // 170 would be taken as a rotation and the radius 100 as a scale.
    EXPECT_EQ(interpret("sphere=no"), RESULT_3D);
    EXPECT_EQ(view3d.rotation[0], 60);
    EXPECT_EQ(view3d.rotation[1], 30);
    EXPECT_EQ(view3d.yscale, 90);
    EXPECT_EQ(view3d.lightsource[1], -1);
    // The refused word leaves the flat projection chosen by "sphere=no".
    EXPECT_EQ(interpret("sphere=perhaps"), RESULT_BAD);
    EXPECT_FALSE(view3d.sphere);
}

TEST_F(KeywordsFixture, OrbitsaveBitsOnlyAddUp) {
    // Sound is bit 2 and yes is bit 1. The second argument adds its bit to the first, giving 3,
    // and "no" adds nothing and takes nothing away.
    EXPECT_EQ(interpret("orbitsave=sound"), RESULT_FRACTAL);
    EXPECT_EQ(fractal_opts.orbitsave, 2);
    EXPECT_EQ(interpret("orbitsave=yes"), RESULT_FRACTAL);
    EXPECT_EQ(interpret("orbitsave=no"), RESULT_FRACTAL);
    EXPECT_EQ(fractal_opts.orbitsave, 3);
    // Not even the reset clears the bits, which is why the fixture sets the field to 0 itself;
    // otherwise the value 3 would reach the tests that run later.
    EXPECT_EQ(interpret("reset"), RESULT_RESET | RESULT_FRACTAL);
    EXPECT_EQ(fractal_opts.orbitsave, 3);  // they stay for the run
}

TEST_F(KeywordsFixture, CommentSlotsKeepCaseAndSkipEmptyParts) {
    // The first argument fills slot 0. The second starts with an empty part, which skips slot 0
    // and keeps "Hello" there, then fills slots 1 and 2.
    EXPECT_EQ(interpret("comment=Hello/World"), 0);
    EXPECT_EQ(interpret("comment=/Second/" + std::string(60, 'x')), 0);
    EXPECT_EQ(run_opts.comments[0], "Hello");
    EXPECT_EQ(run_opts.comments[1], "Second");
    // The 60 characters given are cut to 56 without a refusal.
    EXPECT_EQ(run_opts.comments[2], std::string(56, 'x'));
    // No argument reached the fourth slot, so it is still empty.
    EXPECT_EQ(run_opts.comments[3], "");
}

// A file that does not exist gives an empty string, so the prefix checks on it fail instead of
// stopping the test. Binary mode keeps the line ends that those checks compare.
std::string file_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST_F(KeywordsFixture, MakeparIsStartUpOnlyAndNeedsAName) {
    const std::string dir = test_support::make_temp_dir();
    // From a loaded set the argument is refused, even with a complete file and entry name. The
    // calls below leave the mode out and so use the default of interpret.
    EXPECT_EQ(interpret("makepar=" + dir + "/out.par/entry", MODE_PAR), RESULT_BAD);
    // A refusal must not end the run, unlike the accepted argument further down.
    EXPECT_EQ(engine::flags.quit_requested, 0);
    EXPECT_EQ(interpret("makepar=out"), RESULT_BAD);  // no entry, no image, no palette
    EXPECT_EQ(interpret("makepar=" + dir + "/"), RESULT_BAD);   // a directory is no file
    EXPECT_EQ(interpret("makepar=" + dir + "/2/2"), RESULT_BAD);  // pieces need an entry name
    EXPECT_EQ(interpret("makepar=a/b/"), RESULT_BAD);
    // The refused calls must not have created the file. This has to be checked before the next
    // call, which writes that very file.
    EXPECT_FALSE(std::filesystem::exists(dir + "/out.par"));

    // ".par" is added, the name is cut at 18 characters and heads a whole entry.
    EXPECT_EQ(interpret("makepar=" + dir + "/out/" + std::string(20, 'e')), 0);
    const std::string par = file_text(dir + "/out.par");
    // Searching backwards from position 0 matches at the start of the text alone, so the entry
    // heads the file. Of the 20 letters given, 18 are left before the brace.
    EXPECT_EQ(par.rfind(std::string(18, 'e') + " {\n", 0), 0u) << par;
    // The default type is written out, so the entry stands on its own without relying on the
    // reader's settings.
    EXPECT_NE(par.find(" type=mandel"), std::string::npos) << par;
    EXPECT_EQ(engine::flags.quit_requested, 1);  // the argument is the whole run
    EXPECT_EQ(engine::loop.exit_code, 0);

    // Only a palette named: the entry has the colours and nothing else.
    run_opts.map_name = "blues.map";
    // No entry name is given here, so the palette supplies one: "blues.map" becomes "blues". The
    // extension ".txt" is kept as written, while "out" above had ".par" added.
    EXPECT_EQ(interpret("makepar=" + dir + "/out.txt"), 0);
    const std::string colours = file_text(dir + "/out.txt");
    // The name is padded with spaces before the brace, and the colours come first in the entry.
    EXPECT_EQ(colours.rfind("blues              {\n  colors=", 0), 0u) << colours;
    // Neither the version heading nor the type may appear: loading such an entry should change the
    // palette and leave the fractal alone.
    EXPECT_EQ(colours.find("Version"), std::string::npos);
    EXPECT_EQ(colours.find("type="), std::string::npos);
    // The checks above are of the kind that go on after a failure, so the directory is removed in
    // that case too.
    test_support::remove_tree(dir);
}

TEST_F(KeywordsFixture, MakemigJoinsThePieces) {
    const std::string dir = test_support::make_temp_dir();
    // The pieces are looked for in the current directory, so the test has to move there. The old
    // path is kept because the directory is shared by the whole process.
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    // 37 pieces across are too many. The argument is refused before any piece is looked for.
    EXPECT_EQ(interpret("makemig=37/2"), RESULT_BAD);
    EXPECT_EQ(interpret("makemig=3/2"), 0);  // there are no pieces here
    // The argument itself was understood, hence the result 0. The failure to join shows in the
    // exit code, and the run ends either way.
    EXPECT_EQ(engine::loop.exit_code, 1);
    EXPECT_EQ(engine::flags.quit_requested, 1);
    EXPECT_FALSE(std::filesystem::exists("fractmig.gif"));
    // Must come before the removal: the process would otherwise stand in a deleted directory, and
    // relative paths in later tests would fail.
    std::filesystem::current_path(before);
    test_support::remove_tree(dir);
}

TEST_F(KeywordsFixture, VideoKeysAndSizes) {
    // Function keys are accepted in upper or lower case, with the prefixes s, c and a, and map to
    // fixed sizes. Among the written sizes, 1x1 and 65535x32 reach the limits, and 00000640x480
    // shows that leading zeros do not count towards the size.
    const struct { const char* arg; int width, height; } sizes[] = {
        {"video=F3", 640, 480}, {"video=sf5", 1920, 1080}, {"video=CF3", 256, 256},
        {"video=af3", 480, 640}, {"video=f10", 1280, 960}, {"video=320x200", 320, 200},
        {"video=50x2048", 50, 2048}, {"video=1x1", 1, 1}, {"video=65535x32", 65535, 32},
        {"video=00000640x480", 640, 480},
    };
    for (const auto& s : sizes) {
        EXPECT_EQ(interpret(s.arg), RESULT_STARTUP) << s.arg;
        EXPECT_EQ(run_opts.pending_width, s.width) << s.arg;
        EXPECT_EQ(run_opts.pending_height, s.height) << s.arg;
    }
    // Sizes beyond the limits are bad arguments that say the limits.
    for (const char* bad : {"video=0x100", "video=100x65536", "video=99999999999999999999x2"}) {
        // Cleared for each size, so that back() below is the message of this argument and not of
        // the one before.
        shown.clear();
        EXPECT_EQ(interpret(bad), RESULT_BAD) << bad;
        // back() on an empty vector is undefined, so the test has to stop here if nothing was
        // reported.
        ASSERT_FALSE(shown.empty()) << bad;
        // The number with twenty digits gets the same message as 65536: it is too large for an int
        // and must not wrap round to a size that looks valid.
        EXPECT_NE(shown.back().find("\nEach side of video=WIDTHxHEIGHT is 1 to 65535 pixels."), std::string::npos)
            << shown.back();
    }
    // Video modes of other systems are accepted and change nothing, with a note.
    static std::string noted;
    // The whole set of hooks is copied, so putting it back restores the captured message box as
    // well.
    const engine::FrontEnd kept = engine::front_end;
    // The hook takes a plain function pointer, so the lambda cannot capture; it reaches the text
    // because noted is static.
    engine::front_end.diagnostic = [](const char* text) { noted = text; };
    for (const char* other : {"video=f11", "video=bf3", "video=640x", "video=x480", "video=640x480x8",
                              "video=-640x480", "video", "video=ega"}) {
        // Without this the note of the argument before would satisfy the check.
        noted.clear();
        EXPECT_EQ(interpret(other), 0) << other;
        EXPECT_NE(noted.find("has no effect"), std::string::npos) << other;
    }
    // The hook writes to this test's string, so it must not stay installed for the argument at the
    // end or for other tests.
    engine::front_end = kept;
    // 640 comes from the last accepted size, 00000640x480. Neither the refused sizes nor the modes
    // without effect have touched it.
    EXPECT_EQ(run_opts.pending_width, 640);
    // The note of a refused size does not leak into the next bad argument's message.
    shown.clear();
    // Any refused argument serves here, so its result is not checked. What matters is that its
    // message lacks the limits that the refused video sizes had added to theirs.
    interpret("maxiter=1");
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back().find("Each side"), std::string::npos);
}

TEST_F(KeywordsFixture, FileNameValuesInAParameterSet) {
    // A set loaded later names the start-up image only for a 3D transform.
    EXPECT_EQ(interpret("filename=other.gif", MODE_PAR), RESULT_STARTUP);
    // Both fields are as they were before the argument, although its result is still
    // RESULT_STARTUP. In the row table "filename=pic.gif" sets the path and turns show_file off.
    EXPECT_EQ(run_opts.filename, "./");
    EXPECT_TRUE(run_opts.show_file);
    // The dot form is the image extension; a dot and a separator alone is not it.
    EXPECT_EQ(interpret("filename=.gif2x"), RESULT_STARTUP);
    // ".gif2x" is not taken as an extension, so the pattern is unchanged, while the row table has
    // ".pot" turn it into "*.pot".
    EXPECT_EQ(run_opts.image_pattern, "*.gif");
    // A missing directory is reported, the path stays, and the argument is understood.
    EXPECT_EQ(interpret("map=/no/such/dir/blues.map"), 0);
    // Proves that the two file names above reported nothing, and guards the access to shown[0]
    // below.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "Can't find map=/no/such/dir/blues.map, please check command line");
    // The path that could not be found is not stored as the palette, though the argument returned
    // 0 and not RESULT_BAD.
    EXPECT_EQ(run_opts.map_name, "");
    // A name of 4096 characters is too long and is refused before it is used as a path.
    EXPECT_EQ(interpret("parmfile=" + std::string(4096, 'p')), RESULT_BAD);
}

TEST_F(KeywordsFixture, LightnameAndSavenameOnlyAtFirstStartOrFromALoadedSet) {
    // Moves the run past its first start. The rejection that follows is silent: the argument
    // returns 0, yet the default name "fract001" stays.
    run_opts.first_start = false;
    EXPECT_EQ(interpret("lightname=again"), 0);
    EXPECT_EQ(view3d.lightname, "fract001");
    // The same keyword from a loaded set is obeyed even after the first start, so the mode decides
    // here and not first_start.
    EXPECT_EQ(interpret("lightname=loaded", MODE_PAR), 0);
    EXPECT_EQ(view3d.lightname, "loaded");
}

}  // namespace

namespace {

// Odd values never crash a row: each gives its flags or the bad-argument report.
TEST_F(KeywordsFixture, EveryRowSurvivesOddValues) {
    // Aims at the usual ways for parsing to go wrong: no value, separators alone, numbers past the
    // range of int or double, bytes above 127 that are negative where char is signed, hexadecimal,
    // nan and inf, and values with far more parts or characters than a row expects. The 600 nines
    // overflow even a double, which ends near 1.8e308.
    const std::string odd[] = {
        "", "/", "//", "///", "-", "+", ".", "e", "1e999", "-1e999", "-2147483648", "2147483648",
        "99999999999999999999", "\x80\xff", "<", "<2>", "@", "y/", "n//n", std::string(600, '9'),
        std::string(600, '9') + "/1/2/3/4/5/6", std::string(70, '/'), "0x10", "nan", "inf", "1e300/1e300/1e300/16bit",
    };
    // Runs over the keyword table itself, so a row added there is covered without a change here.
    for (int i = 0; i < keyword_count; ++i) {
        const std::string keyword = keyword_table[i].name;
        for (const std::string& value : odd) {
            // Some of these values are accepted by some rows. Starting afresh keeps one of them
            // from changing how the next is treated.
            SetUp();
            const int r = interpret(keyword + "=" + value);
            // A result other than RESULT_BAD is a sum of flags that fit into four bits, so
            // anything from 0 to 15 will do. Which of them a row returns is the concern of the
            // tests above; here it must come back with a defined result.
            EXPECT_TRUE(r == RESULT_BAD || (r >= 0 && r <= 15)) << keyword << "=" << value;
        }
    }
}

}  // namespace

namespace {

TEST_F(KeywordsFixture, FunctionNamesTheFourUserFunctions) {
    // The slots are put back to their defaults here because the checks on the second and third
    // slot rely on them. The refresh then brings what is derived from the indexes into line.
    fractals::fn_slots = fractals::FunctionSlots{};
    fractals::refresh_function_slots();
    // Covers four cases at once: a name in capitals, an unknown name, an empty part and a plain
    // name. The unknown one does not make the argument bad, so the names after it are still read.
    EXPECT_EQ(interpret("function=COS/nosuch//exp"), RESULT_FRACTAL);
    EXPECT_EQ(fractals::fn_slots.index[0], fractals::FN_COS);
    EXPECT_EQ(fractals::fn_slots.index[1], fractals::FN_SQR);  // unknown: unchanged
    // The empty third part keeps its slot's default, sinh, and still counts as a place, so "exp"
    // lands in the fourth slot.
    EXPECT_EQ(fractals::fn_slots.index[2], fractals::FN_SINH);
    EXPECT_EQ(fractals::fn_slots.index[3], fractals::FN_EXP);
    // The flag is set for the argument as a whole, although two of the four parts changed nothing.
    EXPECT_TRUE(fractal_opts.functions_given);
}

}  // namespace
