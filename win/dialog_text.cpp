// The dialogs' field parsing: leading numbers within a field length, as the text fields are
// read with a maximum length.
#include "win/dialog_text.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>

namespace win {

int field_int(const std::string& text, size_t max_length) {
    const std::string cut = text.substr(0, max_length);
    errno = 0;
    const long long v = std::strtoll(cut.c_str(), nullptr, 10);
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return (int)v;
}

double field_float(const std::string& text, size_t max_length) {
    const std::string cut = text.substr(0, max_length);
    return std::strtod(cut.c_str(), nullptr);
}

double field_float_kept(const std::string& text, size_t max_length, const std::string& shown, double current) {
    return text == shown ? current : field_float(text, max_length);
}

std::string field_text(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string field_text(const char* format, int value) {
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

}  // namespace win
