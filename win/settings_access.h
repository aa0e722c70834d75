// Where the front-end logic's stored settings (section "Tellorin" of the options file) are
// kept: the settings file by default (win/window_settings.cpp); tests put an in-memory store
// in its place. The routines that read and write single settings are in window_settings.h.
#pragma once

#include <string>

namespace win {

struct SettingsAccess {
    // The stored text of the key, or fallback when it is not stored.
    std::string (*read)(const char* key, const char* fallback);
    // Store the text under the key (only that key's line of the file changes): 0, or -1 when
    // it could not be stored.
    int (*write)(const char* key, const char* value);
};
extern SettingsAccess settings_access;
extern const SettingsAccess settings_file_access;  // the settings file: the store at start

// The stored text, or fallback when the key is not stored.
std::string read_setting(const char* key, const char* fallback);
// A "True" / "False" value (also "Yes" and "1"), or fallback when the key is not stored.
bool read_setting_flag(const char* key, bool fallback);
// Store "True" or "False" (the flag form of write_flag_setting).
void write_setting_flag(const char* key, bool value);

}  // namespace win
