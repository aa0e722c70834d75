// The parameter-set writer: the entry text for default and changed settings, the colour code
// with its "<n>" runs, line breaking, number formats, comment variables, replacing an entry
// in a file, the prompt's checks and the pieces of a split.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/debug_values.h"
#include "engine/entry_files.h"
#include "engine/front_end.h"
#include "engine/geometry.h"
#include "engine/palette.h"
#include "engine/settings.h"
#include "files/options.h"
#include "files/parameter_writer.h"
#include "tests/support/option_support.h"
#include "tests/support/test_engine.h"

namespace {

namespace fs = std::filesystem;
using namespace files;
using engine::fractal_opts;
using engine::run_opts;
using test_support::interpret;
using test_support::shown;

// Reads in binary so that "\r\n" and "\n" stay distinct, which the byte-for-byte comparisons need.
// A file that cannot be opened gives an empty string and not an error.
std::string file_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The newlines are dropped, and a final newline adds no line of its own: "  }\n\n" gives "  }" and
// one empty string, so the closing brace of an entry is found at size() - 2.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The parameter lines write_parameter_text gives for the current settings.
std::string parameter_text(const std::string& colour_spec = "y", bool colours_only = false, int count = 256) {
    // The writer sends its lines to the stream in par_writer.out, so a temporary file stands in
    // for the parameter file and the entry text can be had without a header or a prompt.
    FILE* f = std::tmpfile();
    par_writer.out = f;
    write_parameter_text(colour_spec, colours_only, count);
    // The shared pointer is cleared before the stream is closed below, so the writer is not left
    // holding a closed file.
    par_writer.out = nullptr;
    // A stream open for both must be repositioned between writing and reading; this also flushes
    // what was written.
    std::rewind(f);
    std::string text;
    // c is an int so that EOF stays distinct from a byte of 255.
    for (int c; (c = std::fgetc(f)) != EOF;) text += (char)c;
    std::fclose(f);
    return text;
}

// Gives each test a fresh 64x48 engine, an empty message list and its own directory. The writer
// works from global settings, so whatever one test changes has to be put back before the next.
class ParameterWriter : public ::testing::Test {
protected:
    void SetUp() override {
        test_support::reset_engine(64, 48);
        // The console hooks with one exchanged: messages go to the shown list, where the tests
        // read them, and the captured question about replacing an entry is answered so that
        // writing goes on.
        engine::FrontEnd hooks = test_support::console_front_end();
        hooks.message_box = test_support::capture_stop_message;
        engine::install_front_end(hooks);
        // Cleared after the reset and the installation, so that the list holds just what the test
        // itself causes.
        shown.clear();
        // Comments and the current entry name are globals that end up in the header or in the
        // prompt's defaults; text left by another test would change both.
        for (std::string& s : run_opts.entry_comments) s.clear();
        entry_kinds[ENTRY_PAR].file_name = "morvalen.par";
        entry_kinds[ENTRY_PAR].entry_name.clear();
        dir = test_support::make_temp_dir();
    }
    // The capturing hook, and any hook a test put in its place, is taken out again before the
    // directory goes.
    void TearDown() override {
        engine::install_front_end(test_support::console_front_end());
        test_support::remove_tree(dir);
    }
    std::string dir;
};

// ---- The entry text ------------------------------------------------------------------------

TEST_F(ParameterWriter, DefaultSettingsWriteOnlyWhatDiffersFromTheReset) {
    const std::string text = parameter_text();
    for (const char* present : {"reset=2002", "type=mandel", "corners=-2.5/1.5/-1.5/1.5", "params=0/0", "float=y",
                                "colors=000"})
        EXPECT_NE(text.find(present), std::string::npos) << present << "\n" << text;
    // Each of these is at its default after the reset, so finding one means that the writer no
    // longer compares that setting with its default.
    for (const char* absent : {"maxiter=", "inside=", "outside=", "periodicity=", "cyclerange=", "sound=", "passes=",
                               "symmetry=", "3d=", "bailout"})
        EXPECT_EQ(text.find(absent), std::string::npos) << absent << "\n" << text;
    // rfind with position 0 can match only at the start, so this tests a prefix: the two-space
    // indent, then reset before type. The same form is used for prefixes throughout.
    EXPECT_EQ(text.rfind("  reset=2002 type=mandel", 0), 0u) << text;

    // The centre form: short while the pixel steps are large, in full for a deep zoom.
    fractal_opts.use_center_mag = true;
    // The default corners -2.5/1.5/-1.5/1.5 have their centre at -0.5/0 and a height of 3; the
    // magnification written, 0.6666667, is 2/3.
    engine::geom.min_pixel_step = 0.05;
    EXPECT_NE(parameter_text().find("center-mag=-0.5/0/0.6666667"), std::string::npos) << parameter_text();
    // Same centre, but with steps this small it is written with 17 decimals and an explicit sign,
    // while the magnification keeps its short form.
    engine::geom.min_pixel_step = 1e-9;
    EXPECT_NE(parameter_text().find("center-mag=-0.50000000000000000/+0.00000000000000000/0.6666667"),
              std::string::npos) << parameter_text();
    // The specification "n" leaves the colours out altogether; the tests that only care for other
    // items use it too.
    EXPECT_EQ(parameter_text("n").find("colors="), std::string::npos);
}

TEST_F(ParameterWriter, ChangedSettingsHaveTheirKeywords) {
    // Each option is read by the option reader and must come back as the second text. Two differ
    // on purpose: "finattract=yes" is written with the short "y", and the zero sizes of
    // "distest=2/71/0/0" come back as 64/48, the size of the test image.
    const struct { const char* option; const char* written; } cases[] = {
        {"maxiter=300", "maxiter=300"},          {"inside=zmag", "inside=zmag"},
        {"inside=7", "inside=7"},                {"outside=summ", "outside=summ"},
        {"outside=12", "outside=12"},            {"periodicity=0", "periodicity=0"},
        {"logmap=yes", "logmap=yes"},            {"logmap=old", "logmap=old"},
        {"potential=255/820/100", "potential=255/820/100"},
        {"invert=1/0.5/0", "invert=1/0.5/0"},    {"decomp=16", "decomp=16"},
        {"biomorph=3", "biomorph=3"},            {"symmetry=xaxis", "symmetry=xaxis"},
        {"ranges=10/-5/50/100", "ranges=10/-5/50/100"},
        {"bailoutest=manr", "bailoutest=manr"},  {"fillcolor=4", "fillcolor=4"},
        {"passes=1", "passes=1"},                {"cyclerange=2/200", "cyclerange=2/200"},
        {"sound=x", "sound=x"},            {"initorbit=pixel", "initorbit=pixel"},
        {"initorbit=0.5/-0.25", "initorbit=0.5/-0.25"},
        {"finattract=yes", "finattract=y"},      {"rseed=77", "rseed=77"},
        {"bailout=9", "bailout=9"},              {"distest=2/71/0/0", "distest=2/71/64/48"},
    };
    for (const auto& c : cases) {
        // A reset for each case, so that a text can only come from its own option and no earlier
        // one hides or alters it.
        test_support::reset_engine(64, 48);
        // A negative result means that the option was refused; the check of the text would then
        // say nothing about the writer.
        ASSERT_GE(interpret(c.option), 0) << c.option;
        const std::string text = parameter_text();
        // The space in front makes the match begin at a whole keyword. Items at the start of a
        // line have it as well, from the indent. The end is left open, so text may follow the
        // value.
        EXPECT_NE(text.find(std::string(" ") + c.written), std::string::npos) << c.option << "\n" << text;
    }
    // The types have their own items.
    test_support::reset_engine(64, 48);
    ASSERT_GE(interpret("type=julia_inverse"), 0);
    EXPECT_NE(parameter_text().find("miim=breadth/left"), std::string::npos) << parameter_text();
    ASSERT_GE(interpret("type=fn*fn"), 0);
    EXPECT_NE(parameter_text().find("function=sin/sqr"), std::string::npos) << parameter_text();
    ASSERT_GE(interpret("type=lsystem"), 0);
    // Only the last part of the path is expected in the entry, "plants.l", so the entry does not
    // depend on where the file lies on this machine.
    entry_kinds[ENTRY_LSYSTEM].file_name = "/some/dir/plants.l";
    entry_kinds[ENTRY_LSYSTEM].entry_name = "Bush";
    EXPECT_NE(parameter_text().find(" lfile=plants.l lname=Bush"), std::string::npos) << parameter_text();
    ASSERT_GE(interpret("type=ifs"), 0);
    entry_kinds[ENTRY_IFS].file_name = "ferns.ifs";
    entry_kinds[ENTRY_IFS].entry_name = "Fern";
    EXPECT_NE(parameter_text().find(" ifsfile=ferns.ifs ifs=Fern"), std::string::npos) << parameter_text();
    ASSERT_GE(interpret("type=julibrot"), 0);
    // With the eyes at 0 the ranges are still written, but neither the 3D item nor the eyes item;
    // the two checks for absence below hold the writer to that.
    ASSERT_GE(interpret("julibroteyes=0"), 0);
    const std::string julibrot = parameter_text();
    EXPECT_NE(julibrot.find(" julibrotfromto=-0.83/-0.83/0.25/-0.25"), std::string::npos) << julibrot;
    EXPECT_EQ(julibrot.find("julibrot3d="), std::string::npos) << julibrot;
    EXPECT_EQ(julibrot.find("julibroteyes="), std::string::npos) << julibrot;

    // A 3D transform: the 3D items, without the fractal's own.
    test_support::reset_engine(64, 48);
    ASSERT_GE(interpret("3d=yes"), 0);
    // The fill, the light and the background items are all expected below, so the fill and the
    // background get values of their own first, while the others show what "3d=yes" sets up.
    ASSERT_GE(interpret("filltype=6"), 0);
    ASSERT_GE(interpret("background=1/2/3"), 0);
    const std::string three_d = parameter_text();
    for (const char* item : {"3d=yes", "scalexyz=90/90", "roughness=30", "waterline=0", "filltype=6",
                             "lightsource=1/-1/1", "ambient=20", "background=1/2/3", "rotation=60/30/0",
                             "perspective=0", "xyshift=0/0"})
        EXPECT_NE(three_d.find(std::string(" ") + item), std::string::npos) << item << "\n" << three_d;
    // The space in front matters here: without it the search would also find the end of
    // "filltype=6".
    EXPECT_EQ(three_d.find(" type="), std::string::npos) << three_d;
    // Points (fill 0) are not the fill "3d" gives: they are written too.
    ASSERT_GE(interpret("filltype=0"), 0);
    EXPECT_NE(parameter_text().find(" filltype=0"), std::string::npos) << parameter_text();
}

// ---- Header, comments and files ------------------------------------------------------------

TEST_F(ParameterWriter, EntryHeaderCommentsAndVersionLine) {
    EntryRequest r;
    r.file = dir + "/set.par";
    // The name is padded to 19 columns before the "{". With 18 characters one space is left, and
    // the comments below line up at column 21: 18 + 1 for the name and 2 for "{ ".
    r.name = std::string(18, 'n');
    run_opts.entry_comments[0] = "first";
    // Slots 1 and 2 stay empty, yet they must take up a line each: otherwise "fourth" would come
    // back in another slot when the entry is read.
    run_opts.entry_comments[3] = "fourth";
    ASSERT_EQ(write_parameter_file(r), 0);
    const std::vector<std::string> lines = lines_of(file_text(r.file));
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines[0], std::string(18, 'n') + " { ; first");  // still a space before "{"
    EXPECT_EQ(lines[1], std::string(21, ' ') + "; ;");          // empty comments before the last
    EXPECT_EQ(lines[2], std::string(21, ' ') + "; ;");
    EXPECT_EQ(lines[3], std::string(21, ' ') + "; fourth");
    EXPECT_EQ(lines[4], std::string(21, ' ') + ";  Version 2002 Patchlevel 4");
    // The entry ends in a blank line, so the last line is empty and the closing brace is the one
    // before it.
    EXPECT_EQ(lines[lines.size() - 2], "  }");
    EXPECT_EQ(file_text(r.file).substr(file_text(r.file).size() - 5), "  }\n\n");
}

