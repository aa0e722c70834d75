// Saving and restoring: the settings of a saved image come back, its picture decodes, and an
// image saved unfinished carries its resume data and continues to the same picture.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "control/calc_driver.h"
#include "engine/calc.h"
#include "engine/events.h"
#include "engine/geometry.h"
#include "engine/image.h"
#include "control/main_loop.h"
#include "engine/resume.h"
#include "engine/settings.h"
#include "engine/type_index.h"
#include "engine/type_table.h"
#include "engine/disk_video.h"
#include "engine/file_names.h"
#include "files/gif_extensions.h"
#include "files/gif_reader.h"
#include "files/gif_writer.h"
#include "files/restore.h"
#include "engine/entry_files.h"
#include "formula/formula.h"
#include "fractals/function_table.h"
#include "tests/support/test_engine.h"
#include "threed/view3d.h"

namespace {

using namespace engine;

// Fixture that gives a test its own temporary directory, made before the body runs and removed
// with its contents afterwards, so the fixed file names used below need no cleaning up by the
// tests.
class Restore : public ::testing::Test {
protected:
    void SetUp() override { dir = test_support::make_temp_dir(); }
    void TearDown() override { test_support::remove_tree(dir); }

    // Hands back the path that save_gif reports; the tests restore from this string instead of
    // building the name again.
    std::string save(const char* name) { return test_support::save_gif(dir + "/" + name); }
    // Calculate a 96 x 72 image with the options until the event source interrupts it, then
    // save it unfinished; "" when it was not left resumable.
    std::string save_unfinished(const std::vector<std::string>& options, const char* name);

