// Whole parameter entries: the "Save Current Parameters" prompt and its checks, writing an
// entry into a parameter file (replacing one of the same name, keeping every other line),
// and splitting the image into pieces with the scripts that render and join them.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/entry_files.h"
#include "engine/file_names.h"
#include "engine/front_end.h"
#include "engine/geometry.h"
#include "engine/image.h"
#include "engine/messages.h"
#include "engine/releases.h"
#include "engine/safe_write.h"
#include "engine/settings.h"
#include "files/options.h"
#include "files/parameter_writer.h"
#include "files/restore.h"

namespace files {

namespace {

using engine::fractal_opts;
using engine::run_opts;

// The header pads the name to 19 columns, so a whole entry's name of up to 18 characters leaves at
// least one blank before "{". A piece adds "_" and two digits, which can make 21; its brace then
// follows directly, and heads_entry still finds the name because it stops at "{".
constexpr size_t NAME_MAX_LENGTH = 18;
constexpr size_t COMMENT_MAX = 56;
// Well above the 21 characters of the longest name written here, so a header word cut at this
// length cannot be mistaken for one of them.
constexpr size_t HEADER_WORD_MAX = 40;
constexpr int TOTAL_MAX = 65535;

std::string lower(std::string s) {
    // The cast to unsigned char matters: tolower is undefined for negative values, which a plain
    // char above 127 can be.
    for (char& c : s) c = (char)std::tolower((unsigned char)c);
    return s;
}

// A line heads an entry named `name` when it has "{" and its first word is that name.
bool heads_entry(const std::string& line, const std::string& name) {
    if (line.find('{') == std::string::npos) return false;
    size_t i = line.find_first_not_of(" \t");
    if (i == std::string::npos) return false;
    // The word ends at a blank, "(", "{" or the line end, so "Foo(XAXIS) {" and "foo{" both head
    // an entry "foo"; case is ignored on both sides.
    std::string word;
    while (i < line.size() && word.size() < HEADER_WORD_MAX && !std::strchr(" \t({\r\n", line[i])) word += line[i++];
    return lower(word) == lower(name);
}

bool blank_line(const std::string& line) { return line == "\n" || line == "\r\n" || line == "\r"; }

// One line with its end, "" at the end of the file.
std::string read_line(FILE* f) {
    // The "\n" stays in the result, so an empty line in the file comes back as "\n" and only the
    // end of the file gives "". The copying loop in write_parameter_file relies on that to know
    // when to stop. A last line without "\n" is still returned.
    std::string line;
    int c;
    while ((c = std::fgetc(f)) != EOF) {
        line += (char)c;
        if (c == '\n') break;
    }
    return line;
}

// A value quoted for the POSIX shell.
std::string shell_quoted(const std::string& s) {
    // Inside single quotes the shell treats every character literally except the quote itself,
    // which is written by closing, escaping and reopening: it's becomes 'it'\''s'.
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// The header, comments and version line; the text; the piece line; the end.
void write_entry(const EntryRequest& r, const std::string& name, int column, int row) {
    FILE* out = par_writer.out;
    std::string comments[4];
    // Work on copies, since the gaps are filled below and the stored comments must stay as they
    // were entered.
    for (int i = 0; i < 4; ++i) comments[i] = run_opts.entry_comments[i];
    int last = -1;
    for (int i = 0; i < 4; ++i)
        if (!comments[i].empty()) last = i;
    // An empty comment before the last used one becomes ";" so that later ones keep their
    // position. With comments "a", "", "c", "" last is 2 and the second is written as ";", while
    // the fourth gets no line. With none set last stays -1 and nothing is filled.
    for (int i = 0; i < last; ++i)
        if (comments[i].empty()) comments[i].assign(1, ';');
    std::fprintf(out, "%-19s{", name.c_str());
    if (!comments[0].empty()) std::fprintf(out, " ; %s", comments[0].c_str());
    std::fputc('\n', out);
    for (int i = 1; i < 4; ++i)
        if (!comments[i].empty()) std::fprintf(out, "%21s; %s\n", "", comments[i].c_str());
    if (!r.colours_only)
        std::fprintf(out, "%21s; %s Version %d Patchlevel %d\n", "", "", engine::THIS_RELEASE, engine::THIS_PATCH_LEVEL);
    write_parameter_text(r.colour_spec, r.colours_only, r.colour_count);
    // A column of -1 marks a whole entry. A piece also sets its own image size and save name:
    // column 10, row 2 gives savename=frmig_a2.
    if (column >= 0)
        std::fprintf(out, "  video=%s savename=frmig_%c%c\n", r.video_key.c_str(), piece_digit(column), piece_digit(row));
    // The blank line written here is among those write_parameter_file skips after an old entry, so
    // replacing an entry repeatedly does not pile up blank lines.
    std::fprintf(out, "  }\n\n");
}

// The scripts that render the pieces: makemig.sh one after the other, makemig.jobs for GNU
// parallel. Both in the working directory. 0, or -1 after a message. The pieces render with
// aspectdrift=0: a piece's window is never squared to the default shape, so the pieces fall
// on the pixels of the whole image.
int write_piece_scripts(const EntryRequest& r, const std::string& piece_base) {
    // File names are appended without a separator, so the directory must be empty or end with one.
    const std::string dir = run_opts.workdir;
    // The script changes to its own directory before it runs, so a relative parameter file name
    // would be looked up in the wrong place; hence the absolute path.
    const std::string par = std::filesystem::absolute(r.file).lexically_normal().string();
    SafeFile script, jobs;
    // The second file is opened only when the first succeeded; if the second fails, the script
    // already open has to be abandoned.
    if (safe_open(script, dir + "makemig.sh") != 0 || safe_open(jobs, dir + "makemig.jobs") != 0) {
        safe_abandon(script);
        engine::stop_message(0, ("Can't create " + dir + "makemig.sh").c_str());
        return -1;
    }
    std::fprintf(script.stream,
                 "#!/bin/sh\n"
                 "# Renders the %d x %d pieces of %s, then joins them into fractmig.gif.\n"
                 "cd \"$(dirname \"$0\")\" || exit 2\n"
                 "MORVALEN=\"${MORVALEN:-morvalen}\"\n",
                 r.x_multiples, r.y_multiples, shell_quoted(r.name).c_str());
    // Each piece goes into both files. In makemig.sh "|| exit 2" stops at the first failed piece,
    // so the join is not attempted with one missing. The lines of makemig.jobs run independently,
    // so each resolves MORVALEN for itself.
    for (int c = 0; c < r.x_multiples; ++c)
        for (int w = 0; w < r.y_multiples; ++w) {
            std::string piece = piece_base + "_" + piece_digit(c) + piece_digit(w);
            const std::string arg = shell_quoted("@" + par + "/" + piece);
            std::fprintf(script.stream, "\"$MORVALEN\" batch=yes overwrite=yes aspectdrift=0 %s || exit 2\n", arg.c_str());
            std::fprintf(jobs.stream, "\"${MORVALEN:-morvalen}\" batch=yes overwrite=yes aspectdrift=0 %s\n", arg.c_str());
        }
    // Only makemig.sh joins the pieces: parallel jobs have no fixed order, so a join among them
    // could run before the pieces exist.
    std::fprintf(script.stream, "\"$MORVALEN\" makemig=%d/%d\n", r.x_multiples, r.y_multiples);
    // A plain "|" rather than "||", so that both files are committed or cleaned up even when the
    // first commit fails.
    const int rc = safe_commit(jobs) | safe_commit(script);
    if (rc != 0) {
        engine::stop_message(0, ("Can't create " + dir + "makemig.sh").c_str());
        return -1;
    }
    ::chmod((dir + "makemig.sh").c_str(), 0755);
    return 0;
}

// Every piece's entry, with the piece's corners (the image keeps those of the last piece).
void write_pieces(const EntryRequest& r) {
    engine::Geometry& g = engine::geom;
    // Without a separate third corner piece_delx2 and piece_dely2 come out as 0, and the formulas
    // below reduce to an upright grid.
    const bool has_third_corner = g.xx3rd != g.xxmin || g.yy3rd != g.yymin;
    const double pw = r.piece_width, ph = r.piece_height, xm = r.x_multiples, ym = r.y_multiples;
    // Steps between neighbouring pixels of the whole image: N pixels span N - 1 steps. Two pieces
    // of 320 over x from 0 to 639 give a step of 1, so the first covers 0 to 319 and the second
    // 320 to 639, sharing no column. The piece size must be known here, which the callers check
    // before splitting.
    const double piece_delxx = (g.xxmax - g.xx3rd) / (xm * pw - 1);
    const double piece_delyy = (g.yymax - g.yy3rd) / (ym * ph - 1);
    const double piece_delx2 = (g.xx3rd - g.xxmin) / (ym * ph - 1);
    const double piece_dely2 = (g.yy3rd - g.yymin) / (xm * pw - 1);
    // The top left corner is saved, and the steps computed, before the loop because the loop
    // overwrites the global corners they come from.
    const double x0 = g.xxmin, y0 = g.yymax;
    const std::string base = r.name.substr(0, r.name.find_first_of(" \t"));
    par_writer.pieces = true;
    for (int c = 0; c < r.x_multiples; ++c)
        for (int w = 0; w < r.y_multiples; ++w) {
            // Columns count from the left and rows from the top, so row 0 holds yymax. A start is
            // c * pw steps along, an end (c + 1) * pw - 1; the second term of each sum adds the
            // slant of a rotated or skewed image.
            g.xxmin = x0 + piece_delxx * (c * pw) + piece_delx2 * (w * ph);
            g.xxmax = x0 + piece_delxx * ((c + 1) * pw - 1) + piece_delx2 * ((w + 1) * ph - 1);
            g.yymin = y0 - piece_delyy * ((w + 1) * ph - 1) - piece_dely2 * ((c + 1) * pw - 1);
            g.yymax = y0 - piece_delyy * (w * ph) - piece_dely2 * (c * pw);
            if (has_third_corner) {
                g.xx3rd = x0 + piece_delxx * (c * pw) + piece_delx2 * ((w + 1) * ph - 1);
                g.yy3rd = y0 - piece_delyy * ((w + 1) * ph - 1) - piece_dely2 * (c * pw);
            } else {
                // Keep the third corner equal to the lower left one, so the piece stays as upright
                // as the whole image.
                g.xx3rd = g.xxmin, g.yy3rd = g.yymin;
            }
            write_entry(r, base + "_" + piece_digit(c) + piece_digit(w), c, w);
        }
    par_writer.pieces = false;
}

}  // namespace

// One character per index: 0 to 9, then a to z for 10 to 35, which is why 36 pieces per direction
// is the most a name can express.
char piece_digit(int n) { return (char)(n < 10 ? '0' + n : 'a' + n - 10); }

bool piece_size(const std::string& key, int& width, int& height) {
    int w = 0, h = 0;
    // A size beyond the image limits is refused like an unknown key. On false the caller's width
    // and height are left alone.
    if (key.empty() || video_size(lower(key), w, h) != VIDEO_SIZE) return false;
    width = w, height = h;
    return true;
}

std::string video_key_of(int w, int h) {
    static const char* const prefixes[] = {"", "S", "C", "A"};
    // Keys are tried from F1 to F10, then with each prefix in turn, and the first of the right
    // size wins. A size no key has is spelled out, such as 1000x700.
    for (const char* p : prefixes)
        for (int n = 1; n <= 10; ++n) {
            const std::string key = std::string(p) + "F" + std::to_string(n);
            int kw = 0, kh = 0;
            if (piece_size(key, kw, kh) && kw == w && kh == h) return key;
        }
    return std::to_string(w) + "x" + std::to_string(h);
}

std::string current_video_key() { return video_key_of(engine::image.width, engine::image.height); }

// Returns 0 when written, 1 when the user backed out, -1 after a message. The old file is copied
// line by line into a new one that takes its place only at the final commit, so each earlier
// return must close the old file and abandon the new one if they are open.
int write_parameter_file(const EntryRequest& r) {
    const std::string& path = r.file;
    const bool exists = ::access(path.c_str(), F_OK) == 0;
    if (exists && ::access(path.c_str(), R_OK | W_OK) != 0) {
        engine::stop_message(0, ("Can't write " + path).c_str());
        return -1;
    }
    FILE* old = exists ? std::fopen(path.c_str(), "rb") : nullptr;
    if (exists && !old) {
        engine::stop_message(0, ("Can't write " + path).c_str());
        return -1;
    }
    SafeFile out;
    if (safe_open(out, path) != 0) {
        if (old) std::fclose(old);
        engine::stop_message(0, ("Can't create " + out.temporary + (out.temporary.empty() ? path : "")).c_str());
        return -1;
    }
    // The names the new text brings: an old entry of any of them is replaced where it stood
    // (the first one), or the new text goes at the end.
    const bool pieces = r.x_multiples > 1 || r.y_multiples > 1;
    const std::string base = r.name.substr(0, r.name.find_first_of(" \t"));
    // The plain name stays in the list even for a split, so an old whole entry gives way to its
    // pieces. Splitting "foo" 2 by 1 replaces foo, foo_00 and foo_10.
    std::vector<std::string> names{r.name};
    if (pieces)
        for (int c = 0; c < r.x_multiples; ++c)
            for (int w = 0; w < r.y_multiples; ++w) names.push_back(base + "_" + piece_digit(c) + piece_digit(w));
    auto replaces = [&names](const std::string& line) {
        for (const std::string& n : names)
            if (heads_entry(line, n)) return true;
        return false;
    };
    // Without its scripts a split is not written at all: the old file stays as it was.
    bool asked = false, written = false, scripts_failed = false;
    // Scripts come first because their failure cancels the split. written is set even then, so
    // that neither the loop nor the call after it tries again.
    auto write_new = [&] {
        par_writer.out = out.stream;
        if (!pieces) write_entry(r, r.name, -1, -1);
        else if (write_piece_scripts(r, base) == 0) write_pieces(r);
        else scripts_failed = true;
        par_writer.out = nullptr;
        written = true;
    };
    if (old) {
        std::string line = read_line(old);
        while (!line.empty()) {
            // The line is tested afresh on each round, so an entry directly after a replaced one
            // is recognised too.
            if (!replaces(line)) {
                std::fputs(line.c_str(), out.stream);
                line = read_line(old);
                continue;
            }
            if (!asked && r.startup) {
                // makepar runs without anyone to answer: it says so and replaces the entry.
                engine::report_diagnostic(("File already has an entry named " + r.name + "... Replacing ...").c_str());
            } else if (!asked && !run_opts.overwrite) {
                const std::string text =
                    "File already has an entry named " + r.name + "\nContinue to replace it, Cancel to back out";
                if (engine::stop_message(engine::STOP_CANCEL | engine::STOP_COLOUR2, text.c_str()) < 0) {
                    std::fclose(old);
                    safe_abandon(out);
                    return 1;
                }
            }
            // One answer covers all matching entries, so a split that replaces many pieces asks
            // once.
            asked = true;
            // The old entry up to and including its first line with "}", and the blank lines
            // after it.
            while (line.find('}') == std::string::npos && !(line = read_line(old)).empty()) {}
            line = read_line(old);
            while (blank_line(line)) line = read_line(old);
            // The new text goes in at the first match; later matches are just dropped. With foo,
            // bar, foo_00 in the file and foo being split, the result is the new pieces followed
            // by bar.
            if (!written) write_new();
        }
        std::fclose(old);
    }
    if (!written) write_new();
    if (scripts_failed) {
        safe_abandon(out);
        return -1;
    }
    if (safe_commit(out) != 0) {
        engine::stop_message(0, ("Can't create " + path).c_str());
        return -1;
    }
    return 0;
}

namespace {

// The count of colours an entry records: enough for every colour the image uses.
int colours_to_record() {
    const engine::FractalOptions& o = fractal_opts;
    // n is the highest colour number, not a count, until the return adds 1. Only positive inside
    // and outside values, and a negative distest, name a colour. With 16 colours and inside=40, n
    // goes from 15 to 40 and 41 colours are recorded.
    int n = engine::image.colours - 1;
    if (o.inside > 0 && o.inside > n) n = o.inside;
    if (o.outside > 0 && o.outside > n) n = o.outside;
    if (o.distest < 0 && -o.distest > n) n = -o.distest;
    // decomp is a count, hence the - 1 here.
    if (o.decomp[0] > n) n = o.decomp[0] - 1;
    if (o.potential_maxcolour != 0 && n <= o.potential_maxcolour) n = o.potential_maxcolour;
    return std::min(n + 1, 256);
}

std::string base_after_separators(const std::string& name) {
    // With no separator find_last_of gives npos, and npos + 1 wraps to 0, so the whole name is
    // kept. "maps/neon.map" gives "neon.map". The 12 characters plus "@" fit the 13 the prompt
    // keeps of the colour field.
    std::string s = name.substr(name.find_last_of("/\\") + 1);
    s = s.substr(s.find_last_of(':') + 1);
    return s.substr(0, 12);
}

// Positions in the form, counting the '*' text lines as well. They must follow the order of the
// field() calls in make_parameter_entry: inserting or moving a field there means renumbering here.
enum PromptFieldIndex { F_FILE, F_NAME, F_COMMENT1, F_RECORD = 6, F_COUNT = 8, F_LINE = 10, F_XM = 13, F_YM, F_VIDEO };

}  // namespace

// Returns 0 once an entry is written and -1 when the prompt is cancelled. A refused value or a
// failed write shows the prompt again; the form lives outside the loop, so what was typed
// survives.
int make_parameter_entry() {
    EntryRequest r;
    r.colour_count = colours_to_record();
    r.colour_spec = "y";
    if (run_opts.colour_state == 2) r.colour_spec = "@" + base_after_separators(run_opts.colour_file);
    else if (run_opts.colour_state == 0 && !run_opts.map_name.empty())
        r.colour_spec = "@" + base_after_separators(run_opts.map_name);
    for (int i = 0; i < 4; ++i) expand_comment(run_opts.entry_comments[i], run_opts.comments[i]);
    engine::PromptForm form;
    form.heading = "Save Current Parameters";
    auto field = [&form](char kind, const char* prompt, std::string value) {
        engine::PromptField f;
        f.kind = kind, f.prompt = prompt, f.value = std::move(value);
        form.fields.push_back(f);
    };
    const std::string entry_name = entry_kinds[ENTRY_PAR].entry_name;
    field('t', "Parameter file", entry_kinds[ENTRY_PAR].file_name);
    field('t', "Name", entry_name.empty() ? "test" : entry_name);
    field('t', "Main comment", run_opts.entry_comments[0]);
    field('t', "Second comment", run_opts.entry_comments[1]);
    field('t', "Third comment", run_opts.entry_comments[2]);
    field('t', "Fourth comment", run_opts.entry_comments[3]);
    field('t', "Record colors?", r.colour_spec);
    field('*', "    (no | yes | only for full info | @filename to point to a map file)", "");
    field('i', "# of colors", std::to_string(r.colour_count));
    field('*', "    (if recording full color info)", "");
    field('i', "Maximum line length", std::to_string(run_opts.maxlinelength));
    field('*', "", "");
    field('*', "    **** The following is for generating images in pieces ****", "");
    field('i', "X Multiples", "1");
    field('i', "Y Multiples", "1");
    field('t', "Video mode", current_video_key());
    for (;;) {
        if (engine::ask_full_screen_prompt(form) < 0) return -1;
        auto& f = form.fields;
        // Each round starts from a fresh copy of the defaults, so an "only" typed in a refused
        // attempt does not stick to the next one.
        EntryRequest q = r;
        q.colour_spec = f[F_RECORD].value.substr(0, 13);
        if (!q.colour_spec.empty() && q.colour_spec[0] == 'o') q.colours_only = true, q.colour_spec = "y";
        if (q.colour_spec.empty()) q.colour_spec.assign(1, 'y');
        q.file = f[F_FILE].value;
        normalise_separators(q.file);
        // The dot is looked for after the last "/", so "my.dir/fract" still gets ".par".
        if (q.file.find('.', q.file.find_last_of('/') + 1) == std::string::npos) q.file += ".par";
        q.name = f[F_NAME].value.substr(0, NAME_MAX_LENGTH);
        // Comments and the line length below go straight into the run options, so they stay
        // changed even when a later check refuses the form.
        for (int i = 0; i < 4; ++i) run_opts.entry_comments[i] = f[F_COMMENT1 + i].value.substr(0, COMMENT_MAX);
        // Text that is no number reads as 0, which is out of range, so the default count is kept
        // without a message.
        const long count = std::strtol(f[F_COUNT].value.c_str(), nullptr, 10);
        if (count >= 1 && count <= 256) q.colour_count = (int)count;
        const long line = std::strtol(f[F_LINE].value.c_str(), nullptr, 10);
        if (line != run_opts.maxlinelength && line >= 40 && line <= 128) run_opts.maxlinelength = (int)line;
        const long xm = std::strtol(f[F_XM].value.c_str(), nullptr, 10);
        const long ym = std::strtol(f[F_YM].value.c_str(), nullptr, 10);
        q.video_key = f[F_VIDEO].value;
        const bool video_ok = piece_size(q.video_key, q.piece_width, q.piece_height);
        // A single image may have an unknown video mode; size 0 then lets it pass the total check
        // below.
        if (!video_ok) q.piece_width = q.piece_height = 0;
        // Negative multiples count as large (they were unsigned).
        const bool many = xm < 0 || ym < 0 || xm >= 2 || ym >= 2;
        if (!video_ok && many) {
            engine::stop_message(0, "Invalid video mode entry!");
            continue;
        }
        // This range check comes before the products and the narrowing to int, so both work on
        // values from 1 up to the limit.
        if (xm < 1 || xm > PIECE_MAX || ym < 1 || ym > PIECE_MAX) {
            engine::stop_message(0, "X and Y components must be 1 to 36");
            continue;
        }
        // For example, 36 pieces of 1820 make 65520 and pass, while 36 of 1821 make 65556 and are
        // refused.
        if (xm * q.piece_width > TOTAL_MAX || ym * q.piece_height > TOTAL_MAX) {
            engine::stop_message(0, "Total resolution (X or Y) cannot exceed 65535");
            continue;
        }
        q.x_multiples = (int)xm, q.y_multiples = (int)ym;
        if (q.name.empty()) {
            engine::stop_message(0, "Name the entry: a parameter entry needs a name.");
            continue;
        }
        const int written = write_parameter_file(q);
        if (written == 0) return 0;
        // Failed or backed out: back to the prompt with the fields as typed.
    }
}

// The same job without a prompt. startup makes write_parameter_file report and replace an existing
// entry instead of asking. file and entry must not be null, as both are turned into strings.
int write_parameter_set(const char* file, const char* entry, bool colours_only, int x_multiples, int y_multiples) {
    EntryRequest r;
    r.startup = true;
    r.file = file;
    r.name = std::string(entry).substr(0, NAME_MAX_LENGTH);
    r.colours_only = colours_only;
    r.colour_spec.assign(1, (colours_only || restore.file.colours > 0) ? 'y' : 'n');
    // Clamped to 1..256, so a restored image without colour information still gives a valid count.
    r.colour_count = colours_only ? 256 : std::max(1, std::min(256, restore.file.colours));
    for (int i = 0; i < 4; ++i) expand_comment(run_opts.entry_comments[i], run_opts.comments[i]);
    r.x_multiples = x_multiples, r.y_multiples = y_multiples;
    if (x_multiples < 1 || x_multiples > PIECE_MAX || y_multiples < 1 || y_multiples > PIECE_MAX) {
        engine::stop_message(0, "X and Y components must be 1 to 36");
        return -1;
    }
    if (x_multiples > 1 || y_multiples > 1) {
        // The size of the next image ("video"), else that of the start-up image.
        int w = run_opts.pending_width, h = run_opts.pending_height;
        // Width 0 means not set, and height is taken from the same source as width, so the two are
        // not mixed between images.
        if (w == 0 && restore.file.width > 0) w = restore.file.width, h = restore.file.height;
        if (w == 0) w = engine::image.width, h = engine::image.height;
        r.video_key = video_key_of(w, h);
        // The size is read back from the key, so the pieces are computed for exactly the size
        // their video= entry asks for.
        piece_size(r.video_key, r.piece_width, r.piece_height);
        if ((long)x_multiples * r.piece_width > TOTAL_MAX || (long)y_multiples * r.piece_height > TOTAL_MAX) {
            engine::stop_message(0, "Total resolution (X or Y) cannot exceed 65535");
            return -1;
        }
    }
    return write_parameter_file(r) == 0 ? 0 : -1;
}

}  // namespace files
