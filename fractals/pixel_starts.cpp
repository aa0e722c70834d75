// The per-pixel starts of the escape-time types (Mandel, Julia, other-Mandel, other-Julia)
// and the per-image set-ups shared by the plain parameter-plane and Julia-set types.
#include "engine/calc.h"
#include "engine/colouring.h"
#include "engine/settings.h"
#include "engine/type_index.h"
#include "engine/type_table.h"
#include "fractals/fractal_routines.h"
#include "fractals/escape_state.h"

namespace fractals {

using namespace engine;
using namespace escape_math;

EscapeState escape;

static void store_squares() {
    calc.z_re_sq = calc.z_old.x * calc.z_old.x;
    calc.z_im_sq = calc.z_old.y * calc.z_old.y;
}

// The Mandel start from z0: a fixed initial orbit replaces it, "initorbit=pixel" gives the
// pixel; then the perturbation is added, except that the bof inside modes start at the
// perturbation itself one iteration early.
static int mandel_start_from(Complex z0) {
    const FractalOptions& o = fractal_opts;
    calc.orbit_c = calc.pixel_c;
    if (o.initorbit_mode == 1)
        z0 = {o.initorbit[0], o.initorbit[1]};
    else if (o.initorbit_mode == 2)
        z0 = calc.pixel_c;
    if ((o.inside == INSIDE_BOF60 || o.inside == INSIDE_BOF61) && o.nobof == 0) {
        z0 = calc.c_param;
        calc.iter = -1;
    } else {
        z0 = z0 + calc.c_param;
    }
    calc.z_old = z0;
    calc.w = calc.orbit_c;
    store_squares();
    return 1;
}

int mandel_start() { return mandel_start_from(calc.pixel_c); }

// The critical point of c z (1 - z) is 0.5.
int mandellambda_start() { return mandel_start_from({0.5, 0}); }

int magnet_m_start() {
    if (current_type == T_MAGNET2M) magnet2_constants(calc.pixel_c);
    return mandel_start_from({0, 0});
}

int julia_start() {
    calc.z_old = calc.pixel_c;
    calc.w = calc.z_old;
    store_squares();
    return 1;
}

int other_mandel_start() {
    const FractalOptions& o = fractal_opts;
    calc.orbit_c = calc.pixel_c;
    const Complex z0 = o.initorbit_mode == 1 ? Complex{o.initorbit[0], o.initorbit[1]} : calc.pixel_c;
    calc.z_old = z0 + calc.c_param;
    return 1;
}

int other_julia_start() {
    calc.z_old = calc.pixel_c;
    return 1;
}

int mandel_type_setup() { return 1; }

int julia_type_setup() {
    calc.orbit_c = calc.c_param;
    find_attractor({0, 0});
    return 1;
}

}  // namespace fractals