// The file is built from three parts, so that what stands before and after the replaced entry can
// be compared as a whole. The question is cancelled first and then answered, on the same file.
TEST_F(ParameterWriter, ReplacingAnEntryKeepsEveryOtherLineByteForByte) {
    // These lines end in "\r\n" while the rest of the file uses "\n"; a copy that translated or
    // normalised line ends would fail here.
    const std::string before = "; the file's own comment\r\nfirst {\r\n  type=julia\r\n}\r\n\r\n";
    // The old name differs in case from "Target" and has a parenthesis between it and the "{";
    // both must still count as the same entry.
    const std::string old_entry = "TARGET (type=x) { ; old\n  maxiter=5\n  }\n\n\n";
    // Here a "}" closes on a line with other text and two blank lines stand between the entries.
    // These blank lines belong to the rest of the file and must stay, unlike those right after the
    // replaced entry.
    const std::string after = "last {\n  maxiter=6 }\n\n\nlast2 { }\n";
    const std::string path = dir + "/set.par";
    test_support::write_file(path, before + old_entry + after);
    EntryRequest r;
    r.file = path;
    r.name = "Target";
    r.colour_spec = "n";

    // Cancel: nothing changes and no temporary file is left.
    engine::front_end.message_box = [](int flags, const char* text) {
        shown.emplace_back(std::to_string(flags) + ":" + text);
        return -1;
    };
    // 1 stands for backing out, distinct from 0 for written and -1 for a failure.
    EXPECT_EQ(write_parameter_file(r), 1);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "18:File already has an entry named Target\nContinue to replace it, Cancel to back out");
    EXPECT_EQ(file_text(path), before + old_entry + after);
    // is_regular_file gives a bool, so this counts the files. A 2 would mean that a temporary copy
    // was left beside the original.
    int files_in_dir = 0;
    for (const auto& e : fs::directory_iterator(dir)) files_in_dir += e.is_regular_file();
    EXPECT_EQ(files_in_dir, 1);

    // Continue: the entry takes the old one's place; the blank lines after it go.
    engine::front_end.message_box = test_support::capture_stop_message;
    EXPECT_EQ(write_parameter_file(r), 0);
    const std::string text = file_text(path);
    // The new header has the name as the request spells it, padded to the 19 columns: 6 letters
    // and 13 spaces. Everything before it is unchanged, "\r\n" included.
    ASSERT_EQ(text.rfind(before + "Target             {\n", 0), 0u) << text;
    EXPECT_EQ(text.substr(text.size() - after.size()), after);
    EXPECT_EQ(text.find("maxiter=5"), std::string::npos);
    // The old entry had two blank lines after its brace and the new one has a single one, directly
    // followed by the untouched rest.
    EXPECT_NE(text.find("  }\n\n" + after), std::string::npos) << text;
}

