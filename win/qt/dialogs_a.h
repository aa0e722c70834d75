// The dialogs of the main window's file, type, parameter, image-size, status and About
// commands, and the progress box: each a form over its routines in win/.
#pragma once

namespace win::qt {

// Put these dialogs into win::dialog_routines and the progress box into its table.
void install_dialogs_a();

// The forms: 1 confirmed, 0 cancelled.
int select_fractal_form();
int frac_params_form();
int select_image_form();
int save_par_form();
int save_as_form();
int show_status_form();
int about_form();

// The progress box's window side.
void open_progress_form(const char* caption);
void show_progress_percent(int percent);
void close_progress_form();

}  // namespace win::qt