    // Holds no trailing slash, so a "/" is put in whenever a file name is joined to it.
    std::string dir;
};

// Saves a finished image, resets the engine, then restores in two separate steps:
// apply_information() for the settings and decode_image() for the pixels. The reset between them
// keeps values of the first run from passing as restored ones.
TEST_F(Restore, SettingsAndPictureComeBack) {
    test_support::reset_engine(80, 60);
    test_support::run_main_loop_with({"type=julia", "params=-0.4/0.6", "maxiter=333", "passes=1",
                                      "corners=-1.8/1.7/-1.2/1.3", "bailout=16", "bailoutest=real",
                                      "deepzoom=perturbation"});
    ASSERT_EQ(loop.calc_state, CALC_COMPLETE);
    // Chosen after the calculation has finished, so it plays no part in drawing the picture; it is
    // here to be recorded by save() and checked as slot 1 further down.
    fractals::select_function(1, "cosh");
    const std::vector<uint16_t> picture = test_support::image_cells();
    // Taken from the engine and not from the corners= text, because the later comparison is an
    // exact == with what the engine held when it saved.
    const double xmin = geom.xxmin, ymax = geom.yymax;
    const int type = current_type;
    const std::string path = save("julia.gif");

    test_support::reset_engine(80, 60);
    // Puts a different function in slot 1, so that finding cosh there afterwards proves the file
    // supplied it.
    fractals::select_function(1, "sqr");
    files::restore.image_file = path;
    ASSERT_EQ(files::apply_information(), 0);
    EXPECT_EQ(current_type, type);
    EXPECT_EQ(fractal_opts.maxit, 333);
    EXPECT_EQ(fractal_opts.params[0], -0.4);
    EXPECT_EQ(fractal_opts.params[1], 0.6);
    EXPECT_EQ(fractal_opts.bailout, 16);
    // The option words are held as numbers: "real" is 1 here, and "perturbation" is 1 in deepzoom
    // below. The passes setting is held as the character '1', not as the number.
    EXPECT_EQ(fractal_opts.bailoutest, 1);
    EXPECT_EQ(fractal_opts.passes, '1');
    EXPECT_EQ(fractal_opts.deepzoom, 1);
    EXPECT_EQ(fractal_opts.release, THIS_RELEASE);
    EXPECT_EQ(fractals::fn_slots.index[1], fractals::FN_COSH);
    EXPECT_EQ(geom.xxmin, xmin);
    EXPECT_EQ(geom.yymax, ymax);
    // Reached before a single pixel is decoded: the state comes from the saved information, not
    // from the picture.
    EXPECT_EQ(loop.calc_state, CALC_COMPLETE);
    EXPECT_EQ(files::restore.file.width, 80);

    // Empties the image first, so the cells compared below must have been written by
    // decode_image().
    clear_image();
    // Start from a fresh decode state, and set the file name after that: the assignment replaces
    // the whole structure, so a name set earlier would be lost.
    files::decode = files::DecodeState{};
    files::decode.image_file = path;
    ASSERT_EQ(files::decode_image(), 0);
    EXPECT_EQ(test_support::image_cells(), picture);
}

// Interrupts the calculation once, after a few polls.
int polls = 0;
// Serves as the pump_one hook. The first 11 calls return 0, the 12th sets command_pending and
// returns 1, and later calls return 0 again because the count has moved past 12. Setting polls
// back to 0 arms it once more.
int interrupt_once() {
    if (++polls == 12) {
        flags.command_pending = 1;
        return 1;
    }
    return 0;
}

// Goes through the start-up steps itself instead of using run_main_loop_with(), so that the answer
// of calculate_image() and the state it leaves can be examined directly after the interruption.
std::string Restore::save_unfinished(const std::vector<std::string>& options, const char* name) {
    test_support::reset_engine(96, 72);
    polls = 0;
    FrontEnd hooks = test_support::console_front_end();
    hooks.pump_one = interrupt_once;
    install_front_end(hooks);
    // The first entry stands for the program name, as in a real argv. The others point into the
    // strings of options, which belong to the caller and outlive the call.
    std::vector<const char*> argv{"morvalen"};
    for (const std::string& w : options) argv.push_back(w.c_str());
    set_command_line((int)argv.size(), argv.data());
    process_command_line();
    setup_image_geometry();
    // Asks for a new image; the same calculate_image() continues an old one when the state is
    // CALC_RESUMABLE, as the next test does.
    loop.calc_state = CALC_CHANGED;
    // Both conditions matter: -1 says the calculation was stopped, and the state says it can go
    // on. An image that finishes before the 12th poll gives "", which the callers catch with
    // ASSERT_FALSE.
    if (calculate_image() != -1 || loop.calc_state != CALC_RESUMABLE) return "";
    return save(name);
}

TEST_F(Restore, AnUnfinishedImageCarriesItsResumeData) {
    const std::vector<std::string> options = {"maxiter=500", "passes=1", "debugflag=90"};
    // The uninterrupted run with the same options and size gives the reference picture for the
    // resumed one.
    test_support::reset_engine(96, 72);
    test_support::run_main_loop_with(options);
    const std::vector<uint16_t> whole = test_support::image_cells();

    // Calculate until the interruption, then save the unfinished image.
    const std::string path = save_unfinished(options, "unfinished.gif");
    ASSERT_FALSE(path.empty());

    // Restore it into a fresh engine: settings, picture so far, resume data; then finish.
    test_support::reset_engine(96, 72);
    run_opts.debugflag = 90;  // a run option, not an image setting: the same loop as before
    files::restore.image_file = path;
    ASSERT_EQ(files::apply_information(), 0);
    // This state, brought back by apply_information(), is what lets calculate_image() below
    // continue instead of starting over.
    EXPECT_EQ(loop.calc_state, CALC_RESUMABLE);
    ASSERT_TRUE(resume.exists);
    files::decode = files::DecodeState{};
    files::decode.image_file = path;
    // The saved pixels must be in place before the calculation goes on, since it supplies the
    // remainder and the final comparison covers the whole image.
    ASSERT_EQ(files::decode_image(), 0);
    setup_image_geometry();
    // 0 means the calculation ran to its end, against the -1 of an interrupted one.
    EXPECT_EQ(calculate_image(), 0);
    EXPECT_EQ(test_support::image_cells(), whole);
}

}  // namespace

