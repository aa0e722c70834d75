// placeholder
#include "engine/drawing_modes.h"
namespace engine {
void prepare_show_dot() {}
}  // namespace engine
