// Arbitrary-precision numbers for deep zooms: the precision settings, the 64 KiB work area with
// its stack, fixed-point big numbers (bn_*) and big floats (bf_*), their conversions and the
// arithmetic. The byte layouts below are what saved images (block 005) and the work-area limit see.
#pragma once

#include <cstdint>

namespace engine {

// A big number is a pointer into the work area (or any buffer of the right length).
//   fixed point: bn_length bytes, least significant first, two's complement; value N / 256^(bn_length - int_length).
//   big float:   bf_length mantissa bytes in the fixed-point layout with 2 integer bytes,
//                then a signed 16-bit exponent e (little-endian); value mantissa * 256^e.
using bn_t = std::uint8_t*;
using bf_t = std::uint8_t*;
using const_bn = const std::uint8_t*;
using const_bf = const std::uint8_t*;

constexpr int BIG_WORK_AREA_SIZE = 65536;
constexpr int BIG_SAVED_COUNT = 22;      // saved big floats at the end of the work area
constexpr int BIG_MAX_DIGITS = 2000;     // the largest bfdigits

// Number kinds.
enum BigKind : int {
    BIG_OFF = 0,
    BIG_FIXED = 1,   // fixed-point big numbers (*mandel, *julia)
    BIG_FLOAT = 2,   // big floats (*manzpower, *julzpower)
};

// Indices of the saved big floats: the six corners, the ten type parameters, six more.
enum BigSaved : int {
    BIG_XXMIN = 0, BIG_XXMAX, BIG_YYMIN, BIG_YYMAX, BIG_XX3RD, BIG_YY3RD,
    BIG_PARAM1 = 6,                 // p1..p10 are BIG_PARAM1 + 0..9
    BIG_SAVED_SPARE = 16,           // six big floats for the set-ups' own use
};

// The precision settings; all zero while arbitrary precision is off.
struct BigPrecision {
    int decimals = 0;       // decimal digits asked for
    int int_length = 0;     // integer bytes of a fixed-point big number
    int bn_length = 0;      // bytes of a fixed-point big number (a multiple of 4)
    int guard = 0;          // guard bytes of a product
    int r_length = 0;       // bytes of a product: bn_length + guard
    int shift_factor = 0;   // where a product's bn_length-byte result starts: guard - int_length
    int bf_length = 0;      // mantissa bytes of a big float: bn_length + 4
    int rbf_length = 0;     // bf_length + guard
    int bf_decimals = 0;    // decimal digits a big float carries
    int kind = BIG_OFF;     // BigKind
};
extern BigPrecision big;

// The work area and its stack. The working variables of the image's kind, a digit buffer and the
// stack start at the front; the saved big floats sit at the very end, bf_length + 2 bytes each.
struct BigWorkArea {
    std::uint8_t* block = nullptr;  // BIG_WORK_AREA_SIZE bytes, taken once
    int stack_start = 0;            // first stack byte
    int stack_top = 0;              // next free stack byte
    int stack_limit = 0;            // first byte of the saved big floats
    int digits_at = 0;              // the decimal-digit buffer (bf_decimals + 4 bytes)
    int saved_length = 0;           // mantissa length the saved big floats are held at
    bool exhausted = false;         // a stack request failed since the last set-up
};
extern BigWorkArea big_area;

// ---- Precision ------------------------------------------------------------------------------
// Lengths for `digits` decimal digits (bfdigits replaces the request when not 0), then the
// common set-up. 0, or -1 after "Requested precision of %d too high, aborting" (precision off).
int set_precision_digits(int digits);
// Lengths from a saved image's big-number length. 0 or -1 as above.
int set_precision_bytes(int bn_length);
// Arbitrary precision off: every length, the decimals and the kind 0.
void clear_precision();
inline bool big_on() { return big.kind != BIG_OFF; }
// Integer bytes for the current type, bailout and bailout test.
int big_int_length();
// Mantissa length of the saved big floats, 0 while off.
int big_area_saved_length();

// ---- The stack ------------------------------------------------------------------------------
int stack_mark();
void stack_release(int mark);
// Space for `size` bytes (rounded to 8). While off: nullptr after "alloc_stack called with
// bf_math==0". When the stack runs out: "Aborting, Out of Bignum Stack Space", end_of_run,
// big_area.exhausted set, and a scratch block outside the work area from then on, so that a
// routine part-way through writes nowhere it must not; the set-up that follows starts afresh.
std::uint8_t* stack_alloc(int size);
inline bn_t alloc_bn() { return stack_alloc(big.bn_length); }
inline bn_t alloc_bn_product() { return stack_alloc(big.r_length); }
inline bf_t alloc_bf() { return stack_alloc(big.bf_length + 2); }
// A saved big float (BigSaved index).
bf_t saved_bf(int index);

// ---- Fixed-point big numbers (bn_length bytes) ----------------------------------------------
void bn_clear(bn_t r);
void bn_max(bn_t r);                          // the largest value
void bn_copy(bn_t r, const_bn a);
// 0 when equal; else the sign of a - b, magnitude 1 + index of the most significant differing byte.
int bn_cmp(const_bn a, const_bn b);
bool bn_is_neg(const_bn a);
bool bn_not_zero(const_bn a);
void bn_add(bn_t r, const_bn a, const_bn b);
void bn_add_in(bn_t r, const_bn a);           // r += a
void bn_sub(bn_t r, const_bn a, const_bn b);
void bn_sub_in(bn_t r, const_bn a);           // r -= a
void bn_neg(bn_t r, const_bn a);
void bn_neg_in(bn_t r);
void bn_double(bn_t r, const_bn a);
void bn_double_in(bn_t r);
void bn_half(bn_t r, const_bn a);             // arithmetic shift: rounds towards minus infinity
void bn_half_in(bn_t r);
void bn_abs(bn_t r, const_bn a);
// Products: r (bn_length bytes) = a * b, truncated below the guard bytes. r may not alias a or b.
void bn_mul(bn_t r, const_bn a, const_bn b);
void bn_square(bn_t r, const_bn a);
// Full product: r (r_length bytes) = the top r_length bytes of the double-length product;
// the fixed-point result is r + big.shift_factor.
void bn_mul_full(bn_t r, const_bn a, const_bn b);
void bn_mul_int(bn_t r, const_bn a, int16_t n);
void bn_mul_int_in(bn_t r, int16_t n);
// Division by a 16-bit integer; 0 gives the largest value.
void bn_div_int(bn_t r, const_bn a, uint16_t n);
void bn_div_int_in(bn_t r, uint16_t n);

void double_to_bn(bn_t r, double v);
double bn_to_double(const_bn a);
void int_to_bn(bn_t r, long v);
long bn_int_part(const_bn a);                 // floor of the value

// ---- Big floats (bf_length + 2 bytes) -------------------------------------------------------
void bf_clear(bf_t r);
void bf_max(bf_t r);
void bf_copy(bf_t r, const_bf a);
int bf_cmp(const_bf a, const_bf b);           // 0, or the sign of a - b
bool bf_is_neg(const_bf a);
bool bf_not_zero(const_bf a);
int bf_exponent(const_bf a);
void bf_normalise(bf_t r);
// Shift the one with the smaller exponent right so that both have the larger exponent.
void bf_align(bf_t a, bf_t b);
// Arithmetic: r may alias a or b.
void bf_add(bf_t r, const_bf a, const_bf b);
void bf_add_in(bf_t r, const_bf a);
void bf_sub(bf_t r, const_bf a, const_bf b);
void bf_sub_in(bf_t r, const_bf a);
void bf_neg(bf_t r, const_bf a);
void bf_neg_in(bf_t r);
void bf_double(bf_t r, const_bf a);
void bf_double_in(bf_t r);
void bf_half(bf_t r, const_bf a);
void bf_half_in(bf_t r);
void bf_abs(bf_t r, const_bf a);
void bf_mul(bf_t r, const_bf a, const_bf b);
void bf_square(bf_t r, const_bf a);
void bf_mul_int(bf_t r, const_bf a, int16_t n);
void bf_mul_int_in(bf_t r, int16_t n);
void bf_div_int(bf_t r, const_bf a, uint16_t n);  // 0 gives the largest value
void bf_div_int_in(bf_t r, uint16_t n);
void bf_scale_256(bf_t r, int n);             // r *= 256^n

void double_to_bf(bf_t r, double v);
double bf_to_double(const_bf a);
long double bf_to_long_double(const_bf a);
void int_to_bf(bf_t r, long v);
void bn_to_bf(bf_t r, const_bn a);
void bf_to_bn(bn_t r, const_bf a);            // saturates at the largest magnitude

// Decimal text: [+-]digits[.digits][e[+-]digits]. 0, or -1 (r zero) for text that is not a number.
int text_to_bf(bf_t r, const char* text);
// The value with n digits (0 = bf_decimals; fewer when `size` cannot hold them) into out:
// "0.0" for zero, else the plain form for decimal exponents -3 to 5 and the scientific one
// beyond, trailing zeros removed; below 1, n - (-exponent) digits but at least 8.
char* bf_to_text(char* out, int size, const_bf a, int n);

// ---- Functions of big floats (results correct to the working precision) -------------------
// r may alias the arguments; temporaries come from the work-area stack.
void bf_reciprocal(bf_t r, const_bf a);       // 1/0 gives the largest value
void bf_div(bf_t r, const_bf a, const_bf b);  // a/0 gives the largest value, with a's sign
void bf_ln(bf_t r, const_bf a);               // of |a|; ln 0 gives minus the largest value
void bf_exp(bf_t r, const_bf a);              // the largest value on overflow, 0 on underflow
void bf_sincos(bf_t s, bf_t c, const_bf a);   // either result may be null
void bf_atan2(bf_t r, const_bf y, const_bf x); // in (-pi, pi]; 0 for (0, 0)
const_bf bf_ln2();                            // constants of the current length (cached)
const_bf bf_pi();
// Complex numbers as pairs of big floats: log z = (ln |z|, arg z), products, z^w = exp(w log z)
// with 0^w = 0.
void bf_complex_log(bf_t re, bf_t im, const_bf x, const_bf y);
void bf_complex_mul(bf_t rx, bf_t ry, const_bf ax, const_bf ay, const_bf bx, const_bf by);
void bf_complex_power(bf_t rx, bf_t ry, const_bf x, const_bf y, const_bf wx, const_bf wy);

// Big floats at a given mantissa length, for moving values between precisions.
void bf_convert_length(bf_t r, int r_length, const_bf a, int a_length);

}  // namespace engine
