// The file chooser's rules: a typed pattern lists the matching files (moving into the
// directory typed before it), a name without extension gets the default one, an empty name
// is refused.
#include "win/dialog_open.h"

#include "engine/file_names.h"

namespace win {

std::string file_chooser_directory;

static bool has_wildcard(const std::string& s) { return s.find_first_of("*?") != std::string::npos; }

OpenFields open_fields(const engine::FileChoice& choice) {
    OpenFields f;
    f.title = choice.title;
    f.pattern = choice.pattern.empty() ? "*" : choice.pattern;
    f.extension = choice.extension;
    std::string name = choice.default_name;
    files::normalise_separators(name);
    const size_t slash = name.rfind('/');
    f.directory = choice.directory.empty() ? file_chooser_directory : choice.directory;
    if (slash != std::string::npos) {
        f.directory = name.substr(0, slash + 1);
        name.erase(0, slash + 1);
    }
    if (!f.directory.empty()) files::add_trailing_slash(f.directory);
    f.name = name;
    return f;
}

int open_accept(OpenFields& fields, const std::string& typed, std::string& chosen, DialogMessage& message) {
    std::string name = typed.substr(0, 4095);
    files::normalise_separators(name);
    if (has_wildcard(name)) {
        const size_t slash = name.rfind('/');
        const std::string dir = slash == std::string::npos ? "" : name.substr(0, slash + 1);
        const std::string pattern = slash == std::string::npos ? name : name.substr(slash + 1);
        if (!dir.empty()) fields.directory = dir[0] == '/' || fields.directory.empty() ? dir : fields.directory + dir;
        const size_t dot = pattern.find('.');
        if (dot != std::string::npos && !has_wildcard(pattern.substr(dot))) fields.extension = pattern.substr(dot);
        fields.pattern = pattern.empty() ? "*" : pattern;
        return OPEN_LIST;
    }
    if (name.empty()) {
        message = DialogMessage{"No filename specified.", DEFAULT_MESSAGE_CAPTION, ICON_ERROR, false};
        return OPEN_STAYS;
    }
    // The extension belongs to the file's own name, not to a directory above it.
    const size_t slash = name.rfind('/');
    const std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
    if (base.find('.') == std::string::npos) name += fields.extension;
    chosen = name[0] == '/' ? name : fields.directory + name;
    const size_t chosen_slash = chosen.rfind('/');
    file_chooser_directory = chosen_slash == std::string::npos ? "" : chosen.substr(0, chosen_slash + 1);
    return OPEN_CHOSEN;
}

}  // namespace win
