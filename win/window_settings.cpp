// Window settings: locating "kptools.ini", the flag, number and position forms of its
// "Tellorin" values, and the stored settings applied when the main window is created.
#include "win/window_settings.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "engine/image.h"
#include "engine/entry_files.h"
#include "win/profile.h"

namespace win {

WindowSettings window_settings;

namespace {

static SettingsWindowOps settings_ops;

bool same_text_any_case(const std::string& text, const char* word) {
    size_t i = 0;
    for (; word[i] != '\0'; ++i) {
        if (i >= text.size()) return false;
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        char w = word[i];
        if (w >= 'A' && w <= 'Z') w = static_cast<char>(w - 'A' + 'a');
        if (c != w) return false;
    }
    return i == text.size();
}

// The user's configuration folder: $XDG_CONFIG_HOME when it is an absolute path, else
// ~/.config; "" when there is no home folder to be found.
std::string configuration_folder() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    if (xdg != nullptr && xdg[0] == '/') return xdg;
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] == '\0') {
        const passwd* user = ::getpwuid(::getuid());
        home = user != nullptr ? user->pw_dir : nullptr;
    }
    if (home == nullptr || home[0] == '\0') return "";
    return std::string(home) + "/.config";
}

// Create the missing folders of a path, each with permissions 0700: 0, or -1.
int make_folders(const std::string& folder) {
    if (folder.empty()) return 0;
    struct stat info;
    if (::stat(folder.c_str(), &info) == 0) return S_ISDIR(info.st_mode) ? 0 : -1;
    const size_t slash = folder.rfind('/');
    if (slash != std::string::npos && slash > 0 && make_folders(folder.substr(0, slash)) != 0) return -1;
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return -1;
    return 0;
}

// Two integers in the form "%d, %d" (blanks around the comma allowed): true when both are there.
bool read_position(const std::string& text, int* left, int* top) {
    const char* p = text.c_str();
    char* end = nullptr;
    errno = 0;
    const long x = std::strtol(p, &end, 10);
    if (end == p) return false;
    p = end;
    while (*p == ' ' || *p == '\t') ++p;
    if (*p++ != ',') return false;
    const long y = std::strtol(p, &end, 10);
    if (end == p || errno == ERANGE) return false;
    if (x < -2147483647L - 1 || x > 2147483647L || y < -2147483647L - 1 || y > 2147483647L) return false;
    *left = static_cast<int>(x);
    *top = static_cast<int>(y);
    return true;
}

}  // namespace

void install_settings_window_ops(const SettingsWindowOps& ops) { settings_ops = ops; }

void locate_settings_file() {
    std::string found = files::find_on_search_path(SETTINGS_FILE_NAME);
    if (!found.empty()) {
        // Absolute, so that a later change of the current folder does not move the settings.
        std::error_code ec;
        const std::filesystem::path absolute = std::filesystem::absolute(found, ec);
        window_settings.file_name = ec ? found : absolute.lexically_normal().string();
        return;
    }
    const std::string folder = configuration_folder();
    window_settings.file_name =
        folder.empty() ? "" : folder + "/" + SETTINGS_FOLDER + "/" + SETTINGS_FILE_NAME;
}

// The settings file as the store: every read and write opens it afresh, so that another
// program's edits between two writes are kept.
static std::string file_read(const char* key, const char* fallback) {
    return read_profile_string(window_settings.file_name, SETTINGS_SECTION, key, fallback);
}

static int file_write(const char* key, const char* text) {
    const std::string& file = window_settings.file_name;
    if (file.empty()) return -1;
    const size_t slash = file.rfind('/');
    if (slash != std::string::npos && slash > 0 && make_folders(file.substr(0, slash)) != 0) return -1;
    return write_profile_string(file, SETTINGS_SECTION, key, text);
}

const SettingsAccess settings_file_access = {file_read, file_write};
SettingsAccess settings_access = settings_file_access;

std::string read_setting(const char* key) {
    std::string value = settings_access.read ? settings_access.read(key, SETTING_NONE) : SETTING_NONE;
    if (value.size() > static_cast<size_t>(SETTING_TEXT_LIMIT)) value.resize(SETTING_TEXT_LIMIT);
    return value;
}

