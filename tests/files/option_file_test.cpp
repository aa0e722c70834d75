// Tests of the option sources: option files and parameter entries (separators, comments,
// continuation lines, limits, sections of the shared options file), the colour codes of
// "colors=", the path merge, and the start-up pass over the command-line words.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/events.h"
#include "engine/geometry.h"
#include "engine/image.h"
#include "engine/loop_state.h"
#include "engine/palette.h"
#include "engine/settings.h"
#include "engine/type_index.h"
#include "engine/type_table.h"
#include "engine/entry_files.h"
#include "engine/file_names.h"
#include "files/options.h"
#include "tests/support/option_support.h"
#include "tests/support/test_engine.h"

namespace {

using namespace files;
using engine::fractal_opts;
using engine::geom;
using engine::palette;
using engine::run_opts;

using test_support::capture_stop_message;
using test_support::shown;

// A stream over the given bytes, as read_option_file gets it.
FILE* text_file(const std::string& bytes) { return test_support::memory_file(bytes); }
using test_support::write_file;

// Every test begins with a freshly reset engine, an empty message list and its own temporary
// directory. The console front end is installed with its message box replaced by
// capture_stop_message, so refusals end up in `shown`, where a test can compare their text and
// count them. The suites below are aliases of this class and so share the set-up.
class OptionFileFixture : public ::testing::Test {
protected:
    void SetUp() override {
        test_support::reset_engine();
        engine::FrontEnd hooks = test_support::console_front_end();
        hooks.message_box = capture_stop_message;
        engine::install_front_end(hooks);
        shown.clear();
        // Comments and entry names are cleared here as well, so text left by one test cannot
        // satisfy or spoil a check in the next.
        for (std::string& slot : run_opts.entry_comments) slot.clear();
        for (int k = 0; k < 4; ++k) entry_kinds[k].entry_name.clear();
        entry_kinds[ENTRY_PAR].file_name = "morvalen.par";
        dir = test_support::make_temp_dir();
    }
    void TearDown() override {
        // The capturing message box is taken out again, so that messages raised outside these
        // tests are not collected in `shown`.
        engine::install_front_end(test_support::console_front_end());
        test_support::remove_tree(dir);
    }
    std::string dir;
};

// ---- Option files ----------------------------------------------------------------------------

using OptionFile = OptionFileFixture;

TEST_F(OptionFile, ArgumentsAreSplitAtBlanksControlBytesAndHighBytes) {
    // A tab, the bytes 0x01 and 0xa0, blanks and line ends all separate arguments. A hex escape
    // takes in every hex digit that follows it, so the letter after \x01 or \xa0 must not be a
    // digit or a to f; the "i" and "o" here end the escapes.
    const int r = read_option_file(text_file("maxiter=300\tbailout=8\x01inside=5\xa0outside=7 \r\n  passes=1"),
                                   MODE_COMMAND_LINE);
    EXPECT_EQ(r, RESULT_FRACTAL);
    EXPECT_EQ(fractal_opts.maxit, 300);
    EXPECT_EQ(fractal_opts.bailout, 8);
    EXPECT_EQ(fractal_opts.inside, 5);
    EXPECT_EQ(fractal_opts.outside, 7);
    // The setting holds the character '1', not the number 1.
    EXPECT_EQ(fractal_opts.passes, '1');
    EXPECT_TRUE(shown.empty());
}

// The backslash joins the two corner lines into "-2/2/-1.5/1.5", with the leading blanks of the
// second dropped. A semicolon starts a comment even directly after a value, and the byte 0x1a ends
// the reading, so neither maxiter=999 may replace the 300.
TEST_F(OptionFile, CommentsContinuationLinesAndCtrlZ) {
    const int r = read_option_file(
        text_file("; a whole-line comment maxiter=999\n"
                  "corners=-2/2/\\\n"
                  "      -1.5/1.5   ; the corners\r\n"
                  "MAXITER=300;no space before the comment\n"
                  "bailout=8\x1a maxiter=999\n"),
        MODE_COMMAND_LINE);
    EXPECT_EQ(r, RESULT_FRACTAL);
    EXPECT_DOUBLE_EQ(geom.xxmin, -2);
    EXPECT_DOUBLE_EQ(geom.yymin, -1.5);
    EXPECT_DOUBLE_EQ(geom.yymax, 1.5);
    EXPECT_EQ(fractal_opts.maxit, 300);
    EXPECT_EQ(fractal_opts.bailout, 8);
    EXPECT_TRUE(shown.empty());
}

TEST_F(OptionFile, ABadArgumentEndsTheReadingAndKeepsWhatCameBefore) {
    const int r = read_option_file(text_file("maxiter=300 3d=yes maxiter=1 bailout=9"), MODE_COMMAND_LINE);
    // The flags of all arguments accepted before the bad one are combined and still returned:
    // maxiter gives the fractal flag, 3d=yes the other two. The bailout after the refused argument
    // is never reached and stays 0.
    EXPECT_EQ(r, RESULT_FRACTAL | RESULT_3D | RESULT_3D_ON);
    EXPECT_EQ(fractal_opts.maxit, 300);
    EXPECT_EQ(fractal_opts.bailout, 0);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "Oops. I couldn't understand the argument:\n  maxiter=1\n"
                        "maxiter accepts: a whole number, 2 or more");
}

