// The command table of the main window. menu_command is the window procedure's part: it runs
// the cheap commands at once and stores every other one for the main loop, which then calls
// handle_command. "Cancelled" anywhere below means a dialog returned 0: the command ends
// with nothing changed, so an interrupted calculation resumes.
#include "win/commands.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "control/new_parameters.h"
#include "engine/calc.h"
#include "engine/events.h"
#include "engine/front_end.h"
#include "engine/geometry.h"
#include "engine/image.h"
#include "engine/loop_state.h"
#include "engine/messages.h"
#include "engine/palette.h"
#include "engine/settings.h"
#include "engine/type_table.h"
#include "engine/type_index.h"
#include "engine/entry_files.h"
#include "files/chosen_entry.h"
#include "fractals/ifs.h"
#include "fractals/lsystem.h"
#include "files/palette_files.h"
#include "files/parameter_writer.h"
#include "threed/view3d.h"
#include "win/clipboard.h"
#include "win/colour_cycling.h"
#include "win/coordinate_box.h"
#include "win/dialog_entries.h"
#include "win/dialog_funny_glasses.h"
#include "win/display.h"
#include "win/display_logic.h"
#include "win/progress_box.h"
#include "win/main_view.h"
#include "win/window_settings.h"
#include "win/window_ops.h"
#include "win/zoom_bar.h"