TEST_F(ParameterWriter, AFileThatCannotBeWrittenIsReported) {
    EntryRequest r;
    r.name = "x";
    // The directory does not exist, so the failure comes when a file is to be created. Only the
    // start of the message is compared; the name after it is left open.
    r.file = dir + "/no/such/dir/set.par";
    EXPECT_EQ(write_parameter_file(r), -1);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].rfind("Can't create ", 0), 0u) << shown[0];
    if (::geteuid() != 0) {  // root may write anything
        r.file = dir + "/ro.par";
        // The existing entry has another name, so no question about replacing comes first and the
        // missing write permission is what stops the writer.
        test_support::write_file(r.file, "a { }\n");
        fs::permissions(r.file, fs::perms::owner_read);
        EXPECT_EQ(write_parameter_file(r), -1);
        // back() is needed because the message of the first case is still in the list.
        EXPECT_EQ(shown.back(), "Can't write " + r.file);
    }
}

// ---- Comment variables ---------------------------------------------------------------------

TEST_F(ParameterWriter, CommentVariablesAndEscapes) {
    const std::time_t now = std::time(nullptr);
    char year[8], month[8];
    // The expected year and month come from the local clock, the same way a reader of the entry
    // would see them.
    std::strftime(year, sizeof year, "%Y", std::localtime(&now));
    std::strftime(month, sizeof month, "%b", std::localtime(&now));
    // An underscore becomes a space, and a backslash keeps the next character as it is: a_b\_c\\d
    // turns into "a b_c\d". A variable with an unknown name adds nothing, and the text after it is
    // still taken.
    const struct { const char* source; std::string expected; } cases[] = {
        {"$year$_$month$", std::string(year) + " " + month},
        {"\\$x", "$x"},
        {"a_b\\_c\\\\d", "a b_c\\d"},
        {"$xdots$x$ydots$ at $vidkey$", "64x48 at 64x48"},
        {"$version$.$patch$", "2002.4"},
        {"$foo$left", "left"},
    };
    for (const auto& c : cases) {
        std::string target;
        expand_comment(target, c.source);
        EXPECT_EQ(target, c.expected) << c.source;
    }
    // Comparing the whole list shows that the unknown name was reported once and that none of the
    // other cases gave a message.
    EXPECT_EQ(shown, std::vector<std::string>{"Unknown comment variable foo"});
    std::string kept = "kept";
    // An empty source must leave the target as it was, not clear it.
    expand_comment(kept, "");
    EXPECT_EQ(kept, "kept");
    std::string cut;
    // An expanded comment is cut at 56 characters: of the 70 given, 14 are lost without a message,
    // as far as the returned text shows.
    expand_comment(cut, std::string(70, 'c'));
    EXPECT_EQ(cut, std::string(56, 'c'));
    std::string date;
    expand_comment(date, "$date$ $time$");
    // The time moves on while the test runs, so only the length is compared: 12 characters of
    // date, a space and 8 of time make 21.
    EXPECT_EQ(date.size(), std::string("Dec 24, 2026 20:13:55").size()) << date;
}