TEST_F(OptionFile, ArgumentsOfTenThousandCharactersAreRefused) {
    // 9999 characters are one argument; 10000 are refused and end the file.
    const std::string fits = "comment=" + std::string(9991, 'c');
    EXPECT_EQ(read_option_file(text_file(fits + " maxiter=200"), MODE_COMMAND_LINE), RESULT_FRACTAL);
    EXPECT_EQ(fractal_opts.maxit, 200);
    EXPECT_TRUE(shown.empty());

    const std::string too_long = "comment=" + std::string(9992, 'c');
    // The result is 0 because the refusal ends the file before maxiter=400 is read; the 200 from
    // the first call stays.
    EXPECT_EQ(read_option_file(text_file(too_long + " maxiter=400"), MODE_COMMAND_LINE), 0);
    EXPECT_EQ(fractal_opts.maxit, 200);
    ASSERT_EQ(shown.size(), 1u);
    // The message quotes only the first 70 characters of the argument: 8 for "comment=" and 62 of
    // the text.
    EXPECT_EQ(shown[0], "Oops. I couldn't understand the argument:\n  comment=" + std::string(62, 'c') +
                            "\ncomment accepts: TEXT[/TEXT[/TEXT[/TEXT]]]");
}

TEST_F(OptionFile, LongLinesAreReadWhole) {
    // Lines come in pieces of 512 characters; an argument across a piece boundary is whole.
    const std::string line = std::string(510, ' ') + "maxiter=321";
    EXPECT_EQ(read_option_file(text_file(line), MODE_COMMAND_LINE), RESULT_FRACTAL);
    EXPECT_EQ(fractal_opts.maxit, 321);
}

TEST_F(OptionFile, SharedOptionsFileReadsOnlyItsOwnSections) {
    // Text before the first header counts as the program's own. Section names match in either
    // case, a section may occur more than once, and foreign sections are skipped without being
    // interpreted, so their unknown keywords raise no message.
    const int r = read_option_file(text_file("maxiter=200\n"
                                             "[Other]\n"
                                             "maxiter=999 nosuchkeyword=1\n"
                                             "[MORVALEN]\n"
                                             "bailout=7\n"
                                             "[Tellorin]\n"
                                             "WindowX=10\n"
                                             "[morvalen] this part of the header is not read\n"
                                             "inside=3\n"),
                                   MODE_KPTOOLS);
    EXPECT_EQ(r, RESULT_FRACTAL);
    EXPECT_EQ(fractal_opts.maxit, 200);
    EXPECT_EQ(fractal_opts.bailout, 7);
    EXPECT_EQ(fractal_opts.inside, 3);
    EXPECT_TRUE(shown.empty());
    // Headers mean nothing outside the shared options file.
    EXPECT_EQ(read_option_file(text_file("[Other]\n"), MODE_COMMAND_LINE), 0);
    EXPECT_EQ(shown.size(), 1u);
}

