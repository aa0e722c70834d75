// The character reader and the token reader of formula bodies, with the tables they class
// tokens by, and the debug trace files of the scans.
#include "formula/formula_reader.h"

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>

#include "engine/debug_values.h"
#include "engine/settings.h"
#include "engine/symmetry_codes.h"

namespace formula {

// The position of a name is its operator id: set_operator reads the text of a token from here by
// id. The assertion below checks only the count, so two swapped entries would still compile and
// give tokens the wrong text.
const char* const operator_names[] = {",", "!=", "=", "==", "<", "<=", ">", ">=", "|", "||",
                                      "&&", ":", "+", "-", "*", "/", "^"};
static_assert(std::size(operator_names) == OPERATOR_COUNT);

// find_name returns the position in this table and read_name stores it as the token's id, so the
// order must follow the F_ codes, with fn1 to fn4 side by side for the range test there. Names
// stand in lower case because body_char lowers the text they are compared with.
const char* const function_names[] = {
    "sin",   "sinh",   "cos",   "cosh", "sqr",  "log",   "exp",  "abs",   "conj",
    "real",  "imag",   "fn1",   "fn2",  "fn3",  "fn4",   "flip", "tan",   "tanh",
    "cotan", "cotanh", "cosxx", "srand", "asin", "asinh", "acos", "acosh", "atan",
    "atanh", "sqrt",   "cabs",  "floor", "ceil", "trunc", "round"};
static_assert(std::size(function_names) == FUNCTION_NAME_COUNT);

// Positions serve as the V_ codes that read_name compares with and stores as the id, so a new name
// needs its code at the same place.
const char* const variable_names[] = {"pixel",   "p1",      "p2",      "z",       "LastSqr",
                                      "pi",      "e",       "rand",    "p3",      "whitesq",
                                      "scrnpix", "scrnmax", "maxit",   "ismand",  "center",
                                      "magxmag", "rotskew", "p4",      "p5"};
static_assert(std::size(variable_names) == PREDEFINED_COUNT);

// Each row carries its engine code beside the name, so a row's position does not have to equal
// that code.
const SymmetryName symmetry_names[] = {
    {"NOSYM", engine::NOSYM},
    {"XAXIS_NOPARM", engine::XAXIS_NOPARM},
    {"XAXIS", engine::XAXIS},
    {"YAXIS_NOPARM", engine::YAXIS_NOPARM},
    {"YAXIS", engine::YAXIS},
    {"XYAXIS_NOPARM", engine::XYAXIS_NOPARM},
    {"XYAXIS", engine::XYAXIS},
    {"ORIGIN_NOPARM", engine::ORIGIN_NOPARM},
    {"ORIGIN", engine::ORIGIN},
    {"PI_SYM_NOPARM", engine::PI_SYM_NOPARM},
    {"PI_SYM", engine::PI_SYM},
    {"XAXIS_NOIMAG", engine::XAXIS_NOIMAG},
    {"XAXIS_NOREAL", engine::XAXIS_NOREAL},
    {"NOPLOT", engine::NOPLOT},
};
static_assert(std::size(symmetry_names) == SYMMETRY_NAME_COUNT);

// Indexed by error number. The last entry doubles as the answer for numbers out of range, so new
// messages belong before it.
const char* const error_messages[] = {
    "Should be an Argument",
    "Should be an Operator",
    "')' needs a matching '('",
    "Need more ')'",
    "Undefined Operator",
    "Undefined Function",
    "Table overflow",
    "Didn't find matching ')' in symmetry declaration",
    "No '{' found on first line",
    "Unexpected EOF!",
    "Symmetry below is invalid, will use NOSYM",
    "Formula is too large",
    "Insufficient memory to run fractal type 'formula'",
    "Could not open file where formula located",
    "No characters may precede jump instruction",
    "No characters may follow this jump instruction",
    "Jump instruction missing required (boolean argument)",
    "Next jump after \"else\" must be \"endif\"",
    "\"endif\" has no matching \"if\"",
    "Misplaced \"else\" or \"elseif()\"",
    "\"if()\" in initialization has no matching \"endif\"",
    "\"if()\" has no matching \"endif\"",
    "Error in parsing jump statements",
    "Formula has too many jump commands",
    "Formula name has too many characters",
    "Only variables are allowed to left of assignment",
    "Illegal variable name",
    "Invalid constant expression",
    "This character not supported by parser",
    "Nesting of parentheses exceeds maximum depth",
    "Unmatched modulus operator \"|\" in this expression",
    "Can't use function name as variable",
    "Negative exponent must be enclosed in parens",
    "Variable or constant exceeds 32 character limit",
    "Only one \":\" permitted in a formula",
    "Invalid ParseErrs code",
};
static_assert(std::size(error_messages) == ERROR_MESSAGE_COUNT);

const char* error_message(int number) {
    // Both -1 and ERROR_MESSAGE_COUNT land on the last entry, so a caller gets a printable text
    // for any number.
    if (number < 0 || number >= ERROR_MESSAGE_COUNT) number = ERROR_MESSAGE_COUNT - 1;
    return error_messages[number];
}

// ---- Debug trace ---------------------------------------------------------------------------

bool formula_debug_on() { return engine::run_opts.debugflag == engine::DEBUG_FORMULA_TRACE; }

void debug_print(const char* file_name, const char* format, ...) {
    if (!formula_debug_on()) return;
    // The file is opened for appending and closed again on each call, so successive calls add up
    // in one file and the position needs no shared handle. If it cannot be opened, the text is
    // dropped and the scan goes on.
    FILE* f = std::fopen(file_name, "a");
    if (!f) return;
    va_list args;
    va_start(args, format);
    std::vfprintf(f, format, args);
    va_end(args);
    std::fclose(f);
}

// ---- Characters ----------------------------------------------------------------------------

int raw_char(EntryText& e) {
    // The position does not move at the end, so reading again gives END_CHAR again and callers
    // need not remember that they reached it.
    if (e.pos >= e.text.size()) return END_CHAR;
    // The cast keeps bytes above 127 from turning negative, which the character tests of the C
    // library do not accept.
    const unsigned char c = (unsigned char)e.text[e.pos];
    if (c == 26) return END_CHAR;  // the end marker stays where it is
    ++e.pos;
    return c;
}

// Skips a comment after its ';'; the position ends on the newline (not consumed).
static void skip_comment(EntryText& e) {
    for (;;) {
        const size_t at = e.pos;
        const int c = raw_char(e);
        if (c == END_CHAR) return;
        if (c == '\n') {
            // The newline is put back because the callers in body_char read it themselves: it ends
            // a statement after a plain comment, but is swallowed after a backslash.
            e.pos = at;
            return;
        }
    }
}

// Gives the next character that matters, in lower case. Blanks vanish even inside a token, so "1
// 2" reads as 12 and "a b" as the name "ab"; a newline is passed on, since it separates
// statements.
int body_char(EntryText& e) {
    for (;;) {
        int c = raw_char(e);
        switch (c) {
        case ' ':
        case '\t':
        case '\r':
            continue;
        case ';':
            // After the skip only the newline or the end can follow, so a comment counts as the
            // line end it stands before.
            skip_comment(e);
            c = raw_char(e);
            return c == END_CHAR ? END_CHAR : '\n';
        case '\\': {
            // Continuation: only blanks, tabs or a comment may stand before the newline.
            const size_t after = e.pos;
            int n;
            do n = raw_char(e);
            while (n == ' ' || n == '\t' || n == '\r');
            if (n == ';') {
                skip_comment(e);
                n = raw_char(e);
            }
            // After a newline the position stays beyond it, which joins the two lines. Otherwise
            // reading resumes right behind the backslash, so a comment or blank passed over in the
            // search is read again in the normal way.
            if (n != '\n') e.pos = after;  // a lone backslash is dropped
            continue;
        }
        case END_CHAR:
            return END_CHAR;
        default:
            return std::tolower(c);
        }
    }
}

// ---- Tokens --------------------------------------------------------------------------------

static void set_text(Token& t, const std::string& s) {
    // Longer text is cut without notice; the closing zero goes at index n, so the buffer must hold
    // MAX_TOKEN_TEXT + 1 characters.
    const size_t n = std::min(s.size(), (size_t)MAX_TOKEN_TEXT);
    std::memcpy(t.text, s.data(), n);
    t.text[n] = 0;
}

static void append_char(Token& t, size_t& len, int c, size_t limit) {
    // Characters beyond the limit are dropped silently. That is why the readers keep a count of
    // their own: the length test must see the true length, not the stored one.
    if (len < limit) {
        t.text[len++] = (char)c;
        t.text[len] = 0;
    }
}

static bool name_char(int c) { return c != END_CHAR && (std::isalnum(c) || c == '_'); }

// A real constant whose first character (a digit or ".") has been read. Returns with the
// position just after the constant.
static void read_real_constant(EntryText& e, Token& t, int first) {
    // Faults only set `bad` and reading goes on, so a malformed constant such as "1.2.3" is
    // consumed as one bad token instead of breaking into several. For "1.5e-3" the loop takes
    // "1.5", the exponent branch takes "e-", and the last digit completes 0.0015.
    size_t len = 0;
    t.text[0] = 0;
    append_char(t, len, first, MAX_TOKEN_TEXT);
    bool dot = first == '.', exponent = false, bad = false;
    bool digit_before_dot = false;
    int digits = std::isdigit(first) ? 1 : 0;
    int prev = first;
    size_t count = 1;
    for (;;) {
        const size_t at = e.pos;
        const int c = body_char(e);
        bool take = false;
        if (c != END_CHAR && std::isdigit(c)) {
            take = true;
            ++digits;
        } else if (c == '.') {
            take = true;
            if (dot || exponent) bad = true;
            // Remembers whether an exponent may follow the point directly: "1.e5" is accepted,
            // while in ".e5" the "e" falls through to the letter case and spoils the constant.
            digit_before_dot = digits > 0;
            dot = true;
        } else if (c == 'e' && !exponent && !bad &&
                   ((prev != END_CHAR && std::isdigit(prev)) || (prev == '.' && digit_before_dot))) {
            take = true;
            exponent = true;
            append_char(t, len, c, MAX_TOKEN_TEXT);
            ++count;
            prev = c;
            const size_t sign_at = e.pos;
            const int s = body_char(e);
            // A sign belongs to the constant only here, right after the exponent mark. Anywhere
            // else it ends the constant, so "1-2" stops before the minus.
            if (s == '+' || s == '-') {
                append_char(t, len, s, MAX_TOKEN_TEXT);
                ++count;
                prev = s;
            } else {
                e.pos = sign_at;
            }
            continue;
        } else if (name_char(c)) {
            take = true;
            bad = true;  // a letter or "_" where none may stand
        }
        if (!take) {
            // `at` was taken before body_char ran, so the character that ended the constant is
            // read again by the next token, along with blanks skipped before it.
            e.pos = at;
            break;
        }
        append_char(t, len, c, MAX_TOKEN_TEXT);
        ++count;
        prev = c;
    }
    // Catches "2e" and "2e+", where the last character kept is still the mark or its sign.
    if (prev == 'e' || prev == '+' || prev == '-') bad = true;  // nothing after the exponent mark
    if (digits == 0) bad = true;                                // a lone "."
    // Tested before `bad`, so an overlong constant is reported as too long even if it is malformed
    // too. Exactly MAX_NAME_LENGTH characters still pass.
    if (count > (size_t)MAX_NAME_LENGTH) {
        t.text[MAX_NAME_LENGTH] = 0;
        t.cls = TK_NOT_A_TOKEN;
        t.id = BAD_TOO_LONG;
        return;
    }
    if (bad) {
        t.cls = TK_NOT_A_TOKEN;
        t.id = BAD_CONSTANT;
        return;
    }
    t.cls = TK_REAL_CONSTANT;
    t.id = 0;
    t.value = {std::strtod(t.text, nullptr), 0};
}

// After "(": a complex constant "(a,b)" with optional minus signs, or false with the position
// restored to just after "(".
static bool read_complex_constant(EntryText& e, Token& t) {
    // This is a trial read: each failure returns to `start`, and the caller then issues a plain
    // "(" and reads the contents as ordinary tokens. In "(1+z)" the 1 is read, "+" is not the
    // expected comma, and the 1 is read once more later. A malformed number is therefore reported
    // on that second reading, not here.
    const size_t start = e.pos;
    const char* trace = "frmconst.txt";
    double parts[2] = {0, 0};
    std::string texts[2];  // each number with its sign; numbers have at most 32 characters
    for (int part = 0; part < 2; ++part) {
        int c = body_char(e);
        bool minus = false;
        if (c == '-') {
            debug_print(trace, "First char is a minus\n");
            minus = true;
            c = body_char(e);
        }
        if (c == END_CHAR || !(c == '.' || std::isdigit(c))) {
            debug_print(trace, "First char not a . or NUM\n");
            debug_print(trace, "Exiting with ID set to OPEN_PARENS\n");
            e.pos = start;
            return false;
        }
        debug_print(trace, "Set temp_tok.token_str[0] to %c\n", c);
        Token number{};
        read_real_constant(e, number, c);
        if (number.cls != TK_REAL_CONSTANT) {
            debug_print(trace, "Exiting with ID set to OPEN_PARENS\n");
            e.pos = start;
            return false;
        }
        const int next = body_char(e);
        debug_print(trace, "frmgetconstant returned 1; next token is %c\n", next == END_CHAR ? ' ' : next);
        if (next != (part == 0 ? ',' : ')')) {
            debug_print(trace, "Exiting with ID set to OPEN_PARENS\n");
            e.pos = start;
            return false;
        }
        // The sign is applied here because read_real_constant starts at a digit or point and never
        // sees it.
        parts[part] = minus ? -number.value.x : number.value.x;
        texts[part] = std::string(minus ? "-" : "") + number.text;
    }
    set_text(t, "(" + texts[0] + "," + texts[1] + ")");
    t.value = {parts[0], parts[1]};
    // A zero imaginary part makes the constant real: "(3,0)" gets the real class with value 3,
    // though its text keeps both parts.
    t.cls = parts[1] != 0 ? TK_COMPLEX_CONSTANT : TK_REAL_CONSTANT;
    t.id = 0;
    debug_print(trace, "Exiting with type set to %d\n", t.cls);
    return true;
}

static int find_name(const char* const* names, int count, const char* text) {
    for (int i = 0; i < count; ++i)
        if (std::strcmp(names[i], text) == 0) return i;
    return -1;
}

// A name whose first character has been read.
static void read_name(EntryText& e, Token& t, int first) {
    size_t len = 0;
    t.text[0] = 0;
    append_char(t, len, first, MAX_TOKEN_TEXT - 2);
    size_t count = 1;
    bool dotted = false;
    for (;;) {
        const size_t at = e.pos;
        const int c = body_char(e);
        if (c == '.') {
            // The point is taken into the name, so "z.x" becomes one bad name instead of a
            // variable followed by a constant.
            dotted = true;
        } else if (!name_char(c)) {
            e.pos = at;
            break;
        }
        append_char(t, len, c, MAX_TOKEN_TEXT - 2);
        ++count;
    }
    if (dotted) {
        t.cls = TK_NOT_A_TOKEN;
        t.id = BAD_VARIABLE_NAME;
        return;
    }
    if (count > (size_t)MAX_NAME_LENGTH) {
        t.cls = TK_NOT_A_TOKEN;
        t.id = BAD_TOO_LONG;
        return;
    }
    // Looks one character ahead without consuming it, since the class of a name depends on what
    // follows. Blanks do not matter, so "sin (z)" is a call, but a newline before the parenthesis
    // makes it a misused function name.
    const size_t at = e.pos;
    const int next = body_char(e);
    e.pos = at;
    const int fn = find_name(function_names, FUNCTION_NAME_COUNT, t.text);
    const bool is_if = std::strcmp(t.text, "if") == 0, is_elseif = std::strcmp(t.text, "elseif") == 0;
    const bool is_else = std::strcmp(t.text, "else") == 0, is_endif = std::strcmp(t.text, "endif") == 0;
    if (next == '(') {
        if (fn >= 0) {
            t.cls = (fn >= F_FN1 && fn <= F_FN4) ? TK_PARAM_FUNCTION : TK_FUNCTION;
            t.id = fn;
        } else if (is_if || is_elseif) {
            t.cls = TK_FLOW_CONTROL;
            t.id = is_if ? FLOW_IF : FLOW_ELSEIF;
        } else {
            t.cls = TK_NOT_A_TOKEN;
            // Any other name before "(" ends up here, variables included: "z(" is an undefined
            // function.
            t.id = (is_else || is_endif) ? BAD_AFTER_JUMP : BAD_UNDEFINED_FUNCTION;
        }
        return;
    }
    if (fn >= 0) {
        t.cls = TK_NOT_A_TOKEN;
        t.id = BAD_FUNCTION_AS_VARIABLE;
    } else if (is_if || is_elseif) {
        t.cls = TK_NOT_A_TOKEN;
        t.id = BAD_JUMP_WITHOUT_ARGUMENT;
    } else if (is_else || is_endif) {
        // A comment also qualifies, as body_char turns it into a newline. A "}" or the end of the
        // text directly behind the word is refused.
        if (next == '\n' || next == ',' || next == ':') {
            t.cls = TK_FLOW_CONTROL;
            t.id = is_else ? FLOW_ELSE : FLOW_ENDIF;
        } else {
            t.cls = TK_NOT_A_TOKEN;
            t.id = BAD_AFTER_JUMP;
        }
    } else {
        const int v = find_name(variable_names, PREDEFINED_COUNT, t.text);
        if (v < 0) {
            // User variables all share id 0; only the text tells them apart.
            t.cls = TK_USER_VARIABLE;
            t.id = 0;
        } else {
            const bool param = v == V_P1 || v == V_P2 || v == V_P3 || v == V_ISMAND || v == V_P4 || v == V_P5;
            t.cls = param ? TK_PARAM_VARIABLE : TK_PREDEFINED_VARIABLE;
            t.id = v;
        }
    }
}

static void set_operator(Token& t, int id) {
    set_text(t, operator_names[id]);
    t.cls = TK_OPERATOR;
    t.id = id;
}

// Reads one token and leaves the position just behind it. Failures come back as TK_NOT_A_TOKEN
// with the reason in `id`.
void get_token(EntryText& e, Token& t) {
    t = Token{};
    const int c = body_char(e);
    if (c == END_CHAR) {
        t.cls = TK_NOT_A_TOKEN;
        t.id = BAD_END_OF_FILE;
        return;
    }
    // Reads the next character and keeps it when it is `wanted`.
    auto absorb = [&e](int wanted) {
        // Because body_char skips blanks, "< =" is read as "<=" as well.
        const size_t at = e.pos;
        if (body_char(e) == wanted) return true;
        e.pos = at;
        return false;
    };
    switch (c) {
    case '\n':
    case ',':
    case ':': {
        // A whole run of newlines, commas and colons becomes one token, and a single colon
        // anywhere in it decides the kind: a newline, ":" and another newline give one OP_COLON.
        bool colon = c == ':';
        for (;;) {
            const size_t at = e.pos;
            const int n = body_char(e);
            if (n == '\n' || n == ',') continue;
            if (n == ':') {
                colon = true;
                continue;
            }
            // Separators before the closing brace are swallowed, so the end of the formula is not
            // preceded by an empty statement.
            if (n == '}') {
                set_text(t, "}");
                t.cls = TK_END_OF_FORMULA;
                t.id = 0;
                return;
            }
            e.pos = at;
            break;
        }
        set_operator(t, colon ? OP_COLON : OP_COMMA);
        return;
    }
    case '!':
    case '&':
        if (absorb(c == '!' ? '=' : '&')) {
            set_operator(t, c == '!' ? OP_NE : OP_AND);
        } else {
            t.text[0] = (char)c;
            t.cls = TK_NOT_A_TOKEN;
            t.id = BAD_UNDEFINED_OPERATOR;
        }
        return;
    case '<': set_operator(t, absorb('=') ? OP_LE : OP_LT); return;
    case '>': set_operator(t, absorb('=') ? OP_GE : OP_GT); return;
    case '=': set_operator(t, absorb('=') ? OP_EQ : OP_ASSIGN); return;
    // Two bars in a row are read as OP_OR whatever the context, so a modulus that closes right
    // before another opens is not told apart here.
    case '|': set_operator(t, absorb('|') ? OP_OR : OP_BAR); return;
    case '+': set_operator(t, OP_PLUS); return;
    case '-': set_operator(t, OP_MINUS); return;
    case '*': set_operator(t, OP_TIMES); return;
    case '/': set_operator(t, OP_DIVIDE); return;
    case '^': set_operator(t, OP_POWER); return;
    case '(':
        debug_print("frmconst.txt", "Calling frmgetconstant unless done is 1; done is %d\n", 0);
        if (read_complex_constant(e, t)) return;
        set_text(t, "(");
        t.cls = TK_PAREN;
        // Opening counts 1 and closing -1, so the ids of these tokens add up to the current
        // nesting depth.
        t.id = 1;
        return;
    case ')':
        set_text(t, ")");
        t.cls = TK_PAREN;
        t.id = -1;
        return;
    case '}':
        set_text(t, "}");
        t.cls = TK_END_OF_FORMULA;
        t.id = 0;
        return;
    default:
        break;
    }
    if (c == '.' || std::isdigit(c)) {
        read_real_constant(e, t, c);
        return;
    }
    if (c == '_' || std::isalpha(c)) {
        read_name(e, t, c);
        return;
    }
    t.text[0] = (char)c;
    t.cls = TK_NOT_A_TOKEN;
    t.id = BAD_CHARACTER;
}

}  // namespace formula
