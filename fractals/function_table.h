// The function table: the 31 complex functions a user may plug into fn1..fn4, each in a
// floating-point and an integer fixed-point form, and the four selections.
#pragma once

#include <cstdint>
#include <string>

#include "engine/calc.h"
#include "engine/complex.h"

namespace fractals {

constexpr int FUNCTION_COUNT = 31;

// ORDER FUNCTION_TABLE: the indexes saved in image files.
enum FunctionIndex : int {
    FN_SIN, FN_COSXX, FN_SINH, FN_COSH, FN_EXP, FN_LOG, FN_SQR, FN_RECIP, FN_IDENT, FN_COS,
    FN_TAN, FN_TANH, FN_COTAN, FN_COTANH, FN_FLIP, FN_CONJ, FN_ZERO, FN_ASIN, FN_ASINH,
    FN_ACOS, FN_ACOSH, FN_ATAN, FN_ATANH, FN_CABS, FN_ABS, FN_SQRT, FN_FLOOR, FN_CEIL,
    FN_TRUNC, FN_ROUND, FN_ONE,
};

// A complex value in fixed point with engine::geom.fixed_shift fraction bits.
struct FixedComplex {
    int32_t x;
    int32_t y;
};

// Every function works in place on its operand.
using FloatFunction = void (*)(engine::Complex& z);
using FixedFunction = void (*)(FixedComplex& z);

struct FunctionEntry {
    const char* name;          // at most 6 characters, lower case
    FixedFunction fixed;
    FloatFunction floating;
};
extern const FunctionEntry function_table[FUNCTION_COUNT];

// The four selections and their active routines (refreshed whenever a selection changes,
// so that hot loops call them without a table lookup).
struct FunctionSlots {
    int index[4] = {FN_SIN, FN_SQR, FN_SINH, FN_COSH};
    FloatFunction floating[4];
    FixedFunction fixed[4];
};
extern FunctionSlots fn_slots;

// "LastSqr" of the formula language, written by sqr.
extern engine::Complex last_sqr;
extern FixedComplex last_sqr_fixed;

// Select a function for position 0..3 by name (first 6 characters, cut at "/", any case);
// 0 on a match, -1 (nothing changed) otherwise.
int select_function(int position, const char* text);
// Recopy the active routines of one position, or of all four with -1.
void refresh_function_slots(int position = -1);
// Highest fnN the compiled formula mentions: the function count of the formula types.
extern int formula_function_count;
// The "function" value for the current type: "sin/sqr" for a type using two functions.
std::string function_list_text();

// A fixed-point value from a double, truncated toward zero; beyond the 32-bit range (or NaN)
// it sets the overflow flag and saturates.
inline int32_t fixed_from_double(double v) {
    if (v != v) {
        engine::calc.overflow = true;
        return 0;
    }
    if (v >= 2147483647.0) {
        engine::calc.overflow = true;
        return INT32_MAX;
    }
    if (v <= -2147483647.0) {
        engine::calc.overflow = true;
        return -INT32_MAX;
    }
    return static_cast<int32_t>(v);
}

// Fixed-point product a*b/2^n and quotient a/b*2^n, evaluated in double precision and
// truncated to 32 bits; an overflowing product sets the overflow flag.
int32_t fixed_mul(int32_t a, int32_t b, int n);
int32_t fixed_div(int32_t a, int32_t b, int n);

// fn1..fn4 applied to a value, for the orbit functions.
inline engine::Complex fn1(engine::Complex z) { fn_slots.floating[0](z); return z; }
inline engine::Complex fn2(engine::Complex z) { fn_slots.floating[1](z); return z; }
inline engine::Complex fn3(engine::Complex z) { fn_slots.floating[2](z); return z; }
inline engine::Complex fn4(engine::Complex z) { fn_slots.floating[3](z); return z; }

}  // namespace fractals
