// The one interface between the engine and a front end. A front end (tellorin's window,
// morvalen's null window, a test) fills a FrontEnd and installs it once at start-up; the
// engine reaches the user only through these entries. Every entry may be left null: the
// engine then does what a program without a window would (noted per entry).
#pragma once

#include <string>
#include <vector>

namespace engine {

// One field of the full-screen prompt form. Kinds by letter: 'i' integer, 'L' long integer,
// 'f' floating value rounded for display, 'd' and 'D' floating values, 's' string of up to 16
// characters, 'l' a choice from `choices` (the value is the chosen index), '*' a comment
// line that cannot be edited, any other letter a free string.
struct PromptField {
    char kind = 's';
    std::string prompt;               // the text on the left
    std::string value;                // the value as text (in and out); 'l': unused
    std::vector<std::string> choices; // 'l' only
    int choice = 0;                   // 'l' only: the chosen index (in and out)
};

struct PromptForm {
    std::string heading;              // may hold several lines
    std::vector<PromptField> fields;
    int function_keys = 0;            // bit n-2 allows Fn (n = 2..10) to end the form
    std::string extra_text;           // source text shown below the fields, "" for none
    bool has_help = false;
};

// A file choice: the dialog's title, the default name, the pattern ("*.gif"), the default
// extension (".gif") and the directory listed first ("" the one the last choice was made in;
// a directory in the default name comes first); for_saving asks for a name that need not exist.
struct FileChoice {
    std::string title;
    std::string default_name;
    std::string pattern;
    std::string extension;
    std::string directory;
    bool for_saving = false;
};

struct FrontEnd {
    // --- events
    // Handle at most one queued event: 0 none queued, 1 one handled, -1 the queue has ended.
    int (*pump_one)();
    // Block until one event has been handled: 1 handled, -1 no event can ever come. Null:
    // nothing can come (waiting ends the run).
    int (*wait_one)();
    // Drop queued key input, so that it cannot answer a message (batch saves, stop messages).
    void (*discard_input)();

    // --- the window
    // The display bitmap changed in the image rectangle [left, right] x [top, bottom]
    // (inclusive pixel coordinates; right < left means the whole image): repaint it.
    void (*repaint)(int left, int top, int right, int bottom);
    // A fresh image of the current size starts (neither resumed nor overlaid): the window
    // prepares for it (colours, size, a black picture) and, with poll, polls the events once.
    // Null: the events are polled once.
    void (*reset_display)(bool poll);
    void (*set_title)(const char* title);
    void (*beep)();

    // --- messages (the results callers act on are the message layer's, engine/messages.h)
    // A stop message as a message box: 0 for OK, -1 for cancel. Null: the text is written
    // as a diagnostic and the answer is -1.
    int (*message_box)(int flags, const char* text);
    // The temporary-message line; "" clears it.
    void (*temporary_message)(const char* text);
    // The busy mark: on with its text and a rotating phase 0..3, or off.
    void (*busy_mark)(bool on, const char* text, int phase);
    // Take the key waiting in the front end's key source, in the key reader's codes
    // (engine/messages.h ReaderKey): its code, or 0 when none is waiting. Keys the window
    // gives commands for are never kept. Null: no key source (0).
    int (*read_key)();
    // The full-screen prompt as a form: -1 (Esc), 13 (Enter) or the function key that ended
    // it (1060..1068 for F2..F10). Null: -1.
    int (*full_screen_prompt)(PromptForm& form);
    // A file choice: 1 with the chosen path in `chosen`, 0 when cancelled. Null: 0.
    int (*choose_file)(const FileChoice& choice, std::string& chosen);

    // --- what leaves the program besides the GIF file
    // Write the displayed image as a bitmap file: 0 written, -1 failed or cancelled (the front
    // end has told the user; no file is left). Null: nothing is written, -1.
    int (*export_bmp)(const char* file_name);
    // Print the displayed image (the print dialog first). Null: nothing is printed.
    void (*print_image)();
    // The main loop's save step has ended (the image saved or not): the front end closes what
    // it opened for the save (the progress box). Null: nothing.
    void (*save_finished)();

    // --- commands
    // The command handler, run by the main loop when a deferred command is pending. Null:
    // the command is dropped.
    void (*handle_command)(int number, int extra);

    // --- diagnostics and the end of the program
    // A line the user must see outside any message (a batch stop message, a report of the
    // end-of-run clean-up). Null: dropped.
    void (*diagnostic)(const char* text);
    // The run cannot go on (the screen stack failed): the front end shows the text and ends
    // the program with the exit code. Null, or returning: the engine calls std::abort.
    void (*fatal)(int exit_code, const char* text);
};
extern FrontEnd front_end;
void install_front_end(const FrontEnd& entries);

// The engine's side of the entries with their defaults for a null entry.
void repaint_image(int left, int top, int right, int bottom);
inline void repaint_whole_image() { repaint_image(0, 0, -1, -1); }
void report_diagnostic(const char* text);
[[noreturn]] void report_fatal(int exit_code, const char* text);
int ask_front_end_key();
int ask_full_screen_prompt(PromptForm& form);
int ask_file_choice(const FileChoice& choice, std::string& chosen);

}  // namespace engine
