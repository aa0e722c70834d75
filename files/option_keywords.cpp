// The option keywords: one handler per keyword, grouped as the vocabulary is, and the keyword
// table the interpreter searches.
//
// Sections: Shared value shapes; Arbitrary-precision hand-offs; Start-up only; Files, names
// and saving; Fractal type, region and parameters; Iteration, colouring and drawing;
// Display, orbits and diagnostics; 3D, stereo and ray trace; Accepted without effect;
// the video-mode keys; the keyword table.
#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "engine/big_corners.h"
#include "engine/bailout.h"
#include "engine/colouring.h"
#include "engine/debug_values.h"
#include "engine/events.h"
#include "engine/front_end.h"
#include "engine/geometry.h"
#include "engine/image.h"
#include "engine/loop_state.h"
#include "engine/messages.h"
#include "engine/palette.h"
#include "engine/perturbation.h"
#include "engine/settings.h"
#include "engine/type_index.h"
#include "engine/type_table.h"
#include "engine/worker_pool.h"
#include "engine/centre_mag.h"
#include "engine/entry_files.h"
#include "engine/file_names.h"
#include "files/palette_files.h"
#include "files/restore.h"
#include "files/options.h"
#include "files/parameter_writer.h"
#include "fractals/function_table.h"
#include "fractals/ifs.h"
#include "threed/starfield.h"
#include "threed/stereogram.h"
#include "threed/view3d.h"

