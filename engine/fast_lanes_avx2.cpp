// The fast routine's orbit loop on AVX2 registers (four doubles each). The whole file is built
// for AVX2 (without FMA: every step rounds as the scalar loop does) and is only called when
// the processor has it; it includes no other code that could be shared with other files.
#if defined(__x86_64__)
#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC target("avx2")
#endif
#include <immintrin.h>

#include "engine/fast_lanes.h"

namespace engine {

namespace {

struct Avx2 {
    using Reg = __m256d;
    static constexpr int width = 4;
    static Reg set(double v) { return _mm256_set1_pd(v); }
    static Reg load(const double* p) { return _mm256_load_pd(p); }
    static void store(double* p, Reg v) { _mm256_store_pd(p, v); }
    static Reg add(Reg a, Reg b) { return _mm256_add_pd(a, b); }
    static Reg sub(Reg a, Reg b) { return _mm256_sub_pd(a, b); }
    static Reg mul(Reg a, Reg b) { return _mm256_mul_pd(a, b); }
    static Reg gt(Reg a, Reg b) { return _mm256_cmp_pd(a, b, _CMP_GT_OQ); }
    static Reg ge(Reg a, Reg b) { return _mm256_cmp_pd(a, b, _CMP_GE_OQ); }
    static Reg bit_or(Reg a, Reg b) { return _mm256_or_pd(a, b); }
    static int mask(Reg a) { return _mm256_movemask_pd(a); }
};

}  // namespace

void run_lanes_avx2(const LaneRun& r) { lane_loop<Avx2, 3>(r); }

}  // namespace engine

#if defined(__clang__)
#pragma clang attribute pop
#endif
#else
#include "engine/fast_lanes.h"

// Elsewhere the batches are off (fast_lanes); the kernel still gives the loop's results.
namespace engine {
void run_lanes_avx2(const LaneRun& r) { lane_loop<OneLane, 4>(r); }
}  // namespace engine
#endif