// ---- Colour recording ----------------------------------------------------------------------

TEST_F(ParameterWriter, SmoothRampsBecomeRunsThatDecodeBack) {
    // Red climbs one step every 4 entries, green falls likewise, and blue climbs one step every 2
    // entries up to 63 at entry 127 and then stays flat. The bend in the middle keeps one single
    // run from covering the palette.
    for (int i = 0; i < 256; ++i) {
        engine::palette.dac[i][0] = (uint8_t)(i / 4);
        engine::palette.dac[i][1] = (uint8_t)(63 - i / 4);
        engine::palette.dac[i][2] = (uint8_t)(i < 128 ? i / 2 : 63);
    }
    // Decoding writes into the engine's palette, so the original has to be kept aside for the
    // comparison.
    uint8_t original[256][3];
    std::memcpy(original, engine::palette.dac, sizeof original);
    const std::string code = encode_colours(256);
    // Written out, 256 entries of 3 characters take 768; a length under 100 shows that runs do
    // nearly all the work.
    EXPECT_LT(code.size(), 100u) << code;
    EXPECT_NE(code.find('<'), std::string::npos);
    ASSERT_EQ(decode_colors_value(code.c_str()), 0) << code;
    // Entries inside a run are interpolated from its ends, so a rounding difference of 1 is
    // accepted and no more.
    for (int i = 0; i < 256; ++i)
        for (int j = 0; j < 3; ++j) EXPECT_NEAR(engine::palette.dac[i][j], original[i][j], 1) << i << "/" << j;

    run_opts.debugflag = engine::DEBUG_ALL_COLOURS;
    // The decoded palette may be off by 1, so the original is put back before it is encoded again.
    // With the debug flag set above there are no runs, even on these ramps: 256 entries give
    // exactly 768 characters.
    std::memcpy(engine::palette.dac, original, sizeof original);
    const std::string all = encode_colours(256);
    EXPECT_EQ(all.size(), 768u);
    EXPECT_EQ(all.find('<'), std::string::npos);
    EXPECT_EQ(encode_colours(1).size(), 3u);
}

