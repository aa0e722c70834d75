// The text of one parameter entry: every keyword whose value differs from its reset default,
// in the order the option language reads them back, then the palette in the "colors" code.
// Sections: Line output, Number formats, Comment variables, Colour recording, The entry text.
#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "engine/big_corners.h"
#include "engine/calc.h"
#include "engine/colouring.h"
#include "engine/centre_mag.h"
#include "engine/debug_values.h"
#include "engine/entry_files.h"
#include "engine/geometry.h"
#include "engine/image.h"
#include "engine/messages.h"
#include "engine/palette.h"
#include "engine/perturbation.h"
#include "engine/settings.h"
#include "engine/type_index.h"
#include "engine/type_table.h"
#include "fractals/function_table.h"
#include "formula/formula.h"
#include "files/parameter_writer.h"
#include "files/restore.h"
#include "threed/view3d.h"

namespace files {

ParameterWriter par_writer;

namespace {

using engine::fractal_opts;
using engine::run_opts;

bool debug_is(int value) { return run_opts.debugflag == value; }

}  // namespace

// ---- Line output ---------------------------------------------------------------------------

void put_parameter(const char* format, ...) {
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    const char* p = text;
    if (par_writer.buffer.empty() && *p == ' ') ++p;
    par_writer.buffer += p;
    while (par_writer.buffer.size() > (size_t)LINE_BUFFER_MAX) put_parameter_line();
}

void put_parameter_line() {
    std::string& b = par_writer.buffer;
    const int max_len = run_opts.maxlinelength;
    const int n = (int)b.size();
    int brk = n;
    if (n > max_len - 4) {
        brk = -1;
        for (int i = max_len - 4; i >= 1 && brk < 0; --i)
            if (i < n && b[i] == ' ') brk = i;
        for (int i = max_len - 3; i <= max_len - 1 && brk < 0; ++i)
            if (i >= n || b[i] == ' ') brk = i;
        if (brk < 0) brk = max_len;
        if (brk > n) brk = n;
    }
    const bool at_space = brk < n && b[brk] == ' ';
    const bool continued = brk < n && !at_space;
    if (par_writer.out) std::fprintf(par_writer.out, "  %s%s\n", b.substr(0, brk).c_str(), continued ? "\\" : "");
    b.erase(0, brk + (at_space ? 1 : 0));
}

void flush_parameter_lines() {
    while (!par_writer.buffer.empty()) put_parameter_line();
}

void put_file_parameter(const char* keyword, const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    if (base.empty()) return;
    put_parameter(" %s=%s", keyword, base.c_str());
}

// ---- Number formats ------------------------------------------------------------------------

std::string strip_zeros(std::string text) {
    for (char& c : text) c = (char)std::tolower((unsigned char)c);
    const size_t dot = text.find('.');
    if (dot == std::string::npos) return text;
    const size_t e = text.find('e');
    std::string exponent = e == std::string::npos ? "" : text.substr(e);
    std::string mantissa = e == std::string::npos ? text : text.substr(0, e);
    while (mantissa.size() > dot + 2 && mantissa.back() == '0') mantissa.pop_back();
    return mantissa + exponent;
}

void put_float(bool slash, long double value, int digits) {
    char text[128];
    if (digits >= 16) std::snprintf(text, sizeof text, "%1.*Lg", digits, value);
    else std::snprintf(text, sizeof text, "%1.*g", digits, (double)value);
    put_parameter("%s%s", slash ? "/" : "", strip_zeros(text).c_str());
}

// A value with no big-number form (arbitrary precision off): the extended-precision one,
// written with all the digits asked for.
void put_big_number(bool slash, long double value, int digits) {
    char text[128];
    std::snprintf(text, sizeof text, "%1.*Lg", digits, value);
    put_parameter("%s%s", slash ? "/" : "", strip_zeros(text).c_str());
}

void put_big_number(bool slash, engine::const_bf value, int digits) {
    std::string text(static_cast<size_t>(digits) + 64, '\0');
    engine::bf_to_text(text.data(), static_cast<int>(text.size()), value, digits);
    text.resize(std::strlen(text.c_str()));
    put_parameter("%s%s", slash ? "/" : "", strip_zeros(text).c_str());
}

int corner_precision(double a, double b, double c) {
    auto diff = [](double u, double v) {
        const double d = std::fabs(u - v);
        return d == 0 ? 1e20 : d;
    };
    double d = std::fmin(diff(a, b), std::fmin(diff(a, c), diff(b, c)));
    int digits = 7;
    if (run_opts.debugflag >= engine::DEBUG_CORNER_DIGITS && run_opts.debugflag <= engine::DEBUG_CORNER_DIGITS_LAST)
        digits = run_opts.debugflag - engine::DEBUG_CORNER_DIGITS;
    while (d < 1 && digits <= 16) d *= 10, ++digits;
    return digits;
}

int getprecdbl(int choice) {
    const engine::Geometry& g = engine::geom;
    double r = choice == 0 ? 2047 : engine::image.width - 1;
    const double xdel = (g.xxmax - g.xx3rd) / r, ydel2 = (g.yy3rd - g.yymin) / r;
    if (choice == 1) r = engine::image.height - 1;
    const double ydel = (g.yymax - g.yy3rd) / r, xdel2 = (g.xx3rd - g.xxmin) / r;
    double del = std::fmin(std::fabs(xdel) + std::fabs(xdel2), std::fabs(ydel) + std::fabs(ydel2));
    if (del == 0 || !std::isfinite(del)) {
        show_corners("getprecdbl");
        return -1;
    }
    int digits = 1;
    while (del < 1) ++digits, del *= 10;
    return digits < 3 ? 3 : digits;
}

int big_corner_precision() {
    if (engine::big_on()) {
        const int digits = engine::big_corner_digits(2047, 2047);
        if (digits < 0) show_corners("big_corner_precision");
        return digits;
    }
    const engine::Geometry& g = engine::geom;
    const long double r = 2047;
    const long double xdel = ((long double)g.xxmax - g.xx3rd) / r, ydel2 = ((long double)g.yy3rd - g.yymin) / r;
    const long double ydel = ((long double)g.yymax - g.yy3rd) / r, xdel2 = ((long double)g.xx3rd - g.xxmin) / r;
    long double del = std::fmin(std::fabs(xdel + xdel2), std::fabs(ydel + ydel2));
    if (del == 0 || !std::isfinite((double)del)) {
        show_corners("big_corner_precision");
        return -1;
    }
    int digits = 1;
    while (del < 1) ++digits, del *= 10;
    if (digits < 3) digits = 3;
    const long double mag = corners_to_centre().magnification;
    if (std::isfinite((double)mag) && mag > 0) {
        char text[64];
        std::snprintf(text, sizeof text, "%+.1Le", mag);
        const char* e = std::strchr(text, 'e');
        const int exponent = e ? std::atoi(e + 1) : 0;
        if (digits < exponent + 4) digits = exponent + 4;
    }
    return digits;
}

// ---- Comment variables ---------------------------------------------------------------------

namespace {

// The text of one comment variable; false when the name is unknown.
bool comment_variable(const std::string& name, std::string& text) {
    const std::time_t now = std::time(nullptr);
    char date[32];
    std::strftime(date, sizeof date, "%a %b %e %H:%M:%S %Y", std::localtime(&now));
    const std::string d = date;  // "Www Mmm dd hh:mm:ss yyyy"
    char number[32];
    if (name == "year") text = d.substr(20, 4);
    else if (name == "month") text = d.substr(4, 3);
    else if (name == "day") text = d.substr(8, 2);
    else if (name == "hour") text = d.substr(11, 2);
    else if (name == "min") text = d.substr(14, 2);
    else if (name == "sec") text = d.substr(17, 2);
    else if (name == "time") text = d.substr(11, 8);
    else if (name == "date") text = d.substr(4, 3) + " " + d.substr(8, 2) + ", " + d.substr(20, 4);
    else if (name == "calctime") text = format_calc_time(engine::calc.calc_time_total);
    else if (name == "version") text = std::to_string(engine::THIS_RELEASE);
    else if (name == "patch") text = std::to_string(engine::THIS_PATCH_LEVEL);
    else if (name == "xdots") std::snprintf(number, sizeof number, "%d", engine::image.width), text = number;
    else if (name == "ydots") std::snprintf(number, sizeof number, "%d", engine::image.height), text = number;
    else if (name == "vidkey") text = current_video_key();
    else return false;
    return true;
}

}  // namespace

void expand_comment(std::string& target, const std::string& source) {
    if (source.empty()) return;
    constexpr size_t SOURCE_MAX = 57, TARGET_MAX = 56, NAME_MAX = 12;
    std::string out, name;
    bool escaped = false, in_name = false;
    for (size_t i = 0; i < source.size() && i < SOURCE_MAX; ++i) {
        const char c = source[i];
        if (!escaped && c == '\\') {
            escaped = true;
            continue;
        }
        if (!escaped && c == '$') {
            if (in_name) {
                std::string text;
                if (comment_variable(name, text)) out += text;
                else engine::stop_message(0, ("Unknown comment variable " + name).c_str());
                name.clear();
            }
            in_name = !in_name;
            continue;
        }
        const char literal = (!escaped && c == '_') ? ' ' : c;
        escaped = false;
        if (in_name) {
            if (name.size() < NAME_MAX) name += literal;
        } else {
            out += literal;
        }
    }
    target = out.substr(0, TARGET_MAX);
}

// ---- Colour recording ----------------------------------------------------------------------

namespace {

char colour_code(int v) {
    if (v < 10) return (char)('0' + v);
    if (v < 36) return (char)('A' + v - 10);
    return (char)(v + 59);
}

}  // namespace

std::string encode_colours(int count) {
    const auto& v = engine::palette.dac;
    std::string text;
    int cur = 0, force = 0, diffmag = -1;
    int d1[4][3] = {}, d2[4][3] = {};
    for (;;) {
        for (int j = 0; j < 3; ++j) text += colour_code(v[cur][j] & 63);
        if (++cur >= count) break;
        if (debug_is(engine::DEBUG_ALL_COLOURS)) continue;
        if (force > 0) {
            --force;
            continue;
        }
        int scan = cur, k = 0;
        bool stopped = false;
        for (; scan < count && !stopped; stopped || ++scan) {
            const int span = std::min(scan - cur, 3);
            for (k = 0; k <= span && !stopped; stopped || ++k)
                for (int j = 0; j < 3; ++j) {
                    if (!debug_is(engine::DEBUG_NO_CURVE_CHECK) && cur + 4 < scan && scan < count - 5 &&
                        std::abs(2 * v[scan][j] - v[scan - 5][j] - v[scan + 5][j]) >= 2) {
                        stopped = true;
                        break;
                    }
                    const int delta = v[scan][j] - v[scan - k - 1][j];
                    if (k == scan - cur) {
                        d1[k][j] = d2[k][j] = delta;
                    } else if (delta != d1[k][j] && delta != d2[k][j]) {
                        diffmag = std::abs(delta - d1[k][j]);
                        if (d1[k][j] != d2[k][j] || diffmag != 1) {
                            stopped = true;
                            break;
                        }
                        d2[k][j] = delta;
                    }
                }
        }
        if (scan - cur <= 2) continue;
        if (stopped) {
            if (diffmag < 3) force = 2, --scan;
            if (k > 0) force += k, --scan;
        }
        --scan;
        if (scan - cur >= 2) {
            char run[16];
            std::snprintf(run, sizeof run, "<%d>", scan - cur);
            text += run;
            cur = scan;
        } else {
            force = 0;
        }
    }
    return text;
}

// ---- The entry text ------------------------------------------------------------------------

namespace {

bool is_type(int t) { return engine::current_type == t; }
bool julibrot() { return is_type(engine::T_JULIBROT) || is_type(engine::T_JULIBROT_FP); }
bool formula_type() { return is_type(engine::T_FORMULA) || is_type(engine::T_FORMULA_FP); }

std::string without_star(const char* name) { return name[0] == '*' ? name + 1 : name; }

// The 3D mode as the writer counts it: 1 "yes", 2 overlay, 0 off, and -1 for a fractal type
// drawn in 3D (the 3D orbit and IFS types), which writes its fractal items and its view.
int mode_3d() {
    if (fractal_opts.display3d != 0) return fractal_opts.display3d < 0 ? 2 : fractal_opts.display3d;
    return engine::type_table[engine::current_type].flags & engine::USES_3D_PARAMS ? -1 : 0;
}

// The big corners with the digits the window needs; the third pair when it differs.
void put_big_corners() {
    using namespace engine;
    const int digits = std::max(big_corner_precision(), 3);
    put_parameter(" corners=");
    put_big_number(false, const_bf(saved_bf(BIG_XXMIN)), digits);
    put_big_number(true, const_bf(saved_bf(BIG_XXMAX)), digits);
    put_big_number(true, const_bf(saved_bf(BIG_YYMIN)), digits);
    put_big_number(true, const_bf(saved_bf(BIG_YYMAX)), digits);
    if (big_corners_rotated()) {
        put_big_number(true, const_bf(saved_bf(BIG_XX3RD)), digits);
        put_big_number(true, const_bf(saved_bf(BIG_YY3RD)), digits);
    }
}

void put_corners() {
    if (engine::big_on() && !par_writer.pieces) {
        put_big_corners();
        return;
    }
    const engine::Geometry& g = engine::geom;
    // A piece's corners are written in full: its pixels must fall on those of the whole image.
    const int xd = par_writer.pieces ? 17 : corner_precision(g.xxmin, g.xxmax, g.xx3rd);
    const int yd = par_writer.pieces ? 17 : corner_precision(g.yymin, g.yymax, g.yy3rd);
    put_parameter(" corners=");
    put_float(false, g.xxmin, xd);
    put_float(true, g.xxmax, xd);
    put_float(true, g.yymin, yd);
    put_float(true, g.yymax, yd);
    if (g.xx3rd != g.xxmin || g.yy3rd != g.yymin) {
        put_float(true, g.xx3rd, xd);
        put_float(true, g.yy3rd, yd);
    }
}

void put_centre_mag() {
    CentreMag cm;
    if (engine::big_on()) {
        const int mark = engine::stack_mark();
        engine::bf_t cx = engine::alloc_bf(), cy = engine::alloc_bf();
        cm = corners_to_centre_big(cx, cy);
        const int digits = std::max(big_corner_precision(), 3);
        put_parameter(" center-mag=");
        put_big_number(false, engine::const_bf(cx), digits);
        put_big_number(true, engine::const_bf(cy), digits);
        engine::stack_release(mark);
    } else {
        cm = corners_to_centre();
        put_parameter(" center-mag=");
        if (engine::geom.min_pixel_step > 0.00006) put_parameter("%g/%g", cm.x, cm.y);
        else put_parameter("%+20.17lf/%+20.17lf", cm.x, cm.y);
    }
    put_parameter("/%.7Lg", cm.magnification);
    double f = cm.xmag_factor;
    if (std::fabs(f) > 0.5) f = (f < 0 ? -1 : 1) * std::floor(std::fabs(f) * 10000 + 0.5) / 10000;
    if (f != 1 || cm.rotation != 0 || cm.skew != 0) {
        put_float(true, f, std::fabs(f) >= 1 ? 5 : 4);
        if (cm.rotation != 0 || cm.skew != 0) put_float(true, cm.rotation, 18);
        if (cm.skew != 0) put_float(true, cm.skew, 18);
    }
}

// Parameters: one more than the highest index with a prompt (formula types: the pairs used).
void put_params() {
    const int type = julibrot() ? fractal_opts.julibrot_formula_type : engine::current_type;
    int count = 0;
    if (formula_type()) {
        const formula::FormulaUsage& u = formula::usage;
        const bool pairs[5] = {u.p1, u.p2, u.p3, u.p4, u.p5};
        for (int i = 0; i < 5; ++i)
            if (pairs[i]) count = 2 * i + 2;
    } else {
        for (int i = 0; i < 10; ++i)
            if (engine::param_prompt(type, i)[0] != '\0') count = i + 1;
        // The inverse Julia types read a fourth parameter without a prompt, the run length
        // of the random-run method: an entry that left it out would read it back as 0.
        if ((is_type(engine::T_JULIA_INVERSE) || is_type(engine::T_JULIA_INVERSE_FP)) && count < 4) count = 4;
    }
    if (count == 0) return;
    const bool tenths = is_type(engine::T_CELLULAR) || is_type(engine::T_ANT);
    put_parameter(" params=");
    for (int i = 0; i < count; ++i) {
        char text[64];
        if (tenths) std::snprintf(text, sizeof text, "%.1f", fractal_opts.params[i]);
        else if (debug_is(engine::DEBUG_LONG_DOUBLE_PARAMS)) std::snprintf(text, sizeof text, "%.17Lg", (long double)fractal_opts.params[i]);
        else std::snprintf(text, sizeof text, "%.17g", fractal_opts.params[i]);
        put_parameter("%s%s", i ? "/" : "", text);
    }
}

const char* inside_name(int v) {
    switch (v) {
    case engine::INSIDE_MAXITER: return "maxiter";
    case engine::INSIDE_ZMAG: return "zmag";
    case engine::INSIDE_BOF60: return "bof60";
    case engine::INSIDE_BOF61: return "bof61";
    case engine::INSIDE_EPSCROSS: return "epsiloncross";
    case engine::INSIDE_STARTRAIL: return "startrail";
    case engine::INSIDE_PERIOD: return "period";
    case engine::INSIDE_FMOD: return "fmod";
    case engine::INSIDE_ATAN: return "atan";
    default: return nullptr;
    }
}

void put_fractal_items() {
    const engine::FractalOptions& o = fractal_opts;
    const int release = release_is_old() ? std::min(o.release, (int)engine::THIS_RELEASE) : engine::THIS_RELEASE;
    put_parameter(" reset=%d", release);
    put_parameter(" type=%s", without_star(engine::current_record.name).c_str());
    if (julibrot()) {
        put_parameter(" julibrotfromto=%.15g/%.15g/%.15g/%.15g", o.julibrot_from_to[0], o.julibrot_from_to[1],
                      o.julibrot_from_to[2], o.julibrot_from_to[3]);
        if (o.julibrot_zdots != 128 || o.julibrot_origin != 8 || o.julibrot_depth != 8 || o.julibrot_height != 7 ||
            o.julibrot_width != 10 || o.julibrot_dist != 24)
            put_parameter(" julibrot3d=%d/%g/%g/%g/%g/%g", o.julibrot_zdots, o.julibrot_origin, o.julibrot_depth,
                          o.julibrot_height, o.julibrot_width, o.julibrot_dist);
        if (o.julibrot_eyes != 0) put_parameter(" julibroteyes=%g", o.julibrot_eyes);
        if (o.julibrot_formula_type != engine::T_JULIA && o.julibrot_formula_type >= 0)
            put_parameter(" orbitname=%s", without_star(engine::type_table[o.julibrot_formula_type].name).c_str());
        static const char* const eyes[] = {"", "lefteye", "righteye", "red-blue"};
        if (o.julibrot_3d_mode > 0 && o.julibrot_3d_mode < 4) put_parameter(" 3dmode=%s", eyes[o.julibrot_3d_mode]);
    }
    if (formula_type()) {
        put_file_parameter("formulafile", entry_kinds[ENTRY_FORMULA].file_name);
        put_parameter(" formulaname=%s", entry_kinds[ENTRY_FORMULA].entry_name.c_str());
        if (formula::usage.ismand) put_parameter(" ismand=%c", o.ismand ? 'y' : 'n');
    }
    if (is_type(engine::T_LSYSTEM)) {
        put_file_parameter("lfile", entry_kinds[ENTRY_LSYSTEM].file_name);
        put_parameter(" lname=%s", entry_kinds[ENTRY_LSYSTEM].entry_name.c_str());
    }
    if (is_type(engine::T_IFS) || is_type(engine::T_IFS3D_FP)) {
        put_file_parameter("ifsfile", entry_kinds[ENTRY_IFS].file_name);
        put_parameter(" ifs=%s", entry_kinds[ENTRY_IFS].entry_name.c_str());
    }
    if (is_type(engine::T_JULIA_INVERSE) || is_type(engine::T_JULIA_INVERSE_FP)) {
        static const char* const methods[] = {"breadth", "depth", "walk", "run"};
        const int method = o.miim_method >= 0 && o.miim_method <= 3 ? o.miim_method : 0;
        put_parameter(" miim=%s/%s", methods[method], o.miim_side ? "right" : "left");
    }
    const std::string functions = fractals::function_list_text();
    if (!functions.empty()) put_parameter(" function=%s", functions.c_str());
    if (o.passes != 'g') put_parameter(" passes=%c", o.passes);
    if (o.stop_pass > 0) put_parameter(" passes=%c%d", o.passes, o.stop_pass);
    if (o.use_center_mag && !par_writer.pieces) put_centre_mag();
    else put_corners();
    put_params();
    if (o.initorbit_mode == 2) put_parameter(" initorbit=pixel");
    else if (o.initorbit_mode == 1) put_parameter(" initorbit=%.15g/%.15g", o.initorbit[0], o.initorbit[1]);
    if (o.float_flag) put_parameter(" float=y");
    if (o.deepzoom == engine::DEEPZOOM_PERTURBATION) put_parameter(" deepzoom=perturbation");
    if (o.maxit != 150) put_parameter(" maxiter=%ld", (long)o.maxit);
    if (o.bailout != 0 && (o.potential_maxcolour == 0 || o.potential_bailout == 0))
        put_parameter(" bailout=%ld", o.bailout);
    static const char* const tests[] = {"mod", "real", "imag", "or", "and", "manh", "manr"};
    if (o.bailoutest > 0 && o.bailoutest < 7) put_parameter(" bailoutest=%s", tests[o.bailoutest]);
    if (o.fillcolor != -1) put_parameter(" fillcolor=%d", o.fillcolor);
    if (o.inside != 1) {
        if (const char* name = inside_name(o.inside)) put_parameter(" inside=%s", name);
        else put_parameter(" inside=%d", o.inside);
    }
    if (o.proximity != 0.01 &&
        (o.inside == engine::INSIDE_EPSCROSS || o.inside == engine::INSIDE_FMOD || o.outside == engine::OUTSIDE_FMOD))
        put_parameter(" proximity=%.15g", o.proximity);
    if (o.outside != -1) {
        static const char* const outs[] = {"", "", "real", "imag", "mult", "summ", "atan", "fmod", "tdis"};
        if (o.outside <= -2 && o.outside >= -8) put_parameter(" outside=%s", outs[-o.outside]);
        else put_parameter(" outside=%d", o.outside);
    }
    if (o.logmap != 0) {
        if (o.logmap == -1) put_parameter(" logmap=old");
        else if (o.logmap == 1) put_parameter(" logmap=yes");
        else put_parameter(" logmap=%ld", (long)o.logmap);
    }
    if (o.logmode != 0 && o.logmap != 0) put_parameter(" logmode=%s", o.logmode == 1 ? "fly" : "table");
    if (o.potential_maxcolour != 0) {
        put_parameter(" potential=%d/%g/%d", o.potential_maxcolour, o.potential_slope, o.potential_bailout);
        if (o.potential_16bit) put_parameter("/16bit");
    }
    if (o.inversion[0] != 0)
        put_parameter(" invert=%-1.15lg/%-1.15lg/%-1.15lg", o.inversion[0], o.inversion[1], o.inversion[2]);
    if (o.decomp[0] != 0) put_parameter(" decomp=%d", o.decomp[0]);
    if (o.distest != 0)
        put_parameter(" distest=%ld/%d/%d/%d", (long)o.distest, o.distest_width,
                      o.distest_res[0] ? o.distest_res[0] : engine::image.width,
                      o.distest_res[1] ? o.distest_res[1] : engine::image.height);
    if (o.olddemmcolors) put_parameter(" olddemmcolors=y");
    if (o.biomorph != -1) put_parameter(" biomorph=%d", o.biomorph);
    if (o.finattract) put_parameter(" finattract=y");
    if (o.forced_symmetry != 999) {
        if (o.forced_symmetry == 1000 && !par_writer.pieces)
            engine::stop_message(0, "Regenerate before <b> to get correct symmetry");
        static const char* const syms[] = {"none", "xaxis", "yaxis", "xyaxis", "origin", "pi"};
        const int s = o.forced_symmetry;
        put_parameter(" symmetry=%s", syms[s >= 1 && s <= 5 ? s : 0]);
    }
    if (o.periodicity != 1) put_parameter(" periodicity=%d", o.periodicity);
    if (o.rseed_given) put_parameter(" rseed=%d", o.rseed);
    if (!o.ranges.empty()) {
        put_parameter(" ranges=");
        // A striped range is stored as -1, width, limit and written as "-width/limit".
        const std::vector<int>& r = o.ranges;
        for (size_t i = 0; i < r.size(); ++i) {
            const char* sep = i ? "/" : "";
            if (r[i] == -1 && i + 2 < r.size()) {
                put_parameter("%s-%d/%d", sep, r[i + 1], r[i + 2]);
                i += 2;
            } else {
                put_parameter("%s%d", sep, r[i]);
            }
        }
    }
}

void put_3d_items() {
    const threed::View3D& v = threed::view3d;
    const int mode = mode_3d();
    if (mode > 0) {
        put_parameter(" 3d=%s", mode == 1 ? "yes" : "overlay");
        if (!restore.loaded_3d) put_file_parameter("filename", run_opts.filename);
        if (v.sphere) {
            put_parameter(" sphere=y");
            put_parameter(" latitude=%d/%d", v.rotation[2], v.xscale);
            put_parameter(" longitude=%d/%d", v.rotation[0], v.rotation[1]);
            put_parameter(" radius=%d", v.yscale);
        }
        put_parameter(" scalexyz=%d/%d", v.xscale, v.yscale);
        put_parameter(" roughness=%d", v.roughness);
        put_parameter(" waterline=%d", v.waterline);
        // Always: "3d" makes the fill 2, so a points image (0) would come back as a surface.
        put_parameter(" filltype=%d", v.filltype);
        if (v.transparent[0] || v.transparent[1]) put_parameter(" transparent=%d/%d", v.transparent[0], v.transparent[1]);
        if (v.preview) {
            put_parameter(" preview=yes");
            if (v.showbox) put_parameter(" showbox=yes");
            put_parameter(" coarse=%d", v.coarse);
        }
        if (v.ray) {
            put_parameter(" ray=%d", v.ray);
            if (v.brief) put_parameter(" brief=y");
        }
        if (v.filltype > 4) {
            put_parameter(" lightsource=%d/%d/%d", v.lightsource[0], v.lightsource[1], v.lightsource[2]);
            if (v.smoothing) put_parameter(" smoothing=%d", v.smoothing);
        }
        if (v.randomize) put_parameter(" randomize=%d", v.randomize);
        if (v.fullcolor) put_parameter(" fullcolor=y");
        if (v.usegrayscale) put_parameter(" usegrayscale=y");
        if (v.ambient) put_parameter(" ambient=%d", v.ambient);
        if (v.haze) put_parameter(" haze=%d", v.haze);
        if (v.background[0] != 51 || v.background[1] != 153 || v.background[2] != 200)
            put_parameter(" background=%d/%d/%d", v.background[0], v.background[1], v.background[2]);
    }
    if (mode != 0) {
        if (!v.sphere || mode < 0) put_parameter(" rotation=%d/%d/%d", v.rotation[0], v.rotation[1], v.rotation[2]);
        put_parameter(" perspective=%d", v.perspective);
        put_parameter(" xyshift=%d/%d", v.xyshift[0], v.xyshift[1]);
        if (v.xyadjust[0] || v.xyadjust[1]) put_parameter(" xyadjust=%d/%d", v.xyadjust[0], v.xyadjust[1]);
        if (v.stereo) {
            put_parameter(" stereo=%d", v.stereo);
            put_parameter(" interocular=%d", v.interocular);
            put_parameter(" converge=%d", v.converge);
            put_parameter(" crop=%d/%d/%d/%d", v.crop[0], v.crop[1], v.crop[2], v.crop[3]);
            put_parameter(" bright=%d/%d", v.bright[0], v.bright[1]);
        }
    }
}

void put_general_items() {
    const engine::FractalOptions& o = fractal_opts;
    if (o.view_window) {
        put_parameter(" viewwindows=%g/%g/%s/%d/%d", o.view_reduction, o.view_aspect, o.view_crop ? "yes" : "no",
                      o.view_xdots, o.view_ydots);
    }
    if (o.cyclerange_lo != 1 || o.cyclerange_hi != 255) put_parameter(" cyclerange=%d/%d", o.cyclerange_lo, o.cyclerange_hi);
    if (o.sound != 9) {
        static const char* const sounds[] = {"off", "beep", "x", "y", "z"};
        const int s = o.sound & 7;
        put_parameter(" sound=%s", sounds[s <= 4 ? s : 0]);
    }
    if (o.nobof) put_parameter(" nobof=yes");
    if (o.orbit_delay > 0) put_parameter(" orbitdelay=%d", o.orbit_delay);
    if (run_opts.showorbit) put_parameter(" showorbit=yes");
}

}  // namespace

void write_parameter_text(const std::string& colour_spec, bool colours_only, int colour_count) {
    par_writer.buffer.clear();
    if (!colours_only) {
        if (mode_3d() <= 0) put_fractal_items();
        put_3d_items();
        put_general_items();
        if (!colour_spec.empty() && colour_spec[0] == 'n') {
            flush_parameter_lines();
            return;
        }
        if (run_opts.recordcolors == 'c' && colour_spec[0] == '@') {
            flush_parameter_lines();
            put_parameter("; %s=%s", "colors", colour_spec.c_str());
            flush_parameter_lines();
        }
    }
    put_parameter(" %s=", "colors");
    if (run_opts.recordcolors == 'c' || run_opts.recordcolors == 'y' || colour_spec.empty() || colour_spec[0] != '@')
        put_parameter("%s", encode_colours(std::max(1, std::min(256, colour_count))).c_str());
    else put_parameter("%s", colour_spec.c_str());
    flush_parameter_lines();
}

}  // namespace files
