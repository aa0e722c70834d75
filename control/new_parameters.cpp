// Applying changed parameters by the main loop's rules: the kept iteration count, the palette
// kept for the next image, calc_state 0, and start_image or restart_level 1 or 2.
#include "control/new_parameters.h"

#include <cstring>
#include <iterator>

#include "engine/events.h"
#include "engine/loop_state.h"
#include "engine/palette.h"
#include "engine/settings.h"

namespace engine {

namespace {

// ORDER PARAMETER_CHANGE
struct ChangeRule {
    bool keep_palette;  // the current palette becomes the next image's
    int restart_level;  // 0: start_image; 1: the outer cycle; 2: all options reset first
};
constexpr ChangeRule change_rules[] = {
    {false, 0},  // NEW_IMAGE
    {true, 0},   // NEW_IMAGE_KEEP_PALETTE
    {false, 1},  // NEW_TYPE_PARAMETERS
    {true, 1},   // NEW_TYPE_PARAMETERS_KEEP_PALETTE
    {false, 2},  // RESET_ALL_OPTIONS
};
static_assert(std::size(change_rules) == PARAMETER_CHANGE_COUNT);

}  // namespace

int apply_new_parameters(int how) {
    if (how < 0 || how >= PARAMETER_CHANGE_COUNT) return -1;
    const ChangeRule& rule = change_rules[how];
    // Image start puts the kept count back; the reset reads it again from the command line.
    loop.saved_maxit = fractal_opts.maxit;
    if (rule.keep_palette) {
        std::memcpy(palette.saved, palette.dac, sizeof palette.saved);
        loop.palette_with_params = true;
    }
    loop.calc_state = CALC_CHANGED;
    if (rule.restart_level != 0) flags.restart_level = rule.restart_level;
    else flags.start_image = 1;
    return 0;
}

}  // namespace engine