TEST_F(ParameterWriter, ColourCodeCharactersAndPalettesWithoutRamps) {
    // The values on both sides of each change of alphabet: 0 to 9 are digits, 10 to 35 are "A" to
    // "Z", and 36 to 63 run from "_" to "z".
    const uint8_t values[] = {0, 9, 10, 35, 36, 63};
    // The index jumps from entry to entry, so no ramp forms. Entry 0 takes values 0, 3 and 0,
    // which are 0, 35, 0; entry 1 takes 7, 10 and 13, modulo 6 that is 1, 4, 1, or 9, 36, 9.
    for (int i = 0; i < 256; ++i)
        for (int j = 0; j < 3; ++j) engine::palette.dac[i][j] = values[(i * 7 + j * 3 + i / 5) % 6];
    const std::string code = encode_colours(256);
    EXPECT_EQ(code.size(), 768u) << code;
    EXPECT_EQ(code.substr(0, 6), "0Z09_9");  // 0 -> "0", 35 -> "Z", 9 -> "9", 36 -> "_"
    // A smaller count gives the beginning of the same code; it does not change how an entry is
    // written.
    EXPECT_EQ(encode_colours(2), code.substr(0, 6));
    for (char c : code) EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= '_' && c <= 'z')) << c;
    EXPECT_NE(code.find('z'), std::string::npos);  // 63
    EXPECT_NE(code.find('A'), std::string::npos);  // 10
    EXPECT_NE(code.find('Z'), std::string::npos);  // 35

    // Written, the code is cut into lines ending in "\" that the reader joins again.
    const std::string text = parameter_text();
    // Undoes the line breaking by hand: the indent goes, a trailing backslash joins the next line
    // directly, and any other line end counts as a space between items.
    std::string joined;
    for (const std::string& line : lines_of(text)) {
        ASSERT_EQ(line.rfind("  ", 0), 0u);
        joined += line.substr(2);
        if (!joined.empty() && joined.back() == '\\') joined.pop_back();
        else joined += ' ';
    }
    // The space at the end proves that the value stops where the code does, with no character lost
    // or doubled at a cut.
    EXPECT_NE(joined.find("colors=" + code + " "), std::string::npos);
    // Setting 'a' writes just the name of the map file in place of the colours.
    run_opts.recordcolors = 'a';
    EXPECT_NE(parameter_text("@blues.map").find(" colors=@blues.map\n"), std::string::npos);
    // Setting 'c' writes the map name on a comment line, and the colours themselves follow in full
    // from the palette filled above.
    run_opts.recordcolors = 'c';
    const std::string commented = parameter_text("@blues.map");
    EXPECT_NE(commented.find("\n  ; colors=@blues.map\n  colors=0Z09_9"), std::string::npos) << commented;
}

// ---- Line output ---------------------------------------------------------------------------

TEST_F(ParameterWriter, LinesBreakAtSpacesOrContinueWithABackslash) {
    run_opts.maxlinelength = 40;
    // L is 40. In the third case 51 characters do not fit, so the line breaks at the space at
    // index 30, which is dropped. In the fourth the first space is at index 38, past L - 3 = 37,
    // and is still used. Without any space 40 characters are written with a backslash, and 10 stay
    // for the next line.
    const struct { std::string buffer; std::string line, rest; } cases[] = {
        {"short text", "  short text\n", ""},
        {std::string(36, 'a'), "  " + std::string(36, 'a') + "\n", ""},                // n = L - 4
        {std::string(30, 'a') + " " + std::string(20, 'b'), "  " + std::string(30, 'a') + "\n", std::string(20, 'b')},
        {std::string(38, 'a') + " bb", "  " + std::string(38, 'a') + "\n", "bb"},       // a space from L - 3
        {std::string(50, 'c'), "  " + std::string(40, 'c') + "\\\n", std::string(10, 'c')},
    };
    for (const auto& c : cases) {
        FILE* f = std::tmpfile();
        par_writer.out = f;
        par_writer.buffer = c.buffer;
        // One call writes one line and leaves the remainder in the shared buffer, so both the file
        // and the buffer have to be checked.
        put_parameter_line();
        par_writer.out = nullptr;
        std::rewind(f);
        char line[256] = {};
        // fgets keeps the newline, so the expected texts include it. The longest, 2 + 40 + 2
        // characters, fits easily.
        ASSERT_NE(std::fgets(line, sizeof line, f), nullptr);
        std::fclose(f);
        EXPECT_EQ(line, c.line) << c.buffer;
        EXPECT_EQ(par_writer.buffer, c.rest) << c.buffer;
    }
    // A whole entry at 40: no line's text is longer than 36 unless it is a value cut with "\".
    ASSERT_GE(interpret("maxiter=1234"), 0);
    ASSERT_GE(interpret("inside=zmag"), 0);
    ASSERT_GE(interpret("potential=200/500/300"), 0);
    for (const std::string& line : lines_of(parameter_text()))
        if (line.back() != '\\') {
            // The two characters of indent are not counted in the text of the line.
            EXPECT_LE(line.size() - 2, 36u) << line;
        }
}