TEST_F(OptionFile, EntryIsReadFromItsBraceToItsClosingBrace) {
    // The comments are laid out to test the four slots: a bare semicolon takes no slot, the
    // 70-character comment is cut to 56, and the fifth comment is dropped. The maxiter after the
    // closing brace must not be read.
    FILE* f = text_file("myentry {  ; first comment\n"
                        "  maxiter=300 ;   second, after spaces\n"
                        "  ;\n"
                        "  ;" + std::string(70, 'l') + "\n"
                        "  ; fourth\n"
                        "  ; fifth is not kept\n"
                        "  type=julia\n"
                        "}\n"
                        "maxiter=999\n");
    run_opts.entry_comments[0] = "left from the last entry";
    // Set beforehand to show that the flag does not carry over: type=julia is still expected to
    // bring its own default corners.
    fractal_opts.corners_given = true;  // a new set starts with nothing given
    EXPECT_EQ(read_option_file(f, MODE_PAR), RESULT_FRACTAL);
    EXPECT_EQ(fractal_opts.maxit, 300);
    EXPECT_EQ(engine::current_type, engine::T_JULIA);
    EXPECT_DOUBLE_EQ(geom.xxmin, engine::type_table[engine::T_JULIA].xmin_default);
    EXPECT_EQ(run_opts.entry_comments[0], "first comment");
    EXPECT_EQ(run_opts.entry_comments[1], "second, after spaces");
    EXPECT_EQ(run_opts.entry_comments[2], std::string(56, 'l'));
    EXPECT_EQ(run_opts.entry_comments[3], "fourth");
}

TEST_F(OptionFile, ABraceInACommentAfterTheNameDoesNotOpenTheEntry) {
    // The comment after the name runs to the end of its line, braces included, so the entry opens
    // at the brace on the next line.
    EXPECT_EQ(read_option_file(text_file("name ; not here {\n{ maxiter=333 }"), MODE_PAR), RESULT_FRACTAL);
    EXPECT_EQ(fractal_opts.maxit, 333);
    EXPECT_TRUE(shown.empty());
}

TEST_F(OptionFile, OlderSetsAreAdjustedWhenTheyChangedFractalSettings) {
    // marksjulia sets of release 1824 and before counted the exponent one lower.
    read_option_file(text_file("e { reset=1800 type=marksjulia params=0.1/0.9/1 }"), MODE_PAR);
    EXPECT_EQ(fractal_opts.params[2], 2);
    // A set that changes no fractal setting is not adjusted again.
    read_option_file(text_file("e { overwrite=yes }"), MODE_PAR);
    EXPECT_EQ(fractal_opts.params[2], 2);
}

TEST_F(OptionFile, StartUpOnlyKeywordsInALoadedSet) {
    // The refusing mode is tried first, while batch is still off; afterwards the start-up mode
    // accepts the same text and reports it with its own result flag.
    EXPECT_EQ(read_option_file(text_file("e { batch=yes }"), MODE_PAR), 0);
    EXPECT_EQ(run_opts.batch, engine::BATCH_OFF);
    EXPECT_EQ(shown.size(), 1u);
    EXPECT_EQ(read_option_file(text_file("e { batch=yes }"), MODE_PAR_STARTUP), RESULT_STARTUP);
    EXPECT_EQ(run_opts.batch, engine::BATCH_ON);
}

// ---- Colour codes ----------------------------------------------------------------------------

using OptionsColors = OptionFileFixture;

TEST_F(OptionsColors, CountsFillSmoothStepsAndTheRestIsGrey) {
    char arg[] = "colors=000<3>zzz";
    EXPECT_EQ(interpret_argument(arg, MODE_COMMAND_LINE), 0);
    // Three colours between 0 and 63 make four steps of 15.75: 15.75, 31.5 and 47.25 are rounded
    // to 16, 32 and 47.
    const int expected[5] = {0, 16, 32, 47, 63};
    for (int i = 0; i < 5; ++i)
        for (int k = 0; k < 3; ++k) EXPECT_EQ(palette.dac[i][k], expected[i]) << i;
    for (int i = 5; i < 256; ++i) EXPECT_EQ(palette.dac[i][1], 40) << i;
    // State 1 goes with colours given as codes; a palette file gives 2, as the loader test below
    // shows.
    EXPECT_EQ(run_opts.colour_state, 1);
    EXPECT_TRUE(run_opts.colour_preloaded);
    EXPECT_TRUE(engine::loop.palette_with_params);
    EXPECT_EQ(std::memcmp(palette.saved, palette.dac, sizeof palette.saved), 0);
}

