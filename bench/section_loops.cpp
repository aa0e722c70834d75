// section_loops: four loops of the Mandelbrot iteration in turns in one process, chunk by
// chunk, printing each chunk's ns per iteration: the formula's machine code entered once per
// iteration by a jump and left by a jump through r11, the machine code's own loop, a C loop of
// the same arithmetic, and that C loop with independent operations added. A speed that
// changes for one loop and not for the others at the same moments belongs to that loop.
// Usage: section_loops [CHUNKS] [WORD...]   (default 150 chunks; the words are added to the
// morvalen command line that compiles data/morvalen.frm's Mandelbrot formula in floating
// point). Build:
//   g++ -O2 -std=c++20 -I. -o section_loops bench/section_loops.cpp app/null_window.cpp
//     app/progress_line.cpp build/release/libmorvalen_engine.a -lpng -lm -pthread   (one line)
// and run it pinned (taskset -c N) in a folder holding morvalen.frm.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/null_window.h"
#include "control/main_loop.h"
#include "engine/calc.h"
#include "engine/image.h"
#include "engine/palette.h"
#include "formula/compiled_formula.h"
#include "formula/machine.h"

using namespace formula;

namespace {

double now() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

int main(int argc, char** argv) {
    const int chunks = argc > 1 ? std::atoi(argv[1]) : 150;
    app::install_null_window();
    engine::image.keep_display = false;
    engine::image.colours = 256;
    engine::load_default_palette();
    std::vector<const char*> words = {"morvalen", "batch=yes", "maxiter=50", "passes=1", "overwrite=yes",
                                      "savename=section_loops.gif", "type=formula", "formulafile=morvalen.frm",
                                      "formulaname=mandelbrot", "float=yes"};
    for (int i = 2; i < argc; ++i) words.push_back(argv[i]);
    engine::set_command_line((int)words.size(), words.data());
    engine::run_main_loop();
    if (fast_orbit.enter == nullptr || fast_orbit.loop == nullptr) {
        std::fprintf(stderr, "section_loops: the formula has no machine code here\n");
        return 2;
    }
    // A point whose orbit stays bounded: no chunk ends early.
    for (Variable& v : machine.vars)
        if (v.name == "c") *v.d = {-0.1, 0.1};
    const int n = 2000000;
    bool overflow = false;
    volatile double sink = 0;
    std::printf("jump_in own_loop c_loop c_loop_more   (ns per iteration)\n");
    for (int chunk = 0; chunk < chunks; ++chunk) {
        const double t0 = now();
        {
            PackedComplex z = pack({0, 0}), top;
            int ended = 0;
            for (int i = 0; i < n; ++i) {
                // As the engine entered the code before it had a loop of its own.
                z = run_section(fast_orbit.enter, z, top);
                if (_mm_cvtsd_f64(top) == 0) ended++;
            }
            sink = sink + ended + _mm_cvtsd_f64(z);
        }
        const double t1 = now();
        // No periodicity checking (the orbit settles on a fixed point, which it would catch).
        MachineLoopState state = {pack({0, 0}), pack({9, 9}), pack({1e-300, 1e-300}), &overflow, 0, n, n, 1, 0, 1, 4, 0};
        fast_orbit.loop(&state);
        const double t2 = now();
        double zx = 0, zy = 0;
        const double cx = -0.1, cy = 0.1;
        int escaped = 0;
        for (int i = 0; i < n; ++i) {
            const double x2 = zx * zx, y2 = zy * zy;
            if (x2 + y2 > 4) escaped++;
            const double nx = x2 - y2 + cx;
            zy = 2 * zx * zy + cy, zx = nx;
            asm volatile("" : "+x"(zx), "+x"(zy));
        }
        const double t3 = now();
        zx = 0, zy = 0;
        double a = 1, b = 2, c = 3, d = 4, e = 5, f = 6;
        for (int i = 0; i < n; ++i) {
            const double x2 = zx * zx, y2 = zy * zy;
            if (x2 + y2 > 4) escaped++;
            const double nx = x2 - y2 + cx;
            zy = 2 * zx * zy + cy, zx = nx;
            // 36 operations that depend on nothing of the iteration.
            asm volatile("movapd %0,%0\n\tmovapd %1,%1\n\taddsd %2,%2\n\tmovapd %3,%3\n\tmulsd %4,%4\n\tmovapd %5,%5\n\t"
                         "movapd %0,%0\n\tmovapd %1,%1\n\taddsd %2,%2\n\tmovapd %3,%3\n\tmulsd %4,%4\n\tmovapd %5,%5\n\t"
                         "movapd %0,%0\n\tmovapd %1,%1\n\taddsd %2,%2\n\tmovapd %3,%3\n\tmulsd %4,%4\n\tmovapd %5,%5\n\t"
                         "xorpd %0,%0\n\txorpd %1,%1\n\txorpd %2,%2\n\txorpd %3,%3\n\txorpd %4,%4\n\txorpd %5,%5\n\t"
                         "movapd %0,%0\n\tmovapd %1,%1\n\taddsd %2,%2\n\tmovapd %3,%3\n\tmulsd %4,%4\n\tmovapd %5,%5\n\t"
                         "movapd %0,%0\n\tmovapd %1,%1\n\taddsd %2,%2\n\tmovapd %3,%3\n\tmulsd %4,%4\n\tmovapd %5,%5"
                         : "+x"(a), "+x"(b), "+x"(c), "+x"(d), "+x"(e), "+x"(f));
            asm volatile("" : "+x"(zx), "+x"(zy));
        }
        const double t4 = now();
        sink = sink + zx + escaped + a + b + c + d + e + f + state.iter;
        std::printf("%6.2f %6.2f %6.2f %6.2f\n", (t1 - t0) / n * 1e9, (t2 - t1) / n * 1e9, (t3 - t2) / n * 1e9,
                    (t4 - t3) / n * 1e9);
    }
    return 0;
}
