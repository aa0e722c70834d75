// The file chooser of the front end.
#pragma once

#include <string>

#include "engine/front_end.h"

namespace win::qt {

// QFileDialog (never the native one) with the designed title, default name, pattern and
// default extension: 1 with the path in `chosen`, 0 when cancelled.
int choose_file(const engine::FileChoice& choice, std::string& chosen);

}  // namespace win::qt
