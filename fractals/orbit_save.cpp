// What the orbit drivers share: the colour that starts an orbit image and its advance, the
// orbit save file "orbits.raw", and the tone of a plotted point.
#include <cmath>
#include <cstdio>

#include "engine/geometry.h"
#include "engine/image.h"
#include "engine/orbit_sound.h"
#include "engine/safe_write.h"
#include "engine/settings.h"
#include "fractals/orbit.h"

namespace fractals {

using namespace engine;

const char* orbit_save_name = "orbits.raw";

static files::SafeFile save_file;
static FILE* save_stream = nullptr;

int first_orbit_colour() {
    int colour = fractal_opts.inside > 0 ? fractal_opts.inside : 1;
    if (colour >= image.colours) colour = 1;
    return colour;
}

int next_orbit_colour(int colour) { return colour + 1 >= image.colours ? 1 : colour + 1; }

// A file that cannot be created is skipped without a word.
void open_orbit_save() {
    close_orbit_save();
    if ((fractal_opts.orbitsave & 1) == 0) return;
    if (files::safe_open(save_file, orbit_save_name) != 0) return;
    save_stream = save_file.stream;
    std::fputs("pointlist x y z color\n", save_stream);
}

void write_orbit_save(double x, double y, double z) {
    if (save_stream != nullptr) std::fprintf(save_stream, "%g %g %g 15\n", x, y, z);
}

void close_orbit_save() {
    if (save_stream == nullptr) return;
    save_stream = nullptr;
    if (files::safe_commit(save_file) != 0) files::safe_abandon(save_file);
}

bool orbit_screen_position(double x, double y, long* col, long* row) {
    const double dx = x - geom.xxmin, dy = y - geom.yymax;
    const double c = std::floor(geom.inv_a * dx + geom.inv_b * dy + 0.5);
    const double r = std::floor(geom.inv_c * dx + geom.inv_d * dy + 0.5);
    if (!(std::fabs(c) < 1e9 && std::fabs(r) < 1e9)) return false;
    *col = static_cast<long>(c);
    *row = static_cast<long>(r);
    return true;
}

void orbit_point_tone(double x, double y, double z) {
    const int mode = fractal_opts.sound & 7;
    if (mode < 2 || mode > 4) return;
    const double v = mode == 2 ? x : mode == 3 ? y : z;
    const double f = 100 * v + SOUND_BASE_FREQUENCY;
    orbit_tone(std::isfinite(f) && std::fabs(f) < 1e9 ? static_cast<int>(f) : SOUND_BASE_FREQUENCY);
}

}  // namespace fractals
