// How the front-end logic reads and writes its stored settings (section "Tellorin" of the
// options file). The settings layer fills this table at start-up; tests fill it with an
// in-memory store. With a null entry nothing is stored and every read gives its default.
#pragma once

#include <string>

namespace win {

struct SettingsAccess {
    // The stored text of the key, or fallback when it is not stored.
    std::string (*read)(const char* key, const char* fallback);
    // Store the text under the key (only that key's line of the file changes).
    void (*write)(const char* key, const char* value);
};
extern SettingsAccess settings_access;

std::string read_setting(const char* key, const char* fallback);
void write_setting(const char* key, const char* value);
// "True" / "False" values.
bool read_setting_flag(const char* key, bool fallback);
void write_setting_flag(const char* key, bool value);

}  // namespace win
