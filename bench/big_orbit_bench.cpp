// Time per iteration of z = z^2 + c at arbitrary precision: the engine's fixed-point big numbers
// against an MPFR loop at the same precision (the same operations: two squares, one product,
// additions), on the orbit of a point of the c = i dendrite.
// Each loop runs five times in turns with the other; the fastest run of each counts (the
// machine may be busy). Usage: big_orbit_bench DIGITS [ITERATIONS]
#include <mpfr.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "engine/big_limbs.h"
#include "engine/big_numbers.h"

using namespace engine;

int main(int argc, char** argv) {
    const int digits = argc > 1 ? std::atoi(argv[1]) : 100;
    const long iterations = argc > 2 ? std::atol(argv[2]) : 200000;
    if (set_precision_digits(digits) != 0) return 1;
    const int bits = 8 * (big.bn_length - big.int_length);
    // A point whose orbit stays bounded (inside the main cardioid), so every iteration is real work.
    const char* cx_text = "-0.1011000000000000000000000000000000000000000000000000000000000000000000000000000000000001";
    const char* cy_text = "0.4563000000000000000000000000000000000000000000000000000000000000000000000000000000000001";

    // Engine.
    bn_t cx = alloc_bn(), cy = alloc_bn(), x = alloc_bn(), y = alloc_bn(), x2 = alloc_bn(), y2 = alloc_bn(), t = alloc_bn();
    bf_t f = alloc_bf();
    text_to_bf(f, cx_text);
    bf_to_bn(cx, f);
    text_to_bf(f, cy_text);
    bf_to_bn(cy, f);
    double engine_s = 1e30, engine_x = 0;
    auto run_engine = [&]() {
        bn_copy(x, cx);
        bn_copy(y, cy);
        bn_square(x2, x);
        bn_square(y2, y);
        const auto start = std::chrono::steady_clock::now();
        for (long i = 0; i < iterations; i++) {
            bn_mul(t, x, y);
            bn_double_in(t);
            bn_add(y, t, cy);
            bn_sub(x, x2, y2);
            bn_add_in(x, cx);
            bn_square(x2, x);
            bn_square(y2, y);
            bn_add(t, x2, y2);
            if (bn_int_part(t) >= 4) break;
        }
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        engine_x = bn_to_double(x);
        if (took < engine_s) engine_s = took;
    };

    // MPFR at the same number of fractional bits.
    double mpfr_s = 1e30, mpfr_x = 0;
    auto run_mpfr = [&]() {
        mpfr_t mcx, mcy, mx, my, mx2, my2, mt;
        mpfr_inits2(bits, mcx, mcy, mx, my, mx2, my2, mt, (mpfr_ptr)nullptr);
        mpfr_set_str(mcx, cx_text, 10, MPFR_RNDN);
        mpfr_set_str(mcy, cy_text, 10, MPFR_RNDN);
        mpfr_set(mx, mcx, MPFR_RNDN);
        mpfr_set(my, mcy, MPFR_RNDN);
        mpfr_sqr(mx2, mx, MPFR_RNDN);
        mpfr_sqr(my2, my, MPFR_RNDN);
        auto start = std::chrono::steady_clock::now();
        for (long i = 0; i < iterations; i++) {
            mpfr_mul(mt, mx, my, MPFR_RNDN);
            mpfr_mul_2ui(mt, mt, 1, MPFR_RNDN);
            mpfr_add(my, mt, mcy, MPFR_RNDN);
            mpfr_sub(mx, mx2, my2, MPFR_RNDN);
            mpfr_add(mx, mx, mcx, MPFR_RNDN);
            mpfr_sqr(mx2, mx, MPFR_RNDN);
            mpfr_sqr(my2, my, MPFR_RNDN);
            mpfr_add(mt, mx2, my2, MPFR_RNDN);
            if (mpfr_cmp_ui(mt, 4) >= 0) break;
        }
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        mpfr_x = mpfr_get_d(mx, MPFR_RNDN);
        if (took < mpfr_s) mpfr_s = took;
        mpfr_clears(mcx, mcy, mx, my, mx2, my2, mt, (mpfr_ptr)nullptr);
    };
    for (int round = 0; round < 5; round++) {
        run_engine();
        run_mpfr();
    }

    // The form the product and the squares took: it depends on the processor and the length.
    const int n = (big.bn_length + 7) / 8;
    const bool lanes = limbs::lanes_available();
    std::printf("%6d digits %5d bits  engine %8.1f ns/iter  mpfr %8.1f ns/iter  ratio %.2f  (x %.6f / %.6f)  %s/%s\n",
                digits, bits, 1e9 * engine_s / iterations, 1e9 * mpfr_s / iterations, engine_s / mpfr_s,
                engine_x, mpfr_x, lanes && n >= limbs::MUL_LANES_FROM ? "lanes" : "columns",
                lanes && n >= limbs::SQUARE_LANES_FROM ? "lanes" : "columns");
    return 0;
}
