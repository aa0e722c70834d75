// The plain every-pixel loops the drawing modes are measured against: z -> z^2 + c for every
// pixel of an 800 x 600 window, with the escape test and iteration limit morvalen uses, the
// counts stored in a colour-index buffer; it prints the sum of the iteration counts, and the
// loop's own time on standard error ("loop time: N us"). The
// scalar loop is the default; "--avx2" runs the pixels on AVX2 lanes (below). Usage:
//   plain_loop [--avx2] mandel|julia xmin xmax ymin ymax maxiter [cx cy]
#include <immintrin.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

const int width = 800, height = 600;
#ifndef AVX2_STREAMS
#define AVX2_STREAMS 3
#endif

struct Window {
    bool julia;
    double xmin, ymax, dx, dy, jx, jy;
    int maxit;
};

unsigned long scalar_loop(const Window& w, std::vector<uint16_t>& cells) {
    unsigned long sum = 0;
    for (int row = 0; row < height; row++) {
        for (int col = 0; col < width; col++) {
            const double px = w.xmin + col * w.dx, py = w.ymax - row * w.dy;
            const double cx = w.julia ? w.jx : px, cy = w.julia ? w.jy : py;
            double x = px, y = py, x2 = x * x, y2 = y * y;
            int iter = w.julia ? -1 : 0;
            while (++iter < w.maxit) {
                y = 2.0 * x * y + cy;
                x = x2 - y2 + cx;
                x2 = x * x;
                y2 = y * y;
                if (x2 + y2 > 4) break;
            }
            cells[(size_t)row * width + col] = (uint16_t)(iter >= w.maxit ? 1 : iter % 255 + 1);
            sum += (unsigned)iter;
        }
    }
    return sum;
}

// The same counts on AVX2 without FMA (so they are the scalar loop's): the pixels in row
// order go through Streams x 4 lanes, and a lane whose orbit ends takes the next pixel, so no
// lane waits for the slowest of a group. Streams registers side by side hide the latencies.
template <int Streams>
__attribute__((target("avx2"))) unsigned long avx2_loop(const Window& w, std::vector<uint16_t>& cells) {
    constexpr int L = 4 * Streams;
    const int total = width * height;
    unsigned long sum = 0;
    alignas(32) double x[L], y[L], cx[L], cy[L], it[L], nx[L], ny[L];
    int who[L];
    int next = 0, busy = 0;
    auto fill = [&](int l) {
        if (next < total) {
            const int row = next / width, col = next % width;
            x[l] = w.xmin + col * w.dx, y[l] = w.ymax - row * w.dy;
            cx[l] = w.julia ? w.jx : x[l], cy[l] = w.julia ? w.jy : y[l];
            it[l] = w.julia ? -1 : 0;
            who[l] = next++;
            busy++;
        } else {
            x[l] = y[l] = cx[l] = cy[l] = 0;
            it[l] = -1e300;  // never ends
            who[l] = -1;
        }
    };
    auto finish = [&](int l, int iter) {
        cells[(size_t)who[l]] = (uint16_t)(iter >= w.maxit ? 1 : iter % 255 + 1);
        sum += (unsigned)iter;
        busy--;
    };
    for (int l = 0; l < L; l++) fill(l);
    const __m256d two = _mm256_set1_pd(2.0), four = _mm256_set1_pd(4.0), one = _mm256_set1_pd(1.0);
    const __m256d maxit = _mm256_set1_pd((double)w.maxit);
    __m256d X[Streams], Y[Streams], X2[Streams], Y2[Streams], CX[Streams], CY[Streams], IT[Streams];
    bool reload = true;  // (a lambda would not be built for AVX2)
    while (busy > 0) {
        if (reload) {
            for (int s = 0; s < Streams; s++) {
                X[s] = _mm256_load_pd(x + 4 * s), Y[s] = _mm256_load_pd(y + 4 * s);
                CX[s] = _mm256_load_pd(cx + 4 * s), CY[s] = _mm256_load_pd(cy + 4 * s);
                IT[s] = _mm256_load_pd(it + 4 * s);
                X2[s] = _mm256_mul_pd(X[s], X[s]), Y2[s] = _mm256_mul_pd(Y[s], Y[s]);
            }
            reload = false;
        }
        __m256d NX[Streams], NY[Streams], LIM[Streams], ESC[Streams];
        int ended = 0;
        for (int s = 0; s < Streams; s++) {
            IT[s] = _mm256_add_pd(IT[s], one);
            LIM[s] = _mm256_cmp_pd(IT[s], maxit, _CMP_GE_OQ);
            NY[s] = _mm256_add_pd(_mm256_mul_pd(_mm256_mul_pd(two, X[s]), Y[s]), CY[s]);
            NX[s] = _mm256_add_pd(_mm256_sub_pd(X2[s], Y2[s]), CX[s]);
            X2[s] = _mm256_mul_pd(NX[s], NX[s]);
            Y2[s] = _mm256_mul_pd(NY[s], NY[s]);
            ESC[s] = _mm256_cmp_pd(_mm256_add_pd(X2[s], Y2[s]), four, _CMP_GT_OQ);
            ended |= _mm256_movemask_pd(_mm256_or_pd(LIM[s], ESC[s])) << (4 * s);
            X[s] = NX[s], Y[s] = NY[s];
        }
        if (ended == 0) continue;
        for (int s = 0; s < Streams; s++) {
            _mm256_store_pd(nx + 4 * s, X[s]), _mm256_store_pd(ny + 4 * s, Y[s]);
            _mm256_store_pd(it + 4 * s, IT[s]);
        }
        for (int l = 0; l < L; l++) {
            x[l] = nx[l], y[l] = ny[l];
            if (ended & (1 << l)) {
                finish(l, (int)it[l]);
                fill(l);
            }
        }
        reload = true;
    }
    return sum;
}

}  // namespace

int main(int argc, char** argv) {
    const bool avx2 = argc > 1 && std::strcmp(argv[1], "--avx2") == 0;
    if (avx2) argc--, argv++;
    if (argc < 7) {
        std::fprintf(stderr, "usage: plain_loop [--avx2] mandel|julia xmin xmax ymin ymax maxiter [cx cy]\n");
        return 2;
    }
    if (avx2 && !__builtin_cpu_supports("avx2")) {
        std::fprintf(stderr, "plain_loop: this processor has no AVX2\n");
        return 2;
    }
    Window w;
    w.julia = std::strcmp(argv[1], "julia") == 0;
    w.xmin = std::atof(argv[2]);
    const double xmax = std::atof(argv[3]), ymin = std::atof(argv[4]);
    w.ymax = std::atof(argv[5]);
    w.maxit = std::atoi(argv[6]);
    w.jx = argc > 7 ? std::atof(argv[7]) : 0, w.jy = argc > 8 ? std::atof(argv[8]) : 0;
    w.dx = (xmax - w.xmin) / (width - 1), w.dy = (w.ymax - ymin) / (height - 1);
    std::vector<uint16_t> cells((size_t)width * height);
    const auto start = std::chrono::steady_clock::now();
    const unsigned long sum = avx2 ? avx2_loop<AVX2_STREAMS>(w, cells) : scalar_loop(w, cells);
    const auto us = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    std::printf("%lu\n", sum);
    std::fprintf(stderr, "loop time: %ld us\n", (long)us.count());
    return 0;
}
