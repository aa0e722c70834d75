// Tests of entry files: the entry scan and its edge cases, locate_entry's places, the text
// window of an entry, the dialog-side name lists, and the search along the search path.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/events.h"
#include "engine/settings.h"
#include "engine/entry_files.h"
#include "files/chosen_entry.h"
#include "files/options.h"
#include "tests/support/option_support.h"
#include "tests/support/test_engine.h"

namespace {

using namespace files;
namespace fs = std::filesystem;

using test_support::capture_stop_message;
using test_support::shown;
using test_support::write_file;
// Filled by capture_temporary through the temporary_message hook. It is a global, so SetUp clears
// it and each test sees its own messages alone.
std::vector<std::string> temporary;
void capture_temporary(const char* text) { temporary.emplace_back(text); }
// The caller owns the returned file and closes it with fclose.
FILE* bytes_file(const std::string& bytes) { return test_support::memory_file(bytes); }

// What follows the file's position, up to n bytes.
std::string read_on(FILE* f, size_t n) {
    std::string s(n, '\0');
    // A read near the end of the data gives fewer than n bytes, so the string is cut to the count
    // fread returns and carries no zero padding.
    s.resize(std::fread(s.data(), 1, n, f));
    return s;
}

// Scan for a name: where the file was left, or "" when not found.
std::string found_at(const std::string& bytes, const char* wanted, size_t n = 12) {
    FILE* f = bytes_file(bytes);
    // A result of -1 means found, and the file then stands at the entry's name. Reading on from
    // there shows which entry matched. With the default n of 12 the expected texts are cut short:
    // "spiral(XAXIS" is exactly 12 characters.
    const int r = scan_entry_file(f, wanted);
    std::string at = r == -1 ? read_on(f, n) : "";
    std::fclose(f);
    return at;
}

// Shared by every suite below through the aliases, which change only the suite name in the test
// output. SetUp resets the engine, routes both kinds of message into vectors and makes a fresh
// directory; TearDown undoes the hooks and the directory.
class EntryFilesFixture : public ::testing::Test {
protected:
    void SetUp() override {
        test_support::reset_engine();
        engine::FrontEnd hooks = test_support::console_front_end();
        hooks.message_box = capture_stop_message;
        hooks.temporary_message = capture_temporary;
        engine::install_front_end(hooks);
        shown.clear();
        temporary.clear();
        dir = test_support::make_temp_dir();
        // Paired with entry_kinds by index, so the names must stay in the order of the entry
        // kinds.
        const char* defaults[4] = {"morvalen.par", "morvalen.frm", "morvalen.l", "morvalen.ifs"};
        for (int k = 0; k < 4; ++k) {
            entry_kinds[k].file_name = defaults[k];
            entry_kinds[k].entry_name.clear();
            // The directory does not exist, so a search finds nothing along this path unless a
            // test sets its own.
            entry_kinds[k].search_path = "/no/such/dir/" + std::string(defaults[k]);
        }
    }
    void TearDown() override {
        // The front end is process-wide; without this, tests that run later would still report
        // into the vectors here.
        engine::install_front_end(test_support::console_front_end());
        test_support::remove_tree(dir);
    }
    std::string dir;
};

// ---- The entry scan --------------------------------------------------------------------------

using EntryFilesScan = EntryFilesFixture;

// A name with no brace on its line is no entry, so "alone" is not found. A comment after the name
// lifts that rule and the brace may open the next line, with either line ending. Leading blanks
// are skipped: the file is left at "named", not at the start of its line.
TEST_F(EntryFilesScan, TheBraceBelongsOnTheNameLineUnlessACommentEndsIt) {
    EXPECT_EQ(found_at("spiral(XAXIS) { z=z*z }", "SPIRAL"), "spiral(XAXIS");
    EXPECT_EQ(found_at("alone\n{ maxiter=5 }\n", "alone"), "");
    EXPECT_EQ(found_at("commented ; the brace follows\n{ maxiter=5 }\n", "commented"), "commented ; ");
    EXPECT_EQ(found_at("commented ; the brace follows\r\n{ maxiter=5 }\r\n", "commented"), "commented ; ");
    EXPECT_EQ(found_at("; a comment first\n  named { }\n", "named"), "named { }\n");
    EXPECT_EQ(found_at("", "named"), "");
}

// The semicolon hides the rest of the first line, both its closing brace and "b { }". The body of
// a therefore runs on to the brace on the second line, and b2 is the next entry seen.
TEST_F(EntryFilesScan, ABraceInACommentDoesNotEndTheEntry) {
    const std::string text = "a { x ; } b { }\n }\nb2 { }\n";
    EXPECT_EQ(found_at(text, "b"), "");  // inside a's body
    EXPECT_EQ(found_at(text, "b2"), "b2 { }\n");
}

// Each text breaks an entry in a different way. The broken entry itself can never be found, while
// what follows it can, except after Ctrl-Z, where nothing more is read.
TEST_F(EntryFilesScan, UnterminatedEntriesAreDroppedAndScanningResumes) {
    // A body left open, followed by a line that starts an entry, still yields that entry.
    EXPECT_EQ(found_at("broken { maxiter=5\n  good { x }\nlater { }", "good", 11), "good { x }\n");
    EXPECT_EQ(found_at("broken { maxiter=5\n  good { x }\nlater { }", "later"), "later { }");
    EXPECT_EQ(found_at("broken { maxiter=5\n  good { x }\n", "broken"), "");
    // A second brace on the name's line drops that line.
    EXPECT_EQ(found_at("bad { x { y }\nnext { }", "next"), "next { }");
    // The end of the data inside a body drops the entry.
    EXPECT_EQ(found_at("cut { maxiter=5", "cut"), "");
    // Ctrl-Z ends the data.
    EXPECT_EQ(found_at("one { }\x1atwo { }", "two"), "");
}

// The first 18 characters are the same in both names, so asking for the YY name stops at the XX
// entry, which comes first. A prefix must be present on both sides or on neither, does not count
// towards the 18, and is already passed when the file is left at the name. Case is ignored.
TEST_F(EntryFilesScan, NamesCompareOnEighteenCharactersAfterThePrefix) {
    const std::string text = "abcdefghijklmnopqrXX { first }\nabcdefghijklmnopqrYY { second }\n";
    EXPECT_EQ(found_at(text, "ABCDEFGHIJKLMNOPQRYY", 22), "abcdefghijklmnopqrXX {");
    EXPECT_EQ(found_at("frm:MyFormula { z=z*z+c }", "FRM:myformula", 9), "MyFormula");
    EXPECT_EQ(found_at("lsys:abcdefghijklmnopqrXX { }", "lsys:abcdefghijklmnopqrYY", 3), "abc");
    EXPECT_EQ(found_at("frm:MyFormula { z=z*z+c }", "myformula"), "");
}

// ---- Locating an entry -----------------------------------------------------------------------

using EntryFilesLocate = EntryFilesFixture;

TEST_F(EntryFilesLocate, FormulaCarriedInTheParameterFile) {
    const std::string par = dir + "/sets.par";
    write_file(par, "view { type=formula formulaname=myformula }\nfrm:MyFormula { z=z*z+c }\n");
    entry_kinds[ENTRY_PAR].file_name = par;
    std::string file = dir + "/nothere.frm";
    FILE* f = nullptr;
    // The .frm file does not exist, so the formula comes from the current parameter file under its
    // frm: prefix. On success file is rewritten to the place of the hit and the caller receives an
    // open file to close.
    ASSERT_EQ(locate_entry(file, "MYFORMULA", &f, ENTRY_FORMULA), 0);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(file, par);
    EXPECT_EQ(read_on(f, 9), "MyFormula");
    std::fclose(f);

    // The dialog list of the parameter file shows it with its prefix.
    ASSERT_EQ(list_entries_with_offsets(par.c_str()), 0);
    ASSERT_EQ(dialog_names.count, 2);
    EXPECT_STREQ(dialog_names.sorted[0]->name, "frm:MyFormula");
    EXPECT_STREQ(dialog_names.sorted[1]->name, "view");
    // The line of "view" takes 43 characters and its newline, so the second entry starts at byte
    // 44. The offset points at the prefix, unlike the position locate_entry leaves, which is after
    // it.
    EXPECT_EQ(dialog_names.sorted[0]->offset, 44);
}

TEST_F(EntryFilesLocate, ThePlacesInOrder) {
    fs::create_directory(dir + "/search");
    write_file(dir + "/search/named.par", "inner { }\n");
    write_file(dir + "/search/another.par", "deep { }\n");
    // Holds the wanted entry under another extension, so a search that ignored the kind could stop
    // here. The directory named folder.par below matches by extension but cannot be read as a
    // file.
    write_file(dir + "/search/skipped.txt", "deep { }\n");
    fs::create_directory(dir + "/search/folder.par");
    entry_kinds[ENTRY_PAR].search_path = dir + "/search/morvalen.par";

    // The file as named is not there: its name in the search path's directory is.
    std::string file = dir + "/named.par";
    // The directory part of the name is replaced by that of the search path. This direct hit gives
    // no "Searching" message.
    ASSERT_EQ(locate_entry(file, "inner", nullptr, ENTRY_PAR), 0);
    EXPECT_EQ(file, dir + "/search/named.par");
    EXPECT_TRUE(temporary.empty());

    // Then every file of the kind there, each said while searched.
    file = dir + "/named.par";
    ASSERT_EQ(locate_entry(file, "deep", nullptr, ENTRY_PAR), 0);
    EXPECT_EQ(file, dir + "/search/another.par");
    ASSERT_FALSE(temporary.empty());
    // The file name is left out of the check, so the test does not depend on the order in which
    // the directory is read.
    EXPECT_NE(temporary[0].find("Searching "), std::string::npos);
    EXPECT_NE(temporary[0].find(" for deep      "), std::string::npos);

    // When every place fails, file keeps the name it came with and one message is shown.
    file = dir + "/named.par";
    EXPECT_EQ(locate_entry(file, "nowhere", nullptr, ENTRY_PAR), -1);
    EXPECT_EQ(file, dir + "/named.par");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "'nowhere' file entry item not found");
}

