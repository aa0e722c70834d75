// The full-screen prompt's rules: instruction lines, heading, characters by kind, moving
// between fields, conversions and the keys that end the form.
#include <gtest/gtest.h>

#include "win/prompt_form.h"

namespace {

// Tests the prompt's rules as plain functions on a form built in memory, with no screen. The
// builder makes one field per character of its string and uses that character as the kind, so
// "*i*sd*" gives six fields whose indexes are the character positions. An asterisk marks a
// comment, which takes no input. The tests go from the texts shown, through typing and moving, to
// the conversion of a field and the key that ends the form.
engine::PromptForm form_of(const char* kinds) {
    engine::PromptForm form;
    form.heading = "Save Current Parameters (Press F1 for help)";
    for (const char* k = kinds; *k; k++) {
        engine::PromptField f;
        f.kind = *k;
        f.prompt = std::string("field ") + *k;
        form.fields.push_back(f);
    }
    return form;
}

TEST(PromptForm, InstructionLines) {
    engine::PromptForm form = form_of("*s");
    EXPECT_EQ(win::prompt_instructions(form, true),
              (std::vector<std::string>{"Press ENTER when finished (or ESCAPE to back out)",
                                        "Type in replacement value for selected field"}));
    form.has_help = true;
    EXPECT_EQ(win::prompt_instructions(form, false),
              (std::vector<std::string>{"Press ENTER when finished, ESCAPE to back out, or F1 for help"}));
    // With nothing but comments, the line about typing a replacement gives way to the notice that
    // nothing can be changed, although the same flag is passed.
    engine::PromptForm fixed = form_of("**");
    EXPECT_EQ(win::prompt_instructions(fixed, true), (std::vector<std::string>{"No changeable parameters;", "Press ENTER to exit"}));
    fixed.has_help = true;
    EXPECT_EQ(win::prompt_instructions(fixed, true),
              (std::vector<std::string>{"No changeable parameters;", "Press ENTER to exit, ESC to back out, F1 for help"}));
}

TEST(PromptForm, HeadingGetsTheScrollHintWithSourceText) {
    engine::PromptForm form = form_of("s");
    EXPECT_EQ(win::prompt_heading(form), form.heading);
    form.extra_text = "julia {\n z = z*z + c\n}\n";
    // The hint goes in before the heading's closing parenthesis and is not appended after it.
    EXPECT_EQ(win::prompt_heading(form), "Save Current Parameters (Press F1 for help. CTRL+(direction key) to scroll text.)");
}

// The filter looks at one character and its position, not at the number as a whole: kind i takes a
// plus sign at position 3, which only the later conversion sorts out. For kind d an exponent
// letter is accepted at 17 but not at 18.
TEST(PromptForm, CharactersByKind) {
    const struct {
        char kind;
        int pos;
        char ch;
        bool allowed;
    } cases[] = {
        {'i', 0, '7', true},  {'i', 0, '-', true},  {'i', 3, '+', true},  {'i', 1, '.', false}, {'L', 0, 'e', false},
        {'d', 4, '.', true},  {'d', 17, 'e', true}, {'d', 18, 'E', false}, {'f', 0, 'p', true}, {'D', 1, 'P', false},
        {'f', 2, 'x', false}, {'s', 5, 'x', true},  {'x', 0, '#', true},  {'d', 0, '\t', false},
    };
    for (const auto& c : cases) EXPECT_EQ(win::prompt_char_allowed(c.kind, c.pos, c.ch), c.allowed) << c.kind << " " << c.ch;
}

// Fields 1, 3 and 4 take input. Going down from 4 passes the comments at 5 and 0 and lands on 1;
// the page keys go to 1 and 4, the outermost of the three.
TEST(PromptForm, MovingSkipsCommentsAndWraps) {
    const engine::PromptForm form = form_of("*i*sd*");
    EXPECT_EQ(win::prompt_move(form, 1, win::PROMPT_DOWN), 3);
    EXPECT_EQ(win::prompt_move(form, 3, win::PROMPT_DOWN), 4);
    EXPECT_EQ(win::prompt_move(form, 4, win::PROMPT_DOWN), 1);  // wraps past the comments
    EXPECT_EQ(win::prompt_move(form, 1, win::PROMPT_UP), 4);
    EXPECT_EQ(win::prompt_move(form, 4, win::PROMPT_PGUP), 1);
    EXPECT_EQ(win::prompt_move(form, 1, win::PROMPT_PGDN), 4);
    // With no field to land on, the search has to give up and return the position it was given.
    EXPECT_EQ(win::prompt_move(form_of("**"), 0, win::PROMPT_DOWN), 0);
}

// Numbers are read and printed again, so "42abc" becomes 42 and an empty integer 0. Kind s is cut
// at 16 characters, while x is left as typed.
TEST(PromptForm, FieldsConvertWhenLeft) {
    EXPECT_EQ(win::prompt_convert('i', "42abc"), "42");
    EXPECT_EQ(win::prompt_convert('i', ""), "0");
    EXPECT_EQ(win::prompt_convert('L', "-1234567"), "-1234567");
    // The shortest form must come back, not the long expansion of the nearest double.
    EXPECT_EQ(win::prompt_convert('d', "0.1"), "0.1");
    EXPECT_EQ(win::prompt_convert('D', "1e-300"), "1e-300");
    EXPECT_EQ(win::prompt_convert('f', "3.14159265358979"), "3.141593");
    EXPECT_EQ(win::prompt_convert('s', "abcdefghijklmnopqrstuvwxyz"), "abcdefghijklmnop");
    EXPECT_EQ(win::prompt_convert('x', "a free text longer than sixteen"), "a free text longer than sixteen");
}

TEST(PromptForm, KeysThatEndTheForm) {
    engine::PromptForm form = form_of("s");
    // Bit n - 2 stands for function key n, so these are bits 4 and 8.
    form.function_keys = 1 << (6 - 2) | 1 << (10 - 2);  // F6 and F10
    EXPECT_EQ(win::prompt_end_result(form, 13), 13);
    EXPECT_EQ(win::prompt_end_result(form, 1013), 13);
    EXPECT_EQ(win::prompt_end_result(form, 27), -1);
    // Function key n arrives as 1058 + n: F6 is 1064 and F10 is 1068. A result of 0 means the form
    // goes on.
    EXPECT_EQ(win::prompt_end_result(form, 1064), 1064);
    EXPECT_EQ(win::prompt_end_result(form, 1068), 1068);
    EXPECT_EQ(win::prompt_end_result(form, 1060), 0);  // F2 not allowed
    EXPECT_EQ(win::prompt_end_result(form, 1059), 0);  // F1 never ends it
    EXPECT_EQ(win::prompt_end_result(form, 'a'), 0);
}

}  // namespace
