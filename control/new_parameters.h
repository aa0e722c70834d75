// The one way a dialog or a command applies parameters it has changed: it sets the option
// values (engine::fractal_opts, the corners, the palette) and then calls apply_new_parameters
// with the kind of change. The call follows the main loop's rules, so a front end never sets
// start_image, restart_level, calc_state or loop.saved_maxit itself.
#pragma once

namespace engine {

// ORDER PARAMETER_CHANGE: how far back the main loop must go for the new values.
enum ParameterChange : int {
    // The values of the current image changed (image size, zoom, 3D options): a fresh image
    // with them.
    NEW_IMAGE,
    // As NEW_IMAGE, and the current palette is the palette of the new image (basic and
    // extended options, a parameter entry that brought a palette).
    NEW_IMAGE_KEEP_PALETTE,
    // The type or its parameters changed: through the outer cycle (restart_level 1), where
    // marked parameters take the type's defaults and the corners are put in order (zoom-bar
    // apply, a new type).
    NEW_TYPE_PARAMETERS,
    // As NEW_TYPE_PARAMETERS, keeping the current palette (the fractal-parameters dialog).
    NEW_TYPE_PARAMETERS_KEEP_PALETTE,
    // Every option back to its start value and the command line read again (restart_level
    // 2); the values set before the call are replaced.
    RESET_ALL_OPTIONS,
    PARAMETER_CHANGE_COUNT
};

// Apply parameters changed by a dialog or a command: the maximum iteration count becomes the
// one kept for the next image (image start puts the kept count back, so a maxit set without
// this call is lost), the palette is kept for the next image when the kind says so,
// calc_state becomes 0 (the next image starts afresh, not from resume data), and start_image
// or restart_level is raised. The calculation in progress stops at its next checkpoint and
// the main loop starts the new image. 0, or -1 for an unknown kind (nothing changes).
int apply_new_parameters(int how);

}  // namespace engine