// ---- Number formats ------------------------------------------------------------------------

TEST_F(ParameterWriter, NumbersLoseTheirTrailingZeros) {
    // One digit stays after the point, so "1.000" becomes "1.0" and not "1.". The mantissa is
    // stripped in front of the exponent, whose "E" becomes small, and "250" has no point, so its
    // zero counts.
    const struct { const char* in; const char* out; } cases[] = {
        {"1.2300E+05", "1.23e+05"}, {"1.000", "1.0"}, {"1.000e-05", "1.0e-05"}, {"250", "250"},
        {"-0.5000", "-0.5"}, {"12.0", "12.0"},
    };
    for (const auto& c : cases) EXPECT_EQ(strip_zeros(c.in), c.out) << c.in;

    // The closer the first two values are, the more digits it takes to tell them apart: 7 for -2.5
    // and 1.5, 17 for a difference of 1e-11. Equal values leave nothing to tell apart and also get
    // 7.
    const struct { double a, b, c; int digits; } precision[] = {
        {-2.5, 1.5, -2.5, 7}, {0.1, 0.2, 0.1, 8}, {1.0, 1.0 + 1e-11, 1.0, 17}, {1, 1, 1, 7},
    };
    for (const auto& p : precision) EXPECT_EQ(corner_precision(p.a, p.b, p.c), p.digits) << p.b;
    // The debug flag carries the wanted count above its base, so the same corners that gave 7
    // digits now give 12.
    run_opts.debugflag = engine::DEBUG_CORNER_DIGITS + 12;
    EXPECT_EQ(corner_precision(-2.5, 1.5, -2.5), 12);
}

TEST_F(ParameterWriter, CornersDifferingInTheTwelfthDigitStayApart) {
    ASSERT_GE(interpret("corners=0.123456789012/0.123456789015/-0.5/-0.499999999997"), 0);
    // Kept before the reset below puts the default corners back, so the values read again can only
    // come from the written text.
    const double x0 = engine::geom.xxmin, x1 = engine::geom.xxmax, y0 = engine::geom.yymin, y1 = engine::geom.yymax;
    std::string text = parameter_text("n");
    const size_t at = text.find("corners=");
    ASSERT_NE(at, std::string::npos);
    // Cuts out the single item, up to the next space or line end, in the form the option reader
    // takes.
    const std::string corners = text.substr(at, text.find_first_of(" \n", at) - at);
    test_support::reset_engine(64, 48);
    ASSERT_GE(interpret(corners), 0) << corners;
    // Compared for equality and not within a tolerance: the digits written must lead back to the
    // very same double.
    EXPECT_EQ(engine::geom.xxmin, x0) << corners;
    EXPECT_EQ(engine::geom.xxmax, x1) << corners;
    EXPECT_EQ(engine::geom.yymin, y0) << corners;
    EXPECT_EQ(engine::geom.yymax, y1) << corners;
    // Had both sides been rounded to one value when the option was first read, the four checks
    // above would hold without proving anything.
    EXPECT_NE(engine::geom.xxmin, engine::geom.xxmax);
}

TEST_F(ParameterWriter, PrecisionOfThePixelSteps) {
    // The third corner is set on the minimum sides, which makes the image an upright rectangle, 4
    // wide and 3 high.
    engine::geom.xxmin = engine::geom.xx3rd = -2, engine::geom.xxmax = 2;
    engine::geom.yymin = engine::geom.yy3rd = -1.5, engine::geom.yymax = 1.5;
    EXPECT_EQ(getprecdbl(1), 3);   // a step of 0.06 needs 3 digits at least
    EXPECT_EQ(getprecdbl(0), 4);   // 2047 columns: steps of 0.002
    // The steps are now 1e9 times smaller than in the check before, so 9 more digits are needed: 4
    // + 9 = 13.
    engine::geom.xxmax = engine::geom.xxmin + 4e-9;
    engine::geom.yymax = engine::geom.yymin + 3e-9;
    EXPECT_EQ(getprecdbl(0), 13);
    EXPECT_GE(big_corner_precision(), 13);
    // With no width and no height the step is zero and no number of digits would do; -1 tells the
    // caller so.
    engine::geom.xxmax = engine::geom.xxmin, engine::geom.yymax = engine::geom.yymin;
    EXPECT_EQ(getprecdbl(0), -1);
}

// ---- The prompt and its checks -------------------------------------------------------------

// A scripted prompt: each call fills the fields it names and answers Enter; Esc after the last.
struct PromptScript {
    // One list for each call of the prompt, holding pairs of a field's prompt text and the value
    // to type there.
    std::vector<std::vector<std::pair<std::string, std::string>>> answers;
    size_t next = 0;
    std::vector<engine::PromptForm> seen;
};
// Global because the hook is a plain function that gets nothing but the form; a test must assign
// it anew before it starts.
PromptScript script;

