// The option keywords: one handler per keyword, grouped as the vocabulary is (start-up only;
// files and names; type and region; iteration and colouring; display and diagnostics), and
// the keyword table the interpreter searches.
#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <iterator>
#include <string>

#include "engine/bailout.h"
#include "engine/geometry.h"
#include "engine/settings.h"
#include "engine/type_index.h"
#include "engine/type_table.h"
#include "files/centre_mag.h"
#include "files/options.h"

namespace files {

namespace {

using engine::fractal_opts;
using engine::geom;
using engine::run_opts;

constexpr size_t MAX_PATH_VALUE = 4095;  // file names are not held to short-name limits
constexpr int MAX_PARAMS = 10;
constexpr int RELEASE_OF_BARE_RESET = 1730;  // "reset" without a release number
constexpr int DEBUG_FORCE_BIG = 3200;        // always read corners as big numbers
constexpr int DEBUG_NO_BIG = 3400;           // never read corners as big numbers
constexpr int DOUBLE_DIGITS = 16;            // digits a double holds
constexpr int RESULT_NONE = 0;

// ---- Shared value shapes -------------------------------------------------------------------

// 1 for a value beginning with "y", 0 for "n", -1 otherwise.
int yes_no(const Argument& a) { return a.parts.yes_no[0]; }

template <typename T>
int set_yes_no(const Argument& a, T& target, int flags) {
    const int yn = yes_no(a);
    if (yn < 0) return RESULT_BAD;
    target = static_cast<T>(yn);
    return flags;
}

// The first part as an integer within lo..hi (a non-integer reads as NOT_AN_INT).
bool int_in_range(const Argument& a, int lo, int hi) {
    return a.parts.first_int >= lo && a.parts.first_int <= hi;
}

// The first part as a number within lo..hi.
bool number_in_range(const Argument& a, double lo, double hi) {
    return a.parts.floats[0] >= lo && a.parts.floats[0] <= hi;
}

bool all_parts_numeric(const Argument& a) { return a.parts.float_parts == a.parts.total_parts; }

// A file or directory name of at most MAX_PATH_VALUE characters; stored only when take is set.
int set_path(const Argument& a, std::string& target, bool take, int flags) {
    if (a.value.size() > MAX_PATH_VALUE) return RESULT_BAD;
    // The path merge (directory, base name and extension into the current path) goes here;
    // until it exists a given name replaces the current one and an empty one keeps it.
    if (take && !a.value.empty()) target = a.value;
    return flags;
}

// ---- Arbitrary-precision hand-offs ---------------------------------------------------------
// Corners with more digits than a double holds are to be read again as big numbers. Until
// arbitrary precision exists the double corners stand: these accept and change nothing.
// A failure (-1) will reject the value.

int read_corners_as_big_numbers(const Argument& a, int digits) {
    (void)a, (void)digits;
    return 0;
}

int read_centre_as_big_numbers(const Argument& a, int digits, long double magnification) {
    (void)a, (void)digits, (void)magnification;
    return 0;
}

// ---- Start-up only -------------------------------------------------------------------------

int opt_batch(Argument& a) {
    const int yn = yes_no(a);
    if (yn < 0) return RESULT_BAD;
    run_opts.batch = yn ? engine::BATCH_ON : engine::BATCH_OFF;
    return RESULT_STARTUP;
}

int opt_fpu(Argument& a) {
    if (a.value != "387") return RESULT_BAD;
    run_opts.processor_kind = -1;
    return RESULT_NONE;
}

// ---- Files, names and saving ---------------------------------------------------------------

int opt_savename(Argument& a) {
    // Only the first start or a parameter set loaded later sets it: a restart that replays the
    // command line must not undo the name's advance past saved files.
    return set_path(a, run_opts.savename, run_opts.first_start || a.mode == MODE_PAR, RESULT_NONE);
}

int opt_overwrite(Argument& a) { return set_yes_no(a, run_opts.overwrite, RESULT_NONE); }

int opt_warn(Argument& a) {
    const int yn = yes_no(a);
    if (yn < 0) return RESULT_BAD;
    run_opts.overwrite = yn == 0;
    return RESULT_NONE;
}

int opt_reset(Argument& a) {
    if (!int_in_range(a, 0, INT_MAX)) return RESULT_BAD;
    engine::reset_fractal_group();
    const int n = a.parts.first_int;
    fractal_opts.release = n == 0 ? RELEASE_OF_BARE_RESET : n;
    return RESULT_RESET | RESULT_FRACTAL;
}

// ---- Fractal type, region and parameters ---------------------------------------------------

int opt_type(Argument& a) {
    std::string name = a.value;
    if (!name.empty() && name.back() == '*') name.pop_back();
    if (name == "ifs3d") name = "ifs";
    // Hidden twins are reached through "float", never by name.
    if (name.empty() || name[0] == '*') return RESULT_BAD;
    const int type = engine::type_by_name(name.c_str());
    if (type < 0) return RESULT_BAD;

    engine::set_current_type(type);
    const engine::TypeRecord& r = engine::type_table[type];
    if (!fractal_opts.corners_given) {
        geom.xxmin = geom.xx3rd = r.xmin_default;
        geom.xxmax = r.xmax_default;
        geom.yymin = geom.yy3rd = r.ymin_default;
        geom.yymax = r.ymax_default;
    }
    if (!fractal_opts.params_given)
        for (int i = 0; i < MAX_PARAMS; ++i) fractal_opts.params[i] = engine::param_default(type, i);
    return RESULT_FRACTAL;
}

int opt_params(Argument& a) {
    const int n = a.parts.total_parts;
    if (!all_parts_numeric(a) || n > MAX_PARAMS) return RESULT_BAD;
    fractal_opts.params_given = true;
    for (int i = 0; i < MAX_PARAMS; ++i) fractal_opts.params[i] = i < n ? a.parts.floats[i] : 0;
    // With arbitrary precision on, the big-number forms of the parameters are read here too.
    return RESULT_FRACTAL;
}

bool cellular() { return engine::current_type == engine::T_CELLULAR; }

// Digits the corner options ask for, or 0 when doubles do.
int big_digits_wanted(int digits) {
    if (run_opts.debugflag == DEBUG_NO_BIG) return 0;
    return (digits > DOUBLE_DIGITS || run_opts.debugflag == DEBUG_FORCE_BIG) ? digits : 0;
}

int opt_corners(Argument& a) {
    const int n = a.parts.total_parts;
    if (!all_parts_numeric(a) || (n != 0 && n != 4 && n != 6)) return RESULT_BAD;
    if (cellular()) return RESULT_FRACTAL;  // its window is fixed
    fractal_opts.use_center_mag = false;
    if (n == 0) return RESULT_NONE;  // only the form is switched
    fractal_opts.corners_given = true;

    size_t longest = 0;
    for (int i = 0; i < n; ++i) longest = std::max(longest, a.parts.texts[i].size());
    if (int digits = big_digits_wanted(static_cast<int>(longest) + 1))
        if (read_corners_as_big_numbers(a, digits) < 0) return RESULT_BAD;

    const double* v = a.parts.floats;
    geom.xxmin = v[0], geom.xxmax = v[1], geom.yymin = v[2], geom.yymax = v[3];
    geom.xx3rd = n == 6 ? v[4] : v[0];
    geom.yy3rd = n == 6 ? v[5] : v[2];
    return RESULT_FRACTAL;
}

// The magnification at extended precision, read again from its text.
long double magnification_of(const Argument& a) {
    const std::string& text = a.parts.texts[2];
    char* end = nullptr;
    const long double m = std::strtold(text.c_str(), &end);
    // The marker of a long digit string has no readable text; its value stands.
    return end == text.c_str() ? static_cast<long double>(a.parts.floats[2]) : m;
}

int opt_center_mag(Argument& a) {
    const int n = a.parts.total_parts;
    if (!all_parts_numeric(a) || n == 1 || n == 2) return RESULT_BAD;
    if (cellular()) return RESULT_FRACTAL;  // its window is fixed
    if (n == 0) {
        fractal_opts.use_center_mag = true;  // only the form is switched
        return RESULT_NONE;
    }
    const long double mag = magnification_of(a);
    if (a.parts.floats[2] == 0 || mag == 0 || std::fabs(mag) > DBL_MAX) return RESULT_BAD;

    const int exponent = static_cast<int>(std::floor(std::log10(std::fabs(mag))));
    if (int digits = big_digits_wanted(exponent + 4))
        if (read_centre_as_big_numbers(a, digits, mag) < 0) return RESULT_BAD;

    CentreMag cm;
    cm.x = a.parts.floats[0];
    cm.y = a.parts.floats[1];
    cm.magnification = mag;
    cm.xmag_factor = (n > 3 && a.parts.floats[3] != 0) ? a.parts.floats[3] : 1;
    cm.rotation = n > 4 ? a.parts.floats[4] : 0;
    cm.skew = n > 5 ? a.parts.floats[5] : 0;
    centre_to_corners(cm);
    fractal_opts.use_center_mag = true;
    fractal_opts.corners_given = true;
    return RESULT_FRACTAL;
}

int opt_float(Argument& a) { return set_yes_no(a, fractal_opts.float_flag, RESULT_STARTUP); }

// ---- Iteration, colouring and drawing ------------------------------------------------------

int opt_maxiter(Argument& a) {
    // The count is kept as a 32-bit integer, so a larger one cannot be kept.
    if (!number_in_range(a, 2, INT_MAX)) return RESULT_BAD;
    fractal_opts.maxit = static_cast<int>(a.parts.floats[0]);
    return RESULT_FRACTAL;
}

int opt_bailout(Argument& a) {
    if (!number_in_range(a, 1, 2.1e9)) return RESULT_BAD;
    fractal_opts.bailout = static_cast<long>(a.parts.floats[0]);
    return RESULT_FRACTAL;
}

int opt_bailoutest(Argument& a) {
    for (int i = 0; i < static_cast<int>(std::size(engine::bailout_test_names)); ++i) {
        if (a.value == engine::bailout_test_names[i]) {
            fractal_opts.bailoutest = i;
            engine::select_bailout_test();
            return RESULT_FRACTAL;
        }
    }
    return RESULT_BAD;
}

int opt_passes(Argument& a) {
    const char mode = a.parts.first_char[0];
    if (mode == '\0' || std::strchr("123gbtsd", mode) == nullptr) return RESULT_BAD;
    fractal_opts.passes = mode;
    fractal_opts.stop_pass = 0;
    // "g" may name the pass at which guessing stops.
    if (mode == 'g' && a.value.size() > 1 && a.value[1] >= '0' && a.value[1] <= '6')
        fractal_opts.stop_pass = a.value[1] - '0';
    return RESULT_FRACTAL;
}

int opt_periodicity(Argument& a) {
    constexpr int LIMIT = 255;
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
        p = std::clamp(a.parts.first_int, -LIMIT, LIMIT);
    }
    return RESULT_FRACTAL;
}

// ---- Display, orbits and diagnostics -------------------------------------------------------

int opt_debugflag(Argument& a) {
    const int n = a.parts.first_int;
    run_opts.debugflag = n & ~1;
    run_opts.timer = (n & 1) != 0;  // the lowest bit is the timer
    return RESULT_NONE;
}

}  // namespace

