// Dispatch of a work entry to the routine of its drawing mode.
#include "engine/drawing_modes.h"

#include "engine/calc.h"

namespace engine {

bool drawing_mode_built(char mode) {
    switch (mode) {
    case 'g': case 'b': case 't': case 'd': case 'h': case 'v': case 's': return false;
    default: return true;
    }
}

int run_drawing_mode() {
    switch (calc.drawing_mode) {
    case '1': return draw_one_or_two_pass(false);
    default: return draw_one_or_two_pass(true);
    }
}

}  // namespace engine