namespace files {

namespace {

using engine::fractal_opts;
using engine::geom;
using engine::run_opts;
using threed::view3d;

constexpr size_t MAX_PATH_VALUE = 4095;  // file names are not held to short-name limits
// The limit is used in two ways: copy_name refuses a longer entry name, while opt_makepar cuts its
// entry name to this length and goes on.
constexpr size_t MAX_ENTRY_NAME = 18;
// A longer comment is cut to this many characters, not refused.
constexpr size_t COMMENT_LENGTH = 56;
// The parameter loops also use this as the number of big-number slots that follow
// engine::BIG_PARAM1, so the two counts must stay equal.
constexpr int MAX_PARAMS = 10;
constexpr int RELEASE_OF_BARE_RESET = 1730;  // "reset" without a release number
constexpr int DOUBLE_DIGITS = 16;            // digits a double holds
// Zero means "understood, nothing further to do". The file reader ORs the handlers' results
// together, so returning it leaves the collected flags unchanged.
constexpr int RESULT_NONE = 0;
constexpr int RESULT_3D_SWITCHED_ON = RESULT_3D | RESULT_3D_ON;

// ---- Shared value shapes -------------------------------------------------------------------

// 1 for a value beginning with "y", 0 for "n", -1 otherwise.
int yes_no(const Argument& a) { return a.parts.yes_no[0]; }

// The answer is checked before the target is written, so a refused value leaves the setting as it
// was. The cast lets the same helper serve bool and integer settings, which receive 0 or 1.
template <typename T>
int set_yes_no(const Argument& a, T& target, int flags) {
    const int yn = yes_no(a);
    if (yn < 0) return RESULT_BAD;
    target = static_cast<T>(yn);
    return flags;
}

// A yes/no value that is checked and then has no effect.
int check_yes_no(const Argument& a, int flags) { return yes_no(a) < 0 ? RESULT_BAD : flags; }

// The first part as an integer within lo..hi (a non-integer reads as NOT_AN_INT).
bool int_in_range(const Argument& a, int lo, int hi) {
    // Both ends belong to the range, so a handler that names 0 and 100 accepts 0 and 100
    // themselves.
    return a.parts.first_int >= lo && a.parts.first_int <= hi;
}

// Check first, store second: a value outside lo..hi returns RESULT_BAD with the target untouched.
// The cast means that lo and hi must lie within what the target's type can hold.
template <typename T>
int set_int_in_range(const Argument& a, int lo, int hi, T& target, int flags) {
    if (!int_in_range(a, lo, hi)) return RESULT_BAD;
    target = static_cast<T>(a.parts.first_int);
    return flags;
}

// The first part as a number within lo..hi.
bool number_in_range(const Argument& a, double lo, double hi) {
    // Both ends are accepted. A NaN fails both comparisons and so counts as out of range, which
    // keeps it away from the integer casts the callers make afterwards.
    return a.parts.floats[0] >= lo && a.parts.floats[0] <= hi;
}

// A number kept as an integer: truncated, and held to the integer range.
int to_int(double x) {
    // NaN is the one value that differs from itself. It becomes 0 here because converting it to an
    // integer has no defined result.
    if (!(x == x)) return 0;
    // Clamping comes before the cast because casting a double beyond the integer range is
    // undefined. So 2.9 gives 2, -2.9 gives -2 and 1e12 gives INT_MAX.
    return static_cast<int>(std::clamp(x, double(INT_MIN), double(INT_MAX)));
}

// An empty value has no parts, so 0 == 0 and it passes. Handlers that need at least one number
// must test total_parts as well.
bool all_parts_numeric(const Argument& a) { return a.parts.float_parts == a.parts.total_parts; }
// As with all_parts_numeric, a value without parts passes. Callers such as opt_decomp and
// opt_distest therefore ask for total_parts of at least 1 first.
bool all_parts_ints(const Argument& a) { return a.parts.int_parts == a.parts.total_parts; }
bool exactly_ints(const Argument& a, int n) { return a.parts.total_parts == n && all_parts_ints(a); }

// Exactly n integer parts into target.
int set_ints(const Argument& a, int n, int* target, int flags) {
    // The count and the type of the parts are settled before the first write, so the target is
    // never left half changed. The caller must pass an array with room for n integers.
    if (!exactly_ints(a, n)) return RESULT_BAD;
    for (int i = 0; i < n; ++i) target[i] = a.parts.ints[i];
    return flags;
}

// The raw value split at "/" (an empty part stays empty).
std::vector<std::string> raw_parts(const std::string& value) {
    // Example: "a//b/" gives "a", "" and "b". The empty middle part keeps its place, so that later
    // parts stay at their positions, while the slash at the very end adds no part. A lone "/"
    // gives one empty part.
    std::vector<std::string> parts;
    if (value.empty()) return parts;
    size_t start = 0;
    for (;;) {
        // When no slash is left, end is npos and the rest of the string becomes the last part.
        const size_t end = value.find('/', start);
        parts.push_back(value.substr(start, end == std::string::npos ? std::string::npos : end - start));
        // The second test stops at a final slash. Without it the loop would go round once more and
        // add an empty part after it.
        if (end == std::string::npos || end + 1 == value.size()) break;
        start = end + 1;
    }
    return parts;
}

// A file or directory name merged into a current path. A directory that does not exist is
// reported and the path kept; the argument still counts as understood. The merge result
// (-1, 0 file, 1 directory) is handed back through `merged`.
int merge_value(const Argument& a, std::string& target, int flags, int* merged = nullptr) {
    // An overlong value returns before `merged` is written, so callers that look at the merge
    // result start it at -1.
    if (a.value.size() > MAX_PATH_VALUE) return RESULT_BAD;
    const int r = merge_path(target, a.value, a.mode);
    if (r < 0) report_missing_file(0, a.keyword.c_str(), a.value.c_str(), a.mode);
    // The -1 of a missing directory is handed back too. Callers must look at it, since the
    // returned flags are the same for a file, a directory and a failed merge.
    if (merged) *merged = r;
    return flags;
}

// A name copied as given, at most `limit` characters.
int copy_name(const Argument& a, std::string& target, size_t limit, int flags) {
    // A name over the limit is refused whole, not cut, so the old name stays. An empty value is
    // accepted and clears the name.
    if (a.value.size() > limit) return RESULT_BAD;
    target = a.value;
    return flags;
}

// A directory copied as given: it must exist; it keeps a trailing "/".
int copy_directory(const Argument& a, std::string& target) {
    // The work is done on a copy, so a directory that is refused leaves the current one in place.
    std::string dir = a.value;
    // Separators are made uniform before the directory is looked up and before the closing slash
    // is added, so that the check and the stored text agree on the form of the path.
    normalise_separators(dir);
    if (dir.size() > MAX_PATH_VALUE || !is_existing_directory(dir)) return RESULT_BAD;
    add_trailing_slash(dir);
    target = dir;
    return RESULT_NONE;
}

// Values set only at the first start or by a parameter set loaded later, so that a restart
// that replays the command line does not undo what the run changed since.
bool first_start_or_loaded_set(const Argument& a) { return run_opts.first_start || a.mode == MODE_PAR; }

// ---- Arbitrary-precision hand-offs ---------------------------------------------------------
// Corners with more digits than a double holds are read again as big numbers; the double
// corners then become the nearest doubles of the big ones. A failure (-1) rejects the value.

// Precision for `digits` (the type parameters carried over as big floats when it was off).
int start_big_numbers(int digits) {
    // This must be read before the precision is set: afterwards it could no longer tell whether
    // big numbers had been in use before the call.
    const bool was_on = engine::big_on();
    if (engine::set_precision_digits(digits) != 0) return -1;
    // The doubles are copied only when big numbers were off. When they were on, opt_params may
    // have read the big parameters from their text with more digits than a double holds, and
    // copying the doubles over them would lose those digits.
    if (!was_on)
        for (int i = 0; i < MAX_PARAMS; ++i) engine::double_to_bf_decimal(engine::saved_bf(engine::BIG_PARAM1 + i), fractal_opts.params[i]);
    return 0;
}

// Reads the corner texts into the saved big-number slots. The value must have 4 or 6 parts, which
// opt_corners has checked; more than six would run past `order`. On -1 some slots may already hold
// new values, and the caller then goes back to doubles.
int read_corner_texts(const Argument& a) {
    const int n = a.parts.total_parts;
    // Position in the value to slot: xmin, xmax, ymin, ymax, then the third corner. This is the
    // same order in which opt_corners reads the double values.
    static const int order[6] = {engine::BIG_XXMIN, engine::BIG_XXMAX, engine::BIG_YYMIN, engine::BIG_YYMAX,
                                 engine::BIG_XX3RD, engine::BIG_YY3RD};
    for (int i = 0; i < n; ++i)
        if (engine::text_to_bf(engine::saved_bf(order[i]), a.parts.texts[i].c_str()) != 0) return -1;
    // With four parts the third corner is set to (xmin, ymin), which describes an upright,
    // unskewed window. It has to be written here, or the slots would keep the third corner of an
    // earlier window.
    if (n == 4) {
        engine::bf_copy(engine::saved_bf(engine::BIG_XX3RD), engine::saved_bf(engine::BIG_XXMIN));
        engine::bf_copy(engine::saved_bf(engine::BIG_YY3RD), engine::saved_bf(engine::BIG_YYMIN));
    }
    return 0;
}

// Reads the corners in up to two passes: first with the digits estimated from the length of the
// texts, then, if the window so described needs more, again with that many. Returns -1 when the
// precision cannot be set or a text cannot be read.
int read_corners_as_big_numbers(const Argument& a, int digits) {
    if (start_big_numbers(digits) != 0 || read_corner_texts(a) != 0) return -1;
    // More digits when the window needs them: read again at that precision.
    const int needed = engine::big_corner_digits(2047, 2047);
    // Example: with digits 20 and needed 26 the precision is raised to 26 and the texts are read
    // again, because the first reading kept only 20 digits. If raising the precision fails, the ||
    // stops before the second reading.
    if (needed > digits && (engine::set_precision_digits(needed) != 0 || read_corner_texts(a) != 0)) return -1;
    // This comes last so that the doubles are taken from the final reading and not from the
    // shorter first one.
    engine::big_corners_to_doubles();
    return 0;
}

// Works out the big-number corners from a centre and magnification. The centre comes from the
// first two texts, so the value must have at least two parts; opt_center_mag lets through no fewer
// than three. The magnification arrives already parsed because it needs range, not digits.
int read_centre_as_big_numbers(const Argument& a, int digits, long double magnification) {
    if (start_big_numbers(digits) != 0) return -1;
    // The two centre numbers live on the big-number stack. From this mark on, success and failure
    // both run through stack_release below; an early return placed between them would leave the
    // stack raised.
    const int mark = engine::stack_mark();
    engine::bf_t cx = engine::alloc_bf(), cy = engine::alloc_bf();
    // Stays -1 unless both centre texts are read, so one exit serves both outcomes.
    int result = -1;
    if (engine::text_to_bf(cx, a.parts.texts[0].c_str()) == 0 && engine::text_to_bf(cy, a.parts.texts[1].c_str()) == 0) {
        const int n = a.parts.total_parts;
        CentreMag cm;
        cm.magnification = magnification;
        // A missing factor and a factor of 0 both become 1, meaning no stretch. opt_center_mag
        // applies the same rule to its double version, and the two must stay alike so that both
        // describe one window.
        cm.xmag_factor = (n > 3 && a.parts.floats[3] != 0) ? a.parts.floats[3] : 1;
        cm.rotation = n > 4 ? a.parts.floats[4] : 0;
        cm.skew = n > 5 ? a.parts.floats[5] : 0;
        files::centre_to_corners_big(cx, cy, cm);
        result = 0;
    }
    engine::stack_release(mark);
    return result;
}

// ---- Start-up only -------------------------------------------------------------------------

int opt_batch(Argument& a) {
    // "yes" and "no" map to engine constants rather than to 1 and 0, which is why set_yes_no is
    // not used here.
    const int yn = yes_no(a);
    if (yn < 0) return RESULT_BAD;
    run_opts.batch = yn ? engine::BATCH_ON : engine::BATCH_OFF;
    return RESULT_STARTUP;
}

int opt_maxhistory(Argument& a) { return set_int_in_range(a, 0, INT_MAX, run_opts.maxhistory, RESULT_STARTUP); }

int opt_fpu(Argument& a) {
    // The value is compared as text, so "387" is accepted and other spellings of the number, such
    // as "0387", are refused.
    if (a.value != "387") return RESULT_BAD;
    run_opts.processor_kind = -1;
    return RESULT_NONE;
}

int opt_exitnoask(Argument& a) { return set_yes_no(a, run_opts.exitnoask, RESULT_STARTUP); }

// Write a parameter set named file[/entry] for the start-up image or the "map" palette, or
// file/entry/XM/YM: the image in XM x YM pieces with the scripts that render and join them;
// the run then ends.
int opt_makepar(Argument& a) {
    // An empty value or a closing slash is refused before splitting, because raw_parts drops a
    // final slash: "sets/" would otherwise look like a file named "sets".
    if (a.value.empty() || a.value.back() == '/' || a.value.back() == '\\') return RESULT_BAD;
    std::vector<std::string> parts = raw_parts(a.value);
    // XM/YM at the end: two whole numbers after an entry name.
    int multiples[2] = {1, 1};
    // Accepts a text that strtol reads to its end. The result is held to -1..1000, so a very long
    // number still fits an int and the product of the two counts below, at most 1000 * 1000,
    // cannot overflow.
    auto whole_number = [](const std::string& t, int& out) {
        char* end = nullptr;
        const long m = std::strtol(t.c_str(), &end, 10);
        if (t.empty() || *end != '\0') return false;
        out = (int)std::max(-1L, std::min(m, 1000L));
        return true;
    };
    // Example: "sets/fern/3/2" has four parts and ends in two whole numbers, so the image is split
    // 3 by 2 and "sets" and "fern" remain. "sets/fern/3" has three parts, so its 3 is taken as a
    // name and not as a count.
    if (parts.size() >= 4 && whole_number(parts[parts.size() - 2], multiples[0]) &&
        whole_number(parts.back(), multiples[1])) {
        parts.resize(parts.size() - 2);
        // Catches "sets//3/2", where the entry name between the slashes is empty.
        if (parts.back().empty()) return RESULT_BAD;
    } else {
        // Both counts are set back because whole_number may have stored the first before the
        // second turned out not to be a number.
        multiples[0] = multiples[1] = 1;
    }
    // The file may lie in directories: the last part is the entry name unless what comes
    // before it is a directory (then the whole value is the file).
    std::string before;
    // Joins the parts except the last with "/" between them: "sets/new/fern" gives "sets/new" here
    // and leaves "fern" as the last part.
    for (size_t i = 0; i + 1 < parts.size(); ++i) before += parts[i] + (i + 2 < parts.size() ? "/" : "");
    // Whether the last part is an entry depends on the disk. For "sets/new/fern", if "sets/new" is
    // an existing directory then the file is "sets/new/fern" and no entry is named; otherwise the
    // file is "sets/new" and the entry is "fern".
    const bool last_is_entry = parts.size() >= 2 && !before.empty() && !is_existing_directory(before);
    if (!last_is_entry && multiples[0] * multiples[1] != 1) return RESULT_BAD;  // pieces need a name
    if (last_is_entry && parts.back().empty()) return RESULT_BAD;
    // When the last part belongs to the file, the slash between it and its directory is put back.
    // For a value such as "/fern" the part before the slash is empty, and this slash keeps the
    // path absolute. A single part has nothing before it and gets no slash.
    std::string file = last_is_entry || parts.size() == 1 ? before : before + "/";
    if (!last_is_entry) file += parts.back();
    if (file.empty() || file.back() == '/') return RESULT_BAD;
    normalise_separators(file);
    // The extension is added after the file and the entry have been told apart, so "sets/fern"
    // becomes file "sets.par" with entry "fern".
    if (split_file_name(file).ext.empty()) file += ".par";
    // From here on parts holds the finished file name and, if one was given, the entry name; the
    // tests of its size below depend on this.
    parts = last_is_entry ? std::vector<std::string>{file, parts.back()} : std::vector<std::string>{file};
    // A filename of "./" counts as no image.
    const std::string image = run_opts.filename == "./" ? "" : run_opts.filename;
    const std::string image_base = split_file_name(image).base;
    const std::string map_base = split_file_name(run_opts.map_name).base;
    std::string entry;
    // The entry name is the one given, else the base name of the image, else that of the palette
    // map. With none of the three there is nothing to name the entry after and the argument is
    // refused.
    if (parts.size() >= 2) entry = parts[1].substr(0, MAX_ENTRY_NAME);
    else if (!image_base.empty()) entry = image_base;
    else if (!map_base.empty()) entry = map_base;
    else return RESULT_BAD;

    // Stays false when an image is named, and also when neither an image nor a map is named but
    // the entry is. The set is limited to colours when a map is the sole source.
    bool colours_only = false;
    // The image's stored settings are applied before the set is written. Its name goes in through
    // restore.image_file first, since apply_information takes no argument.
    if (!image_base.empty()) {
        restore.image_file = image;
        if (apply_information() != 0) {
            // An image whose information cannot be read ends the run here and no set is written.
            // RESULT_NONE is returned because the argument itself was well formed.
            engine::end_of_run();
            engine::flags.quit_requested = 1;
            return RESULT_NONE;
        }
    } else if (!map_base.empty()) {
        colours_only = true;
    }
    // A failed write shows in the exit code and not in the handler's result, so the argument is
    // not reported as a bad one.
    if (write_parameter_set(file.c_str(), entry.c_str(), colours_only, multiples[0], multiples[1]) != 0)
        engine::loop.exit_code = 2;
    engine::flags.quit_requested = 1;  // the argument is the whole run
    return RESULT_NONE;
}

// ---- Files, names and saving ---------------------------------------------------------------

int opt_filename(Argument& a) {
    // Three outcomes: a short dot form sets the search pattern, a name in a later parameter set
    // may be passed over, and otherwise the name is merged into the current path.
    const std::string& v = a.value;
    // The dot form is a dot and up to three more characters with no separator: ".gif" becomes the
    // pattern "*.gif". Something like "../" holds a separator and is treated as a path.
    if (!v.empty() && v[0] == '.' && v.size() <= 4 && v != "./" && v != ".\\" &&
        v.find_first_of("/\\") == std::string::npos) {
        run_opts.image_pattern = "*" + v;  // the dot form names the image extension
        return RESULT_NONE;
    }
    if (v.size() > MAX_PATH_VALUE) return RESULT_BAD;
    // A parameter set loaded later names an image only as the base of a 3D transform.
    if (a.mode == MODE_PAR && fractal_opts.display3d == 0) return RESULT_STARTUP;
    // Starts at -1 so that a merge that finds no directory takes neither branch below.
    int merged = -1;
    merge_value(a, run_opts.filename, RESULT_STARTUP, &merged);
    // A file clears show_file; a directory leaves it alone and sets browse_name from the merged
    // path instead. The returned flags are the same in both cases.
    if (merged == 0) {
        run_opts.show_file = false;
    } else if (merged == 1) {
        const NameParts parts = split_file_name(run_opts.filename);
        run_opts.browse_name = parts.base + parts.ext;
    }
    return RESULT_STARTUP;
}

int opt_map(Argument& a) {
    // Stays -1 if merge_value refuses the value before merging.
    int merged = -1;
    if (merge_value(a, run_opts.map_name, RESULT_NONE, &merged) == RESULT_BAD) return RESULT_BAD;
    // This test also covers -1: a missing directory has already been reported by merge_value, and
    // there is no palette to load from it.
    if (merged != 0) return RESULT_NONE;  // a directory is only remembered
    // A palette that does not load has said so itself; the argument still counts.
    if (load_map_option(run_opts.map_name) == 0) {
        run_opts.colour_preloaded = true;
        run_opts.map_loaded = true;
        // The copy is taken after the load has succeeded, so the saved palette matches the one
        // just read. With a failed load neither the saved palette nor the colour settings below
        // are changed.
        std::memcpy(engine::palette.saved, engine::palette.dac, sizeof engine::palette.saved);
        engine::loop.palette_with_params = true;
        // The file name and the colour state are set together, so that they describe the palette
        // now in use.
        run_opts.colour_file = run_opts.map_name;
        run_opts.colour_state = 2;
        // Marked only while 3D is switched on, so a "3d" option has to come before "map" for this
        // to take effect.
        if (fractal_opts.display3d != 0) run_opts.map_palette_set = true;
    }
    return RESULT_NONE;
}

int opt_colors(Argument& a) { return decode_colors_value(a.value.c_str()) == 0 ? RESULT_NONE : RESULT_BAD; }

int opt_recordcolors(Argument& a) {
    // The first letter decides, so "y" and "yes" are the same. The letter itself is stored as the
    // setting.
    const char c = a.parts.first_char[0];
    if (c != 'a' && c != 'c' && c != 'y') return RESULT_BAD;
    run_opts.recordcolors = c;
    return RESULT_NONE;
}

int opt_threads(Argument& a) { return set_int_in_range(a, 0, engine::MAX_THREADS, run_opts.threads, RESULT_NONE); }

int opt_maxlinelength(Argument& a) { return set_int_in_range(a, 40, 128, run_opts.maxlinelength, RESULT_NONE); }

int opt_comment(Argument& a) {
    // An empty part keeps the comment in its place: "//third" splits into "", "" and "third", so
    // only the third comment changes. Parts after the fourth are dropped.
    const std::vector<std::string> parts = raw_parts(a.value);
    for (size_t i = 0; i < parts.size() && i < 4; ++i)
        if (!parts[i].empty()) run_opts.comments[i] = parts[i].substr(0, COMMENT_LENGTH);
    return RESULT_NONE;
}

int opt_savename(Argument& a) {
    // The length is checked before the replay test, so an overlong name is refused even where a
    // good one would be passed over.
    if (a.value.size() > MAX_PATH_VALUE) return RESULT_BAD;
    // Returning RESULT_NONE lets a replayed command line go on to its next argument instead of
    // stopping at this one.
    if (!first_start_or_loaded_set(a)) return RESULT_NONE;
    // A name in a folder that does not exist is kept as given: the save then says why it
    // cannot create the file, rather than the image going silently to another name.
    if (merge_path(run_opts.savename, a.value, a.mode) < 0) {
        run_opts.savename = a.value;
        normalise_separators(run_opts.savename);
    }
    return RESULT_NONE;
}

int opt_savetime(Argument& a) {
    run_opts.savetime = a.parts.first_int;
    return RESULT_NONE;
}

int opt_overwrite(Argument& a) { return set_yes_no(a, run_opts.overwrite, RESULT_NONE); }

int opt_warn(Argument& a) {
    // The reverse of "overwrite", kept in the same setting: warn=yes stores false and warn=no
    // stores true. If a set gives both keywords, the later one wins.
    const int yn = yes_no(a);
    if (yn < 0) return RESULT_BAD;
    run_opts.overwrite = yn == 0;
    return RESULT_NONE;
}

int opt_gif87a(Argument& a) { return set_yes_no(a, run_opts.gif87a, RESULT_NONE); }
int opt_dither(Argument& a) { return set_yes_no(a, run_opts.dither, RESULT_NONE); }
int opt_fastrestore(Argument& a) { return set_yes_no(a, run_opts.fastrestore, RESULT_NONE); }

// The name goes into the table row of its entry kind, which the lookup of such entries shares. A
// missing directory is reported by merge_value but still returns RESULT_FRACTAL.
int opt_parmfile(Argument& a) { return merge_value(a, entry_kinds[ENTRY_PAR].file_name, RESULT_FRACTAL); }
int opt_formulafile(Argument& a) { return merge_value(a, entry_kinds[ENTRY_FORMULA].file_name, RESULT_FRACTAL); }
int opt_lfile(Argument& a) { return merge_value(a, entry_kinds[ENTRY_LSYSTEM].file_name, RESULT_FRACTAL); }
// Naming another IFS file or entry drops the loaded definition: the next image loads the new one.
int opt_ifsfile(Argument& a) {
    fractals::discard_ifs();
    return merge_value(a, entry_kinds[ENTRY_IFS].file_name, RESULT_FRACTAL);
}

int opt_formulaname(Argument& a) {
    // The name is stored without looking for it in the formula file, so "formulafile" and
    // "formulaname" may come in either order.
    return copy_name(a, entry_kinds[ENTRY_FORMULA].entry_name, MAX_ENTRY_NAME, RESULT_FRACTAL);
}
int opt_lname(Argument& a) { return copy_name(a, entry_kinds[ENTRY_LSYSTEM].entry_name, MAX_ENTRY_NAME, RESULT_FRACTAL); }
int opt_ifs(Argument& a) {
    fractals::discard_ifs();
    return copy_name(a, entry_kinds[ENTRY_IFS].entry_name, MAX_ENTRY_NAME, RESULT_FRACTAL);
}

// This and the two other directory options refuse a directory that does not exist, unlike
// merge_value, which reports it and lets the argument count.
int opt_orgfrmdir(Argument& a) { return copy_directory(a, run_opts.orgfrmdir); }
int opt_curdir(Argument& a) { return set_yes_no(a, run_opts.curdir, RESULT_NONE); }
int opt_tempdir(Argument& a) { return copy_directory(a, run_opts.temp_dir); }
int opt_workdir(Argument& a) { return copy_directory(a, run_opts.workdir); }

int opt_reset(Argument& a) {
    // The value is checked before anything is reset, so a refused one leaves the current settings
    // alone.
    if (!int_in_range(a, 0, INT_MAX)) return RESULT_BAD;
    engine::reset_fractal_group();
    threed::reset_3d_group();
    // The release is stored after the two resets, so they cannot replace it.
    const int n = a.parts.first_int;
    // A release of 0 is turned into 1730 as well, so "reset=0" and a reset without a number end
    // the same way. The RESULT_FRACTAL flag below makes read_option_file call adjust_for_release
    // once the whole file has been read, not in the middle of it.
    fractal_opts.release = n == 0 ? RELEASE_OF_BARE_RESET : n;
    return RESULT_RESET | RESULT_FRACTAL;
}

// Stores the number as given, including 0, without the replacement that opt_reset makes. The flag
// is RESULT_3D and not RESULT_FRACTAL, the one read_option_file tests before adjust_for_release.
int opt_release(Argument& a) { return set_int_in_range(a, 0, INT_MAX, fractal_opts.release, RESULT_3D); }

// Join x by y saved pieces into one image; the argument is the whole run.
int opt_makemig(Argument& a) {
    // Two parts are needed because both counts are read next; parts after the second are not
    // looked at.
    if (a.parts.total_parts < 2) return RESULT_BAD;
    const int x = a.parts.ints[0], y = a.parts.ints[1];
    if (x < 1 || x > PIECE_MAX || y < 1 || y > PIECE_MAX) return RESULT_BAD;
    // The result of the join becomes the exit code of the run, so a script can tell whether the
    // pieces were put together.
    engine::loop.exit_code = make_multi_image_gif(x, y);
    engine::flags.quit_requested = 1;
    return RESULT_NONE;
}

// Orbit-saving bits only add up: "no" cannot clear them.
int opt_orbitsave(Argument& a) {
    // "yes" adds 1 and "sound" adds 2, so giving both in turn leaves 3. "no" is accepted and
    // changes nothing.
    const char c = a.parts.first_char[0];
    if (c == 's') fractal_opts.orbitsave |= 2;
    else if (c == 'y') fractal_opts.orbitsave |= 1;
    else if (c != 'n') return RESULT_BAD;
    return RESULT_FRACTAL;
}

// ---- Fractal type, region and parameters ---------------------------------------------------

int opt_type(Argument& a) {
    // The name is worked on as a copy: one "*" at its end is dropped and "ifs3d" is read as "ifs"
    // before the lookup. A star at the front is refused below, even though the table may hold such
    // names.
    std::string name = a.value;
    if (!name.empty() && name.back() == '*') name.pop_back();
    if (name == "ifs3d") name = "ifs";
    // Hidden twins are reached through "float", never by name.
    if (name.empty() || name[0] == '*') return RESULT_BAD;
    const int type = engine::type_by_name(name.c_str());
    if (type < 0) return RESULT_BAD;

    // Nothing has been changed up to this point, so an unknown type name leaves the current type
    // and its window as they were.
    engine::set_current_type(type);
    // The bifurcation types come with the function their map is drawn with.
    if (!fractal_opts.functions_given) set_old_bifurcation_functions();
    const engine::TypeRecord& r = engine::type_table[type];
    // read_option_file clears the corners, params and functions marks at the start of a parameter
    // entry, and the matching options set them. That is why "type" may stand before or after them
    // in a set: it fills in defaults where nothing was given yet, and later options simply replace
    // those defaults.
    if (!fractal_opts.corners_given) {
        // The third corner takes xmin here and ymin below, so the default window is upright and
        // unskewed.
        geom.xxmin = geom.xx3rd = engine::corner_default(r.xmin_default);
        geom.xxmax = engine::corner_default(r.xmax_default);
        geom.yymin = geom.yy3rd = engine::corner_default(r.ymin_default);
        geom.yymax = engine::corner_default(r.ymax_default);
    }
    // Fills the ten parameters with the defaults of the new type, so that none is left over from
    // the type before.
    if (!fractal_opts.params_given)
        for (int i = 0; i < MAX_PARAMS; ++i) fractal_opts.params[i] = engine::param_default(type, i);
    return RESULT_FRACTAL;
}

int opt_params(Argument& a) {
    // An empty value has no parts and passes the check; it sets the ten parameters to 0. More than
    // ten parts are refused, which also keeps the loops below within the array.
    const int n = a.parts.total_parts;
    if (!all_parts_numeric(a) || n > MAX_PARAMS) return RESULT_BAD;
    // Marks the parameters as chosen, so a "type" that follows in the same set does not put its
    // defaults over them.
    fractal_opts.params_given = true;
    // Parameters left out at the end become 0 and do not keep their old value: "1/2" gives 1, 2
    // and eight zeros.
    for (int i = 0; i < MAX_PARAMS; ++i) fractal_opts.params[i] = i < n ? a.parts.floats[i] : 0;
    // With arbitrary precision on, the big-number forms of the parameters are read here too.
    if (engine::big_on())
        for (int i = 0; i < MAX_PARAMS; ++i) {
            engine::bf_t p = engine::saved_bf(engine::BIG_PARAM1 + i);
            // The test of i comes first so that no text is read beyond the parts given. A
            // parameter that was left out, or whose text cannot be read as a big number, takes its
            // big form from the double stored above.
            if (i >= n || engine::text_to_bf(p, a.parts.texts[i].c_str()) != 0) engine::double_to_bf_decimal(p, fractal_opts.params[i]);
        }
    if (engine::big_on()) engine::big_corners_to_doubles();  // the doubles now match the big forms
    return RESULT_FRACTAL;
}

// Both window options ask this after checking the shape of the value and before changing a
// setting, so a malformed value is still refused for this type and a good one is accepted without
// effect.
bool cellular() { return engine::current_type == engine::T_CELLULAR; }

// Digits the corner options ask for, or 0 when doubles do.
int big_digits_wanted(int digits) {
    // This debug value is tested first and returns 0 however many digits are asked for, so the
    // callers stay with doubles.
    if (run_opts.debugflag == engine::DEBUG_NO_BIG) return 0;
    // With DOUBLE_DIGITS at 16, a wish for 16 digits gives 0 and one for 17 gives 17. The forcing
    // debug value passes the digits through even when doubles would do.
    return (digits > DOUBLE_DIGITS || run_opts.debugflag == engine::DEBUG_FORCE_BIG) ? digits : 0;
}

int opt_corners(Argument& a) {
    // Six parts name a third corner, which allows a rotated or skewed window; four describe an
    // upright one; none only changes the form in which the window is expressed.
    const int n = a.parts.total_parts;
    if (!all_parts_numeric(a) || (n != 0 && n != 4 && n != 6)) return RESULT_BAD;
    if (cellular()) return RESULT_FRACTAL;  // its window is fixed
    // Cleared before the empty value returns, since that change is the whole effect of "corners"
    // without numbers.
    fractal_opts.use_center_mag = false;
    if (n == 0) return RESULT_NONE;  // only the form is switched
    // Keeps a later "type" in the same set from replacing this window with its default one.
    fractal_opts.corners_given = true;

    // The length of the longest text stands in for its number of digits. It also counts the sign
    // and the point, so the estimate errs towards more precision. A longest text of 15 characters
    // asks for 16 digits and stays with doubles; one of 16 asks for 17 and goes to big numbers.
    size_t longest = 0;
    for (int i = 0; i < n; ++i) longest = std::max(longest, a.parts.texts[i].size());
    if (int digits = big_digits_wanted(static_cast<int>(longest) + 1)) {
        // The failed reading may have switched big numbers on and filled some of the slots, so
        // they are left again before the value is rejected.
        if (read_corners_as_big_numbers(a, digits) < 0) {
            engine::corners_to_double();
            return RESULT_BAD;
        }
        return RESULT_FRACTAL;
    }
    // Corners a double holds end arbitrary precision (the image set-up turns it on again
    // when the window needs it).
    if (engine::big_on()) engine::corners_to_double();

    const double* v = a.parts.floats;
    // The order is xmin, xmax, ymin, ymax, not corner by corner.
    geom.xxmin = v[0], geom.xxmax = v[1], geom.yymin = v[2], geom.yymax = v[3];
    // Without a third corner in the value it is (xmin, ymin), as in read_corner_texts.
    geom.xx3rd = n == 6 ? v[4] : v[0];
    geom.yy3rd = n == 6 ? v[5] : v[2];
    return RESULT_FRACTAL;
}

// The magnification at extended precision, read again from its text.
long double magnification_of(const Argument& a) {
    // The value must have at least three parts, which opt_center_mag has made sure of. The text is
    // read again because floats[2] has been rounded to a double.
    const std::string& text = a.parts.texts[2];
    char* end = nullptr;
    const long double m = std::strtold(text.c_str(), &end);
    // The marker of a long digit string has no readable text; its value stands.
    return end == text.c_str() ? static_cast<long double>(a.parts.floats[2]) : m;
}

int opt_center_mag(Argument& a) {
    // The centre and the magnification belong together, so one or two parts are refused. From
    // three parts on, the stretch factor, rotation and skew are optional.
    const int n = a.parts.total_parts;
    if (!all_parts_numeric(a) || n == 1 || n == 2) return RESULT_BAD;
    if (cellular()) return RESULT_FRACTAL;  // its window is fixed
    if (n == 0) {
        fractal_opts.use_center_mag = true;  // only the form is switched
        return RESULT_NONE;
    }
    const long double mag = magnification_of(a);
    // Zero is tested in both forms, because a tiny magnification may be nonzero as a long double
    // and still be zero as a double. These tests also keep zero and infinity away from the
    // logarithm below.
    if (a.parts.floats[2] == 0 || mag == 0 || std::fabs(mag) > DBL_MAX) return RESULT_BAD;

    // The digits needed grow with the power of ten of the magnification, plus 4 spare. 1e12 gives
    // 12 + 4 = 16 and stays with doubles; 1e13 gives 17 and is read as big numbers. The sign does
    // not matter.
    const int exponent = static_cast<int>(std::floor(std::log10(std::fabs(mag))));
    const int digits = big_digits_wanted(exponent + 4);
    if (digits) {
        // As in opt_corners, a failed reading goes back to doubles before the value is rejected.
        if (read_centre_as_big_numbers(a, digits, mag) < 0) {
            engine::corners_to_double();
            return RESULT_BAD;
        }
    } else if (engine::big_on()) {
        // A window that doubles can hold ends the use of big numbers left on by an earlier, deeper
        // one.
        engine::corners_to_double();
    }

    // The double corners are worked out on both routes, with the same fallbacks for missing parts
    // as in read_centre_as_big_numbers.
    CentreMag cm;
    cm.x = a.parts.floats[0];
    cm.y = a.parts.floats[1];
    cm.magnification = mag;
    cm.xmag_factor = (n > 3 && a.parts.floats[3] != 0) ? a.parts.floats[3] : 1;
    cm.rotation = n > 4 ? a.parts.floats[4] : 0;
    cm.skew = n > 5 ? a.parts.floats[5] : 0;
    centre_to_corners(cm);
    // This must follow centre_to_corners: that call works from the rounded centre, and the doubles
    // derived from the big corners have to be the ones that stay.
    if (digits) engine::big_corners_to_doubles();
    // Both marks are set after the last point where the value can be refused, so a bad value does
    // not change the form of the window.
    fractal_opts.use_center_mag = true;
    fractal_opts.corners_given = true;
    return RESULT_FRACTAL;
}

int opt_viewwindows(Argument& a) {
    // The five parts are reduction, aspect, crop, width and height. As crop is a word, at most
    // four parts are whole numbers, and at most two more numbers may have a fraction: the
    // reduction and the aspect.
    const ParsedValue& p = a.parts;
    if (p.total_parts > 5 || p.int_parts > 4 || p.float_parts - p.int_parts > 2) return RESULT_BAD;
    // The defaults are set before the parts are read, so a part that is left out, or too small to
    // use, falls back to its default and not to the value of an earlier view window. Example:
    // "2/0/no" gives reduction 2, aspect 0.75 and no cropping.
    fractal_opts.view_window = true;
    fractal_opts.view_reduction = 4.2;
    fractal_opts.view_aspect = 0.75;  // the screen's aspect
    fractal_opts.view_crop = true;
    fractal_opts.view_xdots = fractal_opts.view_ydots = 0;
    const int n = p.total_parts;
    if (n > 0 && p.floats[0] > 0.001) fractal_opts.view_reduction = p.floats[0];
    if (n > 1 && p.floats[1] > 0.001) fractal_opts.view_aspect = p.floats[1];
    // Anything that does not begin with "n" leaves cropping on.
    if (n > 2 && p.first_char[2] == 'n') fractal_opts.view_crop = false;
    // Zero for the width or the height means that no explicit size was given.
    if (n > 3 && p.ints[3] > 0) fractal_opts.view_xdots = p.ints[3];
    if (n > 4 && p.ints[4] > 0) fractal_opts.view_ydots = p.ints[4];
    return RESULT_FRACTAL;
}

int opt_aspectdrift(Argument& a) {
    // Exactly one number is accepted; a drift below 0 is refused.
    if (a.parts.total_parts != 1 || a.parts.float_parts != 1 || a.parts.floats[0] < 0) return RESULT_BAD;
    run_opts.aspectdrift = a.parts.floats[0];
    return RESULT_FRACTAL;
}

int opt_invert(Argument& a) {
    const int n = a.parts.total_parts;
    // Two parts are refused because a centre needs both of its coordinates.
    if ((n != 1 && n != 3) || !all_parts_numeric(a)) return RESULT_BAD;
    // A radius of 0 turns inversion off; a radius alone inverts about the window's centre.
    fractal_opts.inversion[0] = a.parts.floats[0];
    // The marker tells later steps to find the centre themselves. An explicit centre of 0/0 is
    // stored as zeros and so stays distinct from it.
    fractal_opts.inversion[1] = n == 3 ? a.parts.floats[1] : engine::AUTO_INVERSION;
    fractal_opts.inversion[2] = n == 3 ? a.parts.floats[2] : engine::AUTO_INVERSION;
    return RESULT_FRACTAL;
}

int opt_initorbit(Argument& a) {
    // Mode 2 starts the orbit from the pixel, and mode 1 from the fixed point stored with it. The
    // "pixel" form leaves the stored point as it was.
    if (a.value == "pixel") {
        fractal_opts.initorbit_mode = 2;
    } else {
        if (a.parts.total_parts != 2 || !all_parts_numeric(a)) return RESULT_BAD;
        fractal_opts.initorbit_mode = 1;
        fractal_opts.initorbit[0] = a.parts.floats[0];
        fractal_opts.initorbit[1] = a.parts.floats[1];
    }
    return RESULT_FRACTAL;
}

int opt_orbitname(Argument& a) {
    const int type = engine::type_by_name(a.value.c_str());
    // The test for a negative type stands first so that the type table is not indexed with it.
    if (type < 0 || a.value.empty() || a.value[0] == '*' || !(engine::type_table[type].flags & engine::JULIBROT_OK)) return RESULT_BAD;
    fractal_opts.julibrot_formula_type = type;
    return RESULT_FRACTAL;
}

int opt_3dmode(Argument& a) {
    // The position in this list is the value stored, 0 for "monocular" up to 3 for "red-blue", so
    // the order of the names must not change.
    static const char* const modes[] = {"monocular", "lefteye", "righteye", "red-blue"};
    for (int i = 0; i < static_cast<int>(std::size(modes)); ++i)
        if (a.value == modes[i]) {
            fractal_opts.julibrot_3d_mode = i;
            return RESULT_FRACTAL;
        }
    return RESULT_BAD;
}

int opt_julibrot3d(Argument& a) {
    if (!all_parts_numeric(a)) return RESULT_BAD;
    const ParsedValue& p = a.parts;
    const int n = p.total_parts;
    // The parts are taken from the front, and a setting whose part is left out at the end keeps
    // its present value. The pixel count is kept as an integer: 128.7 becomes 128.
    if (n > 0) fractal_opts.julibrot_zdots = to_int(p.floats[0]);
    if (n > 1) fractal_opts.julibrot_origin = p.floats[1];
    if (n > 2) fractal_opts.julibrot_depth = p.floats[2];
    if (n > 3) fractal_opts.julibrot_height = p.floats[3];
    if (n > 4) fractal_opts.julibrot_width = p.floats[4];
    if (n > 5) fractal_opts.julibrot_dist = p.floats[5];
    return RESULT_FRACTAL;
}

int opt_julibroteyes(Argument& a) {
    if (a.parts.total_parts != 1 || a.parts.float_parts != 1) return RESULT_BAD;
    fractal_opts.julibrot_eyes = a.parts.floats[0];
    return RESULT_FRACTAL;
}

int opt_julibrotfromto(Argument& a) {
    if (a.parts.total_parts != 4 || !all_parts_numeric(a)) return RESULT_BAD;
    // The order is kept as typed: the two ends for the first coordinate, then the two for the
    // second.
    for (int i = 0; i < 4; ++i) fractal_opts.julibrot_from_to[i] = a.parts.floats[i];
    return RESULT_FRACTAL;
}

int opt_miim(Argument& a) {
    const ParsedValue& p = a.parts;
    if (p.total_parts > 6 || p.total_parts < 2) return RESULT_BAD;
    // b breadth first, d depth first, w random walk, r random run.
    const char* method = std::strchr("bdwr", p.first_char[0] ? p.first_char[0] : '?');
    // strchr would find the terminating zero of the list if it were asked for '\0', so an empty
    // part is replaced by '?', which is not in the list, and is refused. The method letter above
    // is treated in the same way.
    const char* side = std::strchr("lr", p.first_char[1] ? p.first_char[1] : '?');
    if (method == nullptr || side == nullptr) return RESULT_BAD;
    fractal_opts.miim_method = static_cast<int>(method - "bdwr");
    fractal_opts.miim_side = static_cast<int>(side - "lr");
    // With just the two letters the parameters stay as they are. Once one number follows, the
    // first four are set and those left out become 0: "b/l/0.5" gives 0.5, 0, 0, 0.
    if (p.total_parts > 2)
        for (int i = 0; i < 4; ++i) fractal_opts.params[i] = i + 2 < p.total_parts ? p.floats[i + 2] : 0;
    return RESULT_FRACTAL;
}

int opt_bfdigits(Argument& a) { return set_int_in_range(a, 0, 2000, run_opts.bfdigits, RESULT_FRACTAL); }

// How a window beyond doubles is drawn: every pixel in big numbers, or by perturbation.
int opt_deepzoom(Argument& a) {
    // The whole word has to match; a shortened form is refused.
    if (a.value == "arbitrary") fractal_opts.deepzoom = engine::DEEPZOOM_ARBITRARY;
    else if (a.value == "perturbation") fractal_opts.deepzoom = engine::DEEPZOOM_PERTURBATION;
    else return RESULT_BAD;
    return RESULT_FRACTAL;
}

int opt_float(Argument& a) { return set_yes_no(a, fractal_opts.float_flag, RESULT_STARTUP); }
int opt_ismand(Argument& a) { return set_yes_no(a, fractal_opts.ismand, RESULT_FRACTAL); }

int opt_symmetry(Argument& a) {
    // The code, not the position in the list, is what gets stored, so "none" can stand last and
    // still store 0.
    static const struct { const char* name; int code; } symmetries[] = {
        {"xaxis", 1}, {"yaxis", 2}, {"xyaxis", 3}, {"origin", 4}, {"pi", 5}, {"none", 0}};
    for (const auto& s : symmetries)
        if (a.value == s.name) {
            fractal_opts.forced_symmetry = s.code;
            return RESULT_FRACTAL;
        }
    return RESULT_BAD;
}

int opt_rseed(Argument& a) {
    fractal_opts.rseed = a.parts.first_int;
    // Recorded beside the seed because the seed's own value cannot show whether it was chosen; 0
    // is as good a seed as another number.
    fractal_opts.rseed_given = true;
    return RESULT_FRACTAL;
}

// The four user functions by name; an unknown name leaves its function as it was.
int opt_function(Argument& a) {
    // The position decides which of the four functions is meant, and names after the fourth are
    // ignored.
    const std::vector<std::string> parts = raw_parts(a.value);
    for (size_t i = 0; i < parts.size() && i < 4; ++i)
        fractals::select_function(static_cast<int>(i), parts[i].c_str());
    // Stops a later "type" in the same set from calling set_old_bifurcation_functions and so
    // replacing the functions chosen here.
    fractal_opts.functions_given = true;
    return RESULT_FRACTAL;
}

// ---- Iteration, colouring and drawing ------------------------------------------------------

int opt_maxiter(Argument& a) {
    // The count is kept as a 32-bit integer, so a larger one cannot be kept.
    if (!number_in_range(a, 2, INT_MAX)) return RESULT_BAD;
    // The range check above keeps this cast within an int. The number is taken from its floating
    // form, so 150.9 becomes 150.
    fractal_opts.maxit = static_cast<int>(a.parts.floats[0]);
    return RESULT_FRACTAL;
}

int opt_iterincr(Argument&) { return RESULT_NONE; }

int opt_bailout(Argument& a) {
    // The upper limit lies below 2147483647, so the cast below fits even where long has 32 bits.
    if (!number_in_range(a, 1, 2.1e9)) return RESULT_BAD;
    fractal_opts.bailout = static_cast<long>(a.parts.floats[0]);
    return RESULT_FRACTAL;
}

int opt_bailoutest(Argument& a) {
    // The index in the engine's list of names is the stored code. The test is selected as soon as
    // the index has been stored, so that the setting and the test in use agree.
    for (int i = 0; i < static_cast<int>(std::size(engine::bailout_test_names)); ++i) {
        if (a.value == engine::bailout_test_names[i]) {
            fractal_opts.bailoutest = i;
            engine::select_bailout_test();
            return RESULT_FRACTAL;
        }
    }
    return RESULT_BAD;
}

int opt_inside(Argument& a) {
    // Named methods; some are known by the first letters of their name.
    static const struct { const char* name; size_t letters; int code; } methods[] = {
        {"zmag", 0, engine::INSIDE_ZMAG},          {"bof60", 0, engine::INSIDE_BOF60},
        {"bof61", 0, engine::INSIDE_BOF61},        {"epsiloncross", 3, engine::INSIDE_EPSCROSS},
        {"startrail", 4, engine::INSIDE_STARTRAIL}, {"period", 3, engine::INSIDE_PERIOD},
        {"fmod", 3, engine::INSIDE_FMOD},          {"atan", 3, engine::INSIDE_ATAN},
        {"maxiter", 0, engine::INSIDE_MAXITER},
    };
    // The names are tried in the order of the table. Where `letters` is 0 the whole value must
    // match; otherwise that many leading letters do. So "eps" and "epsiloncross" both choose the
    // same method, while "zmagn" matches none.
    for (const auto& m : methods) {
        const bool match = m.letters ? a.value.compare(0, m.letters, m.name, m.letters) == 0 : a.value == m.name;
        if (match) {
            fractal_opts.inside = m.code;
            return RESULT_FRACTAL;
        }
    }
    // Reached when no name matched; what is left has to be a whole number, the colour itself.
    if (a.parts.first_int == NOT_AN_INT) return RESULT_BAD;
    fractal_opts.inside = a.parts.first_int;
    return RESULT_FRACTAL;
}

int opt_outside(Argument& a) {
    // The position fixes the code, -1 - i: "iter" is -1, "real" is -2 and so on to "tdis" at -8.
    // Adding or moving a name would change the meaning of codes already written in sets.
    static const char* const methods[] = {"iter", "real", "imag", "mult", "summ", "atan", "fmod", "tdis"};
    for (int i = 0; i < static_cast<int>(std::size(methods)); ++i)
        if (a.value == methods[i]) {
            fractal_opts.outside = -1 - i;
            return RESULT_FRACTAL;
        }
    // A set may also give the code as a number: outside=-2 means the same as outside=real, and 0
    // to 255 is a plain colour.
    return set_int_in_range(a, engine::OUTSIDE_TDIS, 255, fractal_opts.outside, RESULT_FRACTAL);
}

int opt_proximity(Argument& a) {
    fractal_opts.proximity = a.parts.floats[0];
    return RESULT_FRACTAL;
}

int opt_fillcolor(Argument& a) {
    // "normal" is stored as -1, which is also what the number -1 would store.
    if (a.value == "normal") {
        fractal_opts.fillcolor = -1;
        return RESULT_FRACTAL;
    }
    if (a.parts.first_int == NOT_AN_INT) return RESULT_BAD;
    fractal_opts.fillcolor = a.parts.first_int;
    return RESULT_FRACTAL;
}

int opt_finattract(Argument& a) { return set_yes_no(a, fractal_opts.finattract, RESULT_FRACTAL); }
int opt_nobof(Argument& a) { return set_yes_no(a, fractal_opts.nobof, RESULT_FRACTAL); }

int opt_biomorph(Argument& a) {
    fractal_opts.biomorph = a.parts.first_int;
    return RESULT_FRACTAL;
}

int opt_potential(Argument& a) {
    const ParsedValue& p = a.parts;
    const int n = p.total_parts;
    // The word is checked before the first assignment, so a wrong fourth part leaves the potential
    // settings unchanged.
    if (n > 3 && p.texts[3] != "16bit") return RESULT_BAD;
    if (n > 0) fractal_opts.potential_maxcolour = to_int(p.floats[0]);
    if (n > 1) fractal_opts.potential_slope = p.floats[1];
    if (n > 2) fractal_opts.potential_bailout = to_int(p.floats[2]);
    // Set from the presence of the fourth part, so a value with fewer parts switches the 16-bit
    // form off again.
    fractal_opts.potential_16bit = n > 3;
    return RESULT_FRACTAL;
}

int opt_decomp(Argument& a) {
    const ParsedValue& p = a.parts;
    if (p.total_parts < 1 || !all_parts_ints(a)) return RESULT_BAD;
    fractal_opts.decomp[0] = p.ints[0];
    fractal_opts.decomp[1] = p.total_parts > 1 ? p.ints[1] : 0;
    // The second part does double duty: it is kept with the decomposition and also replaces the
    // general bailout. Without it the bailout stays, although decomp[1] is set to 0.
    if (p.total_parts > 1) fractal_opts.bailout = p.ints[1];
    return RESULT_FRACTAL;
}

int opt_distest(Argument& a) {
    const ParsedValue& p = a.parts;
    if (p.total_parts < 1 || !all_parts_ints(a)) return RESULT_BAD;
    fractal_opts.distest = p.ints[0];
    // Without a second part the width is 71, not the width of an earlier value.
    fractal_opts.distest_width = p.total_parts > 1 ? p.ints[1] : 71;
    // The resolution counts when both sides are given and positive. With "1/71/640", or with
    // "1/71/640/0", both sides are stored as 0.
    const bool sized = p.total_parts > 3 && p.ints[2] > 0 && p.ints[3] > 0;
    fractal_opts.distest_res[0] = sized ? p.ints[2] : 0;
    fractal_opts.distest_res[1] = sized ? p.ints[3] : 0;
    return RESULT_FRACTAL;
}

int opt_periodicity(Argument& a) {
    constexpr int LIMIT = 255;
    // Words are recognised by their first letter: "no" is 0, "yes" is 1 and "show" is -1. What
    // begins otherwise must be a whole number.
    const char c = a.parts.first_char[0];
    int& p = fractal_opts.periodicity;
    if (c == 'n') {
        p = 0;
    } else if (c == 'y') {
        p = 1;
    } else if (c == 's') {
        p = -1;  // show
    } else {
        if (a.parts.first_int == NOT_AN_INT) return RESULT_BAD;
        // A number out of range is pulled to the nearest limit and not refused: 1000 becomes 255
        // and -1000 becomes -255. Negative numbers are kept, as -1 is the value of "show".
        p = std::clamp(a.parts.first_int, -LIMIT, LIMIT);
    }
    return RESULT_FRACTAL;
}

int opt_logmap(Argument& a) {
    // The first letter is looked at before the number, so "yes", "no" and "old" give 1, 0 and -1.
    // Other values are truncated to an integer.
    const char c = a.parts.first_char[0];
    int& m = fractal_opts.logmap;
    if (c == 'y') m = 1;
    else if (c == 'n') m = 0;
    else if (c == 'o') m = -1;  // the old mapping
    else m = to_int(a.parts.floats[0]);
    // Giving a mapping turns the automatic choice off. For "logmode=auto" to hold, it has to come
    // after "logmap" in a set.
    fractal_opts.logmap_auto = false;
    return RESULT_FRACTAL;
}

int opt_logmode(Argument& a) {
    const char c = a.parts.first_char[0];
    if (c != 'f' && c != 't' && c != 'a') return RESULT_BAD;
    // "fly" stores 1, "table" 2 and "auto" 0. Only "auto" sets logmap_auto; the other two clear
    // it.
    fractal_opts.logmode = c == 'f' ? 1 : c == 't' ? 2 : 0;
    fractal_opts.logmap_auto = c == 'a';
    return RESULT_FRACTAL;
}

int opt_ranges(Argument& a) {
    constexpr int MAX_STRIPE = 16383;
    const ParsedValue& p = a.parts;
    const int n = p.total_parts;
    // The number of parts is limited before the loop, because the integers come from an array of
    // MAX_PARTS.
    if (n > MAX_PARTS || !all_parts_ints(a)) return RESULT_BAD;
    // -k followed by v is a striped range of width k up to v, stored as -1, k, v.
    std::vector<int> ranges;
    // Example: "10/-5/30/40" is stored as 10, -1, 5, 30, 40: a range up to 10, a striped one of
    // width 5 up to 30, and one up to 40. `previous` goes 0, 10, 30, 40 and is what each new limit
    // is compared with.
    int previous = 0;
    for (int i = 0; i < n;) {
        int v = p.ints[i++];
        if (v < 0) {
            // A stripe width needs a limit after it, so a negative number in last place is
            // refused. This also guards the read of the next part below.
            if (-v < 1 || -v > MAX_STRIPE || i >= n) return RESULT_BAD;
            ranges.push_back(-1);
            ranges.push_back(-v);
            v = p.ints[i++];
        }
        // Limits may repeat but not fall. Since `previous` starts at 0 and does not go down, a
        // second negative number straight after a stripe width is refused here as well.
        if (v < previous) return RESULT_BAD;
        ranges.push_back(previous = v);
    }
    // The last limit must be above 0. This also refuses an empty value, for which the loop does
    // not run.
    if (previous <= 0) return RESULT_BAD;
    // The list is built aside and moved in at the end, so a value refused halfway leaves the old
    // ranges whole.
    fractal_opts.ranges = std::move(ranges);
    return RESULT_FRACTAL;
}

int opt_passes(Argument& a) {
    // "h" and "v" are the blinds modes the dialogs offer and the parameter writer writes.
    const char mode = a.parts.first_char[0];
    // The empty value is tested on its own because strchr also finds the terminating zero of its
    // string.
    if (mode == '\0' || std::strchr("123gbtsdhv", mode) == nullptr) return RESULT_BAD;
    fractal_opts.passes = mode;
    // Cleared first, so that the pass named by an earlier "g3" does not outlast a later "g" or
    // "b". With "g3" the digit then stores 3; a digit above 6 is not taken and leaves 0.
    fractal_opts.stop_pass = 0;
    // "g" may name the pass at which guessing stops.
    if (mode == 'g' && a.value.size() > 1 && a.value[1] >= '0' && a.value[1] <= '6')
        fractal_opts.stop_pass = a.value[1] - '0';
    return RESULT_FRACTAL;
}

int opt_cyclerange(Argument& a) {
    const ParsedValue& p = a.parts;
    if (!all_parts_ints(a)) return RESULT_BAD;
    // A missing part takes the end of the usual range: an empty value gives 1 to 255 and "10"
    // gives 10 to 255.
    const int lo = p.total_parts > 0 ? p.ints[0] : 1;
    const int hi = p.total_parts > 1 ? p.ints[1] : 255;
    // lo >= 0, lo <= hi and hi <= 255 together keep both ends within the 256 palette entries.
    if (lo < 0 || lo > hi || hi > 255) return RESULT_BAD;
    fractal_opts.cyclerange_lo = lo;
    fractal_opts.cyclerange_hi = hi;
    return RESULT_NONE;
}

int opt_olddemmcolors(Argument& a) { return set_yes_no(a, fractal_opts.olddemmcolors, RESULT_NONE); }

int opt_mathtolerance(Argument& a) {
    const ParsedValue& p = a.parts;
    // An empty first part keeps the first tolerance.
    if (p.total_parts > 0 && a.value[0] != '/') run_opts.mathtolerance[0] = p.floats[0];
    // A second tolerance that is left out keeps its present value, as an empty first one does.
    if (p.total_parts > 1) run_opts.mathtolerance[1] = p.floats[1];
    return RESULT_NONE;
}

int opt_minstack(Argument& a) {
    if (a.parts.total_parts != 1) return RESULT_BAD;
    run_opts.minstack = a.parts.first_int;
    return RESULT_NONE;
}

// ---- Display, orbits and diagnostics -------------------------------------------------------

int opt_showdot(Argument& a) {
    const ParsedValue& p = a.parts;
    // 15 is the colour when the value is empty or when a letter chooses an automatic one.
    int colour = 15;
    char automatic = 0;
    if (p.total_parts > 0) {
        if (p.first_int != NOT_AN_INT) {
            // Negative numbers are stored as -1, so one value stands for them.
            colour = p.first_int < 0 ? -1 : p.first_int;
        } else {
            const char c = p.first_char[0];
            if (c == '\0' || std::strchr("abdm", c) == nullptr) return RESULT_BAD;
            automatic = c;
        }
    }
    fractal_opts.showdot = colour;
    run_opts.showdot_auto = automatic;
    // The size part is parsed as a value of its own. If it is not a whole number the size stays as
    // it was, and a negative size becomes 0.
    if (p.total_parts > 1) {
        ParsedValue size;
        parse_value(p.texts[1].c_str(), size);
        if (size.first_int != NOT_AN_INT) run_opts.showdot_size = std::max(0, size.first_int);
    }
    return RESULT_NONE;
}

int opt_showorbit(Argument& a) {
    run_opts.showorbit = yes_no(a);
    return RESULT_NONE;
}

int opt_orbitdelay(Argument& a) {
    fractal_opts.orbit_delay = a.parts.first_int;
    return RESULT_NONE;
}

int opt_sound(Argument& a) {
    const ParsedValue& p = a.parts;
    if (p.total_parts > 5) return RESULT_BAD;
    const char c = p.first_char[0];
    if (c == '\0' || std::strchr("nobxyz", c) == nullptr) return RESULT_BAD;
    // The result is a base of 8, for a value of one part, plus the number of the choice. So "x"
    // gives 8 + 2 = 10, "z" gives 12 and "off" gives 8, while with more than one part the 8 is
    // left out and "x/1" gives 2.
    int s = p.total_parts == 1 ? 8 : 0;
    // "y" alone names the y axis, so the second letter is needed to tell "yes" from it: "yes" adds
    // 1, like "beep", and "y" adds 3. This test must come before the plain test for 'y'.
    if ((c == 'y' && a.value.size() > 1 && a.value[1] == 'e') || c == 'b') s += 1;
    else if (c == 'x') s += 2;
    else if (c == 'y') s += 3;
    else if (c == 'z') s += 4;
    fractal_opts.sound = s;
    return RESULT_NONE;
}

int opt_debugflag(Argument& a) {
    const int n = a.parts.first_int;
    // The flag is kept even, with the timer bit taken out: 1001 gives flag 1000 with the timer on,
    // and 1000 gives the same flag without it. Comparisons with the debug values therefore do not
    // depend on the timer.
    run_opts.debugflag = n & ~1;
    run_opts.timer = (n & 1) != 0;  // the lowest bit is the timer
    return RESULT_NONE;
}

int opt_textcolors(Argument& a) {
    unsigned char* colours = run_opts.textcolors;
    if (a.value == "mono") {
        // The array has 31 entries, each a background times 16 plus a foreground. The base is 7 on
        // 0; the first list raises the foreground to 15, and the second reverses the pair to 0 on
        // 7.
        std::fill(colours, colours + 31, 7);
        for (int i : {0, 2, 5, 11, 16, 17, 22, 24, 25}) colours[i] = 15;
        for (int i : {6, 12, 13, 14, 20, 27, 28}) colours[i] = 0x70;
        return RESULT_NONE;
    }
    const std::vector<std::string> parts = raw_parts(a.value);
    for (size_t i = 0; i < parts.size() && i < 31; ++i) {
        if (parts[i].empty()) continue;  // keeps its colour
        char* end = nullptr;
        const unsigned long h = std::strtoul(parts[i].c_str(), &end, 16);
        // A part that does not begin with a hexadecimal number is passed over like an empty one,
        // and its colour stays.
        if (end == parts[i].c_str()) continue;
        // The background is held to 0..7: "F1" is 241, whose upper digit 15 becomes 7, so 7 * 16 +
        // 1 = 113 is stored.
        const int background = static_cast<int>((h / 16) % 8);
        int foreground = static_cast<int>(h % 16);
        // Text in the colour of its background could not be read, so the foreground becomes 15:
        // "44" is stored as 4 * 16 + 15 = 79. Colour 8 on 0 is treated in the same way.
        if (foreground == background || (background == 0 && foreground == 8)) foreground = 15;
        colours[i] = static_cast<unsigned char>(background * 16 + foreground);
    }
    return RESULT_NONE;
}

// The size of the next image: a key of the video-mode table or WIDTHxHEIGHT. Parameter sets
// of other systems carry their own video modes: those are accepted and change nothing.
int opt_video(Argument& a) {
    // The size is read into local variables and copied to the pending size on success, so a
    // refused or foreign mode leaves the pending size unchanged.
    int width = 0, height = 0;
    switch (video_size(a.value, width, height)) {
    case VIDEO_SIZE:
        run_opts.pending_width = width;
        run_opts.pending_height = height;
        return RESULT_STARTUP;
    case VIDEO_BEYOND_LIMITS: {
        char note[96];
        // The limits are printed from the engine's constants, so the message follows them. The
        // note must be in place before RESULT_BAD is returned, since it explains the refusal.
        std::snprintf(note, sizeof note, "Each side of video=WIDTHxHEIGHT is %d to %d pixels.",
                      engine::MIN_IMAGE_SIZE, engine::MAX_IMAGE_SIZE);
        bad_argument_note = note;
        return RESULT_BAD;
    }
    case VIDEO_OTHER:
        break;
    }
    const std::string text = "Warning: video=" + a.value +
                             " is not an image size here and has no effect (a key such as F4, or WIDTHxHEIGHT).";
    // The warning is written but the result is not RESULT_BAD, because that would make
    // read_arguments stop and drop the rest of the set.
    engine::report_diagnostic(text.c_str());
    return RESULT_NONE;
}

// ---- 3D, stereo and ray trace --------------------------------------------------------------

// "3d" resets every 3D option, so it must come before the others of a set.
int opt_3d(Argument& a) {
    // Becomes 1 for a new 3D image, 0 for none and -1 for an overlay. An overlay needs an image to
    // lie on; without one it is treated as plain "yes".
    int on;
    if (a.value == "overlay") {
        on = engine::loop.calc_state != engine::CALC_NO_IMAGE ? -1 : 1;  // over the image shown
    } else {
        const int yn = yes_no(a);
        if (yn < 0) return RESULT_BAD;
        on = yn;
    }
    // The reset follows the check of the value, so a refused value resets nothing, and it comes
    // before the assignment so that it cannot undo it.
    threed::reset_3d_group();
    fractal_opts.display3d = on;
    // -1 counts as switched on too, so an overlay returns the same flags as "yes".
    return on ? RESULT_3D_SWITCHED_ON : RESULT_3D;
}

// Choosing the other projection brings its defaults; the values that follow replace them.
int opt_sphere(Argument& a) {
    // The answer is read into a copy so that it can still be compared with the present projection.
    // Naming the projection already in use therefore changes nothing and keeps values set earlier;
    // naming the other one goes through set_3d_mode_defaults.
    bool sphere = view3d.sphere;
    const int result = set_yes_no(a, sphere, RESULT_3D);
    if (result != RESULT_BAD && sphere != view3d.sphere) threed::set_3d_mode_defaults(sphere);
    return result;
}
int opt_rotation(Argument& a) { return set_ints(a, 3, view3d.rotation, RESULT_STARTUP); }

int opt_scalexyz(Argument& a) {
    // Two or more whole numbers are needed. The third, if there is one, goes to the roughness, so
    // it and the "roughness" option replace each other, the later one winning.
    if (a.parts.total_parts < 2 || !all_parts_ints(a)) return RESULT_BAD;
    view3d.xscale = a.parts.ints[0];
    view3d.yscale = a.parts.ints[1];
    if (a.parts.total_parts > 2) view3d.roughness = a.parts.ints[2];
    return RESULT_3D;
}

int opt_roughness(Argument& a) {
    view3d.roughness = a.parts.first_int;
    return RESULT_3D;
}

int opt_waterline(Argument& a) { return set_int_in_range(a, 0, INT_MAX, view3d.waterline, RESULT_3D); }
// -1 is a valid fill type here, which is why the range starts below 0.
int opt_filltype(Argument& a) { return set_int_in_range(a, -1, 6, view3d.filltype, RESULT_3D); }

int opt_perspective(Argument& a) {
    if (a.parts.first_int == NOT_AN_INT) return RESULT_BAD;
    view3d.perspective = a.parts.first_int;
    return RESULT_STARTUP;
}

int opt_xyshift(Argument& a) { return set_ints(a, 2, view3d.xyshift, RESULT_STARTUP); }
int opt_xyadjust(Argument& a) { return set_ints(a, 2, view3d.xyadjust, RESULT_STARTUP); }
int opt_lightsource(Argument& a) { return set_ints(a, 3, view3d.lightsource, RESULT_3D); }
int opt_smoothing(Argument& a) { return set_int_in_range(a, 0, INT_MAX, view3d.smoothing, RESULT_3D); }
int opt_ambient(Argument& a) { return set_int_in_range(a, 0, 100, view3d.ambient, RESULT_3D); }
int opt_haze(Argument& a) { return set_int_in_range(a, 0, 100, view3d.haze, RESULT_3D); }
int opt_randomize(Argument& a) { return set_int_in_range(a, 0, 7, view3d.randomize, RESULT_3D); }

int opt_transparent(Argument& a) {
    if (a.parts.total_parts < 1 || !all_parts_ints(a)) return RESULT_BAD;
    view3d.transparent[0] = a.parts.ints[0];
    // One number stands for both ends of the range: "5" gives 5 to 5.
    view3d.transparent[1] = a.parts.total_parts > 1 ? a.parts.ints[1] : a.parts.ints[0];
    return RESULT_3D;
}

// Longitude and latitude share their settings with the rotation and the x scale.
int opt_longitude(Argument& a) { return set_ints(a, 2, view3d.rotation, RESULT_3D); }

int opt_latitude(Argument& a) {
    // Checked here by hand because the two numbers go to separate settings, which set_ints cannot
    // fill.
    if (!exactly_ints(a, 2)) return RESULT_BAD;
    // The first number takes the place of the third rotation angle and the second that of the x
    // scale. A "rotation" or "scalexyz" later in the same set overwrites them, and the other way
    // round.
    view3d.rotation[2] = a.parts.ints[0];
    view3d.xscale = a.parts.ints[1];
    return RESULT_3D;
}

// The radius shares its setting with the y scale, so "scalexyz" and "radius" replace each other.
int opt_radius(Argument& a) { return set_int_in_range(a, 0, INT_MAX, view3d.yscale, RESULT_3D); }
int opt_preview(Argument& a) { return set_yes_no(a, view3d.preview, RESULT_3D); }
int opt_showbox(Argument& a) { return set_yes_no(a, view3d.showbox, RESULT_3D); }
int opt_coarse(Argument& a) { return set_int_in_range(a, 3, 2000, view3d.coarse, RESULT_3D); }
int opt_stereo(Argument& a) { return set_int_in_range(a, 0, 4, view3d.stereo, RESULT_STARTUP); }

int opt_interocular(Argument& a) {
    view3d.interocular = a.parts.first_int;
    return RESULT_STARTUP;
}

int opt_converge(Argument& a) {
    view3d.converge = a.parts.first_int;
    return RESULT_STARTUP;
}

int opt_crop(Argument& a) {
    // The number of parts is checked before the loop reads four of them, and the loop checks the
    // range of the four before set_ints writes the first.
    if (!exactly_ints(a, 4)) return RESULT_BAD;
    for (int i = 0; i < 4; ++i)
        if (a.parts.ints[i] < 0 || a.parts.ints[i] > 100) return RESULT_BAD;
    return set_ints(a, 4, view3d.crop, RESULT_STARTUP);
}

int opt_bright(Argument& a) { return set_ints(a, 2, view3d.bright, RESULT_STARTUP); }
int opt_fullcolor(Argument& a) { return set_yes_no(a, view3d.fullcolor, RESULT_3D); }
int opt_targa_overlay(Argument& a) { return set_yes_no(a, view3d.targa_overlay, RESULT_3D); }
int opt_truecolor(Argument& a) { return set_yes_no(a, fractal_opts.truecolor, RESULT_STARTUP); }

int opt_truemode(Argument& a) {
    const int n = a.parts.first_int;
    // A word beginning with "i" and the number 1 both store 1, while 2 and 3 are stored as they
    // are. Everything else becomes 0 and is not refused.
    fractal_opts.truemode = (a.parts.first_char[0] == 'i' || n == 1) ? 1 : (n == 2 || n == 3) ? n : 0;
    return RESULT_STARTUP;
}

int opt_usegrayscale(Argument& a) { return set_yes_no(a, view3d.usegrayscale, RESULT_3D); }

int opt_monitorwidth(Argument& a) {
    if (a.parts.total_parts != 1 || a.parts.float_parts != 1) return RESULT_BAD;
    view3d.monitorwidth = a.parts.floats[0];
    return RESULT_3D;
}

// The random-dot stereogram's own settings (no reset restores them), and the two options
// that make a batch run transform its finished image before the save.
constexpr int MAX_STEREO_DEPTH = 32000;
// The range is the same on both sides of 0 because a negative depth is meaningful: it swaps near
// and far.
int opt_stereodepth(Argument& a) {
    return set_int_in_range(a, -MAX_STEREO_DEPTH, MAX_STEREO_DEPTH, threed::autostereo.depth, RESULT_NONE);
}
int opt_targetbars(Argument& a) { return set_int_in_range(a, 0, 2, threed::autostereo.target_bars, RESULT_NONE); }
int opt_stereoimagemap(Argument& a) { return set_yes_no(a, threed::autostereo.image_map, RESULT_NONE); }
int opt_autostereo(Argument& a) { return set_yes_no(a, threed::autostereo.batch_stereogram, RESULT_NONE); }
int opt_starfield(Argument& a) { return set_yes_no(a, threed::starfield.batch_starfield, RESULT_NONE); }

int opt_background(Argument& a) {
    // The same order as in opt_crop: count, then the range 0..255 of the three parts, then the
    // write, so a bad colour leaves the background as it was.
    if (!exactly_ints(a, 3)) return RESULT_BAD;
    for (int i = 0; i < 3; ++i)
        if (a.parts.ints[i] < 0 || a.parts.ints[i] > 255) return RESULT_BAD;
    return set_ints(a, 3, view3d.background, RESULT_3D);
}

int opt_ray(Argument& a) { return set_int_in_range(a, 0, 7, view3d.ray, RESULT_3D); }
int opt_brief(Argument& a) { return set_yes_no(a, view3d.brief, RESULT_3D); }

int opt_lightname(Argument& a) {
    // An overlong name is refused even when a replayed command line would not store it.
    if (a.value.size() > MAX_PATH_VALUE) return RESULT_BAD;
    if (first_start_or_loaded_set(a)) view3d.lightname = a.value;
    return RESULT_NONE;
}

// ---- Accepted without effect ---------------------------------------------------------------
// Options of other editions: their values are checked so that sets written there read here.

int opt_no_effect(Argument&) { return RESULT_NONE; }
int opt_yes_no_no_effect(Argument& a) { return check_yes_no(a, RESULT_NONE); }

int opt_maxcolorres(Argument& a) {
    // The value is compared with a fixed list and then dropped; a number not in the list is
    // refused although the option has no effect.
    const int n = a.parts.first_int;
    return (n == 1 || n == 4 || n == 8 || n == 16 || n == 24) ? RESULT_NONE : RESULT_BAD;
}

int opt_cyclelimit(Argument& a) { return int_in_range(a, 2, 256) ? RESULT_NONE : RESULT_BAD; }
int opt_autokey(Argument& a) { return (a.value == "record" || a.value == "play") ? RESULT_NONE : RESULT_BAD; }

int opt_autokeyname(Argument& a) {
    // The name is merged into a throwaway path, so an overlong value is still refused and a
    // missing directory still reported, while no setting changes.
    std::string scratch = "auto.key";
    return merge_value(a, scratch, RESULT_NONE);
}

int opt_printfile(Argument& a) { return a.value.size() > MAX_PATH_VALUE ? RESULT_BAD : RESULT_NONE; }
int opt_halftone(Argument& a) { return all_parts_ints(a) ? RESULT_NONE : RESULT_BAD; }

int opt_linefeed(Argument& a) {
    return (a.value == "cr" || a.value == "lf" || a.value == "crlf") ? RESULT_NONE : RESULT_BAD;
}

// Only the number of parts is checked; what they contain is not looked at.
int opt_comport(Argument& a) { return a.parts.total_parts >= 3 ? RESULT_NONE : RESULT_BAD; }

}  // namespace

// ---- The video-mode keys ------------------------------------------------------------------
// The video-mode keys of this system: the function keys with their shift (s), control (c)
// and alt (a) variants, each an image size (docs/video-modes.md lists them).
namespace {
// One key name and the image size it stands for, in pixels. The key is compared exactly, so it
// must be written in lower case, with its s, c or a in front.
struct VideoKey {
    const char* key;
    int width, height;
};
// The shift, control and plain keys are wide or square sizes, and the alt keys are upright ones,
// taller than wide. Key names must be unique, because the search takes the first match.
const VideoKey video_keys[] = {
    {"f1", 320, 200},    {"f2", 320, 240},    {"f3", 640, 480},    {"f4", 800, 600},
    {"f5", 1024, 768},   {"f6", 1280, 1024},  {"f7", 1600, 1200},  {"f8", 2048, 1536},
    {"f9", 640, 400},    {"f10", 1280, 960},
    {"sf1", 640, 360},   {"sf2", 854, 480},   {"sf3", 1280, 720},  {"sf4", 1600, 900},
    {"sf5", 1920, 1080}, {"sf6", 2048, 1152}, {"sf7", 1280, 800},  {"sf8", 1440, 900},
    {"sf9", 1680, 1050}, {"sf10", 1920, 1200},
    {"cf1", 64, 64},     {"cf2", 128, 128},   {"cf3", 256, 256},   {"cf4", 400, 400},
    {"cf5", 512, 512},   {"cf6", 600, 600},   {"cf7", 800, 800},   {"cf8", 1024, 1024},
    {"cf9", 1536, 1536}, {"cf10", 2048, 2048},
    {"af1", 200, 320},   {"af2", 240, 320},   {"af3", 480, 640},   {"af4", 600, 800},
    {"af5", 768, 1024},  {"af6", 1024, 1280}, {"af7", 1200, 1600}, {"af8", 1080, 1920},
    {"af9", 720, 1280},  {"af10", 1536, 2048},
};
}  // namespace

// Turns the text of "video" into a size, trying the key table first and WIDTHxHEIGHT second.
// `width` and `height` are written only when VIDEO_SIZE is returned, so a caller may not rely on
// them after the other two results.
VideoValue video_size(const std::string& value, int& width, int& height) {
    for (const VideoKey& k : video_keys)
        if (value == k.key) {
            width = k.width, height = k.height;
            return VIDEO_SIZE;
        }
    // WIDTHxHEIGHT: digits, one 'x', digits.
    const size_t x = value.find('x');
    // There must be something on both sides of the 'x': "x600" and "800x" are not sizes. They
    // count as foreign modes, which opt_video accepts with a warning, and not as sizes out of
    // range.
    if (x == std::string::npos || x == 0 || x + 1 >= value.size()) return VIDEO_OTHER;
    // After this test both sides consist of digits alone, which is what lets `side` turn
    // characters into numbers without checking them.
    if (value.find_first_not_of("0123456789x") != std::string::npos || value.find('x', x + 1) != std::string::npos)
        return VIDEO_OTHER;
    // A side is read up to one above the limit, so a long number cannot overflow.
    auto side = [](const std::string& digits) {
        long v = 0;
        // The value is capped after each digit, so it cannot grow beyond the limit plus one
        // however long the number is. Capping at the limit itself would make an oversized side
        // look like a valid one.
        for (char c : digits) v = std::min(v * 10 + (c - '0'), (long)engine::MAX_IMAGE_SIZE + 1);
        return v;
    };
    const long w = side(value.substr(0, x)), h = side(value.substr(x + 1));
    // One side out of range is enough to refuse the size. A separate result is returned so that
    // opt_video can answer with the limits instead of the warning for foreign modes.
    if (w < engine::MIN_IMAGE_SIZE || w > engine::MAX_IMAGE_SIZE || h < engine::MIN_IMAGE_SIZE ||
        h > engine::MAX_IMAGE_SIZE)
        return VIDEO_BEYOND_LIMITS;
    width = (int)w, height = (int)h;
    return VIDEO_SIZE;
}

// ---- The keyword table --------------------------------------------------------------------
// The keyword table, searched by name (exact, case-sensitive, first match). A keyword that is
// not here is an error; that includes words other editions know, such as "adapter",
// "attack", "attenuate", "biospalette", "decay", "egamono", "hertz", "high", "makedoc",
// "mcga", "polyphony", "scalemap", "srelease", "sustain", "textsafe", "vesadetect",
// "volume" and "wavetype".
//   name          the keyword as typed, lower case
//   handler       checks the value, sets what it names; result flags or RESULT_BAD
//   startup_only  tried only outside parameter sets loaded after start-up (or with the
//                 debug value that lets them through)
//   accepts       the form of value the keyword takes, shown after a bad argument and by
//                 "morvalen --keywords"
const Keyword keyword_table[] = {
    // Start-up only.
    {"batch", opt_batch, true, "yes or no"},
    {"maxhistory", opt_maxhistory, true, "a whole number, 0 or more"},
    {"fpu", opt_fpu, true, "387"},
    {"exitnoask", opt_exitnoask, true, "yes or no"},
    {"makepar", opt_makepar, true, "FILE[/ENTRY[/XM/YM]] (\".par\" is added when FILE has no extension; XM x YM pieces, 1 to 36 each)"},
    // Files, names and saving.
    {"filename", opt_filename, false, "the GIF file to restore, or a directory"},
    {"map", opt_map, false, "a palette file (.map)"},
    {"colors", opt_colors, false, "colour codes (three characters 0-9, A-Z, _-z per colour, <n> fills n between two), or @FILE.map"},
    {"recordcolors", opt_recordcolors, false, "a (automatic), c (compressed) or y (yes)"},
    {"maxlinelength", opt_maxlinelength, false, "a whole number from 40 to 128"},
    {"comment", opt_comment, false, "TEXT[/TEXT[/TEXT[/TEXT]]]"},
    {"savename", opt_savename, false, "the file name to save to (fract001.gif and on by default)"},
    {"savetime", opt_savetime, false, "minutes between automatic saves (0 off)"},
    {"overwrite", opt_overwrite, false, "yes or no"},
    {"warn", opt_warn, false, "yes or no"},
    {"gif87a", opt_gif87a, false, "yes or no"},
    {"dither", opt_dither, false, "yes or no"},
    {"fastrestore", opt_fastrestore, false, "yes or no"},
    {"parmfile", opt_parmfile, false, "a parameter file (.par)"},
    {"formulafile", opt_formulafile, false, "a formula file (.frm)"},
    {"formulaname", opt_formulaname, false, "a formula entry name (at most 18 characters)"},
    {"lfile", opt_lfile, false, "an L-system file (.l)"},
    {"lname", opt_lname, false, "an L-system entry name (at most 18 characters)"},
    {"ifsfile", opt_ifsfile, false, "an IFS file (.ifs)"},
    {"ifs", opt_ifs, false, "an IFS entry name (at most 18 characters)"},
    {"ifs3d", opt_ifs, false, "an IFS entry name (at most 18 characters)"},
    {"orgfrmdir", opt_orgfrmdir, false, "an existing directory"},
    {"curdir", opt_curdir, false, "yes or no"},
    {"tempdir", opt_tempdir, false, "an existing directory"},
    {"workdir", opt_workdir, false, "an existing directory"},
    {"reset", opt_reset, false, "nothing, or a release number"},
    {"release", opt_release, false, "a release number, 0 or more"},
    {"makemig", opt_makemig, false, "X/Y, the number of pieces across and down, 1 to 36 each"},
    {"orbitsave", opt_orbitsave, false, "yes, no or sound"},
    // Fractal type, region and parameters.
    {"type", opt_type, false, "a fractal type name (morvalen --types lists them)"},
    {"params", opt_params, false, "up to 10 numbers separated by /"},
    {"function", opt_function, false, "FN[/FN[/FN[/FN]]], names such as sin, cos, sqr, exp, log"},
    {"corners", opt_corners, false, "XMIN/XMAX/YMIN/YMAX[/X3RD/Y3RD], all numbers, or nothing"},
    {"center-mag", opt_center_mag, false, "X/Y/MAG[/XMAGFACTOR/ROTATION/SKEW], all numbers, MAG not 0, or nothing"},
    {"viewwindows", opt_viewwindows, false, "REDUCTION/ASPECT/CROP/WIDTH/HEIGHT, any of them left out"},
    {"aspectdrift", opt_aspectdrift, false, "one number, 0 or more"},
    {"invert", opt_invert, false, "RADIUS[/X/Y], numbers (radius 0 is off)"},
    {"initorbit", opt_initorbit, false, "pixel, or RE/IM"},
    {"orbitname", opt_orbitname, false, "a type offered as the Julibrot orbit, such as julia"},
    {"3dmode", opt_3dmode, false, "monocular, lefteye, righteye or red-blue"},
    {"julibrot3d", opt_julibrot3d, false, "ZPIXELS/ORIGIN/DEPTH/HEIGHT/WIDTH/DISTANCE, numbers, any left out at the end"},
    {"julibroteyes", opt_julibroteyes, false, "one number"},
    {"julibrotfromto", opt_julibrotfromto, false, "FROMCX/TOCX/FROMCY/TOCY, four numbers"},
    {"miim", opt_miim, false, "b, d, w or r / l or r [/P1/P2/P3/P4]"},
    {"bfdigits", opt_bfdigits, false, "a whole number from 0 to 2000 (0 automatic)"},
    {"deepzoom", opt_deepzoom, false, "arbitrary or perturbation"},
    {"float", opt_float, false, "yes or no"},
    {"ismand", opt_ismand, false, "yes or no"},
    {"symmetry", opt_symmetry, false, "xaxis, yaxis, xyaxis, origin, pi or none"},
    {"rseed", opt_rseed, false, "a whole number"},
    // Iteration, colouring and drawing.
    {"maxiter", opt_maxiter, false, "a whole number, 2 or more"},
    {"iterincr", opt_iterincr, false, "anything (no effect)"},
    {"bailout", opt_bailout, false, "a number from 1 to 2100000000"},
    {"bailoutest", opt_bailoutest, false, "mod, real, imag, or, and, manh or manr"},
    {"inside", opt_inside, false, "a colour number, or maxiter, zmag, bof60, bof61, epsiloncross, startrail, period, fmod or atan"},
    {"outside", opt_outside, false, "a colour number from -8 to 255, or iter, real, imag, mult, summ, atan, fmod or tdis"},
    {"proximity", opt_proximity, false, "a number"},
    {"fillcolor", opt_fillcolor, false, "normal, or a colour number"},
    {"finattract", opt_finattract, false, "yes or no"},
    {"nobof", opt_nobof, false, "yes or no"},
    {"biomorph", opt_biomorph, false, "a colour number (-1 off)"},
    {"potential", opt_potential, false, "MAXCOLOR/SLOPE/BAILOUT[/16bit]"},
    {"decomp", opt_decomp, false, "N[/BAILOUT], whole numbers"},
    {"distest", opt_distest, false, "N[/WIDTH[/XPIXELS/YPIXELS]], whole numbers"},
    {"periodicity", opt_periodicity, false, "yes, no, show, or a whole number"},
    {"logmap", opt_logmap, false, "yes, no, old, or a number"},
    {"logmode", opt_logmode, false, "fly, table or auto"},
    {"ranges", opt_ranges, false, "up to 64 rising whole numbers (-K before a value makes a stripe)"},
    {"passes", opt_passes, false, "1, 2, 3, g (g0 to g6: stop guessing after that pass), b, t, s or d"},
    {"cyclerange", opt_cyclerange, false, "LO/HI, whole numbers with 0 <= LO <= HI <= 255"},
    {"olddemmcolors", opt_olddemmcolors, false, "yes or no"},
    {"mathtolerance", opt_mathtolerance, false, "X[/Y], numbers"},
    {"minstack", opt_minstack, false, "one whole number"},
    // Display, orbits and diagnostics.
    {"showdot", opt_showdot, false, "a colour number, or a, b, d or m [/SIZE]"},
    {"showorbit", opt_showorbit, false, "yes or no"},
    {"orbitdelay", opt_orbitdelay, false, "a whole number"},
    {"sound", opt_sound, false, "off, yes, beep, x, y or z"},
    {"debugflag", opt_debugflag, false, "a whole number"},
    {"debug", opt_debugflag, false, "a whole number"},
    {"threads", opt_threads, false, "a whole number from 0 to 1024 (0: every core)"},
    {"textcolors", opt_textcolors, false, "mono, or up to 31 hexadecimal values separated by /"},
    {"video", opt_video, false, "a video key such as f4 (800x600), or WIDTHxHEIGHT"},
    // 3D, stereo and ray trace.
    {"3d", opt_3d, false, "yes, no or overlay"},
    {"sphere", opt_sphere, false, "yes or no"},
    {"rotation", opt_rotation, false, "X/Y/Z, three whole numbers (degrees)"},
    {"scalexyz", opt_scalexyz, false, "X/Y[/Z], whole numbers (percent)"},
    {"roughness", opt_roughness, false, "a whole number (percent)"},
    {"waterline", opt_waterline, false, "a whole number, 0 or more"},
    {"filltype", opt_filltype, false, "a whole number from -1 to 6"},
    {"perspective", opt_perspective, false, "a whole number (0 none, 1 to 999)"},
    {"xyshift", opt_xyshift, false, "X/Y, two whole numbers"},
    {"xyadjust", opt_xyadjust, false, "X/Y, two whole numbers"},
    {"lightsource", opt_lightsource, false, "X/Y/Z, three whole numbers"},
    {"smoothing", opt_smoothing, false, "a whole number, 0 or more"},
    {"ambient", opt_ambient, false, "a whole number from 0 to 100"},
    {"haze", opt_haze, false, "a whole number from 0 to 100"},
    {"randomize", opt_randomize, false, "a whole number from 0 to 7"},
    {"transparent", opt_transparent, false, "LO[/HI], whole numbers"},
    {"longitude", opt_longitude, false, "START/STOP, two whole numbers (degrees)"},
    {"latitude", opt_latitude, false, "START/STOP, two whole numbers (degrees)"},
    {"radius", opt_radius, false, "a whole number, 0 or more (percent)"},
    {"preview", opt_preview, false, "yes or no"},
    {"showbox", opt_showbox, false, "yes or no"},
    {"coarse", opt_coarse, false, "a whole number from 3 to 2000"},
    {"stereo", opt_stereo, false, "a whole number from 0 to 4"},
    {"interocular", opt_interocular, false, "a whole number (percent of the screen)"},
    {"converge", opt_converge, false, "a whole number"},
    {"crop", opt_crop, false, "A/B/C/D, four whole numbers from 0 to 100"},
    {"bright", opt_bright, false, "R/B, two whole numbers (percent)"},
    {"fullcolor", opt_fullcolor, false, "yes or no"},
    {"targa_overlay", opt_targa_overlay, false, "yes or no"},
    {"truecolor", opt_truecolor, false, "yes or no"},
    {"truemode", opt_truemode, false, "iter, or 0 to 3"},
    {"usegrayscale", opt_usegrayscale, false, "yes or no"},
    {"monitorwidth", opt_monitorwidth, false, "one number (inches)"},
    {"stereodepth", opt_stereodepth, false, "a whole number from -32000 to 32000 (random-dot stereogram depth, 100 by default; negative reverses near and far)"},
    {"targetbars", opt_targetbars, false, "0 (none), 1 (in the middle) or 2 (at the top), the stereogram's target bars"},
    {"stereoimagemap", opt_stereoimagemap, false, "yes or no: the stereogram's dots come from the last image opened instead of random dots"},
    {"autostereo", opt_autostereo, false, "yes or no: a batch run turns its finished image into a random-dot stereogram before saving"},
    {"starfield", opt_starfield, false, "yes or no: a batch run turns its finished image into a starfield before saving"},
    {"background", opt_background, false, "R/G/B, three whole numbers from 0 to 255"},
    {"ray", opt_ray, false, "a whole number from 0 to 7"},
    {"brief", opt_brief, false, "yes or no"},
    {"lightname", opt_lightname, false, "a file name (at most 79 characters)"},
    // Accepted without effect.
    {"askvideo", opt_yes_no_no_effect, false, "yes or no (no effect)"},
    {"ramvideo", opt_no_effect, false, "anything (no effect)"},
    {"tplus", opt_yes_no_no_effect, false, "yes or no (no effect)"},
    {"noninterlaced", opt_yes_no_no_effect, false, "yes or no (no effect)"},
    {"maxcolorres", opt_maxcolorres, false, "1, 4, 8, 16 or 24 (no effect)"},
    {"pixelzoom", opt_no_effect, false, "a whole number (no effect)"},
    {"cyclelimit", opt_cyclelimit, false, "a whole number from 2 to 256 (no effect)"},
    {"autokey", opt_autokey, false, "record or play (no effect)"},
    {"autokeyname", opt_autokeyname, false, "a file name (no effect)"},
    {"exitmode", opt_no_effect, false, "a hexadecimal number (no effect)"},
    {"tweaklzw", opt_no_effect, false, "A/B (no effect)"},
    {"printer", opt_no_effect, false, "TYPE[/RESOLUTION[/PORT]] (no effect)"},
    {"printfile", opt_printfile, false, "a file name of at most 79 characters (no effect)"},
    {"rleps", opt_no_effect, false, "yes or no (no effect)"},
    {"colorps", opt_no_effect, false, "yes or no (no effect)"},
    {"epsf", opt_no_effect, false, "a whole number (no effect)"},
    {"title", opt_yes_no_no_effect, false, "yes or no (no effect)"},
    {"translate", opt_no_effect, false, "yes, no or a whole number (no effect)"},
    {"plotstyle", opt_no_effect, false, "a whole number (no effect)"},
    {"halftone", opt_halftone, false, "up to 12 whole numbers (no effect)"},
    {"linefeed", opt_linefeed, false, "cr, lf or crlf (no effect)"},
    {"comport", opt_comport, false, "PORT/BAUD/OPTIONS (no effect)"},
};
// Taken from the table itself, so adding or removing a row needs no other change here.
const int keyword_count = static_cast<int>(std::size(keyword_table));

}  // namespace files