TEST_F(OptionsColors, CodeCharactersAndCase) {
    // "0".."9", "A".."Z", then "_" to "z" in character order; the value keeps its case.
    char arg[] = "COLORS=09AZ_z`az";
    EXPECT_EQ(interpret_argument(arg, MODE_COMMAND_LINE), 0);
    EXPECT_EQ(palette.dac[0][0], 0);
    EXPECT_EQ(palette.dac[0][1], 9);
    EXPECT_EQ(palette.dac[0][2], 10);
    EXPECT_EQ(palette.dac[1][0], 35);
    EXPECT_EQ(palette.dac[1][1], 36);
    EXPECT_EQ(palette.dac[1][2], 63);
    EXPECT_EQ(palette.dac[2][0], 37);
    EXPECT_EQ(palette.dac[2][1], 38);
    EXPECT_EQ(palette.dac[2][2], 63);
    // Equal neighbours fill with their value.
    EXPECT_EQ(decode_colors_value("555<4>555"), 0);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(palette.dac[i][2], 5);
}

// A value is accepted whole or not at all. Some of these fail only at their end, such as 256 good
// colours followed by a 257th, so nothing may reach the palette before the whole value has been
// checked.
TEST_F(OptionsColors, BadValuesChangeNothing) {
    engine::load_default_palette();
    uint8_t before[256][3];
    std::memcpy(before, palette.dac, sizeof before);
    const std::string full(256 * 3, '1');
    // The cases cover a count without a colour on both sides, two counts in a row, counts too
    // small, not numeric or too large, an incomplete colour, and characters outside the code range
    // ("{" comes just after "z"). A count of 255 would need 1 + 255 + 1 = 257 entries, while 254
    // fills exactly 256.
    for (const std::string& bad : {std::string("<3>000"), std::string("000<3>"), std::string("000<3><3>zzz"),
                                   std::string("000<1>zzz"), std::string("000<x>zzz"), std::string("00"),
                                   std::string("00!"), std::string("ab{"), full + "222", full + "<2>222",
                                   std::string("000<255>zzz"), std::string("000<99999999999>zzz")}) {
        EXPECT_EQ(decode_colors_value(bad.c_str()), -1) << bad;
        EXPECT_EQ(std::memcmp(before, palette.dac, sizeof before), 0) << bad;
    }
    EXPECT_FALSE(run_opts.colour_preloaded);
    EXPECT_EQ(decode_colors_value(full.c_str()), 0);   // 256 colours fit
    EXPECT_EQ(decode_colors_value("000<254>zzz"), 0);  // ... also with a count
}

TEST_F(OptionsColors, PaletteFileThroughTheLoader) {
    EXPECT_EQ(decode_colors_value("@no-such-palette.map"), -1);
    const std::string dir = test_support::make_temp_dir();
    {
        std::ofstream out(dir + "/Blues.MAP");
        for (int i = 0; i < 256; i++) out << "28 28 " << i << "\n";
    }
    // The name keeps its case; a directory in it would not count, so the file is looked for
    // from the current directory.
    const std::string here = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    char arg[] = "colors=@Blues.MAP";
    EXPECT_EQ(interpret_argument(arg, MODE_COMMAND_LINE), 0);
    // The old directory is restored before the temporary one is removed. The checks in between are
    // EXPECTs, which let the test run on to this line even when they fail.
    std::filesystem::current_path(here);
    EXPECT_EQ(run_opts.colour_state, 2);
    EXPECT_EQ(palette.saved[100][0], 7);   // 28 / 4
    EXPECT_EQ(palette.saved[100][2], 25);  // 100 / 4
    EXPECT_TRUE(run_opts.colour_preloaded);
    test_support::remove_tree(dir);
}

TEST_F(OptionsColors, GivenPaletteIsThePaletteOfTheNextImage) {
    // The two end colours and 254 between them cover all 256 entries, so the first and last
    // entries show the given palette in full: pure red at 0, pure blue at 255.
    test_support::run_main_loop_with({"colors=z00<254>00z", "maxiter=20"});
    EXPECT_EQ(palette.dac[0][0], 63);
    EXPECT_EQ(palette.dac[255][2], 63);
    EXPECT_FALSE(engine::loop.palette_with_params);  // applied once
}

