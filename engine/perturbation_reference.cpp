// The big-float side of perturbation: the window's pixel steps in long doubles and the
// reference orbit of one pixel, iterated in big floats and kept in doubles.
#include "engine/perturbation.h"

namespace engine {

// Without big-float corners there is no window beyond doubles to draw.
int perturbation_steps(long double*, long double*, long double*, long double*) { return -1; }
int compute_reference_orbit(int, int, ReferenceOrbit&) { return -1; }

}  // namespace engine