TEST_F(EntryFilesLocate, OrganisedFormulaDirectory) {
    // The file is chosen from the start of the name. "carr" in any case leads to _rc, with the
    // next character added when it is a digit: "carr2x" gives _rc2, while "CarrOT" and plain
    // "carr" give _rc. Otherwise a digit gives _num, a letter gives itself, and "#" gives _chr.
    const struct { const char* formula; const char* file; } cases[] = {
        {"carr2x", "_rc2.frm"}, {"CarrOT", "_rc.frm"}, {"9lives", "_num.frm"},
        {"#hash", "_chr.frm"},  {"Mandy", "_M.frm"},   {"carr", "_rc.frm"},
    };
    engine::run_opts.orgfrmdir = dir + "/";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.formula);
        write_file(dir + "/" + c.file, std::string(c.formula) + " { z=z*z+c }\n");
        std::string file = "nothere.frm";
        ASSERT_EQ(locate_entry(file, c.formula, nullptr, ENTRY_FORMULA), 0);
        EXPECT_EQ(file, dir + "/" + c.file);
        // Each case runs with only its own file in the directory.
        fs::remove(dir + "/" + c.file);
    }
}

// A formula name given as an option keeps the case of its first character for the file of the
// organised directory, as file names keep theirs: "Mandy" is in "_M.frm", not "_m.frm".
TEST_F(EntryFilesLocate, OrganisedFormulaDirectoryKeepsTheCaseOfTheNameAsWritten) {
    engine::run_opts.orgfrmdir = dir + "/";
    write_file(dir + "/_M.frm", "Mandy { z=z*z+c }\n");
    // A writable array, so the parser may change the text in place.
    char argument[] = "formulaname=Mandy";
    ASSERT_NE(interpret_argument(argument, MODE_COMMAND_LINE), RESULT_BAD);
    std::string file = "nothere.frm";
    ASSERT_EQ(locate_entry(file, entry_kinds[ENTRY_FORMULA].entry_name.c_str(), nullptr, ENTRY_FORMULA), 0);
    EXPECT_EQ(file, dir + "/_M.frm");
}