int scripted_prompt(engine::PromptForm& form) {
    // The form is copied before it is filled, so seen holds what the caller offered: the defaults
    // first, and later what was left after a refusal.
    script.seen.push_back(form);
    if (script.next >= script.answers.size()) return -1;
    // Fields are found by their prompt text, and those not named keep their value, just as if the
    // user had passed over them.
    for (const auto& [prompt, value] : script.answers[script.next])
        for (auto& f : form.fields)
            if (f.prompt == prompt) f.value = value;
    ++script.next;
    return 13;
}

TEST_F(ParameterWriter, ThePromptChecksTheMultiplesAndTheVideoMode) {
    engine::front_end.full_screen_prompt = scripted_prompt;
    script = PromptScript{};
    const std::string file = dir + "/prompted";
    // After each refused form the prompt must come again with a message. The last one is in range
    // for both fields, but 36 times 2048 gives 73728, more than the 65535 allowed.
    script.answers = {
        {{"Parameter file", file}, {"X Multiples", "37"}, {"Video mode", "F3"}},
        {{"X Multiples", "0"}},
        {{"X Multiples", "2"}, {"Video mode", "nothing"}},
        {{"X Multiples", "-1"}, {"Y Multiples", "1"}, {"Video mode", "nothing"}},
        {{"X Multiples", "36"}, {"Video mode", "2048x2048"}},
    };
    EXPECT_EQ(make_parameter_entry(), -1);  // Esc after the last
    EXPECT_EQ(shown, (std::vector<std::string>{"X and Y components must be 1 to 36", "X and Y components must be 1 to 36",
                                               "Invalid video mode entry!", "Invalid video mode entry!",
                                               "Total resolution (X or Y) cannot exceed 65535"}));
    EXPECT_FALSE(fs::exists(file + ".par"));
    // Five answers and the call that ended in Esc.
    ASSERT_EQ(script.seen.size(), 6u);
    const engine::PromptForm& form = script.seen[0];
    EXPECT_EQ(form.heading, "Save Current Parameters");
    ASSERT_EQ(form.fields.size(), 16u);
    // The following checks go by position in the form, so adding or moving a field means changing
    // these indexes as well.
    EXPECT_EQ(form.fields[1].value, "test");             // no entry read yet
    EXPECT_EQ(form.fields[6].value, "y");
    EXPECT_EQ(form.fields[7].prompt, "    (no | yes | only for full info | @filename to point to a map file)");
    EXPECT_EQ(form.fields[8].value, "256");
    EXPECT_EQ(form.fields[15].value, "64x48");
    EXPECT_EQ(script.seen[5].fields[13].value, "36");    // the fields come back as typed

    // Enter with good fields writes the entry; ".par" is added; the line length stays.
    script = PromptScript{};
    // The line length is given as 50 and must still be set afterwards, while the colours are
    // refused with a whole word, "no", in place of the letter.
    script.answers = {{{"Parameter file", file}, {"Name", "Mine"}, {"Main comment", "hello"},
                       {"Maximum line length", "50"}, {"Record colors?", "no"}}};
    EXPECT_EQ(make_parameter_entry(), 0);
    const std::string text = file_text(file + ".par");
    EXPECT_EQ(text.rfind("Mine               { ; hello\n", 0), 0u) << text;
    EXPECT_EQ(text.find("colors="), std::string::npos);
    EXPECT_EQ(run_opts.maxlinelength, 50);
    engine::front_end.full_screen_prompt = nullptr;
}

// ---- Pieces --------------------------------------------------------------------------------