namespace win {

int prompt_style = 0;

void cancel_zoom() {
    if (zoom_bar_value() != 0) reset_zoom_bar();
}

void keep_palette_for_next_image() {
    std::memcpy(engine::palette.saved, engine::palette.dac, sizeof engine::palette.saved);
    engine::loop.palette_with_params = true;
}

static void set_prompt_style(int style) {
    prompt_style = style;
    if (main_view.check_menu_item) {
        main_view.check_menu_item(CMD_MORVALEN_PROMPTS, style == 1);
        main_view.check_menu_item(CMD_WINDOWS_MENUS, style == 0);
    }
    write_setting_flag("MorvalenMenus", style == 1);
}

// Commands 111 and key 1: the colour controls; when confirmed the new colours show.
static void colour_dialog() {
    if (run_dialog(DIALOG_COLOUR) != 1) return;
    if (window_ops.invalidate) window_ops.invalidate(false);
    generate_palette(true);
    draw_palette_bar();
    engine::rebuild_display();
    engine::repaint_whole_image();
}

void menu_command(int number, int extra) {
    switch (number) {
    case CMD_ABOUT: run_dialog(DIALOG_ABOUT); return;
    case CMD_HELP_INDEX: run_dialog(DIALOG_HELP_INDEX); return;
    case CMD_HELP_USING: run_dialog(DIALOG_HELP_USING); return;
    case CMD_HELP_REFERENCE: run_dialog(DIALOG_HELP_REFERENCE); return;
    case CMD_COLOURS: colour_dialog(); return;
    case CMD_STATUS: run_dialog(DIALOG_SHOW_STATUS); return;
    case CMD_WINDOWS_MENUS: set_prompt_style(0); return;
    case CMD_MORVALEN_PROMPTS: set_prompt_style(1); return;
    case CMD_STRAIGHT_TO_3D: return;
    default: break;
    }
    cancel_zoom();
    engine::flags.command_number = number;
    engine::flags.command_extra = extra;
    engine::flags.command_pending = 1;
}

void close_requested() { menu_command(CMD_EXIT, 0); }

void ask_quit() {
    if (window_ops.message && window_ops.message(WINDOW_MESSAGE_QUIT, "Do you want to Quit?") == 1)
        engine::flags.quit_requested = 1;
}

// The name a file chooser offers first when none is stated: the current image's.
static std::string current_image_name() {
    return engine::loop.restore_target.empty() ? engine::run_opts.savename : engine::loop.restore_target;
}

// A file choice: the chosen path, or "" when cancelled.
static std::string choose_file(const char* title, const std::string& default_name, const char* pattern,
                               const char* extension, bool for_saving = false) {
    engine::FileChoice choice;
    choice.title = title;
    choice.default_name = default_name;
    choice.pattern = pattern;
    choice.extension = extension;
    choice.for_saving = for_saving;
    std::string chosen;
    if (engine::ask_file_choice(choice, chosen) != 1) return "";
    return chosen;
}

static void start_restore(const std::string& path) {
    engine::loop.restore_target = path;
    engine::flags.restore_pending = 1;
    cancel_zoom();
}

// The funny glasses dialog, and the palette it names when it is confirmed: true when confirmed.
static bool funny_glasses() {
    if (run_dialog(DIALOG_SELECT_FUNNY_GLASSES) != 1) return false;
    load_glasses_palette();
    return true;
}

// The 3D dialogs after a file for 3D was chosen: true when every dialog shown was confirmed.
// A stereo mode already set shows the glasses even when the options were cancelled; after a
// cancel no further dialog shows, since the restore needs every one confirmed.
static bool three_d_dialog_chain(bool overlay) {
    dialog_request = DialogRequest{};
    dialog_request.overlay = overlay;
    bool confirmed = run_dialog(DIALOG_SELECT_3D) == 1;
    if (threed::view3d.stereo != 0 && !funny_glasses()) confirmed = false;
    if (!confirmed) return false;
    if (run_dialog(threed::view3d.sphere ? DIALOG_SELECT_3D_SPHERICAL : DIALOG_SELECT_3D_PLANAR) != 1) return false;
    if (threed::view3d.filltype > 4 || threed::view3d.ray != 0)
        if (run_dialog(DIALOG_SELECT_LIGHT_SOURCE) != 1) return false;
    return true;
}

static void three_d_restore(const char* title, bool overlay) {
    std::string path = choose_file(title, current_image_name(), "*.gif", ".gif");
    if (path.empty() || !three_d_dialog_chain(overlay)) return;
    start_restore(path);
    engine::flags.restore_is_3d = 1;
    if (overlay) engine::flags.restore_is_overlay = 1;
}

static void save_as() {
    dialog_request = DialogRequest{};
    dialog_request.title = "Select a File to Save";
    dialog_request.default_name = engine::run_opts.savename;
    run_dialog(DIALOG_SAVE_AS);
    if (!engine::flags.save_pending) return;
    char text[300];
    std::snprintf(text, sizeof text, "Saving:  %s", engine::loop.save_target.c_str());
    open_progress_box(text);
    engine::loop.save_name_increment = true;
}

// The list dialog over the names of the last entry scan: the chosen slot's name, or "".
static std::string choose_listed_entry(const char* title) {
    dialog_request = DialogRequest{};
    dialog_request.title = title;
    for (int i = 0; i < files::dialog_names.count; i++) dialog_request.names.push_back(files::dialog_names.sorted[i]->name);
    if (dialog_request.names.empty() || run_dialog(DIALOG_SELECT_FRACTAL) != 1) return "";
    if (dialog_request.chosen < 0 || dialog_request.chosen >= files::dialog_names.count) return "";
    files::dialog_names.chosen = dialog_request.chosen;
    return files::dialog_names.sorted[dialog_request.chosen]->name;
}

static void select_fractal_type() {
    using engine::selectable_types;
    dialog_request = DialogRequest{};
    dialog_request.title = "Select a Fractal Formula";
    int preselected = 0;
    for (size_t i = 0; i < selectable_types.size(); i++) {
        const int t = selectable_types[i];
        dialog_request.names.push_back(engine::display_name(t));
        if (t == engine::current_type || engine::type_table[t].twin_link == engine::current_type) preselected = (int)i;
    }
    dialog_request.chosen = preselected;
    if (run_dialog(DIALOG_SELECT_FRACTAL) != 1) return;
    if (dialog_request.chosen < 0 || dialog_request.chosen >= (int)selectable_types.size()) return;
    int type = selectable_types[dialog_request.chosen];
    auto is = [type](int t) { return type == t || engine::type_table[type].twin_link == t; };
    using namespace files;
    if (is(engine::T_IFS)) {
        std::string file = choose_file("Select an IFS Filename", entry_kinds[ENTRY_IFS].file_name, "*.ifs", ".ifs");
        if (file.empty()) return;
        entry_kinds[ENTRY_IFS].file_name = file;
        entry_kinds[ENTRY_FORMULA].file_name = file;  // the brace scan reads the formula file name
        if (list_brace_entries(file.c_str()) != 0) return;
        std::string name = choose_listed_entry("Select an IFS type");
        if (name.empty()) return;
        entry_kinds[ENTRY_IFS].entry_name = name;
        if (fractals::load_ifs() != 0) return;
        // The definition's dimension chooses between the two IFS records.
        type = fractals::ifs_definition.three_d ? engine::T_IFS3D_FP : engine::T_IFS;
    } else if (is(engine::T_FORMULA)) {
        std::string file = choose_file("Select a Formula File", entry_kinds[ENTRY_FORMULA].file_name, "*.frm", ".frm");
        if (file.empty()) return;
        entry_kinds[ENTRY_FORMULA].file_name = file;
        if (list_brace_entries(file.c_str()) != 0) return;
        if (choose_listed_entry("Select a Formula").empty() || load_chosen_formula() != 1) return;
    } else if (is(engine::T_LSYSTEM)) {
        std::string file = choose_file("Select an Lsystem File", entry_kinds[ENTRY_LSYSTEM].file_name, "*.l", ".l");
        if (file.empty()) return;
        entry_kinds[ENTRY_LSYSTEM].file_name = file;
        if (list_entries_with_offsets(file.c_str()) != 0) return;
        std::string name = choose_listed_entry("Select a Formula");
        if (name.empty()) return;
        entry_kinds[ENTRY_LSYSTEM].entry_name = name;
        if (fractals::load_lsystem() != 0) return;
    }
    // The parameters dialog sets the chosen type with its default corners and parameters.
    dialog_request.type = type;
    if (run_dialog(DIALOG_SELECT_FRAC_PARAMS) != 1) return;
    engine::apply_new_parameters(engine::NEW_TYPE_PARAMETERS);
}

static void read_parameter_entry() {
    using namespace files;
    cancel_zoom();
    std::string file = choose_file("Select a Parameter File", entry_kinds[ENTRY_PAR].file_name, "*.par", ".par");
    if (file.empty()) return;
    entry_kinds[ENTRY_PAR].file_name = file;
    entry_kinds[ENTRY_LSYSTEM].file_name = file;  // the offset scan reads that name
    if (list_entries_with_offsets(file.c_str()) != 0) return;
    dialog_request = DialogRequest{};
    dialog_request.title = "Select a Parameter Entry";
    for (int i = 0; i < dialog_names.count; i++) dialog_request.names.push_back(dialog_names.sorted[i]->name);
    dialog_request.chosen = 0;
    if (dialog_request.names.empty() || run_dialog(DIALOG_SELECT_FRACTAL) != 1) return;
    dialog_names.chosen = dialog_request.chosen;
    if (read_chosen_parameter_set() < 0) return;
    auto& g = engine::geom;
    if (g.xx3rd != g.xxmin || g.yy3rd != g.yymin)
        engine::stop_message(0, " This image uses a skewed zoom-box,\n a feature not available in Tellorin.\n All Skewness has been dropped");
    // A palette given with the entry is already marked for the next image.
    engine::loop.saved_maxit = engine::fractal_opts.maxit;
    engine::loop.calc_state = engine::CALC_CHANGED;
    engine::flags.start_image = 1;
}

static void image_size() {
    cancel_zoom();
    // A confirmed dialog has applied the new size (a fresh image with the current palette).
    run_dialog(DIALOG_SELECT_IMAGE);
    apply_window_sizing();
    // The buffers follow the engine's image size (the dialog sets it when confirmed).
    if (engine::image.width != display.image_width || engine::image.height != display.image_height)
        engine::allocate_image(engine::image.width, engine::image.height);
}

// Confirmed option dialogs start a fresh image with the current palette.
static void fresh_image_keeping_palette() {
    cancel_zoom();
    engine::apply_new_parameters(engine::NEW_IMAGE_KEEP_PALETTE);
}

static void toggle_pixel_by_pixel() {
    auto& d = display;
    d.pixel_by_pixel = d.pixel_by_pixel ? 0 : 2;
    engine::image.pixel_by_pixel = d.pixel_by_pixel != 0;
    if (main_view.check_menu_item) main_view.check_menu_item(CMD_PIXEL_BY_PIXEL, d.pixel_by_pixel != 0);
    if (!d.pixel_by_pixel && engine::orbit_display_on) engine::flags.orbit_toggle_pending = 1;
    write_setting_flag("PixelByPixel", d.pixel_by_pixel != 0);
}

static void load_palette() {
    std::string file = choose_file("Select a Palette File", "default", "*.map", ".map");
    if (file.empty()) return;
    cancel_zoom();
    files::load_palette_file(file);
    load_palette_into_display();
}

static void write_palette() {
    std::string file = choose_file("Select a Palette File", "mymap", "*.map", ".map", true);
    if (file.empty()) return;
    files::write_palette_file(file);  // a file that cannot be created: nothing happens
}

void handle_command(int number, int extra) {
    using engine::flags;
    auto& loop = engine::loop;
    switch (number) {
    case CMD_OPEN: {
        std::string path = choose_file("Select a File to Open", current_image_name(), "*.gif", ".gif");
        if (!path.empty()) {
            engine::fractal_opts.display3d = 0;  // a plain Open after a 3D image is plain
            start_restore(path);
        }
        break;
    }
    case CMD_3D_RESTORE: three_d_restore("Select a File for 3D", false); break;
    case CMD_3D_OVERLAY: three_d_restore("Select a File for 3D Overlay", true); break;
    case CMD_SAVE_AS: save_as(); break;
    case CMD_PRINT: flags.print_pending = 1; break;
    case CMD_EXIT:
        cancel_zoom();
        flags.quit_requested = 1;
        if (window_ops.validate) window_ops.validate();
        break;
    case CMD_COPY: copy_to_clipboard(); break;
    case CMD_READ_PAR: read_parameter_entry(); break;
    case CMD_SAVE_PAR:
        cancel_zoom();
        // The dialog sets the file, name and first comments; the writer's own prompt asks for
        // the rest and writes the entry.
        if (run_dialog(DIALOG_SELECT_SAVE_PAR) == 1) {
            flags.resume_wanted = 1;
            files::make_parameter_entry();
        }
        break;
    case CMD_FRACTAL_TYPE: select_fractal_type(); break;
    case CMD_IMAGE_SIZE: image_size(); break;
    case CMD_BASIC_OPTIONS:
        if (run_dialog(DIALOG_SELECT_DOODADS) == 1) fresh_image_keeping_palette();
        generate_palette(false);
        break;
    case CMD_EXTENDED_OPTIONS:
        if (run_dialog(DIALOG_SELECT_EXTENDED) == 1) fresh_image_keeping_palette();
        break;
    case CMD_FRACTAL_PARAMS:
        dialog_request = DialogRequest{};
        dialog_request.type = engine::current_type;
        if (run_dialog(DIALOG_SELECT_FRAC_PARAMS) == 1) {
            cancel_zoom();
            engine::apply_new_parameters(engine::NEW_TYPE_PARAMETERS_KEEP_PALETTE);
        }
        break;
    case CMD_COLOUR_CYCLING: toggle_cycling(extra); break;
    case CMD_3D_PARAMS:
        if (run_dialog(DIALOG_SELECT_IFS3D) == 1) {
            cancel_zoom();
            flags.start_image = 1;
            if (threed::view3d.stereo != 0) funny_glasses();
        }
        break;
    case CMD_STARFIELD:
        if (run_dialog(DIALOG_STARFIELD) == 1) {
            cancel_zoom();
            flags.starfield_pending = 1;
            loop.calc_state = engine::CALC_CHANGED;
        }
        break;
    case CMD_PIXEL_BY_PIXEL: toggle_pixel_by_pixel(); break;
    case CMD_RESET_ALL:
        loop.calc_state = engine::CALC_CHANGED;
        flags.restart_level = 2;
        break;
    case CMD_STEREOGRAM:
        cancel_zoom();
        flags.stereo_pending = 1;
        loop.calc_state = engine::CALC_CHANGED;
        break;
    case CMD_AUTOSTEREO_SETTINGS:
        // Only the settings the next stereogram is made with: nothing else changes.
        run_dialog(DIALOG_AUTOSTEREO);
        break;
    case CMD_COORDINATE_BOX: toggle_coordinate_box(); break;
    case CMD_WINDOW_SIZING: toggle_window_sizing(); break;
    case CMD_LOAD_PALETTE: load_palette(); break;
    case CMD_WRITE_PALETTE: write_palette(); break;
    default:
        // A command handled at once by the window, should it arrive here.
        menu_command(number, extra);
        if (flags.command_pending && flags.command_number == number) flags.command_pending = 0;
        break;
    }
}

}  // namespace win