// ---- The entry text window -------------------------------------------------------------------

using EntryFilesText = EntryFilesFixture;

// The 90 characters become 75 and the marker \x11. The tab at the start of a line becomes eight
// blanks, the brace after the semicolon does not end the entry, and the real closing brace is the
// last character copied.
TEST_F(EntryFilesText, LinesAreCutAtSeventyFiveColumns) {
    FILE* f = bytes_file("name {\n" + std::string(90, 'x') + "\n\tz=1 ; } kept\n}\nafter\n");
    const std::string text = copy_entry_text(f, 17, 0, 0);
    std::fclose(f);
    EXPECT_EQ(text, "name {\n" + std::string(75, 'x') + "\x11\n        z=1 ; } kept\n}");
}

TEST_F(EntryFilesText, StartRowAndColumn) {
    FILE* f = bytes_file("row0\nab\tcd\nx\nlast line\n}");
    // Three rows from row 1, each without its first four columns. The tab runs to column 8, so
    // "ab", six blanks and "cd" leave four blanks and "cd". The row "x" is shorter than four
    // columns and becomes empty, but still counts as a row.
    EXPECT_EQ(copy_entry_text(f, 3, 1, 4), "    cd\n\n line");
    std::fclose(f);
    f = bytes_file("row0 }\nrow1\n");
    EXPECT_EQ(copy_entry_text(f, 3, 1, 0), "");  // the entry ended before the start row
    std::fclose(f);
    f = bytes_file("a\nb\nc\n");
    // The row limit stops the copy before the data ends, and the last row gets no newline.
    EXPECT_EQ(copy_entry_text(f, 2, 0, 0), "a\nb");
    EXPECT_EQ(copy_entry_text(f, 0, 0, 0), "");
    std::fclose(f);
}

