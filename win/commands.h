// The main window's commands: the window procedure's side (run at once, or stored as the
// pending command for the main loop) and the command handler the main loop runs.
#pragma once

namespace win {

// A menu choice or key command arriving at the main window: the few cheap commands run at
// once, every other one becomes the pending command (only the last one is kept).
void menu_command(int number, int extra);
// Run by the main loop when a command is pending.
void handle_command(int number, int extra);
// Take back a zoom-bar preview before a command runs (nothing when the bar stands at 0).
void cancel_zoom();
// The current palette is the palette of the next image.
void keep_palette_for_next_image();
// The close box: Exit, deferred.
void close_requested();
// Enter or Esc in the main window: "Do you want to Quit?", Yes sets quit_requested.
void ask_quit();

// Commands of the menu by number.
enum Command : int {
    CMD_OPEN = 101, CMD_SAVE_AS = 102, CMD_PRINT = 104, CMD_EXIT = 105, CMD_ABOUT = 106,
    CMD_HELP_INDEX = 107, CMD_HELP_USING = 109, CMD_STRAIGHT_TO_3D = 110, CMD_COLOURS = 111,
    CMD_3D_RESTORE = 113, CMD_3D_OVERLAY = 114, CMD_LOAD_PALETTE = 115, CMD_WRITE_PALETTE = 116,
    CMD_COPY = 117, CMD_READ_PAR = 118, CMD_SAVE_PAR = 119, CMD_FRACTAL_TYPE = 172,
    CMD_IMAGE_SIZE = 173, CMD_BASIC_OPTIONS = 174, CMD_EXTENDED_OPTIONS = 175,
    CMD_FRACTAL_PARAMS = 176, CMD_COLOUR_CYCLING = 177, CMD_3D_PARAMS = 178, CMD_STARFIELD = 179,
    CMD_PIXEL_BY_PIXEL = 180, CMD_RESET_ALL = 182, CMD_HELP_REFERENCE = 201, CMD_STEREOGRAM = 300,
    CMD_AUTOSTEREO_SETTINGS = 301,
    CMD_STATUS = 340, CMD_WINDOWS_MENUS = 598, CMD_MORVALEN_PROMPTS = 599,
    CMD_COORDINATE_BOX = 1002, CMD_WINDOW_SIZING = 1004,
};

// Prompt style of the Hotkey Actions items: 1 Morvalen-style prompts (599), 0 Windows-style
// menus (598).
extern int prompt_style;

}  // namespace win
