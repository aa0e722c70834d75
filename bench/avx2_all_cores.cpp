// The all-cores reference for the threaded drawing: the plain every-pixel loop of
// plain_loop.cpp with four pixels per AVX2 register (no FMA, the same escape test, so the same
// counts), its rows dealt out to THREADS threads. Prints the wall time of the loop and the total
// of the iteration counts. Usage:
//   avx2_all_cores THREADS mandel|julia xmin xmax ymin ymax maxiter [cx cy]
#include <immintrin.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>
#include <vector>

namespace {

struct Scene {
    bool julia;
    double xmin, xmax, ymin, ymax, jx, jy;
    int maxit, width = 800, height = 600;
};

// Four pixels of a row from column col: their counts into out[0..3]; the sum of the counts.
__attribute__((target("avx2"))) unsigned long four(const Scene& s, int row, int col, uint16_t* out) {
    const double dx = (s.xmax - s.xmin) / (s.width - 1), dy = (s.ymax - s.ymin) / (s.height - 1);
    const double py = s.ymax - row * dy;
    alignas(32) double px[4];
    for (int i = 0; i < 4; i++) px[i] = s.xmin + (col + i) * dx;
    __m256d x = _mm256_load_pd(px), y = _mm256_set1_pd(py);
    const __m256d cx = s.julia ? _mm256_set1_pd(s.jx) : x, cy = s.julia ? _mm256_set1_pd(s.jy) : y;
    const __m256d limit = _mm256_set1_pd(4.0), two = _mm256_set1_pd(2.0);
    __m256d x2 = _mm256_mul_pd(x, x), y2 = _mm256_mul_pd(y, y);
    __m256i count = _mm256_setzero_si256();
    __m256d live = _mm256_castsi256_pd(_mm256_set1_epi64x(-1));
    int iter = s.julia ? -1 : 0;
    while (++iter < s.maxit) {
        y = _mm256_add_pd(_mm256_mul_pd(_mm256_mul_pd(two, x), y), cy);
        x = _mm256_add_pd(_mm256_sub_pd(x2, y2), cx);
        x2 = _mm256_mul_pd(x, x);
        y2 = _mm256_mul_pd(y, y);
        const __m256d escaped = _mm256_cmp_pd(_mm256_add_pd(x2, y2), limit, _CMP_GT_OQ);
        // A lane counts the iterations before its escape.
        live = _mm256_andnot_pd(escaped, live);
        count = _mm256_sub_epi64(count, _mm256_castpd_si256(live));
        if (_mm256_movemask_pd(live) == 0) break;
    }
    alignas(32) int64_t n[4];
    _mm256_store_si256((__m256i*)n, count);
    unsigned long sum = 0;
    const int first = s.julia ? 0 : 1;  // the scalar loop counts the escaping step too
    for (int i = 0; i < 4; i++) {
        int it = (int)n[i] + first;
        if (it > s.maxit) it = s.maxit;
        out[i] = (uint16_t)(it >= s.maxit ? 1 : it % 255 + 1);
        sum += (unsigned)it;
    }
    return sum;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 8) {
        std::fprintf(stderr, "usage: avx2_all_cores THREADS mandel|julia xmin xmax ymin ymax maxiter [cx cy]\n");
        return 2;
    }
    if (!__builtin_cpu_supports("avx2")) {
        std::fprintf(stderr, "avx2_all_cores: this processor has no AVX2\n");
        return 1;
    }
    int threads = std::atoi(argv[1]);
    if (threads < 1) threads = (int)std::thread::hardware_concurrency();
    Scene s{std::strcmp(argv[2], "julia") == 0, std::atof(argv[3]), std::atof(argv[4]), std::atof(argv[5]),
            std::atof(argv[6]), argc > 8 ? std::atof(argv[8]) : 0, argc > 9 ? std::atof(argv[9]) : 0,
            std::atoi(argv[7])};
    std::vector<uint16_t> cells((size_t)s.width * s.height);
    std::atomic<unsigned long> total{0};
    std::atomic<int> next_row{0};
    const auto started = std::chrono::steady_clock::now();
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; t++)
        pool.emplace_back([&] {
            unsigned long sum = 0;
            for (int row; (row = next_row.fetch_add(1)) < s.height;)
                for (int col = 0; col < s.width; col += 4) sum += four(s, row, col, &cells[(size_t)row * s.width + col]);
            total += sum;
        });
    for (std::thread& t : pool) t.join();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("%.6f %lu\n", seconds, total.load());
    return 0;
}