// ---- Dialog-side lists -----------------------------------------------------------------------

using EntryFilesDialog = EntryFilesFixture;

// Unlike scan_entry_file, the lists take the first closing brace even after a semicolon, so a ends
// there and b is listed. The stray brace on the next line is passed over, "comment" is left out,
// and "B (y)" is listed without its parentheses.
TEST_F(EntryFilesDialog, ABraceInACommentEndsTheEntryInBothLists) {
    const std::string path = dir + "/x.frm";
    write_file(path, "a { x ; } b { }\n }\nc { }\ncomment { }\nB (y) { }\n");
    ASSERT_EQ(list_brace_entries(path.c_str()), 0);
    std::vector<std::string> names;
    for (int i = 0; i < dialog_names.count; ++i) names.push_back(dialog_names.sorted[i]->name);
    EXPECT_EQ(names, (std::vector<std::string>{"B", "a", "b", "c"}));  // byte order

    ASSERT_EQ(list_entries_with_offsets(path.c_str()), 0);
    names.clear();
    for (int i = 0; i < dialog_names.count; ++i) names.push_back(dialog_names.sorted[i]->name);
    EXPECT_EQ(names, (std::vector<std::string>{"B", "a", "b", "c"}));
    EXPECT_TRUE(shown.empty());
}

TEST_F(EntryFilesDialog, EightyOneEntriesAreListedAsEighty) {
    const std::string path = dir + "/many.par";
    std::string text;
    for (int i = 0; i < 80; ++i) text += "entry" + std::to_string(100 + i) + " { }\n";
    write_file(path, text);
    ASSERT_EQ(list_entries_with_offsets(path.c_str()), 0);
    EXPECT_EQ(dialog_names.count, 80);
    EXPECT_TRUE(shown.empty());  // eighty fit

    // Two entries too many still give a single message. The last name stays entry179, so the extra
    // entries are dropped instead of pushing out earlier ones.
    write_file(path, text + "entry999 { }\nentry998 { }\n");
    ASSERT_EQ(list_entries_with_offsets(path.c_str()), 0);
    EXPECT_EQ(dialog_names.count, 80);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "Too many entries in file, first 80 used");
    EXPECT_STREQ(dialog_names.sorted[79]->name, "entry179");
}

