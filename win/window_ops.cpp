// The window-operations table, empty until the window binding fills it.
#include "win/window_ops.h"

namespace win {

WindowOps window_ops = {};

}  // namespace win
