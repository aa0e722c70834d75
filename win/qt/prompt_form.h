// The full-screen prompt of the front end as a form dialog.
#pragma once

#include "engine/front_end.h"

namespace win::qt {

// The form: -1 (Esc), 13 (Enter) or the function key that ended it (1060..1068 for F2..F10,
// when allowed). The fields' values are stored unless it ended with Esc.
int prompt_form(engine::PromptForm& form);

}  // namespace win::qt