TEST_F(ParameterWriter, TwoByTwoPiecesCoverTheImage) {
    const fs::path before = fs::current_path();
    // With no work directory set, the scripts land in the current directory, so the test moves
    // into its own, where TearDown removes them. The way back is taken from the path kept above.
    fs::current_path(dir);
    EntryRequest r;
    r.file = dir + "/pieces.par";
    // Only the "Test" of this name is left in the names of the pieces, which get an underscore,
    // the column and the row.
    r.name = "Test one";
    r.colour_spec = "n";
    r.x_multiples = r.y_multiples = 2;
    r.video_key = "40x30";
    // Turns "40x30" into the width and height of one piece. The request needs them before it is
    // written, since 2 by 2 pieces make an image of 80x60.
    ASSERT_TRUE(piece_size(r.video_key, r.piece_width, r.piece_height));
    // A copy taken before the writing, to compare the pieces with the corners of the whole image.
    const engine::Geometry whole = engine::geom;
    ASSERT_EQ(write_parameter_file(r), 0);
    fs::current_path(before);

    const std::string text = file_text(r.file);
    const char* names[] = {"Test_00", "Test_01", "Test_10", "Test_11"};  // column first
    size_t at = 0;
    for (const char* n : names) {
        // Each search starts where the last header was found, so the order of the entries is
        // checked along with their names and the padding to 19 columns.
        const size_t found = text.find(std::string(n) + std::string(19 - std::strlen(n), ' ') + "{", at);
        ASSERT_NE(found, std::string::npos) << n << "\n" << text;
        at = found;
        // n + 5 skips "Test_" and leaves the digits, so Test_10 must save as frmig_10.
        const std::string save = std::string("  video=40x30 savename=frmig_") + (n + 5) + "\n  }\n";
        EXPECT_NE(text.find(save, at), std::string::npos) << n;
    }
    // The pieces' corners: the first's top left and the last's bottom right are the image's,
    // and neighbours meet one pixel step apart.
    std::vector<std::vector<double>> corners;
    // Gathers the corners in file order, the left, right, bottom and top of each piece. The index
    // of a piece is therefore 2 times its column plus its row.
    for (size_t p = text.find("corners="); p != std::string::npos; p = text.find("corners=", p + 1)) {
        std::vector<double> v;
        // The 8 is the length of "corners="; the text ends at the next space or line end.
        std::istringstream in(text.substr(p + 8, text.find_first_of(" \n", p) - p - 8));
        for (std::string part; std::getline(in, part, '/');) v.push_back(std::stod(part));
        corners.push_back(v);
    }
    ASSERT_EQ(corners.size(), 4u);
    // An image of 80 columns has 79 steps from its first to its last pixel, and 60 rows have 59.
    const double dx = (whole.xxmax - whole.xxmin) / 79, dy = (whole.yymax - whole.yymin) / 59;
    EXPECT_DOUBLE_EQ(corners[0][0], whole.xxmin);
    EXPECT_DOUBLE_EQ(corners[0][3], whole.yymax);
    EXPECT_DOUBLE_EQ(corners[3][1], whole.xxmax);
    EXPECT_DOUBLE_EQ(corners[3][2], whole.yymin);
    // Index 2 is column 1, row 0. Its left side lies one step beyond the right side of index 0:
    // were they equal, the pixels of the seam would be drawn twice.
    EXPECT_NEAR(corners[2][0] - corners[0][1], dx, 1e-12);   // column 1 starts a step after column 0
    EXPECT_NEAR(corners[0][2] - corners[1][3], dy, 1e-12);   // row 1 starts a step below row 0
    // The scripts: makemig.sh quoted and executable, stopping at the first failure.
    const std::string sh = file_text(dir + "/makemig.sh");
    EXPECT_EQ(sh.rfind("#!/bin/sh\n", 0), 0u);
    EXPECT_NE(sh.find("batch=yes overwrite=yes aspectdrift=0 '@" + dir + "/pieces.par/Test_10' || exit 2\n"),
              std::string::npos) << sh;
    // The last command joins the pieces and is given the number of columns and rows.
    EXPECT_NE(sh.find("\"$MORVALEN\" makemig=2/2\n"), std::string::npos) << sh;
    EXPECT_TRUE((fs::status(dir + "/makemig.sh").permissions() & fs::perms::owner_exec) != fs::perms::none);
    // One job line for each piece.
    EXPECT_EQ(lines_of(file_text(dir + "/makemig.jobs")).size(), 4u);
}

// Without its scripts a split is not written: the file keeps the entries it had.
TEST_F(ParameterWriter, PiecesWhoseScriptsCannotBeWrittenLeaveTheFileAlone) {
    const std::string path = dir + "/pieces.par";
    const std::string old = "Test {\n  maxiter=5\n  }\n\nOther { }\n";
    test_support::write_file(path, old);
    // The scripts go to the work directory, and this one does not exist, so creating the first
    // script fails.
    run_opts.workdir = dir + "/missing/";
    EntryRequest r;
    r.file = path;
    r.name = "Test";
    r.x_multiples = 2;
    // The file already has an entry named "Test", and the request would write pieces of it;
    // neither the old entry nor the one after it may be touched.
    r.video_key = "40x30";
    piece_size(r.video_key, r.piece_width, r.piece_height);
    EXPECT_EQ(write_parameter_file(r), -1);
    // back() on an empty list would be undefined, so the test stops here if no message came.
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), "Can't create " + dir + "/missing/makemig.sh");
    EXPECT_EQ(file_text(path), old);
}

// A quote cannot stand inside a single-quoted word of the shell. The word is closed, an escaped
// quote is added and a new word is opened, so it's becomes 'it'\''s'.
TEST_F(ParameterWriter, ShellQuotingKeepsQuotesInNames) {
    const fs::path before = fs::current_path();
    fs::current_path(dir);
    EntryRequest r;
    r.file = dir + "/it's.par";
    r.name = "Q";
    r.colour_spec = "n";
    r.x_multiples = 2;
    r.video_key = "40x30";
    piece_size(r.video_key, r.piece_width, r.piece_height);
    ASSERT_EQ(write_parameter_file(r), 0);
    fs::current_path(before);
    EXPECT_NE(file_text(dir + "/makemig.sh").find("'@" + dir + "/it'\\''s.par/Q_00'"), std::string::npos)
        << file_text(dir + "/makemig.sh");
}

}  // namespace
