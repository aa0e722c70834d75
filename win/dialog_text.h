// How the dialogs read their text fields: the leading number of at most a field's length of
// characters, so that an empty or non-numeric field gives 0, and the text a value is shown as.
#pragma once

#include <string>

namespace win {

// The integer at the start of the first max_length characters (0 when there is none),
// limited to the range of int.
int field_int(const std::string& text, size_t max_length);
// The floating value at the start of the first max_length characters (0 when there is none).
double field_float(const std::string& text, size_t max_length);
// A floating field that still shows the text it was opened with keeps the exact value it
// showed: "%f" would otherwise cut digits off a value the user never touched.
double field_float_kept(const std::string& text, size_t max_length, const std::string& shown, double current);
// printf-style text of a value.
std::string field_text(const char* format, double value);
std::string field_text(const char* format, int value);

}  // namespace win