TEST_F(OptionsColors, VideoSizeIsTheSizeOfTheNextImage) {
    test_support::run_main_loop_with({"video=100x80", "maxiter=20"});
    EXPECT_EQ(engine::image.width, 100);
    EXPECT_EQ(engine::image.height, 80);
    // Back at 0 because the requested size has been taken over by the image.
    EXPECT_EQ(run_opts.pending_width, 0);
}

// ---- Path merge ------------------------------------------------------------------------------

using OptionsMergePath = OptionFileFixture;

// merge_path returns 0 when the new text names a file, 1 when it names a directory, and -1 when it
// is refused, in which case the current path is left alone. Most steps start from the path the
// step before left, so their order matters.
TEST_F(OptionsMergePath, ModesDecideWhetherTheDirectoryMoves) {
    std::filesystem::create_directory(dir + "/sub");
    std::string current = dir + "/morvalen.par";
    EXPECT_EQ(merge_path(current, "mine", MODE_COMMAND_LINE), 0);
    EXPECT_EQ(current, dir + "/mine.par");  // a bare name keeps the extension
    current = "/elsewhere/morvalen.par";
    EXPECT_EQ(merge_path(current, "mine", MODE_COMMAND_LINE), -1);  // ... in a directory that must exist
    EXPECT_EQ(current, "/elsewhere/morvalen.par");
    EXPECT_EQ(merge_path(current, "mine", MODE_PAR), 0);  // a parameter set does not check it
    EXPECT_EQ(current, "/elsewhere/mine.par");
    EXPECT_EQ(merge_path(current, dir + "/sub/other.txt", MODE_KPTOOLS), 0);
    EXPECT_EQ(current, dir + "/sub/other.txt");
    EXPECT_EQ(merge_path(current, "/x/y/third.par", MODE_PAR), 0);
    EXPECT_EQ(current, dir + "/sub/third.par");  // a parameter set names only the file
    // A directory alone replaces the directory part and keeps the file name, here third.par.
    EXPECT_EQ(merge_path(current, dir, MODE_COMMAND_LINE), 1);
    EXPECT_EQ(current, dir + "/third.par");
    // Backslashes are accepted as separators and come out as slashes.
    EXPECT_EQ(merge_path(current, dir + "\\sub\\fourth.par", MODE_COMMAND_LINE), 0);
    EXPECT_EQ(current, dir + "/sub/fourth.par");
}

TEST_F(OptionsMergePath, MissingDirectoryIsRefusedAndTheCurrentPathKept) {
    std::string current = "morvalen.par";
    EXPECT_EQ(merge_path(current, "/no/such/dir/x.par", MODE_COMMAND_LINE), -1);
    EXPECT_EQ(current, "morvalen.par");
    // The missing directory does no harm in this mode, because it is dropped before anything is
    // checked.
    EXPECT_EQ(merge_path(current, "/no/such/dir/x.par", MODE_PAR_STARTUP), 0);  // only the name
    EXPECT_EQ(current, "x.par");
}

TEST_F(OptionsMergePath, DotSlashIsTheCurrentDirectory) {
    const std::string cwd = std::filesystem::current_path().string() + "/";
    std::string current = "morvalen.par";
    // "./" is replaced by the full path of the current directory; as it names no file, the old
    // name stays and the result is 1.
    EXPECT_EQ(merge_path(current, "./", MODE_COMMAND_LINE), 1);
    EXPECT_EQ(current, cwd + "morvalen.par");
    current = "morvalen.par";
    EXPECT_EQ(merge_path(current, "./here.par", MODE_COMMAND_LINE), 0);
    EXPECT_EQ(current, cwd + "here.par");
    EXPECT_TRUE(is_existing_directory(dir));
    EXPECT_FALSE(is_existing_directory(dir + "/nothing"));
    std::string name = "abc";
    add_trailing_slash(name);
    // The second call must add nothing, since the slash is already there.
    add_trailing_slash(name);
    EXPECT_EQ(name, "abc/");
}

// ---- The start-up pass -----------------------------------------------------------------------

class OptionsStartupWords : public OptionFileFixture {
protected:
    void SetUp() override {
        OptionFileFixture::SetUp();
        old_cwd = std::filesystem::current_path();
        std::filesystem::current_path(dir);
    }
    void TearDown() override {
        // The current directory belongs to the whole process, so it is moved out of the temporary
        // directory before the base class deletes that.
        std::filesystem::current_path(old_cwd);
        OptionFileFixture::TearDown();
    }
    void startup(std::vector<const char*> words) {
        // The first word stands for the program name, as in argv; the options proper start at
        // index 1.
        words.insert(words.begin(), "morvalen");
        read_startup_options(static_cast<int>(words.size()), words.data());
    }
    std::filesystem::path old_cwd;
};