namespace {

// A picture-less GIF whose only block is the given record.
std::string write_record_file(const std::string& dir, const char* name, files::FractalInfo info) {
    std::string path = dir + "/" + name;
    FILE* f = std::fopen(path.c_str(), "wb");
    // GIF signature and logical screen descriptor, 6 + 7 = 13 bytes. Sizes are little-endian, so
    // 64, 0 is a width of 64 and 48, 0 a height of 48. The zero flags byte announces no global
    // colour table, so blocks may follow directly.
    const unsigned char screen[13] = {'G', 'I', 'F', '8', '9', 'a', 64, 0, 48, 0, 0, 0, 0};
    std::fwrite(screen, 1, sizeof screen, f);
    // The record carries the length of its own extension block, so this must be set before
    // packing. The caller's record is untouched, as info is passed by value.
    info.tot_extend_len = files::extension_block_length(files::FRACTAL_INFO_SIZE);
    unsigned char packed[files::FRACTAL_INFO_SIZE];
    files::pack_information_record(info, packed);
    files::put_extension_block(f, 1, files::FRACTAL_INFO_SIZE, packed);
    // The semicolon is the GIF trailer byte that ends the file.
    std::fputc(';', f);
    std::fclose(f);
    return path;
}

// A plausible record for a 64 x 48 image, with the version and type left to the caller; fields not
// set here stay zero.
files::FractalInfo base_record(int version, int type) {
    files::FractalInfo info{};
    // Eight bytes: the seven letters and the terminating zero.
    std::memcpy(info.info_id, "Fractal", 8);
    info.version = (int16_t)version;
    info.fractal_type = (int16_t)type;
    info.iterations = info.iterations32 = 150;
    info.xmin = -2, info.xmax = 2, info.ymin = -1.5, info.ymax = 1.5;
    // The third corner equals (xmin, ymin), which describes an upright window without rotation or
    // skew.
    info.x3rd = -2, info.y3rd = -1.5;
    info.xdots = 64, info.ydots = 48, info.colors = 256;
    info.symmetry = 999;
    info.stdcalcmode = 'g';
    info.floatflag = 1;
    info.release = 2002;
    return info;
}

// The kept files of tests/files/data (written by tests/tools/make_crafted_gifs.py).
std::string kept(const char* name) { return std::string(TELLORIN_TEST_DATA_DIR) + "/" + name; }

TEST_F(Restore, OlderRecordsFollowTheirReleaseRules) {
    struct Case {
        const char* file;
        // A want_function of -1 means that the row makes no claim about the first function slot.
        int want_type, want_function, want_release, want_logmap, want_bailout;
    };
    const Case cases[] = {
        // An old type number becomes mandelfn with sin as its first function.
        {"v3type37.gif", T_MANDELFN, fractals::FN_SIN, 1300, 0, 0},
        // Log map 2 of a version 4 record is the old style, -1.
        {"v4logmap2.gif", T_MANDEL_FP, -1, 1400, -1, 0},
        // A version 5 record without a sensible release gets 1410.
        {"v5release0.gif", T_MANDEL_FP, -1, 1410, 0, 0},
        // mandelfn of release 1750 with no bailout gets 2500.
        {"mandelfn1750.gif", T_MANDELFN_FP, -1, 1750, 0, 2500},
    };
    for (const Case& c : cases) {
        test_support::reset_engine(64, 50);
        // Set to the opposite of the expected value, so the 0 checked below has to be written by
        // the restore.
        fractal_opts.deepzoom = 1;
        files::restore.image_file = kept(c.file);
        ASSERT_EQ(files::apply_information(), 0) << c.file;
        EXPECT_EQ(current_type, c.want_type) << c.file;
        // Written before the deep-zoom method was recorded: drawn with arbitrary precision.
        EXPECT_EQ(fractal_opts.deepzoom, 0) << c.file;
        if (c.want_function >= 0) {
            EXPECT_EQ(fractals::fn_slots.index[0], c.want_function) << c.file;
        }
        EXPECT_EQ(fractal_opts.release, c.want_release) << c.file;
        EXPECT_EQ(fractal_opts.logmap, c.want_logmap) << c.file;
        EXPECT_EQ(fractal_opts.bailout, c.want_bailout) << c.file;
    }
}

TEST_F(Restore, KeptFilesOfTheReaderEdgeCases) {
    files::FractalInfo info;
    files::InfoHolders held;
    files::GifFileInfo file;
    // A plain picture restores as plasma with 150 iterations and corners of +-1.
    test_support::reset_engine(64, 50);
    files::restore.image_file = kept("plain.gif");
    ASSERT_EQ(files::apply_information(), 0);
    EXPECT_EQ(current_type, T_PLASMA);
    EXPECT_EQ(fractal_opts.maxit, 150);
    EXPECT_EQ(geom.xxmin, -1);
    EXPECT_EQ(geom.yymax, 1);
    files::decode = files::DecodeState{};
    files::decode.image_file = kept("plain.gif");
    EXPECT_EQ(files::decode_image(), 0);
    // The last pixel of a 64 x 50 image, so decoding must have got as far as the bottom right
    // corner.
    EXPECT_EQ(stored_colour(63, 49), 1);
    // Junk after the record: the backward scan finds it.
    ASSERT_EQ(files::find_information(kept("junk.gif"), info, held, file), 0);
    EXPECT_EQ(std::string(info.info_id), "Fractal");
    EXPECT_EQ(info.fractal_type, 1);
    // A code size of 1 and "GIF8" with a non-digit are refused.
    files::decode.image_file = kept("codesize1.gif");
    EXPECT_EQ(files::decode_image(), -1);
    FILE* f = std::fopen(kept("codesize1.gif").c_str(), "rb");
    ASSERT_NE(f, nullptr);
    // Skips the 13 bytes of signature and screen descriptor, a 256-colour table of 3 * 256 = 768
    // bytes and the 10-byte image descriptor. That leaves the file at offset 791, on the LZW code
    // size byte. Called directly, decode_lzw() shows its own code, -20, where decode_image()
    // reports -1.
    std::fseek(f, 13 + 768 + 10, SEEK_SET);
    EXPECT_EQ(files::decode_lzw(f, 64), -20);
    std::fclose(f);
    files::decode.image_file = kept("gif8x.gif");
    EXPECT_EQ(files::decode_image(), -1);
}

TEST_F(Restore, BadTypesAndUnreadableFilesAreReported) {
    test_support::reset_engine(64, 48);
    // The file itself is well formed, so an unknown type number is no read failure: the call
    // answers 0 and the type is 0. The -1 is for the file that cannot be opened, below.
    files::restore.image_file = write_record_file(dir, "badtype.gif", base_record(9, 4000));
    EXPECT_EQ(files::apply_information(), 0);
    EXPECT_EQ(current_type, 0);
    files::restore.image_file = dir + "/nothing";
    EXPECT_EQ(files::apply_information(), -1);
}

}  // namespace

