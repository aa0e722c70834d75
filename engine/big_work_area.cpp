// The precision settings and the 64 KiB work area of the big numbers: the lengths that follow
// from the digits asked for, the layout of the working variables, the stack and the saved big
// floats (corners and parameters), which survive a change of precision.
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/big_limbs.h"
#include "engine/big_numbers.h"
#include "engine/big_vars.h"
#include "engine/geometry.h"
#include "engine/loop_state.h"
#include "engine/messages.h"
#include "engine/settings.h"
#include "engine/type_index.h"
#include "engine/type_table.h"

namespace engine {

BigPrecision big;
BigWorkArea big_area;
BigVars big_vars;

namespace {

constexpr double BYTES_PER_DIGIT = 0.4152410118609289;   // 1 / log10 256
constexpr double DIGITS_PER_BYTE = 2.4082399653118;      // log10 256
constexpr int SAVED_END = BIG_WORK_AREA_SIZE - 44;        // 65492: the limit's reference point

alignas(64) std::uint8_t work_block[BIG_WORK_AREA_SIZE];
// Where stack requests go once the stack is exhausted: the calculation stops at its next check,
// and nothing is written outside the work area meanwhile.
alignas(64) std::uint8_t exhausted_scratch[limbs::MAX_BYTES * 4];

int saved_stride() { return big.bf_length + 2; }
int saved_start() { return BIG_WORK_AREA_SIZE - BIG_SAVED_COUNT * saved_stride(); }

int kind_of_type(int type) {
    if (type < 0 || type >= TYPE_COUNT) return BIG_FIXED;
    const int t = (type_table[type].flags & HAS_ARBITRARY) || type_table[type].twin_link < 0
                      ? type : type_table[type].twin_link;
    return t == T_MANZPOWER_FP || t == T_JULZPOWER_FP ? BIG_FLOAT : BIG_FIXED;
}

// Places the working variables of the kind from the start of the block; returns the next offset.
int lay_out_variables() {
    BigVars& v = big_vars;
    v = BigVars{};
    int at = 0;
    auto take = [&](int bytes) {
        std::uint8_t* p = work_block + at;
        at += (bytes + 7) & ~7;
        return p;
    };
    const bool fixed = big.kind == BIG_FIXED;
    const int number = fixed ? big.bn_length : big.bf_length + 2;
    const int prod = fixed ? big.r_length : big.rbf_length + 2;
    for (auto& p : v.product) p = take(prod);
    for (auto& p : v.temp) p = take(big.bf_length + 2);
    std::uint8_t** numbers[] = {&v.xmin, &v.xmax, &v.ymin, &v.ymax, &v.x3rd, &v.y3rd,
                                &v.delx, &v.dely, &v.delx2, &v.dely2, &v.param_x, &v.param_y,
                                &v.z_x, &v.z_y, &v.old_x, &v.old_y, &v.sq_x, &v.sq_y,
                                &v.c_x, &v.c_y, &v.close_enough, &v.limit,
                                &v.span_x, &v.span_x2, &v.span_y, &v.span_y2, &v.saved_x, &v.saved_y};
    for (auto* p : numbers) *p = take(number);
    return at;
}

void stop_and_end(const char* text) {
    stop_message(0, text);
    end_of_run();
}

int common_setup() {
    // 1. The saved big floats at their old length.
    const int old_length = big_area.block ? big_area_saved_length() : 0;
    std::vector<std::uint8_t> kept;
    if (old_length > 0) {
        const int stride = old_length + 2;
        const std::uint8_t* from = work_block + BIG_WORK_AREA_SIZE - BIG_SAVED_COUNT * stride;
        kept.assign(from, from + BIG_SAVED_COUNT * stride);
    }
    // 2. The lengths.
    big.guard = big.bn_length == 4 ? 4 : 8;
    big.r_length = big.bn_length + big.guard;
    big.shift_factor = big.guard - big.int_length;
    big.bf_length = big.bn_length + 4;
    big.rbf_length = big.bf_length + big.guard;
    big.bf_decimals = static_cast<int>((big.bf_length - 2) * DIGITS_PER_BYTE);
    // 3. The kind of the current type.
    big.kind = kind_of_type(current_type);
    // 4. Variables, the digit buffer, the stack.
    big_area.block = work_block;
    big_area.saved_length = big.bf_length;
    const int vars_end = big.bf_length + 2 <= limbs::MAX_BYTES ? lay_out_variables() : BIG_WORK_AREA_SIZE;
    big_area.digits_at = vars_end;
    big_area.stack_start = (vars_end + big.bf_decimals + 4 + 7) & ~7;
    // 5. The limit.
    if (big.bf_length + 2 > limbs::MAX_BYTES ||
        SAVED_END - BIG_SAVED_COUNT * big.bf_length < 30 * big.bf_length + big_area.stack_start + 60) {
        char text[80];
        std::snprintf(text, sizeof text, "Requested precision of %d too high, aborting", big.decimals);
        clear_precision();
        stop_and_end(text);
        return -1;
    }
    big_area.stack_top = big_area.stack_start;
    big_area.stack_limit = saved_start();
    big_area.exhausted = false;
    // 6. Clear everything; the saved values come back at the new length.
    std::memset(work_block, 0, static_cast<std::size_t>(big_area.stack_limit));
    std::memset(work_block + big_area.stack_limit, 0, static_cast<std::size_t>(BIG_WORK_AREA_SIZE - big_area.stack_limit));
    if (!kept.empty()) {
        for (int i = 0; i < BIG_SAVED_COUNT; i++)
            bf_convert_length(saved_bf(i), big.bf_length, kept.data() + i * (old_length + 2), old_length);
    }
    return 0;
}

}  // namespace

int big_area_saved_length() { return big.kind != BIG_OFF ? big_area.saved_length : 0; }

int big_int_length() {
    if (fractal_opts.bailout > 10) return 4;
    const int kind = kind_of_type(current_type);
    const int test = fractal_opts.bailoutest;
    if (kind == BIG_FLOAT || test == 1 || test == 2 || test == 4 || test == 6) return 2;
    return 1;
}

int set_precision_digits(int digits) {
    if (run_opts.bfdigits > 0) digits = run_opts.bfdigits;
    if (digits < 1) digits = 1;
    big.decimals = digits;
    big.int_length = big_int_length();
    const int length = big.int_length + static_cast<int>(digits * BYTES_PER_DIGIT) + 1;
    big.bn_length = (length + 3) & ~3;
    return common_setup();
}

int set_precision_bytes(int bn_length) {
    // A length no number can have (a damaged file): off, without a precision to name.
    if (bn_length < 4 || bn_length % 4 != 0) {
        clear_precision();
        return -1;
    }
    if (bn_length + 6 > limbs::MAX_BYTES) {
        char text[80];
        std::snprintf(text, sizeof text, "Requested precision of %d too high, aborting",
                      static_cast<int>(bn_length * DIGITS_PER_BYTE));
        clear_precision();
        stop_and_end(text);
        return -1;
    }
    big.int_length = big_int_length();
    big.bn_length = bn_length;
    big.decimals = static_cast<int>((bn_length - big.int_length) * DIGITS_PER_BYTE);
    return common_setup();
}

void clear_precision() {
    big = BigPrecision{};
    geom.arbitrary = false;
    big_vars = BigVars{};
    big_area.stack_start = big_area.stack_top = big_area.stack_limit = big_area.digits_at = 0;
    big_area.saved_length = 0;
    big_area.exhausted = false;
}

int stack_mark() { return big_area.stack_top; }

void stack_release(int mark) {
    if (mark >= big_area.stack_start && mark <= big_area.stack_top) big_area.stack_top = mark;
}

std::uint8_t* stack_alloc(int size) {
    if (!big_on()) {
        stop_message(0, "alloc_stack called with bf_math==0");
        return nullptr;
    }
    size = (size + 7) & ~7;
    if (size < 0 || size > static_cast<int>(sizeof exhausted_scratch)) return nullptr;
    if (big_area.exhausted || size > big_area.stack_limit - big_area.stack_top) {
        if (!big_area.exhausted) {
            big_area.exhausted = true;
            stop_and_end("Aborting, Out of Bignum Stack Space");
        }
        std::memset(exhausted_scratch, 0, sizeof exhausted_scratch);
        return exhausted_scratch;
    }
    std::uint8_t* p = work_block + big_area.stack_top;
    big_area.stack_top += size;
    return p;
}

bf_t saved_bf(int index) { return work_block + saved_start() + index * saved_stride(); }

}  // namespace engine
