// The benchmark timer around calculations, decodes and encodes, with its "bench" log.
#include "engine/timed_run.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "engine/debug_values.h"
#include "engine/image.h"
#include "engine/settings.h"
#include "engine/type_table.h"

namespace engine {

// Times a routine on the steady clock, hands back its result, and appends a line to "bench" when
// timing is on. The duration stays here in hundredths of a second, logged or not.
long calc_time_last = 0;

int timed_run(int kind, int (*routine)()) {
    using namespace std::chrono;
    auto start = steady_clock::now();
    int result = routine();
    long ms = (long)duration_cast<milliseconds>(steady_clock::now() - start).count();
    calc_time_last = ms / 10;

    // Encodes are logged by the debug flag alone; run_opts.timer governs the other kinds.
    bool timing = kind == TIMED_ENCODE ? run_opts.debugflag == DEBUG_TIME_ENCODER : run_opts.timer;
    if (timing) {
        // If the log can't be opened, the entry is dropped and the routine's result still
        // returned.
        if (FILE* f = std::fopen("bench", "a")) {
            std::time_t now = std::time(nullptr);
            char date[32];
            std::strftime(date, sizeof date, "%a %b %d %H:%M:%S %Y", std::localtime(&now));
            const char* what = kind == TIMED_DECODE ? "decode " : kind == TIMED_ENCODE ? "encode " : "";
            std::fprintf(f, "%s%s%s type=%s resolution = %dx%d maxiter=%ld", date, what, date,
                         display_name(current_type), image.width, image.height, (long)fractal_opts.maxit);
            // Zero padding keeps the fraction right: 1057 ms is stored as 105 and prints as 1.05.
            std::fprintf(f, " time= %ld.%02ld secs\n", calc_time_last / 100, calc_time_last % 100);
            std::fclose(f);
        }
    }
    return result;
}

}  // namespace engine
