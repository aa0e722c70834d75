// The character and token readers of formula entries, their tables (operators, function
// names, variable names, symmetry names) and the messages of the scans.
#pragma once

#include <cstddef>

#include "engine/complex.h"
#include "formula/formula.h"

namespace formula {

constexpr int END_CHAR = -1;        // end of file or character 26
constexpr int MAX_TOKEN_TEXT = 80;
constexpr int MAX_NAME_LENGTH = 32;  // names and numeric constants
constexpr int MAX_FORMULA_NAME = 18;
constexpr int MAX_PAREN_DEPTH = 32;
constexpr int MAX_JUMPS = 199;
constexpr size_t MAX_COMPACT = 8190;

// Token classes (their numbers appear in the debug output).
enum TokenClass : int {
    TK_NOT_A_TOKEN = 0,
    TK_PAREN = 1,
    TK_PARAM_VARIABLE = 2,
    TK_USER_VARIABLE = 3,
    TK_PREDEFINED_VARIABLE = 4,
    TK_REAL_CONSTANT = 5,
    TK_COMPLEX_CONSTANT = 6,
    TK_FUNCTION = 7,
    TK_PARAM_FUNCTION = 8,
    TK_FLOW_CONTROL = 9,
    TK_OPERATOR = 10,
    TK_END_OF_FORMULA = 11,
};

// Ids of not-a-token.
enum BadTokenId : int {
    BAD_END_OF_FILE = 1,
    BAD_CHARACTER = 2,
    BAD_VARIABLE_NAME = 3,
    BAD_TOO_LONG = 4,
    BAD_FUNCTION_AS_VARIABLE = 5,
    BAD_JUMP_WITHOUT_ARGUMENT = 6,
    BAD_AFTER_JUMP = 7,
    BAD_UNDEFINED_FUNCTION = 8,
    BAD_UNDEFINED_OPERATOR = 9,
    BAD_CONSTANT = 10,
};

// Flow-control ids.
enum FlowId : int { FLOW_IF = 1, FLOW_ELSEIF = 2, FLOW_ELSE = 3, FLOW_ENDIF = 4 };

// ORDER OPERATORS: operator token ids.
enum OperatorId : int {
    OP_COMMA, OP_NE, OP_ASSIGN, OP_EQ, OP_LT, OP_LE, OP_GT, OP_GE, OP_BAR, OP_OR, OP_AND,
    OP_COLON, OP_PLUS, OP_MINUS, OP_TIMES, OP_DIVIDE, OP_POWER, OPERATOR_COUNT
};
extern const char* const operator_names[OPERATOR_COUNT];

// ORDER FUNCTION_NAMES: function-name ids; FN1..FN4 are the parametric functions.
enum FunctionNameId : int {
    F_SIN, F_SINH, F_COS, F_COSH, F_SQR, F_LOG, F_EXP, F_ABS, F_CONJ, F_REAL, F_IMAG,
    F_FN1, F_FN2, F_FN3, F_FN4, F_FLIP, F_TAN, F_TANH, F_COTAN, F_COTANH, F_COSXX, F_SRAND,
    F_ASIN, F_ASINH, F_ACOS, F_ACOSH, F_ATAN, F_ATANH, F_SQRT, F_CABS, F_FLOOR, F_CEIL,
    F_TRUNC, F_ROUND, FUNCTION_NAME_COUNT
};
extern const char* const function_names[FUNCTION_NAME_COUNT];

// ORDER VARIABLES: the predefined variables, in the order of the compiler's variable table.
enum VariableId : int {
    V_PIXEL, V_P1, V_P2, V_Z, V_LASTSQR, V_PI, V_E, V_RAND, V_P3, V_WHITESQ, V_SCRNPIX,
    V_SCRNMAX, V_MAXIT, V_ISMAND, V_CENTER, V_MAGXMAG, V_ROTSKEW, V_P4, V_P5, PREDEFINED_COUNT
};
extern const char* const variable_names[PREDEFINED_COUNT];

struct SymmetryName {
    const char* name;
    int value;
};
constexpr int SYMMETRY_NAME_COUNT = 14;
extern const SymmetryName symmetry_names[SYMMETRY_NAME_COUNT];

// ORDER ERRORS: the scan messages by error number; 35 is the last (shown for any number
// beyond it).
constexpr int ERROR_MESSAGE_COUNT = 36;
extern const char* const error_messages[ERROR_MESSAGE_COUNT];
const char* error_message(int number);

struct Token {
    char text[MAX_TOKEN_TEXT + 1];
    int cls;                // TokenClass
    int id;
    engine::Complex value;  // constants
};

// The errors the last syntax check recorded: at most 3, at most one per statement.
struct ErrorRecord {
    size_t statement_start;  // positions in the entry text
    size_t error_pos;        // where the reader stood before the offending token
    int number;
};
constexpr int MAX_ERRORS = 3;
struct ScanErrors {
    ErrorRecord records[MAX_ERRORS];
    int count = 0;
};
extern ScanErrors scan_errors;

// Raw character at the position (advancing), END_CHAR at the end or at character 26.
int raw_char(EntryText& e);
// Next significant body character, lower case: blanks dropped, comments read as newlines,
// backslash continuations joined.
int body_char(EntryText& e);
// One token from the current position.
void get_token(EntryText& e, Token& t);

// Debug output of the scans (debug value 96): appends to a file of the current directory.
bool formula_debug_on();
void debug_print(const char* file_name, const char* format, ...);

}  // namespace formula
