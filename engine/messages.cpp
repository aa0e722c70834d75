// The message layer. Every stop message is logged to "stopmsg.txt" in batch or debug use;
// in batch mode it ends batch processing and reads as "cancel". Presentation is the front
// end's; the screen stack keeps what a message or prompt covers (the status-line text).
#include "engine/messages.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "engine/debug_values.h"
#include "engine/events.h"
#include "engine/settings.h"

namespace engine {

bool screen_simulate_no_memory = false;

namespace {

constexpr int STATUS_TEXT_SIZE = 128;

// What a saved screen holds: the status-line text that was showing.
struct SavedScreen {
    char status[STATUS_TEXT_SIZE];
};

struct MessageState {
    bool log_created = false;          // "stopmsg.txt" written by this run
    char status[STATUS_TEXT_SIZE] = {};  // temporary message or busy text now shown
    SavedScreen* stack[SCREEN_STACK_DEPTH] = {};
    int depth = 0;
    int busy_counter = -1;             // -1: indicator off
    int busy_mark = 0;                 // rotating mark, four states
};
MessageState messages;

void show_status(const char* text) {
    std::snprintf(messages.status, sizeof messages.status, "%s", text);
    if (front_end.temporary_message) front_end.temporary_message(messages.status);
}

void log_stop_message(const char* text) {
    const char* how = (messages.log_created || run_opts.batch >= BATCH_ON) ? "a" : "w";
    if (FILE* f = std::fopen("stopmsg.txt", how)) {
        std::fprintf(f, "%s\n", text);
        std::fclose(f);
        messages.log_created = true;
    }
}

// Shown without touching the screen stack (it is the stack that failed), then the end.
[[noreturn]] void fatal_screen_error(const char* text) {
    if (run_opts.debugflag != 0 || run_opts.batch >= BATCH_ON) log_stop_message(text);
    if (front_end.message_box && run_opts.batch < BATCH_ON)
        front_end.message_box(0, text);
    else
        report_diagnostic(text);
    report_fatal(1, text);
}

// Queued key input must not answer the message. Only the front end can drop it: the
// deferred commands are the user's and stay pending, and nothing here waits for an event
// (an event source that has ended would read as a request to quit).
void drain_pending_input() {
    if (front_end.discard_input) front_end.discard_input();
}

}  // namespace

void reset_stop_message_log() { messages.log_created = false; }

int stop_message(int flags_, const char* text) {
    if (text == nullptr) text = "";
    if (run_opts.debugflag != 0 || run_opts.batch >= BATCH_ON) log_stop_message(text);
    if (run_opts.batch >= BATCH_ON || run_opts.stopped_mark) {
        run_opts.batch = BATCH_STOPPED;
        run_opts.stopped_mark = true;
        report_diagnostic(text);  // batch runs report on the terminal, never wait
        return -1;
    }
    const bool own_screen = !(flags_ & STOP_LOWER_HALF);
    if (own_screen) save_screen();
    if (!(flags_ & STOP_NO_BEEP)) beep();
    drain_pending_input();
    int answer = -1;
    if (front_end.message_box)
        answer = front_end.message_box(flags_, text) < 0 ? -1 : 0;
    else
        report_diagnostic(text);  // no message box: the text must not be lost
    if (answer < 0 && run_opts.debugflag == DEBUG_UNANSWERED_IS_OK) answer = 0;
    if (own_screen) restore_screen();
    return answer;
}

int temporary_message(const char* text) {
    show_status(text ? text : "");
    return -1;
}

void clear_temporary_message() {
    if (messages.status[0] != '\0') show_status("");
}

int busy_indicator(bool on, const char* text) {
    auto& m = messages;
    if (!on) {
        if (m.busy_counter >= 0) {
            m.busy_counter = -1;
            if (front_end.busy_mark) front_end.busy_mark(false, "", 0);
            restore_screen();
        }
        return 0;
    }
    if (m.busy_counter < 0) {
        save_screen();
        m.busy_counter = 0;
        char shown[STATUS_TEXT_SIZE];
        std::snprintf(shown, sizeof shown, "%s    ", text ? text : "");
        show_status(shown);
        if (front_end.busy_mark) front_end.busy_mark(true, text ? text : "", m.busy_mark);
    }
    if (m.busy_counter >= 100) {
        m.busy_counter = 0;
        m.busy_mark = (m.busy_mark + 1) % 4;
        if (front_end.busy_mark) front_end.busy_mark(true, text ? text : "", m.busy_mark);
        return poll_events(false);
    }
    m.busy_counter++;
    return 0;
}

int read_key() {
    const int key = ask_front_end_key();
    return key != 0 ? key : READER_ESCAPE;
}

void save_screen() {
    auto& m = messages;
    if (m.depth >= SCREEN_STACK_DEPTH) fatal_screen_error("stackscreen overflow");
    SavedScreen* saved = screen_simulate_no_memory ? nullptr : new (std::nothrow) SavedScreen;
    if (saved == nullptr) fatal_screen_error("insufficient memory, aborting");
    std::memcpy(saved->status, m.status, sizeof m.status);
    m.stack[m.depth++] = saved;
}

void restore_screen() {
    auto& m = messages;
    if (m.depth == 0) return;  // unbalanced restore: nothing to put back
    SavedScreen* saved = m.stack[--m.depth];
    m.stack[m.depth] = nullptr;
    if (std::strcmp(saved->status, m.status) != 0) show_status(saved->status);
    delete saved;
}

int screen_stack_depth() { return messages.depth; }

}  // namespace engine