// Later sources override earlier ones: maxiter goes from 200 in kptools.ini to 250 in opts.txt and
// then 270 in the entry "second". The settings that only one source gives survive from each. The
// 900 and the 260 belong to another section and another entry and are not read.
TEST_F(OptionsStartupWords, OptionsFileThenTheWordsInOrder) {
    write_file("kptools.ini", "[morvalen]\nmaxiter=200 bailout=5\n[Tellorin]\nmaxiter=900\n");
    write_file("opts.txt", "inside=4 maxiter=250\n");
    write_file("sets.par", "first { maxiter=260 }\nsecond { ; about it\n maxiter=270 outside=2 }\n");
    startup({"@opts.txt", "@sets.par/second"});
    EXPECT_EQ(fractal_opts.maxit, 270);
    EXPECT_EQ(fractal_opts.bailout, 5);
    EXPECT_EQ(fractal_opts.inside, 4);
    EXPECT_EQ(fractal_opts.outside, 2);
    EXPECT_EQ(run_opts.entry_comments[0], "about it");
    EXPECT_EQ(entry_kinds[ENTRY_PAR].entry_name, "second");
    EXPECT_EQ(entry_kinds[ENTRY_PAR].file_name, "sets.par");
    EXPECT_EQ(entry_kinds[ENTRY_PAR].search_path, "sets.par");
    EXPECT_TRUE(shown.empty());
}

// A bad word does not end the pass, so maxiter=300 still applies. The missing entry gives two
// messages, one from the entry search and one for the word as a whole, which makes three with the
// missing file.
TEST_F(OptionsStartupWords, MissingFilesAndEntriesAreBadArguments) {
    write_file("sets.par", "first { maxiter=260 }\n");
    startup({"@nothere.txt", "@sets.par/third", "maxiter=300"});
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0], "Oops. I couldn't understand the argument:\n  @nothere.txt");
    EXPECT_EQ(shown[1], "'third' file entry item not found");
    EXPECT_EQ(shown[2], "Oops. I couldn't understand the argument:\n  @sets.par/third");
    EXPECT_EQ(fractal_opts.maxit, 300);
}

TEST_F(OptionsStartupWords, AnImageWordIsTheStartUpImage) {
    // The two files differ in the signature: "GIF89a" is recognised, "GIF8xa" is not. The rest is
    // filler, as this pass does not need a complete image.
    write_file("pic.gif", "GIF89a....");
    write_file("notgif.gif", "GIF8xa....");
    startup({"pic", "colors=000zzz"});
    // The word is matched to pic.gif without its extension, but the name is stored as it was
    // typed.
    EXPECT_EQ(run_opts.filename, "pic");
    EXPECT_EQ(run_opts.browse_name, "pic");
    EXPECT_FALSE(run_opts.show_file);
    EXPECT_TRUE(run_opts.keep_colours);  // colours given for an image still to be shown
    EXPECT_TRUE(shown.empty());

    startup({"notgif.gif"});  // not an image: interpreted, and unknown
    // Both flags were changed by the first pass, so this also shows that each pass sets them
    // afresh.
    EXPECT_TRUE(run_opts.show_file);
    EXPECT_FALSE(run_opts.keep_colours);
    EXPECT_EQ(shown.size(), 1u);
}

TEST_F(OptionsStartupWords, FirstStartTakesTheTemporaryDirectory) {
    run_opts.first_start = true;
    setenv("TMP", dir.c_str(), 1);
    startup({});
    // TMP is removed before the later passes, so the directory they report can only be the one
    // kept from the first start.
    unsetenv("TMP");
    EXPECT_EQ(run_opts.temp_dir, dir + "/");
    EXPECT_FALSE(run_opts.first_start);
    // A later pass keeps it, and the comments of the first start.
    run_opts.comments[0] = "kept";
    startup({"debugflag=110"});
    startup({});
    EXPECT_EQ(run_opts.temp_dir, dir + "/");
    EXPECT_EQ(run_opts.comments[0], "kept");
}

}  // namespace
