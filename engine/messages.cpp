// The message layer. Every stop message is logged to "stopmsg.txt" in batch or debug use;
// in batch mode it ends batch processing and reads as "cancel". Presentation is a hook.
#include "engine/messages.h"

#include <cstdio>

#include "engine/events.h"
#include "engine/settings.h"

namespace engine {

static void log_stop_message(const char* text) {
    static bool created = false;
    const char* how = (created || run_opts.batch >= BATCH_ON) ? "a" : "w";
    if (FILE* f = std::fopen("stopmsg.txt", how)) {
        std::fprintf(f, "%s\n", text);
        std::fclose(f);
        created = true;
    }
}

int stop_message(int flags_, const char* text) {
    if (run_opts.debugflag != 0 || run_opts.batch >= BATCH_ON) log_stop_message(text);
    if (run_opts.batch >= BATCH_ON || run_opts.stopped_mark) {
        run_opts.batch = BATCH_STOPPED;
        run_opts.stopped_mark = true;
        std::fprintf(stderr, "%s\n", text);  // batch runs report on the terminal, never wait
        return -1;
    }
    if (!(flags_ & STOP_NO_BEEP)) beep();
    int answer = window.show_stop_message ? window.show_stop_message(flags_, text) : -1;
    if (answer < 0 && run_opts.debugflag == 324) answer = 0;
    return answer;
}

int temporary_message(const char* text) {
    if (window.show_temporary_message) window.show_temporary_message(text);
    return -1;
}

void clear_temporary_message() {
    if (window.show_temporary_message) window.show_temporary_message("");
}

int busy_indicator(bool on, const char* /*text*/) {
    static int counter = -1;
    if (!on) {
        counter = -1;
        return 0;
    }
    if (counter < 0) counter = 0;
    if (counter >= 100) {
        counter = 0;
        return poll_events(false);
    }
    counter++;
    return 0;
}

}  // namespace engine
