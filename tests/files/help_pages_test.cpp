// The help pages under data/help/: the generated ones equal a fresh generation from the
// keyword and type tables, every selectable type has a page and a picture, every link and
// picture of every page resolves, and the worked formula examples stand in morvalen.frm.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "engine/type_table.h"
#include "files/help_pages.h"
#include "files/options.h"

namespace {

namespace fs = std::filesystem;

// The trailing slash matters: names such as "types/mandel.html" are appended to this string
// directly.
const std::string help_dir = std::string(TELLORIN_SOURCE_DIR) + "/data/help/";

// Binary mode keeps line ends as they are, so the comparison is byte for byte. A file that cannot
// be opened gives an empty string instead of an error, so a missing page shows up as a difference
// in the calling test.
std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Turns the entities of a page back into plain characters. "&amp;" must come last: "&amp;lt;" then
// becomes the text "&lt;", while an earlier replacement would turn it into "<". The search goes on
// one character after each replacement, so a "&" just written is not read again.
std::string unescape(std::string s) {
    const std::pair<const char*, const char*> entities[] = {{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&amp;", "&"}};
    for (const auto& [from, to] : entities)
        for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + 1)) s.replace(at, std::strlen(from), to);
    return s;
}

const char* const remake = " differs from the tables: run data/help/make_pages.sh and commit the pages";

TEST(HelpPages, CommittedPagesEqualTheTables) {
    EXPECT_EQ(read_file(help_dir + "keywords.html"), files::keyword_page()) << "keywords.html" << remake;
    EXPECT_EQ(read_file(help_dir + "types.html"), files::type_list_page()) << "types.html" << remake;
    // The list is filled by this call, so it has to come before the first use of selectable_types.
    // The assertion after it stops the loop from passing with nothing checked.
    engine::build_selectable_type_list();
    ASSERT_FALSE(engine::selectable_types.empty());
    for (int t : engine::selectable_types) {
        const char* name = engine::type_table[t].name;
        const std::string page = files::type_page_name(name);
        EXPECT_EQ(read_file(help_dir + page), files::type_page(t)) << page << remake;
        // The picture is a GIF drawn by morvalen, not a placeholder.
        const std::string picture = read_file(help_dir + files::type_picture_name(name));
        // A missing picture reads as an empty string, whose substr(0, 6) is also empty, so it
        // fails here without an exception.
        EXPECT_EQ(picture.substr(0, 6), "GIF89a") << "no picture of " << name;
    }
}

// The opposite direction to the test above: a page left behind by a type that was renamed or
// withdrawn has no entry in the expected set.
TEST(HelpPages, NoPageOfATypeThatIsNotOffered) {
    engine::build_selectable_type_list();
    std::set<std::string> expected;
    for (int t : engine::selectable_types) expected.insert(files::type_page_name(engine::type_table[t].name));
    for (const auto& entry : fs::directory_iterator(help_dir + "types")) {
        if (entry.path().extension() != ".html") continue;
        // type_page_name puts "types/" before the name, so the bare file name from the directory
        // needs the same prefix to match.
        EXPECT_TRUE(expected.count("types/" + entry.path().filename().string())) << entry.path() << " is stale";
    }
}

TEST(HelpPages, EveryKeywordHasARowWithItsFormAndMeaning) {
    const std::string page = files::keyword_page();
    for (int i = 0; i < files::keyword_count; ++i) {
        const files::Keyword& k = files::keyword_table[i];
        // The row is searched up to the opening of its second cell, so the id, the shown name and
        // the cell order are checked in one go.
        const std::string row = "<tr id=\"" + std::string(k.name) + "\"><td><code>" + k.name + "</code></td><td>";
        const size_t at = page.find(row);
        ASSERT_NE(at, std::string::npos) << k.name;
        // The checks below look for empty cells, so they must see this keyword's line alone and
        // not the rows after it.
        const size_t line_end = page.find('\n', at);
        const std::string line = page.substr(at, line_end - at);
        EXPECT_EQ(line.find("</td><td></td></tr>"), std::string::npos) << k.name << " has no meaning";
        // A cell that opens with a space and an emphasised note has the note but no text before
        // it.
        EXPECT_EQ(line.find("</td><td> <em>"), std::string::npos) << k.name << " has no meaning";
    }
}

TEST(HelpPages, TypePageNamesAreDistinctAndPlain) {
    // Characters outside the plain set become "-" and their hexadecimal code: "+" is 2b, so
    // "fn+fn" gives "fn-2bfn". The hyphen is itself written as "-2d", which keeps a literal hyphen
    // apart from an escape.
    const std::pair<const char*, const char*> cases[] = {
        {"mandel", "types/mandel.html"},
        {"fn+fn", "types/fn-2bfn.html"},
        {"sqr(fn)", "types/sqr-28fn-29.html"},
        {"tim's_error", "types/tim-27s_error.html"},
        {"volterra-lotka", "types/volterra-2dlotka.html"},
    };
    for (const auto& [name, page] : cases) EXPECT_EQ(files::type_page_name(name), page);
    EXPECT_EQ(files::type_picture_name("fn*fn"), "types/fn-2afn.gif");
    // Hidden twins share their partner's page; every named type has a page name of its own.
    std::set<std::string> seen;
    for (int t = 0; t < engine::TYPE_COUNT; ++t) {
        if (engine::type_table[t].name[0] == '*') continue;
        // insert reports false for a name already in the set, so two types that map to one page
        // fail here.
        EXPECT_TRUE(seen.insert(files::type_page_name(engine::type_table[t].name)).second) << engine::type_table[t].name;
    }
}

TEST(HelpPages, EveryLinkAndPictureResolves) {
    // Group 2 is the value between the quotes, still with its entities.
    const std::regex reference("(href|src)=\"([^\"]*)\"");
    int pages = 0, links = 0;
    for (const auto& entry : fs::recursive_directory_iterator(help_dir)) {
        if (entry.path().extension() != ".html") continue;
        ++pages;
        const std::string text = read_file(entry.path());
        for (auto m = std::sregex_iterator(text.begin(), text.end(), reference); m != std::sregex_iterator(); ++m) {
            std::string target = unescape((*m)[2].str());
            // rfind with position 0 can match at the start alone, so this is a prefix test.
            // Outside links are not followed or counted.
            if (target.rfind("http://", 0) == 0 || target.rfind("https://", 0) == 0) continue;
            ++links;
            std::string fragment;
            if (const size_t hash = target.find('#'); hash != std::string::npos) {
                fragment = target.substr(hash + 1);
                target.erase(hash);
            }
            // A target such as "#maxiter" is empty once the fragment is cut off and means the page
            // itself; other targets are relative to the page's directory, not to help_dir.
            const fs::path file = target.empty() ? entry.path() : entry.path().parent_path() / target;
            ASSERT_TRUE(fs::is_regular_file(file)) << entry.path() << " links to " << (*m)[2].str();
            if (fragment.empty()) continue;
            EXPECT_NE(read_file(file).find("id=\"" + fragment + "\""), std::string::npos)
                << entry.path() << " links to " << (*m)[2].str();
        }
    }
    // Without these floors an empty directory or a pattern that matches nothing would pass.
    EXPECT_GT(pages, 100);
    EXPECT_GT(links, 500);
}

TEST(HelpPages, FormulaExamplesAreEntriesOfTheFormulaFile) {
    const std::string page = read_file(help_dir + "formulas.html");
    const std::string formulas = read_file(std::string(TELLORIN_SOURCE_DIR) + "/data/morvalen.frm");
    // An example ends at the first "<", which works because a "<" within a formula is written as
    // "&lt;" in the page.
    const std::regex example("<pre class=\"frm\">([^<]*)</pre>");
    int found = 0;
    // The example must stand in the formula file character for character, spaces and line ends
    // included, once its entities are undone.
    for (auto m = std::sregex_iterator(page.begin(), page.end(), example); m != std::sregex_iterator(); ++m, ++found)
        EXPECT_NE(formulas.find(unescape((*m)[1].str())), std::string::npos) << (*m)[1].str();
    EXPECT_GE(found, 3);
}

}  // namespace
