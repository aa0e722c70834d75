// The page of keys and mouse names every command of the menu table, so that a new menu item
// cannot go without a line in the help.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "win/menu_table.h"

namespace {

TEST(HelpKeysPage, NamesEveryMenuItem) {
    std::ifstream in(std::string(TELLORIN_SOURCE_DIR) + "/data/help/keys.html");
    std::stringstream s;
    s << in.rdbuf();
    const std::string page = s.str();
    ASSERT_FALSE(page.empty());
    for (size_t i = 0; i < win::main_menu_size; ++i) {
        const win::MenuRow& row = win::main_menu[i];
        if (row.text == nullptr) continue;
        // "&Open...\tO" is named "Open" on the page.
        std::string text;
        for (const char* p = row.text; *p && *p != '\t'; ++p)
            if (*p != '&' && *p != '\b') text += *p;
        while (!text.empty() && (text.back() == '.' || text.back() == '!')) text.pop_back();
        EXPECT_NE(page.find(text), std::string::npos) << text;
    }
}

}  // namespace
