// The fast routine's orbit loop on SSE2 registers (two doubles each), which every x86-64
// processor has.
#include "engine/fast_lanes.h"

#if defined(__x86_64__)
#include <emmintrin.h>

namespace engine {

namespace {

struct Sse2 {
    using Reg = __m128d;
    static constexpr int width = 2;
    static Reg set(double v) { return _mm_set1_pd(v); }
    static Reg load(const double* p) { return _mm_load_pd(p); }
    static void store(double* p, Reg v) { _mm_store_pd(p, v); }
    static Reg add(Reg a, Reg b) { return _mm_add_pd(a, b); }
    static Reg sub(Reg a, Reg b) { return _mm_sub_pd(a, b); }
    static Reg mul(Reg a, Reg b) { return _mm_mul_pd(a, b); }
    static Reg gt(Reg a, Reg b) { return _mm_cmpgt_pd(a, b); }
    static Reg ge(Reg a, Reg b) { return _mm_cmpge_pd(a, b); }
    static Reg bit_or(Reg a, Reg b) { return _mm_or_pd(a, b); }
    static int mask(Reg a) { return _mm_movemask_pd(a); }
};

}  // namespace

void run_lanes_sse2(const LaneRun& r) { lane_loop<Sse2, 3>(r); }

}  // namespace engine

#else
// Elsewhere the batches are off (fast_lanes); the kernel still gives the loop's results.
namespace engine {
void run_lanes_sse2(const LaneRun& r) { lane_loop<OneLane, 4>(r); }
}  // namespace engine
#endif
