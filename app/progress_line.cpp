// The progress line on the terminal. Only standard error carries it, so that standard output
// keeps the one line that names the saved file.
#include "app/progress_line.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>

#include "engine/loop_state.h"
#include "engine/progress.h"

namespace app {

namespace {

constexpr long REDRAW_MS = 250;

struct ProgressLine {
    bool shown = false;
    bool forced = false;
    int terminal = -1;  // -1 not yet asked, else 0 or 1
    long last_ms = -REDRAW_MS;
    int last_percent = -1;
};
ProgressLine line;

long now_ms() {
    using namespace std::chrono;
    return (long)duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

bool wanted() {
    if (line.terminal < 0) line.terminal = isatty(STDERR_FILENO) ? 1 : 0;
    return line.forced || line.terminal == 1;
}

}  // namespace

void set_progress_line_forced(bool forced) { line.forced = forced; }

void clear_progress_line() {
    if (!line.shown) return;
    std::fputs("\r\033[K", stderr);
    std::fflush(stderr);
    line.shown = false;
    line.last_percent = -1;
}

void update_progress_line() {
    if (!wanted()) return;
    if (!engine::loop.calculating) {
        clear_progress_line();
        return;
    }
    const long now = now_ms();
    if (now - line.last_ms < REDRAW_MS) return;
    line.last_ms = now;
    const int percent = (int)(engine::image_progress() * 100.0);
    if (line.shown && percent == line.last_percent) return;
    std::fprintf(stderr, "\r\033[Kmorvalen: %3d%% of the image done", percent);
    std::fflush(stderr);
    line.shown = true;
    line.last_percent = percent;
}

}  // namespace app
