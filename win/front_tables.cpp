// The display state, the two tables through which the front-end logic reaches the window and
// the settings, and the settings helpers over them.
#include "win/display.h"
#include "win/main_view.h"
#include "win/settings_access.h"

#include <strings.h>

namespace win {

MainView main_view = {};
Display display;
SettingsAccess settings_access = {};

std::string read_setting(const char* key, const char* fallback) {
    return settings_access.read ? settings_access.read(key, fallback) : std::string(fallback);
}

void write_setting(const char* key, const char* value) {
    if (settings_access.write) settings_access.write(key, value);
}

bool read_setting_flag(const char* key, bool fallback) {
    std::string v = read_setting(key, fallback ? "True" : "False");
    return strcasecmp(v.c_str(), "True") == 0;
}

void write_setting_flag(const char* key, bool value) { write_setting(key, value ? "True" : "False"); }

}  // namespace win
