// The full-screen prompt's rules, shared by every way of showing the form.
#include "win/prompt_form.h"

#include <cstdio>
#include <cstdlib>

#include "engine/centre_mag.h"

namespace win {

// Decides what a prompt form shows and how it reacts to keys, without drawing anything or keeping
// state between calls. A field's kind character drives most of it: '*' marks a field that cannot
// be edited, and the other kinds select which characters are taken and how the text is converted.
// Moving and the instruction lines both depend on whether any field is editable.
std::string prompt_heading(const engine::PromptForm& form) {
    if (form.extra_text.empty()) return form.heading;
    std::string h = form.heading;
    // The hint closes the heading's last parenthesis itself.
    if (!h.empty() && h.back() == ')') h.pop_back();
    return h + ". CTRL+(direction key) to scroll text.)";
}

bool prompt_field_editable(const engine::PromptField& field) { return field.kind != '*'; }

static bool any_editable(const engine::PromptForm& form) {
    for (const auto& f : form.fields)
        if (prompt_field_editable(f)) return true;
    return false;
}

std::vector<std::string> prompt_instructions(const engine::PromptForm& form, bool selected) {
    std::vector<std::string> lines;
    // With nothing to edit, `selected` is ignored and the replacement hint is left out.
    if (!any_editable(form)) {
        lines.push_back("No changeable parameters;");
        lines.push_back(form.has_help ? "Press ENTER to exit, ESC to back out, F1 for help" : "Press ENTER to exit");
        return lines;
    }
    lines.push_back(form.has_help ? "Press ENTER when finished, ESCAPE to back out, or F1 for help"
                                  : "Press ENTER when finished (or ESCAPE to back out)");
    if (selected) lines.push_back("Type in replacement value for selected field");
    return lines;
}

static bool numeric_kind(char kind) { return kind == 'i' || kind == 'L'; }
static bool floating_kind(char kind) { return kind == 'f' || kind == 'd' || kind == 'D'; }

bool prompt_char_allowed(char kind, int pos, char ch) {
    if (ch < ' ' || ch > '~') return false;
    // Kinds that are neither whole nor floating numbers take any printable ASCII character, except
    // '*' and 'l', which take none.
    if (!numeric_kind(kind) && !floating_kind(kind)) return kind != '*' && kind != 'l';
    // Characters are judged one at a time, so a sign is taken at any position; the text as a whole
    // is only interpreted in prompt_convert.
    if ((ch >= '0' && ch <= '9') || ch == '+' || ch == '-') return true;
    if (!floating_kind(kind)) return false;
    if (ch == '.' || ch == 'e' || ch == 'E') return pos < 18;
    if (ch == 'p' || ch == 'P') return pos == 0;
    return false;
}

int prompt_move(const engine::PromptForm& form, int current, int key) {
    const int n = (int)form.fields.size();
    if (!any_editable(form)) return current;
    auto editable = [&](int i) { return prompt_field_editable(form.fields[(size_t)i]); };
    switch (key) {
    case PROMPT_DOWN:
    case PROMPT_UP: {
        // Going up adds n - 1 instead of subtracting 1, which keeps the remainder from turning
        // negative: with 5 fields, up from 0 gives (0 + 4) % 5 = 4.
        const int step = key == PROMPT_DOWN ? 1 : n - 1;
        int i = current;
        // The loop ends because any_editable has found a field to stop at; if `current` is the
        // only one, it goes full circle and returns `current`.
        do i = (i + step) % n;
        while (!editable(i));
        return i;
    }
    case PROMPT_PGUP:
        for (int i = 0; i < n; i++)
            if (editable(i)) return i;
        return current;
    case PROMPT_PGDN:
        for (int i = n - 1; i >= 0; i--)
            if (editable(i)) return i;
        return current;
    default: return current;
    }
}

std::string prompt_convert(char kind, const std::string& text) {
    char out[64];
    switch (kind) {
    // strtol stops at the first character that does not fit, so "12abc" becomes "12" and a text
    // without digits becomes "0".
    case 'i': std::snprintf(out, sizeof out, "%d", (int)std::strtol(text.c_str(), nullptr, 10)); return out;
    case 'L': std::snprintf(out, sizeof out, "%ld", std::strtol(text.c_str(), nullptr, 10)); return out;
    case 'f': std::snprintf(out, sizeof out, "%.7g", files::round_to_7_digits(std::strtod(text.c_str(), nullptr))); return out;
    case 'd':
    case 'D': {
        // The shortest text that reads back as the same value.
        const double v = std::strtod(text.c_str(), nullptr);
        // Fifteen digits keep 0.1 as "0.1", where seventeen would show 0.10000000000000001; the
        // longer form is used only when the short one reads back as a different value.
        std::snprintf(out, sizeof out, "%.15g", v);
        if (std::strtod(out, nullptr) != v) std::snprintf(out, sizeof out, "%.17g", v);
        return out;
    }
    case 's': return text.substr(0, 16);
    default: return text;
    }
}

int prompt_end_result(const engine::PromptForm& form, int key) {
    if (key == PROMPT_ENTER || key == PROMPT_KEYPAD_ENTER) return 13;
    if (key == PROMPT_ESC) return -1;
    // The range test comes first so that the shift stays between 0 and 8; PROMPT_F2 is bit 0 of
    // function_keys, and key 1061 tests bit 1.
    if (key >= PROMPT_F2 && key <= PROMPT_F10 && (form.function_keys & (1 << (key - PROMPT_F2)))) return key;
    return 0;
}

}  // namespace win
