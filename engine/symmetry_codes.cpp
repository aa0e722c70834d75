// Names of the symmetry codes of the fractal type table, both ways.

#include "engine/symmetry_codes.h"

#include <cctype>
#include <iterator>

namespace engine {

namespace {

struct SymmetryName {
    int code;
    const char* name;
};

constexpr SymmetryName symmetry_names[] = {
    {NOSYM, "NOSYM"},
    {XAXIS, "XAXIS"},
    {YAXIS, "YAXIS"},
    {XYAXIS, "XYAXIS"},
    {ORIGIN, "ORIGIN"},
    {PI_SYM, "PI_SYM"},
    {XAXIS_NOREAL, "XAXIS_NOREAL"},
    {XAXIS_NOPARM, "XAXIS_NOPARM"},
    {YAXIS_NOPARM, "YAXIS_NOPARM"},
    {XYAXIS_NOPARM, "XYAXIS_NOPARM"},
    {ORIGIN_NOPARM, "ORIGIN_NOPARM"},
    {PI_SYM_NOPARM, "PI_SYM_NOPARM"},
    {XAXIS_NOIMAG, "XAXIS_NOIMAG"},
    {NOPLOT, "NOPLOT"},
};
static_assert(std::size(symmetry_names) == 14);

// ASCII comparison without regard to case: formula files name symmetries in any case.
bool same_ignoring_case(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b)
        if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b)))
            return false;
    return *a == *b;
}

}  // namespace

const char* symmetry_name(int code) {
    for (const SymmetryName& s : symmetry_names)
        if (s.code == code) return s.name;
    return nullptr;
}

int symmetry_by_name(const char* name) {
    if (name == nullptr) return -999;
    for (const SymmetryName& s : symmetry_names)
        if (same_ignoring_case(s.name, name)) return s.code;
    return -999;
}

}  // namespace engine