// The keyword table, searched by name (exact, case-sensitive, first match).
//   name          the keyword as typed, lower case
//   handler       checks the value, sets what it names; result flags or RESULT_BAD
//   startup_only  tried only outside parameter sets loaded after start-up (or with the
//                 debug value that lets them through)
const Keyword keyword_table[] = {
    // Start-up only.
    {"batch", opt_batch, true},
    {"fpu", opt_fpu, true},
    // Files, names and saving.
    {"savename", opt_savename, false},
    {"overwrite", opt_overwrite, false},
    {"warn", opt_warn, false},
    {"reset", opt_reset, false},
    // Fractal type, region and parameters.
    {"type", opt_type, false},
    {"params", opt_params, false},
    {"corners", opt_corners, false},
    {"center-mag", opt_center_mag, false},
    {"float", opt_float, false},
    // Iteration, colouring and drawing.
    {"maxiter", opt_maxiter, false},
    {"bailout", opt_bailout, false},
    {"bailoutest", opt_bailoutest, false},
    {"passes", opt_passes, false},
    {"periodicity", opt_periodicity, false},
    // Display, orbits and diagnostics.
    {"debugflag", opt_debugflag, false},
    {"debug", opt_debugflag, false},
};
const int keyword_count = static_cast<int>(std::size(keyword_table));

}  // namespace files