namespace {


// An option file of an older release: the image is drawn by that release's rules from its
// first pixel (here the old distance estimator), the file records that release, and the image
// resumed from the file is finished by the same rules.
TEST_F(Restore, AnOlderReleaseIsDrawnSavedAndResumedByTheSameRules) {
    const std::string options = dir + "/old.txt";
    FILE* f = std::fopen(options.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("release=1826 distest=2 maxiter=200 passes=1 corners=-2/1/-1.2/1.2\n", f);
    std::fclose(f);
    // The "@" prefix makes the argument name a file to read options from.
    const std::string at = "@" + options;

    test_support::reset_engine(96, 72);
    // The same window and settings under release 2002, as a contrast. If both releases drew the
    // same picture, the comparisons below could not tell which rules had been used.
    test_support::run_main_loop_with({"release=2002", "distest=2", "maxiter=200", "passes=1", "corners=-2/1/-1.2/1.2"});
    const std::vector<uint16_t> new_estimator = test_support::image_cells();
    test_support::reset_engine(96, 72);
    test_support::run_main_loop_with({at});
    ASSERT_EQ(loop.calc_state, CALC_COMPLETE);
    const std::vector<uint16_t> whole = test_support::image_cells();
    EXPECT_NE(whole, new_estimator) << "the two estimators draw this window alike";

    test_support::reset_engine(96, 72);
    // The hook's state is static and outlasts a run, so the count and the target are set before
    // the hook is installed.
    test_support::SaveMidway::polls = 0;
    test_support::SaveMidway::target = dir + "/partial.gif";
    FrontEnd hooks = test_support::console_front_end();
    hooks.pump_one = test_support::SaveMidway::pump_one;
    install_front_end(hooks);
    test_support::run_main_loop_with({at});
    ASSERT_GE(test_support::SaveMidway::polls, 40);
    // The run that wrote the partial file still ends with the full picture, so saving midway does
    // not disturb the calculation.
    EXPECT_EQ(test_support::image_cells(), whole);

    files::FractalInfo info{};
    files::InfoHolders holders;
    files::GifFileInfo file;
    ASSERT_EQ(files::find_information(test_support::SaveMidway::target, info, holders, file), 0);
    EXPECT_EQ(info.release, 1826);
    EXPECT_EQ(info.calc_status, CALC_RESUMABLE);

    // Neither the size nor the release is given this time: 96 x 72 and the rules of 1826 have to
    // come from the file for the cells to match.
    test_support::reset_engine(50, 50);
    test_support::run_main_loop_with({test_support::SaveMidway::target});
    EXPECT_EQ(loop.calc_state, CALC_COMPLETE);
    EXPECT_EQ(test_support::image_cells(), whole);
}

TEST_F(Restore, AnImageNamedOnTheCommandLineIsShownAndAnUnfinishedOneContinues) {
    // A finished image: shown at its own size, not recalculated.
    test_support::reset_engine(120, 90);
    test_support::run_main_loop_with({"type=julia", "maxiter=90", "passes=1"});
    const std::vector<uint16_t> julia = test_support::image_cells();
    const std::string done = save("done.gif");

    // Deliberately another size than the saved 120 x 90, so that the file must set the image
    // dimensions.
    test_support::reset_engine(64, 48);
    test_support::run_main_loop_with({done});
    EXPECT_EQ(image.width, 120);
    EXPECT_EQ(image.height, 90);
    EXPECT_EQ(current_type, T_JULIA_FP);
    EXPECT_EQ(loop.calc_state, CALC_COMPLETE);
    EXPECT_EQ(test_support::image_cells(), julia);

    // An unfinished image: its picture so far, then the rest of the calculation.
    const std::vector<std::string> options = {"maxiter=400", "passes=2", "debugflag=90"};
    test_support::reset_engine(96, 72);
    test_support::run_main_loop_with(options);
    const std::vector<uint16_t> whole = test_support::image_cells();

    const std::string unfinished = save_unfinished(options, "unfinished2.gif");
    ASSERT_FALSE(unfinished.empty());

    test_support::reset_engine(50, 50);
    // The debug flag is repeated because it is a run option that the image does not bring back;
    // the rest of the settings come from the file.
    test_support::run_main_loop_with({unfinished, "debugflag=90"});
    EXPECT_EQ(loop.calc_state, CALC_COMPLETE);
    EXPECT_EQ(test_support::image_cells(), whole);
}

}  // namespace

namespace {

TEST_F(Restore, ThreeDSettingsRangesAndRunOptionsRoundTrip) {
    test_support::reset_engine(64, 48);
    // No calculation is needed, just something to save. The ramp runs from 0 to 63 + 47 = 110,
    // which fits in a 256-colour image.
    for (int y = 0; y < 48; y++)
        for (int x = 0; x < 64; x++) put_pixel(x, y, x + y);
    threed::view3d.rotation[1] = 45;
    threed::view3d.lightsource[2] = -3;
    threed::view3d.crop[3] = 9;
    fractal_opts.ranges = {-1, 5, 10, 20};
    fractal_opts.cyclerange_lo = 7;
    // 0.125 is a power of two and exact in binary, so the == after the round trip holds even if
    // the value passes through a narrower floating-point type.
    fractal_opts.proximity = 0.125;
    fractal_opts.julibrot_zdots = 64;
    set_current_type(T_LORENZ3D);  // a type that uses the 3D settings
    const std::string path = save("threed.gif");

    test_support::reset_engine(64, 48);
    files::restore.image_file = path;
    ASSERT_EQ(files::apply_information(), 0);
    EXPECT_EQ(threed::view3d.rotation[1], 45);
    EXPECT_EQ(threed::view3d.lightsource[2], -3);
    EXPECT_EQ(threed::view3d.crop[3], 9);
    // The extra parentheses keep the commas inside the braces from being taken as separators of
    // macro arguments.
    EXPECT_EQ(fractal_opts.ranges, (std::vector<int>{-1, 5, 10, 20}));
    EXPECT_EQ(fractal_opts.cyclerange_lo, 7);
    EXPECT_EQ(fractal_opts.proximity, 0.125);
    EXPECT_EQ(fractal_opts.julibrot_zdots, 64);
    EXPECT_EQ(current_type, T_LORENZ3D);
}

}  // namespace

namespace {

TEST_F(Restore, SixteenBitPotentialIsSavedAsPotAndComesBack) {
    test_support::reset_engine(64, 50);
    test_support::run_main_loop_with({"potential=255/300/250/16bit", "maxiter=100", "passes=1"});
    ASSERT_TRUE(files::disk_holds_potential());
    const std::vector<uint16_t> colours = test_support::image_cells();
    std::vector<int> fractions;
    // The second part of the potential lies below the picture: the part for row y is read at row y
    // + 50, with 50 the image height. Values are collected row by row.
    for (int y = 0; y < 50; y++)
        for (int x = 0; x < 64; x++) fractions.push_back(files::read_disk(x, y + 50));
    flags = DeferredFlags{};
    // Given without an extension; save_image() picks .pot for an image with 16-bit potential.
    std::string name = dir + "/smooth";
    ASSERT_EQ(files::save_image(name), 0);
    const std::string path = dir + "/smooth.pot";
    ASSERT_TRUE(files::file_exists(path));

    files::FractalInfo info;
    files::InfoHolders held;
    files::GifFileInfo file;
    ASSERT_EQ(files::find_information(path, info, held, file), 0);
    EXPECT_EQ(file.width, 128);  // twice the image width
    EXPECT_EQ(info.pot16bit, 1);

    test_support::reset_engine(80, 60);
    test_support::run_main_loop_with({path});
    // The image gets its real width back, 64, although the file is 128 wide.
    EXPECT_EQ(image.width, 64);
    EXPECT_EQ(image.height, 50);
    EXPECT_EQ(test_support::image_cells(), colours);
    // Must hold before the loop, which reads rows 50 to 99, beyond the visible picture.
    ASSERT_TRUE(files::disk_holds_potential());
    // Follows the order in which fractions was filled: x = 3, y = 2 is entry 2 * 64 + 3 = 131.
    // ASSERT stops at the first difference instead of reporting up to 3200 of them.
    for (int y = 0; y < 50; y++)
        for (int x = 0; x < 64; x++) ASSERT_EQ(files::read_disk(x, y + 50), fractions[(size_t)y * 64 + x]) << x << "," << y;
}

}  // namespace

namespace {

TEST_F(Restore, AFormulaImageBringsBackItsNameAndWhatItUses) {
    test_support::reset_engine(64, 50);
    set_current_type(T_FORMULA_FP);
    // 26 letters, longer than the record can hold, to show where the name is cut.
    files::entry_kinds[files::ENTRY_FORMULA].entry_name = "AVeryLongFormulaNameIndeed";
    formula::usage = formula::FormulaUsage{};
    // p2 is left false on purpose, so the checks below also notice a flag restored into the wrong
    // place.
    formula::usage.p1 = formula::usage.p4 = formula::usage.ismand = true;
    // The opposite of usage.ismand: the two flags share a name but are saved separately, and a
    // mix-up would show.
    fractal_opts.ismand = false;
    const std::string path = save("formula.gif");

    test_support::reset_engine(64, 50);
    // Cleared by hand along with the entry name, so what is found after the restore comes from the
    // file.
    formula::usage = formula::FormulaUsage{};
    files::entry_kinds[files::ENTRY_FORMULA].entry_name.clear();
    files::restore.image_file = path;
    ASSERT_EQ(files::apply_information(), 0);
    EXPECT_EQ(files::entry_kinds[files::ENTRY_FORMULA].entry_name, "AVeryLongFormulaNa");  // 18 characters
    EXPECT_TRUE(formula::usage.p1);
    EXPECT_FALSE(formula::usage.p2);
    EXPECT_TRUE(formula::usage.p4);
    EXPECT_TRUE(formula::usage.ismand);
    EXPECT_FALSE(fractal_opts.ismand);
    // entry_kinds is global, so the name is removed to keep it from reaching later tests in the
    // same process.
    files::entry_kinds[files::ENTRY_FORMULA].entry_name.clear();
}

}  // namespace
