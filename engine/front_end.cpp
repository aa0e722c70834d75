// The installed front end and the defaults the engine falls back to for a null entry.
#include "engine/front_end.h"

#include <cstdlib>

namespace engine {

// Zero-initialised, so until a front end is installed the wrappers below take their null defaults.
FrontEnd front_end = {};

// Replaces the whole table: an entry null in the new one loses its earlier handler.
void install_front_end(const FrontEnd& entries) { front_end = entries; }

void repaint_image(int left, int top, int right, int bottom) {
    if (front_end.repaint) front_end.repaint(left, top, right, bottom);
}

void report_diagnostic(const char* text) {
    if (front_end.diagnostic) front_end.diagnostic(text ? text : "");
}

// Aborting even after the entry returns keeps the [[noreturn]] promise.
void report_fatal(int exit_code, const char* text) {
    if (front_end.fatal) front_end.fatal(exit_code, text ? text : "");
    std::abort();
}

int ask_front_end_key() { return front_end.read_key ? front_end.read_key() : 0; }

int ask_full_screen_prompt(PromptForm& form) {
    return front_end.full_screen_prompt ? front_end.full_screen_prompt(form) : -1;
}

int ask_file_choice(const FileChoice& choice, std::string& chosen) {
    // Without an entry this reads as a cancelled choice, and chosen stays untouched.
    return front_end.choose_file ? front_end.choose_file(choice, chosen) : 0;
}

}  // namespace engine
