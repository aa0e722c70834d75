// The error report of a formula that failed its syntax check: per error its line, its
// message, the statement fitted into 74 columns and carets under the offending token.
#include <cstring>
#include <string>
#include <vector>

#include "engine/messages.h"
#include "formula/formula.h"
#include "formula/formula_reader.h"

namespace formula {

std::string last_error_report;

namespace {

constexpr int REPORT_COLUMNS = 74;

struct StatementToken {
    std::string text;
    size_t pos;  // where the reader stood before it
};

bool ends_statement(const Token& t) {
    return t.cls == TK_END_OF_FORMULA || (t.cls == TK_OPERATOR && (t.id == OP_COMMA || t.id == OP_COLON)) ||
           (t.cls == TK_NOT_A_TOKEN && t.id == BAD_END_OF_FILE);
}

}  // namespace

void show_formula_errors(EntryText& e, size_t body_start) {
    const size_t saved = e.pos;
    std::string report = "\n";
    for (int r = 0; r < scan_errors.count; ++r) {
        const ErrorRecord& rec = scan_errors.records[r];

        // 1. The line: newlines from the body start (line 1) to the statement.
        e.pos = body_start;
        int line = 1;
        bool lost = false;
        while (e.pos < rec.statement_start) {
            const int c = body_char(e);
            if (c == END_CHAR || c == '}') {
                lost = true;
                break;
            }
            if (c == '\n') ++line;
        }
        if (lost) {
            report += "Unexpected EOF or end-of-formula in error function.\n";
            break;
        }

        char head[200];
        std::snprintf(head, sizeof head, "Error(%d) at line %d:  %s\n  ", rec.number, line,
                      error_message(rec.number));
        report += head;

        // 3. The statement's tokens, noting where the error token stands.
        e.pos = rec.statement_start;
        std::vector<StatementToken> tokens;
        size_t length = 0, error_offset = 0, error_length = 0;
        int error_index = -1;
        for (;;) {
            const size_t pos = e.pos;
            Token t;
            get_token(e, t);
            if (pos == rec.error_pos) {
                error_offset = length;
                error_length = std::strlen(t.text);
                error_index = (int)tokens.size();
            }
            tokens.push_back({t.text, pos});
            length += std::strlen(t.text);
            if (ends_statement(t)) break;
            if (tokens.size() > 100000) break;  // cannot happen: every token moves the reader
        }
        if (tokens.size() > 1 && rec.number != 34) tokens.pop_back();

        // 4. Fit 74 columns.
        size_t first = 0;
        if (error_length > (size_t)REPORT_COLUMNS - 1) {
            first = error_index >= 0 ? (size_t)error_index : 0;
            error_offset = 0;
            tokens.resize(std::min(tokens.size(), first + 1));
        } else {
            while (error_offset + error_length > (size_t)REPORT_COLUMNS && first < tokens.size()) {
                error_offset -= tokens[first].text.size();
                ++first;
            }
        }
        std::string statement;
        for (size_t i = first; i < tokens.size() && statement.size() <= (size_t)REPORT_COLUMNS; ++i)
            statement += tokens[i].text;
        if (statement.size() > (size_t)REPORT_COLUMNS) statement.resize(REPORT_COLUMNS);
        report += statement;

        // 5. The caret line.
        report += "\n";
        report += std::string(error_offset + 2, ' ');
        size_t carets = rec.number == 33 ? 33 : error_length;
        if (error_offset + carets > (size_t)REPORT_COLUMNS)
            carets = error_offset < (size_t)REPORT_COLUMNS ? REPORT_COLUMNS - error_offset : 0;
        report += std::string(carets, '^');
        report += "\n";
    }
    e.pos = saved;
    last_error_report = report;
    engine::stop_message(0, report.c_str());
}

}  // namespace formula
