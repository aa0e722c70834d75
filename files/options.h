// The option language: one argument "keyword=value" at a time, from the command line,
// option files and parameter entries.
#pragma once

#include <cstdio>
#include <string>

namespace files {

// Source modes.
enum OptionMode : int {
    MODE_COMMAND_LINE = 0,  // the command line, and an option file named on it
    MODE_KPTOOLS = 1,       // the shared options file
    MODE_PAR = 2,           // a parameter set loaded after start-up
    MODE_PAR_STARTUP = 3,   // a parameter set named as @file/entry on the command line
};

// Result flags of one argument (OR-ed over a file).
enum OptionResult : int {
    RESULT_FRACTAL = 1,
    RESULT_3D = 2,
    RESULT_3D_ON = 4,
    RESULT_RESET = 8,
    RESULT_STARTUP = 3,
    RESULT_BAD = -1,
};

constexpr int MAX_KEYWORD = 20;
constexpr int MAX_PARTS = 64;        // parts whose integer value is kept
constexpr int MAX_FLOAT_PARTS = 16;  // parts whose number and text are kept
constexpr int NOT_AN_INT = -32767;   // first_int when the first part is not an integer
constexpr double BIG_MARKER = 3.4028235e38;

// A value split at "/" into parts, as the interpreter sees it before the keyword.
struct ParsedValue {
    int total_parts = 0;
    int int_parts = 0;           // parts that read as integers
    int float_parts = 0;         // parts that read as numbers (integers included)
    char first_char[MAX_FLOAT_PARTS] = {};
    int yes_no[MAX_FLOAT_PARTS] = {};       // 1 'y', 0 'n', -1 otherwise
    double floats[MAX_FLOAT_PARTS] = {};
    std::string texts[MAX_FLOAT_PARTS];
    int ints[MAX_PARTS] = {};
    int first_int = 0;           // NOT_AN_INT when the first part is not an integer
};

// What a keyword handler is given.
struct Argument {
    const char* text;            // the whole argument (lower-cased as the rules say)
    std::string keyword;
    std::string value;           // "" when there was no "="
    ParsedValue parts;
    int mode;
};

// Keyword table row: a handler returns result flags or RESULT_BAD (the caller reports it).
struct Keyword {
    const char* name;
    int (*handler)(Argument& arg);
    bool startup_only;           // tried only outside mode 2 (or with debug value 110)
    const char* accepts;         // the form of value it takes, as told to the user
};

extern const Keyword keyword_table[];
extern const int keyword_count;
// The row of a keyword (any mode), nullptr when there is none.
const Keyword* keyword_by_name(const std::string& name);

// Interpret one argument in a source mode: result flags, or -1 after reporting it.
int interpret_argument(char* text, int mode);
// Turn an argument to lower case in place (the values of "colors=" and "comment" keep case).
void lower_case_argument(char* text);
// Split a value into parts.
void parse_value(const char* value, ParsedValue& out);

void report_bad_argument(const char* text);
void report_missing_file(int flags, const char* keyword, const char* value, int mode);

// The start-up pass over the command-line words (argv[0] is the program name).
int read_startup_options(int argc, const char* const* argv);

// Read the arguments of an option file (modes 0 and 1) or of a parameter entry (modes 2 and
// 3, the file positioned at the entry's name) and interpret them; the OR of the results.
// The file is closed.
int read_option_file(FILE* file, int mode);

// Merge a file or directory name into a current path: 1 when it named a directory, 0 when
// a file (or a name to be created), -1 when the directory it names does not exist (the
// current path is then unchanged).
int merge_path(std::string& current, std::string value, int mode);
bool is_existing_directory(const std::string& name);

// The value of "colors=": colour codes or "@" and a palette file; 0, or -1 with nothing
// changed.
int decode_colors_value(const char* value);

// What a "video" value is: a key of the video-mode table or WIDTHxHEIGHT within the image
// limits (width and height set); WIDTHxHEIGHT beyond them; or anything else (a video mode of
// another system), which has no effect here.
enum VideoValue { VIDEO_SIZE, VIDEO_BEYOND_LIMITS, VIDEO_OTHER };
VideoValue video_size(const std::string& value, int& width, int& height);

// A line the next bad-argument message adds under the argument (what the keyword accepts);
// the message clears it.
extern std::string bad_argument_note;

}  // namespace files
