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

// The loop, for a register type given by V (width, load, store, arithmetic, compare, mask).
// Each step is the scalar step to the bit: y = (2 x) y + cy, x = (x2 - y2) + cx, the squares,
// the escape test x2 + y2 > limit, in that order and without fused operations. An iteration
// count that reaches maxit ends the orbit before its step, with the last value kept, as
// `while (++iter < maxit)` does. Streams registers run side by side to hide the latencies.
template <class V, int Streams>
inline void lane_loop(const LaneRun& r) {
    using R = typename V::Reg;
    constexpr int W = V::width;
    constexpr int L = W * Streams;
    alignas(32) double x[L], y[L], cx[L], cy[L], it[L];
    int who[L];
    int next = 0, busy = 0;
    // An empty lane sits at 0 + 0i with a count that never reaches maxit: it never ends.
    auto fill = [&](int l) {
        if (next < r.count) {
            x[l] = r.zx[next], y[l] = r.zy[next], cx[l] = r.cx[next], cy[l] = r.cy[next];
            it[l] = r.first_iter;
            who[l] = next++;
            busy++;
        } else {
            x[l] = y[l] = cx[l] = cy[l] = 0;
            it[l] = -1e300;
            who[l] = -1;
        }
    };
    for (int l = 0; l < L; l++) fill(l);
    const R two = V::set(2.0), one = V::set(1.0), limit = V::set(r.limit), maxit = V::set((double)r.maxit);
    R X[Streams], Y[Streams], X2[Streams], Y2[Streams], CX[Streams], CY[Streams], IT[Streams];
    auto load = [&] {
        for (int s = 0; s < Streams; s++) {
            X[s] = V::load(x + s * W), Y[s] = V::load(y + s * W);
            CX[s] = V::load(cx + s * W), CY[s] = V::load(cy + s * W), IT[s] = V::load(it + s * W);
            X2[s] = V::mul(X[s], X[s]), Y2[s] = V::mul(Y[s], Y[s]);
        }
    };
    load();
    while (busy > 0) {
        R NX[Streams], NY[Streams], NX2[Streams], NY2[Streams], LIM[Streams], ESC[Streams];
        int ended = 0;
        for (int s = 0; s < Streams; s++) {
            IT[s] = V::add(IT[s], one);
            LIM[s] = V::ge(IT[s], maxit);
            NY[s] = V::add(V::mul(V::mul(two, X[s]), Y[s]), CY[s]);
            NX[s] = V::add(V::sub(X2[s], Y2[s]), CX[s]);
            NX2[s] = V::mul(NX[s], NX[s]);
            NY2[s] = V::mul(NY[s], NY[s]);
            ESC[s] = V::gt(V::add(NX2[s], NY2[s]), limit);
            ended |= V::mask(V::bit_or(LIM[s], ESC[s])) << (s * W);
        }
        if (ended == 0) {
            for (int s = 0; s < Streams; s++) X[s] = NX[s], Y[s] = NY[s], X2[s] = NX2[s], Y2[s] = NY2[s];
            continue;
        }
        // Some orbit ended: record it, move every lane on, and refill the ended lanes.
        alignas(32) double nx[L], ny[L];
        int at_limit = 0;
        for (int s = 0; s < Streams; s++) {
            V::store(nx + s * W, NX[s]), V::store(ny + s * W, NY[s]);
            V::store(x + s * W, X[s]), V::store(y + s * W, Y[s]);
            V::store(it + s * W, IT[s]);
            at_limit |= V::mask(LIM[s]) << (s * W);
        }
        for (int l = 0; l < L; l++) {
            if (ended & (1 << l)) {
                // An empty lane can end too, when the limit is not positive: it stays empty.
                const int p = who[l];
                if (p >= 0) {
                    r.iters[p] = (int)it[l];
                    r.fx[p] = (at_limit & (1 << l)) ? x[l] : nx[l];
                    r.fy[p] = (at_limit & (1 << l)) ? y[l] : ny[l];
                    busy--;
                }
                fill(l);
            } else {
                x[l] = nx[l], y[l] = ny[l];
            }
        }
        load();
    }
}

}  // namespace

}  // namespace engine
