// User formulas: the entry scans (header, syntax check, compact text, usage), the compiler
// into an operation list, and the routines of the `formula` and `*formula` type records.
#pragma once

#include <cstddef>
#include <string>

namespace formula {

// A formula entry held in memory, read from the entry's name to the end of its file.
// Positions are offsets into text; the scans read, tell and seek on it.
struct EntryText {
    std::string text;
    size_t pos = 0;
};

// What the last usage scan (or the last compile) found the formula to use. Read by the
// parameter prompts, the parameter writer, the image file and the `function` text.
struct FormulaUsage {
    bool p1 = false, p2 = false, p3 = false, p4 = false, p5 = false;
    bool ismand = false;
    int max_fn = 0;           // highest fnN used, 0..4
};
extern FormulaUsage usage;

// State of the compiled formula that other parts read.
struct FormulaState {
    int symmetry = 0;         // declared in the header (SymmetryCode), NOSYM by default
    bool integer_math = false;  // the compiled formula runs in fixed point
    bool uses_jumps = false;
    bool has_init = false;    // the formula has a ":" section
    bool compiled = false;    // formula_per_pixel / formula_orbit are installed
    std::string compact;      // the compact text of the last prepared formula
};
extern FormulaState state;

// ---- Entry scans ---------------------------------------------------------------------------

// Header from the entry start (its name) to just after "{": 0, or -1 after its message.
// Sets state.symmetry.
int check_formula_header(EntryText& entry, bool report);
// Checks the body from the current position (just after "{"): 0, or -1 after showing the
// errors. The position is left where it was.
int syntax_check(EntryText& entry);
// Header, syntax check, then the compact text: 0 with `compact` set, or -1.
int prepare_formula(EntryText& entry, bool report, std::string& compact);
// The usage flags of a formula of a file; 0, or -1 after a message.
int scan_formula_usage(const std::string& file_name, const char* formula_name);
// Error report of the errors recorded by the last syntax check.
void show_formula_errors(EntryText& entry, size_t body_start);
// The text the last report showed (for callers that keep it).
extern std::string last_error_report;

// The entry of a formula: located through the entry files, loaded into `entry` at its name.
// 0, or -1 after "Could not open file where formula located".
int load_formula_entry(const std::string& file_name, const char* formula_name, EntryText& entry);

// ---- Compiler and executor -----------------------------------------------------------------

// Compile the compact text into the storage at the current capacities: 0, or 1 when it does
// not fit. `final` marks the compile that will run.
int compile_formula(const std::string& compact, bool final);
// Compile and install a formula held in memory (the text of an entry, from its name on):
// 0 on success, 1 on failure. run_formula reads the entry then calls this.
int run_formula_text(EntryText& entry, bool report);
// Locate the named formula of the current formula file, compile it and install its routines
// in the current type record: 0 on success, 1 on failure (routines that end every orbit).
int run_formula(const char* formula_name, bool report);

// Per-image set-ups of `*formula` (floating point) and `formula` (fixed point): 1 when the
// formula runs, 0 otherwise.
int float_formula_setup();
int int_formula_setup();
// Per-pixel start and orbit step of a compiled formula.
int formula_per_pixel();
int formula_orbit();
// The routine installed when no formula runs: ends every orbit at once.
int formula_not_running();
// Before each image: release the compiled formula, recompute the fixed-point constants,
// clear the usage flags.
void init_formula_globals();
// Load the current formula entry for the formula dialog: 0, or -1 when it does not parse.
int load_current_formula();

// ---- Evaluation for tests and tools --------------------------------------------------------

// Run the whole compiled formula once from the start with a fresh stack (both sections),
// giving the value of its last statement; in integer mode converted back to floating point.
struct Value { double x, y; };
Value evaluate_once();
// Value of a variable of the compiled formula by name (any case); false when there is none.
bool variable_value(const char* name, Value& out);

}  // namespace formula
