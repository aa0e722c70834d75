// placeholder
#include "engine/drawing_modes.h"
namespace engine {
int draw_boundary_trace() { return draw_one_or_two_pass(false); }
}  // namespace engine
