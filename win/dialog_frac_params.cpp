// The fractal-parameters dialog's lines: P parameters (at most 4, up to the first empty
// prompt), F functions (together at most six lines), then the extra parameters that fit;
// the rest read "(n/a)". "OK" checks the function names before it stores anything.
#include "win/dialog_frac_params.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/colouring.h"
#include "engine/geometry.h"
#include "engine/settings.h"
#include "engine/type_table.h"
#include "fractals/function_table.h"

namespace win {

// Lays out the parameter form for one fractal type and writes a confirmed form back to the engine.
// frac_params_fields records how many lines hold parameters, functions and extras, and
// frac_params_accept uses those counts to find each value again, so they must not be altered in
// between. Accepting checks the function names in one pass and stores in a second, which is why a
// bad name leaves the engine untouched.
static const char* const function_labels[4] = {"First Function", "Second Function", "Third Function", "Fourth Function"};

static std::string format(const char* f, double v) {
    char text[64];
    std::snprintf(text, sizeof text, f, v);
    return text;
}

// A field read as the dialog reads it: at most `length` characters, the leading number.
static double leading_number(const std::string& s, size_t length) { return std::atof(s.substr(0, length).c_str()); }

FracParamsFields frac_params_fields(int type) {
    FracParamsFields f;
    // An out-of-range type, such as the -1 that DialogRequest starts with, means the current type.
    if (type < 0 || type >= engine::TYPE_COUNT) type = engine::current_type;
    f.type = type;
    const engine::TypeRecord& r = engine::type_table[type];
    const bool current = type == engine::current_type;
    // Live values belong to the current type only; another type is offered with its own defaults.
    auto param = [&](int i) { return current ? engine::fractal_opts.params[i] : engine::param_default(type, i); };

    int P = 0;
    while (P < 4 && engine::param_prompt(type, P)[0] != '\0') P++;
    const int F = engine::function_count(type);
    // Functions keep their lines and parameters give way: with F = 4 and P = 4 the form holds only
    // P = 2 parameters.
    if (F + P > FRAC_PARAM_LINES) P = FRAC_PARAM_LINES - F;
    for (int i = 0; i < FRAC_PARAM_LINES; i++) f.label[i] = "(n/a)";
    for (int i = 0; i < P; i++) {
        f.label[i] = engine::param_prompt(type, i);
        f.value[i] = format("%f", param(i));
    }
    for (int i = 0; i < F && P + i < FRAC_PARAM_LINES; i++) {
        f.label[P + i] = function_labels[i];
        f.value[P + i] = fractals::function_table[fractals::fn_slots.index[i]].name;
    }
    if (r.flags & engine::MORE_PARAMS) {
        int j = 0;
        while (j < FRAC_PARAM_LINES - F - P && engine::param_prompt(type, 4 + j)[0] != '\0') {
            f.label[P + F + j] = engine::param_prompt(type, 4 + j);
            f.value[P + F + j] = format("%f", param(4 + j));
            j++;
        }
        f.extras = j;
    }
    f.params = P;
    f.functions = F;
    f.bailout = std::to_string(engine::fractal_opts.bailout);
    const auto& g = engine::geom;
    if (current) {
        f.corner[0] = format("%.12f", g.xxmin), f.corner[1] = format("%.12f", g.xxmax);
        f.corner[2] = format("%.12f", g.yymin), f.corner[3] = format("%.12f", g.yymax);
    } else {
        f.corner[0] = format("%.12f", r.xmin_default), f.corner[1] = format("%.12f", r.xmax_default);
        f.corner[2] = format("%.12f", r.ymin_default), f.corner[3] = format("%.12f", r.ymax_default);
    }
    f.bailoutest = engine::fractal_opts.bailoutest;
    return f;
}

// The match is exact, so the caller lower-cases the typed name first. Returns -1 when no name
// fits.
static int function_by_name(const std::string& text) {
    for (int i = 0; i < fractals::FUNCTION_COUNT; i++)
        if (text == fractals::function_table[i].name) return i;
    return -1;
}

int frac_params_accept(const FracParamsFields& f, DialogMessage& message) {
    std::string names[4];
    for (int i = 0; i < f.functions && i < 4; i++) {
        std::string text = f.value[f.params + i];
        // The cast to unsigned char is needed because tolower is undefined for negative character
        // values.
        for (char& c : text) c = (char)std::tolower((unsigned char)c);
        if (function_by_name(text) < 0) {
            char line[160];
            // Quotes the name as it was typed, not the lower-cased copy.
            std::snprintf(line, sizeof line, "Trig param %d, '%s' is not a valid trig function\n", i + 1,
                          f.value[f.params + i].c_str());
            message = DialogMessage{std::string(line) + "Try sin, cos, tan, cotan, sinh, etc.", "Morvalen For Windows",
                                    ICON_NONE, false};
            return 0;
        }
        names[i] = text;
    }
    auto& opts = engine::fractal_opts;
    // Must come before the fields are stored. It resets all ten parameters, so those without a
    // line on the form get the new type's defaults instead of the old type's values.
    if (f.type != engine::current_type) {
        engine::set_current_type(f.type);
        for (int i = 0; i < 10; i++) opts.params[i] = engine::param_default(f.type, i);
    }
    for (int i = 0; i < f.params; i++) opts.params[i] = leading_number(f.value[i], 20);
    for (int i = 0; i < f.functions && i < 4; i++) fractals::select_function(i, names[i].c_str());
    // The reverse of the layout above: with P = 2 and F = 1, value[3] goes to params[4].
    for (int j = 0; j < f.extras; j++) opts.params[4 + j] = leading_number(f.value[f.params + f.functions + j], 20);
    opts.bailout = (long)leading_number(f.bailout, 10);
    if (f.bailoutest >= 0 && f.bailoutest <= 6) opts.bailoutest = f.bailoutest;
    auto& g = engine::geom;
    // The third corner is set to the minimum corner, replacing whatever third corner was there
    // before.
    g.xxmin = g.xx3rd = leading_number(f.corner[0], 20);
    g.xxmax = leading_number(f.corner[1], 20);
    g.yymin = g.yy3rd = leading_number(f.corner[2], 20);
    g.yymax = leading_number(f.corner[3], 20);
    // The inversion values and the invert flag are cleared together so that they agree.
    for (double& v : opts.inversion) v = 0;
    engine::colouring.invert = false;
    return 1;
}

}  // namespace win