TEST_F(EntryFilesDialog, MissingFilesAndTheChosenFormula) {
    entry_kinds[ENTRY_FORMULA].entry_name = "old";
    entry_kinds[ENTRY_LSYSTEM].entry_name = "old";
    EXPECT_EQ(list_brace_entries((dir + "/none.frm").c_str()), -1);
    EXPECT_EQ(list_entries_with_offsets((dir + "/none.l").c_str()), -1);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], "I Can't find " + dir + "/none.frm");
    // Listing clears the previously chosen name, here even though the files could not be opened.
    EXPECT_EQ(entry_kinds[ENTRY_LSYSTEM].entry_name, "");

    const std::string path = dir + "/f.frm";
    write_file(path, "zeta { z = pixel: z = z*z + pixel, |z| <= 4 }\nalpha { z = ( }\n");
    ASSERT_EQ(list_brace_entries(path.c_str()), 0);
    EXPECT_EQ(entry_kinds[ENTRY_FORMULA].entry_name, "");
    entry_kinds[ENTRY_FORMULA].file_name = path;
    // chosen is an index into the sorted names, not the file order: zeta stands first in the file
    // but is number 1. A formula that does not parse leaves the entry name empty.
    dialog_names.chosen = 0;  // "alpha", which does not parse
    EXPECT_EQ(load_chosen_formula(), 0);
    EXPECT_EQ(entry_kinds[ENTRY_FORMULA].entry_name, "");
    EXPECT_EQ(shown.back(), "Can't Parse that Formula");
    dialog_names.chosen = 1;
    EXPECT_EQ(load_chosen_formula(), 1);
    EXPECT_EQ(entry_kinds[ENTRY_FORMULA].entry_name, "zeta");
}

TEST_F(EntryFilesDialog, TheChosenParameterSetIsReadFromItsOffset) {
    const std::string path = dir + "/sets.par";
    write_file(path, "zoom { maxiter=321 }\nbase { maxiter=123 inside=4 }\n");
    entry_kinds[ENTRY_PAR].file_name = path;
    ASSERT_EQ(list_entries_with_offsets(path.c_str()), 0);
    // "base" starts at byte 21, after the line of "zoom". Getting 123 and not 321 shows that the
    // offset of the sorted name was used.
    dialog_names.chosen = 0;  // "base", first in name order
    EXPECT_EQ(read_chosen_parameter_set(), 1);
    EXPECT_EQ(engine::fractal_opts.maxit, 123);
    EXPECT_EQ(engine::fractal_opts.inside, 4);
    EXPECT_EQ(entry_kinds[ENTRY_PAR].entry_name, "base");
    // The list from the earlier file is still in place; the file is opened again at reading time,
    // so its absence is noticed only then.
    entry_kinds[ENTRY_PAR].file_name = dir + "/gone.par";
    EXPECT_EQ(read_chosen_parameter_set(), -1);
    EXPECT_EQ(shown.back(), "I Can't find " + dir + "/gone.par");
}

// ---- The search path -------------------------------------------------------------------------

using EntryFilesSearchPath = EntryFilesFixture;

TEST_F(EntryFilesSearchPath, CurrentDirectoryThenPathThenTheDataDirectory) {
    const fs::path old_cwd = fs::current_path();
    fs::create_directory(dir + "/cwd");
    fs::create_directory(dir + "/bin");
    fs::current_path(dir + "/cwd");
    const char* old_path = std::getenv("PATH");
    // Copied before setenv, which may invalidate the pointer from getenv.
    const std::string saved_path = old_path ? old_path : "";
    // The missing directory and the empty element stand ahead of bin, so a hit in bin shows that
    // neither ends the search.
    setenv("PATH", ("/no/such/dir::" + dir + "/bin").c_str(), 1);

    write_file(dir + "/bin/tool.ini", "x");
    EXPECT_EQ(find_on_search_path("tool.ini"), dir + "/bin/tool.ini");
    // The path as given does not exist, so only its last part is looked up.
    EXPECT_EQ(find_on_search_path("elsewhere/tool.ini"), dir + "/bin/tool.ini");
    write_file(dir + "/cwd/tool.ini", "x");
    EXPECT_EQ(find_on_search_path("tool.ini"), "./tool.ini");
    // A path that exists is returned as given, although the current directory now holds a file of
    // the same name.
    EXPECT_EQ(find_on_search_path((dir + "/bin/tool.ini").c_str()), dir + "/bin/tool.ini");
    EXPECT_EQ(find_on_search_path("absent.ini"), "");
    // The program's data: the source tree's data directory when running from a build.
    EXPECT_EQ(find_on_search_path("morvalen.par"), data_directory() + "morvalen.par");
    // With an empty directory the check above would compare with the bare file name.
    EXPECT_FALSE(data_directory().empty());

    setenv("PATH", saved_path.c_str(), 1);
    // The working directory is process-wide and lies inside the tree that TearDown removes, so it
    // is left first.
    fs::current_path(old_cwd);
}

}  // namespace
