// Interpreting one option argument: lower-casing, the keyword/value split, the pre-parse of
// the value into parts, the keyword look-up, and the two error reports.
#include "files/options.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>

#include "engine/debug_values.h"
#include "engine/loop_state.h"
#include "engine/messages.h"
#include "engine/settings.h"

namespace files {

namespace {

constexpr size_t BAD_ARGUMENT_SHOWN = 70;   // characters of a bad argument shown
constexpr size_t MISSING_KEYWORD_SHOWN = 29;
constexpr size_t MARKER_LENGTH = 513;       // longer non-numeric parts become the marker
constexpr int MARKER_CHAIN_PARTS = 6;       // parts that follow a marker become one too

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool starts_with_nocase(const char* text, const char* prefix) {
    for (; *prefix; ++text, ++prefix)
        if (lower(*text) != *prefix) return false;
    return true;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Length of the decimal integer at p ([sign] digits), 0 when there is none.
size_t integer_length(const char* p) {
    size_t n = (*p == '+' || *p == '-') ? 1 : 0;
    size_t digits = 0;
    while (is_digit(p[n + digits])) ++digits;
    return digits ? n + digits : 0;
}

// Length of the decimal number at p ([sign] digits [. digits] [e [sign] digits]), 0 when
// there is none. Only decimal forms count: no hexadecimal, infinity or not-a-number.
size_t number_length(const char* p) {
    size_t n = (*p == '+' || *p == '-') ? 1 : 0;
    size_t mantissa = 0;
    while (is_digit(p[n])) ++n, ++mantissa;
    if (p[n] == '.') {
        ++n;
        while (is_digit(p[n])) ++n, ++mantissa;
    }
    if (mantissa == 0) return 0;
    if (p[n] == 'e' || p[n] == 'E') {
        size_t e = n + 1;
        if (p[e] == '+' || p[e] == '-') ++e;
        if (!is_digit(p[e])) return 0;  // an exponent letter without digits is no number
        while (is_digit(p[e])) ++e;
        n = e;
    }
    return n;
}

// The source name shown in messages, indexed by OptionMode.
const char* const source_names[] = {"command line", "kptools.ini", "PAR file", "PAR file"};
static_assert(std::size(source_names) == MODE_PAR_STARTUP + 1);

const Keyword* find_keyword(const std::string& keyword, int mode) {
    // Start-up-only keywords are not recognised in a parameter set loaded after start-up,
    // unless the debug value lets them through.
    const bool startup_allowed =
        mode != MODE_PAR || engine::run_opts.debugflag == engine::DEBUG_STARTUP_EVERYWHERE;
    for (int i = 0; i < keyword_count; ++i) {
        const Keyword& k = keyword_table[i];
        if (k.startup_only && !startup_allowed) continue;
        if (keyword == k.name) return &k;
    }
    return nullptr;
}

}  // namespace

const Keyword* keyword_by_name(const std::string& name) {
    for (int i = 0; i < keyword_count; ++i)
        if (name == keyword_table[i].name) return &keyword_table[i];
    return nullptr;
}

// Keywords whose value names a file or directory: file names are case-sensitive here, so
// their values keep their case.
static const char* const path_keywords[] = {
    "filename=", "map=",     "savename=", "parmfile=",    "formulafile=", "lfile=",    "ifsfile=",
    "orgfrmdir=", "tempdir=", "workdir=",  "autokeyname=", "printfile=",   "lightname=", "makepar=",
    // A formula name's first character names its file in the organised formula directory.
    "formulaname=",
};

void lower_case_argument(char* text) {
    if (text == nullptr) return;
    // The palette codes of "colors=" and the text of "comment" keep their case, and so do
    // file names.
    char* stop = nullptr;
    bool keeps_case = starts_with_nocase(text, "colors=") || starts_with_nocase(text, "comment");
    for (const char* k : path_keywords) keeps_case = keeps_case || starts_with_nocase(text, k);
    if (keeps_case) stop = std::strchr(text, '=');
    for (char* p = text; *p && p != stop; ++p) *p = lower(*p);
}

void parse_value(const char* value, ParsedValue& out) {
    out = ParsedValue{};
    for (int& yn : out.yes_no) yn = -1;
    if (value == nullptr) return;

    // The scan of the last part sees a closing "/" after it, as every other part does.
    const size_t length = std::strlen(value);
    std::string buf(value, length);
    if (length > 0 && buf.back() != '/') buf.push_back('/');
    const char* base = buf.c_str();

    bool previous_numeric = false;
    size_t pos = 0;
    while (pos < length) {
        const size_t end = buf.find('/', pos);  // always found: buf ends with "/"
        const char* p = base + pos;
        const std::string_view text(p, end - pos);
        const int n = out.total_parts;
        const bool last = end + 1 >= buf.size();

        if (n < MAX_FLOAT_PARTS) {
            out.first_char[n] = p[0];
            out.yes_no[n] = p[0] == 'y' ? 1 : p[0] == 'n' ? 0 : -1;
            out.texts[n] = std::string(text);
        }

        // Rule order matters: an empty part is 0 when another part follows it, or when it ends
        // the value after a number; then integers, numbers, and the marker that hands long
        // digit strings on to the corner options.
        bool is_int = false, is_number = false;
        long long int_value = 0;
        double number = 0;
        if (text.empty() && (!last || previous_numeric)) {
            is_int = is_number = true;
            if (n < MAX_FLOAT_PARTS) out.texts[n].assign(1, '0');
        } else {
            if (size_t k = integer_length(p)) {
                errno = 0;
                int_value = std::strtoll(p, nullptr, 10);
                // Integers are 32-bit; a longer one is read as a number below.
                is_int = p[k] == '/' && errno == 0 && int_value >= INT32_MIN && int_value <= INT32_MAX;
            }
            if (is_int) {
                is_number = true;
                number = static_cast<double>(int_value);
            } else if (size_t k = number_length(p)) {
                errno = 0;
                number = std::strtod(std::string(p, k).c_str(), nullptr);
                // A number beyond the double range is not read as one; a tiny one becomes 0.
                is_number = p[k] == '/' && !(errno == ERANGE && std::isinf(number));
                if (!is_number) number = 0;
            }
        }

        if (is_number) {
            ++out.float_parts;
            if (n < MAX_FLOAT_PARTS) out.floats[n] = number;
        } else if (text.size() > MARKER_LENGTH ||
                   (n > 0 && n < MARKER_CHAIN_PARTS && out.floats[n - 1] == BIG_MARKER)) {
            ++out.float_parts;
            if (n < MAX_FLOAT_PARTS) out.floats[n] = BIG_MARKER;
        }
        if (is_int) {
            ++out.int_parts;
            if (n < MAX_PARTS) out.ints[n] = static_cast<int>(int_value);
        }
        if (n == 0) out.first_int = is_int ? static_cast<int>(int_value) : NOT_AN_INT;

        previous_numeric = is_number;
        ++out.total_parts;
        pos = end + 1;
    }
}

int interpret_argument(char* text, int mode) {
    if (text == nullptr) {
        report_bad_argument("");
        return RESULT_BAD;
    }
    lower_case_argument(text);

    Argument arg{text, {}, {}, {}, mode};
    // "=" is looked for from the second character, so a keyword has at least one; ":=" is "=".
    if (const char* eq = text[0] ? std::strchr(text + 1, '=') : nullptr) {
        size_t keyword_length = static_cast<size_t>(eq - text);
        if (keyword_length > 1 && text[keyword_length - 1] == ':') --keyword_length;
        arg.keyword.assign(text, keyword_length);
        arg.value = eq + 1;
    } else {
        arg.keyword = text;
    }
    if (arg.keyword.size() > static_cast<size_t>(MAX_KEYWORD)) {
        report_bad_argument(text);
        return RESULT_BAD;
    }
    parse_value(arg.value.c_str(), arg.parts);

    const Keyword* k = find_keyword(arg.keyword, mode);
    const int result = k ? k->handler(arg) : RESULT_BAD;
    if (result == RESULT_BAD) report_bad_argument(text);
    return result;
}

std::string bad_argument_note;

void report_bad_argument(const char* text) {
    std::string message = "Oops. I couldn't understand the argument:\n  ";
    const std::string_view argument(text ? text : "");
    message += argument.substr(0, BAD_ARGUMENT_SHOWN);
    // A known keyword also says what it accepts.
    size_t keyword_end = argument.size() > 1 ? argument.find('=', 1) : std::string_view::npos;
    if (keyword_end != std::string_view::npos && keyword_end > 1 && argument[keyword_end - 1] == ':') --keyword_end;
    if (const Keyword* k = keyword_by_name(std::string(argument.substr(0, keyword_end)))) {
        message += "\n";
        message += k->name;
        message += " accepts: ";
        message += k->accepts;
    }
    if (!bad_argument_note.empty()) {
        message += '\n';
        message += bad_argument_note;
        bad_argument_note.clear();
    }
    // Read before the message: in batch mode the message itself may change the state.
    const bool batch = engine::run_opts.batch != engine::BATCH_OFF;
    engine::stop_message(0, message.c_str());
    if (batch) {
        engine::run_opts.batch = engine::BATCH_STOPPED;
        engine::end_of_run();
    }
}

void report_missing_file(int flags, const char* keyword, const char* value, int mode) {
    if (engine::run_opts.batch != engine::BATCH_OFF) return;  // batch runs show no file problems
    std::string message = "Can't find ";
    const std::string_view kw(keyword ? keyword : "");
    if (!kw.empty()) {
        message += kw.substr(0, MISSING_KEYWORD_SHOWN);
        message += '=';
    }
    message += value ? value : "";
    message += ", please check ";
    message += (mode >= MODE_COMMAND_LINE && mode <= MODE_PAR_STARTUP) ? source_names[mode] : "PAR file";
    engine::stop_message(flags, message.c_str());
}

}  // namespace files
