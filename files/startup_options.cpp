// The start-up pass: every option back to its default, the shared options file, then the
// command-line words in order. Run at program start and again whenever the main loop resets
// all options.
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/debug_values.h"
#include "engine/settings.h"
#include "engine/entry_files.h"
#include "engine/file_names.h"
#include "files/options.h"
#include "threed/view3d.h"
#include "files/png_file.h"

namespace files {

namespace {

constexpr size_t ENTRY_NAME_KEPT = 18;

// The run-wide group goes back to its defaults, except what belongs to the process rather
// than to an option default: whether this is the first start, and the values restored by no
// group (the save name advances past saved files; the processor kind and the temporary
// directory are decided at the first start; the "(file)" values of the options).
void reset_run_group_keeping_file_values() {
    engine::RunOptions kept = std::move(engine::run_opts);
    engine::reset_run_group();
    engine::RunOptions& r = engine::run_opts;
    r.first_start = kept.first_start;
    r.stopped_mark = kept.stopped_mark;
    r.savename = std::move(kept.savename);
    r.processor_kind = kept.processor_kind;
    r.temp_dir = std::move(kept.temp_dir);
    r.maxhistory = kept.maxhistory;
    r.maxlinelength = kept.maxlinelength;
    for (int i = 0; i < 4; ++i) r.comments[i] = std::move(kept.comments[i]);
    r.fastrestore = kept.fastrestore;
    r.bfdigits = kept.bfdigits;
    r.aspectdrift = kept.aspectdrift;
    r.mathtolerance[0] = kept.mathtolerance[0];
    r.mathtolerance[1] = kept.mathtolerance[1];
    r.minstack = kept.minstack;
    r.showdot_size = kept.showdot_size;
    r.showorbit = kept.showorbit;
}

// The temporary directory from the environment: TMP, then TEMP, then TMPDIR, else /tmp.
std::string temporary_directory() {
    for (const char* variable : {"TMP", "TEMP", "TMPDIR"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && is_existing_directory(value)) {
            std::string dir = value;
            add_trailing_slash(dir);
            return dir;
        }
    }
    return "/tmp/";
}

bool has_gif_signature(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return false;
    unsigned char head[8] = {};
    const size_t n = std::fread(head, 1, sizeof head, f);
    std::fclose(f);
    if (has_png_signature(head, n)) return true;  // a PNG is shown as a GIF is
    return n >= 5 && std::memcmp(head, "GIF", 3) == 0 && head[3] >= '8' && head[3] <= '9' &&
           head[4] >= '0' && head[4] <= '9';
}

// A word without "=" may name the start-up image: true when it does (the word is used).
bool take_startup_image(const std::string& word) {
    const std::string path = with_default_extension(word, ".gif");
    if (!has_gif_signature(path)) return false;
    engine::RunOptions& r = engine::run_opts;
    r.filename = word;
    const NameParts parts = split_file_name(word);
    r.browse_name = parts.base + parts.ext;
    r.show_file = false;
    return true;
}

// "@file" reads an option file; "@file/entry" a parameter entry. A word that names an
// existing file is an option file, even with a directory in it; otherwise the part after
// the last "/" is the entry.
void read_at_word(const std::string& word) {
    std::string target = word.substr(1);
    normalise_separators(target);
    struct stat st {};
    const bool is_file = stat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    const size_t slash = target.rfind('/');
    if (is_file || slash == std::string::npos) {
        FILE* f = std::fopen(target.c_str(), "r");
        if (f == nullptr) {
            report_bad_argument(word.c_str());
            return;
        }
        read_option_file(f, MODE_COMMAND_LINE);
        return;
    }
    EntryKindState& par = entry_kinds[ENTRY_PAR];
    const std::string file_part = target.substr(0, slash);
    if (merge_path(par.file_name, file_part, MODE_COMMAND_LINE) < 0)
        report_missing_file(0, "", par.file_name.c_str(), MODE_COMMAND_LINE);
    par.entry_name = target.substr(slash + 1, ENTRY_NAME_KEPT);
    std::string where = par.file_name;
    FILE* f = nullptr;
    if (locate_entry(where, par.entry_name.c_str(), &f, ENTRY_PAR) != 0 || f == nullptr) {
        report_bad_argument(word.c_str());
        return;
    }
    read_option_file(f, MODE_PAR_STARTUP);
}

void reset_entry_files() {
    static const char* const defaults[4] = {"morvalen.par", "morvalen.frm", "morvalen.l", "morvalen.ifs"};
    for (int k = 0; k < 4; ++k) {
        entry_kinds[k].file_name = defaults[k];
        entry_kinds[k].entry_name.clear();
    }
}

}  // namespace

int read_startup_options(int argc, const char* const* argv) {
    reset_run_group_keeping_file_values();
    reset_entry_files();
    engine::reset_fractal_group();
    threed::reset_3d_group();

    engine::RunOptions& r = engine::run_opts;
    if (r.first_start) {
        r.temp_dir = temporary_directory();
        using namespace std::chrono;
        const auto now = system_clock::now().time_since_epoch();
        engine::fractal_opts.rseed = static_cast<int>(duration_cast<seconds>(now).count() & 0x7fffffff);
        for (std::string& slot : r.comments) slot.clear();
    }

    const std::string kptools = find_on_search_path("kptools.ini");
    if (!kptools.empty())
        if (FILE* f = std::fopen(kptools.c_str(), "r")) read_option_file(f, MODE_KPTOOLS);

    std::string word;
    for (int i = 1; i < argc; ++i) {
        if (argv[i] == nullptr || argv[i][0] == '\0') continue;
        word = argv[i];
        if (word[0] == ';') break;  // the rest of the line is a comment
        if (word[0] == '@') {
            read_at_word(word);
            continue;
        }
        if (word.find('=') == std::string::npos && take_startup_image(word)) continue;
        interpret_argument(word.data(), MODE_COMMAND_LINE);
    }

    if (!r.first_start) r.show_file = true;  // after a restart the start-up image was shown
    // The debug value 110 keeps the first-start rules in force.
    if (r.debugflag != engine::DEBUG_STARTUP_EVERYWHERE) r.first_start = false;
    r.keep_colours = r.colour_preloaded && !r.show_file;
    for (EntryKindState& kind : entry_kinds) kind.search_path = kind.file_name;
    return 0;
}

}  // namespace files
