// The Save As rules: the kind's extension, the name advanced while a file of it exists, no
// wildcards in a target, and the question before a file is replaced.
#include "win/dialog_save_as.h"

#include "engine/events.h"
#include "engine/file_names.h"
#include "engine/loop_state.h"
#include "engine/settings.h"
#include "win/dialog_entries.h"
#include "win/dialog_open.h"
#include "win/progress_box.h"

namespace win {

// Turns what the Save As dialog holds into a save request for the engine. The fields are filled
// from dialog_request and the last kind, a kind button rewrites the extension, and accepting a
// typed name either refuses it, asks about replacing a file, or hands it to save_as_confirm. An
// answer of SAVE_AS_ASK has stored nothing yet, so the caller must call save_as_confirm itself
// once the user agrees. The directory is shared with the other file choosers through
// file_chooser_directory.
SaveAsState save_as_state;

const char* save_kind_extension(int kind) {
    return kind == SAVE_BMP ? ".bmp" : kind == SAVE_PNG ? ".png" : ".gif";
}

// The dot is searched from the base name on, so a dot in a directory is left alone:
// "pics.d/a.b.gif" with SAVE_BMP gives "pics.d/a.bmp".
std::string with_kind_extension(const std::string& name, int kind) {
    const size_t slash = name.rfind('/');
    const size_t base = slash == std::string::npos ? 0 : slash + 1;
    const size_t dot = name.find('.', base);
    return name.substr(0, dot == std::string::npos ? name.size() : dot) + save_kind_extension(kind);
}

// A typed name split into the directory it names and the file's own name.
static void split_typed(const SaveAsFields& fields, std::string typed, std::string& dir, std::string& name) {
    // Must come before the search below, which knows '/' alone.
    files::normalise_separators(typed);
    const size_t slash = typed.rfind('/');
    dir = fields.directory;
    name = typed;
    if (slash == std::string::npos) return;
    const std::string part = typed.substr(0, slash + 1);
    // With the directory "/home/a/", "b/c.gif" gives "/home/a/b/" and "c.gif", while "/tmp/c.gif"
    // replaces the directory with "/tmp/".
    dir = part[0] == '/' || dir.empty() ? part : dir + part;
    name = typed.substr(slash + 1);
}

SaveAsFields save_as_fields() {
    SaveAsFields f;
    f.title = dialog_request.title;
    f.kind = save_as_state.last_kind != 0 ? save_as_state.last_kind : engine::run_opts.gif87a ? SAVE_GIF87A : SAVE_GIF89A;
    std::string dir, name;
    SaveAsFields here;
    here.directory = file_chooser_directory;
    split_typed(here, dialog_request.default_name, dir, name);
    f.directory = dir;
    name = with_kind_extension(name, f.kind);
    // Existence is tested with the directory, but the bare name is what advances. The bound ends
    // the search even if no free name turns up; save_as_accept still asks before replacing.
    for (int i = 0; i < 100000 && files::file_exists(dir + name); i++) files::next_file_name(name);
    f.name = name;
    return f;
}

// The new text goes to `name`, not to fields.name; an unknown button changes neither.
void save_as_kind(SaveAsFields& fields, int kind, std::string& name) {
    if (kind != SAVE_GIF89A && kind != SAVE_GIF87A && kind != SAVE_BMP && kind != SAVE_PNG) return;
    fields.kind = kind;
    name = with_kind_extension(name, kind);
}

int save_as_accept(SaveAsFields& fields, const std::string& typed, std::string& target, DialogMessage& message) {
    std::string dir, name;
    split_typed(fields, typed.substr(0, 4095), dir, name);
    // A path that ends in '/' also lands here, since nothing is left after its last slash.
    if (name.empty()) {
        message = DialogMessage{"No filename specified.", DEFAULT_MESSAGE_CAPTION, ICON_ERROR, false};
        return SAVE_AS_STAYS;
    }
    // A name typed without an extension takes the kind's.
    if (name.find('.') == std::string::npos) name += save_kind_extension(fields.kind);
    target = dir + name;
    if (target.find_first_of("*?") != std::string::npos) {
        message = DialogMessage{"Wildcards not allowed.", DEFAULT_MESSAGE_CAPTION, ICON_WARNING, false};
        return SAVE_AS_STAYS;
    }
    if (files::file_exists(target)) {
        message = DialogMessage{"Replace existing " + target + "?", "Save . . .", ICON_QUESTION, true};
        return SAVE_AS_ASK;
    }
    save_as_confirm(fields, target);
    return SAVE_AS_CHOSEN;
}

void save_as_confirm(const SaveAsFields& fields, const std::string& target) {
    save_as_state.last_kind = save_as_state.chosen_kind = fields.kind;
    engine::loop.save_kind = fields.kind == SAVE_BMP     ? engine::SAVE_KIND_BMP
                             : fields.kind == SAVE_PNG    ? engine::SAVE_KIND_PNG
                             : fields.kind == SAVE_GIF87A ? engine::SAVE_KIND_GIF87A
                                                          : engine::SAVE_KIND_GIF89A;
    // Choosing a bitmap or PNG clears the option too, not just GIF89A.
    engine::run_opts.gif87a = fields.kind == SAVE_GIF87A;
    engine::loop.save_target = target;
    engine::flags.save_pending = 1;
    // A cancel request left from earlier would otherwise still stand when this save begins.
    progress_box.cancel_requested = false;
    const size_t slash = target.rfind('/');
    if (slash != std::string::npos) file_chooser_directory = target.substr(0, slash + 1);
}

void save_as_cancel() { engine::flags.save_pending = 0; }

}  // namespace win
