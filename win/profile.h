// Profile strings: single values in the "[section]" / "key=value" text of an INI file, read
// and written so that a write changes only the one line it must and leaves every other byte
// of the file (comments, other sections, line ends, a missing final line end) as it was.
#pragma once

#include <string>

namespace win {

// How the text is read:
// - A line whose first non-blank character is '[' starts a section; its name is the text up
//   to the next ']', blanks around it dropped. Lines before the first section belong to none.
// - A line whose first non-blank character is ';' is a comment; a line without '=' is no key.
// - Otherwise the key is the text before the first '=' and the value the text after it, each
//   with surrounding blanks dropped; a value enclosed in a matching pair of quotes (' or ")
//   loses them.
// - Section and key names are matched without regard to ASCII case. Only the first section
//   of a name counts, and within it the first line of a key.
// - CR LF and LF line ends are both read; Ctrl-Z is an ordinary character.

// The value of `key` in `section` of the text: true and *value set when there is one.
bool profile_text_find(const std::string& text, const char* section, const char* key, std::string* value);

// The text with `key` in `section` set to `value`:
// - an existing key keeps its line up to the value (the key as spelled, '=' and the blanks
//   after it); only the value changes, the line end stays;
// - a missing key becomes a line "key=value" after the section's last key line (after its
//   header when it has none);
// - a missing section is appended at the end of the text, after a blank line when the text
//   does not end in one.
// New lines take the line end of the text's first line (LF when it has none). When the text
// ends without a line end, so does the result.
std::string profile_text_write(const std::string& text, const char* section, const char* key, const char* value);

// The leading decimal integer of a text: blanks, an optional sign, then the digits (0 when
// there are none). Values beyond the 32-bit range give the nearest limit.
int profile_leading_int(const char* text);

// ---- Files --------------------------------------------------------------------------------
// A file that does not exist reads as empty; one that cannot be read gives the default.

std::string read_profile_string(const std::string& file, const char* section, const char* key, const char* fallback);
// The value's leading integer (profile_leading_int), or `fallback` when the key is missing.
int read_profile_int(const std::string& file, const char* section, const char* key, int fallback);

// Write one value: 0, or -1 when the file could not be written (the old file is then left as
// it was). The file is created when missing (its folder must exist). A value holding a line
// end is refused (-1). The new text goes to a uniquely named temporary file in the folder of
// the file (of the file a symbolic link points to), created exclusively, and replaces the old
// file only when it is complete; a file that exists but cannot be read is never replaced.
int write_profile_string(const std::string& file, const char* section, const char* key, const char* value);
// The value written in "%d".
int write_profile_int(const std::string& file, const char* section, const char* key, int value);

}  // namespace win
