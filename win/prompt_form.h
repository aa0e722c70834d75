// The full-screen prompt's rules, apart from how the form is shown: the instruction lines,
// the heading, which characters a field takes, moving between fields, how a field's text is
// converted when it is left, and which key ends the form with which result.
#pragma once

#include <string>
#include <vector>

#include "engine/front_end.h"

namespace win {

// Key codes of the form (the key reader's codes).
enum PromptKey : int {
    PROMPT_ENTER = 13,
    PROMPT_KEYPAD_ENTER = 1013,
    PROMPT_ESC = 27,
    PROMPT_F1 = 1059,
    PROMPT_F2 = 1060,
    PROMPT_F10 = 1068,
    PROMPT_PGUP = 1073,
    PROMPT_UP = 1072,
    PROMPT_DOWN = 1080,
    PROMPT_PGDN = 1081,
};

// The heading as shown: with source text below the fields it ends with the scroll hint.
std::string prompt_heading(const engine::PromptForm& form);
// The lines under the fields; `selected` adds the line for a selected field.
std::vector<std::string> prompt_instructions(const engine::PromptForm& form, bool selected);
bool prompt_field_editable(const engine::PromptField& field);
// Whether typing ch at position pos of a field of this kind is taken.
bool prompt_char_allowed(char kind, int pos, char ch);
// The field the key moves to from `current` (Down, Up, PgUp, PgDn), or current for another
// key or a form without editable fields.
int prompt_move(const engine::PromptForm& form, int current, int key);
// The field's text converted as it is when the field is left.
std::string prompt_convert(char kind, const std::string& text);
// The result of a key that ends the form: 13, -1, or the function key when allowed; 0 when
// the key does not end it.
int prompt_end_result(const engine::PromptForm& form, int key);

}  // namespace win