std::string read_setting(const char* key, const char* fallback) {
    std::string value = read_setting(key);
    return same_text_any_case(value, SETTING_NONE) ? std::string(fallback) : value;
}

static bool flag_text(const std::string& value) {
    return same_text_any_case(value, "True") || same_text_any_case(value, "Yes") || value == "1";
}

bool read_flag_setting(const char* key) { return flag_text(read_setting(key)); }

bool read_setting_flag(const char* key, bool fallback) {
    const std::string value = read_setting(key);
    return same_text_any_case(value, SETTING_NONE) ? fallback : flag_text(value);
}

int read_number_setting(const char* key, int fallback) {
    const std::string value = read_setting(key);
    if (same_text_any_case(value, SETTING_NONE)) return fallback;
    return profile_leading_int(value.c_str());
}

int write_setting(const char* key, const char* text) {
    if (window_settings.settings_applying) return 0;
    return settings_access.write ? settings_access.write(key, text) : -1;
}

void write_setting_flag(const char* key, bool value) { write_flag_setting(key, value); }

int write_number_setting(const char* key, int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    return write_setting(key, text);
}

int write_flag_setting(const char* key, bool flag) { return write_setting(key, flag ? "True" : "False"); }

int write_position_setting(const char* key, int left, int top) {
    char text[32];
    std::snprintf(text, sizeof text, "%d, %d", left, top);
    return write_setting(key, text);
}

void apply_window_position(SettingsWindow window, const char* key) {
    const std::string value = read_setting(key);
    if (same_text_any_case(value, SETTING_NONE)) return;
    int left = 0, top = 0;
    if (!read_position(value, &left, &top)) return;
    // The move's own move event must not store the position again; the flag is cleared, not
    // restored, afterwards, so the writes that follow a stored main-window position at
    // creation do reach the file (with the values just read).
    window_settings.settings_applying = true;
    if (settings_ops.move_window) settings_ops.move_window(window, left, top);
    window_settings.settings_applying = false;
}

void store_window_position(SettingsWindow window, const char* key) {
    int left = 0, top = 0;
    if (!settings_ops.get_window_position || settings_ops.get_window_position(window, &left, &top) != 0) return;
    write_position_setting(key, left, top);
}

void apply_stored_settings() {
    WindowSettings& s = window_settings;
    s.settings_applying = true;
    s.image_width = read_number_setting(KEY_IMAGE_WIDTH, DEFAULT_IMAGE_WIDTH);
    s.image_height = read_number_setting(KEY_IMAGE_HEIGHT, DEFAULT_IMAGE_HEIGHT);
    s.prompt_style = read_flag_setting(KEY_MORVALEN_MENUS) ? PROMPT_STYLE_MORVALEN : PROMPT_STYLE_WINDOWS_MENUS;
    engine::image.pixel_by_pixel = read_flag_setting(KEY_PIXEL_BY_PIXEL);
    apply_window_position(SETTINGS_MAIN_WINDOW, KEY_TELLORIN_POSITION);

    const bool sizing_on = settings_ops.window_sizing_on ? settings_ops.window_sizing_on() : true;
    if (read_flag_setting(KEY_WINDOW_SIZING) != sizing_on && settings_ops.toggle_window_sizing)
        settings_ops.toggle_window_sizing();

    const bool bar_open = settings_ops.zoom_bar_open ? settings_ops.zoom_bar_open() : false;
    if (read_flag_setting(KEY_ZOOM_BOX_OPEN) != bar_open) {
        if (settings_ops.open_zoom_bar) settings_ops.open_zoom_bar();
    } else {
        // Items 1007 (out) and 1006 (in) are not in the main menu: no check mark to set.
        s.zoom_out = read_flag_setting(KEY_ZOOM_OUT);
    }

    const bool box_open = settings_ops.coordinate_box_open ? settings_ops.coordinate_box_open() : false;
    if (read_flag_setting(KEY_COORDINATE_BOX_OPEN) != box_open && settings_ops.toggle_coordinate_box)
        settings_ops.toggle_coordinate_box();
    s.settings_applying = false;
}

void store_zoom_direction() { write_flag_setting(KEY_ZOOM_OUT, window_settings.zoom_out); }

}  // namespace win
