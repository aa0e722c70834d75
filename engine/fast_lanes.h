// The orbit loop of the fast routine on vector lanes: z -> z^2 + c for a run of start values,
// several pixels at once, each lane taking the next pixel as soon as its own orbit ends.
// Included by the files that compile it for one instruction set each: it includes nothing
// else, so no other inline code is built for an instruction set the processor may lack.
#pragma once

namespace engine {

// One run of orbits: inputs per pixel, and the iteration count and last orbit value out.
struct LaneRun {
    const double* zx;              // start value
    const double* zy;
    const double* cx;              // constant
    const double* cy;
    int count;
    int first_iter;                // 0, or -1 for a julia orbit
    int maxit;
    double limit;                  // escape_limit
    int* iters;                    // out: as the scalar loop leaves iter
    double* fx;                    // out: the last orbit value
    double* fy;
};

// The lane kernels: SSE2 (2 lanes a register) and AVX2 (4 lanes a register).
void run_lanes_sse2(const LaneRun& r);
void run_lanes_avx2(const LaneRun& r);

namespace {

// One lane in a plain double: the kernels' stand-in where the processor has neither set.
struct OneLane {
    using Reg = double;
    static constexpr int width = 1;
    static Reg set(double v) { return v; }
    static Reg load(const double* p) { return *p; }
    static void store(double* p, Reg v) { *p = v; }
    static Reg add(Reg a, Reg b) { return a + b; }
    static Reg sub(Reg a, Reg b) { return a - b; }
    static Reg mul(Reg a, Reg b) { return a * b; }
    static Reg gt(Reg a, Reg b) { return a > b ? 1 : 0; }
    static Reg ge(Reg a, Reg b) { return a >= b ? 1 : 0; }
    static Reg bit_or(Reg a, Reg b) { return a != 0 || b != 0 ? 1 : 0; }
    static int mask(Reg a) { return a != 0 ? 1 : 0; }
};

// The loop, for a register type given by V (width, load, store, arithmetic, compare, mask).
// Each step is the scalar step to the bit: y = (2 x) y + cy, x = (x2 - y2) + cx, the squares,
// the escape test x2 + y2 > limit, in that order and without fused operations. An orbit whose
// next count would reach maxit ends after its step with the count maxit, as `while (++iter <
// maxit)` leaves it. Streams registers run side by side to hide the latencies.
// The counts are not kept in the lanes: a lane's count after step t is base + t, and the loop
// stops stepping at the step where the first lane reaches the last count (or when one
// escapes), so that a step does nothing but the orbit arithmetic and the escape test.
template <class V, int Streams>
inline void lane_loop(const LaneRun& r) {
    using R = typename V::Reg;
    constexpr int W = V::width;
    constexpr int L = W * Streams;
    constexpr long long NEVER = 1LL << 60;  // an empty lane's base is -NEVER: it never reaches the last count
    alignas(32) double x[L], y[L], cx[L], cy[L];
    long long base[L];
    int who[L];
    int next = 0, busy = 0;
    long long t = 0;                 // steps made
    const int last = r.maxit - 1;    // the count whose step ends an orbit that has not escaped
    // An empty lane sits at 0 + 0i and never reaches the last count.
    auto fill = [&](int l) {
        // An orbit that ends before its first step (maxit too low for one) needs no lane.
        while (next < r.count && r.first_iter + 1 >= r.maxit) {
            r.iters[next] = r.first_iter + 1;
            r.fx[next] = r.zx[next], r.fy[next] = r.zy[next];
            next++;
        }
        if (next < r.count) {
            x[l] = r.zx[next], y[l] = r.zy[next], cx[l] = r.cx[next], cy[l] = r.cy[next];
            base[l] = r.first_iter - t;
            who[l] = next++;
            busy++;
        } else {
            x[l] = y[l] = cx[l] = cy[l] = 0;
            base[l] = -NEVER;
            who[l] = -1;
        }
    };
    // The step at which the next lane reaches the last count.
    auto first_last = [&] {
        long long at = NEVER;
        for (int l = 0; l < L; l++) at = last - base[l] < at ? last - base[l] : at;
        return at;
    };
    for (int l = 0; l < L; l++) fill(l);
    long long last_at = first_last();
    const R limit = V::set(r.limit);
    R X[Streams], Y[Streams], X2[Streams], Y2[Streams], CX[Streams], CY[Streams];
    while (busy > 0) {
        for (int s = 0; s < Streams; s++) {
            X[s] = V::load(x + s * W), Y[s] = V::load(y + s * W);
            CX[s] = V::load(cx + s * W), CY[s] = V::load(cy + s * W);
            X2[s] = V::mul(X[s], X[s]), Y2[s] = V::mul(Y[s], Y[s]);
        }
        int escaped;
        do {
            ++t;
            escaped = 0;
            for (int s = 0; s < Streams; s++) {
                Y[s] = V::add(V::mul(V::add(X[s], X[s]), Y[s]), CY[s]);
                X[s] = V::add(V::sub(X2[s], Y2[s]), CX[s]);
                X2[s] = V::mul(X[s], X[s]);
                Y2[s] = V::mul(Y[s], Y[s]);
                escaped |= V::mask(V::gt(V::add(X2[s], Y2[s]), limit)) << (s * W);
            }
        } while (escaped == 0 && t < last_at);
        // Some orbit ended: record it and give its lane the next pixel.
        for (int s = 0; s < Streams; s++) V::store(x + s * W, X[s]), V::store(y + s * W, Y[s]);
        int ended = escaped;
        if (t >= last_at)
            for (int l = 0; l < L; l++) ended |= (base[l] + t >= last ? 1 : 0) << l;
        // Only the lanes that ended, lowest first: a test of every lane would mispredict.
        for (int rest = ended; rest != 0; rest &= rest - 1) {
            const int l = __builtin_ctz((unsigned)rest);
            // An empty lane can end too, when the limit is not positive: it stays empty.
            const int p = who[l];
            if (p >= 0) {
                r.iters[p] = (escaped >> l) & 1 ? (int)(base[l] + t) : r.maxit;
                r.fx[p] = x[l];
                r.fy[p] = y[l];
                busy--;
            }
            fill(l);
        }
        last_at = first_last();
    }
}

}  // namespace

}  // namespace engine
