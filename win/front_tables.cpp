// The display state and the table through which the front-end logic reaches the main window.
#include "win/display.h"
#include "win/main_view.h"

namespace win {

MainView main_view = {};
Display display;

}  // namespace win
