// The scans of a formula entry before it is compiled: the header with its symmetry, the
// syntax check state machine, the compact text, and the usage scan of parameters and fnN.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "engine/messages.h"
#include "engine/symmetry_codes.h"
#include "engine/entry_files.h"
#include "formula/formula.h"
#include "formula/formula_reader.h"

namespace formula {

// The three objects here are shared by the scans below. The usage scan refills usage, the header
// scan sets state.symmetry, and the syntax check empties scan_errors before it records anything. A
// second formula therefore overwrites the results of the first.
FormulaUsage usage;
FormulaState state;
ScanErrors scan_errors;

// Puts a message up through the engine, with 0 as its first argument at each use in these scans.
static void show(const char* text) { engine::stop_message(0, text); }

// ---- Header --------------------------------------------------------------------------------

int check_formula_header(EntryText& e, bool report) {
    // The symmetry is cleared first, so a header without parentheses, or one that fails early,
    // can't keep the symmetry of the previous formula. On success the reader stands just after
    // "{", where the syntax check starts.
    state.symmetry = engine::NOSYM;
    char name[MAX_FORMULA_NAME + 8] = {};
    size_t name_len = 0, counted = 0;
    bool counting = true;
    int c;
    for (;;) {
        c = raw_char(e);
        if (c == END_CHAR) {
            show(error_message(9));
            return -1;
        }
        if (c == '\n' || c == '\r') {
            show(error_message(8));
            return -1;
        }
        if (c == '(' || c == '{') break;
        if (c == ' ' || c == '\t') counting = false;
        // Counting stops at the first blank, so "Foo bar (XAXIS) {" has a name of 3 characters.
        // The counter runs past the 25 characters kept in name, so the length test sees the full
        // length while the message shows a shortened name.
        if (counting) {
            ++counted;
            if (name_len < 25 && name_len + 1 < sizeof name) name[name_len++] = (char)c;
        }
    }
    if (counted > (size_t)MAX_FORMULA_NAME) {
        std::string text = std::string(error_message(24)) + ":\n" + name;
        show(text.c_str());
        return -1;
    }
    if (c == '(') {
        char sym[20] = {};
        size_t sym_len = 0;
        for (;;) {
            c = raw_char(e);
            if (c == END_CHAR) {
                show(error_message(9));
                return -1;
            }
            if (c == '\n' || c == '\r') {
                show(error_message(8));
                return -1;
            }
            if (c == '{') {
                show(error_message(7));
                return -1;
            }
            if (c == ')') break;
            if (c == ' ' || c == '\t') continue;
            // Upper case lets "xaxis" match the table. Characters beyond the 19th are dropped,
            // which leaves room for the terminating zero.
            if (sym_len < 19) sym[sym_len++] = (char)std::toupper(c);
        }
        bool known = false;
        for (const SymmetryName& s : symmetry_names)
            if (std::strcmp(s.name, sym) == 0) {
                state.symmetry = s.value;
                known = true;
            }
        // An unknown symmetry isn't fatal: with report set it is shown, and in either case the
        // scan goes on with NOSYM and can still return 0.
        if (!known && report) {
            std::string text = std::string(error_message(10)) + ":\n   " + sym;
            show(text.c_str());
        }
        // Text between ")" and "{" is skipped, but a line end there is an error, so the whole
        // header has to stand on one line.
        for (;;) {
            c = raw_char(e);
            if (c == END_CHAR) {
                show(error_message(9));
                return -1;
            }
            if (c == '\n' || c == '\r') {
                show(error_message(8));
                return -1;
            }
            if (c == '{') break;
        }
    }
    return 0;
}

// ---- Syntax check --------------------------------------------------------------------------

namespace {

// What the checker remembers between tokens. expecting_arg is true where a value must come next,
// statement_start until a statement has its first token of substance, and assignment_ok while only
// variables and "=" have been seen.
struct CheckState {
    bool expecting_arg = true;
    bool statement_start = true;
    bool assignment_ok = true;
    int depth = 0;
    bool bar_open[MAX_PAREN_DEPTH + 2] = {};  // open "|" per parenthesis level
    int if_depth = 0;
    unsigned char else_seen[MAX_JUMPS + 2] = {};  // per "if" level
    bool colon_seen = false;
    int jumps = 0;
    size_t statement_pos = 0;
};

// Records error n at pos unless this statement has one already.
void record(const CheckState& s, size_t pos, int number) {
    // Only the last record is compared, which is enough because statement_pos moves forward only.
    // Later errors of one statement are mostly consequences of its first and are dropped.
    ScanErrors& r = scan_errors;
    if (r.count > 0 && r.records[r.count - 1].statement_start == s.statement_pos) return;
    if (r.count >= MAX_ERRORS) return;
    r.records[r.count++] = ErrorRecord{s.statement_pos, pos, number};
}

bool any_bar_open(const CheckState& s) {
    for (int i = 0; i <= s.depth && i < MAX_PAREN_DEPTH + 2; ++i)
        if (s.bar_open[i]) return true;
    return false;
}

// Nesting deeper than the limit shares the last slot, so bar_open is indexed within its bounds
// even after error 29.
int level(const CheckState& s) { return s.depth < MAX_PAREN_DEPTH + 1 ? s.depth : MAX_PAREN_DEPTH + 1; }

}  // namespace

int syntax_check(EntryText& e) {
    // Every return puts the reader back here, so the caller can read the same body again.
    const size_t body_start = e.pos;
    scan_errors = ScanErrors{};
    CheckState s;
    s.statement_pos = body_start;
    bool done = false;
    int result = 0;
    Token t;
    while (!done && scan_errors.count < MAX_ERRORS) {
        const size_t pos = e.pos;
        get_token(e, t);
        switch (t.cls) {
        case TK_NOT_A_TOKEN:
            s.assignment_ok = false;
            switch (t.id) {
            case BAD_END_OF_FILE:
                show(error_message(9));
                e.pos = body_start;
                return -1;
            case BAD_CHARACTER: record(s, pos, 28); break;
            case BAD_VARIABLE_NAME: record(s, pos, 26); break;
            case BAD_TOO_LONG: record(s, pos, 33); break;
            case BAD_FUNCTION_AS_VARIABLE: record(s, pos, 31); break;
            case BAD_JUMP_WITHOUT_ARGUMENT: record(s, pos, 16); break;
            case BAD_AFTER_JUMP: record(s, pos, 15); break;
            case BAD_UNDEFINED_FUNCTION: record(s, pos, 5); break;
            case BAD_UNDEFINED_OPERATOR: record(s, pos, 4); break;
            case BAD_CONSTANT: record(s, pos, 27); break;
            default:
                show("Unexpected arrival at default case in prescan()");
                e.pos = body_start;
                return -1;
            }
            break;
        case TK_PAREN:
            if (t.id == 1) {
                ++s.depth;
                if (s.depth > MAX_PAREN_DEPTH)
                    record(s, pos, 29);
                else if (!s.expecting_arg)
                    record(s, pos, 1);
                s.bar_open[level(s)] = false;
                s.statement_start = false;
                s.assignment_ok = false;
            } else {
                if (s.depth > 0) {
                    if (s.bar_open[level(s)]) record(s, pos, 30);
                    s.bar_open[level(s)] = false;
                    --s.depth;
                } else {
                    record(s, pos, 2);
                }
                // Closing while a value is still due catches "()" and "(a+)". Otherwise
                // expecting_arg is already false, and the closed group counts as a value.
                if (s.expecting_arg) record(s, pos, 0);
            }
            break;
        case TK_PARAM_VARIABLE:
        case TK_USER_VARIABLE:
        case TK_PREDEFINED_VARIABLE:
        case TK_REAL_CONSTANT:
        case TK_COMPLEX_CONSTANT:
            if (!s.expecting_arg) record(s, pos, 1);
            s.expecting_arg = false;
            s.statement_start = false;
            // A variable leaves assignment_ok alone, so "z=c=0" passes. In "z+1=2" the "+" has
            // cleared it, and the "=" gives error 25.
            if (t.cls == TK_REAL_CONSTANT || t.cls == TK_COMPLEX_CONSTANT) s.assignment_ok = false;
            break;
        case TK_FUNCTION:
        case TK_PARAM_FUNCTION:
            // expecting_arg stays true, because the argument of the function still has to follow.
            if (!s.expecting_arg) record(s, pos, 1);
            s.assignment_ok = false;
            s.statement_start = false;
            break;
        case TK_FLOW_CONTROL:
            ++s.jumps;
            s.assignment_ok = false;
            if (!s.statement_start) {
                record(s, pos, 14);
                break;
            }
            switch (t.id) {
            case FLOW_IF:
                ++s.if_depth;
                if (s.if_depth <= MAX_JUMPS) s.else_seen[s.if_depth] = 0;
                break;
            case FLOW_ELSEIF:
            case FLOW_ELSE:
                // An elseif counts as two jumps. The sequence if, elseif, else, endif makes
                // 1+2+1+1 = 5 towards MAX_JUMPS.
                if (t.id == FLOW_ELSEIF) ++s.jumps;
                if (s.if_depth > 0 && s.if_depth <= MAX_JUMPS && s.else_seen[s.if_depth])
                    record(s, pos, 17);
                else if (s.if_depth == 0)
                    record(s, pos, 19);
                if (t.id == FLOW_ELSE && s.if_depth > 0 && s.if_depth <= MAX_JUMPS) s.else_seen[s.if_depth] = 1;
                break;
            case FLOW_ENDIF:
                if (s.if_depth == 0)
                    record(s, pos, 18);
                else
                    --s.if_depth;
                break;
            }
            break;
        case TK_OPERATOR:
            switch (t.id) {
            case OP_ASSIGN:
                if (!s.assignment_ok) record(s, pos, 25);
                s.expecting_arg = true;
                break;
            case OP_MINUS:
                // No error when a value is due, since "-" may be a sign as well as a subtraction.
                s.expecting_arg = true;
                s.assignment_ok = false;
                break;
            case OP_BAR:
                s.assignment_ok = false;
                // The same sign opens and closes a modulus. Opening needs a place for a value,
                // closing needs a finished value, and each parenthesis level has its own flag, so
                // "|(|a|)|" pairs up correctly.
                if (s.bar_open[level(s)]) {
                    if (s.expecting_arg) record(s, pos, 0);
                } else if (!s.expecting_arg) {
                    record(s, pos, 1);
                }
                s.bar_open[level(s)] = !s.bar_open[level(s)];
                break;
            case OP_POWER: {
                s.assignment_ok = false;
                if (s.expecting_arg) record(s, pos, 0);
                // Looks one token ahead. "a^-b" gives error 32 and the "-" stays consumed; for
                // anything else the position is restored and the main loop reads the token again.
                const size_t next_pos = e.pos;
                Token next;
                get_token(e, next);
                if (next.text[0] == '-')
                    record(s, next_pos, 32);
                else
                    e.pos = next_pos;
                s.expecting_arg = true;
                break;
            }
            case OP_COMMA:
            case OP_COLON:
                if (s.depth != 0) {
                    record(s, pos, 3);
                    // Open parentheses are forgotten at the end of a statement, so one missing ")"
                    // doesn't spoil the statements after it.
                    s.depth = 0;
                }
                if (any_bar_open(s)) {
                    record(s, pos, 30);
                    for (bool& b : s.bar_open) b = false;
                }
                // An empty statement, as in ",,", is accepted because statement_start is still
                // true.
                if (s.expecting_arg && !s.statement_start) record(s, pos, 0);
                if (t.id == OP_COLON) {
                    if (s.if_depth != 0) {
                        record(s, pos, 20);
                        s.if_depth = 0;
                    }
                    if (s.colon_seen) record(s, pos, 34);
                    s.colon_seen = true;
                }
                s.expecting_arg = s.statement_start = s.assignment_ok = true;
                // A new start position also allows record() to take one more error.
                s.statement_pos = e.pos;
                break;
            default:
                if (s.expecting_arg) record(s, pos, 0);
                s.expecting_arg = true;
                s.assignment_ok = false;
                break;
            }
            break;
        case TK_END_OF_FORMULA:
            if (s.depth != 0) record(s, pos, 3);
            if (any_bar_open(s)) record(s, pos, 30);
            if (s.if_depth != 0) record(s, pos, 21);
            if (s.expecting_arg && !s.statement_start) record(s, pos, 0);
            if (s.jumps > MAX_JUMPS) record(s, pos, 23);
            done = true;
            break;
        default:
            break;
        }
    }
    if (scan_errors.count > 0) {
        show_formula_errors(e, body_start);
        result = -1;
    }
    e.pos = body_start;
    return result;
}

// ---- Compact text --------------------------------------------------------------------------

int prepare_formula(EntryText& e, bool report, std::string& compact) {
    // Runs both checks, then joins the token texts. The result is cleared here and assigned only
    // at the end, so each failure returns -1 with an empty string.
    compact.clear();
    const size_t entry_start = e.pos;
    if (check_formula_header(e, report) != 0) return -1;
    const size_t body_start = e.pos;
    if (syntax_check(e) != 0) return -1;
    e.pos = body_start;

    if (formula_debug_on()) {
        // The name is the entry text up to the first blank, "(" or "{".
        std::string name;
        for (size_t i = entry_start; i < e.text.size(); ++i) {
            const char c = e.text[i];
            if (c == ' ' || c == '\t' || c == '(' || c == '{' || c == '\n') break;
            name += c;
        }
        debug_print("debugfrm.txt", "%s\n", name.c_str());
        if (state.symmetry != engine::NOSYM)
            for (const SymmetryName& s : symmetry_names)
                if (s.value == state.symmetry) debug_print("debugfrm.txt", "%s\n", s.name);
    }

    Token t;
    // Leading separators are skipped, so a body made of nothing else is reported as having no
    // instructions.
    do get_token(e, t);
    while (t.cls == TK_OPERATOR && t.id == OP_COMMA);
    if (t.cls == TK_END_OF_FORMULA) {
        show("Formula has no executable instructions\n");
        return -1;
    }
    std::string text;
    for (;;) {
        if (t.cls == TK_NOT_A_TOKEN) {
            show("Unexpected token error in PrepareFormula\n");
            return -1;
        }
        if (t.cls == TK_END_OF_FORMULA) break;
        text += t.text;
        // Too long a text fails without a message of its own.
        if (text.size() > MAX_COMPACT) return -1;
        get_token(e, t);
    }
    debug_print("debugfrm.txt", "   %s\n", text.c_str());
    compact = text;
    return 0;
}

// ---- Usage scan ----------------------------------------------------------------------------

int scan_formula_usage(const std::string& file_name, const char* formula_name) {
    // Reads the tokens without a syntax check and returns 0 for an empty or null name, with
    // nothing marked as used.
    usage = FormulaUsage{};
    if (formula_name == nullptr || formula_name[0] == 0) return 0;
    EntryText e;
    if (load_formula_entry(file_name, formula_name, e) != 0) return -1;
    for (;;) {
        const int c = raw_char(e);
        if (c == END_CHAR) {
            show(error_message(9));
            return -1;
        }
        if (c == '{') break;
    }
    debug_print("frmtokens.txt", "%s\n", formula_name);
    Token t;
    for (;;) {
        get_token(e, t);
        if (formula_debug_on()) {
            debug_print("frmtokens.txt", "%s\n", t.text);
            debug_print("frmtokens.txt", "token_type is %d\n", t.cls);
            debug_print("frmtokens.txt", "token_id is %d\n", t.id);
            if (t.cls == TK_REAL_CONSTANT || t.cls == TK_COMPLEX_CONSTANT) {
                debug_print("frmtokens.txt", "Real value is %f\n", t.value.x);
                debug_print("frmtokens.txt", "Imag value is %f\n", t.value.y);
            }
            debug_print("frmtokens.txt", "\n");
        }
        if (t.cls == TK_PARAM_VARIABLE) {
            switch (t.id) {
            case V_P1: usage.p1 = true; break;
            case V_P2: usage.p2 = true; break;
            case V_P3: usage.p3 = true; break;
            case V_ISMAND: usage.ismand = true; break;
            case V_P4: usage.p4 = true; break;
            case V_P5: usage.p5 = true; break;
            default: break;
            }
        } else if (t.cls == TK_PARAM_FUNCTION) {
            // Only the highest number is kept: fn1 and fn3 together give max_fn = 3, although fn2
            // doesn't occur.
            const int n = t.id - F_FN1 + 1;
            if (n > usage.max_fn) usage.max_fn = n;
        } else if (t.cls == TK_END_OF_FORMULA) {
            return 0;
        } else if (t.cls == TK_NOT_A_TOKEN && t.id == BAD_END_OF_FILE) {
            break;
        }
    }
    // Reached when the entry ends before its "}". The flags gathered so far are discarded, yet the
    // result is still 0.
    usage = FormulaUsage{};
    return 0;
}

}  // namespace formula
