// The shared pieces of the fuzz targets.
#include "fuzz/fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "engine/front_end.h"
#include "tests/support/test_engine.h"

namespace fuzz_support {

namespace {

// Empty until the first reset, then the temporary folder that is also the current directory.
// write_input builds its path from it, so a reset has to come first.
std::string working_folder;

void quiet(const char*) {}
int no_answer(int, const char*) { return -1; }
int no_event() { return -1; }
int nothing_pending() { return 0; }

}  // namespace

void reset(int width, int height) {
    if (working_folder.empty()) {
        // Made once per process: later resets reuse the folder, so files from one run are still
        // there in the next.
        working_folder = test_support::make_temp_dir();
        if (working_folder.empty() || chdir(working_folder.c_str()) != 0) std::abort();
        std::atexit([] { test_support::remove_tree(working_folder); });
    }
    test_support::reset_engine(width, height);
    engine::FrontEnd hooks = test_support::console_front_end();
    // These four replace the console hooks with ones that return at once, so a run prints no
    // diagnostics through them and waits for no input.
    hooks.diagnostic = quiet;
    hooks.message_box = no_answer;
    hooks.wait_one = no_event;
    hooks.pump_one = nothing_pending;
    engine::install_front_end(hooks);
}

std::string write_input(const uint8_t* data, size_t size, const char* name) {
    const std::string path = working_folder + "/" + name;
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    // An empty input still leaves an empty file.
    if (size != 0 && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);
    return path;
}

// Takes the word before the first brace: "x Foo {" gives "Foo". A line break directly before the
// brace leaves no word, which gives "fz".
std::string entry_name(const std::string& text) {
    const size_t brace = text.find('{');
    if (brace == std::string::npos) return "fz";
    size_t end = brace;
    while (end > 0 && (text[end - 1] == ' ' || text[end - 1] == '\t')) end--;
    size_t start = end;
    while (start > 0 && text[start - 1] != '\n' && text[start - 1] != '\r' && text[start - 1] != ' ' &&
           text[start - 1] != '\t')
        start--;
    std::string name = text.substr(start, end - start);
    if (name.empty() || name.size() > 40) return "fz";
    // Without the cast, bytes from 128 up would be negative where char is signed and fail the
    // test.
    for (char c : name)
        if ((unsigned char)c < 33 || c == '/' || c == '"' || c == '\'') return "fz";
    return name;
}

// The save name is relative, so it lands in the folder reset changed into.
std::vector<std::string> small_run_words() {
    return {"video=32x24", "maxiter=256", "passes=1", "overwrite=yes", "savename=out.gif", "sound=off"};
}

void run_main_loop(const std::vector<std::string>& words) {
    std::vector<std::string> all = {"batch=yes"};
    all.insert(all.end(), words.begin(), words.end());
    test_support::run_main_loop_with(all);
}

std::vector<std::string> split_words(const std::string& text, size_t limit) {
    std::vector<std::string> words;
    std::string word;
    for (char c : text) {
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\0') {
            if (!word.empty()) words.push_back(word);
            word.clear();
            // With limit 2, "a b c" stops at the second space and returns "a" and "b".
            if (words.size() >= limit) return words;
        } else {
            word += c;
        }
    }
    // The last word has no separator after it to push it.
    if (!word.empty() && words.size() < limit) words.push_back(word);
    return words;
}

}  // namespace fuzz_support
