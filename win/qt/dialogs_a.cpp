// Installs the dialog forms of this group in the dialog table and the progress box's table.
#include "win/qt/dialogs_a.h"

#include "engine/front_end.h"
#include "win/dialog_entries.h"
#include "win/progress_box.h"

namespace win::qt {

void install_dialogs_a() {
    dialog_routines[DIALOG_SELECT_FRACTAL] = select_fractal_form;
    dialog_routines[DIALOG_SELECT_FRAC_PARAMS] = frac_params_form;
    dialog_routines[DIALOG_SELECT_IMAGE] = select_image_form;
    dialog_routines[DIALOG_SELECT_SAVE_PAR] = save_par_form;
    dialog_routines[DIALOG_SAVE_AS] = save_as_form;
    dialog_routines[DIALOG_SHOW_STATUS] = show_status_form;
    dialog_routines[DIALOG_ABOUT] = about_form;
    progress_box_ops = ProgressBoxOps{open_progress_form, show_progress_percent, close_progress_form};
    // The box opened for a save closes when the main loop's save step has ended.
    engine::FrontEnd entries = engine::front_end;
    entries.save_finished = close_progress_box;
    engine::install_front_end(entries);
}

}  // namespace win::qt
