// The image-size dialog's rules. The buffers are had before anything else changes, so a
// size beyond memory leaves the image, the window and the settings as they were.
#include "win/dialog_select_image.h"

#include <cstdlib>

#include "control/new_parameters.h"
#include "engine/image.h"
#include "engine/loop_state.h"
#include "engine/palette.h"
#include "win/display.h"
#include "win/display_logic.h"
#include "win/window_settings.h"

namespace win {

// The true-colour palette as a colour choice.
constexpr int TRUE_COLOUR_CHOICE = 2;

ImageFields image_fields() {
    ImageFields f;
    const int w = engine::image.width, h = engine::image.height;
    f.width = std::to_string(w);
    f.height = std::to_string(h);
    f.size_button = 257;
    for (const FixedSize& s : FIXED_SIZES)
        if (s.width == w && s.height == h) f.size_button = s.control;
    f.colour_choice = engine::palette.true_colour ? TRUE_COLOUR_CHOICE : display.colours;
    return f;
}

void image_size_button(ImageFields& fields, int control) {
    fields.size_button = control;
    for (const FixedSize& s : FIXED_SIZES)
        if (s.control == control) {
            fields.width = std::to_string(s.width);
            fields.height = std::to_string(s.height);
        }
}

static int side(const std::string& text) {
    const long v = std::strtol(text.substr(0, 10).c_str(), nullptr, 10);
    return v < engine::MIN_IMAGE_SIZE ? engine::MIN_IMAGE_SIZE : v > engine::MAX_IMAGE_SIZE ? engine::MAX_IMAGE_SIZE : (int)v;
}

int image_accept(const ImageFields& fields) {
    const int width = side(fields.width), height = side(fields.height);
    if ((width != engine::image.width || height != engine::image.height) && engine::allocate_image(width, height) != 0)
        return 0;
    // The true-colour choice is not a colour count: the count stays.
    if (fields.colour_choice != TRUE_COLOUR_CHOICE) display.colours = fields.colour_choice;
    engine::apply_new_parameters(engine::NEW_IMAGE_KEEP_PALETTE);
    reset_display(false);
    auto& loop = engine::loop;
    loop.zoom_left = 0, loop.zoom_right = width - 1;
    loop.zoom_top = 0, loop.zoom_bottom = height - 1;
    engine::palette.true_colour = fields.colour_choice == TRUE_COLOUR_CHOICE;
    write_number_setting("ImageWidth", width);
    write_number_setting("ImageHeight", height);
    return 1;
}

}  // namespace win
