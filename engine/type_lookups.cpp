// The extra-parameter table, the current type and the lookups on the type table (the table
// itself is formula/type_table.cpp, above the routines its rows name).
//
// [SECTION] Extra-parameter table
// [SECTION] Current type and lookups
#include "engine/type_table.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "engine/settings.h"
#include "engine/type_index.h"

namespace engine {

//-----------------------------------------------------------------------------
// [SECTION] Extra-parameter table
//-----------------------------------------------------------------------------

// Parameters 5 to 10 of the types with MORE_PARAMS (latoocarfian has the flag and no entry).
const ExtraParams extra_params[] = {
    {T_ICONS, {"Omega", "+Degree of symmetry", "", "", "", ""}, {0, 3, 0, 0, 0, 0}},
    {T_ICONS3D, {"Omega", "+Degree of symmetry", "", "", "", ""}, {0, 3, 0, 0, 0, 0}},
    {T_HYPERCOMPLEXJ, {"zj", "zk", "", "", "", ""}, {0, 0, 0, 0, 0, 0}},
    {T_QUATJUL, {"zj", "zk", "", "", "", ""}, {0, 0, 0, 0, 0, 0}},
    {T_PHOENIXCPLX, {"Degree = 0 | >= 2 | <= -3", "", "", "", "", ""}, {0, 0, 0, 0, 0, 0}},
    {T_PHOENIXCPLX_FP, {"Degree = 0 | >= 2 | <= -3", "", "", "", "", ""}, {0, 0, 0, 0, 0, 0}},
    {T_MANDPHOENIXCLX, {"Degree = 0 | >= 2 | <= -3", "", "", "", "", ""}, {0, 0, 0, 0, 0, 0}},
    {T_MANDPHOENIXCLX_FP, {"Degree = 0 | >= 2 | <= -3", "", "", "", "", ""}, {0, 0, 0, 0, 0, 0}},
    {T_FORMULA, {"Real portion of p3", "Imaginary portion of p3", "Real portion of p4",
                 "Imaginary portion of p4", "Real portion of p5", "Imaginary portion of p5"},
     {0, 0, 0, 0, 0, 0}},
    {T_FORMULA_FP, {"Real portion of p3", "Imaginary portion of p3", "Real portion of p4",
                    "Imaginary portion of p4", "Real portion of p5", "Imaginary portion of p5"},
     {0, 0, 0, 0, 0, 0}},
    {T_ANT, {"+Wrap?", "+Random Seed Value (0 = Random, 1 = Reuse Last)", "", "", "", ""},
     {1, 0, 0, 0, 0, 0}},
    {-1, {"", "", "", "", "", ""}, {0, 0, 0, 0, 0, 0}},
};
static_assert(std::size(extra_params) == 12, "eleven entries and the end marker");

//-----------------------------------------------------------------------------
// [SECTION] Current type and lookups
//-----------------------------------------------------------------------------

constinit int current_type = T_MANDEL;
// The table is constant-initialised, so it is complete before this copy is made.
TypeRecord current_record = type_table[T_MANDEL];
std::vector<int> selectable_types;

namespace {

bool valid_type(int type) { return type >= 0 && type < TYPE_COUNT; }

// The extra-parameter entry of a type, nullptr when it has none.
const ExtraParams* extra_entry(int type) {
    if (!valid_type(type) || !(type_table[type].flags & MORE_PARAMS)) return nullptr;
    for (const ExtraParams* e = extra_params; e->type != -1; ++e)
        if (e->type == type) return e;
    return nullptr;
}

// Byte comparison of signed characters over at most n characters (the type list's order).
int compare_signed(const char* a, const char* b, int n) {
    for (int k = 0; k < n; ++k) {
        const auto ca = static_cast<signed char>(a[k]);
        const auto cb = static_cast<signed char>(b[k]);
        if (ca != cb) return ca < cb ? -1 : 1;
        if (ca == 0) return 0;
    }
    return 0;
}

constexpr int NAME_COMPARE_LENGTH = 100;

}  // namespace

void set_current_type(int type) {
    if (!valid_type(type)) return;
    current_type = type;
    current_record = type_table[type];
}

int type_by_name(const char* name) {
    if (name == nullptr) return -1;
    for (int i = 0; i < TYPE_COUNT; ++i)
        if (std::strcmp(type_table[i].name, name) == 0) return i;
    return -1;
}

const char* param_prompt(int type, int i) {
    if (!valid_type(type) || i < 0 || i >= 10) return "";
    if (i < 4) return type_table[type].param_prompt[i];
    const ExtraParams* e = extra_entry(type);
    return e ? e->prompt[i - 4] : "";
}

double param_default(int type, int i) {
    if (!valid_type(type) || i < 0 || i >= 10) return 0;
    if (i < 4) return type_table[type].param_default[i];
    const ExtraParams* e = extra_entry(type);
    return e ? e->defaults[i - 4] : 0;
}

double corner_default(float stored) {
    char text[32];
    for (int digits = 6; digits <= 9; ++digits) {
        std::snprintf(text, sizeof text, "%.*g", digits, (double)stored);
        const double value = std::strtod(text, nullptr);
        if ((float)value == stored) return value;
    }
    return stored;
}

int function_count(int type) {
    if (!valid_type(type)) return 0;
    if (type == T_JULIBROT || type == T_JULIBROT_FP) {
        // julibrot uses the functions of its formula type (never itself).
        const int formula = fractal_opts.julibrot_formula_type;
        if (valid_type(formula) && formula != T_JULIBROT && formula != T_JULIBROT_FP)
            type = formula;
    }
    return static_cast<int>((type_table[type].flags & FUNCTION_BITS) >> 6);
}

const char* display_name(int type) {
    if (!valid_type(type)) return "";
    const char* name = type_table[type].name;
    return name[0] == '*' ? name + 1 : name;
}

void build_selectable_type_list() {
    selectable_types.clear();
    // Every offered type is listed: a cap would hide the last offered types of the table.
    for (int i = 0; i < TYPE_COUNT; ++i)
        if (type_table[i].name[0] != '*' && (type_table[i].flags & OFFERED))
            selectable_types.push_back(i);
    std::sort(selectable_types.begin(), selectable_types.end(), [](int a, int b) {
        return compare_signed(type_table[a].name, type_table[b].name, NAME_COMPARE_LENGTH) < 0;
    });
}

}  // namespace engine
